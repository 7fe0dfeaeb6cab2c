// The lots of the operation as a table: its case with the tick that
// includes the lot, its start (edited in a date box), head, days, sale day
// and the budget's net return. The model reads the window's operation and figures
// where they are; a change of figures is one signal for the table, a lot
// added or removed a new table. Dates take one form, the program's
// ("1 May 2026"), in every column.
#pragma once

#include "operation.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <array>
#include <vector>

namespace herdcalc {

class LotsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Case, Start, Head, Days, Sale, PerHead, ForLot, ColumnCount };

    LotsModel(const Operation& operation, const OperationFigures& figures, QObject* parent);

    void setRegional(const TRegionalSettings& regional);
    // The operation or its figures changed: the rows whose texts or tick
    // changed are signalled; false when none did.
    bool refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    QString text(int row, int column) const { return m_texts[static_cast<size_t>(row)][column]; }
    static QString header(int column);

signals:
    // The user ticked or cleared a lot, or gave it another start.
    void includedEdited(int row, bool included);
    void startEdited(int row, const CalendarDate& start);

private:
    using RowTexts = std::array<QString, ColumnCount>;
    RowTexts textsOf(size_t row) const;

    const Operation& m_operation;
    const OperationFigures& m_figures;
    TRegionalSettings m_regional = TRegionalSettings::usEnglish();
    int m_rows = 0;
    // As shown: a change of the line's settings leaves every lot's texts.
    std::vector<RowTexts> m_texts;
    std::vector<bool> m_included;
};

// The start's editor: a date box that takes the years a lot may start in,
// and nothing the file would refuse.
class StartDateDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
};

} // namespace herdcalc
