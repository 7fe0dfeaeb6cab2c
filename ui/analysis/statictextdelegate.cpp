#include "statictextdelegate.h"

#include <QPainter>

namespace herdcalc {

const StaticTextDelegate::Run& StaticTextDelegate::runOf(const QString& text,
                                                         const QFont& font) const {
    if (font != m_font || !m_rawFont.isValid()) {
        m_font = font;
        m_rawFont = QRawFont::fromFont(font);
        m_runs.clear();
    }
    if (m_runs.size() > 4096) m_runs.clear();
    auto found = m_runs.find(text);
    if (found != m_runs.end()) return *found;
    Run run;
    const QList<quint32> glyphs = m_rawFont.glyphIndexesForString(text);
    run.drawable = !glyphs.contains(0u) && glyphs.size() == text.size();
    if (run.drawable) {
        const QList<QPointF> advances = m_rawFont.advancesForGlyphIndexes(glyphs);
        QList<QPointF> positions;
        positions.reserve(glyphs.size());
        for (const QPointF& advance : advances) {
            positions << QPointF(run.width, 0);
            run.width += advance.x();
        }
        run.glyphs.setRawFont(m_rawFont);
        run.glyphs.setGlyphIndexes(glyphs);
        run.glyphs.setPositions(positions);
    }
    return *m_runs.insert(text, run);
}

void StaticTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    if (selected)
        painter->fillRect(option.rect, option.palette.brush(QPalette::Highlight));
    else if (const QVariant background = index.data(Qt::BackgroundRole); background.isValid())
        painter->fillRect(option.rect, background.value<QBrush>());

    const QString text = index.data(Qt::DisplayRole).toString();
    const QRectF area = QRectF(option.rect).adjusted(4, 0, -4, 0);
    const auto alignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
    const QVariant foreground = index.data(Qt::ForegroundRole);
    painter->save();
    painter->setFont(option.font);
    painter->setPen(selected               ? option.palette.color(QPalette::HighlightedText)
                    : foreground.isValid() ? foreground.value<QBrush>().color()
                                           : option.palette.color(QPalette::Text));
    const Run& run = runOf(text, option.font);
    // Clipped only when it would spill over: a clip makes every glyph
    // blend through the clip's spans, twice the work of a plain blend.
    if (!run.drawable || run.width > area.width()) painter->setClipRect(option.rect);
    if (run.drawable) {
        const double x = alignment & Qt::AlignRight     ? area.right() - run.width
                         : alignment & Qt::AlignHCenter ? area.center().x() - run.width / 2
                                                        : area.left();
        const double baseline = area.top() +
                                (area.height() - (m_rawFont.ascent() + m_rawFont.descent())) / 2 +
                                m_rawFont.ascent();
        painter->drawGlyphRun(QPointF(x, baseline), run.glyphs);
    } else {
        painter->drawText(
            area, int(alignment ? alignment : Qt::AlignLeft | Qt::AlignVCenter) | Qt::AlignVCenter,
            text);
    }
    if (m_outlineRole && index.data(m_outlineRole).toBool()) {
        painter->setPen(QPen(option.palette.color(QPalette::Text), 2));
        painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
    }
    painter->restore();
}

} // namespace herdcalc
