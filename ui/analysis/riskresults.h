// The Risk tab's results: the state of the run (with progress and Cancel
// while a long one goes on), the summary per head and for the herd, the
// stoplight, the histogram or cumulative curve, and what drives the risk.
#pragma once

#include "analysiscase.h"
#include "analysisdocument.h"
#include "risk.h"

#include <QWidget>
#include <array>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace herdcalc {

class RiskChart;
class StoplightBar;

// One choice of the protection table, "No protection" first: its figures
// per head, which the screen, its page and the CSV all take from here.
struct ProtectionRow {
    QString name;
    double chanceOfLoss = 0;
    double mean = 0;
    std::array<double, 3> percentiles{}; // the 5th, the 50th and the 95th
    double floor = 0;
    std::optional<double> expectedCost; // none without protection
};
std::vector<ProtectionRow> protectionRows(const RiskResult& result, const QStringList& names);

class RiskResultsPanel : public QWidget {
    Q_OBJECT
public:
    explicit RiskResultsPanel(QWidget* parent = nullptr);

    // The table of what drives the risk, for the tab to place.
    QTableWidget* drivers() const { return m_drivers; }
    QLabel* driversNote() const { return m_driversNote; }
    // More figures above the summary (the paths through the yard).
    void addFigures(QWidget* figures);
    void setStatus(const QString& text);
    // No figures, and why.
    void clearResult(const QString& why);
    void showProgress(int64_t done, int64_t total);
    void hideProgress();
    // The figures of a run of these settings, for this case.
    // protectionNames: of result.protections, in order; notInForce: those
    // of them with a box whose text the figures do not use (marked).
    void showResult(const RiskResult& result, const RiskSettings& settings,
                    const AnalysisCase& shown, const QStringList& leftOut = {},
                    const QStringList& protectionNames = {}, const QStringList& notInForce = {});
    QPixmap chartImage() const;
    // The figures on screen, their sentences, tables and chart, on paper.
    void writeDocument(AnalysisDocument& document) const;

signals:
    void cancelRequested();
    void saveCsvRequested();
    void saveImageRequested();

private:
    void createControls();
    void createDrivers();
    void createProtectionTable();
    void fillProtectionTable(const RiskResult& result, const TRegionalSettings& regional,
                             const QStringList& names, const QStringList& notInForce);

    QVBoxLayout* m_figuresLayout;
    QLabel* m_leftOut; // the inputs the figures leave out, above them
    QTableWidget* m_summary;
    QLabel* m_sentences; // the summary in words
    QLabel* m_driversNote;
    QTableWidget* m_protectionTable; // each choice side by side, over the same draws
    StoplightBar* m_stoplight;
    QLabel* m_stoplightText;
    QComboBox* m_chartKind;
    RiskChart* m_chart;
    QLabel* m_chartKey; // what its lines are
    QTableWidget* m_drivers;
    QLabel* m_status;
    QProgressBar* m_progress;
    QPushButton* m_cancel;
};

} // namespace herdcalc
