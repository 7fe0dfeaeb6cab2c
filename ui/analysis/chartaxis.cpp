/*
 * Chooses round tick values for a chart axis and writes them as its labels. setAxisLabels takes
 * its step from niceStep, collects labels and ticks as parallel lists, and changes the axis only
 * where its range or labels differ from them.
 */
#include "chartaxis.h"

#include <QCategoryAxis>
#include <QChart>
#include <algorithm>
#include <cmath>

namespace herdcalc {

double niceStep(double span, int count) {
    // Written as a negation so that a NaN span gets step 1 too, like zero and negative spans.
    if (!(span > 0)) return 1;
    const double rough = span / count;
    // A span of 70 with count 6 gives rough 11.67 and power 10; factor 1 is too small, so the step
    // is 20.
    const double power = std::pow(10, std::floor(std::log10(rough)));
    for (double factor : {1.0, 2.0, 5.0})
        if (factor * power >= rough) return factor * power;
    return 10 * power;
}

void paintPlainBackground(QChart* chart) {
    chart->setBackgroundBrush(Qt::white);
}

void setAxisLabels(QCategoryAxis* axis, double low, double high,
                   const std::function<QString(double value, int decimals)>& text) {
    const double step = niceStep(high - low, 6);
    // Step 0.05 gives 2 decimals. The small addend keeps a power of ten whose logarithm lands just
    // below a whole number from gaining an extra decimal.
    const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
    QStringList labels;
    QList<double> ticks;
    // The tolerance keeps a tick at high that rounding pushes slightly above it. Rounding up a
    // small negative quotient gives negative zero, hence the plain 0 passed to text.
    for (double k = std::ceil(low / step); k * step <= high + step * 1e-9; ++k) {
        // Labels must differ: a tick that rounds to the text of another is left out.
        const QString label = text(k == 0 ? 0 : k * step, decimals);
        if (labels.contains(label)) continue;
        labels << label;
        ticks << k * step;
    }
    if (axis->min() != low || axis->max() != high) {
        axis->setStartValue(low);
        axis->setRange(low, high);
    }
    // Unchanged labels are left alone: laying the axis out again is the
    // chart's dearest step.
    bool same = axis->categoriesLabels() == labels;
    for (qsizetype i = 0; same && i < labels.size(); ++i)
        same = axis->endValue(labels[i]) == ticks[i];
    if (same) return;
    // The old categories go first, because append refuses a label already present or a value not
    // above the last one.
    for (const QString& label : axis->categoriesLabels())
        axis->remove(label);
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (qsizetype i = 0; i < labels.size(); ++i)
        axis->append(labels[i], ticks[i]);
}

} // namespace herdcalc
