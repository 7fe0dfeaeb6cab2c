/*
 * Holds the main window's layout as data and the arithmetic that fits it to a screen. The list of
 * places is built once, from fixed entries and from rows computed out of the input and result
 * tables, and is then shared read-only. Positions are in design units relative to the parent
 * control, so nothing here depends on the screen. DesignScale takes its percentage from
 * scalePercent and converts each unit with mulDiv.
 */
#include "designgeometry.h"

#include "budget.h"
#include "inputset.h"

#include <cmath>
#include <cstdint>

// The build sets both from the project's version and the year of the build.
#ifndef HERDCALC_VERSION
#define HERDCALC_VERSION "0.0.0"
#endif
#ifndef HERDCALC_YEAR
#define HERDCALC_YEAR ""
#endif

namespace herdcalc {

namespace {

using K = ControlKind;
// The 19 is a height in design units, scaled like any position; the empty last field keeps the
// window's text colour.
constexpr DesignFont kButtonFont{"Arial", 19, true, true, {}};
constexpr DesignFont kMemoFont{"MS Sans Serif", 18, false, false, {}};

// The order of the entries matters twice. A parent must come before its children, because it has
// to exist when they are made, and among siblings a later control lies on top of an earlier one.
// The memo, the Files page and the splash panel are therefore added last; moved up, they would be
// covered by the rows they should hide.
std::vector<DesignPlace> buildPlaces() {
    // clang-format off
    std::vector<DesignPlace> places = {
        {K::Panel,       "Panel1", "Form1", 18, 8,   1011, 511, "", {}},
        {K::BorderPanel, "Panel2", "Form1", 18, 528, 1011, 221, "", {}},

        {K::Label, "Label23",   "Panel1", 270, 0,  0, 0, "PASTURING COST ANALYSIS INPUT DATA", {}},
        {K::Label, "caselabel", "Panel1", 40,  24, 0, 0, "caselabel", {}},
        {K::Label, "dateLabel", "Panel1", 736, 24, 0, 0, "", {}},
        {K::Button, "analysisButton", "Panel1", 880, 20, 110, 40, "&Analysis", kButtonFont},
        // Beside the date, where no case name reaches: the limits in force.
        {K::CheckBox, "rangesCheck", "Panel1", 450, 22, 0, 0, "Today's &market ranges", {}},

        {K::Label,  "Label35", "Panel2", 360, 0,   0,  0,  "PASTURING COST ANALYSIS RESULTS", {}},
        {K::Button, "Button1", "Panel2", 914, 10,  89, 33, "Files", kButtonFont},
        {K::Button, "Button2", "Panel2", 914, 52,  89, 33, "Print", kButtonFont},
        {K::Button, "Button3", "Panel2", 914, 94,  89, 33, "Help", kButtonFont},
        {K::Button, "Button4", "Panel2", 914, 136, 89, 33, "Exit", kButtonFont},
        {K::Button, "Button9", "Panel2", 912, 176, 89, 33, "About", kButtonFont},
    };
    // clang-format on

    // The input pairs: two columns of eleven rows, 40 units apart.
    for (int i = 0; i < kInputCount; ++i) {
        const InputSpec& input = inputSpec(i);
        // Index 13 goes to the right column, third row: 13 % 11 is 2, so its top is 70 + 80 = 150.
        const bool left = i < 11;
        const int top = 70 + 40 * (i % 11);
        // The edit and the spinner of a pair share the input's name as a stem, so renaming an
        // input in the table renames both controls.
        const std::string name(input.name);
        // The edit ends one unit inside the spinner (20 + 61 = 81 against 80, and 520 + 81 = 601
        // against 600), so the two touch without a gap.
        places.push_back(
            {K::Edit, name + "Edit", "Panel1", left ? 20 : 520, top, left ? 61 : 81, 30, "0", {}});
        places.push_back(
            {K::Spinner, name + "ScrollBar", "Panel1", left ? 80 : 600, top, 31, 31, "", {}});
        // Width and height 0 let the caption size itself to its text. It starts 9 units right of
        // the spinner, at 120 after 80 + 31 = 111, and sits 10 lower to line up with the text in
        // the box.
        places.push_back({K::CaptionLabel,
                          std::string(input.captionLabel),
                          "Panel1",
                          left ? 120 : 640,
                          top + 10,
                          0,
                          0,
                          std::string(input.caption),
                          {}});
    }

    // The result rows: two columns of five.
    for (int i = 0; i < kResultCount; ++i) {
        const ResultSpec& result = resultTable()[i];
        // Index 7 goes to the right column, third row, with top 30 + 40 * 2 = 110. The fifth row
        // ends at 190 + 22 = 212, inside the panel's height of 221.
        const bool left = i < 5;
        const int top = 30 + 40 * (i % 5);
        // The underscores are what the label shows until a result is put in. Its box ends 10 units
        // before the caption on both sides: 76 to 86 and 538 to 548.
        places.push_back({K::ValueLabel,
                          std::string(result.name) + "Label",
                          "Panel2",
                          left ? 10 : 472,
                          top,
                          66,
                          22,
                          "______",
                          {}});
        places.push_back({K::CaptionLabel,
                          std::string(result.captionLabel),
                          "Panel2",
                          left ? 86 : 548,
                          top,
                          0,
                          0,
                          std::string(result.caption),
                          {}});
    }

    // Over the pairs: the message memo, its Close button and the exit
    // confirmation; over the results: the Files page; over all: the splash.
    // clang-format off
    places.insert(places.end(), {
        {K::Memo,       "wrongMemo",   "Panel1", 112, 72,  393, 441, "", kMemoFont},
        {K::Button,     "closeButton", "Panel1", 424, 464, 57,  33,  "Close", {}},
        {K::WhitePanel, "ClosePanel",  "Panel1", 312, 336, 329, 137, "", {}},
        {K::Label,      "Label44",     "ClosePanel", 48,  8,  0,   0,  "Are you sure you want toExit?", {}},
        {K::Button,     "Button7",     "ClosePanel", 32,  56, 113, 65, "YES", {}},
        {K::Button,     "Button8",     "ClosePanel", 176, 56, 105, 65, "NO", {}},

        // Shown with the Files page: covers the result rows wholly, up to
        // the column of buttons.
        {K::Cover,       "FilesPageCover",   "Panel2", 2, 24, 906, 195, "", {}},
        {K::PageControl, "FilesPageControl", "Panel2", 8, 24, 849, 185, "", {}},
        {K::TabSheet, "TabSheet1", "FilesPageControl", 0, 0, 0, 0, "OPEN", {}},
        {K::TabSheet, "TabSheet2", "FilesPageControl", 0, 0, 0, 0, "SAVE", {}},
        {K::TabSheet, "TabSheet3", "FilesPageControl", 0, 0, 0, 0, "DELETE", {}},
        {K::TabSheet, "TabSheet4", "FilesPageControl", 0, 0, 0, 0, "CLOSE", {}},
        {K::ListBox, "OpenListBox",      "TabSheet1", 32,  8,  777, 129, "", {}},
        {K::Edit,    "SaveEdit",         "TabSheet2", 48,  8,  729, 30,  "", {}},
        {K::Button,  "SaveButton",       "TabSheet2", 64,  72, 89,  49,  "Save", {}},
        {K::Button,  "PleasenameButton", "TabSheet2", 360, 64, 361, 57,  "Please Name File", {}},
        {K::ListBox, "DeleteListBox",    "TabSheet3", 16,  16, 745, 121, "", {}},
        {K::Button,  "Button6",          "TabSheet4", 168, 32, 273, 25,  "CLICK TO CLOSE", {}},

        {K::Panel, "openPanel", "Form1", 8, 8, 1025, 745, "", {}},
        {K::Label, "Label34", "openPanel", 344, 32,  0, 0, "HerdCalc", {"Arial", 51, true, true, "navy"}},
        {K::Label, "Label36", "openPanel", 192, 128, 0, 0, "Decision Aid Software for Pasturing of Cattle", {"Arial", 26, true, false, {}}},
        {K::Label, "Label37", "openPanel", 216, 208, 0, 0, "A pasturing budget for yearling stocker cattle", {"Arial", 30, true, false, {}}},
        {K::Label, "Label38", "openPanel", 240, 296, 0, 0, "Costs of gain, interest and breakeven prices", {"Arial", 23, false, false, {}}},
        {K::Label, "Label39", "openPanel", 256, 344, 0, 0, "Net return per head and for the whole herd", {"Arial", 23, false, false, {}}},
        {K::Label, "Label40", "openPanel", 304, 392, 0, 0, "Named cases kept in herdcalc.dat", {"Arial", 23, false, false, {}}},
        {K::Label, "Label41", "openPanel", 392, 576, 0, 0, "HerdCalc " HERDCALC_VERSION, {}},
        {K::Label, "Label42", "openPanel", 410, 625, 0, 0, HERDCALC_YEAR, {}},
        {K::Label, "Label43", "openPanel", 848, 8,   0, 0, "Build " HERDCALC_VERSION, {}},
        {K::Button, "Button5", "openPanel", 336, 464, 201, 97, "OK", {"Times New Roman", 51, false, false, {}}},
        {K::PrintBuffer, "Memo1", "openPanel", 792, 72, 185, 89, "", {}},
    });
    // clang-format on
    return places;
}

} // namespace

// The static is built on the first call and lives until the program ends, so references and
// pointers into the list stay valid.
const std::vector<DesignPlace>& designPlaces() {
    static const std::vector<DesignPlace> places = buildPlaces();
    return places;
}

// The division is done in floating point and the fraction cut off only after the factor 100: a
// 1366 pixel screen and a 592 pixel window give 230, where whole-number division would give 200.
// windowWidth must not be 0.
int scalePercent(int screenWidth, int windowWidth) {
    return static_cast<int>(std::trunc(static_cast<double>(screenWidth) / windowWidth * 100.0));
}

// The product is taken in 64 bits, since two int factors can overflow 32. The denominator must be
// positive.
int mulDiv(int value, int numerator, int denominator) {
    const int64_t product = static_cast<int64_t>(value) * numerator;
    // Adding half the denominator before the division rounds to nearest: 19 * 96 / 167 is (1824 +
    // 83) / 167 = 11. An odd denominator loses nothing here, as it has no exact halves.
    const int64_t half = denominator / 2;
    // Integer division cuts toward zero, so a negative product is rounded as a positive one and
    // negated again: -5 / 2 becomes -(6 / 2) = -3, the mirror of 5 / 2 = 3.
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : -((-product + half) / denominator));
}

} // namespace herdcalc
