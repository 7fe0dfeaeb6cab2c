#include "designscale.h"

#include "widgettext.h"

#include <QPalette>
#include <QWidget>
#include <algorithm>

namespace herdcalc {

DesignScale DesignScale::forScreen(int screenWidth, int screenHeight, int logicalDpi) {
    // The framework first adapts the 167 dpi design to the screen; the window's
    // width at that moment gives M, and the layout is scaled by M / 105.
    const int windowWidth = mulDiv(kDesignClientWidth, logicalDpi, kDesignPixelsPerInch);
    int m = scalePercent(screenWidth, windowWidth);
    // On screens wider than 4:3 the width alone would scale the results
    // section and its buttons below the bottom of the screen: M is held to
    // what the screen's height allows.
    const int windowHeight = mulDiv(kDesignClientHeight, logicalDpi, kDesignPixelsPerInch);
    const int heightM = static_cast<int>(screenHeight * 100.0 / windowHeight);
    int offsetX = 0;
    if (screenHeight > 0 && heightM < m) {
        m = heightM;
        // The height caps the scale: the layout stands in the middle.
        const int width =
            mulDiv(mulDiv(kDesignClientWidth, logicalDpi, kDesignPixelsPerInch), m, 105);
        offsetX = std::max(0, (screenWidth - width) / 2);
    }
    return DesignScale(logicalDpi, m, offsetX);
}

int DesignScale::scaled(int designUnits) const {
    return mulDiv(mulDiv(designUnits, m_dpi, kDesignPixelsPerInch), m_m, 105);
}

QFont DesignScale::font(const DesignFont& design) const {
    QFont font(qs(design.family.empty() ? kWindowFont.family : design.family));
    font.setPixelSize(
        std::max(1, scaled(design.pixelHeight ? design.pixelHeight : kWindowFont.pixelHeight)));
    font.setBold(design.bold);
    font.setItalic(design.italic);
    return font;
}

void DesignScale::place(const DesignPlace& place, QWidget* w) const {
    if (place.kind == ControlKind::TabSheet) return; // placed by its page control
    if (!place.font.family.empty() || place.font.pixelHeight) w->setFont(font(place.font));
    if (!place.font.color.empty()) {
        QPalette palette = w->palette();
        palette.setColor(QPalette::WindowText, QColor(qs(place.font.color)));
        w->setPalette(palette);
    }
    const int left = scaled(place.left) + (place.parent == "Form1" ? m_offsetX : 0);
    if (place.width == 0 && place.height == 0) {
        w->move(left, scaled(place.top));
        w->adjustSize();
    } else {
        w->setGeometry(left, scaled(place.top), scaled(place.width), scaled(place.height));
    }
}

} // namespace herdcalc
