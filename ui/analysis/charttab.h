// The "Chart" tab: net return per head against one input over its range or
// a span the user narrows, with the zero line, every breakeven where the
// line crosses zero (found exactly, labelled with one decimal more than
// the input shows) and the case on screen; axes in the regional form.
#pragma once

#include "analysiscase.h"
#include "analysisdocument.h"
#include "analysistab.h"

#include <QWidget>

class QCategoryAxis;
class QGraphicsSimpleTextItem;
class QChartView;
class QComboBox;
class QLabel;
class QLineSeries;
class QScatterSeries;

namespace herdcalc {

class NumberField;
class ProblemLabel;

class ChartTab : public QWidget, public AnalysisTab {
    Q_OBJECT
public:
    explicit ChartTab(QWidget* parent = nullptr);

    QString tabTitle() const override { return "C&hart"; }
    void showCase(const AnalysisCase& shown) override;
    // The chart as a picture, with its title line, for "Save image…".
    QPixmap image() const;
    // The positions drawn, and the breakevens (positions as real numbers).
    int32_t from() const { return m_from; }
    int32_t to() const { return m_to; }
    int input() const;
    const QLineSeries& netReturnSeries() const { return *m_netReturn; }
    const std::vector<double>& breakevens() const { return m_breakevens; }
    // The texts of the breakeven markers, in their order.
    QStringList breakevenLabels() const;
    QStringList yAxisLabels() const;
    QString title() const;
    // Where the markers' labels are drawn, in the chart's coordinates, and
    // the plot they stay in (tests).
    const std::vector<QRectF>& labelRects() const { return m_labelRects; }
    QRectF plotArea() const;
    // The input and its span, the chart in vectors and its breakevens, on paper.
    void writeDocument(AnalysisDocument& document) const override;
    std::vector<const NumberField*> fields() const override { return {m_fromEdit, m_toEdit}; }

signals:
    void saveImageRequested();

private:
    void createControls();
    void createChart();
    void inputChanged();
    NumberField* createEnd(const char* name, const QString& subject);
    // The end typed into a box, in positions, when it lies in the range.
    std::optional<int32_t> endOf(const NumberField* edit) const;
    // True when the span drawn changed.
    bool readSpan();
    // The span after a change of the ranges in force: the whole range
    // while none was typed, else the typed one within the range.
    void followRanges();
    void refresh();
    void setAxes(double low, double high);
    void placeLabels();

    QComboBox* m_input;
    NumberField* m_fromEdit = nullptr;
    NumberField* m_toEdit = nullptr;
    ProblemLabel* m_spanError;
    QWidget* m_picture; // the title line over the chart: what "Save image…" writes
    QLabel* m_title;
    QChartView* m_view;
    QLineSeries* m_netReturn;
    QLineSeries* m_zero;
    QScatterSeries* m_casePoint;
    std::vector<QScatterSeries*> m_breakevenPoints; // one per crossing, made as needed
    QCategoryAxis* m_x;
    QCategoryAxis* m_y;
    AnalysisCase m_case;
    int32_t m_from = 0;
    int32_t m_to = 0;
    bool m_spanTyped = false; // else the span is the input's whole range
    std::vector<double> m_breakevens;
    std::vector<QGraphicsSimpleTextItem*> m_labels; // the case's, then each breakeven's
    std::vector<QRectF> m_labelRects;
};

} // namespace herdcalc
