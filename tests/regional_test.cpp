/*
 * Checks how a locale name becomes regional settings, and how those settings then shape a budget's
 * money texts. An unknown name falls back to US English, so on a machine without one of the named
 * locales the tests expecting other settings fail by comparison, not with an error about the
 * missing locale.
 */
#include "budget.h"
#include "regional.h"

#include <gtest/gtest.h>

using namespace herdcalc;

TEST(Regional, PlainCLocaleFallsBackToUsEnglish) {
    EXPECT_EQ(regionalSettingsOf("C"), TRegionalSettings::usEnglish());
    EXPECT_EQ(regionalSettingsOf("POSIX"), TRegionalSettings::usEnglish());
    EXPECT_EQ(regionalSettingsOf("C.UTF-8"), TRegionalSettings::usEnglish());
    EXPECT_EQ(regionalSettingsOf("no_SUCH.locale"), TRegionalSettings::usEnglish());
}

TEST(Regional, UnitedStatesPutsTheSignBeforeTheSymbol) {
    // Starting from the fallback and changing one field means that all the others must match it
    // too, and that a fallback result fails.
    TRegionalSettings expected = TRegionalSettings::usEnglish();
    expected.negativeMoneyForm = 1; // glibc's en_US: "-$1,234.56"
    EXPECT_EQ(regionalSettingsOf("en_US.UTF-8"), expected);
}

TEST(Regional, GermanyGivesTheEuroExample) {
    const TRegionalSettings de = regionalSettingsOf("de_DE.UTF-8");
    EXPECT_EQ(de.currencySymbol, "€");
    EXPECT_EQ(de.positiveMoneyForm, 3);
    EXPECT_EQ(de.negativeMoneyForm, 8);
    EXPECT_EQ(de.thousandsSeparator, ".");
    EXPECT_EQ(de.decimalSeparator, ",");
    const TBudgetResults r = computeBudget(defaultScreen());
    EXPECT_EQ(moneyText(r.ttlNetRet, 5, 2, de), "5.709,85 €");
    TInputSet loss = defaultScreen();
    // Prices count in cents: 60 is $0.60, low enough to turn the profit into a loss and exercise
    // form 8, minus first and symbol last.
    loss.sellPrice = 60;
    EXPECT_EQ(moneyText(computeBudget(loss).ttlNetRet, 5, 2, de), "-5.357,99 €");
}

TEST(Regional, Latin1LocaleIsConvertedToUtf8) {
    // Without a UTF-8 suffix glibc hands out single-byte text; passed on unconverted, neither the
    // euro sign nor the é below would equal these UTF-8 literals.
    const TRegionalSettings de = regionalSettingsOf("de_DE@euro");
    EXPECT_EQ(de.currencySymbol, "€");
    EXPECT_EQ(regionalSettingsOf("fr_FR").monthAbbreviations[1], "févr.");
}

struct LocaleCase {
    const char* name;
    const char* symbol;
    int positive;
    int negative;
    const char* thousands;
    const char* decimal;
    const char* january;
};

class Locales : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(Locales, MapOntoTheSixFields) {
    const auto& c = GetParam();
    const TRegionalSettings rs = regionalSettingsOf(c.name);
    EXPECT_EQ(rs.currencySymbol, c.symbol);
    EXPECT_EQ(rs.positiveMoneyForm, c.positive);
    EXPECT_EQ(rs.negativeMoneyForm, c.negative);
    EXPECT_EQ(rs.thousandsSeparator, c.thousands);
    EXPECT_EQ(rs.decimalSeparator, c.decimal);
    EXPECT_EQ(rs.monthAbbreviations[0], c.january);
}

// The Dutch and Brazilian rows share positive form 2 but differ in the negative, 12 against 9, so
// one can't be derived from the other. The escapes are a narrow no-break space and a right single
// quotation mark, easily mistaken for a plain space and apostrophe.
INSTANTIATE_TEST_SUITE_P(
    Debian, Locales,
    ::testing::Values(LocaleCase{"en_GB.UTF-8", "£", 0, 1, ",", ".", "Jan"},
                      LocaleCase{"fr_FR.UTF-8", "€", 3, 8, "\u202F", ",", "janv."},
                      LocaleCase{"nl_NL.UTF-8", "€", 2, 12, ".", ",", "jan"},
                      LocaleCase{"de_CH.UTF-8", "CHF", 2, 12, "\u2019", ".", "Jan"},
                      LocaleCase{"pt_BR.UTF-8", "R$", 2, 9, ".", ",", "jan"}));
