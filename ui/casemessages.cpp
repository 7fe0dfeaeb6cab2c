/*
 * Turns input positions and refusals into the wording the user reads. Two of the functions walk
 * the inputs by index, take limits and text form from inputSpec and keep the inputs that qualify,
 * in table order; the third joins lines it is given. With nothing to say, the result is empty, so
 * a caller can test for that alone.
 */
#include "casemessages.h"

#include "widgettext.h"

namespace herdcalc {

QStringList valuesBeyondTheDesignedRanges(const TInputSet& positions,
                                          const std::string& separator) {
    QStringList beyond;
    for (int i = 0; i < kInputCount; ++i) {
        const InputSpec& input = inputSpec(i);
        const InputSpec& today = inputSpec(i, Ranges::Today);
        const int32_t position = positions[i];
        // Only the upper limits count: a position under the designed minimum, or above today's
        // maximum as well, is left out.
        if (position > input.max && position <= today.max)
            beyond << qs(input.shortName) + " " + qs(editText(input, position, separator));
    }
    return beyond;
}

std::vector<std::string> broughtIntoRangeLines(const TInputSet& now, const TInputSet& wanted,
                                               Ranges ranges, const std::string& separator) {
    QStringList broughtIn;
    for (int i = 0; i < kInputCount; ++i) {
        const InputSpec& input = inputSpec(i, ranges);
        // The three texts go into one arg call, so a "%1" inside one of them is not taken for a
        // placeholder.
        if (now[i] != wanted[i])
            broughtIn << QStringLiteral("%1 %2 (was %3)")
                             .arg(qs(input.shortName), qs(editText(input, now[i], separator)),
                                  qs(editText(input, wanted[i], separator)));
    }
    if (broughtIn.isEmpty()) return {};
    std::vector<std::string> lines{ranges == Ranges::Today ? "Brought into today's market ranges:"
                                                           : "Brought into the designed ranges:"};
    for (const QString& line : broughtIn)
        lines.push_back(line.toStdString());
    return lines;
}

QString refusalReport(const QStringList& lines, const QString& then) {
    if (lines.isEmpty()) return {};
    if (lines.size() == 1) return lines.front() + " Correct it, then " + then + ".";
    return lines.join('\n') + "\nCorrect them, then " + then + ".";
}

} // namespace herdcalc
