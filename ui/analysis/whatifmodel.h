// The what-if table as a model over the analysis grid: cells are the texts
// the result's label would show, headers the input's values with their
// units ("$0.80/lb", "2.0 lb/day"). The texts and colours are made once per
// grid, and only cells whose text, colour or outline changed are signalled,
// so that a keystroke repaints what changed and nothing else. Copy and CSV
// come from here, not from the view.
#pragma once

#include "analysis.h"
#include "resulttext.h"

#include <QAbstractTableModel>
#include <QColor>

namespace herdcalc {

class WhatIfModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // True for the cell of the case on screen.
    static constexpr int CentreRole = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;

    void setGrid(WhatIfGrid grid, const TInputSet& base, const TRegionalSettings& regional);
    const WhatIfGrid& grid() const { return m_grid; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Tab-separated, as shown on screen, header row and column included.
    QString toTabSeparated() const;
    // RFC 4180 CSV after a line naming the case and the date: numbers as
    // plain decimals with "." and no currency symbol or grouping, so that
    // spreadsheets read them; the corner names what the table holds and
    // the units of its rows, columns and cells.
    QString toCsv(const QString& caseAndDate) const;

private:
    struct Cell {
        QString text;
        QColor background; // invalid: none
        bool centre = false;
        bool operator==(const Cell&) const = default;
    };
    Cell makeCell(size_t row, size_t column, const TInputSet& base, double largest) const;
    QString cornerText() const;

    WhatIfGrid m_grid;
    TRegionalSettings m_regional = TRegionalSettings::usEnglish();
    std::vector<Cell> m_cells; // row by row
    QStringList m_rowHeaders;
    QStringList m_columnHeaders;
};

// Settings that write plain numbers: no symbol, no grouping, ".".
TRegionalSettings plainNumberSettings();

// One CSV field, quoted where it holds a comma, a quote or a line break.
QString csvField(const QString& text);

} // namespace herdcalc
