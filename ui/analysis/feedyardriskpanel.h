// The Feedyard tab's risk: the Risk tab's draws of the season carried into
// the yard, with the fed price, the yard's ADG and the feed cost of gain
// drawn beside them (low and high as shares of the Feedyard settings'
// values) and the fed price moving with the selling price. Shows each
// path's chance of a loss, mean and percentiles, and the chance that
// finishing pays more, worked out off the window's thread.
#pragma once

#include "analysiscase.h"
#include "backgroundrun.h"
#include "feedyardrisk.h"

#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>
#include <string>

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

    void setRiskSource(RiskSource source) { m_riskSource = std::move(source); }
    // The case and the yard's settings in force: a new run is due.
    void showYard(const AnalysisCase& shown, const FeedyardSettings& yard, bool fedable);
    std::vector<const NumberField*> fields() const;
    bool running() const { return m_run.busy(); }
    // The figures as text lines for the page and the CSV, in that regional form.
    std::vector<QStringList> summaryRows(const TRegionalSettings& regional) const;
    QStringList summaryHeaders() const;
    QString beatsLine() const;
    const std::optional<FeedyardRiskResult>& result() const { return m_result; }

private:
    void createControls();
    void settingEdited();
    void schedule();
    void start();
    void finished(FeedyardRiskResult&& result);
    void showResult();
    void fillSummary(const QStringList& headers, const std::vector<QStringList>& rows);
    FeedyardRiskSettings riskSettings() const;
    void restoreSettings();
    void keepSettings() const;

    AnalysisCase m_case;
    FeedyardSettings m_yard;
    bool m_fedable = false;
    RiskSource m_riskSource;
    QComboBox* m_path;
    std::map<std::string, NumberField*> m_boxes;
    NumberField* m_correlation;
    ProblemLabel* m_problem;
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
