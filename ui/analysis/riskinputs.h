// The Risk tab's settings: the uncertain inputs, each a three-point guess
// (low, most likely, high) kept as offsets from the case's value so that it
// follows the case on screen, the number of draws and the seed. Rows that
// cannot be used are marked and explained. Everything is kept between runs.
#pragma once

#include "analysiscase.h"
#include "risk.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QSpinBox;
class QTableWidget;

namespace herdcalc {

class RiskInputsPanel : public QWidget {
    Q_OBJECT
public:
    explicit RiskInputsPanel(QWidget* parent = nullptr);

    // The case the guesses follow; the first case brings the starting rows.
    void showCase(const AnalysisCase& shown);
    // The uncertain inputs as the table shows them, in shown values; rows
    // that are out of range or out of order are left out.
    std::vector<UncertainInput> uncertainInputs() const;
    // Adds a row for an input (with a spread a producer would try), or
    // removes one.
    void addInput(int inputKey);
    void removeRow(int row);
    int64_t draws() const;
    uint64_t seed() const;

signals:
    // A setting changed: a new run is due.
    void changed();

private:
    // One row: offsets from the case's shown value of the input.
    struct Row {
        int inputKey;
        double low;
        double mostLikely;
        double high;
        QString refused = {}; // why the last text typed into the row was refused
    };

    void createControls();
    void restoreSettings();
    void saveSettings() const;
    Row defaultRow(int inputKey) const;
    double caseValue(int inputKey) const;
    // The table from the rows; marks and explains the rows that cannot be used.
    void fillInputs();
    void inputEdited(int row, int column);
    // A draws or seed box holds a text it cannot take (leaving it puts back
    // the value in force): said until a value is taken.
    void countTyped(QSpinBox* box);
    void countLeft(QSpinBox* box);
    QString countRange(const QSpinBox* box) const;
    // Every message at once: the rows' problems, then the settings'.
    void showMessages();

    QTableWidget* m_inputs;
    QComboBox* m_addInput;
    QLabel* m_inputsError;
    QSpinBox* m_draws;
    QSpinBox* m_seed;

    AnalysisCase m_case;
    std::vector<Row> m_rows;
    QStringList m_rowProblems;
    QString m_notice; // about the last action ("Daily gain is already uncertain.")
    QString m_drawsProblem;
    QString m_seedProblem;
    bool m_rowsChosen = false; // kept from an earlier run or changed: no defaults then
};

} // namespace herdcalc
