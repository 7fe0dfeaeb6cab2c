/*
 * Places chart labels greedily. The squares around all markers are reserved first; then each label
 * in turn takes the first candidate spot that meets nothing reserved, and is reserved itself. A
 * placed label is not moved again, so the order of the markers decides who gets the nearer spots.
 */
#include "chartlabels.h"

#include <algorithm>
#include <array>

namespace herdcalc {

namespace {

// A rectangle moved inside the plot where it sticks out.
QRectF inside(QRectF box, const QRectF& plot) {
    // Right and bottom are corrected before left and top, so a box larger than the plot ends flush
    // with its left or top edge.
    if (box.right() > plot.right()) box.moveRight(plot.right());
    if (box.left() < plot.left()) box.moveLeft(plot.left());
    if (box.bottom() > plot.bottom()) box.moveBottom(plot.bottom());
    if (box.top() < plot.top()) box.moveTop(plot.top());
    return box;
}

} // namespace

std::vector<QRectF> placeChartLabels(const std::vector<QPointF>& markers,
                                     const std::vector<QSizeF>& sizes, const QRectF& plot,
                                     double markerRadius) {
    std::vector<QRectF> placed;
    // The markers themselves are not to be covered either.
    std::vector<QRectF> taken;
    for (const QPointF& m : markers)
        taken.emplace_back(m.x() - markerRadius, m.y() - markerRadius, 2 * markerRadius,
                           2 * markerRadius);
    // Stops at the shorter list, so the result has one rectangle for each marker that has a size.
    for (size_t i = 0; i < markers.size() && i < sizes.size(); ++i) {
        const QPointF m = markers[i];
        const QSizeF size = sizes[i];
        const double gap = markerRadius + 2;
        // The fallback when none of the 36 candidates is free: the plot's top left corner, taken
        // without the overlap test.
        QRectF best = inside(QRectF(plot.topLeft(), size), plot);
        bool found = false;
        // Nearer spots first: straight above and below, then to the sides,
        // then a line further out each time.
        for (int ring = 0; ring < 6 && !found; ++ring) {
            // With radius 6 and a label 14 high, the gap is 8 and the lift grows 8, 22, 36 and so
            // on.
            const double lift = gap + ring * size.height();
            // These are top left corners and y grows downwards, so a spot above the marker also
            // subtracts the label's height.
            const std::array<QPointF, 6> corners = {
                QPointF(m.x() - size.width() / 2, m.y() - lift - size.height()),
                QPointF(m.x() - size.width() / 2, m.y() + lift),
                QPointF(m.x() + gap, m.y() - lift - size.height()),
                QPointF(m.x() - gap - size.width(), m.y() - lift - size.height()),
                QPointF(m.x() + gap, m.y() + lift),
                QPointF(m.x() - gap - size.width(), m.y() + lift),
            };
            for (const QPointF& corner : corners) {
                // Moved inside before the test, since the move itself can push the box onto a
                // marker or another label.
                const QRectF box = inside(QRectF(corner, size), plot);
                const bool free = std::none_of(taken.begin(), taken.end(), [&box](const QRectF& r) {
                    return r.intersects(box);
                });
                if (free) {
                    best = box;
                    found = true;
                    break;
                }
            }
        }
        placed.push_back(best);
        taken.push_back(best);
    }
    return placed;
}

} // namespace herdcalc
