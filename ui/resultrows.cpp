/*
 * Measures how much room each result figure may need, stores a rectangle per figure, and later
 * writes the figures into them. layOut fills m_places and clears m_fitted but touches no figure's
 * label; the next show then passes every figure through fit. So show must follow each layOut, and
 * layOut must come first.
 */
#include "resultrows.h"

#include "widgettext.h"

#include <QFontMetrics>
#include <QLabel>
#include <algorithm>

namespace herdcalc {

void ResultRows::layOut(const DesignScale& scale, Ranges ranges, const TRegionalSettings& regional,
                        int windowWidth) {
    const int gap = scale.scaled(8);
    const int panelEdge = scale.scaled(2);
    const QFont font = scale.font(kWindowFont);
    const QFontMetrics metrics(font);
    // Both ends are measured, since a lowest value with a minus sign can be wider than the
    // highest.
    auto widest = [&](int r) {
        const ResultExtremes result = resultExtremes(r, ranges);
        return std::max(
            metrics.horizontalAdvance(qs(resultValueText(r, result.lowest, regional))),
            metrics.horizontalAdvance(qs(resultValueText(r, result.highest, regional))));
    };
    auto caption = [this](int r) { return m_captions[static_cast<size_t>(r)]; };
    constexpr int kRows = kResultCount / 2;

    int buttons = windowWidth;
    for (const QWidget* button : m_buttons)
        buttons = std::min(buttons, button->x());
    int room = buttons;
    int wanted = 0;
    for (int r = kRows; r < kResultCount; ++r) {
        room = std::min(room, buttons - gap - caption(r)->geometry().right());
        wanted = std::max(wanted, widest(r) - value(r)->width());
    }
    // The shift is what the neediest figure lacks, cut to the tightest caption's room: wanted 60
    // and room 43 give 43. The inner max keeps clamp's upper bound from falling below 0.
    const int shift = std::clamp(wanted, 0, std::max(0, room));
    // Captions move relative to where they stand, so a second call without the design placing them
    // afresh would add the shift again.
    for (int r = kRows; r < kResultCount; ++r)
        caption(r)->move(caption(r)->pos() + QPoint(shift, 0));

    for (int r = 0; r < kResultCount; ++r) {
        QRect place = value(r)->geometry();
        if (r < kRows) {
            place.setLeft(panelEdge);
        } else {
            place.moveRight(place.right() + shift);
            const int besideCaption = caption(r - kRows)->geometry().right() + gap;
            // QRect's right() is the last pixel inside: right 399 and widest 120 give left 280,
            // exactly 120 wide.
            place.setLeft(
                std::max(std::min(place.left(), place.right() + 1 - widest(r)), besideCaption));
        }
        m_places[static_cast<size_t>(r)] = place;
    }
    m_fontSize = font.pixelSize();
    m_fitted = false;
}

void ResultRows::show(const TBudgetResults& results, const TRegionalSettings& regional) {
    // A figure that did not change keeps its place and font: measuring
    // all ten at every key took a quarter of the window's own work.
    for (int i = 0; i < kResultCount; ++i) {
        const QString text = qs(resultText(results, i, regional));
        if (m_fitted && text == value(i)->text() &&
            value(i)->geometry() == m_places[static_cast<size_t>(i)])
            continue;
        value(i)->setText(text);
        fit(i);
    }
    m_fitted = true;
}

// The label keeps its place; a figure wider than it is shown in the largest
// font that fits.
void ResultRows::fit(int result) {
    QLabel* label = value(result);
    const QRect place = m_places[static_cast<size_t>(result)];
    if (label->geometry() != place) label->setGeometry(place);
    QFont font = label->font();
    // Starts from full size, so a figure that was shrunk grows back once its text is shorter.
    font.setPixelSize(m_fontSize);
    const int advance = QFontMetrics(font).horizontalAdvance(label->text());
    if (advance > place.width()) {
        // Scales by proportion, 16 pixels for 120 into 90 giving 12; the loop then steps down
        // because glyph widths don't shrink evenly.
        font.setPixelSize(std::max(1, m_fontSize * place.width() / advance));
        while (font.pixelSize() > 1 &&
               QFontMetrics(font).horizontalAdvance(label->text()) > place.width())
            font.setPixelSize(font.pixelSize() - 1);
    }
    if (font != label->font()) label->setFont(font);
}

} // namespace herdcalc
