// The "What if" tab: a two-way table of one result around the case on
// screen, rows and columns stepping two inputs.
#pragma once

#include "analysiscase.h"
#include "analysisdocument.h"
#include "analysistab.h"
#include "whatifmodel.h"

#include <QWidget>

class QComboBox;
class QTableView;

namespace herdcalc {

class NumberField;
class ProblemLabel;

class WhatIfTab : public QWidget, public AnalysisTab {
    Q_OBJECT
public:
    explicit WhatIfTab(QWidget* parent = nullptr);

    QString tabTitle() const override { return "&What if"; }
    void showCase(const AnalysisCase& shown) override;
    const WhatIfModel& model() const { return m_model; }
    // The axes, their steps and the measure, then the table, on paper.
    void writeDocument(AnalysisDocument& document) const override;
    // The clipboard gets the table tab-separated, headers included.
    void copyTable() const;
    // The step boxes, for print and exports to ask whether they are in force.
    std::vector<const NumberField*> fields() const override { return {m_rowStep, m_columnStep}; }

signals:
    // A double-clicked cell: its two positions for the main window.
    void applyRequested(int rowInput, int32_t rowPosition, int columnInput, int32_t columnPosition);
    void saveCsvRequested();

private:
    void createControls();
    void connectControls();
    NumberField* createStep(const char* name, const QString& subject, QComboBox* input);
    void resetStep(QComboBox* combo, NumberField* step);
    // The step in force for that input, in positions (a text that cannot be
    // read or lies outside 1 to the range leaves the step of before in force).
    int32_t stepPositions(QComboBox* combo, const NumberField* step) const;
    void refresh();
    // Columns as wide as the widest figure the measure can reach and the
    // widest header: sized when the inputs or the measure change, not on
    // every key.
    void sizeColumns();
    void cellDoubleClicked(const QModelIndex& index);

    QComboBox* m_rowInput;
    QComboBox* m_columnInput;
    QComboBox* m_measure;
    NumberField* m_rowStep;
    NumberField* m_columnStep;
    ProblemLabel* m_rowStepError;
    ProblemLabel* m_columnStepError;
    QTableView* m_table;
    WhatIfModel m_model;
    AnalysisCase m_case;
    int m_sizedFor = -1;    // the inputs and measure the columns were sized for
    int m_headerWidth = -1; // the row headers' width the table was laid out for
    int32_t m_rowStepPositions = 0;
    int32_t m_columnStepPositions = 0;
};

// The 22 inputs by caption, in key order; the ten results by caption.
void fillInputCombo(QComboBox* combo, InputKey current);
void fillResultCombo(QComboBox* combo, int current);

} // namespace herdcalc
