// The operation's figures: the cash flow by month (costs, sales, interest,
// the balances), the month of peak borrowing marked and a month over the
// line's limit in red with a sentence, the summary a lender asks for, and
// a chart of the line's balance by month. The same texts go on the page
// and into the CSV.
#pragma once

#include "analysisdocument.h"
#include "operation.h"

#include <QWidget>

class QLabel;
class QTableWidget;

namespace herdcalc {

class CashFlowView : public QWidget {
    Q_OBJECT
public:
    explicit CashFlowView(QWidget* parent = nullptr);

    void setFigures(const OperationFigures& figures, const Operation& operation,
                    const TRegionalSettings& regional);
    // Nothing to show, and why.
    void clear(const QString& why);

    // "In July the line would need $412,300, $12,300 over its limit.", one
    // a month over it.
    const QStringList& overLimitLines() const { return m_overLimit; }
    QStringList summaryLines() const;
    // The table in plain numbers, months across.
    QStringList csvLines() const;
    void writeDocument(AnalysisDocument& document) const;

private:
    void paintChart(QPainter& painter, const QRectF& area) const;
    QString monthName(const CashMonth& month) const;

    OperationFigures m_figures;
    Operation m_operation;
    TRegionalSettings m_regional = TRegionalSettings::usEnglish();
    QStringList m_overLimit;
    QTableWidget* m_table;
    QLabel* m_summary;
    QWidget* m_chart;
};

} // namespace herdcalc
