// Decimal digits of a double, shared by the edit texts and the result texts.
#pragma once

#include <string>
#include <string_view>

namespace herdcalc {

// The magnitude of a value as significant digits d1 d2 ... dn and a decimal
// exponent: |value| = 0.d1d2...dn × 10^exponent, rounded to nearest at n
// digits. A zero gives the one digit "0" and exponent 1. Fixed storage: the
// result texts are made on every keystroke.
struct DecimalDigits {
    char digits[24] = {'0'};
    int count = 1;
    int exponent = 1;

    std::string_view view() const { return {digits, static_cast<size_t>(count)}; }
};

// significantDigits from 1 to 20.
DecimalDigits decimalDigits(double value, int significantDigits);

// Plain decimal text: no exponent, no trailing zeros after the separator,
// "0" before the separator for magnitudes below 1, no sign.
std::string plainDecimal(const DecimalDigits& d, std::string_view decimalSeparator);

// The double nearest the value rounded to that many significant digits
// (1 to 17): 0.8 x 0.85 at 12 digits is 0.68, not the 0.6799999999999999 of
// the product. Whatever the C library's locale.
double roundedToDigits(double value, int significantDigits);

// A value as settings and files keep it: the shortest text that reads back
// to the same double, with "." and no grouping, whatever the locale
// ("0.1", "-2.5", "1e+300"); "nan" and "inf" as such.
std::string storedNumberText(double value);

} // namespace herdcalc
