/*
 * Feeds the weekly table from a season's rows: figureOf picks a row's number for a column, text
 * puts it into the regional form, and data hands that to the view with alignment and bold.
 * setFigures takes in new rows; it resets the view when the row count or the regional form changes
 * and otherwise signals one range of columns. The longest date is measured there and kept, while
 * longestText works out the other columns on request.
 */
#include "seasonmodel.h"

#include "widgettext.h"

#include <QFont>
#include <algorithm>
#include <tuple>

namespace herdcalc {

namespace {

// The weekly table's columns.
struct TableColumn {
    const char* header;
    const char* tip;
    const char* widest; // the widest figure the column shows, as a rule
};
// Indexed by column number, so the order must follow the model's column enum; the assert below
// checks the count but not the order.
constexpr TableColumn kTableColumns[] = {
    {"Day", "Days on pasture at the sale.", "365"},
    {"Date", "The sale date.", "30 Sep 2026"},
    {"Pay\nweight", "Sale weight per head after both shrinks, lb.", "3,325"},
    {"Price\nper cwt", "The selling price of the date per hundredweight, under the price slide.",
     "$999.99"},
    {"Net\nreturn", "Net return per head selling that day.", "($9,999.99)"},
    {"Value\nof gain",
     "What a pound of the week's pay-weight gain adds to the sale value, every "
     "pound repriced at the later date, $ per lb.",
     "($9.99)"},
    {"Cost\nof gain",
     "What a pound of the week's pay-weight gain costs: pasture, interest, "
     "supplement, death loss and commission, $ per lb.",
     "($9.99)"},
    {"Differ-\nence", "Value less cost: below zero the week's gain costs more than it brings.",
     "($9.99)"},
    {"Note", "", ""},
};
static_assert(std::size(kTableColumns) == SeasonModel::ColumnCount);

// A column's figure of a row; none where the row has none (a week of no gain).
std::optional<double> figureOf(const SeasonRow& row, int column) {
    switch (column) {
    case SeasonModel::Day:
        return row.day;
    case SeasonModel::Weight:
        return row.payWeight;
    case SeasonModel::Price:
        return perHundredweight(row.pricePerLb);
    case SeasonModel::Net:
        return row.netReturn;
    case SeasonModel::Value:
        return row.week.value;
    case SeasonModel::Cost:
        return row.week.cost;
    case SeasonModel::Difference:
        return row.week.difference();
    default:
        return std::nullopt;
    }
}

// The row marked bold: the case's, the best and the marginal rule's day.
bool bold(const SeasonRow& row) {
    // Marks are bits: a last day alone stays plain, while a last day that is also the best one is
    // bold.
    return row.marks != 0 && row.marks != LastDayMark;
}

} // namespace

QStringList SeasonModel::notes(unsigned marks) {
    QStringList notes;
    if (marks & CaseDayMark) notes << "case's day";
    if (marks & BestDayMark) notes << "best day";
    if (marks & MarginalDayMark) notes << "marginal rule";
    if (marks & LastDayMark) notes << "last day";
    return notes;
}

QString SeasonModel::widestExpected(int column) {
    return kTableColumns[column].widest;
}

void SeasonModel::setFigures(const std::optional<SeasonFigures>& figures,
                             const TRegionalSettings& regional) {
    std::vector<SeasonRow> rows = figures ? figures->rows : std::vector<SeasonRow>{};
    // dataChanged cannot tell a view of added or removed rows, and a new regional form alters the
    // texts though no figure moved, so both need a full reset.
    if (rows.size() != m_rows.size() || !(regional == m_regional)) {
        beginResetModel();
        m_rows = std::move(rows);
        m_regional = regional;
        // Reads the new rows and regional form, so it follows both assignments, and it comes
        // before the views are told.
        measureDates();
        endResetModel();
        return;
    }
    // The columns whose figures moved, one signal for them: a view repaints
    // those cells it shows, no others.
    int first = ColumnCount;
    int last = -1;
    for (size_t r = 0; r < rows.size(); ++r) {
        const SeasonRow& was = m_rows[r];
        const SeasonRow& now = rows[r];
        for (int c = 0; c < ColumnCount; ++c) {
            const bool moved = c == Date   ? !(was.date == now.date)
                               : c == Note ? was.marks != now.marks
                                           : figureOf(was, c) != figureOf(now, c);
            // A change of bold counts for each cell of the row, so it widens the range to all the
            // columns.
            if (moved || bold(was) != bold(now)) {
                first = std::min(first, c);
                last = std::max(last, c);
            }
        }
    }
    // The rows must be in place before the signal, as views answer it by reading data again.
    m_rows = std::move(rows);
    if (first <= Date && last >= Date) measureDates();
    // One range spans first to last, so unmoved columns between two moved ones are included. With
    // no rows, last is still -1 and no index is made.
    if (last >= 0) emit dataChanged(index(0, first), index(rowCount() - 1, last));
}

void SeasonModel::measureDates() {
    m_longestDate.clear();
    for (int r = 0; r < rowCount(); ++r)
        if (const QString date = text(r, Date); date.size() > m_longestDate.size())
            m_longestDate = date;
}

int SeasonModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int SeasonModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// Date and Note are settled first because figureOf has no figure for them and they would end as a
// dash. The row is not checked here: data does that for views, and other callers must pass a valid
// one.
QString SeasonModel::text(int row, int column) const {
    const SeasonRow& r = m_rows[static_cast<size_t>(row)];
    if (column == Date) return qs(dateText(r.date, m_regional));
    if (column == Note) return notes(r.marks).join(", ");
    if (column == Day) return QString::number(r.day);
    const std::optional<double> figure = figureOf(r, column);
    if (!figure) return QStringLiteral("—");
    if (column == Weight) return qs(numberText(*figure, 0, 0, m_regional));
    return qs(moneyText(*figure, 0, 2, m_regional));
}

// Finds the extremes as numbers and forms the texts of those rows alone: of -1,250, 40 and 900,
// the 40 is never formatted.
QString SeasonModel::longestText(int column) const {
    if (column == Date) return m_longestDate;
    // The text grows with the figure's size, and a loss's with its sign:
    // the longest is the highest or the lowest figure's, or a missing one's.
    int lowest = -1;
    int highest = -1;
    std::optional<double> low;
    std::optional<double> high;
    bool missing = false;
    for (int r = 0; r < rowCount(); ++r) {
        const std::optional<double> figure = figureOf(m_rows[static_cast<size_t>(r)], column);
        if (!figure) {
            missing = true;
            continue;
        }
        if (!low || *figure < *low) std::tie(low, lowest) = std::pair{figure, r};
        if (!high || *figure > *high) std::tie(high, highest) = std::pair{figure, r};
    }
    QString longest = missing ? QStringLiteral("—") : QString();
    // Both rows are still -1 when no row has a figure; the answer is then the dash, or empty for
    // an empty table.
    for (int r : {lowest, highest})
        if (r >= 0 && text(r, column).size() > longest.size()) longest = text(r, column);
    return longest;
}

QVariant SeasonModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row(), column);
    case Qt::TextAlignmentRole:
        return int((column == Note || column == Date ? Qt::AlignLeft : Qt::AlignRight) |
                   Qt::AlignVCenter);
    case Qt::FontRole:
        if (bold(m_rows[static_cast<size_t>(index.row())])) {
            // Only bold is set, so Qt's standard delegate takes the family and size from the
            // view's own font.
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    default:
        return {};
    }
}

QVariant SeasonModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) return {};
    if (role == Qt::DisplayRole) return QString(kTableColumns[section].header);
    // A column with an empty tip gives no value at all rather than an empty text.
    if (role == Qt::ToolTipRole && *kTableColumns[section].tip)
        return QString(kTableColumns[section].tip);
    return {};
}

} // namespace herdcalc
