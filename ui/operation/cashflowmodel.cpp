/*
 * Shows an operation's months as a table, one column a month, with the cash flows in the first
 * rows and the balances below them. setFigures() keeps only a pointer, so the figures must outlive
 * their use here and be set again when they change; cells, headings and CSV lines are worked out
 * from them on request. m_columns is 0 when there are no figures, and the Qt overrides test it
 * before they reach through the pointer. value(), text() and longestText() leave a valid column to
 * their caller.
 */
#include "cashflowmodel.h"

#include "palette.h"
#include "whatifmodel.h"
#include "widgettext.h"

#include <QBrush>
#include <QFont>
#include <algorithm>

namespace herdcalc {

namespace {

// Must stay in the order of the rows Net, Cash, Line and Highest, because rowName() finds a name
// by its distance from kCashRows.
const char* const kBalanceRows[] = {"Net cash flow", "Cash balance at the month's end",
                                    "Line balance at the month's end",
                                    "Highest line balance in the month"};

} // namespace

CashFlowModel::CashFlowModel(QObject* parent) : QAbstractTableModel(parent) {}

void CashFlowModel::setFigures(const OperationFigures* figures, const TRegionalSettings& regional) {
    const int columns = figures ? static_cast<int>(figures->months.size()) : 0;
    // A reset is kept for a new number of columns or a new regional form. Otherwise the cells are
    // only announced as changed, which lets a view keep its selection and scroll position.
    const bool reset = columns != m_columns || !(regional == m_regional);
    if (reset) beginResetModel();
    // Replaced after beginResetModel(), as Qt requires, and before peakMonth() is called below,
    // which reads the new figures.
    m_figures = figures;
    m_regional = regional;
    m_columns = columns;
    // The headings change with the first month or the month of the peak only.
    const int first = columns ? figures->months[0].year * 12 + figures->months[0].month : 0;
    int peak = -1;
    for (int c = 0; c < columns && peak < 0; ++c)
        if (peakMonth(c)) peak = c;
    // The first month is compared as one count of months: December 2024 is 24300 and January 2025
    // is 24301. A peak of -1 means that no month has one.
    const bool headings = first != m_firstMonth || peak != m_peakColumn;
    m_firstMonth = first;
    m_peakColumn = peak;
    if (reset) {
        // A reset makes views ask for the headings too, so headerDataChanged is needed only in the
        // other branch.
        endResetModel();
    } else if (columns > 0) {
        emit dataChanged(index(0, 0), index(RowCount - 1, columns - 1));
        if (headings) emit headerDataChanged(Qt::Horizontal, 0, columns - 1);
    }
}

int CashFlowModel::rowCount(const QModelIndex& parent) const {
    // Without months there are no rows either, so an empty table shows no row names. A valid
    // parent has no children, as Qt expects of a table.
    return parent.isValid() || m_columns == 0 ? 0 : RowCount;
}

int CashFlowModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_columns;
}

QString CashFlowModel::rowName(int row) {
    return row < kCashRows ? QString(cashRowName(static_cast<CashRow>(row)))
                           : QString(kBalanceRows[row - kCashRows]);
}

double CashFlowModel::value(int row, int column) const {
    const CashMonth& month = m_figures->months[static_cast<size_t>(column)];
    switch (row) {
    case Net:
        return month.net;
    case Cash:
        return month.cash;
    case Line:
        return month.line;
    case Highest:
        return month.peakLine;
    default:
        // The rows before the balances index the month's flows directly, so row numbers and
        // CashRow values must agree.
        return month.flows[static_cast<size_t>(row)];
    }
}

QString CashFlowModel::text(int row, int column) const {
    return qs(moneyText(value(row, column), 0, 0, m_regional));
}

bool CashFlowModel::peakMonth(int column) const {
    const CashMonth& month = m_figures->months[static_cast<size_t>(column)];
    // Without borrowing the peak day is not looked at, and no month is marked.
    return m_figures->peakBorrowing > 0 && month.year == m_figures->peakDay.year &&
           month.month == m_figures->peakDay.month;
}

QString CashFlowModel::monthHeading(int column) const {
    const CashMonth& month = m_figures->months[static_cast<size_t>(column)];
    const QString name = qs(monthText(month.year, month.month, m_regional));
    return peakMonth(column) ? name + "\npeak" : name;
}

QString CashFlowModel::longestText(int column) const {
    // The longest figure is the highest or the lowest: two are written.
    double lowest = value(0, column);
    double highest = lowest;
    for (int row = 1; row < RowCount; ++row) {
        lowest = std::min(lowest, value(row, column));
        highest = std::max(highest, value(row, column));
    }
    // A month's text sets the shortest answer, and a figure replaces it only if it has more
    // characters. With 900 and -12000 in a column, the lowest figure gives the longer text.
    QString longest = qs(monthText(2000, 5, m_regional));
    for (const double figure : {lowest, highest}) {
        QString shown = qs(moneyText(figure, 0, 0, m_regional));
        if (shown.size() > longest.size()) longest = std::move(shown);
    }
    return longest;
}

QVariant CashFlowModel::data(const QModelIndex& index, int role) const {
    // Tested before the month is fetched, since an index past the last column would read beyond
    // the months.
    if (!index.isValid() || index.column() >= m_columns) return {};
    const CashMonth& month = m_figures->months[static_cast<size_t>(index.column())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return text(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // Depends on the month alone, so the whole column is coloured; an empty QVariant leaves
        // the view its usual colours.
        return month.overLimit() ? QVariant(QBrush(kPalette.worse)) : QVariant();
    case Qt::ForegroundRole:
        return month.overLimit() ? QVariant(QBrush(kPalette.problemText)) : QVariant();
    case Qt::FontRole:
        if (peakMonth(index.column())) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    }
    return {};
}

QVariant CashFlowModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical) return section < RowCount ? rowName(section) : QVariant();
    return section < m_columns ? monthHeading(section) : QVariant();
}

QStringList CashFlowModel::csvLines() const {
    // Used in place of m_regional, so the file's figures do not follow the user's regional form.
    // They are written with two decimals, where text() shows none.
    const TRegionalSettings plain = plainNumberSettings();
    QStringList header{"Item"};
    for (int c = 0; c < m_columns; ++c) {
        const CashMonth& month = m_figures->months[static_cast<size_t>(c)];
        // The month is padded to two digits: March 2025 becomes "2025-03".
        header << QStringLiteral("%1-%2").arg(month.year).arg(month.month, 2, 10, QChar('0'));
    }
    QStringList lines{header.join(',')};
    // With no months the result is the header line "Item" alone.
    for (int r = 0; r < (m_columns ? RowCount : 0); ++r) {
        QStringList cells{csvField(rowName(r))};
        for (int c = 0; c < m_columns; ++c)
            cells << qs(moneyText(value(r, c), 0, 2, plain));
        lines << cells.join(',');
    }
    return lines;
}

} // namespace herdcalc
