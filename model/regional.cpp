#include "regional.h"

#include <climits>
#include <clocale>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

namespace herdcalc {

namespace {

// Owns a locale_t for the length of one reading.
class LocaleHandle {
public:
    explicit LocaleHandle(const std::string& name)
        : m_locale(newlocale(LC_ALL_MASK, name.c_str(), nullptr)) {}
    ~LocaleHandle() {
        if (m_locale) freelocale(m_locale);
    }
    LocaleHandle(const LocaleHandle&) = delete;
    LocaleHandle& operator=(const LocaleHandle&) = delete;
    locale_t get() const { return m_locale; }

private:
    locale_t m_locale;
};

bool isPlainC(locale_t loc, int category) {
    const std::string name = nl_langinfo_l(_NL_LOCALE_NAME(category), loc);
    return name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
}

// Locale strings are in the locale's own code set; the program works in UTF-8.
std::string toUtf8(const char* text, locale_t loc) {
    const std::string codeset = nl_langinfo_l(CODESET, loc);
    if (codeset == "UTF-8" || codeset == "ANSI_X3.4-1968") return text;
    iconv_t cd = iconv_open("UTF-8", codeset.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return text;
    std::string in = text;
    std::string out(in.size() * 4 + 4, '\0');
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1)) return text;
    out.resize(out.size() - outLeft);
    return out;
}

} // namespace

int positiveFormOf(int csPrecedes, int sepBySpace) {
    if (csPrecedes < 0 || csPrecedes > 1 || sepBySpace < 0 || sepBySpace > 2) return -1;
    const bool space = sepBySpace != 0; // no sign stands between symbol and number
    if (csPrecedes) return space ? 2 : 0;
    return space ? 3 : 1;
}

int negativeFormOf(int csPrecedes, int sepBySpace, int signPosn) {
    if (csPrecedes < 0 || csPrecedes > 1 || sepBySpace < 0 || sepBySpace > 2 || signPosn < 0 ||
        signPosn > 4)
        return -1;
    const bool space = sepBySpace != 0;
    // Rows: sign position 0 to 4; columns: {symbol after, symbol before} x {no space, space}.
    // Where Windows has no exact form (a space between sign and symbol), the
    // nearest form keeps the sign's side and the symbol's side.
    static const int kForms[5][2][2] = {
        {{4, 15}, {0, 14}}, // parentheses
        {{5, 8}, {1, 9}},   // sign before number and symbol
        {{7, 10}, {3, 11}}, // sign after number and symbol
        {{6, 8}, {1, 9}},   // sign just before the symbol
        {{7, 10}, {2, 12}}, // sign just after the symbol
    };
    return kForms[signPosn][csPrecedes][space ? 1 : 0];
}

TRegionalSettings regionalSettingsOf(const std::string& localeName) {
    TRegionalSettings rs = TRegionalSettings::usEnglish();
    LocaleHandle handle(localeName);
    const locale_t loc = handle.get();
    if (!loc) return rs;

    if (!isPlainC(loc, LC_NUMERIC)) {
        rs.decimalSeparator = toUtf8(nl_langinfo_l(RADIXCHAR, loc), loc);
        rs.thousandsSeparator = toUtf8(nl_langinfo_l(THOUSEP, loc), loc);
    }
    if (!isPlainC(loc, LC_MONETARY)) {
        const std::string symbol = toUtf8(nl_langinfo_l(CURRENCY_SYMBOL, loc), loc);
        if (!symbol.empty()) rs.currencySymbol = symbol;
        auto field = [loc](nl_item item) {
            const char c = *nl_langinfo_l(item, loc);
            return c == CHAR_MAX ? -1 : static_cast<int>(c);
        };
        const int positive = positiveFormOf(field(P_CS_PRECEDES), field(P_SEP_BY_SPACE));
        const int negative =
            negativeFormOf(field(N_CS_PRECEDES), field(N_SEP_BY_SPACE), field(N_SIGN_POSN));
        if (positive >= 0) rs.positiveMoneyForm = positive;
        if (negative >= 0) rs.negativeMoneyForm = negative;
    }
    if (!isPlainC(loc, LC_TIME)) {
        for (int m = 0; m < 12; ++m)
            rs.monthAbbreviations[m] = toUtf8(nl_langinfo_l(ABMON_1 + m, loc), loc);
    }
    return rs;
}

} // namespace herdcalc
