// Drawing helpers for the charts we paint by hand (Season, Feedyard): the
// same picture at a fraction of the raster engine's work, so that a key
// with such a tab in front does not wait for its chart.
#pragma once

#include <QFont>
#include <QHash>
#include <QLineF>
#include <QList>
#include <QPolygonF>
#include <QStaticText>
#include <optional>

class QPainter;
class QRectF;

namespace herdcalc {

// Hairlines of the grid or a frame, drawn crisp on the screen: the whole
// pixel row or column they fall in, without antialiasing (a page draws
// them as hairlines, as ever). An antialiased hairline at a fraction of a
// pixel is blended one pixel at a time, a tenth of a millisecond for a
// chart's grid.
void drawGridLines(QPainter& painter, const QList<QLineF>& lines);
void drawFrame(QPainter& painter, const QRectF& rect);

// A curve along x with the points left out that lie within `tolerance` of
// the line through their neighbours kept (Douglas and Peucker), so that it
// strokes in a fraction of the time and looks the same: a day a point
// gives hundreds of points on a straight stretch.
QPolygonF simplifiedCurve(const QPolygonF& points, double tolerance = 0.25);

// A curve (or a line) along x in the painter's pen, simplified, with flat
// ends. On the screen it is stroked in pieces 64 pixels wide: the raster
// engine fills a stroke keeping each pixel row's cells in a list it walks
// from the start for every cell, so a long, gently sloping line costs the
// square of its width, and the pieces keep that small.
void drawCurve(QPainter& painter, const QPolygonF& points);

// The one-line texts of a chart (axis figures, months, the legend, marks),
// each laid out once for its font and kept: a key repaints a chart with
// mostly the same words, and laying them out again took a fifth of its
// paint. On a page they are measured and drawn as ever.
class ChartTexts {
public:
    double width(const QPainter& painter, const QString& text) const;
    // As QPainter::drawText(box, alignment, text) draws one line.
    void draw(QPainter& painter, const QRectF& box, int alignment, const QString& text) const;
    // As QPainter::drawText(baseline, text).
    void draw(QPainter& painter, const QPointF& baseline, const QString& text) const;

private:
    const QStaticText* laidOut(const QPainter& painter, const QString& text) const;

    mutable std::optional<QFont> m_font; // the texts' font, none before the first
    mutable double m_ascent = 0;         // of m_font: from a laid-out line's top to its baseline
    mutable QHash<QString, QStaticText> m_texts;
};

} // namespace herdcalc
