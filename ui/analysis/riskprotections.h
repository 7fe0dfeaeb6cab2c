// The Risk tab's protections of the selling price, each chosen or not and
// compared with the unprotected sale over the same draws: Livestock Risk
// Protection, a put on feeder cattle futures, a fence (the put and a sold
// call) and a forward contract; and how the uncertain inputs move together
// (the purchase and selling prices, and a table for any two). A box left
// empty takes, greyed in it, the value it follows from the case (all the
// head, the computed sales weight, the contracts nearest the herd's weight).
// Kept between runs.
#pragma once

#include "analysiscase.h"
#include "risk.h"

#include <QWidget>
#include <map>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace herdcalc {

class RiskProtectionsPanel : public QWidget {
    Q_OBJECT
public:
    explicit RiskProtectionsPanel(QWidget* parent = nullptr);

    void showCase(const AnalysisCase& shown);
    // The inputs the correlation table offers (the uncertain ones, the
    // basis among them), by key.
    void setUncertain(const std::vector<int>& keys);

    // Any protection is chosen: the basis then splits the cash price.
    bool anyChosen() const;
    // The chosen protections whose boxes can all be read, each with its
    // name ("LRP", "Put", "Fence", "Forward contract"), in that order.
    std::vector<Protection> protections() const;
    QStringList protectionNames() const;
    // The rank correlations among the uncertain inputs.
    std::vector<RankCorrelation> correlations() const;
    // The chosen protections' settings as lines of text (CSV, printout).
    QStringList settingsLines() const;

signals:
    // A setting changed: a new run is due.
    void changed();

private:
    void createControls();
    QLineEdit* addField(QGridLayout* grid, int row, int column, const char* name,
                        const QString& caption, const QString& tip);
    void createCorrelations(QGridLayout* grid, int row);
    void fillCorrelations();
    void correlationEdited(int row, int column);
    void settingChanged();
    void restoreSettings();
    void saveSettings() const;
    // The value of a box: its own when typed, else what it follows; none
    // (and a line in the message) when it cannot be read.
    std::optional<double> read(const QString& name, std::optional<double> follows,
                               QStringList* problems) const;
    // What the empty boxes follow from the case.
    double caseSellingPrice() const; // $/cwt
    double caseHead() const;
    double caseSalesWeight() const;
    double nearestContracts(double weight) const;
    void showFollowedValues();

    AnalysisCase m_case;
    std::map<QString, QLineEdit*> m_fields;
    QCheckBox* m_lrp;
    QCheckBox* m_put;
    QCheckBox* m_fence;
    QCheckBox* m_forward;
    QComboBox* m_lrpClass;
    QComboBox* m_lrpWeightClass;
    QCheckBox* m_premiumIsGross;
    QCheckBox* m_beginning;
    QLabel* m_coverageLevel;
    QLabel* m_message;
    QDoubleSpinBox* m_priceCorrelation;
    QTableWidget* m_correlationTable;
    std::vector<int> m_uncertain;
    std::map<std::pair<int, int>, double> m_correlations; // first key < second
    bool m_restoring = false;
};

// The name of an uncertain input or of the basis, and its caption.
QString uncertainName(int key);
QString uncertainCaption(int key);

} // namespace herdcalc
