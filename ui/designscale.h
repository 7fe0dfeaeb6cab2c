// The design's places at the screen's scale: the framework's adaptation of
// the 167 dpi design to the screen's dpi, then M / 105, with M from the
// screen's width held to what its height allows.
#pragma once

#include "designgeometry.h"

#include <QFont>

class QWidget;

namespace herdcalc {

class DesignScale {
public:
    DesignScale() = default;
    // offsetX: the layout's left edge when it is centred on a wide screen.
    DesignScale(int logicalDpi, int m, int offsetX)
        : m_dpi(logicalDpi), m_m(m), m_offsetX(offsetX) {}
    // screenHeight is the height a maximised window's client area can take.
    static DesignScale forScreen(int screenWidth, int screenHeight, int logicalDpi);

    int m() const { return m_m; }
    int scaled(int designUnits) const;
    QFont font(const DesignFont& design) const;
    // Puts a control at its place, in its font and colour.
    void place(const DesignPlace& place, QWidget* control) const;

private:
    int m_dpi = kDesignPixelsPerInch;
    int m_m = 105;
    int m_offsetX = 0;
};

} // namespace herdcalc
