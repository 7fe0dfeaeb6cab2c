/*
 * Draws a risk run as a three-colour bar, a chart of the net return and bars inside table cells.
 * The chart creates its fixed series once and keeps a copy of the last result, so a change of
 * kind, choice or result comes down to storing it and calling draw, which sets visibility, points
 * and axes afresh. Protection curves are added as results need them and are hidden, not deleted,
 * when a later result has fewer. The stoplight likewise stores its shares and repaints, while the
 * cell bars take their figures from the model at each paint.
 */
#include "riskcharts.h"

#include "chartaxis.h"
#include "widgettext.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <cmath>

namespace herdcalc {

namespace {

const QColor kRed = kPalette.loss;
const QColor kYellow = kPalette.caution;
const QColor kGreen = kPalette.profit;
const QColor kBlue = kPalette.caseOnScreen;

} // namespace

// ---- Stoplight --------------------------------------------------------------

StoplightBar::StoplightBar(QWidget* parent) : QWidget(parent) {
    setObjectName("riskStoplight");
    setAccessibleName("Stoplight");
    setMinimumHeight(18);
}

// Stores the shares as given, without checking their range or sum; the painting relies on both.
// update() only schedules the repaint.
void StoplightBar::setChances(double loss, double shortOfTarget, double meets,
                              const QString& description) {
    m_loss = loss;
    m_short = shortOfTarget;
    m_meets = meets;
    setToolTip(description);
    setAccessibleDescription(description);
    update();
}

void StoplightBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Half a pixel in on each side, so that the one-pixel outline falls inside the widget instead
    // of being cut at its edges.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    double x = area.left();
    // The parts are laid end to end from the left: chances of 0.2, 0.3 and 0.5 on a width of 300
    // take 60, 90 and 150, starting 0, 60 and 150 along.
    for (const auto& [share, colour] :
         {std::pair{m_loss, kRed}, std::pair{m_short, kYellow}, std::pair{m_meets, kGreen}}) {
        const double width = share * area.width();
        painter.fillRect(QRectF(x, area.top(), width, area.height()), colour);
        x += width;
    }
    // The outline comes last, or the fills would cover its inner half.
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(area);
}

// ---- Histogram and cumulative curve -----------------------------------------

RiskChart::RiskChart(QWidget* parent) : QChartView(parent) {
    setObjectName("riskChart");
    setAccessibleName("Chart of the net return per head over the draws");
    setRenderHint(QPainter::Antialiasing, false); // bars and straight lines only
    auto* chart = new QChart;
    paintPlainBackground(chart);
    chart->legend()->hide();
    chart->legend()->setAlignment(Qt::AlignRight); // beside the curves: the height is the plot's
    // The two edge lines only carry the outlines of the areas and are not added to the chart
    // themselves; draw replaces their points and the areas follow.
    m_lossEdge = new QLineSeries(chart);
    m_profitEdge = new QLineSeries(chart);
    m_losses = new QAreaSeries(m_lossEdge);
    m_profits = new QAreaSeries(m_profitEdge);
    m_losses->setColor(kRed);
    m_losses->setBorderColor(kRed.darker());
    m_profits->setColor(kGreen);
    m_profits->setBorderColor(kGreen.darker());
    m_cumulative = new QLineSeries(chart);
    m_cumulative->setPen(QPen(kBlue, 2));
    m_zero = new QLineSeries(chart);
    m_zero->setPen(QPen(Qt::black, 1, Qt::DashLine));
    m_caseLine = new QLineSeries(chart);
    // Flat ends: square ones would join the dots into dashes.
    m_caseLine->setPen(QPen(kBlue, 2, Qt::DotLine, Qt::FlatCap));
    m_x = new QCategoryAxis(chart);
    m_y = new QCategoryAxis(chart);
    // The lines are named under the chart, where a narrow window cannot cut them.
    m_x->setTitleText("Net return (loss) per head");
    // The axes must belong to the chart before a series can be attached to them, and so must the
    // series.
    chart->addAxis(m_x, Qt::AlignBottom);
    chart->addAxis(m_y, Qt::AlignLeft);
    for (QAbstractSeries* series : std::initializer_list<QAbstractSeries*>{
             m_losses, m_profits, m_cumulative, m_zero, m_caseLine}) {
        chart->addSeries(series);
        series->attachAxis(m_x);
        series->attachAxis(m_y);
    }
    // The view's own first chart is released, not deleted, by setChart.
    QChart* first = this->chart();
    setChart(chart);
    delete first;
}

void RiskChart::setKind(Kind kind) {
    m_kind = kind;
    draw();
}

// Takes copies of the result and the regional settings, so that a later change of kind or choice
// can redraw without another run.
void RiskChart::showResult(const RiskResult& result, const TRegionalSettings& regional,
                           const QString& title, const QStringList& names) {
    m_result = result;
    m_regional = regional;
    m_names = names;
    // The choice carries over to a new result while it still exists there; choice 3 with two
    // protections left falls back to 0, the unprotected sale.
    if (m_choice > static_cast<int>(result.protections.size())) m_choice = 0;
    chart()->setTitle(title);
    // A curve for each protection, beside the unprotected one.
    while (m_protectedCurves.size() < result.protections.size()) {
        // The list only grows, and a curve keeps its place in it: entry k shows protection k of
        // whichever result is current.
        auto* curve = new QLineSeries(chart());
        curve->setPen(QPen(kPalette.protections[m_protectedCurves.size() % 4], 2));
        chart()->addSeries(curve);
        curve->attachAxis(m_x);
        curve->attachAxis(m_y);
        m_protectedCurves.push_back(curve);
    }
    m_cumulative->setName("No protection");
    // Each protection keeps its own colour whichever others are drawn.
    static const QStringList kinds{"LRP", "Put", "Fence", "Forward contract"};
    for (size_t k = 0; k < m_protectedCurves.size(); ++k) {
        // value() gives an empty name past the end of the list, so curves left over from a longer
        // result do no harm here. A name not among the kinds gets index -1, raised to 0, the first
        // colour; "Fence" gets index 2 whatever its place in the result.
        const QString name = names.value(static_cast<int>(k));
        m_protectedCurves[k]->setName(name);
        m_protectedCurves[k]->setPen(
            QPen(kPalette.protections[std::max<qsizetype>(0, kinds.indexOf(name)) % 4], 2));
    }
    draw();
}

// Not checked here: draw shows the unprotected histogram for a choice the result does not have,
// and showResult resets one that is too high.
void RiskChart::setChoice(int choice) {
    m_choice = choice;
    draw();
}

void RiskChart::clearResult() {
    m_result.reset();
    draw();
}

// Visibility is settled first, so that without a result everything is hidden before the early
// return. Then come the points of the kind in view, and last the range, which depends on them.
void RiskChart::draw() {
    const bool histogram = m_kind == Kind::Histogram;
    for (QAbstractSeries* series : std::initializer_list<QAbstractSeries*>{m_losses, m_profits})
        series->setVisible(histogram && m_result);
    m_cumulative->setVisible(!histogram && m_result);
    const size_t protections = m_result ? m_result->protections.size() : 0;
    // The count is 0 without a result, so this hides the curves then as well as those beyond the
    // current protections.
    for (size_t k = 0; k < m_protectedCurves.size(); ++k)
        m_protectedCurves[k]->setVisible(!histogram && k < protections);
    m_zero->setVisible(bool(m_result));
    m_caseLine->setVisible(bool(m_result));
    // The legend names the curves when there is more than one to tell apart.
    chart()->legend()->setVisible(!histogram && protections > 0);
    // Done after the setVisible calls above, because showing a series shows its legend marker
    // again.
    for (QAbstractSeries* unnamed :
         std::initializer_list<QAbstractSeries*>{m_losses, m_profits, m_zero, m_caseLine})
        for (QLegendMarker* marker : chart()->legend()->markers(unnamed))
            marker->setVisible(false);
    if (!m_result) return;
    // The histogram of the choice in view: the unprotected sale's, or a
    // protection's (its figures, drawn over the same draws).
    RiskResult r = *m_result;
    // Choices count from 1 and the vector from 0, so choice 2 reads protections[1]. Only the
    // histogram's fields are swapped, in a local copy; the number of draws and the case's net
    // return stay those of the run.
    if (m_choice > 0 && m_choice <= static_cast<int>(protections)) {
        const ProtectionFigures& chosen = r.protections[static_cast<size_t>(m_choice - 1)];
        r.histogramFrom = chosen.histogramFrom;
        r.histogramWidth = chosen.histogramWidth;
        r.histogram = chosen.histogram;
    }
    const double width = r.histogramWidth;
    double low = r.histogramFrom;
    double high = r.histogramFrom + kHistogramBins * width;
    double top = 100;
    if (histogram) {
        // Each bin a step of the outline, losses and profits apart (0 is an
        // edge between bins whenever both are drawn).
        QList<QPointF> losses;
        QList<QPointF> profits;
        // Starts at 1 so that the axis has a height even if every bin is empty.
        int64_t tallest = 1;
        for (int64_t count : r.histogram)
            tallest = std::max(tallest, count);
        for (int b = 0; b < kHistogramBins; ++b) {
            const double from = r.histogramFrom + b * width;
            // The bin's share of the draws in percent: 2,500 of 100,000 draws stand 2.5 high.
            const double share = 100.0 * r.histogram[b] / r.draws;
            // The bin's middle picks the side, not its edge, which rounding could put a hair off
            // 0: the bin from -10 to 0 has its middle at -5 and is a loss, the next one at 5 a
            // profit.
            QList<QPointF>& side = from + width / 2 < 0 ? losses : profits;
            side << QPointF(from, 0) << QPointF(from, share) << QPointF(from + width, share)
                 << QPointF(from + width, 0);
        }
        m_lossEdge->replace(losses);
        m_profitEdge->replace(profits);
        // A tenth of headroom: a tallest bin of 8 % gives an axis up to 8.8 %.
        top = 100.0 * tallest / r.draws * 1.1;
        m_y->setTitleText("% of draws");
    } else {
        const auto curveOf = [](const std::vector<double>& cumulative) {
            QList<QPointF> curve;
            // The values are taken as ascending quantiles at even steps: with 101 of them, the one
            // at index 50 is drawn at 50 %. At least two are needed, since the step divides by the
            // size less one.
            for (size_t k = 0; k < cumulative.size(); ++k)
                curve << QPointF(cumulative[k], 100.0 * k / (cumulative.size() - 1));
            return curve;
        };
        m_cumulative->replace(curveOf(r.cumulative));
        low = r.cumulative.front();
        high = r.cumulative.back();
        // The range is widened to take in each protection's curve, since a protection can move
        // either end.
        for (size_t k = 0; k < protections; ++k) {
            m_protectedCurves[k]->replace(curveOf(r.protections[k].cumulative));
            low = std::min(low, r.protections[k].cumulative.front());
            high = std::max(high, r.protections[k].cumulative.back());
        }
        m_y->setTitleText("% at or below");
    }
    // Draws that all gave the same return leave no width, so the axis gets a span of 1.
    if (high <= low) high = low + 1;
    // Both marks must be in view even when no draw came near them: draws from 20 to 90 with a case
    // at 50 still start the axis at 0.
    low = std::min(low, std::min(0.0, r.caseNetReturn));
    high = std::max(high, std::max(0.0, r.caseNetReturn));
    // The marks run the full height, so they wait until the kind has set top.
    m_zero->replace({{0, 0}, {0, top}});
    m_caseLine->replace({{r.caseNetReturn, 0}, {r.caseNetReturn, top}});
    const TRegionalSettings& rs = m_regional;
    setAxisLabels(m_x, low, high, [&](double value, int decimals) {
        return qs(moneyText(value, 0, decimals, rs));
    });
    setAxisLabels(m_y, 0, top, [&](double value, int decimals) {
        return qs(numberText(value, 0, decimals, rs)) + " %";
    });
}

// ---- Drivers ------------------------------------------------------------------

void TornadoDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    // The ordinary cell goes first, background and selection included, so that the bar lies over
    // it.
    QStyledItemDelegate::paint(painter, option, index);
    // A row without a low end has no bar and keeps its plain cell; the other roles are read only
    // after this test.
    const QVariant low = index.data(LowRole);
    if (!low.isValid()) return;
    const double high = index.data(HighRole).toDouble();
    const double centre = index.data(CentreRole).toDouble();
    // The floor avoids a division by 0 when no driver moves the net return.
    const double scale = std::max(1e-9, index.data(ScaleRole).toDouble());
    const QRectF cell = QRectF(option.rect).adjusted(4, 4, -4, -4);
    const double middle = cell.center().x();
    // The scale spans half the cell: with a centre of 50, a scale of 40 and a cell 200 wide, a
    // value of 70 lies 50 to the right of the middle.
    auto xOf = [&](double value) { return middle + (value - centre) / scale * cell.width() / 2; };
    painter->save();
    // Each end's bar from the centre: red where the input lowers the net
    // return, green where it raises it.
    for (double end : {low.toDouble(), high}) {
        // Each end is coloured by its own side of the centre, so the low input may well have the
        // green bar. If both ends fall on one side, the bars overlap from the middle.
        const double x = xOf(end);
        painter->fillRect(
            QRectF(std::min(x, middle), cell.top(), std::fabs(x - middle), cell.height()),
            end < centre ? kRed.lighter(130) : kGreen.lighter(130));
    }
    painter->setPen(option.palette.color(QPalette::Text));
    // Runs the cell's full height, past the bar's inset, so that the centre lines of neighbouring
    // rows join.
    painter->drawLine(QPointF(middle, option.rect.top()), QPointF(middle, option.rect.bottom()));
    painter->restore();
}

} // namespace herdcalc
