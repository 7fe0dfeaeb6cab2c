// The 22 budget inputs: their keys, their fixed attributes and the rules that
// turn a spinner position into an edit text, a typed value into a position and
// a position into the value the calculation takes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace herdcalc {

constexpr int kInputCount = 22;

// The inputs in key order: the order of TInputSet, of a case record, of the
// Default Screen and of the report's input lines.
enum class InputKey {
    NoHead,
    PurchWt,
    purchPrice,
    PurchShrink,
    pastChg,
    NoDays,
    adg,
    deathLoss,
    SaleShrink,
    sellPrice,
    intRate,
    tax,
    vet,
    salt,
    transToPast,
    transToSell,
    fence,
    fuel,
    saleComm,
    misc,
    labor,
    deprec,
};

// The 22 spinner positions; the only stored form of the inputs.
struct TInputSet {
    int32_t NoHead = 0;
    int32_t PurchWt = 0;
    int32_t purchPrice = 0;
    int32_t PurchShrink = 0;
    int32_t pastChg = 0;
    int32_t NoDays = 0;
    int32_t adg = 0;
    int32_t deathLoss = 0;
    int32_t SaleShrink = 0;
    int32_t sellPrice = 0;
    int32_t intRate = 0;
    int32_t tax = 0;
    int32_t vet = 0;
    int32_t salt = 0;
    int32_t transToPast = 0;
    int32_t transToSell = 0;
    int32_t fence = 0;
    int32_t fuel = 0;
    int32_t saleComm = 0;
    int32_t misc = 0;
    int32_t labor = 0;
    int32_t deprec = 0;

    int32_t& operator[](int keyIndex);
    int32_t operator[](int keyIndex) const;
    int32_t& operator[](InputKey key) { return (*this)[static_cast<int>(key)]; }
    int32_t operator[](InputKey key) const { return (*this)[static_cast<int>(key)]; }
    bool operator==(const TInputSet&) const = default;
};

enum class Reader { Integer, Real };

// The limits the inputs take: those of the design, made for the markets of
// its day, or today's market ranges, for prices two to three times as high
// and larger herds and costs. Only the upper limits (Max and the typed
// limit) and the range line of the refusal differ; a position means the
// same value under both.
enum class Ranges { Designed, Today };

// One row of the input table; every rule about an input reads it from here.
struct InputSpec {
    InputKey key;
    std::string_view name;         // names the controls: name + "ScrollBar", name + "Edit"
    std::string_view captionLabel; // object name of the caption label beside the pair
    std::string_view caption;
    int32_t min;
    int32_t max;
    int32_t smallChange;
    int32_t largeChange;
    int editScale;     // the edit box shows position / editScale
    double typedLimit; // typed values from 0 to this are accepted
    int divisor;       // the calculation takes position / divisor
    int32_t defaultPosition;
    std::string_view errorSubject;
    std::string_view rangeLine;
    std::string_view emptyText; // what an emptied edit box becomes
    std::string_view unit;      // of the value the edit box shows
    std::string_view shortName; // names the input in a sentence: "Purchase price"
    std::string_view shortUnit; // after a shown value: "$0.80/lb", "120 days", "2.5 %"

    Reader reader() const { return editScale == 1 ? Reader::Integer : Reader::Real; }
};

const std::array<InputSpec, kInputCount>& inputTable(Ranges ranges = Ranges::Designed);
const InputSpec& inputSpec(InputKey key, Ranges ranges = Ranges::Designed);
inline const InputSpec& inputSpec(int keyIndex, Ranges ranges = Ranges::Designed) {
    return inputTable(ranges)[keyIndex];
}

// Range rule: a spinner stores a value below Min as Min and above Max as Max.
int32_t rangeRule(const InputSpec& input, int64_t value);

// Every position of the set brought into its spinner's range.
TInputSet clampedToRanges(const TInputSet& set, Ranges ranges = Ranges::Designed);

// Edit text of a position: whole digits for scale 1, otherwise the shortest
// plain decimal of position / scale with at most 15 significant digits.
std::string editText(const InputSpec& input, int32_t position, std::string_view decimalSeparator);

// Position of an accepted typed value (already within the typed range),
// after the range rule.
int32_t positionOfInteger(const InputSpec& input, int64_t typed);
int32_t positionOfReal(const InputSpec& input, double typed);

// Calculation value of a position.
double calculationValue(const InputSpec& input, int32_t position);

// The positions that leaving the splash sets.
TInputSet defaultScreen();

} // namespace herdcalc
