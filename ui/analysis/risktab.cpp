/*
 * Ties the uncertain inputs, the protections and the yard's path to one background simulation, and
 * writes its figures out as CSV or on paper. A change from a panel or a new case passes through
 * settingsChanged to a zero-length timer, whose startRun takes a snapshot of the settings and
 * hands them to a worker; runFinished then shows the result. Two counters steer this: m_runId is
 * the newest run and m_doneId the last one settled, so a run is under way while they differ. The
 * snapshot is kept beside the result it gave, and exports read that pair rather than what has been
 * typed since.
 */
#include "risktab.h"

#include "budget.h"
#include "feedyardriskpanel.h"
#include "riskinputs.h"
#include "riskprotections.h"
#include "riskresults.h"
#include "whatifmodel.h"
#include "widgettext.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace herdcalc {

namespace {

// A run this long shows its progress and a Cancel button.
constexpr int kQuietRunMs = 300;
// Figures shown this long ago are not kept waiting by one more key.
constexpr int kOldResultMs = 300;

// A shown value as the boxes write it: the shortest plain decimal.
QString valueText(double value, const std::string& separator) {
    return rowDecimalText(value, 0, separator);
}

// The CSV joins these texts unquoted, so they must not depend on the case's regional settings: a
// decimal comma would split one cell into two.
QString plainNumber(double value, int decimals) {
    return qs(numberText(value, 0, decimals, plainNumberSettings()));
}

} // namespace

RiskTab::RiskTab(QWidget* parent) : QWidget(parent), m_quietRunMs(kQuietRunMs) {
    setObjectName("riskTab");
    // All four panels must exist before createLayout, which places parts of m_results and m_yard
    // outside their own panels, and before the yard first asks for settings, which settingsOf
    // reads from the inputs and the protections.
    m_inputs = new RiskInputsPanel(this);
    m_protections = new RiskProtectionsPanel(this);
    m_results = new RiskResultsPanel(this);
    m_yard = new FeedyardRiskPanel(this);
    // The yard's path draws the season as this tab does.
    m_yard->setRiskSource([this](const AnalysisCase& shown) { return settingsOf(shown); });
    createLayout();

    connect(m_inputs, &RiskInputsPanel::changed, this, &RiskTab::settingsChanged);
    connect(m_protections, &RiskProtectionsPanel::changed, this, &RiskTab::settingsChanged);
    connect(m_results, &RiskResultsPanel::cancelRequested, this, &RiskTab::cancelRun);
    connect(m_results, &RiskResultsPanel::saveCsvRequested, this, &RiskTab::saveCsvRequested);
    connect(m_results, &RiskResultsPanel::saveImageRequested, this, &RiskTab::saveImageRequested);
    // With an interval of 0 the timer fires once control is back in the event loop. Restarting it
    // while it waits does not add a second run, so several changes made in one go end in one
    // startRun.
    m_coalesce.setSingleShot(true);
    m_coalesce.setInterval(0);
    connect(&m_coalesce, &QTimer::timeout, this, &RiskTab::startRun);
    m_progressTimer.setInterval(100);
    connect(&m_progressTimer, &QTimer::timeout, this, &RiskTab::showProgress);
    // The signal carries no run number, so the lambda passes the one startRun noted when it set
    // the future. runFinished needs it to tell a run that still counts from one that was dropped.
    connect(&m_watcher, &QFutureWatcher<std::optional<RiskResult>>::finished, this,
            [this] { runFinished(m_watchedRun); });
}

// The path choice, its figures and the drivers table belong to panels that go elsewhere in the
// window. Adding them to a layout here gives them a new Qt parent, while their panels go on
// filling them through their own pointers.
void RiskTab::createLayout() {
    // The settings in three pages: what is uncertain, the protections and
    // the yard's settings for a path through it.
    auto* settings = new QTabWidget(this);
    settings->setObjectName("riskSettingsTabs");
    settings->addTab(m_inputs, "Uncertain i&nputs");
    auto* protections = new QScrollArea(this);
    protections->setWidget(m_protections);
    protections->setWidgetResizable(true);
    protections->setFrameShape(QFrame::NoFrame);
    settings->addTab(protections, "Protect&ion");
    settings->addTab(m_yard, "Feed&yard");
    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(buddyLabel("Path:", m_yard->pathChoice(), left));
    pathRow->addWidget(m_yard->pathChoice(), 1);
    leftLayout->addLayout(pathRow);
    leftLayout->addWidget(settings, 2);
    leftLayout->addWidget(buddyLabel("What dri&ves the risk:", m_results->drivers(), left));
    leftLayout->addWidget(m_results->driversNote());
    leftLayout->addWidget(m_results->drivers(), 1);
    // The settings scroll in a small window (800 x 500) rather than push the
    // figures out of it.
    auto* leftScroll = new QScrollArea(this);
    leftScroll->setWidget(left);
    leftScroll->setWidgetResizable(true);
    leftScroll->setFrameShape(QFrame::NoFrame);
    leftScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_results->addFigures(m_yard->figures());
    auto* splitter = new QSplitter(this);
    splitter->addWidget(leftScroll);
    splitter->addWidget(m_results);
    // The settings side keeps the default stretch of 0, so width gained by enlarging the window
    // goes to the figures. The sizes below only set the proportions at the start.
    splitter->setStretchFactor(1, 3);
    splitter->setSizes({380, 800});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter);
}

RiskTab::~RiskTab() {
    // A run under way stops at its next check; its result is dropped.
    if (m_cancelRun) m_cancelRun->store(true);
    // The cancel flag has to be set before this wait, otherwise closing the tab would last as long
    // as the draws still to come.
    m_watcher.waitForFinished();
}

std::vector<UncertainInput> RiskTab::uncertainInputs() const {
    return m_inputs->uncertainInputs();
}

void RiskTab::addInput(int inputKey) {
    m_inputs->addInput(inputKey);
}

void RiskTab::removeRow(int row) {
    m_inputs->removeRow(row);
}

// ---- Runs ---------------------------------------------------------------------------

void RiskTab::showCase(const AnalysisCase& shown) {
    // The case and the flag below are set before settingsChanged, which works out the basis from
    // m_case and leaves the yard alone until a case has been shown.
    m_case = shown;
    m_caseShown = true;
    m_inputs->showCase(shown);
    m_protections->showCase(shown);
    // Called outright, so a new case leads to a run even if no panel reports a change. If the
    // panels report one as well, the timer still makes a single run of it.
    settingsChanged();
}

// The basis shows while a protection is chosen; the correlation table
// offers the inputs in use.
void RiskTab::settingsChanged() {
    // The basis is the selling price less the futures the protections are
    // anchored on: most likely that, unless typed.
    const double cashPerCwt = perHundredweight(calculationValue(
        inputSpec(InputKey::sellPrice),
        rangeRule(inputSpec(InputKey::sellPrice, m_case.ranges), m_case.inputs.sellPrice)));
    // For example, a selling price of 185 $/cwt against futures of 180 centres the basis on 185 -
    // 180 = 5. With futures above the selling price the centre is negative.
    m_inputs->setBasisCentre(cashPerCwt - m_protections->futures());
    m_inputs->setBasisShown(m_protections->anyChosen());
    m_protections->setUncertain(m_inputs->uncertainKeys());
    // Nothing is drawn yet: startRun reads the panels later, when the basis and the list of
    // uncertain inputs set above are in place.
    scheduleRun();
    showYard();
    emit drawsChanged();
}

void RiskTab::yardChanged() {
    // Typed on the Feedyard tab: the run waits until this tab is in front.
    if (isVisible())
        showYard();
    else
        m_yardDue = true;
}

void RiskTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The flag is cleared as it is read, so several changes typed while the tab was hidden cost
    // one yard run, and showing the tab again without a new change costs none.
    if (std::exchange(m_yardDue, false)) showYard();
}

void RiskTab::showYard() {
    // Before its first case the tab has nothing to carry into the yard.
    if (m_yardSource && m_caseShown) m_yard->showYard(m_case, m_yardSource());
}

// A change still waiting in the timer counts as running, and so does one queued behind the present
// run. Without them an export could slip in between a change and its run and save figures that no
// longer match the settings on screen.
bool RiskTab::running() const {
    return m_coalesce.isActive() || m_runId != m_doneId || m_runAfter || m_yard->running();
}

void RiskTab::scheduleRun() {
    m_coalesce.start(); // one run for all the changes of one user action
}

// The base values, ranges, price slide and target come from the case passed in, the rest from the
// panels as they stand. The input rows match the case only if the inputs panel has shown it, which
// settingsFor sees to before calling this.
RiskSettings RiskTab::settingsOf(const AnalysisCase& shown) const {
    RiskSettings settings;
    settings.base = shown.inputs;
    settings.ranges = shown.ranges;
    settings.inputs = uncertainInputs();
    settings.slide = shown.slide;
    settings.draws = m_inputs->draws();
    settings.seed = m_inputs->seed();
    settings.target = shown.target;
    settings.basis = m_inputs->basis();
    settings.correlations = m_protections->correlations();
    settings.protections = m_protections->protections();
    return settings;
}

// Everything the screen, the page and the CSV need to describe a run is copied at its start, so
// later typing cannot alter it. The protections are put into words twice: in the case's regional
// format for the page and in plain numbers for the CSV.
RiskTab::RunInputs RiskTab::runInputs() const {
    RunInputs inputs;
    inputs.settings = settingsOf(m_case);
    inputs.shown = m_case;
    inputs.leftOut = m_inputs->leftOut();
    inputs.protectionNames = m_protections->protectionNames();
    inputs.protectionLines = m_protections->settingsLines(m_case.regional);
    inputs.protectionCsv = m_protections->settingsLines(plainNumberSettings());
    inputs.notInForce = m_protections->notInForce();
    return inputs;
}

RiskSettings RiskTab::settingsFor(const AnalysisCase& shown) {
    // The rows' spreads follow the case, as when the tab is shown; the tab
    // itself shows the case when it comes to the front.
    m_inputs->showCase(shown);
    return settingsOf(shown);
}

// Either replaces the run under way or queues behind it. With figures shown 100 ms ago, a new key
// drops the present run and starts afresh; at 400 ms, past the limit of 300, the run is left to
// finish first. Before any figures have been shown it is also left to finish, so steady typing
// cannot put off the first result for ever.
void RiskTab::startRun() {
    const bool underWay = m_runId != m_doneId;
    if (underWay && (!m_shownAt.isValid() || m_shownAt.elapsed() > kOldResultMs)) {
        // Keys keep coming while the figures shown grow old: the run under
        // way finishes and shows, and the newest starts after it.
        m_runAfter = true;
        return;
    }
    if (m_cancelRun) m_cancelRun->store(true); // the run under way is dropped
    m_runInputs = runInputs();
    const RiskSettings& settings = m_runInputs.settings;
    if (const std::optional<std::string> problem = correlationProblem(settings)) {
        m_doneId = ++m_runId; // a run under way is dropped when it ends
        // With the result forgotten, the CSV and the page cannot give figures that have gone from
        // the screen.
        m_result.reset();
        m_results->clearResult(qs(*problem));
        return;
    }
    if (settings.inputs.empty()) {
        // Nothing to draw: the case's own figure, and no chance to speak of.
        m_doneId = ++m_runId; // a run under way is dropped when it ends
        m_result.reset();
        m_results->clearResult("No input is uncertain: the net return is the case's, " +
                               qs(moneyText(m_case.results.netRet, 0, 2, m_case.regional)) + ".");
        return;
    }
    // Each run gets a flag and a counter of its own, shared with its worker. Reusing the old flag
    // and setting it back to false could revive a run that was just told to stop.
    m_cancelRun = std::make_shared<std::atomic<bool>>(false);
    m_drawsDone = std::make_shared<std::atomic<int64_t>>(0);
    // The number is noted before the future is set, so the finished signal of this run finds it.
    // The early returns above raise m_runId but not m_watchedRun, which is how an abandoned run is
    // later recognised.
    m_watchedRun = ++m_runId;
    // The worker captures a copy of the settings, not the reference, because m_runInputs is
    // overwritten when the next run starts. The callback reports the draws made so far, and its
    // false return asks the run to stop.
    m_watcher.setFuture(m_runThread.run([settings, cancel = m_cancelRun, done = m_drawsDone] {
        return runRisk(settings, [&](int64_t drawn) {
            done->store(drawn);
            return !cancel->load();
        });
    }));
    m_runClock.start();
    m_progressTimer.start();
    m_results->setStatus("Drawing…");
    // A quiet time of zero shows the progress at once instead of at the first tick, 100 ms later.
    if (m_quietRunMs <= 0) showProgress();
}

// The queued run is given up too, otherwise it would start as soon as the cancelled one ended. The
// counters stay as they are: the run counts as under way until runFinished hears from it.
void RiskTab::cancelRun() {
    m_runAfter = false;
    if (m_cancelRun) m_cancelRun->store(true);
}

// Called on every tick. It stops its own timer once no run is under way, which covers the returns
// in startRun that settle the counters without touching the timer.
void RiskTab::showProgress() {
    if (m_runId == m_doneId) {
        m_progressTimer.stop();
        return;
    }
    if (m_runClock.elapsed() < m_quietRunMs) return;
    m_results->showProgress(m_drawsDone->load(), m_runInputs.settings.draws);
}

// A run counts only if nothing has replaced it. Say run 4 is under way when the last uncertain
// input is removed: startRun sets both counters to 5, and when run 4 ends, 4 is not 5 and its
// result is ignored.
void RiskTab::runFinished(uint64_t id) {
    if (id != m_runId) return; // dropped
    // This must come before any call to startRun below, which would otherwise take the finished
    // run for one still under way and queue behind it.
    m_doneId = id;
    m_progressTimer.stop();
    m_results->hideProgress();
    const std::optional<RiskResult> result = m_watcher.result();
    if (!result) {
        // A run can be queued even here, when a setting changes after Cancel but before the worker
        // has stopped. That change gets its run instead of the message. Earlier figures, if there
        // are any, stay in m_result with their own inputs.
        if (!std::exchange(m_runAfter, false))
            m_results->setStatus(
                "Cancelled: change an input, the draws or the seed to draw again.");
        else
            startRun();
        return;
    }
    m_result = result;
    // m_runInputs still belongs to this run, since startRun replaces it only on paths that also
    // raise m_runId, and the check at the top would then have returned. The copy keeps the
    // description with its figures once the next run overwrites m_runInputs.
    m_resultInputs = m_runInputs;
    const RunInputs& r = m_resultInputs;
    m_results->showResult(*m_result, r.settings, r.shown, r.leftOut, r.protectionNames,
                          r.notInForce);
    // The age of the figures counts from here; startRun compares it with kOldResultMs to choose
    // between dropping a run and waiting for it.
    m_shownAt.start();
    emit resultShown();
    if (std::exchange(m_runAfter, false)) startRun();
}

std::vector<const NumberField*> RiskTab::fields() const {
    std::vector<const NumberField*> fields = m_protections->fields();
    for (const NumberField* field : m_yard->fields())
        fields.push_back(field);
    return fields;
}

// An empty text means there is nothing against saving.
QString RiskTab::exportRefusal() const {
    if (running()) return "The figures are being worked out; save when they are shown.";
    return {};
}

QPixmap RiskTab::chartImage() const {
    return m_results->chartImage();
}

// Builds blocks of lines, each with its own heading and set apart by an empty line, and joins them
// with CRLF. Blocks with nothing to list, such as correlations or protections, are left out, so a
// reader should look for the headings and not count lines.
QString RiskTab::csv() const {
    // The case and date the figures were drawn for, not the case shown since.
    QStringList lines{csvField(caseAndDate(m_result ? m_resultInputs.shown : m_case))};
    if (!m_result) return lines.join("\r\n") + "\r\nNo run has finished yet.\r\n";
    const RiskResult& r = *m_result;
    const RiskSettings& s = m_resultInputs.settings;
    const QStringList& leftOut = m_resultInputs.leftOut;
    // The basis is listed when its row is in use, not when it was left out.
    const bool basisLeftOut = std::any_of(leftOut.begin(), leftOut.end(), [](const QString& row) {
        return row.startsWith(uncertainName(kBasisKey) + ":");
    });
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
    // The basis is not among s.inputs, so it gets its row here. It is listed whenever it has a
    // spread; a fixed one is listed only if protections use it and its row was not left out.
    if (!s.basis.fixed() || (!s.protections.empty() && !basisLeftOut))
        lines << QStringList{csvField(uncertainCaption(kBasisKey)), "$ per cwt",
                             valueText(s.basis.low, "."), valueText(s.basis.mostLikely, "."),
                             valueText(s.basis.high, ".")}
                     .join(',');
    if (!s.correlations.empty()) {
        lines << ""
              << "Moving together,With,Rank correlation";
        for (const RankCorrelation& c : s.correlations)
            lines << csvField(uncertainCaption(c.first)) + "," +
                         csvField(uncertainCaption(c.second)) + "," + plainNumber(c.rank, 2);
    }
    if (!m_resultInputs.protectionCsv.isEmpty()) {
        lines << ""
              << "Protection,Settings";
        for (const QString& line : m_resultInputs.protectionCsv) {
            // Each line reads as a name, a colon with a space, and the text. The cut is at the
            // first such pair, so later colons stay in the second cell, and colon + 2 skips the
            // pair itself.
            const qsizetype colon = line.indexOf(": ");
            lines << csvField(line.left(colon)) + "," + csvField(line.mid(colon + 2));
        }
    }
    if (!leftOut.isEmpty()) {
        lines << ""
              << "Left out of the figures,Why";
        for (const QString& row : leftOut) {
            const qsizetype colon = row.indexOf(": ");
            lines << csvField(row.left(colon)) + "," + csvField(row.mid(colon + 2));
        }
    }
    lines << ""
          << "Figure,Per head,For the herd";
    // Chances are written with six decimals and dollars with two: at two decimals a chance of
    // 0.004 would read 0.00.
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
    if (!r.protections.empty()) {
        lines << ""
              << "Choice,Chance of a loss,Mean ($),Percentile 5 ($),Percentile 50 ($),"
                 "Percentile 95 ($),Floor ($),Expected cost ($)";
        // The rows come from the same function as the table on screen, so both show the same
        // figures. A choice without an expected cost, such as no protection, is written as 0.00 to
        // keep the columns even.
        for (const ProtectionRow& figures : protectionRows(r, m_resultInputs.protectionNames))
            lines << QStringList{csvField(figures.name),
                                 plainNumber(figures.chanceOfLoss, 6),
                                 plainNumber(figures.mean, 2),
                                 plainNumber(figures.percentiles[0], 2),
                                 plainNumber(figures.percentiles[1], 2),
                                 plainNumber(figures.percentiles[2], 2),
                                 plainNumber(figures.floor, 2),
                                 plainNumber(figures.expectedCost.value_or(0), 2)}
                         .join(',');
    }
    lines << ""
          << "Net return per head from ($),to ($),Draws";
    // Each bin's edges are worked out from the start and the width, so one bin ends where the next
    // begins. From -100 with a width of 20, bin 2 runs from -60 to -40.
    for (int b = 0; b < kHistogramBins; ++b)
        lines << plainNumber(r.histogramFrom + b * r.histogramWidth, 2) + "," +
                     plainNumber(r.histogramFrom + (b + 1) * r.histogramWidth, 2) + "," +
                     QString::number(r.histogram[b]);
    lines << ""
          << "Driver,Net return per head at its low ($),at its high ($),Swing ($)";
    for (const RiskDriver& d : r.drivers)
        lines << csvField(uncertainCaption(d.inputKey)) + "," + plainNumber(d.atLow, 2) + "," +
                     plainNumber(d.atHigh, 2) + "," + plainNumber(d.swing(), 2);
    // The yard's lines are added to the list one by one, so the final join ends them with CRLF
    // like the rest.
    if (m_yard->result()) lines << "" << yardCsv();
    return lines.join("\r\n") + "\r\n";
}

QStringList RiskTab::yardCsv() const {
    QStringList lines{"Path," + csvField(m_yard->pathChoice()->currentText()),
                      "Yard setting,Low,Most likely,High"};
    const TRegionalSettings& plain = plainNumberSettings();
    for (const QStringList& row : m_yard->settingRows(plain)) {
        QStringList cells;
        for (const QString& cell : row)
            cells << csvField(cell);
        lines << cells.join(',');
    }
    lines << "Fed and feeder prices' rank correlation," + plainNumber(m_yard->correlation(), 2)
          << ""
          << "Figure," + m_yard->summaryHeaders().join(',');
    bool first = true;
    for (const QStringList& row : m_yard->summaryRows(plain)) {
        // The chance in percent, the others in dollars per head.
        QStringList cells{csvField(row[0] + (first ? " (%)" : " ($)"))};
        // The unit has moved into the row's name, so " %" is taken off the cells and they read as
        // numbers: "12.5 %" becomes "12.5". The loop starts at 1 because cell 0 is that name.
        for (qsizetype c = 1; c < row.size(); ++c)
            cells << QString(row[c]).remove(" %");
        lines << cells.join(',');
        first = false;
    }
    lines << csvField(m_yard->beatsLine());
    return lines;
}

// Writes the settings first, then the results panel's figures, then the yard's part if it has a
// result. Without a finished run the settings are those of the latest attempt.
void RiskTab::writeDocument(AnalysisDocument& document) const {
    // The settings of the figures shown, not those typed since.
    const RunInputs& drawn = m_result ? m_resultInputs : m_runInputs;
    const RiskSettings& s = drawn.settings;
    // Before the first run m_runInputs holds no case, so without a result the number format comes
    // from the case now shown.
    const TRegionalSettings& rs = m_result ? drawn.shown.regional : m_case.regional;
    document.textLine(QStringLiteral("Draws: %1; seed: %2; target net return per head: %3.")
                          .arg(qs(numberText(static_cast<double>(s.draws), 0, 0, rs)))
                          .arg(s.seed)
                          .arg(qs(moneyText(s.target, 0, 2, rs))));
    std::vector<QStringList> rows;
    for (const UncertainInput& input : s.inputs) {
        const InputSpec& inputRow = inputSpec(input.inputKey, s.ranges);
        // The row's specification is looked up with the run's own ranges, so values are worded as
        // they were for that run even if the ranges have changed since.
        auto value = [&](double shown) { return qs(inputValueText(inputRow, shown, 0, rs)); };
        rows.push_back({uncertainName(input.inputKey), value(input.low), value(input.mostLikely),
                        value(input.high)});
    }
    if (!s.basis.fixed() || !s.protections.empty()) {
        auto money = [&](double v) { return qs(moneyText(v, 0, 2, rs)) + "/cwt"; };
        rows.push_back({uncertainName(kBasisKey), money(s.basis.low), money(s.basis.mostLikely),
                        money(s.basis.high)});
    }
    document.table({"Uncertain input", "Low", "Most likely", "High"}, rows);
    for (const RankCorrelation& c : s.correlations)
        document.textLine(QStringLiteral("%1 and %2 move together: rank correlation %3.")
                              .arg(uncertainName(c.first), uncertainName(c.second),
                                   qs(numberText(c.rank, 0, 2, rs))));
    for (const QString& line : drawn.protectionLines)
        document.textLine(line);
    document.space();
    m_results->writeDocument(document);
    // The yard's run is separate from the season's and may have no result, in which case the page
    // ends with the figures above.
    if (!m_yard->result()) return;
    document.space();
    document.textLine("Path: " + m_yard->pathChoice()->currentText(), true);
    document.table({"Yard setting", "Low", "Most likely", "High"}, m_yard->settingRows(rs));
    document.textLine(QStringLiteral("Fed and feeder prices move together: rank correlation %1.")
                          .arg(qs(numberText(m_yard->correlation(), 0, 2, rs))));
    document.table(QStringList{""} + m_yard->summaryHeaders(), m_yard->summaryRows(rs), {true});
    document.textLine(m_yard->beatsLine());
}

} // namespace herdcalc
