// The "Targets" tab: for a target net return per head, the positions of
// each of eight inputs (all others held) that meet it, and the room left
// before it is lost; beside it the prices per hundredweight, the exact
// breakeven prices beside the main window's, the value and cost of a pound
// of pay-weight gain, and the best day to sell.
#pragma once

#include "analysiscase.h"
#include "analysisdocument.h"
#include "analysistab.h"

#include <QWidget>

class QLabel;
class QTableWidget;

namespace herdcalc {

class NumberField;
class ProblemLabel;

// The largest target either way, $ per head.
constexpr double kMostTarget = 1e7;

class TargetsTab : public QWidget, public AnalysisTab {
    Q_OBJECT
public:
    explicit TargetsTab(QWidget* parent = nullptr);

    QString tabTitle() const override { return "&Targets"; }
    void showCase(const AnalysisCase& shown) override;
    double target() const { return m_target; }
    std::vector<const NumberField*> fields() const override { return {m_targetEdit}; }
    // The target, the table and the figures beside it, on paper.
    void writeDocument(AnalysisDocument& document) const override;

signals:
    // A new target was typed (the table is already refreshed).
    void targetChanged(double target);

private:
    void createControls();
    QLabel* addFigure(const char* name, const QString& caption);
    void refresh();
    void fillTable();
    void setCell(int row, int column, const QString& text);
    void fillFigures();
    QTableWidget* createBudget(QWidget* parent);
    void fillBudget();
    // The best day to sell, and the settings it is found under.
    QString bestDayText() const;

    NumberField* m_targetEdit;
    ProblemLabel* m_targetError;
    QLabel* m_tableCaption;
    QTableWidget* m_table;
    QWidget* m_figures;
    QTableWidget* m_budget;
    QLabel* m_budgetNote;
    AnalysisCase m_case;
    double m_target = 0;
};

} // namespace herdcalc
