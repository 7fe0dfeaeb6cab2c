// The main window's screen layout: the design's places scaled to the
// screen at creation, and the result rows fitted to the widest figure each
// result can show.
#include "herdcalc.h"

#include "memo.h"
#include "widgettext.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace herdcalc {

// ---- Scaling at creation --------------------------------------------------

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
    applyScale(logicalDpi, m, offsetX);
    resize(screenWidth, screenHeight);
}

int TForm1::scaled(int designUnits) const {
    return mulDiv(mulDiv(designUnits, m_dpi, kDesignPixelsPerInch), m_scaleM, 105);
}

void TForm1::applyScale(int logicalDpi, int m, int offsetX) {
    m_dpi = logicalDpi;
    m_scaleM = m;
    m_offsetX = offsetX;
    setFont(scaledFont(kWindowFont));
    if (m_controls.isEmpty()) return; // at creation: each control is placed as it is made
    for (const DesignPlace& place : designPlaces())
        placeControl(place, m_controls.value(QString::fromStdString(place.name)));
    adjustDesignPlaces();
}

QFont TForm1::scaledFont(const DesignFont& design) const {
    QFont font(qs(design.family.empty() ? kWindowFont.family : design.family));
    font.setPixelSize(
        std::max(1, scaled(design.pixelHeight ? design.pixelHeight : kWindowFont.pixelHeight)));
    font.setBold(design.bold);
    font.setItalic(design.italic);
    return font;
}

void TForm1::placeControl(const DesignPlace& place, QWidget* w) {
    if (place.kind == ControlKind::TabSheet) return; // placed by its page control
    if (!place.font.family.empty() || place.font.pixelHeight) w->setFont(scaledFont(place.font));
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

// Each figure's label as wide as the widest figure its result can reach
// where the design leaves room: the left column's labels reach to the
// panel's edge; the right column's captions move right up to the buttons
// and its labels widen to the left up to the caption beside them. A figure
// wider still is shown in a smaller font (fitValueLabel).
void TForm1::layOutResultRows() {
    const int gap = scaled(8);
    const int panelEdge = scaled(2);
    const QFont font = scaledFont(kWindowFont);
    const QFontMetrics metrics(font);
    auto widest = [&](int r) {
        const ResultExtremes result = resultExtremes(r, ranges());
        return std::max(
            metrics.horizontalAdvance(qs(resultValueText(r, result.lowest, m_regional))),
            metrics.horizontalAdvance(qs(resultValueText(r, result.highest, m_regional))));
    };
    auto caption = [this](int r) { return control<QLabel>(qs(resultTable()[r].captionLabel)); };
    constexpr int kRows = kResultCount / 2;
    // From the design's places each time: the settings may change later.
    for (const DesignPlace& place : designPlaces())
        if (place.parent == "Panel2" &&
            (place.kind == ControlKind::ValueLabel || place.kind == ControlKind::CaptionLabel))
            placeControl(place, m_controls.value(QString::fromStdString(place.name)));

    int buttons = width();
    for (const char* name : {"Button1", "Button2", "Button3", "Button4", "Button9"})
        buttons = std::min(buttons, control<QWidget>(name)->x());
    int room = buttons;
    int wanted = 0;
    for (int r = kRows; r < kResultCount; ++r) {
        room = std::min(room, buttons - gap - caption(r)->geometry().right());
        wanted = std::max(wanted, widest(r) - m_resultLabels[r]->width());
    }
    const int shift = std::clamp(wanted, 0, std::max(0, room));
    for (int r = kRows; r < kResultCount; ++r)
        caption(r)->move(caption(r)->pos() + QPoint(shift, 0));

    for (int r = 0; r < kResultCount; ++r) {
        QRect place = m_resultLabels[r]->geometry();
        if (r < kRows) {
            place.setLeft(panelEdge);
        } else {
            place.moveRight(place.right() + shift);
            const int besideCaption = caption(r - kRows)->geometry().right() + gap;
            place.setLeft(
                std::max(std::min(place.left(), place.right() + 1 - widest(r)), besideCaption));
        }
        m_resultPlaces[r] = place;
    }
    m_resultFontSize = font.pixelSize();
}

// The message memo ends inside its panel, and its text ends above the
// Close button that lies over its bottom.
void TForm1::fitMessageMemo() {
    const QRect inside = m_wrongMemo->parentWidget()->contentsRect();
    m_wrongMemo->setGeometry(m_wrongMemo->geometry().intersected(inside));
    m_wrongMemo->reserveBottom(
        std::max(0, m_wrongMemo->geometry().bottom() - m_closeButton->y() + scaled(4)));
}

// Where the design's places do not fit what they show.
void TForm1::adjustDesignPlaces() {
    fitMessageMemo();
    layOutResultRows();
    setMinimumSize(scaled(kDesignClientWidth), scaled(kDesignClientHeight));
}

// The label keeps its place; a figure wider than it is shown in the largest
// font that fits, so that it never runs into its caption or past the panel.
void TForm1::fitValueLabel(int result) {
    QLabel* label = m_resultLabels[result];
    const QRect place = m_resultPlaces[result];
    if (label->geometry() != place) label->setGeometry(place);
    QFont font = label->font();
    font.setPixelSize(m_resultFontSize);
    const int advance = QFontMetrics(font).horizontalAdvance(label->text());
    if (advance > place.width()) {
        font.setPixelSize(std::max(1, m_resultFontSize * place.width() / advance));
        while (font.pixelSize() > 1 &&
               QFontMetrics(font).horizontalAdvance(label->text()) > place.width())
            font.setPixelSize(font.pixelSize() - 1);
    }
    if (font != label->font()) label->setFont(font);
}

} // namespace herdcalc
