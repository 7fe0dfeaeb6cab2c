// The "What if" tab: a two-way table of one result around the case on
// screen, rows and columns stepping two inputs.
#pragma once

#include "analysiscase.h"
#include "analysisdocument.h"
#include "whatifmodel.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

namespace herdcalc {

class WhatIfTab : public QWidget {
    Q_OBJECT
public:
    explicit WhatIfTab(QWidget* parent = nullptr);

    void showCase(const AnalysisCase& shown);
    const WhatIfModel& model() const { return m_model; }
    // The axes, their steps and the measure, then the table, on paper.
    void writeDocument(AnalysisDocument& document) const;
    // The clipboard gets the table tab-separated, headers included.
    void copyTable() const;

signals:
    // A double-clicked cell: its two positions for the main window.
    void applyRequested(int rowInput, int32_t rowPosition, int columnInput, int32_t columnPosition);
    void saveCsvRequested();

private:
    void createControls();
    void connectControls();
    void resetStep(QComboBox* combo, QLineEdit* step);
    // The step typed for that input, in positions; none (with a message
    // beside the field) when it cannot be read or lies outside 1 to the range.
    std::optional<int32_t> readStep(QComboBox* combo, QLineEdit* step, QLabel* error) const;
    void refresh();
    // Columns as wide as the widest figure the measure can reach and the
    // widest header: sized when the inputs or the measure change, not on
    // every key.
    void sizeColumns();
    void cellDoubleClicked(const QModelIndex& index);

    QComboBox* m_rowInput;
    QComboBox* m_columnInput;
    QComboBox* m_measure;
    QLineEdit* m_rowStep;
    QLineEdit* m_columnStep;
    QLabel* m_rowStepError;
    QLabel* m_columnStepError;
    QTableView* m_table;
    WhatIfModel m_model;
    AnalysisCase m_case;
    int m_sizedFor = -1; // the inputs and measure the columns were sized for
    int32_t m_rowStepPositions = 0;
    int32_t m_columnStepPositions = 0;
};

// The 22 inputs by caption, in key order; the ten results by caption.
void fillInputCombo(QComboBox* combo, InputKey current);
void fillResultCombo(QComboBox* combo, int current);

} // namespace herdcalc
