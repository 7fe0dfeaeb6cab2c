#include "risktab.h"

#include "decimal.h"
#include "numberreader.h"
#include "riskcharts.h"
#include "whatifmodel.h"
#include "whatiftab.h"
#include "widgettext.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtConcurrent>
#include <cmath>

namespace herdcalc {

namespace {

using K = InputKey;

// A run this long shows its progress and a Cancel button.
constexpr int kQuietRunMs = 300;

enum InputColumn { InputName, LowColumn, LikelyColumn, HighColumn };
enum DriverColumn { DriverName, AtLowColumn, AtHighColumn, BarColumn };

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

const char* const kSummaryRows[] = {
    "Chance of a loss",
    "Chance of missing the target",
    "Mean",
    "Standard deviation",
    "5th percentile",
    "10th percentile",
    "50th percentile",
    "90th percentile",
    "95th percentile",
};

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

QString plainNumber(double value, int decimals) {
    return qs(numberText(value, 0, decimals, plainNumberSettings()));
}

QTableWidgetItem* readOnlyItem(const QString& text = {}) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

RiskTab::RiskTab(QWidget* parent) : QWidget(parent) {
    setObjectName("riskTab");
    createControls();
    restoreSettings();
    m_coalesce.setSingleShot(true);
    m_coalesce.setInterval(0);
    connect(&m_coalesce, &QTimer::timeout, this, &RiskTab::startRun);
    m_progressTimer.setInterval(100);
    connect(&m_progressTimer, &QTimer::timeout, this, &RiskTab::showProgress);
    connect(&m_watcher, &QFutureWatcher<std::optional<RiskResult>>::finished, this,
            [this] { runFinished(m_runId); });
}

RiskTab::~RiskTab() {
    // A run under way stops at its next check; its result is dropped.
    if (m_cancelRun) m_cancelRun->store(true);
    m_watcher.waitForFinished();
}

void RiskTab::createControls() {
    auto* splitter = new QSplitter(this);
    splitter->addWidget(createInputsPanel());
    splitter->addWidget(createResultsPanel());
    splitter->setStretchFactor(1, 3);
    splitter->setSizes({420, 760});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter);
}

QWidget* RiskTab::createInputsPanel() {
    auto* panel = new QWidget(this);
    m_inputs = new QTableWidget(0, 4, panel);
    m_inputs->setObjectName("riskInputs");
    m_inputs->setAccessibleName("Uncertain inputs");
    m_inputs->setHorizontalHeaderLabels({"Input", "Low", "Most likely", "High"});
    m_inputs->verticalHeader()->hide();
    m_inputs->horizontalHeader()->setSectionResizeMode(InputName, QHeaderView::Stretch);
    m_inputs->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_inputs->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_inputs, &QTableWidget::cellChanged, this, &RiskTab::inputEdited);

    m_addInput = new QComboBox(panel);
    m_addInput->setObjectName("riskAddInput");
    fillInputCombo(m_addInput, K::NoHead);
    auto* add = new QPushButton("&Add", panel);
    add->setObjectName("riskAdd");
    connect(add, &QPushButton::clicked, this,
            [this] { addInput(m_addInput->currentData().toInt()); });
    auto* remove = new QPushButton("&Remove", panel);
    remove->setObjectName("riskRemove");
    connect(remove, &QPushButton::clicked, this, [this] {
        if (m_inputs->currentRow() >= 0) removeRow(m_inputs->currentRow());
    });
    m_inputsError = fieldMessageLabel("riskInputsError", panel);
    m_inputsError->setWordWrap(true);

    m_draws = new QSpinBox(panel);
    m_draws->setObjectName("riskDraws");
    m_draws->setRange(static_cast<int>(kFewestDraws), static_cast<int>(kMostDraws));
    m_draws->setSingleStep(10000);
    m_draws->setValue(100000);
    m_draws->setGroupSeparatorShown(true);
    m_seed = new QSpinBox(panel);
    m_seed->setObjectName("riskSeed");
    m_seed->setRange(1, std::numeric_limits<int>::max());
    m_seed->setValue(1);
    for (QSpinBox* box : {m_draws, m_seed}) {
        connect(box, &QSpinBox::valueChanged, this, [this] {
            saveSettings();
            scheduleRun();
        });
    }

    m_drivers = new QTableWidget(0, 4, panel);
    m_drivers->setObjectName("riskDrivers");
    m_drivers->setAccessibleName("What drives the risk");
    m_drivers->setHorizontalHeaderLabels({"Input", "At its low", "At its high", "Swing"});
    m_drivers->verticalHeader()->hide();
    m_drivers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_drivers->horizontalHeader()->setSectionResizeMode(DriverName, QHeaderView::Stretch);
    m_drivers->horizontalHeader()->setSectionResizeMode(AtLowColumn, QHeaderView::ResizeToContents);
    m_drivers->horizontalHeader()->setSectionResizeMode(AtHighColumn,
                                                        QHeaderView::ResizeToContents);
    m_drivers->horizontalHeader()->setSectionResizeMode(BarColumn, QHeaderView::Fixed);
    m_drivers->horizontalHeader()->resizeSection(BarColumn, 90);
    m_drivers->setToolTip("Each input alone at its low and at its high, every other input at its "
                          "most likely: the largest swing first.");
    m_drivers->setItemDelegateForColumn(BarColumn, new TornadoDelegate(m_drivers));

    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(buddyLabel("&Uncertain inputs (low, most likely, high):", m_inputs, panel), 0,
                    0, 1, 3);
    grid->addWidget(m_inputs, 1, 0, 1, 3);
    grid->addWidget(m_addInput, 2, 0);
    grid->addWidget(add, 2, 1);
    grid->addWidget(remove, 2, 2);
    grid->addWidget(m_inputsError, 3, 0, 1, 3);
    grid->addWidget(buddyLabel("&Draws:", m_draws, panel), 4, 0);
    grid->addWidget(m_draws, 4, 1, 1, 2);
    grid->addWidget(buddyLabel("S&eed:", m_seed, panel), 5, 0);
    grid->addWidget(m_seed, 5, 1, 1, 2);
    grid->addWidget(buddyLabel("What dri&ves the risk:", m_drivers, panel), 6, 0, 1, 3);
    grid->addWidget(m_drivers, 7, 0, 1, 3);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(1, 2);
    grid->setRowStretch(7, 3);
    for (QTableWidget* table : {m_inputs, m_drivers})
        table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 8);
    return panel;
}

QWidget* RiskTab::createResultsPanel() {
    auto* panel = new QWidget(this);
    m_summary = new QTableWidget(static_cast<int>(std::size(kSummaryRows)), 2, panel);
    m_summary->setObjectName("riskSummary");
    m_summary->setAccessibleName("Risk summary");
    m_summary->setHorizontalHeaderLabels({"Per head", "For the herd"});
    m_summary->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int row = 0; row < m_summary->rowCount(); ++row) {
        m_summary->setVerticalHeaderItem(row, new QTableWidgetItem(kSummaryRows[row]));
        for (int column = 0; column < 2; ++column) {
            auto* item = readOnlyItem();
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_summary->setItem(row, column, item);
        }
    }
    m_summary->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_summary->verticalHeader()->setDefaultSectionSize(m_summary->fontMetrics().height() + 6);
    m_summary->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_summary->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_summary->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_summary->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_stoplight = new StoplightBar(panel);
    m_stoplightText = new QLabel(panel);
    m_stoplightText->setObjectName("riskStoplightText");
    m_stoplightText->setTextFormat(Qt::PlainText);

    m_chartKind = new QComboBox(panel);
    m_chartKind->setObjectName("riskChartKind");
    m_chartKind->addItems({"Histogram", "Cumulative curve"});
    m_chart = new RiskChart(panel);
    connect(m_chartKind, &QComboBox::currentIndexChanged, this, [this](int kind) {
        m_chart->setKind(kind == 0 ? RiskChart::Kind::Histogram : RiskChart::Kind::Cumulative);
    });

    m_status = new QLabel(panel);
    m_status->setObjectName("riskStatus");
    m_status->setTextFormat(Qt::PlainText);
    m_progress = new QProgressBar(panel);
    m_progress->setObjectName("riskProgress");
    m_progress->hide();
    m_cancel = new QPushButton("Cancel", panel);
    m_cancel->setObjectName("riskCancel");
    m_cancel->hide();
    connect(m_cancel, &QPushButton::clicked, this, &RiskTab::cancelRun);
    auto* saveCsv = new QPushButton("Save CSV…", panel);
    saveCsv->setObjectName("riskSaveCsv");
    connect(saveCsv, &QPushButton::clicked, this, &RiskTab::saveCsvRequested);
    auto* saveImage = new QPushButton("Save image…", panel);
    saveImage->setObjectName("riskSaveImage");
    connect(saveImage, &QPushButton::clicked, this, &RiskTab::saveImageRequested);

    auto* chartRow = new QHBoxLayout;
    chartRow->addWidget(buddyLabel("Sh&ow:", m_chartKind, panel));
    chartRow->addWidget(m_chartKind);
    chartRow->addStretch();
    chartRow->addWidget(saveCsv);
    chartRow->addWidget(saveImage);
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(m_status, 1);
    statusRow->addWidget(m_progress);
    statusRow->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(statusRow);
    layout->addWidget(m_summary);
    layout->addWidget(m_stoplight);
    layout->addWidget(m_stoplightText);
    layout->addLayout(chartRow);
    layout->addWidget(m_chart, 1);
    return panel;
}

// ---- Settings kept between runs ------------------------------------------------

void RiskTab::restoreSettings() {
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

void RiskTab::saveSettings() const {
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

double RiskTab::caseValue(int inputKey) const {
    const InputSpec& input = inputSpec(inputKey);
    return shownValue(input, rangeRule(input, m_case.inputs[inputKey]));
}

RiskTab::Row RiskTab::defaultRow(int inputKey) const {
    Spread spread = kOtherSpread;
    for (const Spread& s : kDefaultSpreads)
        if (static_cast<int>(s.input) == inputKey) spread = s;
    const InputSpec& input = inputSpec(inputKey);
    const double value = caseValue(inputKey);
    return {inputKey, roundedForInput(input, value * spread.lowFactor) - value, 0,
            roundedForInput(input, value * spread.highFactor) - value};
}

void RiskTab::addInput(int inputKey) {
    m_rowsChosen = true;
    for (const Row& row : m_rows)
        if (row.inputKey == inputKey) return; // one row an input
    m_rows.push_back(defaultRow(inputKey));
    fillInputs();
    saveSettings();
    scheduleRun();
}

void RiskTab::removeRow(int row) {
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
    m_rowsChosen = true;
    m_rows.erase(m_rows.begin() + row);
    fillInputs();
    saveSettings();
    scheduleRun();
}

std::vector<UncertainInput> RiskTab::uncertainInputs() const {
    std::vector<UncertainInput> inputs;
    for (const Row& row : m_rows) {
        const InputSpec& inputRow = inputSpec(row.inputKey);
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

void RiskTab::fillInputs() {
    const QSignalBlocker blocker(m_inputs);
    const std::string& separator = m_case.regional.decimalSeparator;
    const std::vector<Row>& rows = m_rows;
    m_inputs->setRowCount(static_cast<int>(rows.size()));
    QStringList problems;
    for (int r = 0; r < m_inputs->rowCount(); ++r) {
        const Row& row = rows[r];
        const InputSpec& inputRow = inputSpec(row.inputKey);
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
    }
    m_inputsError->setText(problems.join('\n'));
}

void RiskTab::inputEdited(int row, int column) {
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || column < LowColumn) return;
    Row& edited = m_rows[row];
    const InputSpec& inputRow = inputSpec(edited.inputKey);
    const RealReading reading = readReal(m_inputs->item(row, column)->text().toStdString(),
                                         m_case.regional.decimalSeparator);
    if (reading.status != RealReading::Status::Ok) {
        // The value before stays in force.
        fillInputs();
        m_inputsError->setText(qs(inputRow.shortName) + ": \"" +
                               m_inputs->item(row, column)->text() +
                               "\" is not a number; the row keeps its values.");
        return;
    }
    double& offset = column == LowColumn      ? edited.low
                     : column == LikelyColumn ? edited.mostLikely
                                              : edited.high;
    offset = reading.value - caseValue(edited.inputKey);
    m_rowsChosen = true;
    fillInputs();
    saveSettings();
    scheduleRun();
}

// ---- Runs ---------------------------------------------------------------------------

void RiskTab::showCase(const AnalysisCase& shown) {
    m_case = shown;
    if (!m_rowsChosen && m_rows.empty())
        for (const Spread& spread : kDefaultSpreads)
            m_rows.push_back(defaultRow(static_cast<int>(spread.input)));
    fillInputs();
    scheduleRun();
}

void RiskTab::scheduleRun() {
    m_coalesce.start(); // one run for all the changes of one user action
}

void RiskTab::startRun() {
    if (m_cancelRun) m_cancelRun->store(true); // the run under way is dropped
    m_runSettings.base = m_case.inputs;
    m_runSettings.inputs = uncertainInputs();
    m_runSettings.slide = m_case.slide;
    m_runSettings.draws = m_draws->value();
    m_runSettings.seed = static_cast<uint64_t>(m_seed->value());
    m_runSettings.target = m_case.target;
    m_cancelRun = std::make_shared<std::atomic<bool>>(false);
    m_drawsDone = std::make_shared<std::atomic<int64_t>>(0);
    ++m_runId;
    m_watcher.setFuture(
        QtConcurrent::run([settings = m_runSettings, cancel = m_cancelRun, done = m_drawsDone] {
            return runRisk(settings, [&](int64_t drawn) {
                done->store(drawn);
                return !cancel->load();
            });
        }));
    m_runClock.start();
    m_progressTimer.start();
    m_status->setText("Drawing…");
}

void RiskTab::cancelRun() {
    if (m_cancelRun) m_cancelRun->store(true);
}

void RiskTab::showProgress() {
    if (m_runId == m_doneId) {
        m_progressTimer.stop();
        return;
    }
    if (m_runClock.elapsed() < kQuietRunMs) return;
    m_progress->setRange(0, static_cast<int>(m_runSettings.draws));
    m_progress->setValue(static_cast<int>(m_drawsDone->load()));
    m_progress->show();
    m_cancel->show();
}

void RiskTab::runFinished(uint64_t id) {
    m_doneId = id;
    m_progressTimer.stop();
    m_progress->hide();
    m_cancel->hide();
    const std::optional<RiskResult> result = m_watcher.result();
    if (!result) {
        m_status->setText("Cancelled: change an input, the draws or the seed to draw again.");
        return;
    }
    m_result = result;
    m_resultSettings = m_runSettings;
    showResult();
    emit resultShown();
}

void RiskTab::showResult() {
    const RiskResult& r = *m_result;
    const TRegionalSettings& rs = m_case.regional;
    auto money = [&](double value) { return qs(moneyText(value, 0, 2, rs)); };
    auto chance = [&](double value) { return qs(numberText(value * 100, 0, 1, rs)) + " %"; };
    m_status->setText(QStringLiteral("%1 draws, seed %2.")
                          .arg(qs(numberText(double(r.draws), 0, 0, rs)))
                          .arg(m_resultSettings.seed));
    m_summary->verticalHeaderItem(1)->setText("Chance of missing the target (" +
                                              money(m_resultSettings.target) + ")");
    for (int column = 0; column < 2; ++column) {
        const RiskSummary& s = column == 0 ? r.perHead : r.herd;
        const QString texts[] = {
            chance(s.chanceOfLoss),     chance(s.chanceBelowTarget), money(s.mean),
            money(s.standardDeviation), money(s.percentiles[0]),     money(s.percentiles[1]),
            money(s.percentiles[2]),    money(s.percentiles[3]),     money(s.percentiles[4])};
        for (int row = 0; row < m_summary->rowCount(); ++row)
            m_summary->item(row, column)->setText(texts[row]);
    }
    const double loss = r.perHead.chanceOfLoss;
    const double missing = std::max(loss, r.perHead.chanceBelowTarget);
    // A target below 0 is met by some losses: the bar then tells a loss
    // from no loss only.
    const QString stoplight =
        m_resultSettings.target < 0
            ? QStringLiteral("Red: a loss, %1. Green: no loss, %2.")
                  .arg(chance(loss), chance(1 - loss))
            : QStringLiteral("Red: a loss, %1. Yellow: short of the target, %2. Green: the target "
                             "met, %3.")
                  .arg(chance(loss), chance(missing - loss), chance(1 - missing));
    m_stoplight->setChances(loss, missing - loss, 1 - missing, stoplight);
    m_stoplightText->setText(stoplight);

    m_drivers->setRowCount(static_cast<int>(r.drivers.size()));
    double scale = 0;
    for (const RiskDriver& d : r.drivers)
        scale = std::max({scale, std::fabs(d.atLow - r.mostLikelyNetReturn),
                          std::fabs(d.atHigh - r.mostLikelyNetReturn)});
    for (int row = 0; row < m_drivers->rowCount(); ++row) {
        const RiskDriver& d = r.drivers[row];
        auto* name = readOnlyItem(qs(inputSpec(d.inputKey).shortName));
        name->setToolTip(qs(inputSpec(d.inputKey).caption));
        m_drivers->setItem(row, DriverName, name);
        for (const auto& [column, value] :
             {std::pair{int(AtLowColumn), d.atLow}, std::pair{int(AtHighColumn), d.atHigh}}) {
            auto* item = readOnlyItem(money(value));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_drivers->setItem(row, column, item);
        }
        auto* bar = readOnlyItem();
        bar->setData(TornadoDelegate::LowRole, d.atLow);
        bar->setData(TornadoDelegate::HighRole, d.atHigh);
        bar->setData(TornadoDelegate::CentreRole, r.mostLikelyNetReturn);
        bar->setData(TornadoDelegate::ScaleRole, scale);
        bar->setToolTip(QStringLiteral("From %1 to %2 per head, about %3 with every input at its "
                                       "most likely")
                            .arg(money(d.atLow), money(d.atHigh), money(r.mostLikelyNetReturn)));
        m_drivers->setItem(row, BarColumn, bar);
    }
    m_chart->showResult(r, rs, caseAndDate(m_case) + ": net return per head over the draws");
}

QPixmap RiskTab::chartImage() const {
    return m_chart->grab();
}

QString RiskTab::csv() const {
    QStringList lines{csvField(caseAndDate(m_case))};
    if (!m_result) return lines.join("\r\n") + "\r\nNo run has finished yet.\r\n";
    const RiskResult& r = *m_result;
    const RiskSettings& s = m_resultSettings;
    lines << "Setting,Value"
          << "Price slide ($/cwt per 100 lb)," + plainNumber(s.slide.perCwtPer100Lb, 2)
          << "Draws," + QString::number(r.draws) << "Seed," + QString::number(s.seed)
          << "Target net return per head ($)," + plainNumber(s.target, 2) << ""
          << "Uncertain input,Unit,Low,Most likely,High";
    for (const UncertainInput& input : s.inputs) {
        const InputSpec& inputRow = inputSpec(input.inputKey);
        lines << QStringList{csvField(qs(inputRow.caption)), csvField(qs(inputRow.unit)),
                             valueText(input.low, "."), valueText(input.mostLikely, "."),
                             valueText(input.high, ".")}
                     .join(',');
    }
    lines << ""
          << "Figure,Per head,For the herd";
    const auto row = [&](const QString& name, double perHead, double herd, int decimals) {
        lines << name + "," + plainNumber(perHead, decimals) + "," + plainNumber(herd, decimals);
    };
    row("Chance of a loss", r.perHead.chanceOfLoss, r.herd.chanceOfLoss, 6);
    row("Chance of missing the target", r.perHead.chanceBelowTarget, r.herd.chanceBelowTarget, 6);
    row("Mean ($)", r.perHead.mean, r.herd.mean, 2);
    row("Standard deviation ($)", r.perHead.standardDeviation, r.herd.standardDeviation, 2);
    for (size_t k = 0; k < kRiskPercentiles.size(); ++k)
        row(QStringLiteral("Percentile %1 ($)").arg(kRiskPercentiles[k]), r.perHead.percentiles[k],
            r.herd.percentiles[k], 2);
    lines << ""
          << "Net return per head from ($),to ($),Draws";
    for (int b = 0; b < kHistogramBins; ++b)
        lines << plainNumber(r.histogramFrom + b * r.histogramWidth, 2) + "," +
                     plainNumber(r.histogramFrom + (b + 1) * r.histogramWidth, 2) + "," +
                     QString::number(r.histogram[b]);
    lines << ""
          << "Driver,Net return per head at its low ($),at its high ($),Swing ($)";
    for (const RiskDriver& d : r.drivers)
        lines << csvField(qs(inputSpec(d.inputKey).caption)) + "," + plainNumber(d.atLow, 2) + "," +
                     plainNumber(d.atHigh, 2) + "," + plainNumber(d.swing(), 2);
    return lines.join("\r\n") + "\r\n";
}

} // namespace herdcalc
