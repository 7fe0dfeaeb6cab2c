/*
 * Draws a season of sale dates as two plots stacked over one day axis, net return above and a
 * pound's value and cost below. setFigures stores the figures, start date and regional form and
 * asks for a repaint; paintEvent then clears the widget and hands its whole rectangle to paint,
 * which changes none of that state. Inside paint, a Plot for each panel turns days and values into
 * points. Later drawing lies over earlier, so the order of the steps shows on screen.
 */
#include "seasonchart.h"

#include "chartaxis.h"
#include "chartpainting.h"
#include "widgettext.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace herdcalc {

namespace {

const QColor kNetReturnColor(0x1F, 0x4E, 0x9A);
const QColor kValueColor(0x2E, 0x8B, 0x57);
const QColor kCostColor(0xD2, 0x69, 0x1E);
const QColor kCaseColor(0x60, 0x60, 0x60);
const QColor kBestColor(0x00, 0x80, 0x00);
const QColor kBreakevenColor(0xB0, 0x00, 0x00);
const QColor kGridColor(0xE0, 0xE0, 0xE0);

// Maps days and values into a plot rectangle.
struct Plot {
    QRectF rect;
    double firstDay;
    double lastDay;
    double low;
    double high;
    double x(double day) const {
        return rect.left() + (day - firstDay) / (lastDay - firstDay) * rect.width();
    }
    // Painter coordinates grow downwards, so low lands on the bottom edge and high on the top. The
    // two must differ, which is why a range comes from padded or is fixed at 0 to 1.
    double y(double value) const {
        return rect.bottom() - (value - low) / (high - low) * rect.height();
    }
};

// A span with some room above and below, never empty.
std::pair<double, double> padded(double low, double high) {
    // A flat range gets a tenth of its size each way, but at least 1: 0 to 0 becomes -1 to 1, and
    // 50 to 50 becomes 45 to 55.
    if (!(high > low)) {
        const double room = std::max(1.0, std::fabs(low) * 0.1);
        return {low - room, high + room};
    }
    const double room = (high - low) * 0.06;
    return {low - room, high + room};
}

void drawValueAxis(QPainter& painter, const ChartTexts& texts, const Plot& plot,
                   const QString& title, const std::function<QString(double, int)>& text) {
    const QFontMetricsF metrics(painter.font());
    // The decimals follow from this step: 20 gives none, 0.5 needs one but is raised to two, and
    // 0.005 gives three.
    const double step = niceStep(plot.high - plot.low, 5);
    // Dollars whole, cents as cents.
    const int decimals =
        step >= 1 ? 0 : std::max(2, static_cast<int>(std::ceil(-std::log10(step))));
    // Lines fall on multiples of the step: from -6 to 106 by 20 they run from 0 to 100. The small
    // allowance keeps a line at the very top that rounding in the repeated additions would push
    // just past it.
    for (double v = std::ceil(plot.low / step) * step; v <= plot.high + step * 1e-9; v += step) {
        const double y = plot.y(v);
        painter.setPen(QPen(std::fabs(v) < step * 1e-9 ? Qt::gray : kGridColor, 0));
        drawGridLines(painter, {QLineF(plot.rect.left(), y, plot.rect.right(), y)});
        painter.setPen(Qt::black);
        const QString label = text(std::fabs(v) < step * 1e-9 ? 0.0 : v, decimals);
        const double width = texts.width(painter, label);
        texts.draw(painter,
                   QRectF(plot.rect.left() - 4 - width - 2, y - metrics.height() / 2, width + 2,
                          metrics.height()),
                   Qt::AlignRight | Qt::AlignVCenter, label);
    }
    // The title upright along the left edge.
    painter.save();
    // paint reserves its left margin with the same sample text, which leaves the title 4 units in
    // from the area's edge. Change the sample in both places, or the title shifts against the
    // margin.
    painter.translate(plot.rect.left() - texts.width(painter, "($00,000)") - 10 -
                          metrics.height() / 2,
                      plot.rect.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-plot.rect.height() / 2, -metrics.height() / 2, plot.rect.height(),
                            metrics.height()),
                     Qt::AlignCenter, title);
    painter.restore();
}

// A label beside a marker, moved down a line while it would cover one drawn before.
void placeLabel(QPainter& painter, const ChartTexts& texts, std::vector<QRectF>& taken,
                const QRectF& plot, double x, double y, const QString& text, const QColor& color) {
    const QFontMetricsF metrics(painter.font());
    QRectF box(x + 3, y, texts.width(painter, text) + 4, metrics.height());
    if (box.right() > plot.right()) box.moveRight(x - 3);
    if (box.left() < plot.left()) box.moveLeft(plot.left());
    // The search ends after six moves and takes the place it has reached, so a crowd of labels
    // cannot hold up the drawing.
    for (int tries = 0; tries < 6; ++tries) {
        const bool collides = std::any_of(taken.begin(), taken.end(),
                                          [&box](const QRectF& r) { return r.intersects(box); });
        if (!collides) break;
        box.translate(0, metrics.height());
    }
    // Staying inside the plot is settled last and wins over keeping clear of other labels.
    if (box.bottom() > plot.bottom()) box.moveBottom(plot.bottom());
    taken.push_back(box);
    painter.fillRect(box, QColor(255, 255, 255, 220));
    painter.setPen(color);
    texts.draw(painter, box, Qt::AlignCenter, text);
}

} // namespace

SeasonChart::SeasonChart(QWidget* parent) : QWidget(parent) {
    setObjectName("seasonChart");
    setAccessibleName("Net return per head by sale date");
    // Qt no longer clears the background before a paint event, so paintEvent has to cover the
    // whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SeasonChart::setFigures(const std::optional<SeasonFigures>& figures, const CalendarDate& start,
                             const TRegionalSettings& regional) {
    m_figures = figures;
    m_start = start;
    m_regional = regional;
    update();
}

void SeasonChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter, QRectF(rect()));
}

void SeasonChart::paint(QPainter& painter, const QRectF& area) const {
    painter.save();
    const QFontMetricsF metrics(painter.font());
    const double line = metrics.height();
    if (!m_figures || m_figures->lastDay < 1) {
        painter.setPen(Qt::gray);
        painter.drawText(area, Qt::AlignCenter, "No season to chart.");
        painter.restore();
        return;
    }
    const SeasonFigures& f = *m_figures;
    const double left = area.left() + m_texts.width(painter, "($00,000)") + 14 + line;
    const double right = area.right() - 10;
    const double top = area.top() + line * 1.6;       // the legend above
    const double bottom = area.bottom() - line * 1.6; // the months below
    const double gap = line * 1.2;
    const double height = bottom - top - gap;
    // Day 0 is left out of a longer season, but a season of one day starts at 0, so that the axis
    // runs from 0 to 1 instead of having no width to divide by.
    const double firstDay = f.lastDay > 1 ? 1 : 0;

    auto money = [this](double v, int decimals) {
        return qs(moneyText(v, 0, decimals, m_regional));
    };

    // The legend.
    struct Entry {
        QColor color;
        const char* text;
    };
    double x = left;
    for (const Entry& entry :
         {Entry{kNetReturnColor, "net return per head"},
          Entry{kValueColor, "value of a lb of the day's gain"}, Entry{kCostColor, "its cost"}}) {
        painter.setPen(QPen(entry.color, 2));
        painter.drawLine(QPointF(x, area.top() + line * 0.7),
                         QPointF(x + 18, area.top() + line * 0.7));
        painter.setPen(Qt::black);
        m_texts.draw(painter, QPointF(x + 22, area.top() + metrics.ascent() + line * 0.2),
                     entry.text);
        x += 22 + m_texts.width(painter, entry.text) + 16;
    }

    // Net return per head.
    const auto days = f.netReturn.begin() + static_cast<std::ptrdiff_t>(firstDay);
    // netReturn is indexed by the day itself, day 0 included, so it must reach index lastDay;
    // daily, further down, starts at day 1.
    const auto [lowest, highest] = std::minmax_element(days, f.netReturn.end());
    // Zero is kept in the range because the breakeven dots sit on its line: returns of 40 to 90
    // give 0 to 90, padded to -5.4 and 95.4.
    const auto [low, high] = padded(std::min(0.0, *lowest), std::max(0.0, *highest));
    const Plot upper{QRectF(QPointF(left, top), QPointF(right, top + height * 0.62)), firstDay,
                     static_cast<double>(f.lastDay), low, high};
    // In the currency the figures show.
    const QString currency = qs(m_regional.currencySymbol);
    drawValueAxis(painter, m_texts, upper, currency + " per head", money);
    QPolygonF curve;
    for (int t = static_cast<int>(firstDay); t <= f.lastDay; ++t)
        curve << QPointF(upper.x(t), upper.y(f.netReturn[static_cast<size_t>(t)]));
    painter.setPen(QPen(kNetReturnColor, 2));
    drawCurve(painter, curve);

    // Marks: the case's day, the best day, the breakevens.
    std::vector<QRectF> taken;
    auto dayMark = [&](int day, const QColor& color, Qt::PenStyle style, const QString& text) {
        const double mx = upper.x(day);
        painter.setPen(QPen(color, 1.5, style));
        painter.drawLine(QPointF(mx, upper.rect.top()), QPointF(mx, upper.rect.bottom()));
        placeLabel(painter, m_texts, taken, upper.rect, mx, upper.rect.top() + 2, text, color);
    };
    // The best day is marked first, so its label keeps the top spot and those of the case's day
    // and the breakevens move down if they would touch it.
    dayMark(f.bestDay, kBestColor, Qt::SolidLine, "best day " + QString::number(f.bestDay));
    if (f.caseDay)
        dayMark(*f.caseDay, kCaseColor, Qt::DashLine, "case's day " + QString::number(*f.caseDay));
    for (double crossing : f.breakevens) {
        const QPointF at(upper.x(crossing), upper.y(0));
        painter.setPen(kBreakevenColor);
        painter.setBrush(kBreakevenColor);
        painter.drawEllipse(at, 3.5, 3.5);
        painter.setBrush(Qt::NoBrush);
        placeLabel(painter, m_texts, taken, upper.rect, at.x(), at.y() + 4, "breakeven",
                   kBreakevenColor);
    }

    // Value and cost of a pound of the day's gain, over the middle of their
    // values (a day of almost no gain would make one of them soar).
    std::vector<double> margins;
    // Days with only one of the two figures have no say in the scale, though that figure is still
    // drawn.
    for (const GainMargin& m : f.daily)
        if (m.value && m.cost) {
            margins.push_back(*m.value);
            margins.push_back(*m.cost);
        }
    const Plot lower{QRectF(QPointF(left, upper.rect.bottom() + gap), QPointF(right, bottom)),
                     firstDay, static_cast<double>(f.lastDay), 0, 1};
    Plot perLb = lower;
    if (!margins.empty()) {
        std::sort(margins.begin(), margins.end());
        // A fiftieth of the sorted values is dropped at each end: of 200, indexes 4 and 195 set
        // the range. Below 50 values nothing is dropped.
        const double from = margins[margins.size() / 50];
        const double to = margins[margins.size() - 1 - margins.size() / 50];
        std::tie(perLb.low, perLb.high) = padded(std::min(0.0, from), to);
    }
    drawValueAxis(painter, m_texts, perLb, currency + " per lb", money);
    painter.save();
    // The dropped extremes are still drawn and could run over the upper plot and the month labels
    // without this clip; the restore lifts it before those labels.
    painter.setClipRect(perLb.rect);
    for (const auto& [color, value] :
         {std::pair{kValueColor, &GainMargin::value}, std::pair{kCostColor, &GainMargin::cost}}) {
        // Broken where a day has no figure.
        painter.setPen(QPen(color, 1.5));
        QPolygonF run;
        // Goes one step past the last day, where v is null, so that a run still open at the end is
        // drawn too. With no figure on day 4 of 6, days 1 to 3 and 5 to 6 become two lines; a lone
        // day draws nothing.
        for (int t = 1; t <= f.lastDay + 1; ++t) {
            const std::optional<double>* v =
                t <= f.lastDay ? &(f.daily[static_cast<size_t>(t - 1)].*value) : nullptr;
            if (v && *v) {
                run << QPointF(perLb.x(t), perLb.y(**v));
                continue;
            }
            if (run.size() > 1) drawCurve(painter, run);
            run.clear();
        }
    }
    painter.restore();

    // The months along the bottom, the year at January and at the first.
    painter.setPen(Qt::black);
    bool first = true;
    double labelsEnd = area.left();
    for (int t = static_cast<int>(firstDay); t <= f.lastDay; ++t) {
        const CalendarDate date = addDays(m_start, t);
        // Ticks go on the first plotted day and on each first of a month. If plotting begins on 15
        // April 2026, that tick gets day, month and year, and the next ones the bare month until
        // January.
        if (date.day != 1 && !first) continue;
        const double mx = upper.x(t);
        painter.setPen(kGridColor);
        drawGridLines(painter, {QLineF(mx, upper.rect.bottom(), mx, upper.rect.bottom() + 4),
                                QLineF(mx, perLb.rect.bottom(), mx, perLb.rect.bottom() + 4)});
        QString text = qs(m_regional.monthAbbreviations[static_cast<size_t>(date.month - 1)]);
        if (first || date.month == 1) text += " " + QString::number(date.year);
        if (first && date.day != 1) text = QString::number(date.day) + " " + text;
        painter.setPen(Qt::black);
        const double width = m_texts.width(painter, text) + 2;
        // The tick stays even when its label is left out for lack of room.
        if (mx + width <= area.right() && mx >= labelsEnd) {
            m_texts.draw(painter, QRectF(mx, perLb.rect.bottom() + 4, width, line), Qt::AlignLeft,
                         text);
            labelsEnd = mx + width + 4;
        }
        first = false;
    }
    painter.setPen(QPen(Qt::gray, 0));
    drawFrame(painter, upper.rect);
    drawFrame(painter, perLb.rect);
    painter.restore();
}

} // namespace herdcalc
