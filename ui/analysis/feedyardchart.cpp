/*
 * Draws the net return per head of two paths against the fed price: a level dashed line for
 * selling and a sloping one for finishing, with the price in use and the crossing marked.
 * setLines() keeps the figures and asks for a repaint; paintEvent() fills the background and
 * passes the whole widget to paint(). That method works from the painter and area it is given, and
 * sets most vertical distances by the height of the painter's font.
 */
#include "feedyardchart.h"

#include "chartaxis.h"
#include "chartpainting.h"
#include "palette.h"
#include "widgettext.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace herdcalc {

namespace {
const QColor kSellColor(0x60, 0x60, 0x60);
const QColor kFinishColor(0x1F, 0x4E, 0x9A);
const QColor kGridColor(0xE0, 0xE0, 0xE0);
} // namespace

FeedyardChart::FeedyardChart(QWidget* parent) : QWidget(parent) {
    setObjectName("feedyardChart");
    setAccessibleName("Net return per head of both paths by fed price");
    // Qt then doesn't clear the widget before painting, so paintEvent() has to fill the whole of
    // it each time.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FeedyardChart::setLines(const std::optional<FeedyardLines>& lines,
                             const TRegionalSettings& regional) {
    m_lines = lines;
    m_regional = regional;
    update();
}

void FeedyardChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter, QRectF(rect()));
}

// The two ends of the price range must differ, since both the x scale and the slope divide by
// their distance.
void FeedyardChart::paint(QPainter& painter, const QRectF& area) const {
    painter.save();
    const QFontMetricsF metrics(painter.font());
    const double line = metrics.height();
    if (!m_lines) {
        painter.setPen(Qt::gray);
        painter.drawText(area, Qt::AlignCenter, "No figures to chart.");
        painter.restore();
        return;
    }
    const FeedyardLines& l = *m_lines;
    const auto money = [this](double v, int decimals) {
        return qs(moneyText(v, 0, decimals, m_regional));
    };
    // The left margin is measured from a wide negative amount, so that the value figures fit
    // beside the plot. The 1.6 lines above it hold the legend, the 2.6 below it the price figures
    // and the axis title.
    const QRectF plot(area.left() + m_texts.width(painter, "($00,000)") + 10,
                      area.top() + line * 1.6, 0, 0);
    QRectF r = plot;
    r.setRight(area.right() - 12);
    r.setBottom(area.bottom() - line * 2.6);
    double low = std::min({l.sell, l.finishFrom, l.finishTo});
    double high = std::max({l.sell, l.finishFrom, l.finishTo});
    // Returns from -20 to 80 get 8 more at each end. The minimum of 1 keeps the scale from
    // shrinking to nothing when all three values are equal, as y() divides by it.
    const double room = std::max(1.0, (high - low) * 0.08);
    low -= room;
    high += room;
    const auto x = [&](double price) {
        return r.left() + (price - l.fromPrice) / (l.toPrice - l.fromPrice) * r.width();
    };
    // Painter coordinates grow downwards, so values are measured up from the bottom: on a scale
    // from -28 to 88, a return of 30 lies halfway.
    const auto y = [&](double value) {
        return r.bottom() - (value - low) / (high - low) * r.height();
    };

    // The grid and the axes' figures.
    const double valueStep = niceStep(high - low, 5);
    // Starts at the first multiple of the step inside the scale: from -28 in steps of 20, that is
    // -20. Repeated adding can miss zero by a rounding error, so a value that close is drawn as
    // the zero line and written as 0.
    for (double v = std::ceil(low / valueStep) * valueStep; v <= high; v += valueStep) {
        painter.setPen(QPen(std::fabs(v) < valueStep * 1e-9 ? Qt::gray : kGridColor, 0));
        drawGridLines(painter, {QLineF(r.left(), y(v), r.right(), y(v))});
        painter.setPen(Qt::black);
        const QString text = money(std::fabs(v) < valueStep * 1e-9 ? 0.0 : v, 0);
        m_texts.draw(painter,
                     QRectF(area.left(), y(v) - line / 2, r.left() - area.left() - 4, line),
                     Qt::AlignRight | Qt::AlignVCenter, text);
    }
    const double priceStep = niceStep(l.toPrice - l.fromPrice, 6);
    for (double p = std::ceil(l.fromPrice / priceStep) * priceStep; p <= l.toPrice;
         p += priceStep) {
        painter.setPen(QPen(kGridColor, 0));
        drawGridLines(painter, {QLineF(x(p), r.top(), x(p), r.bottom())});
        painter.setPen(Qt::black);
        m_texts.draw(painter, QRectF(x(p) - 40, r.bottom() + 2, 80, line), Qt::AlignCenter,
                     money(p, 0));
    }
    m_texts.draw(painter, QRectF(r.left(), r.bottom() + line + 2, r.width(), line), Qt::AlignCenter,
                 "Fed price, " + l.form + " $/cwt");
    painter.setPen(QPen(Qt::black, 0));
    drawFrame(painter, r);

    // The two paths.
    painter.setPen(QPen(kSellColor, 2, Qt::DashLine));
    painter.drawLine(QPointF(x(l.fromPrice), y(l.sell)), QPointF(x(l.toPrice), y(l.sell)));
    painter.setPen(QPen(kFinishColor, 2));
    drawCurve(painter, QPolygonF{QPointF(x(l.fromPrice), y(l.finishFrom)),
                                 QPointF(x(l.toPrice), y(l.finishTo))});

    // The price in use on the finishing line, and the crossing.
    const double slope = (l.finishTo - l.finishFrom) / (l.toPrice - l.fromPrice);
    const double atPrice = l.finishFrom + slope * (l.price - l.fromPrice);
    painter.setBrush(kFinishColor);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(x(l.price), y(atPrice)), 4, 4);
    // A crossing outside the prices shown isn't drawn, and neither is one that is not a number, as
    // both comparisons then fail.
    if (l.crossing >= l.fromPrice && l.crossing <= l.toPrice) {
        const QPointF at(x(l.crossing), y(l.sell));
        painter.setBrush(kPalette.caution);
        painter.setPen(QPen(Qt::black, 0));
        painter.drawEllipse(at, 5, 5);
        const QString text = "Both pay the same at " + money(l.crossing, 2) + "/cwt";
        QRectF box(at.x() + 8, at.y() - line * 1.4, m_texts.width(painter, text) + 6, line);
        // Near the right edge the label moves to the other side of the dot, keeping its width.
        if (box.right() > r.right()) box.moveRight(at.x() - 8);
        painter.fillRect(box, QColor(255, 255, 255, 220));
        m_texts.draw(painter, box, Qt::AlignCenter, text);
    }

    // The legend above the plot.
    double lx = r.left();
    // Each call moves lx on by the sample, the text and a gap of 12, so the calls must run from
    // left to right, and the closing note starts where the last one ended.
    const auto legend = [&](const QColor& color, Qt::PenStyle style, const QString& text) {
        painter.setPen(QPen(color, 2, style));
        painter.drawLine(QPointF(lx, area.top() + line * 0.7),
                         QPointF(lx + 24, area.top() + line * 0.7));
        painter.setPen(Qt::black);
        m_texts.draw(painter, QPointF(lx + 28, area.top() + line * 0.7 + metrics.ascent() / 2 - 1),
                     text);
        lx += 40 + m_texts.width(painter, text);
    };
    legend(kSellColor, Qt::DashLine, "Sell off grass");
    legend(kFinishColor, Qt::SolidLine, "Finish in the yard");
    m_texts.draw(painter, QPointF(lx, area.top() + line * 0.7 + metrics.ascent() / 2 - 1),
                 "(net return per head)");
    painter.restore();
}

} // namespace herdcalc
