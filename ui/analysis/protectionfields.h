// The boxes of the protection panel in one table: which protection each
// belongs to, what it asks for, the help a producer needs to fill it, and
// what kind of value it takes.
#pragma once

#include "inputset.h"

#include <QString>
#include <span>
#include <utility>

namespace herdcalc {

// What a box takes: each kind a range that fits its meaning.
enum class FieldKind { Price, Coverage, Premium, Commission, Head, Weight, Contracts, Slide };

// The boxes: which protection each belongs to, what it asks for, the help
// a producer needs to fill it, and what it takes.
struct ProtectionField {
    const char* name;
    const char* protection;
    const char* caption;
    const char* tip;
    FieldKind kind;
};

std::span<const ProtectionField> protectionFields();
const ProtectionField* findField(const QString& name);
// The boxes that must be typed: nothing to follow.
bool mustBeTyped(const QString& name);

// LRP's weight classes, as its box lists them.
inline constexpr const char* kWeightClasses[] = {"under 600 lb", "600 to 1,000 lb"};

// A pair of uncertain inputs whose draws move together, lower key first.
inline std::pair<int, int> pairOf(int a, int b) {
    return a < b ? std::pair{a, b} : std::pair{b, a};
}
// The purchase and selling prices' pair.
inline std::pair<int, int> pricesPair() {
    return pairOf(static_cast<int>(InputKey::purchPrice), static_cast<int>(InputKey::sellPrice));
}

} // namespace herdcalc
