#include "resulttext.h"

#include "decimal.h"

#include <algorithm>
#include <cstdint>

namespace herdcalc {

TRegionalSettings TRegionalSettings::usEnglish() {
    return {
        "$", 0,
        0,   ",",
        ".", {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"}};
}

namespace {

// The magnitude rounded to `decimals` places, as whole digits of
// |value| × 10^decimals (at least decimals + 1 of them). Any finite value and
// any count of decimals: digits past the 18 significant ones are zeros. The
// budget's texts fit the string's own small buffer, so they allocate nothing.
struct Rounded {
    std::string digits;
    bool zero = true;
};

Rounded roundMagnitude(double value, int decimals) {
    const DecimalDigits d = decimalDigits(value, 18);
    // Significant digits that stay: every digit before the last kept place.
    const int64_t kept = static_cast<int64_t>(d.exponent) + decimals;
    Rounded r;
    if (kept > 0) {
        r.digits.reserve(static_cast<size_t>(kept) + 1);
        for (int64_t i = 0; i < kept; ++i)
            r.digits += i < d.count ? d.digits[i] : '0';
    }
    const bool roundUp = kept >= 0 && kept < d.count && d.digits[kept] >= '5';
    if (roundUp) {
        auto it = r.digits.rbegin();
        while (it != r.digits.rend() && *it == '9')
            *it++ = '0';
        if (it != r.digits.rend())
            ++*it;
        else
            r.digits.insert(r.digits.begin(), '1');
    }
    r.zero = std::all_of(r.digits.begin(), r.digits.end(), [](char c) { return c == '0'; });
    if (r.digits.size() <= static_cast<size_t>(decimals)) // leading zeros up to "0.dd"
        r.digits.insert(0, static_cast<size_t>(decimals) + 1 - r.digits.size(), '0');
    return r;
}

// Steps of the number text without the sign: grouped integer digits, then
// the separator and the decimals.
std::string unsignedNumber(const Rounded& r, int decimals, const TRegionalSettings& rs) {
    const std::string& digits = r.digits;
    const size_t integerCount = digits.size() - static_cast<size_t>(decimals);
    size_t first = 0;
    while (first + 1 < integerCount && digits[first] == '0')
        ++first;
    std::string out;
    out.reserve(digits.size() + (integerCount / 3) * rs.thousandsSeparator.size() +
                rs.decimalSeparator.size());
    for (size_t i = first; i < integerCount; ++i) {
        if (i > first && (integerCount - i) % 3 == 0) out += rs.thousandsSeparator;
        out += digits[i];
    }
    if (decimals > 0) {
        out += rs.decimalSeparator;
        out.append(digits, integerCount, std::string::npos);
    }
    return out;
}

size_t characterCount(std::string_view utf8) {
    return std::count_if(utf8.begin(), utf8.end(),
                         [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

// The money forms, N for the number and S for the symbol.
constexpr std::string_view kPositiveForms[] = {"SN", "NS", "S N", "N S"};
constexpr std::string_view kNegativeForms[] = {"(SN)", "-SN",  "S-N",   "SN-",  "(NS)", "-NS",
                                               "N-S",  "NS-",  "-N S",  "-S N", "N S-", "S N-",
                                               "S -N", "N- S", "(S N)", "(N S)"};

// The pattern filled in, with blanks in front up to the width.
std::string filled(std::string_view pattern, std::string_view number, std::string_view symbol,
                   int width) {
    const bool hasNumber = pattern.find('N') != std::string_view::npos;
    const bool hasSymbol = pattern.find('S') != std::string_view::npos;
    const size_t others = pattern.size() - hasNumber - hasSymbol;
    const size_t length = others + (hasNumber ? characterCount(number) : 0) +
                          (hasSymbol ? characterCount(symbol) : 0);
    const size_t pad = width > 0 && length < static_cast<size_t>(width) ? width - length : 0;
    std::string out;
    out.reserve(pad + others + (hasNumber ? number.size() : 0) + (hasSymbol ? symbol.size() : 0));
    out.append(pad, ' ');
    for (char c : pattern) {
        if (c == 'N')
            out += number;
        else if (c == 'S')
            out += symbol;
        else
            out += c;
    }
    return out;
}

} // namespace

std::string numberText(double value, int width, int decimals, const TRegionalSettings& rs) {
    decimals = std::max(decimals, 0);
    const Rounded r = roundMagnitude(value, decimals);
    const bool negative = value < 0 && !r.zero;
    return filled(negative ? "-N" : "N", unsignedNumber(r, decimals, rs), {}, width);
}

std::string moneyText(double value, int width, int decimals, const TRegionalSettings& rs) {
    decimals = std::max(decimals, 0);
    const Rounded r = roundMagnitude(value, decimals);
    const bool negative = value < 0 && !r.zero;
    const std::string_view form = negative ? kNegativeForms[std::clamp(rs.negativeMoneyForm, 0, 15)]
                                           : kPositiveForms[std::clamp(rs.positiveMoneyForm, 0, 3)];
    return filled(form, unsignedNumber(r, decimals, rs), rs.currencySymbol, width);
}

std::string monthText(int year, int month, const TRegionalSettings& rs) {
    std::string digits = std::to_string(year);
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    return rs.monthAbbreviations[static_cast<size_t>(std::clamp(month, 1, 12) - 1)] + " " + digits;
}

std::string dateText(const CalendarDate& date, const TRegionalSettings& rs) {
    return std::to_string(date.day) + " " + monthText(date.year, date.month, rs);
}

} // namespace herdcalc
