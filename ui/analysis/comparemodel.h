// The comparison of chosen cases as a table model: a column per case (the
// first is the reference), rows for the 22 inputs, the ten results and four
// figures a lender asks for. The inputs show the values as stored; the
// figures take each case brought into the inputs' ranges, as the budget
// does, and an input beyond the ranges in force is marked with the value
// the figures take. The texts are made once per change; copy, CSV and the
// printed page come from here.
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
    TInputSet stored = positions; // as kept in the file, before the ranges in force
};

class CompareModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kMostCases = 8;
    // True where a cell differs from the reference column.
    static constexpr int DiffersRole = Qt::UserRole + 1;
    // Where a cell differs: +1 where the difference raises the net return
    // (an input) or is better by its own sense (a result: a higher cost is
    // worse), -1 where it lowers it, 0 where it changes nothing.
    static constexpr int EffectRole = Qt::UserRole + 2;

    using QAbstractTableModel::QAbstractTableModel;

    // Each case is brought into the ranges in force, as the budget takes it.
    void setCases(std::vector<ComparedCase> cases, const TRegionalSettings& regional,
                  Ranges ranges = Ranges::Designed);
    const std::vector<ComparedCase>& cases() const { return m_cases; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The text of a cell as shown: the value, and for a result or a lender
    // figure that differs from the reference, the difference beside it in
    // brackets, in the same sign convention (percentages differ by points):
    // "$57.10 [+$110.68]", "($53.58) [($110.68)]", "14.13 % [-7.48 pts]".
    QString cellText(int row, int column) const;
    QString rowCaption(int row) const;
    // "Spring (reference)" for the first column, the case's label for the others.
    QString columnTitle(int column) const;
    bool differs(int row, int column) const;
    // An input stored beyond the ranges in force: why its figures take
    // another value; empty otherwise.
    QString beyondRanges(int row, int column) const { return cell(row, column).beyond; }
    int effect(int row, int column) const { return cell(row, column).effect; }
    // The rows of the net return per head and for the herd.
    static int netReturnRow();
    static int totalNetReturnRow();

    // Tab-separated, as shown, header row and column included.
    QString toTabSeparated() const;
    // RFC 4180 CSV after a line naming the date: per case a column of plain
    // numbers ("." and no symbol or grouping), for spreadsheets.
    QString toCsv(const QString& dateLine) const;

private:
    struct Cell {
        QString shown;
        QString plain; // empty where there is no figure
        bool differs = false;
        int effect = 0;
        QString beyond; // the stored value lies beyond the ranges in force
    };
    const Cell& cell(int row, int column) const {
        return m_cells[static_cast<size_t>(row * columnCount() + column)];
    }
    void makeCells();

    std::vector<ComparedCase> m_cases;
    TRegionalSettings m_regional = TRegionalSettings::usEnglish();
    Ranges m_ranges = Ranges::Designed;
    std::vector<Cell> m_cells; // row by row
};

} // namespace herdcalc
