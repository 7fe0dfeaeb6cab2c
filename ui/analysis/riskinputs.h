// The Risk tab's settings: the uncertain inputs, each a three-point guess
// (low, most likely, high) that follows the case on screen, the number of
// draws and the seed. Most likely is kept as an offset from the case's
// value, low and high as ratios of most likely (±15 % stays ±15 %), or as
// offsets from it where it was 0. A guess that reaches past its input's
// range is cut at the range's end and said so; a row whose values are out
// of order is left out, marked and explained. Kept between runs.
#pragma once

#include "analysiscase.h"
#include "risk.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QSpinBox;
class QTableWidget;

namespace herdcalc {

// A value as the risk rows show it and take it back: the shortest plain
// decimal (no grouping), with at least leastDecimals after the point
// ("0.80", "2.0"), more where the value has them ("0.855").
QString rowDecimalText(double value, int leastDecimals, const std::string& separator);

class RiskInputsPanel : public QWidget {
    Q_OBJECT
public:
    explicit RiskInputsPanel(QWidget* parent = nullptr);

    // The case the guesses follow; the first case brings the starting rows.
    void showCase(const AnalysisCase& shown);
    // The uncertain inputs as the table shows them, in shown values; rows
    // that are out of range or out of order are left out.
    std::vector<UncertainInput> uncertainInputs() const;
    // The basis row, shown while a protection is chosen (most likely 0 and
    // $5 either side to start); a fixed 0 while it is not.
    void setBasisShown(bool shown);
    // The basis's most likely value while none is typed: the case's selling
    // price less the futures at the sale, $/cwt.
    void setBasisCentre(double centre);
    BasisGuess basis() const;
    // The keys of the rows in use, the basis's among them.
    std::vector<int> uncertainKeys() const;
    // The rows left out, each with why: "Daily gain: its low, most likely
    // and high are out of order".
    QStringList leftOut() const;
    // Adds a row for an input (with a spread a producer would try), or
    // removes one.
    void addInput(int inputKey);
    void removeRow(int row);
    // The starting spread again: the four inputs of the start, each with
    // its spread.
    void resetSpreads();
    int64_t draws() const;
    uint64_t seed() const;

signals:
    // A setting changed: a new run is due.
    void changed();

private:
    // One row: most likely as an offset from the case's shown value of the
    // input; low and high as ratios of most likely, or as offsets from it.
    struct Row {
        int inputKey;
        double mostLikely;
        bool ratios;
        double low;
        double high;
        QString refused = {};         // why the last text typed into the row was refused
        bool mostLikelyTyped = false; // the basis's: typed, it no longer follows the futures
    };
    // A row's values for the case on screen, cut at the range's ends.
    struct Values {
        double low;
        double mostLikely;
        double high;
        QStringList cuts; // "High cut to 1.50, the range's end"
        bool inOrder;
    };
    // (uncut: as the row holds them, to keep when another part is typed)
    Values valuesOf(const Row& row, bool cut = true) const;
    // Keeps low and high as the row's own values, relative to most likely.
    static Row withSpread(int inputKey, double mostLikelyOffset, double mostLikely, double low,
                          double high);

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
    Row m_basisRow{kBasisKey, 0, false, -5, 5}; // kept while hidden
    double m_basisCentre = 0;
    QString m_notice; // about the last action ("Daily gain is already uncertain.")
    QString m_drawsProblem;
    QString m_seedProblem;
    bool m_rowsChosen = false; // kept from an earlier run or changed: no defaults then
};

} // namespace herdcalc
