#include "whatifmodel.h"

#include "widgettext.h"

#include <QColor>
#include <QStringList>
#include <cmath>

namespace herdcalc {

namespace {

bool isNetReturn(int measure) {
    return measure == 8 || measure == 9; // netRet, ttlNetRet
}

} // namespace

TRegionalSettings plainNumberSettings() {
    TRegionalSettings rs = TRegionalSettings::usEnglish();
    rs.currencySymbol.clear();
    rs.thousandsSeparator.clear();
    rs.positiveMoneyForm = 0;
    rs.negativeMoneyForm = 1; // "-N"
    return rs;
}

QString csvField(const QString& text) {
    if (!text.contains(',') && !text.contains('"') && !text.contains('\n') && !text.contains('\r'))
        return text;
    QString quoted = text;
    quoted.replace('"', "\"\"");
    return '"' + quoted + '"';
}

void WhatIfModel::setGrid(WhatIfGrid grid, const TInputSet& base,
                          const TRegionalSettings& regional) {
    const bool sameShape = grid.rowPositions.size() == m_grid.rowPositions.size() &&
                           grid.columnPositions.size() == m_grid.columnPositions.size();
    if (!sameShape) beginResetModel();
    m_grid = std::move(grid);
    m_regional = regional;
    m_centreRow = m_centreColumn = -1;
    for (size_t r = 0; r < m_grid.rowPositions.size(); ++r)
        if (m_grid.rowPositions[r] == base[m_grid.rowInput]) m_centreRow = static_cast<int>(r);
    for (size_t c = 0; c < m_grid.columnPositions.size(); ++c)
        if (m_grid.columnPositions[c] == base[m_grid.columnInput])
            m_centreColumn = static_cast<int>(c);
    m_largest = 0;
    for (const TBudgetResults& cell : m_grid.cells)
        m_largest = std::max(m_largest, std::fabs(cell[m_grid.measure]));
    if (!sameShape) {
        endResetModel();
        return;
    }
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

int WhatIfModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_grid.rowPositions.size());
}

int WhatIfModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_grid.columnPositions.size());
}

QString WhatIfModel::cellText(int row, int column, const TRegionalSettings& rs) const {
    return qs(resultText(m_grid.cell(row, column), m_grid.measure, rs));
}

QString WhatIfModel::headerText(int input, int32_t position, const TRegionalSettings& rs) const {
    return qs(editText(inputSpec(input), position, rs.decimalSeparator));
}

QVariant WhatIfModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
    case Qt::DisplayRole:
        return cellText(index.row(), index.column(), m_regional);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignRight | Qt::AlignVCenter);
    case CentreRole:
        return index.row() == m_centreRow && index.column() == m_centreColumn;
    case Qt::BackgroundRole: {
        if (!isNetReturn(m_grid.measure) || m_largest == 0) return {};
        const double value = m_grid.value(index.row(), index.column());
        // A value that shows as zero takes no colour; deeper for larger magnitudes.
        if (cellText(index.row(), index.column(), plainNumberSettings()).remove('-').toDouble() ==
            0)
            return {};
        const double depth = 0.2 + 0.6 * std::fabs(value) / m_largest;
        const QColor full = value < 0 ? QColor(214, 39, 40) : QColor(44, 160, 44);
        auto mix = [depth](int channel) { return int(255 + (channel - 255) * depth); };
        return QColor(mix(full.red()), mix(full.green()), mix(full.blue()));
    }
    default:
        return {};
    }
}

QVariant WhatIfModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal && section < columnCount())
        return headerText(m_grid.columnInput, m_grid.columnPositions[section], m_regional);
    if (orientation == Qt::Vertical && section < rowCount())
        return headerText(m_grid.rowInput, m_grid.rowPositions[section], m_regional);
    return {};
}

QString WhatIfModel::cornerText() const {
    return qs(resultTable()[m_grid.measure].caption).trimmed() + ": " +
           qs(inputSpec(m_grid.rowInput).caption) + " (rows) by " +
           qs(inputSpec(m_grid.columnInput).caption) + " (columns)";
}

QString WhatIfModel::table(QChar separator, const TRegionalSettings& rs, bool quote) const {
    auto field = [quote](const QString& text) { return quote ? csvField(text) : text; };
    QStringList lines;
    QStringList header{field(cornerText())};
    for (int32_t p : m_grid.columnPositions)
        header << field(headerText(m_grid.columnInput, p, rs));
    lines << header.join(separator);
    for (int r = 0; r < rowCount(); ++r) {
        QStringList line{field(headerText(m_grid.rowInput, m_grid.rowPositions[r], rs))};
        for (int c = 0; c < columnCount(); ++c)
            line << field(cellText(r, c, rs).trimmed());
        lines << line.join(separator);
    }
    return lines.join(quote ? "\r\n" : "\n") + (quote ? "\r\n" : "\n");
}

QString WhatIfModel::toTabSeparated() const {
    return table('\t', m_regional, false);
}

QString WhatIfModel::toCsv() const {
    return table(',', plainNumberSettings(), true);
}

} // namespace herdcalc
