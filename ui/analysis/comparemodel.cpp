#include "comparemodel.h"

#include "analysis.h"
#include "budget.h"
#include "whatifmodel.h"
#include "widgettext.h"

#include <QColor>
#include <cmath>

namespace herdcalc {

namespace {

constexpr int kResultRow = kInputCount;                // the first result row
constexpr int kLenderRow = kInputCount + kResultCount; // the first lender figure
constexpr int kRowCount = kLenderRow + 4;

constexpr const char* kLenderCaptions[] = {
    "Return on cost for the days on pasture, %",
    "Return on cost per year (x 365 / days), %",
    "Capital borrowed for the season, $",
    "Selling price over the exact breakeven, $ per lb",
};

// Whether more of a result or lender figure is better (+1) or worse (-1),
// in the order of the rows.
constexpr int kResultSense[kResultCount] = {
    +1, // sales weight
    -1, // interest charge
    -1, // cost per pound of gain
    -1, // gain cost
    -1, // total cost
    -1, // cost of gain per day
    -1, // breakeven selling price: a higher one is harder to reach
    +1, // breakeven purchase price: a higher one leaves more room
    +1, // net return per head
    +1, // total net return
};
constexpr int kLenderSense[] = {+1, +1, -1, +1};

int signOf(double x) {
    return (x > 0) - (x < 0);
}

enum class Form { Number, Money, Percent };

// The number a result or lender row stands for, and how it is written.
struct Figure {
    std::optional<double> value;
    Form form;
};

Figure figureOf(int row, const TBudgetResults& results, const LenderFigures& lender) {
    if (row < kLenderRow) {
        const int result = row - kResultRow;
        return {results[result],
                resultTable()[result].text == ResultText::Number ? Form::Number : Form::Money};
    }
    switch (row - kLenderRow) {
    case 0:
        return {lender.returnOnCost, Form::Percent};
    case 1:
        return {lender.returnOnCostPerYear, Form::Percent};
    case 2:
        return {lender.capitalBorrowed, Form::Money};
    default:
        return {lender.sellingPriceOverBreakeven, Form::Money};
    }
}

QString figureText(double value, Form form, const TRegionalSettings& rs) {
    switch (form) {
    case Form::Number:
        return qs(numberText(value, 0, 0, rs));
    case Form::Money:
        return qs(moneyText(value, 0, 2, rs));
    case Form::Percent:
        return qs(numberText(value, 0, 2, rs));
    }
    return {};
}

// A difference in the sign convention of the figure beside it: the
// regional negative form for money, "-" for numbers, points for percentages.
QString differenceText(double difference, Form form, const TRegionalSettings& rs) {
    const QString sign = difference > 0 ? "+" : "";
    return sign + figureText(difference, form, rs) + (form == Form::Percent ? " pts" : "");
}

} // namespace

void CompareModel::setCases(std::vector<ComparedCase> cases, const TRegionalSettings& regional,
                            Ranges ranges) {
    if (cases.size() > kMostCases) cases.resize(kMostCases);
    // A record another program wrote may hold any value: the figures take
    // it into range first, as the budget takes it; the inputs show it as stored.
    for (ComparedCase& compared : cases) {
        compared.stored = compared.positions;
        compared.positions = clampedToRanges(compared.positions, ranges);
    }
    // The same columns (the case on screen changed): new texts, no new
    // shape, so that the view repaints its cells and lays nothing out.
    const bool sameColumns = cases.size() == m_cases.size() && !cases.empty();
    if (!sameColumns) beginResetModel();
    bool sameLabels = sameColumns;
    for (size_t c = 0; sameColumns && c < cases.size(); ++c)
        sameLabels = sameLabels && cases[c].label == m_cases[c].label;
    m_cases = std::move(cases);
    m_regional = regional;
    m_ranges = ranges;
    makeCells();
    if (!sameColumns) {
        endResetModel();
        return;
    }
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    if (!sameLabels) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void CompareModel::makeCells() {
    const TRegionalSettings plain = plainNumberSettings();
    const int columns = columnCount();
    m_cells.assign(static_cast<size_t>(rowCount() * columns), {});
    for (int c = 0; c < columns; ++c) {
        const TInputSet& inputs = m_cases[c].positions;
        const TBudgetResults results = computeBudget(inputs, m_ranges);
        const TInputSet& reference = m_cases.front().positions;
        const double referenceNet = computeBudget(reference, m_ranges).netRet;
        const LenderFigures lender = lenderFigures(inputs, m_ranges);
        for (int r = 0; r < rowCount(); ++r) {
            Cell& cell = m_cells[static_cast<size_t>(r * columns + c)];
            if (r < kResultRow) {
                const InputSpec& input = inputSpec(r);
                const int32_t stored = m_cases[c].stored[r];
                cell.plain = qs(editText(input, stored, "."));
                cell.shown = qs(editText(input, stored, m_regional.decimalSeparator));
                if (stored != inputs[r])
                    cell.beyond =
                        QStringLiteral("Beyond the %1 ranges: the figures take %2.")
                            .arg(m_ranges == Ranges::Today ? "today's market" : "designed",
                                 qs(editText(input, inputs[r], m_regional.decimalSeparator)));
                cell.differs =
                    c > 0 && cell.plain != m_cells[static_cast<size_t>(r * columns)].plain;
                if (cell.differs) {
                    // The reference with this one input as in this case.
                    TInputSet changed = reference;
                    changed[r] = inputs[r];
                    cell.effect = signOf(computeBudget(changed, m_ranges).netRet - referenceNet);
                }
                continue;
            }
            const Figure figure = figureOf(r, results, lender);
            if (!figure.value) {
                cell.shown = QStringLiteral("—");
                cell.differs = c > 0 && !m_cells[static_cast<size_t>(r * columns)].plain.isEmpty();
                continue;
            }
            cell.plain = figureText(*figure.value, figure.form, plain);
            cell.shown = figureText(*figure.value, figure.form, m_regional) +
                         (figure.form == Form::Percent ? " %" : "");
            const Cell& first = m_cells[static_cast<size_t>(r * columns)];
            cell.differs = c > 0 && cell.plain != first.plain;
            if (!cell.differs || first.plain.isEmpty()) continue;
            // The difference of the figures as shown, so that it adds up on screen.
            const double difference = cell.plain.toDouble() - first.plain.toDouble();
            cell.effect = signOf(difference) * (r < kLenderRow ? kResultSense[r - kResultRow]
                                                               : kLenderSense[r - kLenderRow]);
            // In brackets: a negative money form may use parentheses itself.
            cell.shown += " [" + differenceText(difference, figure.form, m_regional) + "]";
        }
    }
}

int CompareModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || m_cases.empty() ? 0 : kRowCount;
}

int CompareModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_cases.size());
}

QString CompareModel::rowCaption(int row) const {
    if (row < kResultRow) return qs(inputSpec(row).caption);
    if (row < kLenderRow) return qs(resultTable()[row - kResultRow].caption).trimmed();
    return kLenderCaptions[row - kLenderRow];
}

bool CompareModel::differs(int row, int column) const {
    return cell(row, column).differs;
}

QString CompareModel::cellText(int row, int column) const {
    return cell(row, column).shown;
}

QVariant CompareModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
    case Qt::DisplayRole:
        return cellText(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return int(Qt::AlignRight | Qt::AlignVCenter);
    case DiffersRole:
        return differs(index.row(), index.column());
    case EffectRole:
        return effect(index.row(), index.column());
    case Qt::ForegroundRole:
        if (!beyondRanges(index.row(), index.column()).isEmpty()) return kPalette.problemText;
        return {};
    case Qt::BackgroundRole:
        if (!beyondRanges(index.row(), index.column()).isEmpty()) return kPalette.problemBase;
        if (!differs(index.row(), index.column())) return {};
        switch (effect(index.row(), index.column())) {
        case 1:
            return kPalette.better; // better
        case -1:
            return kPalette.worse; // worse
        default:
            return kPalette.noEffect; // different, to no effect
        }
    case Qt::ToolTipRole:
        if (!beyondRanges(index.row(), index.column()).isEmpty())
            return beyondRanges(index.row(), index.column());
        if (!differs(index.row(), index.column())) return {};
        if (index.row() < kResultRow)
            return effect(index.row(), index.column()) > 0   ? "Raises the net return per head."
                   : effect(index.row(), index.column()) < 0 ? "Lowers the net return per head."
                                                             : "Changes nothing in the net return.";
        return effect(index.row(), index.column()) > 0   ? "Better than the reference."
               : effect(index.row(), index.column()) < 0 ? "Worse than the reference."
                                                         : QVariant();
    default:
        return {};
    }
}

QString CompareModel::columnTitle(int column) const {
    return m_cases[column].label + (column == 0 ? " (reference)" : "");
}

int CompareModel::netReturnRow() {
    return kResultRow + 8;
}

int CompareModel::totalNetReturnRow() {
    return kResultRow + 9;
}

QVariant CompareModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && section < columnCount()) {
        if (role == Qt::ToolTipRole) return columnTitle(section); // whole, where elided
        if (role == Qt::DisplayRole)
            return QString(columnTitle(section)).replace(" (reference)", "\n(reference)");
        return {};
    }
    if (orientation != Qt::Vertical || section >= rowCount() || role != Qt::DisplayRole) return {};
    // On screen every row names its unit.
    QString caption = rowCaption(section);
    const QString unit = section < kResultRow   ? qs(inputSpec(section).unit)
                         : section < kLenderRow ? qs(resultTable()[section - kResultRow].unit)
                                                : QString();
    const bool named = caption.contains('$') || caption.contains('%') || caption.contains(" lb") ||
                       caption.contains(unit);
    if (!unit.isEmpty() && !named) caption += ", " + unit;
    return caption;
}

QString CompareModel::toTabSeparated() const {
    QStringList lines;
    QStringList header{""};
    for (int c = 0; c < columnCount(); ++c)
        header << columnTitle(c);
    lines << header.join('\t');
    for (int r = 0; r < rowCount(); ++r) {
        QStringList line{rowCaption(r)};
        for (int c = 0; c < columnCount(); ++c)
            line << cellText(r, c);
        lines << line.join('\t');
    }
    return lines.join('\n') + '\n';
}

QString CompareModel::toCsv(const QString& dateLine) const {
    QStringList lines{csvField(dateLine)};
    QStringList header{"Item"};
    for (const ComparedCase& compared : m_cases)
        header << csvField(compared.label);
    lines << header.join(',');
    for (int r = 0; r < rowCount(); ++r) {
        QStringList line{csvField(rowCaption(r))};
        for (int c = 0; c < columnCount(); ++c)
            line << cell(r, c).plain;
        lines << line.join(',');
    }
    // The values stored beyond the ranges in force, and what the figures take.
    QStringList beyond;
    for (int c = 0; c < columnCount(); ++c)
        for (int r = 0; r < kResultRow; ++r)
            if (!cell(r, c).beyond.isEmpty())
                beyond << csvField(m_cases[c].label) + "," + csvField(rowCaption(r)) + "," +
                              cell(r, c).plain + "," +
                              qs(editText(inputSpec(r), m_cases[c].positions[r], "."));
    if (!beyond.isEmpty())
        lines << ""
              << "Stored beyond the ranges in force,Input,Stored,The figures take" << beyond;
    return lines.join("\r\n") + "\r\n";
}

} // namespace herdcalc
