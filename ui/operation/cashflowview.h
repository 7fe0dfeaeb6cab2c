// The operation's figures: the cash flow by month (a table over
// CashFlowModel), the sentences a lender asks for (peak borrowing, interest
// paid against the budgets' charge and what each means, a month over the
// line's limit, how long interest runs) and a chart of the line's highest
// balance by month. The same texts go on the page and into the CSV. The
// figures are the window's, read where they are.
#pragma once

#include "analysisdocument.h"
#include "cashflowmodel.h"
#include "chartpainting.h"
#include "operation.h"

#include <QWidget>

class QLabel;
class QTableView;

namespace herdcalc {

class CashFlowView : public QWidget {
    Q_OBJECT
public:
    explicit CashFlowView(QWidget* parent = nullptr);

    void setFigures(const OperationFigures& figures, const Operation& operation,
                    const TRegionalSettings& regional);
    // Nothing to show, and why.
    void clear(const QString& why);

    // "In July 2026 the line would need $412,300, $12,300 over its limit.",
    // one a month over it.
    const QStringList& overLimitLines() const { return m_overLimit; }
    QStringList summaryLines() const;
    // The table in plain numbers, months across.
    QStringList csvLines() const { return m_model.csvLines(); }
    const CashFlowModel& model() const { return m_model; }
    // The table (a block of months at a time), the sentences and the chart.
    void writeDocument(AnalysisDocument& document, int monthsABlock) const;
    void paintChart(QPainter& painter, const QRectF& area) const;
    // The chart of the line's highest balance by month, to stand where the
    // window has room for it; repainted with the figures.
    QWidget* createChart(QWidget* parent);

private:
    void fitColumns();
    void fitHeight();

    CashFlowModel m_model;
    const OperationFigures* m_figures = nullptr;
    const Operation* m_operation = nullptr;
    TRegionalSettings m_regional = TRegionalSettings::usEnglish();
    QStringList m_overLimit;
    QString m_why; // nothing to show
    QTableView* m_table;
    QLabel* m_summary;
    QWidget* m_chart = nullptr;
    ChartTexts m_chartTexts;                       // the chart's words, laid out once
    std::pair<int, bool> m_fittedShape{-1, false}; // rows and two-line headings fitted to
};

} // namespace herdcalc
