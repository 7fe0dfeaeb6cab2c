// The pictures of a risk run: the stoplight bar (the chance of a loss, of a
// return short of the target, of meeting it), the histogram or cumulative
// curve of the net return per head, and the bars of the drivers table.
#pragma once

#include "risk.h"

#include <QChartView>
#include <QStyledItemDelegate>
#include <QWidget>

class QAreaSeries;
class QCategoryAxis;
class QLineSeries;

namespace herdcalc {

// Red for the chance of a loss, yellow of a return between 0 and the
// target, green of meeting it; widths in proportion.
class StoplightBar : public QWidget {
    Q_OBJECT
public:
    explicit StoplightBar(QWidget* parent = nullptr);
    // Chances from 0 to 1; they add up to 1. The description says them in
    // words (the tooltip and what a screen reader reads).
    void setChances(double loss, double shortOfTarget, double meets, const QString& description);
    double loss() const { return m_loss; }
    double shortOfTarget() const { return m_short; }
    double meets() const { return m_meets; }
    QSize sizeHint() const override { return {300, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_loss = 0;
    double m_short = 0;
    double m_meets = 0;
};

// Net return per head: the histogram (losses red, profits green) of the
// choice in view (unprotected, or one protection), or the cumulative curves
// of every choice, named in a legend; 0 and the case's own net return
// marked.
class RiskChart : public QChartView {
    Q_OBJECT
public:
    enum class Kind { Histogram, Cumulative };
    explicit RiskChart(QWidget* parent = nullptr);
    void setKind(Kind kind);
    Kind kind() const { return m_kind; }
    const TRegionalSettings& regional() const { return m_regional; }
    // names: of the protections in result.protections, in order.
    void showResult(const RiskResult& result, const TRegionalSettings& regional,
                    const QString& title, const QStringList& names = {});
    void clearResult();
    // The choice whose histogram shows: 0 unprotected, k the k-th protection.
    void setChoice(int choice);

private:
    void draw();

    Kind m_kind = Kind::Histogram;
    int m_choice = 0;
    QStringList m_names;
    std::optional<RiskResult> m_result;
    std::vector<QLineSeries*> m_protectedCurves;
    TRegionalSettings m_regional = TRegionalSettings::usEnglish();
    QLineSeries* m_lossEdge;
    QLineSeries* m_profitEdge;
    QAreaSeries* m_losses;
    QAreaSeries* m_profits;
    QLineSeries* m_cumulative;
    QLineSeries* m_zero;
    QLineSeries* m_caseLine;
    QCategoryAxis* m_x;
    QCategoryAxis* m_y;
};

// Draws a driver's bar in its cell: from its net return at the input's low
// to that at its high, about the net return with every input most likely.
class TornadoDelegate : public QStyledItemDelegate {
public:
    // Roles of the bar column: the two ends, the centre, and the largest
    // distance from the centre of any row (the scale).
    static constexpr int LowRole = Qt::UserRole + 1;
    static constexpr int HighRole = Qt::UserRole + 2;
    static constexpr int CentreRole = Qt::UserRole + 3;
    static constexpr int ScaleRole = Qt::UserRole + 4;
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace herdcalc
