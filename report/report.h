// The printed report: 39 lines of text made from what the window shows, and
// their layout on one page in the printer's device units.
#pragma once

#include "budget.h"
#include "inputset.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace herdcalc {

constexpr int kReportLineCount = 39;
constexpr int kReportLeft = 200;
constexpr int kReportTop = 200;

// The screen texts a report is made from, as they stand (UTF-8).
struct ReportScreen {
    std::string caseLabel;
    std::string dateLabel;
    std::array<std::string, kInputCount> editTexts;    // key order
    std::array<std::string, kResultCount> resultTexts; // screen order, leading blanks kept
};

std::vector<std::string> reportLines(const ReportScreen& screen);

// What the report needs of a printer's canvas.
class ReportCanvas {
public:
    virtual ~ReportCanvas() = default;
    virtual int textHeight(std::string_view text) = 0;
    // Draws text with the top-left corner of the text at x, y.
    virtual void textOut(int x, int y, std::string_view text) = 0;
};

// Line n (from 1) at x = 200, y = 200 + n x h, h the height of line n's text.
void drawReport(const std::vector<std::string>& lines, ReportCanvas& canvas);

} // namespace herdcalc
