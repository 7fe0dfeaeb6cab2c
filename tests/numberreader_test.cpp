/*
 * Checks the path from typed text to an input's value: text is read as an integer or a real, then
 * measured against the input's ranges, and comes out accepted, refused with memo lines or
 * unreadable with a report text. Accepted values are positions, whole numbers in the input's own
 * unit, so a price of $1.50 is 150 and a daily gain of 5 is 50. The larger groups are tables of
 * cases run through one test body, so a new case is a new row. The tests keep no state between
 * them and can run in any order.
 */
#include "numberreader.h"

#include <gtest/gtest.h>

using namespace herdcalc;

// One text and the integer it must read as. An empty optional means the text must be refused,
// which keeps a refusal apart from a real 0.
struct IntegerCase {
    const char* text;
    std::optional<int32_t> value;
};

class IntegerReader : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerReader, Reads) {
    // Optionals are compared whole, so a refused text matches only an empty value. The quotes in
    // the message make blanks visible, as in "350 " against "350".
    EXPECT_EQ(readInteger(GetParam().text), GetParam().value) << "'" << GetParam().text << "'";
}

// Blanks are skipped before the number but not after it. "$", "x" and "0x" start hexadecimal,
// which takes no minus sign and fills all 32 bits: $FFFFFFFF is -1, while $100000000 needs a 33rd
// bit and is refused. Decimal text stops at the signed range, so 2147483648, one above the largest
// int32_t, is refused rather than wrapped.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntegerReader,
    ::testing::Values(IntegerCase{"350", 350}, IntegerCase{"  350", 350}, IntegerCase{"+7", 7},
                      IntegerCase{"-7", -7}, IntegerCase{"007", 7}, IntegerCase{"$FF", 255},
                      IntegerCase{"  x1f", 31}, IntegerCase{"X1F", 31}, IntegerCase{"0x10", 16},
                      IntegerCase{"0X10", 16}, IntegerCase{"$FFFFFFFF", -1},
                      IntegerCase{"2147483647", 2147483647}, IntegerCase{"-2147483648", INT32_MIN},
                      IntegerCase{"2147483648", {}}, IntegerCase{"$100000000", {}},
                      IntegerCase{"-$10", {}}, IntegerCase{"$", {}}, IntegerCase{"0x", {}},
                      IntegerCase{"", {}}, IntegerCase{" ", {}}, IntegerCase{"-", {}},
                      IntegerCase{"350 ", {}}, IntegerCase{"2.5", {}}, IntegerCase{"1,000", {}},
                      IntegerCase{"abc", {}}, IntegerCase{"99999999999999999999", {}}));

struct RealCase {
    const char* text;
    const char* separator;
    // Unreadable and Overflow are told apart here. In rows with either status the value of 0 is a
    // filler that the test does not compare.
    RealReading::Status status;
    double value;
};

class RealReader : public ::testing::TestWithParam<RealCase> {};

TEST_P(RealReader, Reads) {
    const auto& c = GetParam();
    const RealReading r = readReal(c.text, c.separator);
    EXPECT_EQ(r.status, c.status) << "'" << c.text << "'";
    if (c.status == RealReading::Status::Ok) {
        // The comparison is exact, with no tolerance: "0.905" must give the very double that the
        // literal 0.905 gives.
        EXPECT_EQ(r.value, c.value) << "'" << c.text << "'";
    }
}

using S = RealReading::Status;
// Unlike integers, reals allow blanks on both sides. A lone separator reads as 0, and an exponent
// without digits is dropped, so "2e+" is 2. Only the separator passed in marks decimals: "2.5" is
// unreadable when it is a comma. Too large a number is an Overflow, but one too small for a
// double, as 1e-99999, is an Ok 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, RealReader,
    ::testing::Values(
        RealCase{"1.5", ".", S::Ok, 1.5}, RealCase{"  -0.5  ", ".", S::Ok, -0.5},
        RealCase{"+2", ".", S::Ok, 2}, RealCase{".5", ".", S::Ok, 0.5},
        RealCase{"5.", ".", S::Ok, 5}, RealCase{".", ".", S::Ok, 0},
        RealCase{"1e2", ".", S::Ok, 100}, RealCase{"1E-2", ".", S::Ok, 0.01},
        RealCase{"1e", ".", S::Ok, 1}, RealCase{"2e+", ".", S::Ok, 2},
        RealCase{"2,5", ",", S::Ok, 2.5}, RealCase{"2.5", ",", S::Unreadable, 0},
        RealCase{"0.905", ".", S::Ok, 0.905}, RealCase{"", ".", S::Unreadable, 0},
        RealCase{" ", ".", S::Unreadable, 0}, RealCase{"-", ".", S::Unreadable, 0},
        RealCase{"e5", ".", S::Unreadable, 0}, RealCase{"1,000", ".", S::Unreadable, 0},
        RealCase{"$1.50", ".", S::Unreadable, 0}, RealCase{"5%", ".", S::Unreadable, 0},
        RealCase{"inf", ".", S::Unreadable, 0}, RealCase{"nan", ".", S::Unreadable, 0},
        RealCase{"1.2.3", ".", S::Unreadable, 0}, RealCase{"1e400", ".", S::Overflow, 0},
        RealCase{"-1e99999", ".", S::Overflow, 0}, RealCase{"1e-99999", ".", S::Ok, 0}));

TEST(ReadEntry, RefusedEntryGivesTheFourMemoLines) {
    // One cent above the limit of $1.50 that holds when no ranges are named; under Ranges::Today
    // the same input goes up to $10.00.
    const EntryOutcome o = readEntry(inputSpec(InputKey::purchPrice), "1.51", ".");
    EXPECT_EQ(o.status, EntryStatus::Refused);
    EXPECT_EQ(o.memoLines, (std::vector<std::string>{"Retry", "", "Purchase price is invalid",
                                                     "use a number between 0 and $1.50"}));
    // Index 2 is the line that names the input. The indexing is unchecked, so a refusal must give
    // at least three lines for these checks to be valid.
    EXPECT_EQ(readEntry(inputSpec(InputKey::tax), "-0.5", ".").memoLines[2], "Tax is invalid");
    EXPECT_EQ(readEntry(inputSpec(InputKey::NoHead), "1001", ".").memoLines[2],
              "Number of head is invalid");
    // "-1" is a readable integer, so it fails on the range and is Refused, not Unreadable.
    EXPECT_EQ(readEntry(inputSpec(InputKey::NoHead), "-1", ".").status, EntryStatus::Refused);
}

TEST(ReadEntry, UnreadableEntryGivesTheReportText) {
    EXPECT_EQ(readEntry(inputSpec(InputKey::PurchWt), "abc", ".").reportText,
              "'abc' is not a valid integer value");
    // The input decides how its text is read: 2.5 is a good real, but the number of head takes
    // integers only, and the message says so.
    EXPECT_EQ(readEntry(inputSpec(InputKey::NoHead), "2.5", ".").reportText,
              "'2.5' is not a valid integer value");
    EXPECT_EQ(readEntry(inputSpec(InputKey::purchPrice), "$1.50", ".").reportText,
              "'$1.50' is not a valid floating point value");
    EXPECT_EQ(readEntry(inputSpec(InputKey::tax), " ", ".").reportText,
              "' ' is not a valid floating point value");
    // An overflow has a text of its own that does not quote the entry, yet its status is the same
    // Unreadable as for words.
    EXPECT_EQ(readEntry(inputSpec(InputKey::tax), "1e999", ".").reportText,
              "Floating point overflow");
    EXPECT_EQ(readEntry(inputSpec(InputKey::tax), "1e999", ".").status, EntryStatus::Unreadable);
}

// Asks whether the text in a box stands for the position in use, as opposed to text that was typed
// but never took effect.
struct InForceCase {
    InputKey key;
    const char* text;
    int32_t position;
    bool inForce;
};

class InForce : public ::testing::TestWithParam<InForceCase> {};

TEST_P(InForce, TextAgainstPosition) {
    const auto& c = GetParam();
    EXPECT_EQ(isInForce(inputSpec(c.key), c.text, c.position, "."), c.inForce);
}

// The text is turned into a position and compared with the one given. Shrink is held in tenths of
// a percent, so 2.25 stands for 22 and not for 25. A head of 0 matches 1 because that is what it
// is raised to, whereas refused or unreadable text matches nothing here.
INSTANTIATE_TEST_SUITE_P(
    Cases, InForce,
    ::testing::Values(InForceCase{InputKey::NoHead, "500", 500, true},
                      InForceCase{InputKey::NoHead, "5000", 500, false}, // refused
                      InForceCase{InputKey::NoHead, "0", 1, true},       // raised to Min
                      InForceCase{InputKey::NoHead, "abc", 1, false},    // unreadable
                      InForceCase{InputKey::purchPrice, "0.90", 90, true},
                      InForceCase{InputKey::PurchShrink, "2.25", 22, true},
                      InForceCase{InputKey::PurchShrink, "2.25", 25, false},
                      InForceCase{InputKey::fence, "9999.99", 999999, true}, // above the limit
                      InForceCase{InputKey::fence, "9999.99", 990000, false},
                      InForceCase{InputKey::tax, "99", 500, false}));

TEST(TypedPositions, AmountsInTheInputsUnits) {
    // Prices count in cents, so 0.05 is 5; the daily gain below counts in tenths, so 0,1 is 1;
    // days count as they are.
    EXPECT_EQ(typedPositions(inputSpec(InputKey::sellPrice), "0.05", "."), 5);
    EXPECT_EQ(typedPositions(inputSpec(InputKey::adg), "0,1", ","), 1);
    EXPECT_EQ(typedPositions(inputSpec(InputKey::NoDays), "10", "."), 10);
    EXPECT_EQ(typedPositions(inputSpec(InputKey::NoDays), "1.5", "."), std::nullopt);
    // No range is applied here: a negative amount comes back as -10000 cents, leaving the limits
    // to other checks.
    EXPECT_EQ(typedPositions(inputSpec(InputKey::fence), "-100", "."), -10000);
    // 1e300 is a readable double, but its amount in cents is far too large for an integer
    // position, so there is none.
    EXPECT_EQ(typedPositions(inputSpec(InputKey::fence), "1e300", "."), std::nullopt);
    EXPECT_EQ(typedPositions(inputSpec(InputKey::tax), "x", "."), std::nullopt);
}

// Each new limit of today's market ranges, typed under both ranges: the
// designed ranges refuse what lies beyond them (with the designed range
// line), today's take it up to their own limit and refuse beyond it with
// their range line. Refused: -1.
struct LimitCase {
    InputKey key;
    const char* text;
    // Both results are positions, so 150 stands for $1.50. A negative number can mark a refusal
    // because the positions accepted in this table are all above 0.
    int32_t designed;
    int32_t today;
};

class TodaysLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(TodaysLimits, RefusedOrTakenUnderEachRanges) {
    const LimitCase c = GetParam();
    for (const Ranges ranges : {Ranges::Designed, Ranges::Today}) {
        const InputSpec& input = inputSpec(c.key, ranges);
        const EntryOutcome o = readEntry(input, c.text, ".");
        const int32_t expected = ranges == Ranges::Designed ? c.designed : c.today;
        if (expected < 0) {
            // A failed ASSERT ends the case, so a failure under the designed ranges leaves today's
            // ranges untried for that row.
            ASSERT_EQ(o.status, EntryStatus::Refused) << input.name << " " << c.text;
            // The expected lines are built from the same spec the entry was read with, which
            // proves that the range line belongs to the ranges asked for. The wording itself is
            // pinned by the literal texts in the ReadEntry tests.
            EXPECT_EQ(o.memoLines,
                      (std::vector<std::string>{"Retry", "", std::string(input.errorSubject),
                                                std::string(input.rangeLine)}));
        } else {
            ASSERT_EQ(o.status, EntryStatus::Accepted) << input.name << " " << c.text;
            EXPECT_EQ(o.position, expected) << input.name << " " << c.text;
        }
    }
}

// Rows come in pairs around a limit where they can: 100000 head is taken, 100001 is not. The typed
// amount is tested before it is rounded to a position: 10.004 would round to 1000 cents, which is
// allowed, yet it is refused. The largest position, 999999900, still fits an int32_t.
INSTANTIATE_TEST_SUITE_P(
    EveryNewLimit, TodaysLimits,
    ::testing::Values(
        LimitCase{InputKey::NoHead, "1000", 1000, 1000},
        LimitCase{InputKey::NoHead, "1001", -1, 1001},
        LimitCase{InputKey::NoHead, "100000", -1, 100000},
        LimitCase{InputKey::NoHead, "100001", -1, -1},
        LimitCase{InputKey::PurchWt, "1500", -1, 1500},
        LimitCase{InputKey::PurchWt, "1501", -1, -1},
        LimitCase{InputKey::purchPrice, "1.5", 150, 150},
        LimitCase{InputKey::purchPrice, "3.65", -1, 365},
        LimitCase{InputKey::purchPrice, "10", -1, 1000},
        LimitCase{InputKey::purchPrice, "10.01", -1, -1},
        LimitCase{InputKey::sellPrice, "10", -1, 1000},
        LimitCase{InputKey::sellPrice, "10.004", -1, -1},
        LimitCase{InputKey::pastChg, "500", -1, 50000},
        LimitCase{InputKey::pastChg, "500.01", -1, -1},
        LimitCase{InputKey::NoDays, "300", 300, 300}, LimitCase{InputKey::NoDays, "365", -1, 365},
        LimitCase{InputKey::NoDays, "366", -1, -1}, LimitCase{InputKey::intRate, "30", -1, 3000},
        LimitCase{InputKey::intRate, "30.01", -1, -1}, LimitCase{InputKey::tax, "500", -1, 50000},
        LimitCase{InputKey::vet, "25", -1, 2500}, LimitCase{InputKey::salt, "500.01", -1, -1},
        LimitCase{InputKey::transToPast, "500", -1, 50000},
        LimitCase{InputKey::transToSell, "501", -1, -1},
        LimitCase{InputKey::misc, "20", 2000, 2000},
        LimitCase{InputKey::fence, "9999", 999900, 999900},
        LimitCase{InputKey::fence, "9999999", -1, 999999900},
        LimitCase{InputKey::fuel, "10000000", -1, -1},
        LimitCase{InputKey::labor, "12000", -1, 1200000},
        LimitCase{InputKey::deprec, "9999999.01", -1, -1},
        // Inputs whose limits do not change take the same under both.
        LimitCase{InputKey::adg, "5", 50, 50}, LimitCase{InputKey::deathLoss, "100", 1000, 1000},
        LimitCase{InputKey::saleComm, "10.01", -1, -1}));

TEST(ReadEntry, TodaysRangeLineNamesTheRangeInForce) {
    EXPECT_EQ(readEntry(inputSpec(InputKey::purchPrice, Ranges::Today), "10.5", ".").memoLines,
              (std::vector<std::string>{"Retry", "", "Purchase price is invalid",
                                        "use a number between 0 and $10.00"}));
}

namespace herdcalc {

// A number as a locale groups it reads as that number; a separator where
// the locale puts none makes the text unreadable, never another number.
TEST(GroupedReal, ReadsTheGroupingOfItsLocale) {
    struct Case {
        const char* text;
        const char* decimal;
        // Empty when the locale groups no digits; any grouping mark in the text is then
        // unreadable.
        const char* group;
        std::optional<double> value; // none: unreadable
    };
    // Groups after the first must have exactly three digits and the first one to three, so "1,50",
    // "12,3456", "1234,567" and ",500" fail, while "1500" without marks is fine. A plain space may
    // stand for the narrow no-break space U+202F, and a plain apostrophe for U+2019. The same text
    // depends on the locale: "1.500" is 1500 where the point groups.
    for (const Case& c : {
             Case{"1,500", ".", ",", 1500},
             Case{"1,500.25", ".", ",", 1500.25},
             Case{"-12,345,678", ".", ",", -12345678},
             Case{" 1,000 ", ".", ",", 1000},
             Case{"1500", ".", ",", 1500},
             Case{"1.500", ",", ".", 1500},
             Case{"1.500,5", ",", ".", 1500.5},
             Case{"1,5", ",", ".", 1.5},
             Case{"1\u202F500,5", ",", "\u202F", 1500.5},
             Case{"1 500,5", ",", "\u202F", 1500.5},
             Case{"1'500.5", ".", "\u2019", 1500.5},
             Case{"1,50", ".", ",", std::nullopt},
             Case{"12,3456", ".", ",", std::nullopt},
             Case{"1234,567", ".", ",", std::nullopt},
             Case{",500", ".", ",", std::nullopt},
             Case{"1.5", ",", ".", std::nullopt},
             Case{"1.500.25", ".", ",", std::nullopt},
             Case{"1,500", ".", "", std::nullopt},
         }) {
        // The rows share one test body, so the trace is what tells which text failed.
        SCOPED_TRACE(c.text);
        const RealReading reading = readGroupedReal(c.text, c.decimal, c.group);
        if (c.value) {
            // The value means something only after an Ok reading, so a failure here ends the test
            // and the later rows are not run.
            ASSERT_EQ(reading.status, RealReading::Status::Ok);
            EXPECT_EQ(reading.value, *c.value);
        } else {
            EXPECT_EQ(reading.status, RealReading::Status::Unreadable);
        }
    }
}

} // namespace herdcalc
