/*
 * Pins down how numbers, money and dates become text under regional settings. The number and money
 * calls take a value, a minimum width, the decimals and the settings. A test that needs other
 * settings changes its own copy of the shared US ones, so no test affects the next.
 */
#include "resulttext.h"

#include <gtest/gtest.h>

using namespace herdcalc;

namespace {
const TRegionalSettings us = TRegionalSettings::usEnglish();
}

TEST(NumberText, ZeroSignsAndWidths) {
    // The sign is judged after rounding: -0.4 becomes a plain 0, while -0.5 rounds away from zero
    // to -1 and keeps its sign.
    EXPECT_EQ(numberText(-0.4, 4, 0, us), "   0");
    EXPECT_EQ(numberText(-0.5, 4, 0, us), "  -1");
    EXPECT_EQ(numberText(576.45, 4, 0, us), " 576");
    // The width only pads and never cuts: "1,173" has five characters in a width of 4.
    EXPECT_EQ(numberText(1173, 4, 0, us), "1,173");
    // Separators are placed after rounding, so the carry from 999.5 gains a comma.
    EXPECT_EQ(numberText(999.5, 4, 0, us), "1,000");
    EXPECT_EQ(numberText(1234567.891, 0, 2, us), "1,234,567.89");
    EXPECT_EQ(numberText(0.125, 0, 2, us), "0.13");
}

TEST(MoneyText, ZeroTakesThePositiveForm) {
    // The amount rounds to zero, so it must not come out in the parentheses of a negative one.
    EXPECT_EQ(moneyText(-0.004, 5, 2, us), "$0.00");
    TRegionalSettings noSymbol = us;
    noSymbol.currencySymbol = "";
    EXPECT_EQ(moneyText(0, 5, 2, noSymbol), " 0.00");
}

TEST(MoneyText, RoundingGoesThrough18SignificantDigits) {
    // 0.285 is stored as 0.28499999999999998; at 18 digits that reads
    // ...9999998, which rounds down; 1.005 is stored just below as well.
    EXPECT_EQ(moneyText(0.285, 5, 2, us), "$0.28");
    // 0.125 is exact in binary, a true tie, and rounds away from zero in both signs.
    EXPECT_EQ(moneyText(0.125, 5, 2, us), "$0.13");
    EXPECT_EQ(moneyText(-0.125, 5, 2, us), "($0.13)");
    EXPECT_EQ(moneyText(9.995, 5, 2, us), "$9.99");
    // This value is stored just above the tie, so it rounds up and carries into a third whole
    // digit; 9.995 is stored just below and stays at 9.99.
    EXPECT_EQ(moneyText(99.995000000000005, 5, 2, us), "$100.00");
}

// Far beyond any budget figure: 18 significant digits, then zeros.
TEST(NumberText, AnyDecimalsAndMagnitude) {
    EXPECT_EQ(numberText(1.5, 0, 21, us), "1.500000000000000000000");
    EXPECT_EQ(numberText(1e40, 0, 0, us), "10,000,000,000,000,000,300,000,000,000,000,000,000,000");
    EXPECT_EQ(numberText(-1e-30, 0, 40, us), "-0.0000000000000000000000000000010000000000");
    EXPECT_EQ(numberText(0.6e-40, 0, 40, us), "0.0000000000000000000000000000000000000001");
    EXPECT_EQ(numberText(0.4e-40, 0, 40, us), "0.0000000000000000000000000000000000000000");
    // Negative decimals count as 0, so 2.5 rounds to 3 rather than to thousands.
    EXPECT_EQ(numberText(2.5, 0, -3, us), "3");
    // The largest double has 309 whole digits, which take 102 separators, and ".00" adds 3
    // characters.
    EXPECT_EQ(numberText(1.7976931348623157e308, 0, 2, us).size(), 309u + 102u + 3u);
    EXPECT_EQ(numberText(99.5, 0, 0, us), "100");
    TRegionalSettings rs = us;
    rs.negativeMoneyForm = 0;
    EXPECT_EQ(moneyText(-1e39, 5, 2, rs),
              "($999,999,999,999,999,940,000,000,000,000,000,000,000.00)");
    EXPECT_EQ(moneyText(1.5, 0, 25, rs), "$1.5000000000000000000000000");
}

struct FormCase {
    bool negative;
    int form;
    const char* text;
};

class MoneyForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(MoneyForms, PlaceSymbolAndSign) {
    const auto& c = GetParam();
    // A fresh copy for each case; only the form matching the sign is set, so the other keeps its
    // US value.
    TRegionalSettings rs = us;
    (c.negative ? rs.negativeMoneyForm : rs.positiveMoneyForm) = c.form;
    EXPECT_EQ(moneyText(c.negative ? -1234.56 : 1234.56, 5, 2, rs), c.text);
}

// Form numbers past the last one take the last form: 7 reads like 3 for positive amounts, and 99
// like 15 for negative ones.
INSTANTIATE_TEST_SUITE_P(
    AllForms, MoneyForms,
    ::testing::Values(FormCase{false, 0, "$1,234.56"}, FormCase{false, 1, "1,234.56$"},
                      FormCase{false, 2, "$ 1,234.56"}, FormCase{false, 3, "1,234.56 $"},
                      FormCase{false, 7, "1,234.56 $"}, FormCase{true, 0, "($1,234.56)"},
                      FormCase{true, 1, "-$1,234.56"}, FormCase{true, 2, "$-1,234.56"},
                      FormCase{true, 3, "$1,234.56-"}, FormCase{true, 4, "(1,234.56$)"},
                      FormCase{true, 5, "-1,234.56$"}, FormCase{true, 6, "1,234.56-$"},
                      FormCase{true, 7, "1,234.56$-"}, FormCase{true, 8, "-1,234.56 $"},
                      FormCase{true, 9, "-$ 1,234.56"}, FormCase{true, 10, "1,234.56 $-"},
                      FormCase{true, 11, "$ 1,234.56-"}, FormCase{true, 12, "$ -1,234.56"},
                      FormCase{true, 13, "1,234.56- $"}, FormCase{true, 14, "($ 1,234.56)"},
                      FormCase{true, 15, "(1,234.56 $)"}, FormCase{true, 99, "(1,234.56 $)"}));

TEST(MoneyText, WidthCountsCharactersNotBytes) {
    TRegionalSettings rs = us;
    rs.currencySymbol = "€";
    rs.positiveMoneyForm = 1;
    EXPECT_EQ(moneyText(1, 5, 2, rs), "1.00€");
    // "1.00€" is 5 characters but 7 bytes in UTF-8. Counting bytes would find width 6 already
    // filled and leave out the blank.
    EXPECT_EQ(moneyText(1, 6, 2, rs), " 1.00€");
    rs.thousandsSeparator = "\u202F";
    EXPECT_EQ(moneyText(5709.853151, 5, 2, rs), "5\u202F709.85€");
}

TEST(DateText, DayMonthYear) {
    // The date is given as year, month, day, and a day below 10 gets no leading zero.
    EXPECT_EQ(dateText({2024, 3, 5}, us), "5 Mar 2024");
    EXPECT_EQ(dateText({2003, 12, 25}, us), "25 Dec 2003");
}
