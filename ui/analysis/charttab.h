// The "Chart" tab: net return per head against one input over its range or
// a span the user narrows, with the zero line, the breakeven point and the
// case on screen marked.
#pragma once

#include "inputset.h"
#include "resulttext.h"

#include <QWidget>

class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace herdcalc {

class ChartTab : public QWidget {
    Q_OBJECT
public:
    explicit ChartTab(QWidget* parent = nullptr);

    void showCase(const TInputSet& inputs, const TRegionalSettings& regional);
    // The chart as a picture, for "Save image…".
    QPixmap image() const;
    // The positions drawn, and the breakeven position where the sign changes.
    int32_t from() const { return m_from; }
    int32_t to() const { return m_to; }
    const QLineSeries& netReturnSeries() const { return *m_netReturn; }
    std::optional<int32_t> breakeven() const { return m_breakeven; }

signals:
    void saveImageRequested();

private:
    void createControls();
    void inputChanged();
    std::optional<int32_t> readEnd(QLineEdit* edit) const;
    void readSpan();
    void refresh();

    QComboBox* m_input;
    QLineEdit* m_fromEdit;
    QLineEdit* m_toEdit;
    QLabel* m_spanError;
    QChartView* m_view;
    QLineSeries* m_netReturn;
    QLineSeries* m_zero;
    QScatterSeries* m_case;
    QScatterSeries* m_breakevenPoint;
    QValueAxis* m_x;
    QValueAxis* m_y;
    TInputSet m_inputs;
    TRegionalSettings m_regional = TRegionalSettings::usEnglish();
    int32_t m_from = 0;
    int32_t m_to = 0;
    std::optional<int32_t> m_breakeven;
};

} // namespace herdcalc
