// A document of the Analysis window made for paper: a title line, blocks of
// text, tables whose header repeats on each page, pictures drawn as vectors,
// and a footer with the program's version and the page. Drawn with QPainter
// on any paged device (a printer, a PDF), on its page layout; nothing of
// the window is grabbed.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QAbstractItemModel;
class QChart;
class QPagedPaintDevice;

namespace herdcalc {

// The resolution a document's device works at: the screen's, so that a
// chart drawn for the screen keeps its proportions on paper. Text and lines
// stay vectors whatever it is.
constexpr int kDocumentResolution = 96;

class AnalysisDocument {
public:
    struct Cell {
        QString text;
        QColor background; // invalid: none
        QColor foreground; // invalid: black
        bool bold = false;
        bool framed = false; // a box around it (the case on screen)
    };

    // Begins the document; failed() says whether it could.
    AnalysisDocument(QPagedPaintDevice& device, const QString& title);
    bool failed() const { return m_failed; }

    // A line of text, wrapped at blanks where it is long.
    void textLine(const QString& text, bool bold = false);
    void space();
    // Columns share the width by their widest text; right-aligned but the
    // first and those marked left. A row too wide for the page is not cut:
    // the font shrinks until the widest row fits. A table that fits on one
    // page but not in what is left of this one starts on the next.
    void table(const std::vector<Cell>& headers, const std::vector<std::vector<Cell>>& rows,
               const std::vector<bool>& leftAligned = {});
    void table(const QStringList& headers, const std::vector<QStringList>& rows,
               const std::vector<bool>& leftAligned = {});
    // A model as its view shows it: headers (and row headers where asked),
    // each cell's text, background, colour and weight.
    // adjust, if any, may change a cell (row and column of the model).
    void modelTable(const QAbstractItemModel& model, bool rowHeaders = false,
                    const std::vector<bool>& leftAligned = {},
                    const std::function<void(int row, int column, Cell& cell)>& adjust = {});
    // A picture of that height (in text lines) across the page.
    void picture(int lines, const std::function<void(QPainter&, const QRectF&)>& paint);
    // A picture drawn at screen scale in a size of screen pixels (a chart,
    // with its fonts in points), made as large as the page's width allows
    // and at most that many lines high, its proportions kept. The device
    // works at screen resolution (kDocumentResolution) for fonts in points
    // to keep their size.
    void screenPicture(const QSizeF& size, int mostLines,
                       const std::function<void(QPainter&)>& paint);
    // A chart as its scene draws it, in vectors.
    void chart(QChart& chart, int mostLines);
    // Ends the document: false when the device fails.
    bool finish();

    int pages() const { return m_page; }

private:
    void startPage();
    void newPageIfShort(double height);
    void footer();

    QPagedPaintDevice& m_device;
    QPainter m_painter;
    QString m_title;
    QFont m_font;
    QRectF m_area;
    double m_line = 0;
    double m_y = 0;
    int m_page = 0;
    bool m_failed = false;
};

struct AnalysisCase;

// The case's lines of a page: its 22 inputs, the ranges in force, the
// price slide, and the budget per head line by line.
void writeCaseBlock(AnalysisDocument& document, const AnalysisCase& shown);

} // namespace herdcalc
