/*
 * Checks the rules for inputs without any window: the table of inputs, the Default Screen, and the
 * conversions between a stored position, its edit text and the value used in calculation. A
 * position is a whole number of the input's smallest unit, so 25 is shown as "2.5" for PurchShrink
 * and as "0.25" for a price. The table, the set and the expected lists share one index, the key's
 * number, and most checks rest on that order.
 */
#include "inputset.h"
#include "numberreader.h"

#include <gtest/gtest.h>

using namespace herdcalc;

// Looking up an input by its key relies on the row number being equal to the key.
TEST(InputTable, KeysAreInKeyOrderAndNamed) {
    const auto& table = inputTable();
    for (int i = 0; i < kInputCount; ++i)
        EXPECT_EQ(static_cast<int>(table[i].key), i);
    EXPECT_EQ(table[0].name, "NoHead");
    EXPECT_EQ(table[21].name, "deprec");
    EXPECT_EQ(inputSpec(InputKey::saleComm).caption, "Sale commisssion and yardage, %");
    EXPECT_EQ(inputSpec(InputKey::deprec).captionLabel, "Label8");
}

TEST(InputSet, DefaultScreenPositionsAndTexts) {
    const TInputSet d = defaultScreen();
    // In key order, like the texts below. A list that is too short still compiles and is filled up
    // with zeros or null pointers, so a new input needs an entry in both.
    const int32_t expected[kInputCount] = {100, 350, 90,  25,  900, 120, 20, 20,  20,  80, 1000,
                                           500, 200, 100, 450, 500, 0,   0,  200, 500, 0,  0};
    for (int i = 0; i < kInputCount; ++i)
        EXPECT_EQ(d[i], expected[i]) << inputSpec(i).name;

    const char* texts[kInputCount] = {"100", "350", "0.9", "2.5", "9", "120", "2",   "2",
                                      "2",   "0.8", "10",  "5",   "2", "1",   "4.5", "5",
                                      "0",   "0",   "2",   "5",   "0", "0"};
    for (int i = 0; i < kInputCount; ++i)
        EXPECT_EQ(editText(inputSpec(i), d[i], "."), texts[i]) << inputSpec(i).name;
}

// Writes by index and reads by name, so a field moved out of key order shows up: adg has key 6 and
// must hold 7.
TEST(InputSet, FieldsAreInKeyOrder) {
    TInputSet s;
    for (int i = 0; i < kInputCount; ++i)
        s[i] = i + 1;
    EXPECT_EQ(s.NoHead, 1);
    EXPECT_EQ(s.adg, 7);
    EXPECT_EQ(s.deprec, 22);
}

TEST(InputSet, RangeRuleClampsEveryValue) {
    const auto& noHead = inputSpec(InputKey::NoHead);
    EXPECT_EQ(rangeRule(noHead, 0), 1);
    EXPECT_EQ(rangeRule(noHead, -5), 1);
    EXPECT_EQ(rangeRule(noHead, 1001), 1000);
    EXPECT_EQ(rangeRule(noHead, 500), 500);
    // Five billion is beyond int32_t, yet the result is still the input's maximum.
    EXPECT_EQ(rangeRule(inputSpec(InputKey::fence), 5'000'000'000LL), 999999);
}

// Trailing zeros and a bare separator are dropped, so 900 hundredths give "9". Whole-number inputs
// ignore the separator.
TEST(InputSet, EditTextExamples) {
    EXPECT_EQ(editText(inputSpec(InputKey::PurchShrink), 25, "."), "2.5");
    EXPECT_EQ(editText(inputSpec(InputKey::purchPrice), 90, "."), "0.9");
    EXPECT_EQ(editText(inputSpec(InputKey::pastChg), 900, "."), "9");
    EXPECT_EQ(editText(inputSpec(InputKey::tax), 5, "."), "0.05");
    EXPECT_EQ(editText(inputSpec(InputKey::tax), 0, "."), "0");
    EXPECT_EQ(editText(inputSpec(InputKey::fence), 999999, "."), "9999.99");
    EXPECT_EQ(editText(inputSpec(InputKey::PurchShrink), 25, ","), "2,5");
    EXPECT_EQ(editText(inputSpec(InputKey::NoHead), 350, ","), "350");
}

struct TypedCase {
    InputKey key;
    const char* text;
    int32_t position;
};

class TypedValue : public ::testing::TestWithParam<TypedCase> {};

// A zero below the minimum is accepted and raised to 1, not refused, so the status is checked
// before the position.
TEST_P(TypedValue, GivesPosition) {
    const auto& c = GetParam();
    const EntryOutcome o = readEntry(inputSpec(c.key), c.text, ".");
    ASSERT_EQ(o.status, EntryStatus::Accepted) << c.text;
    EXPECT_EQ(o.position, c.position) << c.text;
}

// Exact ties go to the even neighbour: 2.25 gives 22.5 and then 22, 2.75 gives 27.5 and then 28.
// Decimals that binary cannot hold follow their nearest double: 0.15 lies just below and gives 1,
// 0.05 lies just above and gives 1 instead of 0.
INSTANTIATE_TEST_SUITE_P(
    Examples, TypedValue,
    ::testing::Values(
        TypedCase{InputKey::PurchShrink, "2.25", 22}, TypedCase{InputKey::PurchShrink, "2.75", 28},
        TypedCase{InputKey::purchPrice, "0.125", 12}, TypedCase{InputKey::deathLoss, "0.05", 1},
        TypedCase{InputKey::PurchShrink, "0.15", 1}, TypedCase{InputKey::PurchShrink, "0.35", 3},
        TypedCase{InputKey::purchPrice, "0.905", 91}, TypedCase{InputKey::NoHead, "0", 1},
        TypedCase{InputKey::PurchWt, "0", 1}, TypedCase{InputKey::NoDays, "0", 1},
        TypedCase{InputKey::adg, "0.04", 1}, TypedCase{InputKey::purchPrice, "1.5", 150},
        TypedCase{InputKey::sellPrice, "1.5", 150}, TypedCase{InputKey::PurchShrink, "10", 100},
        TypedCase{InputKey::NoDays, "07", 7}, TypedCase{InputKey::sellPrice, ".", 0},
        TypedCase{InputKey::PurchShrink, "2.50", 25}));

// The limit is tested on the number as typed, before rounding; 1.504 would otherwise round to 150
// and pass.
TEST(InputSet, TypedLimitIsExact) {
    EXPECT_EQ(readEntry(inputSpec(InputKey::purchPrice), "1.504", ".").status,
              EntryStatus::Refused);
    EXPECT_EQ(readEntry(inputSpec(InputKey::purchPrice), "1.5000001", ".").status,
              EntryStatus::Refused);
    EXPECT_EQ(readEntry(inputSpec(InputKey::fence), "9999", ".").position, 999900);
}

// The spinner can reach 99 cents more than may be typed, so this text is valid as output but
// refused as an entry.
TEST(InputSet, HerdTotalAtMaximumShowsTextAboveTypedLimit) {
    const auto& fence = inputSpec(InputKey::fence);
    EXPECT_EQ(editText(fence, 999999, "."), "9999.99");
    EXPECT_DOUBLE_EQ(calculationValue(fence, 999999), 9999.99);
    EXPECT_EQ(readEntry(fence, "9999.99", ".").status, EntryStatus::Refused);
}

// Percentages become fractions: 25 is 2.5 % and gives 0.025. EXPECT_EQ wants the very same double,
// with no tolerance.
TEST(InputSet, CalculationValues) {
    EXPECT_EQ(calculationValue(inputSpec(InputKey::PurchShrink), 25), 0.025);
    EXPECT_EQ(calculationValue(inputSpec(InputKey::intRate), 1000), 0.1);
    EXPECT_EQ(calculationValue(inputSpec(InputKey::saleComm), 200), 0.02);
    EXPECT_EQ(calculationValue(inputSpec(InputKey::NoHead), 100), 100.0);
}

// Every position's edit text reads back to the same position; the exchanges
// between spinner and edit box come to rest on this.
TEST(InputSet, EveryPositionReadsBack) {
    // Uses the readers directly because readEntry would refuse the top fence positions. Rounding
    // matters here: 29 hundredths read back as 0.29, and 0.29 times 100 can fall just under 29,
    // which truncation would turn into 28.
    for (const InputSpec& input : inputTable()) {
        for (int32_t p = input.min; p <= input.max; ++p) {
            const std::string text = editText(input, p, ",");
            int32_t back;
            if (input.reader() == Reader::Integer) {
                back = positionOfInteger(input, *readInteger(text));
            } else {
                const RealReading r = readReal(text, ",");
                ASSERT_EQ(r.status, RealReading::Status::Ok) << text;
                back = positionOfReal(input, r.value);
            }
            // ASSERT ends the test at the first mismatch, so a broken rule does not print a line
            // for each of up to a million positions.
            ASSERT_EQ(back, p) << input.name << " " << text;
        }
    }
}
