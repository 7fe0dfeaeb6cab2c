/*
 * Turns the text of a cattle market report into rows of head, weight and price, proposes which
 * rows belong together, and fits a straight line of price on weight. readMarketReport first tries
 * the text as CSV; when no known header is found it goes line by line through narrative rows,
 * table rows and headings. One Section carries class, grade and price unit from headings and
 * narrative leads down to later rows, so lines must be read in order. A row that cannot be read
 * goes to report.unread with its line number and a reason, and reading goes on.
 */
#include "marketreport.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <span>

namespace herdcalc {

namespace {

// Works byte by byte, so the result has the length of the text and a position found in it also
// holds in the original; readNarrativeLine and readMarketReport rely on that.
std::string lower(std::string_view text) {
    std::string out(text);
    // The unsigned char matters: tolower on a negative char, as a byte above 127 can be, is
    // undefined.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    // Without this test a text of blanks would pass npos to substr, which throws.
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// A plain number as reports print them: digits, a point, grouping commas
// ("1,025"); nothing else.
std::optional<double> numberOf(std::string_view text) {
    // Commas are dropped wherever they stand, so "1,025" gives 1025 and a price word with a
    // trailing comma, "183.00,", still reads as 183. A sign, a letter or a blank inside the text
    // gives none.
    std::string digits;
    for (char c : trimmed(text)) {
        if (c == ',') continue;
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.') return std::nullopt;
        digits += c;
    }
    if (digits.empty() || digits == ".") return std::nullopt;
    double value = 0;
    // from_chars stops at the second point of "1.2.3" without an error; comparing end with the end
    // of the digits is what refuses it.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// "378-396" or "378": low and high.
std::optional<std::pair<double, double>> rangeOf(std::string_view text) {
    // The first dash splits the text, and both sides must be numbers: "378-" and "-378" give none.
    // A single number becomes a range with equal ends.
    const size_t dash = text.find('-');
    if (dash == std::string_view::npos) {
        const std::optional<double> one = numberOf(text);
        if (!one) return std::nullopt;
        return std::pair{*one, *one};
    }
    const std::optional<double> low = numberOf(text.substr(0, dash));
    const std::optional<double> high = numberOf(text.substr(dash + 1));
    if (!low || !high) return std::nullopt;
    return std::pair{*low, *high};
}

std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> out;
    std::string word;
    for (char c : line) {
        if (c == ' ' || c == '\t') {
            if (!word.empty()) out.push_back(std::move(word));
            // A moved-from string is valid but its content is unspecified, so it is emptied before
            // the next word is built in it.
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) out.push_back(std::move(word));
    return out;
}

// The class a heading or a row names.
std::optional<std::string> classOf(const std::string& lowered) {
    // The order decides when a line names several: "steers and heifers" counts as steers. The
    // search is for part of a word, so singular and plural both match, but the text must already
    // be lowered.
    if (lowered.find("steer") != std::string::npos) return "Feeder steers";
    if (lowered.find("heifer") != std::string::npos) return "Feeder heifers";
    if (lowered.find("bull") != std::string::npos) return "Feeder bulls";
    return std::nullopt;
}

// A small left-to-right reader of a lowered line: each step either takes
// what it names at the position and moves past it, or fails and leaves it.
class Scan {
public:
    // The position must not lie past the end of the text, or substr would throw; the steps keep to
    // that. A Scan is only a view and a position, so callers copy it to try an optional part and
    // assign the copy back when the part is there.
    Scan(std::string_view text, size_t at) : m_text(text), m_at(at) {}
    size_t at() const { return m_at; }
    bool word(std::string_view w) {
        if (m_text.substr(m_at, w.size()) != w) return false;
        m_at += w.size();
        return true;
    }
    // One of the words, the first that is there; its index, or -1.
    int oneOf(std::span<const std::string_view> words) {
        int index = 0;
        for (std::string_view w : words) {
            if (word(w)) return index;
            ++index;
        }
        return -1;
    }
    // As many blanks as there are: at least one when asked.
    bool blanks(bool atLeastOne) {
        const size_t from = m_at;
        while (m_at < m_text.size() && isBlank(m_text[m_at]))
            ++m_at;
        return !atLeastOne || m_at > from;
    }
    bool character(char c) {
        if (m_at >= m_text.size() || m_text[m_at] != c) return false;
        ++m_at;
        return true;
    }
    // From least to most digits, as many as there are up to most: their
    // value, or none when fewer than least.
    std::optional<int> digits(size_t least, size_t most) {
        // Digits are counted ahead of m_at, so a failure leaves the position alone. With least
        // equal to most the width is exact, but a longer run is not refused: digits(1, 1) on "26"
        // takes the 2 and leaves the 6 for the next step to reject.
        size_t n = 0;
        int value = 0;
        while (n < most && m_at + n < m_text.size() &&
               std::isdigit(static_cast<unsigned char>(m_text[m_at + n]))) {
            value = value * 10 + (m_text[m_at + n] - '0');
            ++n;
        }
        if (n < least) return std::nullopt;
        m_at += n;
        return value;
    }
    void letters() {
        while (m_at < m_text.size() && m_text[m_at] >= 'a' && m_text[m_at] <= 'z')
            ++m_at;
    }
    std::string_view from(size_t start) const { return m_text.substr(start, m_at - start); }

private:
    static bool isBlank(char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }
    std::string_view m_text;
    size_t m_at;
};

std::string capitalised(std::string_view word) {
    std::string out(word);
    // The word must not be empty; gradeOf passes only words a Scan has just matched.
    out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

// Frame and muscle grade: "Medium and Large 1", "Large 1-2", "Small 3",
// the first such words of the line.
std::optional<std::string> gradeOf(const std::string& lowered) {
    static constexpr std::string_view kFrames[] = {"small", "medium", "large"};
    static constexpr std::string_view kSecond[] = {"medium", "large"};
    // Tries each position until a frame word is followed by a number. "medium and large 1 - 2"
    // gives "Medium", then " and Large", then "1" and "-2": "Medium and Large 1-2". Blanks around
    // the dash are dropped, so both spellings give the same grade text, which defaultChoice groups
    // by.
    for (size_t start = 0; start < lowered.size(); ++start) {
        Scan scan(lowered, start);
        const size_t first = scan.at();
        if (scan.oneOf(kFrames) < 0) continue;
        std::string out = capitalised(scan.from(first));
        // "and medium" or "and large", where it is there.
        Scan second = scan;
        // Tried on a copy: if "and" is followed by some other word, scan still stands right after
        // the first frame word.
        if (second.blanks(true) && second.word("and") && second.blanks(true)) {
            const size_t at = second.at();
            if (second.oneOf(kSecond) >= 0) {
                out += " and " + capitalised(second.from(at));
                scan = second;
            }
        }
        // The word "frame" is optional, so "medium frame 1" and "medium 1" give the same grade.
        Scan frame = scan;
        if (frame.blanks(true) && frame.word("frame")) scan = frame;
        if (!scan.blanks(true)) continue;
        const size_t number = scan.at();
        if (!scan.digits(1, 1)) continue;
        std::string grade(scan.from(number));
        // Without a digit after the dash the single grade stands, since only the copy has moved.
        Scan range = scan;
        range.blanks(false);
        if (range.character('-')) {
            range.blanks(false);
            const size_t to = range.at();
            if (range.digits(1, 1)) grade += "-" + std::string(range.from(to));
        }
        return out + " " + grade;
    }
    return std::nullopt;
}

bool namesPerHead(const std::string& lowered) {
    return lowered.find("per head") != std::string::npos ||
           lowered.find("/head") != std::string::npos ||
           lowered.find("per hd") != std::string::npos;
}

// The report's date where its heading gives one: "Sep 26, 2021",
// "September 26, 2021" or "9/26/2021", the first such words of the line.
std::optional<std::array<int, 3>> dateOf(const std::string& lowered) {
    static constexpr std::string_view kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                                   "jul", "aug", "sep", "oct", "nov", "dec"};
    // A month is matched by its first three letters anywhere in the line, even the "mar" of
    // "market". letters() passes the rest of the word, and the blank, day and four-digit year that
    // must follow weed out most such matches.
    for (size_t start = 0; start < lowered.size(); ++start) {
        Scan scan(lowered, start);
        const int month = scan.oneOf(kMonths);
        if (month < 0) continue;
        scan.letters();
        scan.character('.');
        if (!scan.blanks(true)) continue;
        // Two digits are tried before one: for "sep 6, 2021" the two-digit try fails at the comma
        // and the one-digit try gives {2021, 9, 6}. The copy lets each try start from the same
        // place.
        for (size_t dayDigits = 2; dayDigits >= 1; --dayDigits) {
            Scan rest = scan;
            const std::optional<int> day = rest.digits(dayDigits, dayDigits);
            if (!day) continue;
            rest.character(',');
            if (!rest.blanks(true)) continue;
            if (const std::optional<int> year = rest.digits(4, 4))
                return std::array<int, 3>{*year, month + 1, *day};
        }
    }
    // Slash dates are looked for only when the whole line has no date with a month name.
    // "9/26/2021" fails with a two-digit month, then reads as month 9, day 26. The year needs four
    // digits.
    for (size_t start = 0; start < lowered.size(); ++start) {
        for (size_t monthDigits = 2; monthDigits >= 1; --monthDigits) {
            for (size_t dayDigits = 2; dayDigits >= 1; --dayDigits) {
                Scan scan(lowered, start);
                const std::optional<int> month = scan.digits(monthDigits, monthDigits);
                if (!month || !scan.character('/')) continue;
                const std::optional<int> day = scan.digits(dayDigits, dayDigits);
                if (!day || !scan.character('/')) continue;
                if (const std::optional<int> year = scan.digits(4, 4))
                    return std::array<int, 3>{*year, *month, *day};
            }
        }
    }
    return std::nullopt;
}

void readDate(const std::string& line, MarketReport& report) {
    // The first date accepted is kept; later headings do not change it.
    if (report.year) return;
    if (const std::optional<std::array<int, 3>> date = dateOf(lower(line))) {
        report.year = (*date)[0];
        report.month = (*date)[1];
        report.day = (*date)[2];
    }
    // A month or day out of range clears all three fields together, which also lets a later
    // heading supply the date.
    if (report.month &&
        (*report.month < 1 || *report.month > 12 || *report.day < 1 || *report.day > 31)) {
        report.year.reset();
        report.month.reset();
        report.day.reset();
    }
}

// What the rows below inherit. Headings and narrative leads overwrite only the fields they name,
// so a heading with just a class keeps the grade before it.
struct Section {
    std::string cattleClass;
    std::string grade;
    bool perHead = false;
    std::string lead; // the narrative lead these were read from
};

// ---- Narrative lines ------------------------------------------------------

// Reads one word (up to a blank, or one of the stops) from at.
std::string wordAt(const std::string& text, size_t& at, std::string_view stops = "") {
    // at is moved past the word but not past the stop, so the caller can test which character
    // ended it. At the end of the text the result is empty.
    while (at < text.size() && text[at] == ' ')
        ++at;
    const size_t begin = at;
    while (at < text.size() && text[at] != ' ' && stops.find(text[at]) == std::string_view::npos)
        ++at;
    return text.substr(begin, at - begin);
}

// " to 396": the high end of a range, when it follows.
std::optional<std::string> toAt(const std::string& text, size_t& at, std::string_view stops = "") {
    // Reads ahead on a copy of the position: when the next word is not "to", at is unchanged and
    // that word is still there for the caller.
    size_t look = at;
    if (lower(wordAt(text, look, stops)) != "to") return std::nullopt;
    const std::string high = wordAt(text, look, stops);
    at = look;
    return high;
}

// "11 head, 378 to 396 lbs., 183.00 to 188.50 (185.94) Unweaned": false
// when the item is not of that shape at all.
bool readNarrativeItem(const std::string& item, const Section& section, int line,
                       MarketReport& report) {
    // For the item above: head "11", weights "378" and "396", unit "lbs.,", prices "183.00" and
    // "188.50", average "185.94", and "Unweaned" is left as the notes. The average weight is the
    // middle of the range, (378 + 396) / 2 = 387.
    size_t at = 0;
    const std::string headText = wordAt(item, at);
    if (lower(wordAt(item, at, ",")) != "head" || at >= item.size() || item[at] != ',')
        return false;
    ++at;
    const std::string weightLowText = wordAt(item, at);
    // A single weight stands for both ends of the range.
    const std::string weightHighText = toAt(item, at).value_or(weightLowText);
    std::string unit = lower(wordAt(item, at));
    if (unit.rfind("lb", 0) != 0) return false;
    while (at < item.size() && (item[at] == ' ' || item[at] == ','))
        ++at;
    // The opening bracket is a stop, so an average written right against the price,
    // "188.50(185.94)", is still split from it.
    const std::string priceLowText = wordAt(item, at, "(;");
    const std::optional<std::string> priceHighText = toAt(item, at, "(;");
    std::optional<std::string> averageText;
    while (at < item.size() && item[at] == ' ')
        ++at;
    if (at < item.size() && item[at] == '(') {
        const size_t close = item.find(')', at);
        if (close == std::string::npos) return false;
        averageText = item.substr(at + 1, close - at - 1);
        at = close + 1;
    }
    MarketRow r;
    r.line = line;
    r.cattleClass = section.cattleClass;
    r.grade = section.grade;
    r.perHead = section.perHead;
    const std::optional<double> head = numberOf(headText);
    const std::optional<double> weightLow = numberOf(weightLowText);
    const std::optional<double> weightHigh = numberOf(weightHighText);
    const std::optional<double> priceLow = numberOf(priceLowText);
    const std::optional<double> priceHigh = priceHighText ? numberOf(*priceHighText) : priceLow;
    std::string why;
    if (!priceLow)
        why = "the price \"" + priceLowText + "\" is not a number";
    else if (!priceHigh)
        why = "the price \"" + *priceHighText + "\" is not a number";
    else if (!head || !weightLow || !weightHigh)
        why = "the head and weights are not numbers";
    std::optional<double> average;
    // An average in brackets that is not a number refuses the row; only a missing one is replaced
    // by the middle of the price range.
    if (why.empty() && averageText) {
        average = numberOf(*averageText);
        if (!average) why = "the average price \"" + *averageText + "\" is not a number";
    }
    if (!why.empty()) {
        // Still true: the item had the shape of a row and its reason is recorded here. Returning
        // false would make readNarrativeLine report it a second time.
        report.unread.push_back({line, trimmed(item), why});
        return true;
    }
    r.head = static_cast<int64_t>(*head);
    r.weightLow = *weightLow;
    r.weightHigh = *weightHigh;
    r.averageWeight = (r.weightLow + r.weightHigh) / 2;
    r.priceLow = *priceLow;
    r.priceHigh = *priceHigh;
    r.averagePrice = average ? *average : (r.priceLow + r.priceHigh) / 2;
    r.notes = trimmed(item.substr(std::min(at, item.size())));
    if (!r.notes.empty() && r.notes.back() == '.') r.notes.pop_back();
    // The notes can turn a single row to per head without touching the section, so the next items
    // keep the section's unit.
    if (namesPerHead(lower(r.notes))) r.perHead = true;
    report.rows.push_back(r);
    return true;
}

// The line must contain " head," with a digit before it, as readMarketReport checks before
// calling; otherwise firstHead could be npos. Changes to section outlast the line.
void readNarrativeLine(const std::string& text, Section& section, int line, MarketReport& report) {
    const std::string lowered = lower(text);
    const size_t firstHead = lowered.find(" head,");
    // What comes before the first row: the class, grade and price unit.
    size_t start = firstHead;
    // Steps back over the head count, commas included, so that "1,025 head," stays whole and the
    // lead ends just before it.
    while (start > 0 &&
           (std::isdigit(static_cast<unsigned char>(text[start - 1])) || text[start - 1] == ','))
        --start;
    const std::string lead = lower(text.substr(0, start));
    if (const auto cattle = classOf(lead)) section.cattleClass = *cattle;
    if (const auto grade = gradeOf(lead)) section.grade = *grade;
    // A lead that names neither unit leaves the unit as the section had it.
    if (namesPerHead(lead))
        section.perHead = true;
    else if (lead.find("hundredweight") != std::string::npos ||
             lead.find("cwt") != std::string::npos)
        section.perHead = false;
    std::string rest = text.substr(start);
    size_t at = 0;
    // Items are split at semicolons. When none is left, end is the size of rest, and at = end + 1
    // ends the loop; an empty item, as after a closing semicolon, is passed over.
    while (at <= rest.size()) {
        const size_t end = std::min(rest.find(';', at), rest.size());
        const std::string item = trimmed(rest.substr(at, end - at));
        if (!item.empty() && !readNarrativeItem(item, section, line, report))
            report.unread.push_back({line, item, "not a row of head, weights and prices"});
        at = end + 1;
    }
}

// ---- Tables -----------------------------------------------------------------

bool isTableHeader(const std::string& lowered) {
    return lowered.find("head") != std::string::npos &&
           lowered.find("wt range") != std::string::npos &&
           lowered.find("price") != std::string::npos;
}

void readTableRow(const std::string& text, const Section& section, int line, MarketReport& report) {
    // "183.00 - 188.50" is one range.
    std::string joined;
    // Drops the blanks on either side of a dash, so that splitting at blanks keeps a range in one
    // part. This runs over the whole row, notes included.
    for (size_t k = 0; k < text.size(); ++k) {
        if (text[k] == ' ' || text[k] == '\t') {
            size_t next = text.find_first_not_of(" \t", k);
            if (next != std::string::npos && text[next] == '-') continue;
            if (!joined.empty() && joined.back() == '-') continue;
        }
        joined += text[k];
    }
    const std::vector<std::string> parts = words(joined);
    const auto refuse = [&](const std::string& why) {
        report.unread.push_back({line, trimmed(text), why});
    };
    // The five columns are taken by position: "11 378-396 387 183.00-188.50 185.94 Unweaned" gives
    // six parts, the sixth being notes. With fewer than five the indexes below would run past the
    // end.
    if (parts.size() < 5) {
        refuse("a row has head, weight range, average weight, price range and average price");
        return;
    }
    const std::optional<double> head = numberOf(parts[0]);
    const auto weights = rangeOf(parts[1]);
    const std::optional<double> weight = numberOf(parts[2]);
    const auto prices = rangeOf(parts[3]);
    const std::optional<double> price = numberOf(parts[4]);
    if (!head) return refuse("the head \"" + parts[0] + "\" is not a number");
    if (!weights) return refuse("the weight range \"" + parts[1] + "\" is not a range of numbers");
    if (!weight) return refuse("the average weight \"" + parts[2] + "\" is not a number");
    if (!prices) return refuse("the price \"" + parts[3] + "\" is not a number");
    if (!price) return refuse("the average price \"" + parts[4] + "\" is not a number");
    MarketRow r;
    r.line = line;
    r.cattleClass = section.cattleClass;
    r.grade = section.grade;
    r.perHead = section.perHead;
    r.head = static_cast<int64_t>(*head);
    r.weightLow = weights->first;
    r.weightHigh = weights->second;
    // The averages are the table's own figures, not middles of the ranges as in a narrative row
    // without one.
    r.averageWeight = *weight;
    r.priceLow = prices->first;
    r.priceHigh = prices->second;
    r.averagePrice = *price;
    for (size_t k = 5; k < parts.size(); ++k)
        r.notes += (r.notes.empty() ? "" : " ") + parts[k];
    if (namesPerHead(lower(r.notes))) r.perHead = true;
    report.rows.push_back(r);
}

// ---- CSV ------------------------------------------------------------------------

std::vector<std::string> csvFields(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one quote and a comma is plain text, so the
            // field "Smith ""A"", lot 2" stays one field. The second quote is skipped so that it
            // does not close the field.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.push_back(trimmed(field));
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field has no comma after it, so it is added here; an empty line therefore gives one
    // empty field.
    fields.push_back(trimmed(field));
    return fields;
}

// Keeps only letters and digits, lowered, so "Wt Range", "wt_range" and "WT RANGE" all become
// "wtrange", the form in which readCsv lists its names.
std::string columnKey(const std::string& name) {
    std::string key;
    for (char c : lower(name))
        if (std::isalnum(static_cast<unsigned char>(c))) key += c;
    return key;
}

// False means the text is not a CSV this reader knows, and the report is then still untouched, so
// the caller can go on with the line reader. Once the header is accepted the answer is true, even
// if no row could be read.
bool readCsv(const std::vector<std::string>& lines, MarketReport& report) {
    size_t headerAt = 0;
    while (headerAt < lines.size() && trimmed(lines[headerAt]).empty())
        ++headerAt;
    if (headerAt == lines.size() || lines[headerAt].find(',') == std::string::npos) return false;
    std::map<std::string, size_t> column;
    const std::vector<std::string> header = csvFields(lines[headerAt]);
    // When two columns have the same key, the later one is used.
    for (size_t k = 0; k < header.size(); ++k)
        column[columnKey(header[k])] = k;
    // The first name in the list that has a column wins, so the order of the names is their order
    // of preference.
    const auto find = [&](std::initializer_list<const char*> names) -> std::optional<size_t> {
        for (const char* name : names)
            if (const auto at = column.find(name); at != column.end()) return at->second;
        return std::nullopt;
    };
    const auto head = find({"head", "headcount", "hd"});
    const auto weightRange = find({"wtrange", "weightrange"});
    const auto weightLow = find({"weightbreaklow", "weightlow", "wtlow"});
    const auto weightHigh = find({"weightbreakhigh", "weighthigh", "wthigh"});
    const auto weight = find({"avgwt", "avgweight", "averageweight"});
    const auto priceRange = find({"pricerange"});
    const auto priceLow = find({"pricemin", "pricelow", "lowprice"});
    const auto priceHigh = find({"pricemax", "pricehigh", "highprice"});
    const auto price = find({"avgprice", "averageprice", "wtdavgprice", "weightedaverage"});
    // A comma in the first line is not enough, as a heading with a date has one too. The header
    // must name the head, a weight and a price.
    if (!head || (!weightRange && !weightLow && !weight) || (!priceRange && !priceLow && !price))
        return false;
    const auto cattleClass = find({"class", "commodity"});
    const auto frame = find({"frame"});
    const auto grade = find({"musclegrade", "grade"});
    const auto unit = find({"priceunit", "unit", "pricingunit"});
    const auto notes = find({"notes", "comments", "description", "note"});
    for (size_t l = headerAt + 1; l < lines.size(); ++l) {
        if (trimmed(lines[l]).empty()) continue;
        // Counted from 1 over all lines, blank ones included, so it matches the line in the
        // report's text.
        const int line = static_cast<int>(l + 1);
        const std::vector<std::string> f = csvFields(lines[l]);
        // A column that is absent, or a row too short to reach it, reads as empty text; numberOf
        // then gives none and the row falls back or is refused.
        const auto at = [&f](std::optional<size_t> k) {
            return k && *k < f.size() ? f[*k] : std::string();
        };
        const auto refuse = [&](const std::string& why) {
            report.unread.push_back({line, trimmed(lines[l]), why});
        };
        MarketRow r;
        r.line = line;
        if (const auto c = classOf(lower(at(cattleClass)))) r.cattleClass = *c;
        // Frame and grade may be in two columns: "Medium and Large" and "1-2" join to "Medium and
        // Large 1-2". Text gradeOf does not recognise is kept as it stands.
        const std::string frameAndGrade = trimmed(at(frame) + " " + at(grade));
        r.grade = gradeOf(lower(frameAndGrade)).value_or(frameAndGrade);
        const auto headCount = numberOf(at(head));
        if (!headCount) {
            refuse("the head \"" + at(head) + "\" is not a number");
            continue;
        }
        r.head = static_cast<int64_t>(*headCount);
        std::optional<std::pair<double, double>> weights;
        // The range column is chosen because it exists, not because it can be read: when its text
        // is no range, the low and high columns are not tried, and only the average can still save
        // the row.
        if (weightRange)
            weights = rangeOf(at(weightRange));
        else if (weightLow && weightHigh) {
            const auto low = numberOf(at(weightLow));
            const auto high = numberOf(at(weightHigh));
            if (low && high) weights = std::pair{*low, *high};
        }
        std::optional<double> averageWeight;
        if (weight) averageWeight = numberOf(at(weight));
        if (!weights && !averageWeight) {
            refuse("the weights are not numbers");
            continue;
        }
        std::optional<std::pair<double, double>> prices;
        if (priceRange)
            prices = rangeOf(at(priceRange));
        else if (priceLow && priceHigh) {
            const auto low = numberOf(at(priceLow));
            const auto high = numberOf(at(priceHigh));
            if (low && high) prices = std::pair{*low, *high};
        }
        const auto averagePrice = price ? numberOf(at(price)) : std::nullopt;
        if (!prices && !averagePrice) {
            refuse("the price \"" + (priceRange ? at(priceRange) : at(price)) +
                   "\" is not a number");
            continue;
        }
        // Either the range or the average is enough here. An average of 387 alone gives 387 for
        // low and high; a range of 378 to 396 alone gives an average of 387. Prices follow the
        // same rule.
        r.weightLow = weights ? weights->first : *averageWeight;
        r.weightHigh = weights ? weights->second : *averageWeight;
        r.averageWeight = averageWeight.value_or((r.weightLow + r.weightHigh) / 2);
        r.priceLow = prices ? prices->first : *averagePrice;
        r.priceHigh = prices ? prices->second : *averagePrice;
        r.averagePrice = averagePrice.value_or((r.priceLow + r.priceHigh) / 2);
        r.perHead = namesPerHead(lower(at(unit)));
        r.notes = at(notes);
        report.rows.push_back(r);
    }
    return true;
}

} // namespace

MarketReport readMarketReport(std::string_view text) {
    MarketReport report;
    std::vector<std::string> lines;
    size_t at = 0;
    // The <= gives a last line even when the text is empty or ends in a line break. Blank lines
    // are kept, so that an index plus 1 is the line number.
    while (at <= text.size()) {
        const size_t end = std::min(text.find('\n', at), text.size());
        std::string line(text.substr(at, end - at));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        at = end + 1;
    }
    // A CSV report returns here, so its market and date are not looked for.
    if (readCsv(lines, report)) return report;
    Section section;
    bool inTable = false;
    // The order of the tests matters: a line goes to the first kind it fits, and only what is
    // neither column header nor row is read as a heading.
    for (size_t l = 0; l < lines.size(); ++l) {
        const int number = static_cast<int>(l + 1);
        const std::string line = trimmed(lines[l]);
        if (line.empty()) continue;
        const std::string lowered = lower(line);
        if (isTableHeader(lowered)) {
            inTable = true;
            continue;
        }
        // The digit before " head," separates a count of cattle from the word in ordinary text.
        if (const size_t head = lowered.find(" head,");
            head != std::string::npos && head > 0 &&
            std::isdigit(static_cast<unsigned char>(lowered[head - 1]))) {
            readNarrativeLine(line, section, number, report);
            continue;
        }
        // inTable stays set to the end of the report, so headings between groups of rows do not
        // end the table. Only lines that start with a digit are tried as rows.
        if (inTable && std::isdigit(static_cast<unsigned char>(line[0]))) {
            readTableRow(line, section, number, report);
            continue;
        }
        // A heading: the class, grade and price unit of the rows under it,
        // or the report's market and date.
        const auto cattle = classOf(lowered);
        const auto grade = gradeOf(lowered);
        if (cattle) section.cattleClass = *cattle;
        if (grade) section.grade = *grade;
        // The unit is set afresh only by a heading that names a class or grade: per head does not
        // carry over into the next group, and other lines of text leave it alone.
        if (cattle || grade) section.perHead = namesPerHead(lowered);
        readDate(line, report);
        // Only the first such line above all rows is taken, and not one that names a class, as
        // that is a heading for rows.
        if (report.market.empty() && report.rows.empty() && !cattle &&
            (lowered.find("auction") != std::string::npos ||
             lowered.find("livestock") != std::string::npos ||
             lowered.find("stockyard") != std::string::npos ||
             lowered.find("sale barn") != std::string::npos))
            report.market = line;
    }
    return report;
}

// Proposes the rows to fit: those of the class and grade with the most head. The result has one
// entry per row, in the order of report.rows.
std::vector<bool> defaultChoice(const MarketReport& report) {
    std::map<std::pair<std::string, std::string>, int64_t> headOf;
    // Rows priced per head stay out of the totals, as their prices cannot be compared with the
    // others. Rows with notes do count here, though they are not chosen below.
    for (const MarketRow& row : report.rows)
        if (!row.perHead) headOf[{row.cattleClass, row.grade}] += row.head;
    std::pair<std::string, std::string> most;
    int64_t mostHead = -1;
    for (const auto& [group, head] : headOf)
        if (head > mostHead) {
            most = group;
            mostHead = head;
        }
    std::vector<bool> chosen;
    for (const MarketRow& row : report.rows)
        chosen.push_back(!row.perHead && row.notes.empty() &&
                         std::pair{row.cattleClass, row.grade} == most);
    return chosen;
}

// A least squares line in which each row counts by its head: 30 head at 400 and 10 at 600 give a
// mean weight of 450, not 500. perHead is not looked at, so the caller must pass rows priced in
// one unit.
MarketFitOutcome fitMarket(const std::vector<MarketRow>& rows) {
    MarketFit fit;
    double weights = 0;
    double meanX = 0;
    double meanY = 0;
    fit.lightest = rows.empty() ? 0 : rows.front().averageWeight;
    fit.heaviest = fit.lightest;
    for (const MarketRow& row : rows) {
        const auto h = static_cast<double>(row.head);
        weights += h;
        meanX += h * row.averageWeight;
        meanY += h * row.averagePrice;
        fit.head += row.head;
        fit.lightest = std::min(fit.lightest, row.averageWeight);
        fit.heaviest = std::max(fit.heaviest, row.averageWeight);
    }
    fit.rows = static_cast<int>(rows.size());
    if (rows.size() < 3) return {std::nullopt, "A fit needs at least 3 rows; choose more."};
    // With a single weight sxx below would be 0, and with no head the means would be divided by 0.
    if (fit.heaviest == fit.lightest || weights <= 0)
        return {std::nullopt, "The rows chosen are all of one weight: no slide can be fitted."};
    meanX /= weights;
    meanY /= weights;
    // Needs the finished means, hence a second pass. With 10 head each at 400, 500 and 600 for
    // 200, 190 and 180, sxx is 200000 and sxy is -20000: slope -0.1, intercept 190 + 0.1 * 500 =
    // 240.
    double sxx = 0;
    double sxy = 0;
    double syy = 0;
    for (const MarketRow& row : rows) {
        const auto h = static_cast<double>(row.head);
        sxx += h * (row.averageWeight - meanX) * (row.averageWeight - meanX);
        sxy += h * (row.averageWeight - meanX) * (row.averagePrice - meanY);
        syy += h * (row.averagePrice - meanY) * (row.averagePrice - meanY);
    }
    fit.slope = sxy / sxx;
    fit.intercept = meanY - fit.slope * meanX;
    // When all prices are equal syy is 0 and the quotient would be 0 / 0; the flat line meets
    // every row, so 1 is given.
    fit.rSquared = syy > 0 ? sxy * sxy / (sxx * syy) : 1;
    double residual = 0;
    for (const MarketRow& row : rows) {
        const double e = row.averagePrice - fit.priceAt(row.averageWeight);
        residual += static_cast<double>(row.head) * e * e;
    }
    // Divided by the total head, not by the number of rows, so this is the spread per head around
    // the line.
    fit.residualSd = std::sqrt(residual / weights);
    return {fit, {}};
}

} // namespace herdcalc
