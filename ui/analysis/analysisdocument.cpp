#include "analysisdocument.h"

#include <QApplication>
#include <QPagedPaintDevice>
#include <algorithm>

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
                       "HerdCalc " + QApplication::applicationVersion());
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
    newPageIfShort(m_line);
    QFont font = m_font;
    font.setBold(bold);
    m_painter.setFont(font);
    m_painter.drawText(
        QRectF(0, m_y, m_area.width(), m_line), Qt::AlignLeft | Qt::AlignVCenter,
        m_painter.fontMetrics().elidedText(text, Qt::ElideRight, static_cast<int>(m_area.width())));
    m_painter.setFont(m_font);
    m_y += m_line;
}

void AnalysisDocument::space() {
    m_y += m_line / 2;
}

void AnalysisDocument::table(const QStringList& headers, const std::vector<QStringList>& rows) {
    if (m_failed) return;
    const QFontMetricsF metrics(m_font);
    std::vector<double> widths(static_cast<size_t>(headers.size()));
    QFont bold = m_font;
    bold.setBold(true);
    const QFontMetricsF boldMetrics(bold);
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
        for (int c = 0; c < headers.size(); ++c) {
            const double w = widths[static_cast<size_t>(c)] + room;
            const Qt::Alignment align =
                (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
            if (c < cells.size())
                m_painter.drawText(QRectF(c == 0 ? x : x, m_y, w - (c == 0 ? 0 : 4), m_line), align,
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
