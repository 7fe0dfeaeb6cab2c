// The "Season" tab: the case sold on each day of a season of grazing
// periods (each with its own daily gain and supplement) at the price of the
// sale date (a seasonal index by month, or a futures strip and basis): a
// weekly table, the best day to sell and the marginal rule's day, a chart,
// and the chance of a loss on the case's day and on the best day over the
// Risk tab's draws (worked out off the window's thread). Its settings are
// on a panel of their own (seasonsettings.h).
#pragma once

#include "analysiscase.h"
#include "analysisdocument.h"
#include "analysistab.h"
#include "backgroundrun.h"
#include "risk.h"
#include "season.h"

#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QTableView;

namespace herdcalc {

class SeasonChart;
class SeasonModel;
class SteadyLabel;
class SeasonSettingsPanel;

class SeasonTab : public QWidget, public AnalysisTab {
    Q_OBJECT
public:
    explicit SeasonTab(QWidget* parent = nullptr);
    ~SeasonTab() override;

    // The Risk tab's settings for a case: the draws the risk line takes.
    using RiskSource = std::function<RiskSettings(const AnalysisCase&)>;
    void setRiskSource(RiskSource source) { m_riskSource = std::move(source); }

    void setSettings(const SeasonSettings& settings);
    const SeasonSettings& settings() const;
    // Figures for the case (its own season settings are this tab's).
    QString tabTitle() const override { return "S&eason"; }
    void showCase(const AnalysisCase& shown) override;

    const Season& season() const { return m_season; }
    // The risk line's run is due or under way.
    bool riskRunning() const { return m_riskTimer.isActive() || m_riskRun.busy(); }
    // Plain numbers after the case and date: the settings, then the table.
    QString csv() const;
    // The settings, the days to sell, the chart and the whole table, on as
    // many pages as it takes.
    void writeDocument(AnalysisDocument& document) const override;
    std::vector<const NumberField*> fields() const override;

signals:
    void settingsChanged(const SeasonSettings& settings);
    void saveCsvRequested();
    void printRequested();
    void riskShown();

private:
    QWidget* createResults();
    void refresh();
    void showRows();
    void scheduleRisk();
    void startRisk();
    void riskFinished(const SeasonRisk& risk);
    QStringList settingsLines() const;
    QStringList dayLines() const;

    SeasonSettingsPanel* m_settingsPanel;
    AnalysisCase m_case;
    Season m_season;
    bool m_hasCase = false; // figures wait for the first case
    RiskSource m_riskSource;

    SteadyLabel* m_bestDay;
    SteadyLabel* m_marginalDay;
    SteadyLabel* m_risk;
    SeasonChart* m_chart;
    SeasonModel* m_model;
    QTableView* m_table;

    QTimer m_riskTimer;
    BackgroundRun<SeasonRisk> m_riskRun{[this](SeasonRisk&& risk) { riskFinished(risk); }};
};

} // namespace herdcalc
