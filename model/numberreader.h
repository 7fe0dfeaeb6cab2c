// The readers of typed numbers and the test of a typed entry against its
// input's typed range.
#pragma once

#include "inputset.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace herdcalc {

// Leading blanks, an optional sign and decimal digits, or (unsigned) a
// hexadecimal number after "$", "x" or "0x" taken as 32-bit two's complement.
// The value must fit a signed 32-bit integer.
std::optional<int32_t> readInteger(std::string_view text);

struct RealReading {
    enum class Status { Ok, Unreadable, Overflow };
    Status status = Status::Unreadable;
    double value = 0;
};

// Blanks, sign, digits, the decimal separator and digits, an exponent whose
// digits may be missing, blanks. Formed with a 64-bit significand, then made
// a double; a value beyond double range is an overflow.
RealReading readReal(std::string_view text, std::string_view decimalSeparator);

// The text with the grouping separators of its whole part taken out, when
// they group its digits by three up to the decimal separator ("1,500.25"
// with "," and ".", "1.500" with "." and ","); the text as it is when it
// holds none; none when one stands elsewhere ("1,50", "12,3456"). A blank
// separator (the narrow no-break space of fr_FR) may be typed as a blank
// or a no-break space, a right single quotation mark (de_CH) as "'".
std::optional<std::string> withoutGrouping(std::string_view text, std::string_view decimalSeparator,
                                           std::string_view groupSeparator);

// readReal of a text the locale may group; grouped wrongly, it is unreadable.
RealReading readGroupedReal(std::string_view text, std::string_view decimalSeparator,
                            std::string_view groupSeparator);

enum class EntryStatus {
    Accepted,  // position holds the new spinner position
    Refused,   // outside the typed range: memoLines hold the message
    Unreadable // reportText holds the error report
};

struct EntryOutcome {
    EntryStatus status = EntryStatus::Unreadable;
    int32_t position = 0;
    std::vector<std::string> memoLines;
    std::string reportText;
};

// What an edit box's text means for its input: read, tested against the typed
// range and turned into a position by the range rule.
EntryOutcome readEntry(const InputSpec& input, std::string_view text,
                       std::string_view decimalSeparator);

// A typed amount in the input's own units (those of its edit box) as a
// whole number of positions, rounded to nearest; none when the text cannot
// be read. No range is applied: steps and spans have ranges of their own.
std::optional<int64_t> typedPositions(const InputSpec& input, std::string_view text,
                                      std::string_view decimalSeparator);

// An edit text is in force when the results were computed from it: it is the
// edit text of the spinner's position, or it reads (with the input's reader
// and typed range) to exactly that position. A refused or unreadable text is
// not in force.
bool isInForce(const InputSpec& input, std::string_view text, int32_t position,
               std::string_view decimalSeparator);

} // namespace herdcalc
