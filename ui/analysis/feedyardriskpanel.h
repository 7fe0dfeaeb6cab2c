// The Risk tab's path: sell the cattle off grass, finish them in the yard,
// or both on the same draws. For the yard, the fed price, the yard's ADG
// and the feed cost of gain are uncertain beside the season's inputs: each
// a row whose most likely is the Feedyard tab's setting and whose low and
// high keep their ratio to it, the fed price moving with the selling price
// by a rank correlation. Shows each path's chance of a loss, mean and
// percentiles, and the chance that finishing pays more, worked out off the
// window's thread. Selling off grass alone is the Risk tab as it is.
#pragma once

#include "analysiscase.h"
#include "backgroundrun.h"
#include "feedyardrisk.h"

#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QTableWidget;

namespace herdcalc {

class NumberField;
class ProblemLabel;

class FeedyardRiskPanel : public QWidget {
    Q_OBJECT
public:
    enum class Path { Sell, Finish, Both };
    // The Risk tab's settings for a case: the season's draws.
    using RiskSource = std::function<RiskSettings(const AnalysisCase&)>;

    explicit FeedyardRiskPanel(QWidget* parent = nullptr);

    // The path's choice and the figures, for the tab to place.
    QComboBox* pathChoice() const { return m_path; }
    QWidget* figures() const { return m_figures; }

    void setRiskSource(RiskSource source) { m_riskSource = std::move(source); }
    // The case and the yard's settings in force: a new run is due.
    void showYard(const AnalysisCase& shown, const FeedyardSettings& yard);
    Path path() const;
    std::vector<const NumberField*> fields() const;
    // A run is due or under way for a path through the yard.
    bool running() const { return m_timer.isActive() || m_run.busy(); }
    // The figures as text lines for the page and the CSV, in that regional form.
    std::vector<QStringList> summaryRows(const TRegionalSettings& regional) const;
    QStringList summaryHeaders() const;
    QString beatsLine() const;
    // The yard's rows as drawn: name, low, most likely and high, in that
    // regional form, then the fed and feeder prices' correlation.
    std::vector<QStringList> settingRows(const TRegionalSettings& regional) const;
    double correlation() const;
    const std::optional<FeedyardRiskResult>& result() const { return m_result; }

signals:
    // The path changed: the tab shows or hides the figures.
    void pathChanged();

private:
    void createControls();
    void createFigures();
    void settingEdited();
    void pathChosen();
    void rowEdited(int row, int column);
    void fillRows();
    void schedule();
    void start();
    void finished(FeedyardRiskResult&& result);
    void showResult();
    void fillSummary(const QStringList& headers, const std::vector<QStringList>& rows);
    // The three guesses for the yard's settings: low and high from the ratios.
    std::array<ThreePoint, 3> guesses() const;
    FeedyardRiskSettings riskSettings() const;
    std::optional<std::string> yardProblem() const;
    void restoreSettings();
    void keepSettings() const;

    AnalysisCase m_case;
    FeedyardSettings m_yard;
    RiskSource m_riskSource;
    // Low and high of each row as percentages of most likely.
    std::array<std::array<double, 2>, 3> m_percents{};
    QComboBox* m_path;
    QTableWidget* m_rows;
    NumberField* m_correlation;
    ProblemLabel* m_problem;
    QWidget* m_figures;
    QTableWidget* m_summary;
    QStringList m_shownHeaders; // what the summary shows
    std::vector<QStringList> m_shownRows;
    QLabel* m_beats;
    QTimer m_timer;
    std::optional<FeedyardRiskResult> m_result;
    BackgroundRun<FeedyardRiskResult> m_run{
        [this](FeedyardRiskResult&& result) { finished(std::move(result)); }};
};

} // namespace herdcalc
