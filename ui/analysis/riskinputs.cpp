/*
 * Keeps the list of uncertain inputs with their low, most likely and high values, and the number
 * of draws and the seed. A row is stored relative to the case, so it moves along when the case
 * changes; valuesOf turns it into figures, which both the table and the functions that feed the
 * run use. An edit goes the other way, from the typed text through withSpread back to a stored
 * row. The user's accepted changes are saved and announced with changed(), while showCase,
 * setBasisShown and setBasisCentre only refill the table. The basis is a row too, but is held
 * aside in m_basisRow while it is not shown.
 */
#include "riskinputs.h"

#include "decimal.h"
#include "numberreader.h"
#include "resulttext.h"
#include "riskinputsettings.h"
#include "riskprotections.h"
#include "whatiftab.h"
#include "widgettext.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <cmath>

namespace herdcalc {

namespace {

using K = InputKey;

// The three value columns must stay adjacent and in this order, because cells are filled at
// LowColumn + k.
enum InputColumn { InputName, LowColumn, LikelyColumn, HighColumn };

// The spread a producer would try first: low and high as factors of the
// case's value.
struct Spread {
    K input;
    double lowFactor;
    double highFactor;
};
// Also the starting rows, in this order. A selling price of 200 starts with 170 to 230; a death
// loss of 2 with 1 to 6, leaning to the bad side.
constexpr Spread kDefaultSpreads[] = {
    {K::sellPrice, 0.85, 1.15},
    {K::adg, 0.75, 1.25},
    {K::deathLoss, 0.5, 3},
    {K::purchPrice, 0.95, 1.05},
};
// The spread of an input outside the table above; its key is a placeholder and only the factors
// are used.
constexpr Spread kOtherSpread{K::NoHead, 0.9, 1.1};

// A value as its row shows it: at least the decimals the input's box shows.
QString rowValueText(int inputKey, double value, const std::string& separator) {
    // The basis has no input specification to ask for its decimals, so it is tested for before the
    // lookup.
    const int least = inputKey == kBasisKey ? 2 : shownDecimals(inputSpec(inputKey));
    return rowDecimalText(value, least, separator);
}

// The row's name and the unit of its values: "Selling price, $/lb".
QString rowName(int inputKey) {
    return uncertainName(inputKey) + ", " +
           (inputKey == kBasisKey ? QStringLiteral("$/cwt")
                                  : qs(inputUnitText(inputSpec(inputKey))));
}

// The double nearest the value's shortest form of 12 digits: 0.8 x 0.85
// is 0.68, not the 0.6799999999999999 of the product.
double shortestOf(double value) {
    return roundedToDigits(value, 12);
}

// A spin box that keeps a text it cannot take as it was typed, so that the
// panel can say why; its value stays the last one it took.
class CountBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    // Intermediate lets the characters stand but still does not count as acceptable input, and
    // that is how countTyped notices them.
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

QString rowDecimalText(double value, int leastDecimals, const std::string& separator) {
    const std::string digits = plainDecimal(decimalDigits(value, 12), separator);
    // The sign is put back by hand, except before a plain "0", which would read "-0".
    QString text = QString::fromStdString(value < 0 && digits != "0" ? "-" + digits : digits);
    if (leastDecimals == 0) return text;
    const QString point = QString::fromStdString(separator);
    const qsizetype at = text.indexOf(point);
    const qsizetype decimals = at < 0 ? 0 : text.size() - at - point.size();
    if (at < 0) text += point;
    return text + QString(std::max<qsizetype>(0, leastDecimals - decimals), '0');
}

// The controls must exist before the settings are put into them.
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
    // This signal also comes when the program sets a cell, which is why fillInputs blocks the
    // table's signals.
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
        // The current row is -1 while none is selected.
        if (m_inputs->currentRow() >= 0) removeRow(m_inputs->currentRow());
    });
    auto* reset = new QPushButton("Reset s&preads", this);
    reset->setObjectName("riskResetSpreads");
    reset->setToolTip("The four uncertain inputs of the start, each with its starting spread.");
    connect(reset, &QPushButton::clicked, this, &RiskInputsPanel::resetSpreads);
    m_inputsError = fieldMessageLabel("riskInputsError", this);
    m_inputsError->setWordWrap(true);

    m_draws = new CountBox(this);
    m_draws->setObjectName("riskDraws");
    // The range goes before the value: a spin box starts with 0 to 99 and would cut 100,000 down
    // to 99.
    m_draws->setRange(static_cast<int>(kFewestDraws), static_cast<int>(kMostDraws));
    m_draws->setSingleStep(10000);
    m_draws->setValue(100000);
    m_draws->setGroupSeparatorShown(true);
    m_seed = new CountBox(this);
    m_seed->setObjectName("riskSeed");
    m_seed->setRange(1, std::numeric_limits<int>::max());
    m_seed->setValue(1);
    for (QSpinBox* box : {m_draws, m_seed}) {
        // Runs when a new value is accepted, not while a text is being refused, so a refused text
        // is neither saved nor announced.
        connect(box, &QSpinBox::valueChanged, this, [this] {
            saveSettings();
            emit changed();
        });
        // Taken when typed in full (Enter, or leaving the box), not at every key.
        box->setKeyboardTracking(false);
        // The inner line edit reports every keystroke, which the box itself no longer does with
        // keyboard tracking off; the message can thus follow the text while the value waits.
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
    grid->addWidget(reset, 3, 1, 1, 2);
    grid->addWidget(m_inputsError, 4, 0, 1, 3);
    grid->addWidget(buddyLabel("&Draws:", m_draws, this), 5, 0);
    grid->addWidget(m_draws, 5, 1, 1, 2);
    grid->addWidget(buddyLabel("S&eed:", m_seed, this), 6, 0);
    grid->addWidget(m_seed, 6, 1, 1, 2);
    grid->setColumnStretch(0, 1);
    // The table takes the spare height and the other rows keep theirs.
    grid->setRowStretch(1, 1);
    m_inputs->verticalHeader()->setDefaultSectionSize(m_inputs->fontMetrics().height() + 8);
    // The four starting rows and one more show without scrolling.
    m_inputs->setMinimumHeight(m_inputs->horizontalHeader()->sizeHint().height() +
                               5 * m_inputs->verticalHeader()->defaultSectionSize() +
                               2 * m_inputs->frameWidth());
}

// ---- Settings kept between runs ------------------------------------------------

void RiskInputsPanel::restoreSettings() {
    const RiskInputSettings settings = RiskInputSettings::load();
    // Without the blockers setValue would run saveSettings now, while m_rows is still empty, and
    // write an empty list over the kept rows.
    const QSignalBlocker drawsBlocker(m_draws);
    const QSignalBlocker seedBlocker(m_seed);
    m_draws->setValue(settings.draws);
    m_seed->setValue(settings.seed);
    const auto rowOf = [](const KeptUncertainRow& kept) {
        Row row{kept.inputKey, kept.mostLikely, kept.ratios, kept.low, kept.high};
        row.mostLikelyTyped = kept.mostLikelyTyped;
        return row;
    };
    m_basisRow = rowOf(settings.basis);
    // No list and an empty list differ: the first lets showCase bring the starting rows, the
    // second means that the user removed them all and is respected.
    if (settings.rows) {
        m_rowsChosen = true;
        for (const KeptUncertainRow& kept : *settings.rows)
            m_rows.push_back(rowOf(kept));
    } // else the starting rows come with the first case
}

// Writes the whole state each time. The basis comes from m_basisRow unless its row is in the
// table, which then holds the newer values.
void RiskInputsPanel::saveSettings() const {
    RiskInputSettings settings;
    const auto keptOf = [](const Row& row) {
        return KeptUncertainRow{row.inputKey, row.mostLikely, row.ratios,
                                row.low,      row.high,       row.mostLikelyTyped};
    };
    settings.basis = keptOf(m_basisRow);
    std::vector<KeptUncertainRow> rows;
    for (const Row& row : m_rows) {
        if (row.inputKey == kBasisKey)
            settings.basis = keptOf(row); // kept apart: shown with the protections only
        else
            rows.push_back(keptOf(row));
    }
    // Set even when empty, so the next start takes this list and not the starting rows.
    settings.rows = rows;
    settings.draws = m_draws->value();
    settings.seed = m_seed->value();
    settings.save();
}

// ---- The uncertain inputs ---------------------------------------------------------

double RiskInputsPanel::caseValue(int inputKey) const {
    // The basis is not among the case's inputs; setBasisCentre supplies its value.
    if (inputKey == kBasisKey) return m_basisCentre; // the futures against the selling price
    // The value is in the unit the input's box shows, the same one the rows are typed and
    // displayed in.
    const InputSpec& input = inputSpec(inputKey, m_case.ranges);
    return shownValue(input, rangeRule(input, m_case.inputs[inputKey]));
}

// Turns three figures into a stored row. With a most likely value of 200, a low of 170 and a high
// of 230 are kept as 0.85 and 1.15, so a case that moves to 220 gives 187 and 253. A most likely
// value of 0 cannot be divided by, so distances are kept instead; a basis of -2 with a low of -5
// keeps -3.
RiskInputsPanel::Row RiskInputsPanel::withSpread(int inputKey, double mostLikelyOffset,
                                                 double mostLikely, double low, double high) {
    // The basis, in dollars either side of 0 as often as not, keeps distances.
    if (mostLikely != 0 && inputKey != kBasisKey)
        return {inputKey, mostLikelyOffset, true, low / mostLikely, high / mostLikely};
    return {inputKey, mostLikelyOffset, false, low - mostLikely, high - mostLikely};
}

RiskInputsPanel::Row RiskInputsPanel::defaultRow(int inputKey) const {
    Spread spread = kOtherSpread;
    for (const Spread& s : kDefaultSpreads)
        if (static_cast<int>(s.input) == inputKey) spread = s;
    // The offset of 0 makes the case's own value the most likely one.
    return {inputKey, 0, true, spread.lowFactor, spread.highFactor};
}

// The reverse of withSpread, worked out afresh on each call from the case as it is now. The stored
// mostLikely is a distance from the case's value, or the value itself once the user has typed a
// basis.
RiskInputsPanel::Values RiskInputsPanel::valuesOf(const Row& row, bool cut) const {
    const double mostLikely =
        shortestOf(row.mostLikelyTyped ? row.mostLikely : caseValue(row.inputKey) + row.mostLikely);
    const auto spread = [&](double part) {
        return shortestOf(row.ratios ? mostLikely * part : mostLikely + part);
    };
    Values values{spread(row.low), mostLikely, spread(row.high), {}, true};
    // Equal values count as in order, so an input may be given no spread at all.
    values.inOrder = values.low <= values.mostLikely && values.mostLikely <= values.high;
    // inputEdited asks for the values uncut, so that a cut does not become the stored spread.
    if (!cut || row.inputKey == kBasisKey) return values; // the basis has no range
    const InputSpec& input = inputSpec(row.inputKey, m_case.ranges);
    // Past the range's end the budget could not take a value: cut there.
    const double lowest = shownValue(input, input.min);
    const double highest = shownValue(input, input.max);
    const char* const names[] = {"Low", "Most likely", "High"};
    double* const parts[] = {&values.low, &values.mostLikely, &values.high};
    for (int k = 0; k < 3; ++k) {
        // All three values are held to the range separately: in a range of 0 to 10, the values 4,
        // 8 and 12 become 4, 8 and 10, with one note for the high.
        const double end = *parts[k] < lowest ? lowest : *parts[k] > highest ? highest : *parts[k];
        if (end == *parts[k]) continue;
        *parts[k] = end;
        values.cuts << QStringLiteral("%1 cut to %2, the range's end")
                           .arg(names[k],
                                qs(numberText(end, 0, shownDecimals(input), m_case.regional)));
    }
    // Tested again because cutting can make values equal: with an end at 10, the values 12, 11 and
    // 15 are out of order, but all become 10 and pass.
    values.inOrder = values.low <= values.mostLikely && values.mostLikely <= values.high;
    return values;
}

void RiskInputsPanel::addInput(int inputKey) {
    // From here on the list is the user's, and showCase no longer fills it in, even once it is
    // empty.
    m_rowsChosen = true;
    for (const Row& row : m_rows) {
        if (row.inputKey == inputKey) { // one row an input
            // A refusal changes nothing in the rows, so it is neither saved nor announced.
            m_notice = uncertainName(inputKey) + " is already uncertain.";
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
    // A row number outside the list is ignored.
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
    // The basis row goes by setBasisShown, which also keeps its values for the next time.
    if (m_rows[static_cast<size_t>(row)].inputKey == kBasisKey) {
        m_notice = "The basis stays while a protection is chosen.";
        showMessages();
        return;
    }
    m_rowsChosen = true;
    m_notice.clear();
    m_rows.erase(m_rows.begin() + row);
    fillInputs();
    saveSettings();
    emit changed();
}

void RiskInputsPanel::resetSpreads() {
    // The basis is the protections' and stays as it is.
    const auto basisRow = std::find_if(m_rows.begin(), m_rows.end(),
                                       [](const Row& row) { return row.inputKey == kBasisKey; });
    // A copy, since clearing the list would leave the iterator dangling.
    const std::optional<Row> basis =
        basisRow == m_rows.end() ? std::nullopt : std::optional<Row>(*basisRow);
    m_rows.clear();
    for (const Spread& spread : kDefaultSpreads)
        m_rows.push_back(defaultRow(static_cast<int>(spread.input)));
    // The basis goes back last, behind the starting rows.
    if (basis) m_rows.push_back(*basis);
    m_rowsChosen = true;
    m_notice.clear();
    fillInputs();
    saveSettings();
    emit changed();
}

void RiskInputsPanel::setBasisShown(bool shown) {
    const auto basisRow = std::find_if(m_rows.begin(), m_rows.end(),
                                       [](const Row& row) { return row.inputKey == kBasisKey; });
    // Already as asked: returning here keeps a repeated call from adding a second basis row.
    if (shown == (basisRow != m_rows.end())) return;
    if (shown) {
        m_rows.push_back(m_basisRow);
    } else {
        // Set aside before it is erased, so that the user's basis returns unchanged when a
        // protection is chosen again.
        m_basisRow = *basisRow;
        m_rows.erase(basisRow);
    }
    // Neither saves nor emits changed(), so a caller that needs a new run has to see to it.
    fillInputs();
}

void RiskInputsPanel::setBasisCentre(double centre) {
    // An unchanged centre leaves the table alone. A new one is stored even while the basis is
    // hidden, and shows once its row appears.
    if (centre == m_basisCentre) return;
    m_basisCentre = centre;
    if (std::any_of(m_rows.begin(), m_rows.end(),
                    [](const Row& row) { return row.inputKey == kBasisKey; }))
        fillInputs();
}

// Gives a default BasisGuess when the basis is not shown or its values are out of order.
BasisGuess RiskInputsPanel::basis() const {
    for (const Row& row : m_rows) {
        if (row.inputKey != kBasisKey) continue;
        const Values values = valuesOf(row);
        if (values.inOrder) return {values.low, values.mostLikely, values.high};
    }
    return {};
}

// Counts the basis among the keys, unlike uncertainInputs, and skips rows that are out of order as
// that function does.
std::vector<int> RiskInputsPanel::uncertainKeys() const {
    std::vector<int> keys;
    for (const Row& row : m_rows)
        if (valuesOf(row).inOrder) keys.push_back(row.inputKey);
    return keys;
}

// Passes on the figures the table shows, in the rows' order. A row out of order is skipped here
// and named by leftOut, so the two together account for each row but the basis.
std::vector<UncertainInput> RiskInputsPanel::uncertainInputs() const {
    std::vector<UncertainInput> inputs;
    for (const Row& row : m_rows) {
        if (row.inputKey == kBasisKey) continue; // the basis is apart
        const Values values = valuesOf(row);
        if (values.inOrder)
            inputs.push_back({row.inputKey, values.low, values.mostLikely, values.high});
    }
    return inputs;
}

QStringList RiskInputsPanel::leftOut() const {
    QStringList rows;
    for (const Row& row : m_rows)
        if (!valuesOf(row).inOrder)
            rows << uncertainName(row.inputKey) +
                        ": its low, most likely and high are out of order";
    return rows;
}

// Rebuilds the table and its messages from m_rows, without changing the rows themselves.
void RiskInputsPanel::fillInputs() {
    // Without this each setItem would call inputEdited, which fills the table again.
    const QSignalBlocker blocker(m_inputs);
    const std::string& separator = m_case.regional.decimalSeparator;
    m_inputs->setRowCount(static_cast<int>(m_rows.size()));
    QStringList problems;
    for (int r = 0; r < m_inputs->rowCount(); ++r) {
        const Row& row = m_rows[r];
        const Values values = valuesOf(row);
        auto* name = readOnlyItem(rowName(row.inputKey));
        name->setToolTip(uncertainCaption(row.inputKey));
        m_inputs->setItem(r, InputName, name);
        const double shown[] = {values.low, values.mostLikely, values.high};
        for (int k = 0; k < 3; ++k) {
            auto* item = new QTableWidgetItem(rowValueText(row.inputKey, shown[k], separator));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_inputs->setItem(r, LowColumn + k, item);
        }
        const QString problem = values.inOrder
                                    ? QString()
                                    : QStringLiteral("Low, most likely and high are out of order");
        for (int column = LowColumn; column <= HighColumn; ++column) {
            QTableWidgetItem* item = m_inputs->item(r, column);
            // The three cells are marked together, as the order is a matter between them and no
            // single one is at fault.
            markCell(item, problem);
            if (problem.isEmpty()) item->setToolTip(values.cuts.join('\n'));
        }
        for (const QString& cut : values.cuts)
            problems << uncertainName(row.inputKey) + ": " + cut;
        if (!problem.isEmpty())
            problems << uncertainName(row.inputKey) + ": " + problem + "; the row is not used.";
        if (!row.refused.isEmpty()) problems << row.refused;
    }
    // The rows' messages are replaced as a whole, so a mended row loses its line. m_notice is kept
    // apart and stays until an action clears it.
    m_rowProblems = problems;
    showMessages();
}

// Gathers the messages of the rows, the last action and the two count boxes into one label; an
// empty result clears it.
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

// Runs at every change of the text, the program's own included, so the focus tells whether the
// user typed it.
void RiskInputsPanel::countTyped(QSpinBox* box) {
    QString& problem = box == m_draws ? m_drawsProblem : m_seedProblem;
    if (!box->hasAcceptableInput()) {
        problem = countRange(box);
    } else if (box->hasFocus()) {
        problem.clear(); // a value typed; leaving a refused text puts one back
    }
    showMessages();
}

// A message still standing when the box is left means that the text was refused and the last good
// value put back. The full stop is taken off so that the sentence can go on with the value the run
// keeps.
void RiskInputsPanel::countLeft(QSpinBox* box) {
    QString& problem = box == m_draws ? m_drawsProblem : m_seedProblem;
    if (problem.isEmpty()) return;
    problem = countRange(box).chopped(1) + "; the run keeps " +
              qs(numberText(box->value(), 0, 0, m_case.regional)) + ".";
    showMessages();
}

void RiskInputsPanel::inputEdited(int row, int column) {
    // The name column has nothing to read back, and a row number outside the list is ignored.
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || column < LowColumn) return;
    // A reference into m_rows; it stays good because fillInputs leaves that list alone.
    Row& edited = m_rows[row];
    // The text as typed: the table is filled again from the rows below.
    const QString typed = m_inputs->item(row, column)->text();
    const RealReading reading = readReal(typed.toStdString(), m_case.regional.decimalSeparator);
    if (reading.status != RealReading::Status::Ok) {
        // The value before stays in force.
        edited.refused = uncertainName(edited.inputKey) + ": \"" + typed +
                         "\" is not a number; the row keeps its values.";
        // Puts the old figures back over the typed text and lists the message just stored. Nothing
        // is saved or announced, as no value changed.
        fillInputs();
        return;
    }
    edited.refused.clear();
    m_notice.clear();
    // Starts from the uncut values and replaces the one typed: if a high of 12 shows as 10 because
    // the range ends there, an edit of the low still keeps the 12.
    Values values = valuesOf(edited, false);
    (column == LowColumn      ? values.low
     : column == LikelyColumn ? values.mostLikely
                              : values.high) = reading.value;
    // Once typed, the basis stays typed: a later edit of its low or high does not tie it to the
    // futures again.
    const bool typedBasis =
        edited.inputKey == kBasisKey && (edited.mostLikelyTyped || column == LikelyColumn);
    // A basis typed is the user's; the others keep following the case.
    const double offset =
        typedBasis ? values.mostLikely : values.mostLikely - caseValue(edited.inputKey);
    // With a case at 200 and a row of 170, 200 and 230, typing 210 as most likely stores an offset
    // of 10 and the ratios of 170 and 230 to 210, so the low and high stay put. If the case then
    // rises to 220, the most likely value is 230.
    edited = withSpread(edited.inputKey, offset, values.mostLikely, values.low, values.high);
    // Set afterwards, because withSpread builds a fresh row that knows nothing of the typing.
    edited.mostLikelyTyped = typedBasis;
    m_rowsChosen = true;
    // A row now out of order is accepted and saved all the same; it is marked in the table and
    // left out of the run.
    fillInputs();
    saveSettings();
    emit changed();
}

int64_t RiskInputsPanel::draws() const {
    // The last accepted value, even while the box shows a text it refused.
    return m_draws->value();
}

uint64_t RiskInputsPanel::seed() const {
    // The box starts at 1, so the conversion to unsigned does not change the value.
    return static_cast<uint64_t>(m_seed->value());
}

void RiskInputsPanel::showCase(const AnalysisCase& shown) {
    // The new case must be in place before the table is filled, since values, ranges and the
    // decimal separator come from it.
    m_case = shown;
    // The starting rows are added once, at the first case; later cases find them there and only
    // move their figures.
    if (!m_rowsChosen && m_rows.empty())
        for (const Spread& spread : kDefaultSpreads)
            m_rows.push_back(defaultRow(static_cast<int>(spread.input)));
    fillInputs();
}

} // namespace herdcalc
