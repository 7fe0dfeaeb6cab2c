/*
 * Paints grid lines, curves and short texts by faster routes when the painter fills pixels
 * directly, and by the ordinary QPainter calls otherwise. paintsPixels makes that choice for all
 * of them. Curves are thinned by simplifiedCurve on both routes, then cut into pieces on the pixel
 * route only. ChartTexts keeps laid-out texts between calls, and its measuring and drawing share
 * that store, so a text measured first is already laid out when drawn.
 */
#include "chartpainting.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace herdcalc {

namespace {

// The painter fills the pixels of a screen (or an image) at their size:
// what the helpers below do for speed looks the same there. A page, or a
// scaled picture, is drawn as ever.
bool paintsPixels(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    // Transform types are ordered by complexity, so this admits the identity and plain shifts but
    // no scaling or rotation, under which one unit would no longer be one pixel.
    return engine && engine->type() == QPaintEngine::Raster &&
           painter.deviceTransform().type() <= QTransform::TxTranslate;
}

} // namespace

void drawGridLines(QPainter& painter, const QList<QLineF>& lines) {
    if (!paintsPixels(painter)) {
        painter.drawLines(lines);
        return;
    }
    // Across or down, a line is a row or column of pixels filled at once;
    // the raster engine would draw it a pixel at a time. The hint alone is
    // put back: a save and restore of the whole state costs more than the
    // lines.
    const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Rounding must happen in device pixels, while the painter expects its own coordinates. With a
    // shift of 0.5, x 10.7 lies at device 11.2, is floored to 11 and handed back as 10.5.
    const QPointF shift = painter.deviceTransform().map(QPointF(0, 0));
    const auto pixel = [&shift](const QPointF& p) {
        return QPointF(std::floor(p.x() + shift.x()) - shift.x(),
                       std::floor(p.y() + shift.y()) - shift.y());
    };
    const QColor color = painter.pen().color();
    for (const QLineF& line : lines) {
        const QPointF from = pixel(line.p1());
        const QPointF to = pixel(line.p2());
        // The added 1 includes the last pixel: a line from x 10 to 50 fills 41 pixels in a row one
        // pixel high. A slanted line cannot be filled this way and is drawn between pixel centres.
        if (from.y() == to.y() || from.x() == to.x())
            painter.fillRect(
                QRectF(QPointF(std::min(from.x(), to.x()), std::min(from.y(), to.y())),
                       QPointF(std::max(from.x(), to.x()) + 1, std::max(from.y(), to.y()) + 1)),
                color);
        else
            painter.drawLine(from + QPointF(0.5, 0.5), to + QPointF(0.5, 0.5));
    }
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
}

void drawFrame(QPainter& painter, const QRectF& rect) {
    drawGridLines(painter, {QLineF(rect.topLeft(), rect.topRight()),
                            QLineF(rect.topRight(), rect.bottomRight()),
                            QLineF(rect.bottomRight(), rect.bottomLeft()),
                            QLineF(rect.bottomLeft(), rect.topLeft())});
}

QPolygonF simplifiedCurve(const QPolygonF& points, double tolerance) {
    const qsizetype count = points.size();
    if (count < 3) return points;
    std::vector<bool> keep(static_cast<size_t>(count), false);
    // Both ends stay whatever the tolerance, so the curve keeps its full extent.
    keep.front() = keep.back() = true;
    const double most = tolerance * tolerance;
    // Spans still to be examined, kept in a list instead of recursive calls, so a long curve
    // cannot exhaust the call stack.
    std::vector<std::pair<qsizetype, qsizetype>> spans{{0, count - 1}};
    while (!spans.empty()) {
        const auto [first, last] = spans.back();
        spans.pop_back();
        const QPointF origin = points[first];
        const QPointF chord = points[last] - origin;
        const double length = QPointF::dotProduct(chord, chord);
        // Stays at -1 when the span has no inner points, which fails the test against the
        // tolerance and ends the splitting there.
        double farthest = -1;
        qsizetype at = first;
        for (qsizetype i = first + 1; i < last; ++i) {
            const QPointF v = points[i] - origin;
            const double cross = chord.x() * v.y() - chord.y() * v.x();
            // Squared distance from the chord's line, compared with the squared tolerance to avoid
            // a root. For chord (10, 0) and v (4, 3), cross is 30 and 900 / 100 gives 9. If both
            // ends coincide there is no line, so the distance from that point is used instead of
            // dividing by zero.
            const double distance = length > 0 ? cross * cross / length : QPointF::dotProduct(v, v);
            if (distance > farthest) {
                farthest = distance;
                at = i;
            }
        }
        // The farthest point is kept and both halves are examined again; otherwise all inner
        // points of the span are dropped.
        if (farthest > most) {
            keep[static_cast<size_t>(at)] = true;
            spans.emplace_back(first, at);
            spans.emplace_back(at, last);
        }
    }
    QPolygonF kept;
    for (qsizetype i = 0; i < count; ++i)
        if (keep[static_cast<size_t>(i)]) kept << points[i];
    return kept;
}

void drawCurve(QPainter& painter, const QPolygonF& points) {
    if (points.size() < 2) return;
    const QPolygonF curve = simplifiedCurve(points);
    if (!paintsPixels(painter)) {
        painter.drawPolyline(curve);
        return;
    }
    // Cut where x passes each 64 pixels: the pieces meet in a straight
    // line, so flat caps leave neither a gap nor an overlap between them.
    constexpr double kPieceWidth = 64;
    painter.save();
    QPen pen = painter.pen();
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    QPolygonF piece{curve.front()};
    double pieceStart = curve.front().x();
    for (qsizetype i = 1; i < curve.size(); ++i) {
        QPointF from = curve[i - 1];
        const QPointF to = curve[i];
        // One long segment may need several cuts: from x 0 to 150 it is cut at 64 and 128, and the
        // last 22 stay in the open piece. The first condition keeps the divisor below positive, so
        // vertical or backward segments are not cut.
        while (to.x() > from.x() && to.x() - pieceStart > kPieceWidth) {
            pieceStart += kPieceWidth;
            const QPointF cut =
                from + (to - from) * ((pieceStart - from.x()) / (to.x() - from.x()));
            piece << cut;
            painter.drawPolyline(piece);
            // The next piece starts at the very point where the last one ended, so the two join.
            piece = {cut};
            from = cut;
        }
        piece << to;
    }
    if (piece.size() > 1) painter.drawPolyline(piece);
    painter.restore();
}

// ---- Texts -------------------------------------------------------------------------------

const QStaticText* ChartTexts::laidOut(const QPainter& painter, const QString& text) const {
    // Null tells the callers to measure or draw with the painter's ordinary text calls.
    if (!paintsPixels(painter)) return nullptr;
    // Layouts hold for one font only, so a font change empties the store. The size limit does the
    // same, so changing figures cannot make it grow without end.
    if (!m_font || painter.font() != *m_font || m_texts.size() > 512) {
        m_font = painter.font();
        m_ascent = QFontMetricsF(*m_font).ascent();
        m_texts.clear();
    }
    auto found = m_texts.find(text);
    if (found == m_texts.end()) {
        QStaticText laid(text);
        // Keeps a text that looks like markup from being read as rich text.
        laid.setTextFormat(Qt::PlainText);
        // Laid out for the identity transform, which also serves the shifts that paintsPixels
        // admits.
        laid.prepare(QTransform(), *m_font);
        found = m_texts.insert(text, laid);
    }
    // Points into the hash, so it must be used before the next lookup, which may insert or clear.
    return &*found;
}

double ChartTexts::width(const QPainter& painter, const QString& text) const {
    if (const QStaticText* laid = laidOut(painter, text)) return laid->size().width();
    return QFontMetricsF(painter.font()).horizontalAdvance(text);
}

void ChartTexts::draw(QPainter& painter, const QRectF& box, int alignment,
                      const QString& text) const {
    const QStaticText* laid = laidOut(painter, text);
    if (!laid) {
        painter.drawText(box, alignment, text);
        return;
    }
    const QSizeF size = laid->size();
    // Without a right or centre flag the text starts at the left; y below likewise falls back to
    // the top. A text 30 wide centred in a box from 0 to 100 starts at 35.
    const double x = alignment & Qt::AlignRight     ? box.right() - size.width()
                     : alignment & Qt::AlignHCenter ? box.center().x() - size.width() / 2
                                                    : box.left();
    const double y = alignment & Qt::AlignBottom    ? box.bottom() - size.height()
                     : alignment & Qt::AlignVCenter ? box.center().y() - size.height() / 2
                                                    : box.top();
    painter.drawStaticText(QPointF(x, y), *laid);
}

void ChartTexts::draw(QPainter& painter, const QPointF& baseline, const QString& text) const {
    const QStaticText* laid = laidOut(painter, text);
    if (!laid) {
        painter.drawText(baseline, text);
        return;
    }
    // drawStaticText takes the top left corner, not the baseline: baseline y 100 with ascent 12
    // gives 88. The ascent is current only because laidOut ran first with this painter's font.
    painter.drawStaticText(baseline - QPointF(0, m_ascent), *laid);
}

} // namespace herdcalc
