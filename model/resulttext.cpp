#include "resulttext.h"

#include "decimal.h"

#include <algorithm>

namespace herdcalc {

TRegionalSettings TRegionalSettings::usEnglish() {
    return {
        "$", 0,
        0,   ",",
        ".", {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"}};
}

namespace {

// The magnitude rounded to `decimals` places, as whole digits of
// |value| × 10^decimals (at least decimals + 1 of them).
struct Rounded {
    char digits[48];
    int count = 0;
    bool zero = true;
};

Rounded roundMagnitude(double value, int decimals) {
    const DecimalDigits d = decimalDigits(value, 18);
    const int kept = d.exponent + decimals; // significant digits that stay
    Rounded r;
    if (decimals < 0 || decimals > 20 || kept > 40) { // beyond any result of the budget
        r.digits[r.count++] = '0';
        return r;
    }
    for (int i = 0; i < kept; ++i)
        r.digits[r.count++] = i < d.count ? d.digits[i] : '0';
    if (kept >= 0 && kept < d.count && d.digits[kept] >= '5') {
        int i = r.count - 1;
        while (i >= 0 && r.digits[i] == '9')
            r.digits[i--] = '0';
        if (i >= 0) {
            ++r.digits[i];
        } else {
            std::copy_backward(r.digits, r.digits + r.count, r.digits + r.count + 1);
            r.digits[0] = '1';
            ++r.count;
        }
    }
    r.zero = std::all_of(r.digits, r.digits + r.count, [](char c) { return c == '0'; });
    if (r.count <= decimals) { // leading zeros up to "0.dd"
        const int pad = decimals + 1 - r.count;
        std::copy_backward(r.digits, r.digits + r.count, r.digits + r.count + pad);
        std::fill(r.digits, r.digits + pad, '0');
        r.count += pad;
    }
    return r;
}

// Steps of the number text without the sign: grouped integer digits, then
// the separator and the decimals. Written into a fixed buffer to spare an
// allocation on every result text.
class UnsignedNumber {
public:
    UnsignedNumber(const Rounded& r, int decimals, const TRegionalSettings& rs) {
        const int integerCount = r.count - decimals;
        int first = 0;
        while (first < integerCount - 1 && r.digits[first] == '0')
            ++first;
        for (int i = first; i < integerCount; ++i) {
            if (i > first && (integerCount - i) % 3 == 0) append(rs.thousandsSeparator);
            append({r.digits + i, 1});
        }
        if (decimals > 0) {
            append(rs.decimalSeparator);
            append({r.digits + integerCount, static_cast<size_t>(decimals)});
        }
    }
    std::string_view view() const { return {m_text, m_length}; }

private:
    void append(std::string_view part) {
        const size_t n = std::min(part.size(), sizeof m_text - m_length);
        std::copy_n(part.data(), n, m_text + m_length);
        m_length += n;
    }
    char m_text[256];
    size_t m_length = 0;
};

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
    const Rounded r = roundMagnitude(value, decimals);
    const bool negative = value < 0 && !r.zero;
    return filled(negative ? "-N" : "N", UnsignedNumber(r, decimals, rs).view(), {}, width);
}

std::string moneyText(double value, int width, int decimals, const TRegionalSettings& rs) {
    const Rounded r = roundMagnitude(value, decimals);
    const bool negative = value < 0 && !r.zero;
    const std::string_view form = negative ? kNegativeForms[std::clamp(rs.negativeMoneyForm, 0, 15)]
                                           : kPositiveForms[std::clamp(rs.positiveMoneyForm, 0, 3)];
    return filled(form, UnsignedNumber(r, decimals, rs).view(), rs.currencySymbol, width);
}

std::string dateText(const CalendarDate& date, const TRegionalSettings& rs) {
    std::string year = std::to_string(date.year);
    if (year.size() < 4) year.insert(0, 4 - year.size(), '0');
    const int month = std::clamp(date.month, 1, 12);
    return std::to_string(date.day) + " " + rs.monthAbbreviations[month - 1] + " " + year;
}

} // namespace herdcalc
