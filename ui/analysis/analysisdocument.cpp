#include "analysisdocument.h"

#include <QPagedPaintDevice>
#include <algorithm>

#ifndef HERDCALC_VERSION
#define HERDCALC_VERSION "0.0.0"
#endif

namespace herdcalc {

AnalysisDocument::AnalysisDocument(QPagedPaintDevice& device, const QString& title)
    : m_device(device), m_title(title), m_font("DejaVu Sans") {
    m_font.setPointSizeF(8.5);
    if (!m_painter.begin(&m_device)) {
        m_failed = true;
        return;
    }
    m_area = m_device.pageLayout().paintRectPixels(m_device.logicalDpiX()).toRectF();
    m_area.moveTo(0, 0);
    m_painter.setFont(m_font);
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
    if (m_y + height <= m_area.height() - m_line * 1.5) return;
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
    const double height =
        std::max(m_line, needed.height() + (m_line - m_painter.fontMetrics().height()));
    newPageIfShort(height);
    m_painter.setFont(font);
    m_painter.drawText(QRectF(0, m_y, m_area.width(), height),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text);
    m_painter.setFont(m_font);
    m_y += height;
}

void AnalysisDocument::space() {
    m_y += m_line / 2;
}

void AnalysisDocument::table(const QStringList& headers, const std::vector<QStringList>& rows,
                             const std::vector<bool>& leftAligned) {
    if (m_failed) return;
    // Widths as the device lays the text out, not the screen.
    const QFontMetricsF metrics(m_font, &m_device);
    QFont bold = m_font;
    bold.setBold(true);
    const QFontMetricsF boldMetrics(bold, &m_device);
    std::vector<double> widths(static_cast<size_t>(headers.size()));
    for (int c = 0; c < headers.size(); ++c)
        widths[static_cast<size_t>(c)] = boldMetrics.horizontalAdvance(headers[c]);
    for (const QStringList& row : rows)
        for (int c = 0; c < row.size() && c < headers.size(); ++c)
            widths[static_cast<size_t>(c)] =
                std::max(widths[static_cast<size_t>(c)], metrics.horizontalAdvance(row[c]));
    double total = 0;
    for (double w : widths)
        total += w;
    const double room =
        std::max(0.0, (m_area.width() - total) / std::max<qsizetype>(1, headers.size()));
    auto drawRow = [&](const QStringList& cells, bool header) {
        double x = 0;
        m_painter.setFont(header ? bold : m_font);
        for (int c = 0; c < headers.size() && c < cells.size(); ++c) {
            const double w = widths[static_cast<size_t>(c)] + room;
            const bool left = c == 0 || (static_cast<size_t>(c) < leftAligned.size() &&
                                         leftAligned[static_cast<size_t>(c)]);
            // A left-aligned column but the first keeps its room on the
            // left, apart from its neighbour.
            const QRectF cell = !left    ? QRectF(x, m_y, w, m_line)
                                : c == 0 ? QRectF(x, m_y, w, m_line)
                                         : QRectF(x + room, m_y, w - room, m_line);
            m_painter.drawText(cell, (left ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                               cells[c]);
            x += w;
        }
        m_painter.setFont(m_font);
        m_y += m_line;
    };
    auto drawHeader = [&] {
        drawRow(headers, true);
        m_painter.drawLine(QPointF(0, m_y - 1), QPointF(m_area.width(), m_y - 1));
    };
    newPageIfShort(m_line * 3);
    drawHeader();
    for (const QStringList& row : rows) {
        if (m_y + m_line > m_area.height() - m_line * 1.5) {
            newPageIfShort(m_area.height()); // always a new page
            drawHeader();
        }
        drawRow(row, false);
    }
}

void AnalysisDocument::picture(int lines,
                               const std::function<void(QPainter&, const QRectF&)>& paint) {
    if (m_failed) return;
    const double height = lines * m_line;
    newPageIfShort(height);
    m_painter.save();
    paint(m_painter, QRectF(0, m_y, m_area.width(), height));
    m_painter.restore();
    m_painter.setFont(m_font);
    m_y += height;
}

bool AnalysisDocument::finish() {
    if (m_failed) return false;
    footer();
    return m_painter.end();
}

} // namespace herdcalc
