/*
 * Builds the printed report in two separate steps. reportLines walks a constant table, one row per
 * printed line, and joins each row's literal with the matching text of the screen. drawReport then
 * places the finished lines down the page through the canvas. The values are copied as texts, with
 * no calculation or formatting here, so the report shows just what the ReportScreen holds.
 */
#include "report.h"

namespace herdcalc {

namespace {

// Text has to stay first: a row missing from the table is zero-filled, which makes it an empty
// Text line, while a row too many does not compile.
enum class Source { Text, CaseLabel, DateLabel, Input, Result };

struct ReportLine {
    Source source;
    // Read for Input and Result rows only; the 0 in the others has no meaning. It is used
    // unchecked, so it must stay below kInputCount or kResultCount.
    int index;             // key index of an input, screen index of a result
    std::string_view text; // the literal: a line's whole text, or before an input's
                           // edit text, or after a result's label text
};

// clang-format off
constexpr ReportLine kLines[kReportLineCount] = {
    {Source::Text, 0, "HERDCALC - DATA AND RESULTS"},
    {Source::CaseLabel, 0, ""},
    {Source::DateLabel, 0, ""},
    {Source::Text, 0, " "},
    {Source::Text, 0, "PASTURING INPUT DATA"},
    {Source::Input, 0,  "Total number of head to pasture, = "},
    {Source::Input, 1,  "Average purchase weight per head, lb, = "},
    {Source::Input, 2,  "Purchase price of stocker cattle, $/lb, = "},
    {Source::Input, 3,  "Expected shrink at time of purchase, %, = "},
    {Source::Input, 4,  "Monthly pasture charge, $/hd, = "},
    {Source::Input, 5,  "Number of days on pasture = "},
    {Source::Input, 6,  "Expected average daily gain, lb/day, = "},
    {Source::Input, 7,  "Expected death loss, %, = "},
    {Source::Input, 8,  "Expected shrink rate at time of sale, %, = "},
    {Source::Input, 9,  "Expected selling price, $/lb, = "},
    {Source::Input, 10, "Interest rate on borrowed money, %, = "},
    {Source::Input, 11, "Tax on livestock, $/hd, = "},
    {Source::Input, 12, "Veterinary and medical expenses, $/hd, = "},
    {Source::Input, 13, "Cost of salt and minerals, $/hd, = "},
    {Source::Input, 14, "Transportation cost to pasture, $/hd, = "},
    {Source::Input, 15, "Transportation cost to market, $/hd, = "},
    {Source::Input, 16, "Total fencing repair costs, $, = "},
    {Source::Input, 17, "Total fuel costs for the enterprise, $, = "},
    {Source::Input, 18, "Sale commission and yardage, %, = "},
    {Source::Input, 19, "Miscellaneous costs, $/hd, = "},
    {Source::Input, 20, "Cash cost of hired labor, $, = "},
    {Source::Input, 21, "Total depreciation cost to operation, $, = "},
    {Source::Text, 0, " "},
    {Source::Text, 0, " PASTURING COST ANALYSIS RESULTS"},
    {Source::Result, 0, "  lb, Computed sales weight including shrink"},
    {Source::Result, 1, "  $,  Interest charge or opportunity cost per head"},
    {Source::Result, 2, "  $,  Cost per pound of gain"},
    {Source::Result, 3, "  $,  Cost gain per head, excluding purchase price"},
    {Source::Result, 4, "  $,  Total cost per head, including purchase price"},
    {Source::Result, 5, "  $,  Cost of gain per day on pasture"},
    {Source::Result, 6, "  lb,  Breakeven selling price at given purchase price"},
    {Source::Result, 7, "  lb,  Breakeven purchase price at given selling price"},
    {Source::Result, 8, "  $,  Net return (loss) per head"},
    {Source::Result, 9, "  $,  Total net return (loss)"},
};
// clang-format on

} // namespace

// The lines come out in table order, so moving a row moves the printed line. A row whose source
// had no case in the switch would add nothing and leave the report a line short.
std::vector<std::string> reportLines(const ReportScreen& screen) {
    std::vector<std::string> lines;
    lines.reserve(kReportLineCount);
    for (const ReportLine& line : kLines) {
        switch (line.source) {
        case Source::Text:
            lines.emplace_back(line.text);
            break;
        case Source::CaseLabel:
            lines.push_back(screen.caseLabel);
            break;
        case Source::DateLabel:
            lines.push_back(screen.dateLabel);
            break;
        case Source::Input:
            // The literal ends in "= " and the value follows, as in "Number of days on pasture =
            // 120".
            lines.push_back(std::string(line.text) + screen.editTexts[line.index]);
            break;
        case Source::Result:
            // Here the value comes first and the literal brings its own leading blanks, unit and
            // description. The value's leading blanks are passed on untouched.
            lines.push_back(screen.resultTexts[line.index] + std::string(line.text));
            break;
        }
    }
    return lines;
}

void drawReport(const std::vector<std::string>& lines, ReportCanvas& canvas) {
    for (size_t i = 0; i < lines.size(); ++i) {
        // Counting from 1 leaves one line height free below kReportTop: with a height of 50 the
        // first line is at y = 250 and the 39th at 200 + 39 x 50 = 2150.
        const int n = static_cast<int>(i) + 1;
        // Each line is placed by its own height times its number, not by adding up the lines
        // above, so the spacing is even only while the canvas gives all lines the same height.
        const int h = canvas.textHeight(lines[i]);
        canvas.textOut(kReportLeft, kReportTop + n * h, lines[i]);
    }
}

} // namespace herdcalc
