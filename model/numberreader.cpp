/*
 * Turns typed text into numbers and decides what a typed entry does to its input. readInteger and
 * readReal accept only text they can read to its end, apart from blanks. withoutGrouping strips
 * thousands separators first where readGroupedReal is used. readEntry picks the reader by the
 * input's kind, tests the value against the typed range and converts it to a position, and
 * isInForce compares that position with the current one. Nothing is kept between calls but one C
 * locale handle, and failures come back as empty optionals or a status.
 */
#include "numberreader.h"

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace herdcalc {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

size_t skipBlanks(std::string_view text, size_t pos) {
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    return pos;
}

size_t digitRun(std::string_view text, size_t pos) {
    while (pos < text.size() && isDigit(text[pos]))
        ++pos;
    return pos;
}

// Digits after the prefix, at least one, with no sign or blanks among them. The top bit becomes
// the sign: "FFFFFFFF" gives -1, "7FFFFFFF" gives 2147483647.
std::optional<int32_t> readHex(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    uint64_t value = 0;
    for (char c : digits) {
        int d;
        if (isDigit(c))
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return std::nullopt;
        value = value * 16 + d;
        // Tested after each digit, so the 64-bit value cannot wrap however long the text is;
        // leading zeros do no harm.
        if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

// Only the opening quote is added here; the closing one is the first character of rest.
std::string quoted(std::string_view text, std::string_view rest) {
    std::string out = "'";
    out += text;
    out += rest;
    return out;
}

// Made once, on first use, and kept for the life of the process. It makes strtold_l expect "."
// whatever locale the program runs in.
locale_t cLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
}

} // namespace

// Blanks are skipped only in front: "12 " is not an integer, though readReal would take it.
std::optional<int32_t> readInteger(std::string_view text) {
    size_t pos = skipBlanks(text, 0);
    std::string_view rest = text.substr(pos);
    if (!rest.empty() && rest[0] == '$') return readHex(rest.substr(1));
    if (!rest.empty() && (rest[0] == 'x' || rest[0] == 'X')) return readHex(rest.substr(1));
    if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X'))
        return readHex(rest.substr(2));

    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    const size_t end = digitRun(text, pos);
    if (end == pos || end != text.size()) return std::nullopt;
    int64_t value = 0;
    for (size_t i = pos; i < end; ++i) {
        value = value * 10 + (text[i] - '0');
        // Lets 2147483648 through so that "-2147483648" can be read; without the minus sign the
        // range test below refuses it. Stopping here also keeps a long run of digits from
        // overflowing 64 bits.
        if (value > int64_t{1} << 31) return std::nullopt;
    }
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(value);
}

RealReading readReal(std::string_view text, std::string_view decimalSeparator) {
    RealReading reading;
    size_t pos = skipBlanks(text, 0);
    std::string normal; // the number in the C locale's form, for strtold
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) normal += text[pos++];
    size_t end = digitRun(text, pos);
    std::string_view whole = text.substr(pos, end - pos);
    pos = end;
    bool separator = false;
    std::string_view fraction;
    // An empty separator would match at every position, so it is ruled out first.
    if (!decimalSeparator.empty() &&
        text.substr(pos, decimalSeparator.size()) == decimalSeparator) {
        separator = true;
        pos += decimalSeparator.size();
        end = digitRun(text, pos);
        fraction = text.substr(pos, end - pos);
        pos = end;
    }
    // A separator alone is enough: "." reads as 0, while "" and "-" stay unreadable.
    if (whole.empty() && fraction.empty() && !separator) return reading;
    normal += whole.empty() ? "0" : std::string(whole);
    normal += '.';
    normal += fraction;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        normal += 'e';
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) normal += text[pos++];
        end = digitRun(text, pos);
        // A missing exponent counts as 0, so "5e" becomes "5.e0" and reads as 5.
        normal += end == pos ? "0" : std::string(text.substr(pos, end - pos));
        pos = end;
    }
    if (skipBlanks(text, pos) != text.size()) return reading;

    const long double extended = strtold_l(normal.c_str(), nullptr, cLocale());
    const double value = static_cast<double>(extended);
    // The text passed on holds digits, never "inf" or "nan", so an infinity here can only mean
    // overflow. Testing the double also catches a value such as 1e400 that a wider long double may
    // still hold.
    if (std::isinf(value)) {
        reading.status = RealReading::Status::Overflow;
        return reading;
    }
    reading.status = RealReading::Status::Ok;
    reading.value = value;
    return reading;
}

namespace {

// How a grouping separator may be typed.
std::vector<std::string_view> groupSpellings(std::string_view group) {
    static constexpr std::string_view kBlanks[] = {" ", "\u00A0", "\u202F"};
    if (std::find(std::begin(kBlanks), std::end(kBlanks), group) != std::end(kBlanks))
        return {std::begin(kBlanks), std::end(kBlanks)};
    if (group == "\u2019") return {group, "'"};
    return {group};
}

// The length of a separator spelling at pos that a digit follows; 0 when none.
size_t separatorAt(std::string_view text, size_t pos, const std::vector<std::string_view>& seps) {
    for (std::string_view sep : seps)
        if (text.substr(pos, sep.size()) == sep && pos + sep.size() < text.size() &&
            isDigit(text[pos + sep.size()]))
            return sep.size();
    return 0;
}

} // namespace

std::optional<std::string> withoutGrouping(std::string_view text, std::string_view decimalSeparator,
                                           std::string_view groupSeparator) {
    // Without a separator distinct from the decimal one, nothing can be told apart, so the text
    // passes unchanged.
    if (groupSeparator.empty() || groupSeparator == decimalSeparator) return std::string(text);
    const std::vector<std::string_view> seps = groupSpellings(groupSeparator);
    size_t pos = skipBlanks(text, 0);
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
    std::string out(text.substr(0, pos));
    size_t end = digitRun(text, pos);
    size_t group = end - pos; // digits of the group before a separator
    bool grouped = false;
    out += text.substr(pos, end - pos);
    pos = end;
    // Each pass checks the group before the separator, then reads the next. "1,234,567" has groups
    // of 1, 3 and 3 and gives "1234567"; "1234,567" fails at once with a group of 4.
    while (const size_t length = separatorAt(text, pos, seps)) {
        // A group before a separator: one to three digits first, three after.
        if (group == 0 || group > 3 || (grouped && group != 3)) return std::nullopt;
        grouped = true;
        pos += length;
        end = digitRun(text, pos);
        group = end - pos;
        out += text.substr(pos, end - pos);
        pos = end;
    }
    // The last group has no separator after it, so the loop has not checked it.
    if (grouped && group != 3) return std::nullopt;
    // Decimals and exponent are copied unexamined. A separator among the decimals, as in
    // "1.500,250", is left for readReal to refuse.
    out += text.substr(pos);
    return out;
}

RealReading readGroupedReal(std::string_view text, std::string_view decimalSeparator,
                            std::string_view groupSeparator) {
    const std::optional<std::string> plain =
        withoutGrouping(text, decimalSeparator, groupSeparator);
    // A default RealReading has the status Unreadable.
    if (!plain) return {};
    return readReal(*plain, decimalSeparator);
}

EntryOutcome readEntry(const InputSpec& input, std::string_view text,
                       std::string_view decimalSeparator) {
    EntryOutcome outcome;
    bool inRange = false;
    if (input.reader() == Reader::Integer) {
        const auto v = readInteger(text);
        if (!v) {
            outcome.reportText = quoted(text, "' is not a valid integer value");
            return outcome;
        }
        // Both ends of the range are allowed. A position is worked out only for a value in range;
        // otherwise it stays 0.
        inRange = *v >= 0 && *v <= input.typedLimit;
        if (inRange) outcome.position = positionOfInteger(input, *v);
    } else {
        const RealReading r = readReal(text, decimalSeparator);
        if (r.status == RealReading::Status::Unreadable) {
            outcome.reportText = quoted(text, "' is not a valid floating point value");
            return outcome;
        }
        if (r.status == RealReading::Status::Overflow) {
            outcome.reportText = "Floating point overflow";
            return outcome;
        }
        inRange = !(r.value < 0 || r.value > input.typedLimit);
        if (inRange) outcome.position = positionOfReal(input, r.value);
    }
    if (inRange) {
        outcome.status = EntryStatus::Accepted;
    } else {
        outcome.status = EntryStatus::Refused;
        outcome.memoLines = {"Retry", "", std::string(input.errorSubject),
                             std::string(input.rangeLine)};
    }
    return outcome;
}

std::optional<int64_t> typedPositions(const InputSpec& input, std::string_view text,
                                      std::string_view decimalSeparator) {
    if (input.reader() == Reader::Integer) {
        const auto v = readInteger(text);
        if (!v) return std::nullopt;
        return *v;
    }
    const RealReading r = readReal(text, decimalSeparator);
    if (r.status != RealReading::Status::Ok) return std::nullopt;
    const double positions = std::nearbyint(r.value * input.editScale);
    // The bound keeps the cast to int64_t defined and lies below 2^53, where a double holds whole
    // numbers exactly. Written as a negation, it also refuses a NaN.
    if (!(std::fabs(positions) < 1e15)) return std::nullopt;
    return static_cast<int64_t>(positions);
}

bool isInForce(const InputSpec& input, std::string_view text, int32_t position,
               std::string_view decimalSeparator) {
    if (text == editText(input, position, decimalSeparator)) return true;
    const EntryOutcome outcome = readEntry(input, text, decimalSeparator);
    // The status must be tested too: a refused or unreadable entry has position 0 and would
    // otherwise match a spinner standing at 0.
    return outcome.status == EntryStatus::Accepted && outcome.position == position;
}

} // namespace herdcalc
