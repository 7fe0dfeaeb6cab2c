// The Feedyard tab's chart: net return per head of both paths against the
// fed price, the price the settings use marked and the crossing (the fed
// price where both pay the same) labelled. Painted by hand, so that the
// screen and a printed page get the same vector drawing.
#pragma once

#include "chartpainting.h"
#include "resulttext.h"

#include <QRectF>
#include <QWidget>
#include <optional>

class QPainter;

namespace herdcalc {

// Both lines are straight in the fed price: two ends give them.
struct FeedyardLines {
    double fromPrice = 0;
    double toPrice = 0;
    double sell = 0; // the same at every fed price
    double finishFrom = 0;
    double finishTo = 0;
    double price = 0;    // the fed price in the settings
    double crossing = 0; // where both pay the same
    QString form;        // "live" or "dressed"
};

class FeedyardChart : public QWidget {
    Q_OBJECT
public:
    explicit FeedyardChart(QWidget* parent = nullptr);

    void setLines(const std::optional<FeedyardLines>& lines, const TRegionalSettings& regional);
    void paint(QPainter& painter, const QRectF& area) const;

    QSize sizeHint() const override { return {560, 280}; }
    QSize minimumSizeHint() const override { return {300, 160}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<FeedyardLines> m_lines;
    TRegionalSettings m_regional = TRegionalSettings::usEnglish();
    ChartTexts m_texts;
};

} // namespace herdcalc
