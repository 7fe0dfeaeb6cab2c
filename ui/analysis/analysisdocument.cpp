/*
 * Lays out text, tables, pictures and charts from top to bottom on a paged device, and writes the
 * block that describes a case. A running height, m_y, says where the next item goes; each drawing
 * call asks for room first, draws, then moves it on. When room runs out, the page gets its footer
 * and a new one starts with the title repeated. If painting cannot begin, the drawing calls do
 * nothing and finish reports false. finish must come last, since it draws the last page's footer
 * and closes the painter.
 */
#include "analysisdocument.h"

#include "budgettext.h"

#include "analysiscase.h"
#include "widgettext.h"

#include <QAbstractItemModel>
#include <QChart>
#include <QGraphicsScene>
#include <QPagedPaintDevice>
#include <algorithm>

#ifndef HERDCALC_VERSION
// Must be a string literal, as the footer joins it to the program's name at compile time.
#define HERDCALC_VERSION "0.0.0"
#endif

namespace herdcalc {

// The device is kept by reference, so it has to outlive the document.
AnalysisDocument::AnalysisDocument(QPagedPaintDevice& device, const QString& title)
    : m_device(device), m_title(title), m_font("DejaVu Sans") {
    m_font.setPointSizeF(8.5);
    if (!m_painter.begin(&m_device)) {
        m_failed = true;
        return;
    }
    m_area = m_device.pageLayout().paintRectPixels(m_device.logicalDpiX()).toRectF();
    // The painter's origin is the corner of the printable area, so the margins are taken out of
    // the rectangle and only its size matters.
    m_area.moveTo(0, 0);
    m_painter.setFont(m_font);
    // A line is the font's height plus a quarter for spacing. It is measured after the font is set
    // on the painter, so it fits this device, and startPage needs it already.
    m_line = m_painter.fontMetrics().height() * 1.25;
    startPage();
}

void AnalysisDocument::startPage() {
    ++m_page;
    m_y = 0;
    QFont bold = m_font;
    bold.setBold(true);
    bold.setPointSizeF(m_font.pointSizeF() + 1.5);
    m_painter.setFont(bold);
    m_painter.setPen(Qt::black);
    const QString title = m_page == 1 ? m_title : m_title + " (continued)";
    m_painter.drawText(QRectF(0, 0, m_area.width(), m_line * 1.4), Qt::AlignLeft | Qt::AlignVCenter,
                       title);
    m_painter.setFont(m_font);
    m_painter.drawLine(QPointF(0, m_line * 1.5), QPointF(m_area.width(), m_line * 1.5));
    // The heading and its rule take two lines, a figure the whole-table check further down relies
    // on.
    m_y = m_line * 2;
}

void AnalysisDocument::footer() {
    const double y = m_area.height() - m_line;
    m_painter.setPen(Qt::black);
    m_painter.drawLine(QPointF(0, y - 2), QPointF(m_area.width(), y - 2));
    m_painter.drawText(QRectF(0, y, m_area.width(), m_line), Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("HerdCalc " HERDCALC_VERSION));
    m_painter.drawText(QRectF(0, y, m_area.width(), m_line), Qt::AlignRight | Qt::AlignVCenter,
                       QStringLiteral("Page %1").arg(m_page));
}

void AnalysisDocument::newPageIfShort(double height) {
    // The bottom line and a half belongs to the footer: with an area of 1000 and lines of 20,
    // content must end by 970. The check is made once, so a block taller than a page still gets
    // just one new page.
    if (m_y + height <= m_area.height() - m_line * 1.5) return;
    // The footer goes first, because after newPage the painter can no longer reach the old page.
    footer();
    m_device.newPage();
    startPage();
}

void AnalysisDocument::textLine(const QString& text, bool bold) {
    if (m_failed) return;
    QFont font = m_font;
    font.setBold(bold);
    m_painter.setFont(font);
    // A long line wraps at blanks.
    const QRectF needed = m_painter.boundingRect(QRectF(0, 0, m_area.width(), m_area.height()),
                                                 Qt::AlignLeft | Qt::TextWordWrap, text);
    // The spacing is added once for the whole text, so a text of one line comes out exactly m_line
    // high and longer ones grow by their wrapped height.
    const double height =
        std::max(m_line, needed.height() + (m_line - m_painter.fontMetrics().height()));
    newPageIfShort(height);
    // A new page leaves the normal font set, so the line's own font is set again.
    m_painter.setFont(font);
    m_painter.drawText(QRectF(0, m_y, m_area.width(), height),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text);
    m_painter.setFont(m_font);
    m_y += height;
}

void AnalysisDocument::space() {
    // Nothing is drawn and no page is started here; the next item checks its room from the new
    // height.
    m_y += m_line / 2;
}

void AnalysisDocument::table(const QStringList& headers, const std::vector<QStringList>& rows,
                             const std::vector<bool>& leftAligned) {
    std::vector<Cell> head;
    for (const QString& text : headers)
        head.push_back({text, {}, {}, true});
    std::vector<std::vector<Cell>> body;
    for (const QStringList& row : rows) {
        std::vector<Cell>& cells = body.emplace_back();
        for (const QString& text : row)
            cells.push_back({text, {}, {}, false});
    }
    table(head, body, leftAligned);
}

void AnalysisDocument::table(const std::vector<Cell>& headers,
                             const std::vector<std::vector<Cell>>& rows,
                             const std::vector<bool>& leftAligned) {
    // Without headers there are no columns, and the division by their number below would have no
    // meaning.
    if (m_failed || headers.empty()) return;
    // Widths as the device lays the text out, not the screen; the font
    // shrinks until the widest row fits the page.
    QFont font = m_font;
    std::vector<double> widths(headers.size());
    double gap = 0;
    // Text does not shrink exactly in step with its point size, so the widths are measured again
    // after every reduction.
    for (int tries = 0; tries < 8; ++tries) {
        QFont bold = font;
        bold.setBold(true);
        const QFontMetricsF metrics(font, &m_device);
        const QFontMetricsF boldMetrics(bold, &m_device);
        // A text of several lines is as wide as its widest.
        auto width = [&](const Cell& cell) {
            double widest = 0;
            for (const QString& line : cell.text.split('\n'))
                widest =
                    std::max(widest, (cell.bold ? boldMetrics : metrics).horizontalAdvance(line));
            return widest;
        };
        for (size_t c = 0; c < headers.size(); ++c)
            widths[c] = width(headers[c]);
        for (const std::vector<Cell>& row : rows)
            for (size_t c = 0; c < row.size() && c < headers.size(); ++c)
                widths[c] = std::max(widths[c], width(row[c]));
        // Two blanks in the current font are the least distance between columns, so the gap
        // shrinks with the text.
        gap = metrics.horizontalAdvance("  ");
        double total = 0;
        for (double w : widths)
            total += w + gap;
        if (total <= m_area.width()) break;
        // Shrinks by the ratio needed, but by no more than 30 % at a time. A total of 1250 on a
        // width of 1000 takes 8.5 points to 6.8; a total of 2000 gives 5.95 and another try.
        font.setPointSizeF(font.pointSizeF() * std::max(0.7, m_area.width() / total));
    }
    double total = 0;
    for (double w : widths)
        total += w;
    // The space left over is shared equally: columns totalling 700 on a width of 1000 get 100 each
    // if there are three. It never goes below zero, so columns cannot overlap through a negative
    // share.
    const double room =
        std::max(0.0, (m_area.width() - total) / static_cast<double>(headers.size()));
    auto drawRow = [&](const std::vector<Cell>& cells) {
        // The cell with the most lines sets the height for its whole row, so fills and frames line
        // up.
        qsizetype lines = 1;
        for (const Cell& cell : cells)
            lines = std::max(lines, cell.text.count('\n') + 1);
        const double height = m_line * static_cast<double>(lines);
        double x = 0;
        // A row may be shorter than the header, and cells beyond the last header are not drawn, as
        // they have no width.
        for (size_t c = 0; c < headers.size() && c < cells.size(); ++c) {
            const Cell& cell = cells[c];
            const double w = widths[c] + room;
            // The first column is left-aligned whatever leftAligned says, and columns that list
            // does not reach are right-aligned.
            const bool left = c == 0 || (c < leftAligned.size() && leftAligned[c]);
            if (cell.background.isValid())
                m_painter.fillRect(QRectF(x + room / 2, m_y, w - room / 2, height),
                                   cell.background);
            QFont cellFont = font;
            cellFont.setBold(cell.bold);
            m_painter.setFont(cellFont);
            m_painter.setPen(cell.foreground.isValid() ? cell.foreground : QColor(Qt::black));
            // A left-aligned column but the first keeps its room on the
            // left, apart from its neighbour; a right-aligned one a little
            // room on its right, off its colour's edge.
            const QRectF box = !left    ? QRectF(x, m_y, w - gap / 4, height)
                               : c == 0 ? QRectF(x, m_y, w, height)
                                        : QRectF(x + room, m_y, w - room, height);
            m_painter.drawText(box, (left ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                               cell.text);
            // The frame comes after the fill and the text so that neither covers it.
            if (cell.framed) {
                m_painter.setPen(QPen(Qt::black, 1.5));
                m_painter.drawRect(QRectF(x + room / 2, m_y, w - room / 2, height));
            }
            x += w;
        }
        m_painter.setFont(m_font);
        m_painter.setPen(Qt::black);
        m_y += height;
    };
    auto drawHeader = [&] {
        drawRow(headers);
        m_painter.drawLine(QPointF(0, m_y - 1), QPointF(m_area.width(), m_y - 1));
    };
    // Whole on one page where it fits on one.
    double tableHeight = 0;
    // Heights are added up by the same rule drawRow uses; the two must stay in step or the page
    // decision goes wrong.
    for (const std::vector<Cell>& row : rows) {
        qsizetype lines = 1;
        for (const Cell& cell : row)
            lines = std::max(lines, cell.text.count('\n') + 1);
        tableHeight += m_line * static_cast<double>(lines);
    }
    qsizetype headerLines = 1;
    for (const Cell& cell : headers)
        headerLines = std::max(headerLines, cell.text.count('\n') + 1);
    tableHeight += m_line * static_cast<double>(headerLines);
    const double pageRoom = m_area.height() - m_line * 1.5;
    // A table that would break here but fits below a fresh page's two-line heading is moved there
    // whole. A longer one starts where it is, since moving it would not save it from breaking.
    if (m_y + tableHeight > pageRoom && tableHeight <= pageRoom - m_line * 2)
        newPageIfShort(m_area.height()); // always a new page
    // Keeps a one-line header from standing alone at the foot of a page: there is room for two
    // single-line rows after it.
    newPageIfShort(m_line * 3);
    drawHeader();
    for (const std::vector<Cell>& row : rows) {
        if (m_y + m_line > m_area.height() - m_line * 1.5) {
            newPageIfShort(m_area.height()); // always a new page
            // The header is repeated so that the columns can still be read on the new page.
            drawHeader();
        }
        drawRow(row);
    }
}

void AnalysisDocument::modelTable(const QAbstractItemModel& model, bool rowHeaders,
                                  const std::vector<bool>& leftAligned,
                                  const std::function<void(int, int, Cell&)>& adjust) {
    auto cellOf = [](const QVariant& text, const QVariant& background, const QVariant& foreground,
                     const QVariant& font, bool bold) {
        Cell cell{text.toString(), {}, {}, bold};
        // An absent role gives an empty variant, and an empty brush has no style; in both cases
        // the colour stays invalid, which drawRow takes as no fill.
        if (background.canConvert<QBrush>() && background.value<QBrush>().style() != Qt::NoBrush)
            cell.background = background.value<QBrush>().color();
        if (foreground.canConvert<QBrush>() && foreground.value<QBrush>().style() != Qt::NoBrush)
            cell.foreground = foreground.value<QBrush>().color();
        if (font.canConvert<QFont>()) cell.bold = cell.bold || font.value<QFont>().bold();
        return cell;
    };
    std::vector<Cell> headers;
    // An empty corner cell keeps the column headers above their data when row headers take the
    // first place.
    if (rowHeaders) headers.push_back({});
    for (int c = 0; c < model.columnCount(); ++c)
        headers.push_back(cellOf(model.headerData(c, Qt::Horizontal), {}, {}, {}, true));
    std::vector<std::vector<Cell>> rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        std::vector<Cell>& row = rows.emplace_back();
        if (rowHeaders) row.push_back(cellOf(model.headerData(r, Qt::Vertical), {}, {}, {}, true));
        for (int c = 0; c < model.columnCount(); ++c) {
            const QModelIndex index = model.index(r, c);
            row.push_back(cellOf(index.data(Qt::DisplayRole), index.data(Qt::BackgroundRole),
                                 index.data(Qt::ForegroundRole), index.data(Qt::FontRole), false));
            // adjust has the last word on a cell, after the model's roles. Its column is the
            // model's own, not shifted by the row header, whereas leftAligned does count that
            // column.
            if (adjust) adjust(r, c, row.back());
        }
    }
    table(headers, rows, leftAligned);
}

void AnalysisDocument::picture(int lines,
                               const std::function<void(QPainter&, const QRectF&)>& paint) {
    if (m_failed) return;
    const double height = lines * m_line;
    newPageIfShort(height);
    // The painter's state is saved around the callback, so whatever pen, font or transform it sets
    // does not reach the items that follow.
    m_painter.save();
    paint(m_painter, QRectF(0, m_y, m_area.width(), height));
    m_painter.restore();
    m_painter.setFont(m_font);
    m_y += height;
}

void AnalysisDocument::screenPicture(const QSizeF& size, int mostLines,
                                     const std::function<void(QPainter&)>& paint) {
    // An empty size is turned away before it becomes a divisor below.
    if (m_failed || size.isEmpty()) return;
    // Drawn in screen pixels scaled to the page: on a device of screen
    // resolution the fonts' points come out as on the screen.
    const double scale =
        std::min(m_area.width() / size.width(), mostLines * m_line / size.height());
    // The smaller scale wins. On a width of 1000 with 20 lines of 20, a picture of 800 x 440 could
    // grow by 1.25, but the height allows only 0.909, so it comes out 400 high.
    const double height = size.height() * scale;
    newPageIfShort(height);
    m_painter.save();
    // Moving comes before scaling, as m_y is in page units and would otherwise be scaled too.
    m_painter.translate(0, m_y);
    m_painter.scale(scale, scale);
    m_painter.setClipRect(QRectF(QPointF(0, 0), size));
    m_painter.setRenderHint(QPainter::Antialiasing);
    paint(m_painter);
    m_painter.restore();
    m_painter.setFont(m_font);
    m_y += height;
}

void AnalysisDocument::chart(QChart& chart, int mostLines) {
    QGraphicsScene* scene = chart.scene();
    if (!scene) return;
    // Laid out for the page's width, not the window's: a small window's
    // chart would cut its titles. Put back as it was afterwards.
    const QSizeF shown = chart.size();
    // The second height is the one that fills both the page's width and the lines allowed. With 10
    // lines of 20 on a width of 1000 it is 160, and 800 x 160 scaled by 1.25 gives 1000 x 200.
    const QSizeF paper(800, std::min(800.0 * 0.55, mostLines * m_line * 800 / m_area.width()));
    chart.resize(paper);
    // Read after the resize, so that it covers the chart as laid out for paper.
    const QRectF source = chart.sceneBoundingRect();
    screenPicture(source.size(), mostLines, [&](QPainter& painter) {
        scene->render(&painter, QRectF(QPointF(0, 0), source.size()), source);
    });
    chart.resize(shown);
}

bool AnalysisDocument::finish() {
    if (m_failed) return false;
    // Earlier pages got their footer when the next one began; the last page has no successor and
    // gets it here.
    footer();
    return m_painter.end();
}

void writeCaseBlock(AnalysisDocument& document, const AnalysisCase& shown) {
    // Every input, two to a row: a reader of the page alone needs them all.
    const std::vector<QStringList> inputs = inputRows(shown);
    // Rounded up, so that an odd count leaves the spare input in the left half: 5 inputs make 3
    // rows, the last filled up with blanks.
    const size_t half = (inputs.size() + 1) / 2;
    std::vector<QStringList> rows;
    for (size_t r = 0; r < half; ++r)
        rows.push_back(inputs[r] +
                       (r + half < inputs.size() ? inputs[r + half] : QStringList{"", ""}));
    document.table({"Input", "Value", "Input", "Value"}, rows, {true, false, true, false});
    const QString ranges = shown.ranges == Ranges::Today ? QStringLiteral("today's market ranges")
                                                         : QStringLiteral("the designed ranges");
    document.textLine(
        shown.slide.active()
            ? "Price slide: " + qs(numberText(shown.slide.perCwtPer100Lb, 0, 2, shown.regional)) +
                  " $/cwt per 100 lb of sale weight away from the case's; " + ranges + "."
            : "Price slide: none; " + ranges + ".");
    // Prices that came from a market report, while the case still has them.
    for (const AnalysisCase::MarketPrice& price : shown.marketPrices) {
        // A negative input number stands for the price slide and must not be used as an index. The
        // comparison is exact: once the value differs from the one the report set, the report is
        // no longer named as its source.
        const bool kept = price.input < 0 ? shown.slide.perCwtPer100Lb == price.value
                                          : shown.inputs[price.input] == price.value;
        if (!kept) continue;
        const QString what = price.input < 0 ? QStringLiteral("The price slide")
                                             : qs(inputSpec(price.input).shortName);
        document.textLine(what + " from the market report: " + price.report + ".");
    }
    // How the net return is made, line by line, to the cent.
    document.space();
    std::vector<QStringList> budget;
    for (const BudgetRow& row : budgetRows(shown))
        budget.push_back({row.caption, row.detail, row.amount});
    document.table({"Budget per head", "", "Amount"}, budget, {true, true, false});
    if (const QString note = totalCostNote(shown); !note.isEmpty()) document.textLine(note);
}

} // namespace herdcalc
