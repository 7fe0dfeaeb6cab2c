// The Risk tab's protection settings as kept between runs: which
// protections are chosen, each box's value (none: the box is empty and
// follows the case), the LRP class, and the rank correlations. Read back
// whatever the locale; a value that cannot be read is dropped alone.
#pragma once

#include <QString>
#include <map>
#include <optional>
#include <utility>

namespace herdcalc {

struct ProtectionSettings {
    bool lrp = false;
    bool put = false;
    bool fence = false;
    bool forward = false;
    int cattleClass = 0;            // a CattleClass
    std::optional<int> weightClass; // chosen; else it follows the target weight
    bool premiumIsGross = false;
    bool beginning = false;
    std::map<QString, double> values;                   // by box name; a box not here is empty
    std::map<std::pair<int, int>, double> correlations; // first key < second

    static ProtectionSettings load();
    void save() const;
};

} // namespace herdcalc
