// The "Risk" tab: the chance of a loss. A producer gives a three-point guess
// (low, most likely, high) for each uncertain input; each guess is kept as
// offsets from the case's value, so it follows the case on screen. The
// budget is drawn many times off the window's thread; a change cancels the
// run under way and starts one new run per user action, and a run longer
// than a moment shows its progress and a Cancel button. The inputs, the
// number of draws and the seed are kept between runs.
#pragma once

#include "analysiscase.h"
#include "risk.h"

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace herdcalc {

class RiskChart;
class StoplightBar;

class RiskTab : public QWidget {
    Q_OBJECT
public:
    explicit RiskTab(QWidget* parent = nullptr);
    ~RiskTab() override;

    // Starts a new run for the case (once per user action).
    void showCase(const AnalysisCase& shown);

    // The uncertain inputs as the table shows them, in shown values; rows
    // that are out of range or out of order are left out.
    std::vector<UncertainInput> uncertainInputs() const;
    // Adds a row for an input (with a spread a producer would try), or
    // removes one; both start a new run.
    void addInput(int inputKey);
    void removeRow(int row);
    // The last finished run's result, if any.
    const std::optional<RiskResult>& result() const { return m_result; }
    // A run is due or under way.
    bool running() const { return m_coalesce.isActive() || m_runId != m_doneId; }
    // Plain numbers after the case and date: the settings, the summary, the
    // histogram and the drivers.
    QString csv() const;
    QPixmap chartImage() const;

signals:
    void saveCsvRequested();
    void saveImageRequested();
    // A run finished and its figures are on screen.
    void resultShown();

private:
    // One row: offsets from the case's shown value of the input.
    struct Row {
        int inputKey;
        double low;
        double mostLikely;
        double high;
    };

    void createControls();
    QWidget* createInputsPanel();
    QWidget* createResultsPanel();
    void restoreSettings();
    void saveSettings() const;
    Row defaultRow(int inputKey) const;
    double caseValue(int inputKey) const;
    // The table from the rows; marks and explains the rows that cannot be used.
    void fillInputs();
    void inputEdited(int row, int column);
    void scheduleRun();
    void startRun();
    void cancelRun();
    void runFinished(uint64_t id);
    void showResult();
    void showProgress();

    QTableWidget* m_inputs;
    QComboBox* m_addInput;
    QLabel* m_inputsError;
    QSpinBox* m_draws;
    QSpinBox* m_seed;
    QTableWidget* m_summary;
    StoplightBar* m_stoplight;
    QLabel* m_stoplightText;
    QComboBox* m_chartKind;
    RiskChart* m_chart;
    QTableWidget* m_drivers;
    QLabel* m_status;
    QProgressBar* m_progress;
    QPushButton* m_cancel;

    AnalysisCase m_case;
    std::vector<Row> m_rows;
    bool m_rowsChosen = false; // kept from an earlier run or changed: no defaults then
    std::optional<RiskResult> m_result;
    RiskSettings m_resultSettings; // what the result was drawn from

    // Runs: each has an id; only the newest one's result is shown.
    QTimer m_coalesce;
    QTimer m_progressTimer;
    QFutureWatcher<std::optional<RiskResult>> m_watcher;
    std::shared_ptr<std::atomic<bool>> m_cancelRun;
    std::shared_ptr<std::atomic<int64_t>> m_drawsDone;
    uint64_t m_runId = 0;
    uint64_t m_doneId = 0;
    RiskSettings m_runSettings;
    QElapsedTimer m_runClock;
};

} // namespace herdcalc
