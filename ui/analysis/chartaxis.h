// Chart axes whose labels we write ourselves, so that money and numbers
// take the regional form ("$400", "($200)", "0,80"): both the Chart and
// the Risk tab's charts use them; and what every Qt chart of ours shares.
#pragma once

#include <QString>
#include <functional>

class QCategoryAxis;
class QChart;

namespace herdcalc {

// Ticks at 1, 2 or 5 times a power of ten, about `count` of them over the span.
double niceStep(double span, int count);

// The axis covers exactly low to high, with a label at each nice tick;
// text(value, decimals) writes one, decimals enough for the step.
void setAxisLabels(QCategoryAxis* axis, double low, double high,
                   const std::function<QString(double value, int decimals)>& text);

// The chart's background in plain white. The light theme paints it as a
// gradient from white to white, which the raster engine works out pixel by
// pixel on Qt's global thread pool while the window's thread waits: at
// every repaint of the chart, for the same picture.
void paintPlainBackground(QChart* chart);

} // namespace herdcalc
