// The "Risk" tab: the chance of a loss. Its settings (riskinputs.h) say
// which inputs are uncertain and how; the budget is drawn many times off
// the window's thread; its results (riskresults.h) show the figures. A
// change cancels the run under way and starts one new run per user action,
// and a run longer than a moment shows its progress and a Cancel button.
#pragma once

#include "analysiscase.h"
#include "analysisdocument.h"
#include "analysistab.h"
#include "feedyard.h"
#include "risk.h"
#include "workerthread.h"

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace herdcalc {

class FeedyardRiskPanel;
class RiskInputsPanel;
class RiskProtectionsPanel;
class RiskResultsPanel;

class RiskTab : public QWidget, public AnalysisTab {
    Q_OBJECT
public:
    explicit RiskTab(QWidget* parent = nullptr);
    ~RiskTab() override;

    // Starts a new run for the case (once per user action).
    QString tabTitle() const override { return "&Risk"; }
    void showCase(const AnalysisCase& shown) override;

    // The uncertain inputs as the table shows them, in shown values; rows
    // that are out of range or out of order are left out.
    std::vector<UncertainInput> uncertainInputs() const;
    // Adds a row for an input (with a spread a producer would try), or
    // removes one; both start a new run.
    void addInput(int inputKey);
    void removeRow(int row);
    // The settings a run for that case would draw with (the rows in use,
    // draws, seed, basis, correlations and protections).
    RiskSettings settingsFor(const AnalysisCase& shown);
    // The last finished run's result, if any.
    const std::optional<RiskResult>& result() const { return m_result; }
    // The Feedyard tab's settings in force, for a path through the yard.
    void setYardSource(std::function<FeedyardSettings()> source) {
        m_yardSource = std::move(source);
    }
    // Those settings changed: the yard's run is due again, once the tab is in front.
    void yardChanged();
    // The path (sell off grass, finish in the yard or both) and its figures.
    const FeedyardRiskPanel& yard() const { return *m_yard; }
    // A run is due or under way (the yard's too, for a path through it).
    bool running() const;
    // Why the figures cannot be saved now (a run is under way); empty when
    // they can: an export holds the figures of the case and settings it names.
    QString exportRefusal() const;
    // How long a run goes on quietly before it shows its progress (tests).
    void setQuietRunMs(int ms) { m_quietRunMs = ms; }
    // Plain numbers after the case and date: the settings, the summary, the
    // histogram and the drivers.
    QString csv() const;
    QPixmap chartImage() const;
    // The settings the figures on screen were drawn with, then the figures,
    // on paper.
    void writeDocument(AnalysisDocument& document) const override;
    std::vector<const NumberField*> fields() const override;

protected:
    void showEvent(QShowEvent* event) override;

signals:
    void saveCsvRequested();
    void saveImageRequested();
    // A run finished and its figures are on screen.
    void resultShown();
    // The uncertain inputs or their spreads changed: the draws other tabs take.
    void drawsChanged();

private:
    RiskSettings settingsOf(const AnalysisCase& shown) const;
    void createLayout();
    void settingsChanged();
    void showYard();
    void scheduleRun();
    void startRun();
    void cancelRun();
    void runFinished(uint64_t id);
    void showProgress();

    // What a run draws from, kept with its figures: an export or a page
    // names the case and settings its figures were drawn for.
    struct RunInputs {
        RiskSettings settings;
        AnalysisCase shown;
        QStringList leftOut;         // the rows left out, and why
        QStringList protectionNames; // of settings.protections, in order
        QStringList protectionLines; // their settings, in the case's regional form
        QStringList protectionCsv;   // the same in plain numbers
        QStringList notInForce;      // the protections with a box not in force
    };
    RunInputs runInputs() const;
    // The path through the yard, its settings and figures, in plain numbers.
    QStringList yardCsv() const;

    RiskInputsPanel* m_inputs;
    RiskProtectionsPanel* m_protections;
    RiskResultsPanel* m_results;
    FeedyardRiskPanel* m_yard;
    std::function<FeedyardSettings()> m_yardSource;

    AnalysisCase m_case;
    bool m_caseShown = false;
    bool m_yardDue = false; // the Feedyard tab's settings changed while behind
    std::optional<RiskResult> m_result;
    RunInputs m_resultInputs; // what the result was drawn from, and for
    QElapsedTimer m_shownAt;  // since the figures on screen were shown

    // Runs: each has an id; only the newest one's result is shown.
    QTimer m_coalesce;
    QTimer m_progressTimer;
    // A dropped run ends at its next check before the next one starts.
    WorkerThread m_runThread;
    QFutureWatcher<std::optional<RiskResult>> m_watcher;
    std::shared_ptr<std::atomic<bool>> m_cancelRun;
    std::shared_ptr<std::atomic<int64_t>> m_drawsDone;
    uint64_t m_runId = 0;
    uint64_t m_doneId = 0;
    uint64_t m_watchedRun = 0; // the run the watcher follows
    RunInputs m_runInputs;
    QElapsedTimer m_runClock;
    bool m_runAfter = false; // a run is due once the one under way is shown
    int m_quietRunMs;
};

} // namespace herdcalc
