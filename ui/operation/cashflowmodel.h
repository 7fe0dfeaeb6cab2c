// The cash flow as a table: a column a month ("May 2026"), a row for each
// kind of cash, then the month's net flow, the balances at its end and the
// line's highest balance in it. The month that holds the day of peak
// borrowing is marked in its heading and in bold; a month over the line's
// limit is red. The figures are read where the window keeps them and
// written when a view, the page or the CSV asks.
#pragma once

#include "operation.h"

#include <QAbstractTableModel>
#include <QStringList>

namespace herdcalc {

class CashFlowModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The rows below the cash rows.
    enum Balance { Net = kCashRows, Cash, Line, Highest, RowCount };

    explicit CashFlowModel(QObject* parent = nullptr);

    // None empties the table; the figures stay where they are (the window's).
    void setFigures(const OperationFigures* figures, const TRegionalSettings& regional);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    double value(int row, int column) const;
    QString text(int row, int column) const;
    static QString rowName(int row);
    // "May 2026", and "May 2026\npeak" for the month of peak borrowing.
    QString monthHeading(int column) const;
    bool peakMonth(int column) const;
    // The text of the column that takes most characters (its width).
    QString longestText(int column) const;
    // Plain numbers ("." and no grouping), months across, for spreadsheets.
    QStringList csvLines() const;

private:
    const OperationFigures* m_figures = nullptr;
    TRegionalSettings m_regional = TRegionalSettings::usEnglish();
    int m_columns = 0;
    int m_firstMonth = 0; // year * 12 + month, of the first column
    int m_peakColumn = -1;
};

} // namespace herdcalc
