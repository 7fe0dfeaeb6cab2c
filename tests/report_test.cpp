/*
 * Checks the report first as a list of text lines, then as drawing calls. One set of screen texts
 * goes through reportLines and must match the expected list exactly, blanks included. That
 * expected list, not the output of reportLines, is then fed to drawReport, so a layout failure
 * points at the drawing alone.
 */
#include "recordingcanvas.h"
#include "report.h"

#include <gtest/gtest.h>

namespace herdcalc {

// The report of the Default Screen, as the window shows it after "OK".
ReportScreen defaultScreenTexts() {
    ReportScreen s;
    s.caseLabel = "Default Screen";
    s.dateLabel = "5 Mar 2024";
    s.editTexts = {"100", "350", "0.9", "2.5", "9", "120", "2", "2", "2", "0.8", "10",
                   "5",   "2",   "1",   "4.5", "5", "0",   "0", "2", "5", "0",   "0"};
    s.resultTexts = {" 576",  "$12.12", "$0.37", "$89.06", "$396.19",
                     "$0.74", "$0.70",  "$1.06", "$57.10", "$5,709.85"};
    return s;
}

// The 39 lines are 5 of heading, 22 inputs, a blank line and the results heading, and 10 results.
const std::vector<std::string> kDefaultReport = {
    "HERDCALC - DATA AND RESULTS",
    "Default Screen",
    "5 Mar 2024",
    " ",
    "PASTURING INPUT DATA",
    "Total number of head to pasture, = 100",
    "Average purchase weight per head, lb, = 350",
    "Purchase price of stocker cattle, $/lb, = 0.9",
    "Expected shrink at time of purchase, %, = 2.5",
    "Monthly pasture charge, $/hd, = 9",
    "Number of days on pasture = 120",
    "Expected average daily gain, lb/day, = 2",
    "Expected death loss, %, = 2",
    "Expected shrink rate at time of sale, %, = 2",
    "Expected selling price, $/lb, = 0.8",
    "Interest rate on borrowed money, %, = 10",
    "Tax on livestock, $/hd, = 5",
    "Veterinary and medical expenses, $/hd, = 2",
    "Cost of salt and minerals, $/hd, = 1",
    "Transportation cost to pasture, $/hd, = 4.5",
    "Transportation cost to market, $/hd, = 5",
    "Total fencing repair costs, $, = 0",
    "Total fuel costs for the enterprise, $, = 0",
    "Sale commission and yardage, %, = 2",
    "Miscellaneous costs, $/hd, = 5",
    "Cash cost of hired labor, $, = 0",
    "Total depreciation cost to operation, $, = 0",
    " ",
    " PASTURING COST ANALYSIS RESULTS",
    " 576  lb, Computed sales weight including shrink",
    "$12.12  $,  Interest charge or opportunity cost per head",
    "$0.37  $,  Cost per pound of gain",
    "$89.06  $,  Cost gain per head, excluding purchase price",
    "$396.19  $,  Total cost per head, including purchase price",
    "$0.74  $,  Cost of gain per day on pasture",
    "$0.70  lb,  Breakeven selling price at given purchase price",
    "$1.06  lb,  Breakeven purchase price at given selling price",
    "$57.10  $,  Net return (loss) per head",
    "$5,709.85  $,  Total net return (loss)",
};

TEST(Report, DefaultScreenLines) {
    EXPECT_EQ(reportLines(defaultScreenTexts()), kDefaultReport);
}

TEST(Report, EmptyTextsGiveTheLiteralAlone) {
    const auto lines = reportLines(ReportScreen{});
    EXPECT_EQ(lines.size(), 39u);
    // The case label has no literal of its own, yet its empty line still counts, which keeps the
    // later indexes in place.
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[5], "Total number of head to pasture, = ");
    EXPECT_EQ(lines[38], "  $,  Total net return (loss)");
}

TEST(Report, LayoutStandsOneTextHeightApartFrom200) {
    RecordingCanvas canvas(57);
    drawReport(kDefaultReport, canvas);
    // Ends the test on a wrong count, since the loop below indexes 39 entries.
    ASSERT_EQ(canvas.drawn.size(), 39u);
    for (int n = 1; n <= 39; ++n) {
        EXPECT_EQ(canvas.drawn[n - 1].x, 200);
        EXPECT_EQ(canvas.drawn[n - 1].y, 200 + n * 57);
    }
    EXPECT_EQ(canvas.drawn.front().y, 257); // the title one text height below 200
    EXPECT_EQ(canvas.drawn.back().y, 200 + 39 * 57);
    EXPECT_EQ(canvas.texts(), kDefaultReport);
}

} // namespace herdcalc
