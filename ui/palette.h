// The colours of every figure, mark and chart beside the main window, in
// one place: a loss is the same red and a profit the same green in the
// what-if table, the charts and Compare, and a box not in force is marked
// alike everywhere.
#pragma once

#include <QColor>

namespace herdcalc {

struct Palette {
    // A text not in force (a box, a table cell) and its background.
    QColor problemText{0xB0, 0x00, 0x00};
    QColor problemBase{0xFF, 0xE4, 0xE4};
    // Losses and profits, full strength (lines, bars, markers).
    QColor loss{214, 39, 40};
    QColor profit{44, 160, 44};
    QColor caution{240, 190, 40};
    QColor caseOnScreen{31, 119, 180};
    // Compare's cells: better, worse, different to no effect.
    QColor better{0xD4, 0xEF, 0xD4};
    QColor worse{0xF7, 0xD4, 0xD4};
    QColor noEffect{0xE8, 0xE8, 0xE8};
    // One colour a protection, in the order of the protection table.
    QColor protections[4] = {{148, 103, 189}, {255, 127, 14}, {23, 190, 207}, {140, 86, 75}};
};

inline constexpr Palette kPalette{};

} // namespace herdcalc
