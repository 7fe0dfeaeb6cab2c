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
constexpr int kRowCount = kLenderRow + 3;

constexpr const char* kLenderCaptions[] = {
    "Return on cost per head, %",
    "Capital per herd (total cost per head x head), $",
    "Selling price over breakeven selling price, $ per lb",
};

// The number a result or lender row stands for, and how it is written.
struct Figure {
    std::optional<double> value;
    enum class Form { Number, Money, Percent } form;
};

Figure figureOf(int row, const TInputSet& inputs, const TBudgetResults& results) {
    if (row < kLenderRow) {
        const int result = row - kResultRow;
        return {results[result], resultTable()[result].text == ResultText::Number
                                     ? Figure::Form::Number
                                     : Figure::Form::Money};
    }
    const LenderFigures lender = lenderFigures(inputs, results);
    switch (row - kLenderRow) {
    case 0:
        return {lender.returnOnCost, Figure::Form::Percent};
    case 1:
        return {lender.capitalPerHerd, Figure::Form::Money};
    default:
        return {lender.sellingPriceMargin, Figure::Form::Money};
    }
}

// Plain: a plain decimal with "." for spreadsheets; otherwise as shown.
QString figureText(double value, Figure::Form form, const TRegionalSettings& shown, bool plain) {
    const TRegionalSettings& rs = plain ? plainNumberSettings() : shown;
    switch (form) {
    case Figure::Form::Number:
        return qs(numberText(value, 0, 0, rs));
    case Figure::Form::Money:
        return qs(moneyText(value, 0, 2, rs));
    case Figure::Form::Percent:
        return qs(numberText(value, 0, 2, rs)) + (plain ? "" : " %");
    }
    return {};
}

} // namespace

void CompareModel::setCases(std::vector<ComparedCase> cases, const TRegionalSettings& regional) {
    beginResetModel();
    m_cases = std::move(cases);
    if (m_cases.size() > kMostCases) m_cases.resize(kMostCases);
    // Each case's budget once: the view asks for every cell many times.
    m_results.clear();
    for (const ComparedCase& compared : m_cases)
        m_results.push_back(computeBudget(compared.positions));
    m_regional = regional;
    endResetModel();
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

QString CompareModel::valueText(int row, int column, bool plain) const {
    const TInputSet& inputs = m_cases[column].positions;
    if (row < kResultRow) {
        const InputSpec& input = inputSpec(row);
        return qs(editText(input, rangeRule(input, inputs[row]),
                           plain ? "." : m_regional.decimalSeparator));
    }
    const Figure figure = figureOf(row, inputs, m_results[column]);
    if (!figure.value) return plain ? QString() : QStringLiteral("—");
    return figureText(*figure.value, figure.form, m_regional, plain);
}

bool CompareModel::differs(int row, int column) const {
    return column > 0 && valueText(row, column, true) != valueText(row, 0, true);
}

QString CompareModel::differenceText(int row, int column) const {
    if (row < kResultRow || !differs(row, column)) return {};
    // The difference of the figures as shown, so that it adds up on screen.
    bool hereRead = false;
    bool referenceRead = false;
    const double here = valueText(row, column, true).toDouble(&hereRead);
    const double reference = valueText(row, 0, true).toDouble(&referenceRead);
    if (!hereRead || !referenceRead) return {};
    const double difference = here - reference;
    const Figure::Form form = figureOf(row, m_cases[column].positions, m_results[column]).form;
    return (difference < 0 ? "−" : "+") +
           figureText(std::fabs(difference), form, m_regional, false);
}

QString CompareModel::cellText(int row, int column) const {
    const QString value = valueText(row, column, false);
    const QString difference = differenceText(row, column);
    return difference.isEmpty() ? value : value + " (" + difference + ")";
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
    case Qt::BackgroundRole:
        if (differs(index.row(), index.column())) return QColor(255, 236, 160);
        return {};
    default:
        return {};
    }
}

QVariant CompareModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal && section < columnCount())
        return m_cases[section].label + (section == 0 ? " (reference)" : "");
    if (orientation == Qt::Vertical && section < rowCount()) return rowCaption(section);
    return {};
}

QString CompareModel::toTabSeparated() const {
    QStringList lines;
    QStringList header{""};
    for (int c = 0; c < columnCount(); ++c)
        header << headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    lines << header.join('\t');
    for (int r = 0; r < rowCount(); ++r) {
        QStringList line{rowCaption(r)};
        for (int c = 0; c < columnCount(); ++c)
            line << cellText(r, c);
        lines << line.join('\t');
    }
    return lines.join('\n') + '\n';
}

QString CompareModel::toCsv() const {
    QStringList lines;
    QStringList header{"Item"};
    for (const ComparedCase& compared : m_cases)
        header << csvField(compared.label) << csvField(compared.label + " (as shown)");
    lines << header.join(',');
    for (int r = 0; r < rowCount(); ++r) {
        QStringList line{csvField(rowCaption(r))};
        for (int c = 0; c < columnCount(); ++c) {
            line << csvField(valueText(r, c, true)) << csvField(cellText(r, c));
        }
        lines << line.join(',');
    }
    return lines.join("\r\n") + "\r\n";
}

} // namespace herdcalc
