// The main window's screen layout: the design's places scaled to the
// screen at creation, and the result rows fitted to the widest figure each
// result can show.
#include "herdcalc.h"

#include "widgettext.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

namespace herdcalc {

void TForm1::FormCreate() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    // The client area of a maximised window: the screen less the desktop's
    // panels and the window's title bar.
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    scaleToScreen(screen->geometry().width(), screen->availableGeometry().height() - titleBar,
                  static_cast<int>(screen->logicalDotsPerInchX()));
}

void TForm1::scaleToScreen(int screenWidth, int screenHeight, int logicalDpi) {
    applyScale(DesignScale::forScreen(screenWidth, screenHeight, logicalDpi));
    resize(screenWidth, screenHeight);
}

void TForm1::applyScale(const DesignScale& scale) {
    m_scale = scale;
    setFont(m_scale.font(kWindowFont));
    if (m_controls.isEmpty()) return; // at creation: each control is placed as it is made
    for (const DesignPlace& place : designPlaces())
        m_scale.place(place, m_controls.value(QString::fromStdString(place.name)));
    adjustDesignPlaces();
}

void TForm1::layOutResultRows() {
    // From the design's places each time: the settings may change later.
    for (const DesignPlace& place : designPlaces())
        if (place.parent == "Panel2" &&
            (place.kind == ControlKind::ValueLabel || place.kind == ControlKind::CaptionLabel))
            m_scale.place(place, m_controls.value(QString::fromStdString(place.name)));
    m_results.layOut(m_scale, ranges(), m_regional, width());
}

// Where the design's places do not fit what they show.
void TForm1::adjustDesignPlaces() {
    m_messages.fit(m_scale.scaled(4));
    layOutResultRows();
    setMinimumSize(m_scale.scaled(kDesignClientWidth), m_scale.scaled(kDesignClientHeight));
}

} // namespace herdcalc
