/*
 * Keeps the limits, defaults and texts of the 22 inputs in one table and converts between the
 * stored spinner position, the text of the edit box, a typed value and the number the calculation
 * takes. The position is the common form: a typed value is scaled into one and held between min
 * and max, while the shown text and the calculation value are both divided out of it. A second
 * table with higher upper limits is derived from the first on first use. Rows, keys and the fields
 * of TInputSet are matched by index alone, so they must stay in the same order.
 */
#include "inputset.h"

#include "decimal.h"

#include <cmath>

namespace herdcalc {

namespace {

using K = InputKey;

// clang-format off
const std::array<InputSpec, kInputCount> kInputs = {{
//   key             name           caption label  caption
//     min  max     small  large scale limit  divisor default subject, range line, empty text, unit,
//     short name, unit after a shown value
    {K::NoHead,      "NoHead",      "Label3",  "Total number of head intended to pasture",
       1,   1000,   10,    1,     1,    1000,  1,      100,
       "Number of head is invalid", "use a number between 1 and 1000 head", "1", "head", "Number of head", " head"},
    {K::PurchWt,     "PurchWt",     "Label2",  "Average purchase weight per head, lb.",
       1,   1000,   10,    1,     1,    1000,  1,      350,
       "Purchase weight is invalid", "use a number between 1 and 1000 pounds", "1", "lb per head", "Purchase weight", " lb"},
    {K::purchPrice,  "purchPrice",  "Label1",  "Purchase price of stocker cattle, $/lb.",
       0,   150,    1,     1,     100,  1.5,   100,    90,
       "Purchase price is invalid", "use a number between 0 and $1.50", "0", "$ per lb", "Purchase price", "/lb"},
    {K::PurchShrink, "PurchShrink", "Label4",  "Expected shrink at time of purchase, %",
       0,   100,    1,     1,     10,   10,    1000,   25,
       "Shrink percentage is invalid", "use a number between 0 and 10.0%", "0", "%", "Purchase shrink", " %"},
    {K::pastChg,     "pastChg",     "Label5",  "Monthly pasture charge, $ per head",
       0,   5000,   1,     10,    100,  50,    100,    900,
       "Pasture charge is invalid", "use a number between 0 and $50.00", "0", "$ per head per month", "Pasture charge", "/hd/mo"},
    {K::NoDays,      "NoDays",      "Label6",  "Number of days on pasture",
       1,   300,    1,     1,     1,    300,   1,      120,
       "Number of days is invalid", "use a number between 1 and 300", "1", "days", "Days on pasture", " days"},
    {K::adg,         "adg",         "Label7",  "Expected average daily gain, lb per day",
       1,   50,     1,     1,     10,   5,     10,     20,
       "Average daily gain is invalid", "use a number between 0.1 and 5.0", "0", "lb per head per day", "Daily gain", " lb/day"},
    {K::deathLoss,   "deathLoss",   "Label9",  "Expected death loss, %",
       0,   1000,   1,     1,     10,   100,   1000,   20,
       "Death loss is invalid", "use a number between 0 and 100%", "0", "%", "Death loss", " %"},
    {K::SaleShrink,  "SaleShrink",  "Label10", "Expected shrink at time of sale, %",
       0,   100,    1,     1,     10,   10,    1000,   20,
       "Shrink percentage is invalid", "use a number between 0 and 10.0%", "0", "%", "Sale shrink", " %"},
    {K::sellPrice,   "sellPrice",   "Label11", "Expected selling price, $/lb.",
       0,   150,    1,     1,     100,  1.5,   100,    80,
       "Selling price is invalid", "use a number between 0 and $1.50", "0", "$ per lb", "Selling price", "/lb"},
    {K::intRate,     "intRate",     "Label12", "Interest rate on borrowed money, %",
       0,   2000,   1,     1,     100,  20,    10000,  1000,
       "Interest rate is invalid", "use a number between 0 and 20.00%", "0", "% per year", "Interest rate", " %/yr"},
    {K::tax,         "tax",         "Label13", "Tax on livestock, $/hd",
       0,   2000,   10,    1,     100,  20,    100,    500,
       "Tax is invalid", "use a number between 0 and $20.00", "0", "$ per head", "Tax", "/hd"},
    {K::vet,         "vet",         "Label14", "Veterinary and medical expenses, $/hd",
       0,   2000,   10,    1,     100,  20,    100,    200,
       "Veterinary cost is invalid", "use a number between 0 and $20.00", "0", "$ per head", "Veterinary cost", "/hd"},
    {K::salt,        "salt",        "Label15", "Salt and mineral costs, $/hd",
       0,   2000,   10,    1,     100,  20,    100,    100,
       "Salt and mineral cost is invalid", "use a number between 0 and $20.00", "0", "$ per head", "Salt and minerals", "/hd"},
    {K::transToPast, "transToPast", "Label16", "Transportation costs to pasture, $/hd",
       0,   2000,   10,    1,     100,  20,    100,    450,
       "Transportation cost is invalid", "use a number between $0 and $20.00", "0", "$ per head", "Transport to pasture", "/hd"},
    {K::transToSell, "transToSell", "Label17", "Transportation costs to market, $/hd",
       0,   2000,   10,    1,     100,  20,    100,    500,
       "Transportation cost is invalid", "use a number between $0 and $20.00", "0", "$ per head", "Transport to market", "/hd"},
    {K::fence,       "fence",       "Label18", "Total fencing repair costs, $",
       0,   999999, 10000, 100,   100,  9999,  100,    0,
       "Fencing cost is invalid", "use a number between 0 and $9999.00", "0", "$ for the herd", "Fencing", ""},
    {K::fuel,        "fuel",        "Label19", "Total fuel costs for enterprise, $",
       0,   999999, 1000,  1,     100,  9999,  100,    0,
       "Fuel cost is invalid", "use a number between 0 and $9999.00", "0", "$ for the herd", "Fuel", ""},
    {K::saleComm,    "saleComm",    "Label20", "Sale commisssion and yardage, %",
       0,   1000,   1,     1,     100,  10,    10000,  200,
       "Sale Commission is invalid", "use a number between 0 and 10.00%", "0", "%", "Sale commission", " %"},
    {K::misc,        "misc",        "Label21", "Miscellaneous costs, $/hd",
       0,   2000,   100,   1,     100,  20,    100,    500,
       "Miscellaneous cost is invalid", "use a number between 0 and $20.00", "0", "$ per head", "Miscellaneous", "/hd"},
    {K::labor,       "labor",       "Label22", "Cash cost of hired labor, $",
       0,   999999, 10000, 1,     100,  9999,  100,    0,
       "Labor cost is invalid", "use a number between 0 and $9999.00", "0", "$ for the herd", "Hired labor", ""},
    {K::deprec,      "deprec",      "Label8",  "Total depreciation cost to operation, $",
       0,   999999, 10000, 1,     100,  9999,  100,    0,
       "Depreciation cost is invalid", "use a number between 0 and $9999.00", "0", "$ for the herd", "Depreciation", ""},
}};
// clang-format on

// Today's market ranges: the inputs whose upper limits differ from the
// design's, with the range line that names them.
struct TodaysLimit {
    // Selects the row to overwrite. An input without a line in the table below, such as adg or
    // saleComm, keeps the design's limits.
    K key;
    // Counted in spinner positions, so it depends on the input's editScale: 1000 for purchPrice at
    // scale 100 is $10.00 a pound.
    int32_t max;
    // Given in the unit the user types, not in positions. Multiplied by editScale it must not
    // exceed max, or the range rule would lower a value that had just been accepted: 9999999 at
    // scale 100 gives 999999900, just under the 999999999 of fence.
    double typedLimit;
    // Has to be changed together with typedLimit, since it is the wording that tells the user the
    // limit.
    std::string_view rangeLine;
};
// clang-format off
constexpr TodaysLimit kTodaysLimits[] = {
    {K::NoHead,      100000,    100000,  "use a number between 1 and 100000 head"},
    {K::PurchWt,     1500,      1500,    "use a number between 1 and 1500 pounds"},
    {K::purchPrice,  1000,      10,      "use a number between 0 and $10.00"},
    {K::pastChg,     50000,     500,     "use a number between 0 and $500.00"},
    {K::NoDays,      365,       365,     "use a number between 1 and 365"},
    {K::sellPrice,   1000,      10,      "use a number between 0 and $10.00"},
    {K::intRate,     3000,      30,      "use a number between 0 and 30.00%"},
    {K::tax,         50000,     500,     "use a number between 0 and $500.00"},
    {K::vet,         50000,     500,     "use a number between 0 and $500.00"},
    {K::salt,        50000,     500,     "use a number between 0 and $500.00"},
    {K::transToPast, 50000,     500,     "use a number between $0 and $500.00"},
    {K::transToSell, 50000,     500,     "use a number between $0 and $500.00"},
    {K::fence,       999999999, 9999999, "use a number between 0 and $9999999.00"},
    {K::fuel,        999999999, 9999999, "use a number between 0 and $9999999.00"},
    {K::misc,        50000,     500,     "use a number between 0 and $500.00"},
    {K::labor,       999999999, 9999999, "use a number between 0 and $9999999.00"},
    {K::deprec,      999999999, 9999999, "use a number between 0 and $9999999.00"},
};
// clang-format on

std::array<InputSpec, kInputCount> todaysTable() {
    // Starting from a copy carries over min, the scales, the divisors and the default positions,
    // which is what lets a stored position mean the same under both ranges.
    std::array<InputSpec, kInputCount> table = kInputs;
    for (const TodaysLimit& limit : kTodaysLimits) {
        // The key doubles as the row number, which holds only while the rows of kInputs stand in
        // the order of InputKey.
        InputSpec& input = table[static_cast<int>(limit.key)];
        input.max = limit.max;
        input.typedLimit = limit.typedLimit;
        input.rangeLine = limit.rangeLine;
    }
    return table;
}

// The fields of TInputSet in key order, so that a key index reaches its field.
constexpr std::array<int32_t TInputSet::*, kInputCount> kFields = {
    &TInputSet::NoHead,     &TInputSet::PurchWt,   &TInputSet::purchPrice,  &TInputSet::PurchShrink,
    &TInputSet::pastChg,    &TInputSet::NoDays,    &TInputSet::adg,         &TInputSet::deathLoss,
    &TInputSet::SaleShrink, &TInputSet::sellPrice, &TInputSet::intRate,     &TInputSet::tax,
    &TInputSet::vet,        &TInputSet::salt,      &TInputSet::transToPast, &TInputSet::transToSell,
    &TInputSet::fence,      &TInputSet::fuel,      &TInputSet::saleComm,    &TInputSet::misc,
    &TInputSet::labor,      &TInputSet::deprec,
};

// With 22 fields of 4 bytes the struct takes 88 bytes. Adding or removing a field without changing
// kInputCount stops the build here; the order of kFields is not covered and has to be kept by
// hand.
static_assert(sizeof(TInputSet) == kInputCount * sizeof(int32_t), "nothing between the fields");

} // namespace

// Looks up the member pointer for the index and applies it to this set, so index 2 reaches
// purchPrice. An index outside 0 to 21 makes at() throw std::out_of_range. The overloads taking an
// InputKey come through here too.
int32_t& TInputSet::operator[](int keyIndex) {
    return this->*kFields.at(keyIndex);
}
int32_t TInputSet::operator[](int keyIndex) const {
    return this->*kFields.at(keyIndex);
}

// Returns a reference to a table that lives as long as the program, so callers may hold on to its
// rows.
const std::array<InputSpec, kInputCount>& inputTable(Ranges ranges) {
    // Built once, on the first call, whichever ranges that call asks for.
    static const std::array<InputSpec, kInputCount> today = todaysTable();
    return ranges == Ranges::Today ? today : kInputs;
}

// The key must be one of the 22 named ones, because the row is fetched without a bounds check.
const InputSpec& inputSpec(InputKey key, Ranges ranges) {
    return inputTable(ranges)[static_cast<int>(key)];
}

// Both limits are themselves allowed. For NoHead under the design's ranges 0 becomes 1, 1000 stays
// and 1200 becomes 1000.
int32_t rangeRule(const InputSpec& input, int64_t value) {
    if (value < input.min) return input.min;
    if (value > input.max) return input.max;
    // The value now lies between two 32-bit limits, so narrowing it loses nothing. Taking 64 bits
    // in lets an oversized typed number be compared before it is cut down.
    return static_cast<int32_t>(value);
}

// Needed when positions set under today's ranges go back to the design's: a purchPrice of 250
// ($2.50) becomes 150 ($1.50). The set passed in is left as it was.
TInputSet clampedToRanges(const TInputSet& set, Ranges ranges) {
    TInputSet out;
    for (int i = 0; i < kInputCount; ++i)
        out[i] = rangeRule(inputSpec(i, ranges), set[i]);
    return out;
}

std::string editText(const InputSpec& input, int32_t position, std::string_view decimalSeparator) {
    // Inputs with scale 1 are whole numbers and need no decimal separator.
    if (input.editScale == 1) return std::to_string(position);
    // Position 90 of purchPrice at scale 100 gives 0.9. Limiting the digits to 15 keeps the binary
    // remainder of such a quotient out of the text.
    const double value = static_cast<double>(position) / input.editScale;
    std::string text = plainDecimal(decimalDigits(value, 15), decimalSeparator);
    // The sign is put in front here, apart from the digits.
    return value < 0 ? "-" + text : text;
}

// Scale 1 makes the typed number the position itself. A typed 0 for NoHead lies within the typed
// range but still ends up as 1.
int32_t positionOfInteger(const InputSpec& input, int64_t typed) {
    return rangeRule(input, typed);
}

// Check the typed value against typedLimit first, since std::llrint has no defined result for a
// number too large for 64 bits.
int32_t positionOfReal(const InputSpec& input, double typed) {
    // The product is formed with a 64-bit significand (x87 extended on
    // x86-64) and rounded to nearest, ties to even: a product rounded to
    // double first gives other positions for values such as 0.905.
    const long double product = static_cast<long double>(typed) * input.editScale;
    // For 0.905 at scale 100 the stored double is slightly above 0.905, so the extended product
    // stays above 90.5 and gives 91. Rounded to double first it would be exactly 90.5, and the tie
    // would go to the even 90.
    return rangeRule(input, std::llrint(product));
}

// The divisor may differ from editScale, because percentages enter the calculation as fractions:
// PurchShrink at position 25 is shown as 2.5 but calculated as 0.025.
double calculationValue(const InputSpec& input, int32_t position) {
    return static_cast<double>(position) / input.divisor;
}

// The defaults come from the design's table and need no clamping: they lie within its limits, and
// today's ranges only raise the upper ones.
TInputSet defaultScreen() {
    TInputSet set;
    for (int i = 0; i < kInputCount; ++i)
        set[i] = kInputs[i].defaultPosition;
    return set;
}

} // namespace herdcalc
