#include "riskinputs.h"

#include "decimal.h"
#include "numberreader.h"
#include "resulttext.h"
#include "whatiftab.h"
#include "widgettext.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <cmath>

namespace herdcalc {

namespace {

using K = InputKey;

enum InputColumn { InputName, LowColumn, LikelyColumn, HighColumn };

// The spread a producer would try first: low and high as factors of the
// case's value.
struct Spread {
    K input;
    double lowFactor;
    double highFactor;
};
constexpr Spread kDefaultSpreads[] = {
    {K::sellPrice, 0.85, 1.15},
    {K::adg, 0.75, 1.25},
    {K::deathLoss, 0.5, 3},
    {K::purchPrice, 0.95, 1.05},
};
constexpr Spread kOtherSpread{K::NoHead, 0.9, 1.1};

// A shown value as the boxes write it: the shortest plain decimal.
QString valueText(double value, const std::string& separator) {
    const std::string text = plainDecimal(decimalDigits(value, 12), separator);
    return QString::fromStdString(value < 0 && text != "0" ? "-" + text : text);
}

// Rounded to one decimal more than the input's box shows.
double roundedForInput(const InputSpec& input, double value) {
    const double unit = std::pow(10.0, shownDecimals(input) + 1);
    return std::round(value * unit) / unit;
}

// A spin box that keeps a text it cannot take as it was typed, so that the
// panel can say why; its value stays the last one it took.
class CountBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    QValidator::State validate(QString& text, int& pos) const override {
        const QValidator::State state = QSpinBox::validate(text, pos);
        return state == QValidator::Invalid ? QValidator::Intermediate : state;
    }
};

QTableWidgetItem* readOnlyItem(const QString& text = {}) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

RiskInputsPanel::RiskInputsPanel(QWidget* parent) : QWidget(parent) {
    createControls();
    restoreSettings();
}

void RiskInputsPanel::createControls() {
    m_inputs = new QTableWidget(0, 4, this);
    m_inputs->setObjectName("riskInputs");
    m_inputs->setAccessibleName("Uncertain inputs");
    m_inputs->setHorizontalHeaderLabels({"Input", "Low", "Most likely", "High"});
    m_inputs->verticalHeader()->hide();
    m_inputs->horizontalHeader()->setSectionResizeMode(InputName, QHeaderView::Stretch);
    m_inputs->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_inputs->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_inputs, &QTableWidget::cellChanged, this, &RiskInputsPanel::inputEdited);

    m_addInput = new QComboBox(this);
    m_addInput->setObjectName("riskAddInput");
    fillInputCombo(m_addInput, K::NoHead);
    auto* add = new QPushButton("&Add", this);
    add->setObjectName("riskAdd");
    connect(add, &QPushButton::clicked, this,
            [this] { addInput(m_addInput->currentData().toInt()); });
    auto* remove = new QPushButton("&Remove", this);
    remove->setObjectName("riskRemove");
    connect(remove, &QPushButton::clicked, this, [this] {
        if (m_inputs->currentRow() >= 0) removeRow(m_inputs->currentRow());
    });
    m_inputsError = fieldMessageLabel("riskInputsError", this);
    m_inputsError->setWordWrap(true);

    m_draws = new CountBox(this);
    m_draws->setObjectName("riskDraws");
    m_draws->setRange(static_cast<int>(kFewestDraws), static_cast<int>(kMostDraws));
    m_draws->setSingleStep(10000);
    m_draws->setValue(100000);
    m_draws->setGroupSeparatorShown(true);
    m_seed = new CountBox(this);
    m_seed->setObjectName("riskSeed");
    m_seed->setRange(1, std::numeric_limits<int>::max());
    m_seed->setValue(1);
    for (QSpinBox* box : {m_draws, m_seed}) {
        connect(box, &QSpinBox::valueChanged, this, [this] {
            saveSettings();
            emit changed();
        });
        // Taken when typed in full (Enter, or leaving the box), not at every key.
        box->setKeyboardTracking(false);
        connect(box->findChild<QLineEdit*>(), &QLineEdit::textChanged, this,
                [this, box] { countTyped(box); });
        connect(box, &QSpinBox::editingFinished, this, [this, box] { countLeft(box); });
    }

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(buddyLabel("&Uncertain inputs (low, most likely, high):", m_inputs, this), 0, 0,
                    1, 3);
    grid->addWidget(m_inputs, 1, 0, 1, 3);
    grid->addWidget(m_addInput, 2, 0);
    grid->addWidget(add, 2, 1);
    grid->addWidget(remove, 2, 2);
    grid->addWidget(m_inputsError, 3, 0, 1, 3);
    grid->addWidget(buddyLabel("&Draws:", m_draws, this), 4, 0);
    grid->addWidget(m_draws, 4, 1, 1, 2);
    grid->addWidget(buddyLabel("S&eed:", m_seed, this), 5, 0);
    grid->addWidget(m_seed, 5, 1, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(1, 1);
    m_inputs->verticalHeader()->setDefaultSectionSize(m_inputs->fontMetrics().height() + 8);
}

// ---- Settings kept between runs ------------------------------------------------

void RiskInputsPanel::restoreSettings() {
    QSettings settings;
    const QSignalBlocker drawsBlocker(m_draws);
    const QSignalBlocker seedBlocker(m_seed);
    m_draws->setValue(settings.value("risk/draws", 100000).toInt());
    m_seed->setValue(settings.value("risk/seed", 1).toInt());
    if (!settings.contains("risk/inputs")) return; // the defaults come with the first case
    m_rowsChosen = true;
    for (const QString& line : settings.value("risk/inputs").toStringList()) {
        const QStringList parts = line.split(' ');
        if (parts.size() != 4) continue;
        const int key = parts[0].toInt();
        if (key < 0 || key >= kInputCount) continue;
        m_rows.push_back({key, parts[1].toDouble(), parts[2].toDouble(), parts[3].toDouble()});
    }
}

void RiskInputsPanel::saveSettings() const {
    QSettings settings;
    QStringList lines;
    for (const Row& row : m_rows)
        lines << QStringLiteral("%1 %2 %3 %4")
                     .arg(row.inputKey)
                     .arg(row.low, 0, 'g', 17)
                     .arg(row.mostLikely, 0, 'g', 17)
                     .arg(row.high, 0, 'g', 17);
    settings.setValue("risk/inputs", lines);
    settings.setValue("risk/draws", m_draws->value());
    settings.setValue("risk/seed", m_seed->value());
}

// ---- The uncertain inputs ---------------------------------------------------------

double RiskInputsPanel::caseValue(int inputKey) const {
    const InputSpec& input = inputSpec(inputKey, m_case.ranges);
    return shownValue(input, rangeRule(input, m_case.inputs[inputKey]));
}

RiskInputsPanel::Row RiskInputsPanel::defaultRow(int inputKey) const {
    Spread spread = kOtherSpread;
    for (const Spread& s : kDefaultSpreads)
        if (static_cast<int>(s.input) == inputKey) spread = s;
    const InputSpec& input = inputSpec(inputKey);
    const double value = caseValue(inputKey);
    return {inputKey, roundedForInput(input, value * spread.lowFactor) - value, 0,
            roundedForInput(input, value * spread.highFactor) - value};
}

void RiskInputsPanel::addInput(int inputKey) {
    m_rowsChosen = true;
    for (const Row& row : m_rows) {
        if (row.inputKey == inputKey) { // one row an input
            m_notice = qs(inputSpec(inputKey).shortName) + " is already uncertain.";
            showMessages();
            return;
        }
    }
    m_notice.clear();
    m_rows.push_back(defaultRow(inputKey));
    fillInputs();
    saveSettings();
    emit changed();
}

void RiskInputsPanel::removeRow(int row) {
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
    m_rowsChosen = true;
    m_notice.clear();
    m_rows.erase(m_rows.begin() + row);
    fillInputs();
    saveSettings();
    emit changed();
}

std::vector<UncertainInput> RiskInputsPanel::uncertainInputs() const {
    std::vector<UncertainInput> inputs;
    for (const Row& row : m_rows) {
        const InputSpec& inputRow = inputSpec(row.inputKey, m_case.ranges);
        const double value = caseValue(row.inputKey);
        const UncertainInput input{row.inputKey, value + row.low, value + row.mostLikely,
                                   value + row.high};
        const double lowest = shownValue(inputRow, inputRow.min);
        const double highest = shownValue(inputRow, inputRow.max);
        const bool inRange = input.low >= lowest - 1e-12 && input.high <= highest + 1e-12;
        if (inRange && input.low <= input.mostLikely && input.mostLikely <= input.high)
            inputs.push_back(input);
    }
    return inputs;
}

void RiskInputsPanel::fillInputs() {
    const QSignalBlocker blocker(m_inputs);
    const std::string& separator = m_case.regional.decimalSeparator;
    const std::vector<Row>& rows = m_rows;
    m_inputs->setRowCount(static_cast<int>(rows.size()));
    QStringList problems;
    for (int r = 0; r < m_inputs->rowCount(); ++r) {
        const Row& row = rows[r];
        const InputSpec& inputRow = inputSpec(row.inputKey, m_case.ranges);
        const double value = caseValue(row.inputKey);
        const double values[] = {value + row.low, value + row.mostLikely, value + row.high};
        auto* name = readOnlyItem(qs(inputRow.shortName));
        name->setToolTip(qs(inputRow.caption));
        m_inputs->setItem(r, InputName, name);
        const double lowest = shownValue(inputRow, inputRow.min);
        const double highest = shownValue(inputRow, inputRow.max);
        QString problem;
        for (int k = 0; k < 3; ++k) {
            auto* item = new QTableWidgetItem(valueText(values[k], separator));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            const bool outside = values[k] < lowest - 1e-12 || values[k] > highest + 1e-12;
            if (outside && problem.isEmpty())
                problem = QStringLiteral("%1 %2 lies outside %3 to %4")
                              .arg(m_inputs->horizontalHeaderItem(LowColumn + k)->text(),
                                   valueText(values[k], separator), valueText(lowest, separator),
                                   valueText(highest, separator));
            m_inputs->setItem(r, LowColumn + k, item);
        }
        if (problem.isEmpty() && !(values[0] <= values[1] && values[1] <= values[2]))
            problem = "Low, most likely and high are out of order";
        for (int column = LowColumn; column <= HighColumn; ++column) {
            QTableWidgetItem* item = m_inputs->item(r, column);
            item->setBackground(problem.isEmpty() ? QBrush() : QBrush(QColor(0xFF, 0xE4, 0xE4)));
            item->setForeground(problem.isEmpty() ? QBrush() : QBrush(QColor(0xB0, 0, 0)));
            item->setToolTip(problem);
        }
        if (!problem.isEmpty())
            problems << qs(inputRow.shortName) + ": " + problem + "; the row is not used.";
        if (!row.refused.isEmpty()) problems << row.refused;
    }
    m_rowProblems = problems;
    showMessages();
}

void RiskInputsPanel::showMessages() {
    QStringList lines = m_rowProblems;
    for (const QString& line : {m_notice, m_drawsProblem, m_seedProblem})
        if (!line.isEmpty()) lines << line;
    m_inputsError->setText(lines.join('\n'));
}

QString RiskInputsPanel::countRange(const QSpinBox* box) const {
    const auto number = [this](int value) { return qs(numberText(value, 0, 0, m_case.regional)); };
    return QStringLiteral("%1: %2 to %3.")
        .arg(box == m_draws ? "Draws" : "Seed", number(box->minimum()), number(box->maximum()));
}

void RiskInputsPanel::countTyped(QSpinBox* box) {
    QString& problem = box == m_draws ? m_drawsProblem : m_seedProblem;
    if (!box->hasAcceptableInput()) {
        problem = countRange(box);
    } else if (box->hasFocus()) {
        problem.clear(); // a value typed; leaving a refused text puts one back
    }
    showMessages();
}

void RiskInputsPanel::countLeft(QSpinBox* box) {
    QString& problem = box == m_draws ? m_drawsProblem : m_seedProblem;
    if (problem.isEmpty()) return;
    problem = countRange(box).chopped(1) + "; the run keeps " +
              qs(numberText(box->value(), 0, 0, m_case.regional)) + ".";
    showMessages();
}

void RiskInputsPanel::inputEdited(int row, int column) {
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || column < LowColumn) return;
    Row& edited = m_rows[row];
    const InputSpec& inputRow = inputSpec(edited.inputKey);
    // The text as typed: the table is filled again from the rows below.
    const QString typed = m_inputs->item(row, column)->text();
    const RealReading reading = readReal(typed.toStdString(), m_case.regional.decimalSeparator);
    if (reading.status != RealReading::Status::Ok) {
        // The value before stays in force.
        edited.refused = qs(inputRow.shortName) + ": \"" + typed +
                         "\" is not a number; the row keeps its values.";
        fillInputs();
        return;
    }
    edited.refused.clear();
    m_notice.clear();
    double& offset = column == LowColumn      ? edited.low
                     : column == LikelyColumn ? edited.mostLikely
                                              : edited.high;
    offset = reading.value - caseValue(edited.inputKey);
    m_rowsChosen = true;
    fillInputs();
    saveSettings();
    emit changed();
}

int64_t RiskInputsPanel::draws() const {
    return m_draws->value();
}

uint64_t RiskInputsPanel::seed() const {
    return static_cast<uint64_t>(m_seed->value());
}

void RiskInputsPanel::showCase(const AnalysisCase& shown) {
    m_case = shown;
    if (!m_rowsChosen && m_rows.empty())
        for (const Spread& spread : kDefaultSpreads)
            m_rows.push_back(defaultRow(static_cast<int>(spread.input)));
    fillInputs();
}

} // namespace herdcalc
