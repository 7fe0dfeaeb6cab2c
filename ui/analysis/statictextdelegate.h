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
#include <vector>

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
    // The runs of one font (a table has one or two: its own and bold).
    struct FontRuns {
        QFont font;
        QRawFont rawFont;
        QHash<QString, Run> runs;
    };
    FontRuns& runsOf(const QFont& font) const;
    const Run& runOf(const QString& text, FontRuns& font) const;

    int m_outlineRole;
    bool m_grid; // the table's grid is drawn here
    mutable std::vector<FontRuns> m_fonts;
};

} // namespace herdcalc
