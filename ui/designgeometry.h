// The main window's design: every control with its kind, parent, place and
// size in design units (the design's client area is 1029 x 749 units at 167
// pixels per inch), its design text and its font.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace herdcalc {

enum class ControlKind {
    Panel,        // a plain panel
    BorderPanel,  // a panel with a single border
    WhitePanel,   // a white panel with a single border
    Label,        // a label that sizes itself to its text
    CaptionLabel, // a label with the help cursor that reacts to a click
    ValueLabel,   // a result value label
    Button,
    Edit,
    Spinner,
    Memo,        // read-only, wraps, no scroll bars
    PrintBuffer, // hidden, no word wrap
    Cover,       // an opaque plain area, hidden at start
    PageControl,
    TabSheet, // a tab of the page control named as parent
    ListBox,
    CheckBox,
};

struct DesignFont {
    std::string_view family; // empty: the window's font
    int pixelHeight = 0;     // 0: the window's height
    bool bold = false;
    bool italic = false;
    std::string_view color; // empty: the window's text colour
};

struct DesignPlace {
    ControlKind kind;
    std::string name;        // object name of the control
    std::string_view parent; // object name of its parent; "Form1" for the window
    int left;
    int top;
    int width; // 0 with height 0: the control sizes itself to its text
    int height;
    std::string text;
    DesignFont font;
};

constexpr int kDesignClientWidth = 1029;
constexpr int kDesignClientHeight = 749;
constexpr int kDesignPixelsPerInch = 167;
constexpr DesignFont kWindowFont{"Arial", 19, false, false, {}};

// Every control, parents before children, later ones on top of earlier ones.
const std::vector<DesignPlace>& designPlaces();

// M of the creation-time scaling: Trunc(screen width / window width x 100).
int scalePercent(int screenWidth, int windowWidth);

// value x numerator / denominator rounded half away from zero.
int mulDiv(int value, int numerator, int denominator);

} // namespace herdcalc
