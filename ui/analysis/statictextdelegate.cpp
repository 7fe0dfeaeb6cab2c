/*
 * Paints cells through a two-level cache: fonts first, then the texts drawn in each. The paint
 * method gets the font's entry from runsOf and the text's glyph run from runOf, and turns to
 * drawText when the run is not drawable or is too wide. The const paint fills the cache through a
 * mutable member. Both levels are emptied outright at their limits, so a reference into them holds
 * only until the next lookup.
 */
#include "statictextdelegate.h"

#include <QApplication>
#include <QPainter>
#include <QTableView>

namespace herdcalc {

// The grid setting must be read in the initializer list, before the body turns it off.
StaticTextDelegate::StaticTextDelegate(QTableView* table, int outlineRole)
    : QStyledItemDelegate(table), m_outlineRole(outlineRole), m_grid(table->showGrid()) {
    // A cell then takes the whole of its row and column; its last pixel
    // column and row are the grid's, as the table leaves them.
    table->setShowGrid(false);
}

StaticTextDelegate::FontRuns& StaticTextDelegate::runsOf(const QFont& font) const {
    for (FontRuns& kept : m_fonts)
        if (kept.font == font) return kept;
    // A fifth font empties the list, and with it the runs of the other four, before it is added.
    if (m_fonts.size() >= 4) m_fonts.clear();
    m_fonts.push_back({font, QRawFont::fromFont(font), {}});
    return m_fonts.back();
}

const StaticTextDelegate::Run& StaticTextDelegate::runOf(const QString& text,
                                                         FontRuns& font) const {
    QHash<QString, Run>& runs = font.runs;
    if (runs.size() > 4096) runs.clear();
    auto found = runs.find(text);
    if (found != runs.end()) return *found;
    Run run;
    const QRawFont& rawFont = font.rawFont;
    const QList<quint32> glyphs = rawFont.glyphIndexesForString(text);
    // Index 0 is the font's missing glyph. The sizes differ for a character of two UTF-16 units,
    // which gives one glyph for a size of 2.
    run.drawable = !glyphs.contains(0u) && glyphs.size() == text.size();
    if (run.drawable) {
        const QList<QPointF> advances = rawFont.advancesForGlyphIndexes(glyphs);
        QList<QPointF> positions;
        positions.reserve(glyphs.size());
        for (const QPointF& advance : advances) {
            // Each glyph starts where the last one ended: advances of 7, 7 and 4 give positions 0,
            // 7 and 14 and a width of 18.
            positions << QPointF(run.width, 0);
            run.width += advance.x();
        }
        run.glyphs.setRawFont(rawFont);
        run.glyphs.setGlyphIndexes(glyphs);
        run.glyphs.setPositions(positions);
    }
    // A text that is not drawable is kept too, so its glyphs are not looked up again at the next
    // paint.
    return *runs.insert(text, run);
}

void StaticTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const QRect cell = m_grid ? option.rect.adjusted(0, 0, -1, -1) : option.rect;
    if (m_grid) {
        const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        const QColor grid = QColor::fromRgba(static_cast<QRgb>(
            style->styleHint(QStyle::SH_Table_GridLineColor, &option, option.widget)));
        painter->fillRect(QRect(option.rect.right(), option.rect.top(), 1, option.rect.height()),
                          grid);
        // One pixel short, since the vertical line already fills the corner: in a cell 100 wide
        // this covers 0 to 98 and the other 99.
        painter->fillRect(
            QRect(option.rect.left(), option.rect.bottom(), option.rect.width() - 1, 1), grid);
    }
    const bool selected = option.state & QStyle::State_Selected;
    if (selected)
        painter->fillRect(cell, option.palette.brush(QPalette::Highlight));
    else if (const QVariant background = index.data(Qt::BackgroundRole); background.isValid())
        painter->fillRect(cell, background.value<QBrush>());

    const QString text = index.data(Qt::DisplayRole).toString();
    const QRectF area = QRectF(cell).adjusted(4, 0, -4, 0);
    const auto alignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
    const QVariant foreground = index.data(Qt::ForegroundRole);
    // The model's font for the cell (a marked row's bold), over the table's.
    QFont font = option.font;
    // What the model's font leaves unset is taken from the table's font.
    if (const QVariant own = index.data(Qt::FontRole); own.isValid())
        font = own.value<QFont>().resolve(option.font);
    painter->save();
    painter->setFont(font);
    painter->setPen(selected               ? option.palette.color(QPalette::HighlightedText)
                    : foreground.isValid() ? foreground.value<QBrush>().color()
                                           : option.palette.color(QPalette::Text));
    FontRuns& runs = runsOf(font);
    const Run& run = runOf(text, runs);
    const int flags =
        int(alignment ? alignment : Qt::AlignLeft | Qt::AlignVCenter) | Qt::AlignVCenter;
    if (run.drawable && run.width <= area.width()) {
        const double x = alignment & Qt::AlignRight     ? area.right() - run.width
                         : alignment & Qt::AlignHCenter ? area.center().x() - run.width / 2
                                                        : area.left();
        // Centres the ascent plus descent: height 20, ascent 11 and descent 3 put the baseline 3 +
        // 11 = 14 below the top.
        const double baseline =
            area.top() + (area.height() - (runs.rawFont.ascent() + runs.rawFont.descent())) / 2 +
            runs.rawFont.ascent();
        painter->drawGlyphRun(QPointF(x, baseline), run.glyphs);
    } else {
        // Too wide for its cell (or with a character the font lacks): as the
        // style draws it, shortened with an ellipsis, never cut to another
        // figure ("234.56" of "$1,234.56").
        painter->setClipRect(cell);
        painter->drawText(area, flags,
                          QFontMetrics(font).elidedText(text, option.textElideMode,
                                                        static_cast<int>(area.width())));
    }
    if (m_outlineRole && index.data(m_outlineRole).toBool()) {
        // Half of the 2-wide pen falls outside the rectangle, so the inset of 1 keeps the outline
        // within the cell.
        painter->setPen(QPen(option.palette.color(QPalette::Text), 2));
        painter->drawRect(QRectF(cell).adjusted(1, 1, -1, -1));
    }
    painter->restore();
}

} // namespace herdcalc
