// Draws a table cell as the tables of the Analysis window need it: its
// background colour, its text where its alignment puts it, the table's grid
// along its right and bottom edges, and for the what-if table's case on
// screen an outline. A keystroke changes every figure of a table at once,
// so a text is drawn as a run of glyphs looked up in the font (kept for
// texts seen before), without the shaping and line layout the style would
// do for each cell; a text with a character the font lacks is drawn the
// usual way. The grid is filled in with the cells: the table would draw
// each of its lines a pixel at a time.
#pragma once

#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QStyledItemDelegate>

class QTableView;

namespace herdcalc {

class StaticTextDelegate : public QStyledItemDelegate {
public:
    // Draws the table's cells and its grid, in the same pixels as the table
    // would. outlineRole: a role whose true value outlines the cell; 0 for none.
    explicit StaticTextDelegate(QTableView* table, int outlineRole = 0);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    struct Run {
        QGlyphRun glyphs;
        qreal width = 0;
        bool drawable = false; // every character has a glyph in the font
    };
    const Run& runOf(const QString& text, const QFont& font) const;

    int m_outlineRole;
    bool m_grid; // the table's grid is drawn here
    mutable QFont m_font;
    mutable QRawFont m_rawFont;
    mutable QHash<QString, Run> m_runs;
};

} // namespace herdcalc
