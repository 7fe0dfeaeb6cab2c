/*
 * Turns a what-if grid into cell texts, colours and headers, serves them to the table view, and
 * writes the same grid out for the clipboard and for CSV. setGrid is where the cached state is
 * replaced: it stores the grid and settings, builds every cell from them, then tells the views
 * what changed. data and headerData only look up what it cached. The tab-separated copy reuses
 * those texts, while the CSV is formatted again from the grid with plain number settings.
 */
#include "whatifmodel.h"

#include "widgettext.h"

#include <QStringList>
#include <cmath>

namespace herdcalc {

namespace {

bool isNetReturn(int measure) {
    return measure == 8 || measure == 9; // netRet, ttlNetRet
}

QString headerText(int input, int32_t position, const TRegionalSettings& rs) {
    const InputSpec& inputRow = inputSpec(input);
    return qs(inputValueText(inputRow, shownValue(inputRow, position), 0, rs));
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

// A field holding 5" calf, for example, becomes "5"" calf": a quote inside is doubled, since a
// single one would end the field early.
QString csvField(const QString& text) {
    if (!text.contains(',') && !text.contains('"') && !text.contains('\n') && !text.contains('\r'))
        return text;
    QString quoted = text;
    quoted.replace('"', "\"\"");
    return '"' + quoted + '"';
}

// Reads m_grid and m_regional, so setGrid must have stored both before calling it.
WhatIfModel::Cell WhatIfModel::makeCell(size_t row, size_t column, const TInputSet& base,
                                        double largest) const {
    Cell cell;
    cell.text = qs(resultText(m_grid.cell(row, column), m_grid.measure, m_regional));
    // Compares positions, not the middle row and column, so the mark follows the case wherever it
    // stands in the grid, and no cell is marked if its position is not there.
    cell.centre = m_grid.rowPositions[row] == base[m_grid.rowInput] &&
                  m_grid.columnPositions[column] == base[m_grid.columnInput];
    // Measures other than the two net returns stay uncoloured; a largest of 0 must also stop here
    // because it is the divisor below.
    if (!isNetReturn(m_grid.measure) || largest == 0) return cell;
    // Red for a loss, green for a profit, deeper for larger amounts; a value
    // that shows as zero takes no colour.
    const double value = m_grid.value(row, column);
    const QString plain =
        qs(resultText(m_grid.cell(row, column), m_grid.measure, plainNumberSettings()));
    // With two decimals shown, -0.004 is written "-0.00" and reads as 0, so a cell that looks like
    // zero is not tinted as a loss.
    if (QString(plain).remove('-').toDouble() == 0) return cell;
    // Depth runs from just over 0.2 for a tiny amount to 0.8 for the largest in the grid, so small
    // amounts are still tinted.
    const double depth = 0.2 + 0.6 * std::fabs(value) / largest;
    const QColor full = value < 0 ? kPalette.loss : kPalette.profit;
    // Blends from white towards the full colour: at half the largest amount the depth is 0.5, and
    // a channel of 55 becomes 255 - 200 * 0.5 = 155.
    auto mix = [depth](int channel) { return int(255 + (channel - 255) * depth); };
    cell.background = QColor(mix(full.red()), mix(full.green()), mix(full.blue()));
    return cell;
}

void WhatIfModel::setGrid(WhatIfGrid grid, const TInputSet& base,
                          const TRegionalSettings& regional) {
    // Must be worked out before m_grid is replaced. dataChanged cannot announce a new number of
    // rows or columns, so another shape needs a full model reset.
    const bool sameShape = grid.rowPositions.size() == m_grid.rowPositions.size() &&
                           grid.columnPositions.size() == m_grid.columnPositions.size();
    if (!sameShape) beginResetModel();
    // Stored first because makeCell, rowCount and columnCount below all read the new grid.
    m_grid = std::move(grid);
    m_regional = regional;

    double largest = 0;
    for (const TBudgetResults& cell : m_grid.cells)
        largest = std::max(largest, std::fabs(cell[m_grid.measure]));
    // Built aside so that the old m_cells are still there to compare with.
    std::vector<Cell> cells;
    cells.reserve(m_grid.cells.size());
    for (size_t r = 0; r < m_grid.rowPositions.size(); ++r)
        for (size_t c = 0; c < m_grid.columnPositions.size(); ++c)
            cells.push_back(makeCell(r, c, base, largest));
    QStringList rowHeaders;
    for (int32_t p : m_grid.rowPositions)
        rowHeaders << headerText(m_grid.rowInput, p, m_regional);
    QStringList columnHeaders;
    for (int32_t p : m_grid.columnPositions)
        columnHeaders << headerText(m_grid.columnInput, p, m_regional);

    if (!sameShape) {
        m_cells = std::move(cells);
        m_rowHeaders = rowHeaders;
        m_columnHeaders = columnHeaders;
        endResetModel();
        return;
    }
    // Only what changed is repainted: one signal for the block of cells
    // that changed, and none for headers that did not.
    int top = rowCount(), left = columnCount(), bottom = -1, right = -1;
    // The bounds start inside out, so the first changed cell sets all four. Changes at (1, 4) and
    // (3, 2) give rows 1 to 3 and columns 2 to 4, unchanged cells between them included; with no
    // change bottom stays -1.
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            const size_t at = static_cast<size_t>(r * columnCount() + c);
            if (cells[at] == m_cells[at]) continue;
            top = std::min(top, r);
            bottom = std::max(bottom, r);
            left = std::min(left, c);
            right = std::max(right, c);
        }
    }
    // Replaced before the signal, since a view answering it reads the new texts through data.
    m_cells = std::move(cells);
    if (bottom >= 0) emit dataChanged(index(top, left), index(bottom, right));
    if (rowHeaders != m_rowHeaders) {
        m_rowHeaders = rowHeaders;
        emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
    }
    if (columnHeaders != m_columnHeaders) {
        m_columnHeaders = columnHeaders;
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }
}

// The table is flat: a valid parent is itself a cell, and cells have no children.
int WhatIfModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_grid.rowPositions.size());
}

int WhatIfModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_grid.columnPositions.size());
}

QVariant WhatIfModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // Cells lie row by row: with 7 columns, row 2, column 3 is at 2 * 7 + 3 = 17.
    const Cell& cell = m_cells[static_cast<size_t>(index.row() * columnCount() + index.column())];
    switch (role) {
    case Qt::DisplayRole:
        return cell.text;
    case Qt::TextAlignmentRole:
        return int(Qt::AlignRight | Qt::AlignVCenter);
    case CentreRole:
        return cell.centre;
    case Qt::BackgroundRole:
        return cell.background.isValid() ? QVariant(cell.background) : QVariant();
    default:
        return {};
    }
}

QVariant WhatIfModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    const QStringList& headers = orientation == Qt::Horizontal ? m_columnHeaders : m_rowHeaders;
    // The lists are empty until the first setGrid, so a section beyond them gets an empty answer.
    return section < headers.size() ? QVariant(headers[section]) : QVariant();
}

QString WhatIfModel::cornerText() const {
    auto named = [](std::string_view caption, std::string_view unit) {
        return qs(caption).trimmed() + " (" + qs(unit) + ")";
    };
    const ResultSpec& measure = resultTable()[m_grid.measure];
    const InputSpec& rows = inputSpec(m_grid.rowInput);
    const InputSpec& columns = inputSpec(m_grid.columnInput);
    return named(measure.caption, measure.unit) + ": " + named(rows.caption, rows.unit) +
           " (rows) by " + named(columns.caption, columns.unit) + " (columns)";
}

QString WhatIfModel::toTabSeparated() const {
    QStringList lines{QStringList{cornerText()}.join('\t') + '\t' + m_columnHeaders.join('\t')};
    for (int r = 0; r < rowCount(); ++r) {
        QStringList line{m_rowHeaders[r]};
        for (int c = 0; c < columnCount(); ++c)
            line << m_cells[static_cast<size_t>(r * columnCount() + c)].text.trimmed();
        lines << line.join('\t');
    }
    return lines.join('\n') + '\n';
}

// Starts from the grid's values because the cached texts carry the currency symbol and grouping of
// the screen. The case line and the corner go through csvField as free text; the numbers are
// written without commas and need no quoting.
QString WhatIfModel::toCsv(const QString& caseAndDate) const {
    const TRegionalSettings plain = plainNumberSettings();
    QStringList lines{csvField(caseAndDate)};
    QStringList header{csvField(cornerText())};
    for (int32_t p : m_grid.columnPositions)
        header << qs(editText(inputSpec(m_grid.columnInput), p, "."));
    lines << header.join(',');
    for (int r = 0; r < rowCount(); ++r) {
        QStringList line{qs(editText(inputSpec(m_grid.rowInput), m_grid.rowPositions[r], "."))};
        for (int c = 0; c < columnCount(); ++c)
            line << qs(resultText(m_grid.cell(r, c), m_grid.measure, plain)).trimmed();
        lines << line.join(',');
    }
    return lines.join("\r\n") + "\r\n";
}

} // namespace herdcalc
