// The Season tab's chart: the net return per head against the sale date,
// with the case's day, the best day and the breakeven crossings marked, and
// under it the value and the cost of a pound of the day's gain. Painted by
// hand, so that the screen and a printed page get the same vector drawing.
#pragma once

#include "chartpainting.h"
#include "resulttext.h"
#include "season.h"

#include <QRectF>
#include <QWidget>
#include <optional>

class QPainter;

namespace herdcalc {

class SeasonChart : public QWidget {
    Q_OBJECT
public:
    explicit SeasonChart(QWidget* parent = nullptr);

    // None clears the chart.
    void setFigures(const std::optional<SeasonFigures>& figures, const CalendarDate& start,
                    const TRegionalSettings& regional);
    // The chart in any rectangle of any painter (the screen, a page).
    void paint(QPainter& painter, const QRectF& area) const;

    QSize sizeHint() const override { return {640, 300}; }
    QSize minimumSizeHint() const override { return {320, 150}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<SeasonFigures> m_figures;
    CalendarDate m_start{2026, 1, 1};
    TRegionalSettings m_regional = TRegionalSettings::usEnglish();
    ChartTexts m_texts;
};

} // namespace herdcalc
