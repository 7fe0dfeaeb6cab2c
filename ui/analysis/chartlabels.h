// Places the labels of a chart's markers so that none covers another or
// leaves the plot: each tries spots near its marker (above, below, to the
// sides, then further away) and takes the first that is free.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <vector>

namespace herdcalc {

// The label rectangles for markers at these points, in their order (the
// first placed first); a label larger than the plot is put at its top left.
std::vector<QRectF> placeChartLabels(const std::vector<QPointF>& markers,
                                     const std::vector<QSizeF>& sizes, const QRectF& plot,
                                     double markerRadius = 6);

} // namespace herdcalc
