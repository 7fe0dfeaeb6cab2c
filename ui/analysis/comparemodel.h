// The comparison of chosen cases as a table model: a column per case (the
// first is the reference), rows for the 22 inputs, the ten results and three
// figures a lender asks for. Copy, CSV and the printed page come from here.
#pragma once

#include "budget.h"
#include "inputset.h"
#include "resulttext.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

namespace herdcalc {

struct ComparedCase {
    QString label; // as the case list shows it
    TInputSet positions;
};

class CompareModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kMostCases = 8;
    // True where a cell differs from the reference column.
    static constexpr int DiffersRole = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;

    void setCases(std::vector<ComparedCase> cases, const TRegionalSettings& regional);
    const std::vector<ComparedCase>& cases() const { return m_cases; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The text of a cell as shown: the value, and for a result or a lender
    // figure that differs from the reference, the difference beside it.
    QString cellText(int row, int column) const;
    QString rowCaption(int row) const;
    bool differs(int row, int column) const;

    // Tab-separated, as shown, header row and column included.
    QString toTabSeparated() const;
    // RFC 4180 CSV: per case a column of plain numbers ("." and no symbol or
    // grouping) and beside it a column of the texts as shown.
    QString toCsv() const;

private:
    // Plain: the number as the CSV writes it; otherwise as shown.
    QString valueText(int row, int column, bool plain) const;
    QString differenceText(int row, int column) const;

    std::vector<ComparedCase> m_cases;
    std::vector<TBudgetResults> m_results; // of each case, in column order
    TRegionalSettings m_regional = TRegionalSettings::usEnglish();
};

} // namespace herdcalc
