// Texts of the results and of the date under the user's regional settings.
#pragma once

#include <array>
#include <string>

namespace herdcalc {

// Texts are UTF-8; a separator is one character or empty.
struct TRegionalSettings {
    std::string currencySymbol;
    int positiveMoneyForm = 0; // 0 "SN", 1 "NS", 2 "S N", 3 "N S"; above 3 counts as 3
    int negativeMoneyForm = 0; // 0 "(SN)" ... 15 "(N S)"; above 15 counts as 15
    std::string thousandsSeparator;
    std::string decimalSeparator;
    std::array<std::string, 12> monthAbbreviations;

    // "$", forms 0 and 0, "," and ".", "Jan" to "Dec".
    static TRegionalSettings usEnglish();
    bool operator==(const TRegionalSettings&) const = default;
};

struct CalendarDate {
    int year;
    int month; // 1 to 12
    int day;
    bool operator==(const CalendarDate&) const = default;
};

// Grouped integer digits, that many decimals, "-" for a negative value that
// does not round to zero, blanks in front up to the width. Halves round away
// from zero after rounding to 18 significant digits, then zeros: correct for
// every finite value and every count of decimals (below 0 counts as 0).
std::string numberText(double value, int width, int decimals, const TRegionalSettings& rs);

// The same number without a sign, placed with the currency symbol by the
// positive or negative money form, blanks in front up to the width.
std::string moneyText(double value, int width, int decimals, const TRegionalSettings& rs);

// "d mmm yyyy".
std::string dateText(const CalendarDate& date, const TRegionalSettings& rs);
// A month with its year, as dateText writes them: "mmm yyyy".
std::string monthText(int year, int month, const TRegionalSettings& rs);

} // namespace herdcalc
