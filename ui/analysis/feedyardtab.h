// The Feedyard tab: sell the cattle off grass or finish them in a yard.
// The case's season carries into the yard's budget; the table sets both
// paths side by side, a sentence says which pays and below or above which
// fed price the other does, and a chart draws both against the fed price.
#pragma once

#include "analysistab.h"
#include "feedyard.h"
#include "feedyardmodel.h"

#include <QWidget>
#include <optional>

class QTableView;

namespace herdcalc {

class FeedyardChart;
class FeedyardSettingsPanel;
class ProblemLabel;
class SteadyLabel;

class FeedyardTab : public QWidget, public AnalysisTab {
    Q_OBJECT
public:
    explicit FeedyardTab(QWidget* parent = nullptr);

    QString tabTitle() const override { return "&Feedyard"; }
    void showCase(const AnalysisCase& shown) override;
    void writeDocument(AnalysisDocument& document) const override;
    std::vector<const NumberField*> fields() const override;

    FeedyardSettingsPanel& settingsPanel() { return *m_settings; }
    const FeedyardModel& model() const { return m_model; }
    // None when the settings cannot be fed.
    const std::optional<FeedyardFigures>& figures() const { return m_figures; }
    QString sentence() const;
    // The case and date, the settings, then the table, in plain numbers.
    QString csv() const;

signals:
    void saveCsvRequested();
    void printRequested();

private:
    void createControls();
    void refresh();

    AnalysisCase m_case;
    FeedyardCase m_grazed;
    std::optional<FeedyardFigures> m_figures;
    FeedyardModel m_model;
    FeedyardSettingsPanel* m_settings;
    QTableView* m_table;
    SteadyLabel* m_sentence;
    ProblemLabel* m_problem;
    FeedyardChart* m_chart;
};

} // namespace herdcalc
