// The what-if table as a model over the analysis grid: cells are the texts
// the result's label would show, headers the texts the input's edit box
// would show. Copy and CSV come from here, not from the view.
#pragma once

#include "analysis.h"
#include "resulttext.h"

#include <QAbstractTableModel>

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
    // RFC 4180 CSV: numbers as plain decimals with "." and no currency
    // symbol or grouping, so that spreadsheets read them.
    QString toCsv() const;

private:
    QString cellText(int row, int column, const TRegionalSettings& rs) const;
    QString headerText(int input, int32_t position, const TRegionalSettings& rs) const;
    QString cornerText() const;
    QString table(QChar separator, const TRegionalSettings& rs, bool quote) const;

    WhatIfGrid m_grid;
    TRegionalSettings m_regional = TRegionalSettings::usEnglish();
    int m_centreRow = -1;
    int m_centreColumn = -1;
    double m_largest = 0; // the largest magnitude of the measure, for the colours
};

// Settings that write plain numbers: no symbol, no grouping, ".".
TRegionalSettings plainNumberSettings();

// One CSV field, quoted where it holds a comma, a quote or a line break.
QString csvField(const QString& text);

} // namespace herdcalc
