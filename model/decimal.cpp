/*
 * Turns doubles into decimal digits and text, and back, with to_chars and from_chars.
 * decimalDigits splits a magnitude into digits and an exponent, and plainDecimal lays those out as
 * text; the sign is lost on the way, so a caller that needs it must add it. The rounding and the
 * stored text work on the value itself and keep its sign.
 */
#include "decimal.h"

#include <charconv>
#include <cmath>

namespace herdcalc {

DecimalDigits decimalDigits(double value, int significantDigits) {
    DecimalDigits d;
    const double magnitude = std::fabs(value);
    // Infinities and NaN come back as the same single 0 digit as zero.
    if (magnitude == 0 || !std::isfinite(magnitude)) return d;
    // to_chars is exact and ignores the C locale, unlike printf.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific,
                                   significantDigits - 1);
    d.count = 0;
    const char* p = buf;
    for (; p < res.ptr && *p != 'e'; ++p)
        if (*p != '.') d.digits[d.count++] = *p;
    int exponent = 0;
    // from_chars reads a minus but refuses a leading plus, so a plus is stepped over first.
    std::from_chars(p + 1 + (p[1] == '+'), res.ptr, exponent);
    // 1250 at 3 digits is written 1.25e+03: digits 125, and 3 + 1 = 4 because the point moves
    // before the first digit.
    d.exponent = exponent + 1;
    return d;
}

std::string plainDecimal(const DecimalDigits& d, std::string_view decimalSeparator) {
    std::string_view digits = d.view();
    while (digits.size() > 1 && digits.back() == '0')
        digits.remove_suffix(1);
    if (digits == "0") return "0";
    const int n = static_cast<int>(digits.size());
    std::string out;
    // 0.05 has the digit 5 and exponent -1, so one zero goes between the separator and the 5.
    if (d.exponent <= 0) {
        out = "0";
        out += decimalSeparator;
        out.append(static_cast<size_t>(-d.exponent), '0');
        out += digits;
    } else if (d.exponent >= n) {
        out = digits;
        out.append(static_cast<size_t>(d.exponent - n), '0');
    } else {
        out = digits.substr(0, d.exponent);
        out += decimalSeparator;
        out += digits.substr(d.exponent);
    }
    return out;
}

double roundedToDigits(double value, int significantDigits) {
    if (!std::isfinite(value) || value == 0) return value;
    char buf[64];
    const auto written = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific,
                                       significantDigits - 1);
    double rounded = value;
    std::from_chars(buf, written.ptr, rounded);
    return rounded;
}

std::string storedNumberText(double value) {
    char buf[64];
    const auto written = std::to_chars(buf, buf + sizeof buf, value);
    return {buf, written.ptr};
}

} // namespace herdcalc
