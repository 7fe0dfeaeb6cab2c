/*
 * Shows changing text in a holder whose height follows the wrapped text but never drops below a
 * set minimum. SteadyLabel passes text and width to the inner label, asks it for textHeight, and
 * fixes its own height to that. Measuring and painting share the one layout cached by laidOut.
 */
#include "steadylabel.h"

#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace herdcalc {

LaidOutLabel::LaidOutLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

const QStaticText& LaidOutLabel::laidOut(int width) const {
    // The cache holds for one text, width and font; the text is compared as set, before its
    // newlines are replaced below.
    if (text() != m_laidOutText || width != m_laidOutWidth || font() != m_laidOutFont) {
        m_laidOutText = text();
        m_laidOutWidth = width;
        m_laidOutFont = font();
        QString lines = text();
        lines.replace('\n', QChar::LineSeparator);
        m_laidOut.setText(lines);
        m_laidOut.setTextFormat(Qt::PlainText);
        m_laidOut.setTextWidth(width);
        m_laidOut.prepare(QTransform(), font());
    }
    return m_laidOut;
}

int LaidOutLabel::textHeight(int width) const {
    const QMargins margins = contentsMargins();
    const int inside = width - margins.left() - margins.right();
    // A width of zero or less must not reach the layout, where a negative text width means no
    // wrapping.
    if (text().isEmpty() || inside <= 0) return margins.top() + margins.bottom();
    // Rounded up so the last line isn't cut: 33.2 becomes 34.
    return static_cast<int>(std::ceil(laidOut(inside).size().height())) + margins.top() +
           margins.bottom();
}

void LaidOutLabel::paintEvent(QPaintEvent*) {
    const QRect inside = contentsRect();
    if (text().isEmpty() || inside.width() <= 0) return;
    QPainter painter(this);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    painter.setFont(font());
    painter.drawStaticText(inside.topLeft(), laidOut(inside.width()));
}

SteadyLabel::SteadyLabel(const char* objectName, int lines, QWidget* parent)
    : QWidget(parent), m_label(new LaidOutLabel(this)) {
    m_label->setObjectName(objectName);
    // With a line spacing of 17, two lines give 36.
    m_leastHeight = m_label->fontMetrics().lineSpacing() * lines + 2;
    setFixedHeight(m_leastHeight);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

// Texts must come through here; one set on label() directly would leave the height unfitted.
void SteadyLabel::setText(const QString& text) {
    if (text == m_label->text()) return;
    m_label->setText(text);
    fitHeight();
}

void SteadyLabel::resizeEvent(QResizeEvent* event) {
    m_label->setGeometry(QRect(QPoint(0, 0), event->size()));
    // fitHeight changes only the height, so the resize it causes ends here instead of measuring
    // again.
    if (event->size().width() != event->oldSize().width()) fitHeight();
}

void SteadyLabel::fitHeight() {
    // Until the layout has given a width, the least height.
    const int needed =
        width() > 0 ? std::max(m_leastHeight, m_label->textHeight(width())) : m_leastHeight;
    if (needed != minimumHeight()) setFixedHeight(needed);
}

} // namespace herdcalc
