// The Risk tab's protections of the selling price, each chosen or not and
// compared with the unprotected sale over the same draws: Livestock Risk
// Protection, a put on feeder cattle futures, a fence (the put and a sold
// call) and a forward contract; the futures price at the sale that they
// are anchored on; and how the uncertain inputs move together (the purchase
// and selling prices, and a table for any two). A box left empty takes,
// greyed in it, the value it follows from the case (the selling price for
// the futures, all the head, the computed sales weight, the contracts
// nearest the herd's weight). Each box has a range that fits its meaning;
// a value outside it is refused beside the box and the value before stays
// in force. Kept between runs.
#pragma once

#include "analysiscase.h"
#include "numberfield.h"
#include "protectionsettings.h"
#include "risk.h"

#include <QWidget>
#include <map>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QTableWidget;

namespace herdcalc {

class NumberField;
class ProblemLabel;
struct ProtectionField;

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
    // The futures price at the sale, $/cwt: typed, else the case's selling
    // price (a basis of 0).
    double futures() const;
    bool futuresTyped() const;
    // The chosen protections whose boxes all hold a value, each with its
    // name ("LRP", "Put", "Fence", "Forward contract"), in that order; a box
    // whose text is refused counts with the value in force.
    std::vector<Protection> protections() const;
    QStringList protectionNames() const;
    // The names of those of them with a box not in force.
    QStringList notInForce() const;
    // The rank correlations among the uncertain inputs.
    std::vector<RankCorrelation> correlations() const;
    // The chosen protections' settings as lines of text, numbers in the
    // regional form given (plain for CSV).
    QStringList settingsLines(const TRegionalSettings& regional) const;
    // The boxes, for print and exports to ask whether they are in force.
    std::vector<const NumberField*> fields() const;

signals:
    // A setting changed: a new run is due.
    void changed();

private:
    void createControls();
    void addField(QGridLayout* grid, int& row, const ProtectionField& field);
    void createCorrelations(QGridLayout* grid, int row);
    void fillCorrelations();
    void correlationEdited(int row, int column);
    void settingChanged();
    void restoreSettings();
    void saveSettings() const;
    // Why a value of a box is refused, empty when it is accepted.
    // What a box takes (nothing for the coverage, a share of the expected
    // value), and the coverage's own rule.
    NumberField::Limits limitsOf(const ProtectionField& field) const;
    QString coverageRefused(const ProtectionField& field, std::optional<double> value) const;
    // The value in force of a box, else what it follows (none: it must be
    // typed).
    std::optional<double> valueOf(const char* name) const;
    std::optional<double> follows(const char* name) const;
    // What the empty boxes follow from the case.
    double caseSellingPrice() const; // $/cwt
    double caseHead() const;
    double caseSalesWeight() const;
    double nearestContracts(double weight) const;
    double mostPrice() const;  // $/cwt
    double mostWeight() const; // lb
    double mostContracts() const;
    double lrpFactor() const;
    void showFollowedValues();
    bool chosen(const ProtectionField& field) const;

    AnalysisCase m_case;
    std::map<QString, NumberField*> m_fields;
    QCheckBox* m_lrp;
    QCheckBox* m_put;
    QCheckBox* m_fence;
    QCheckBox* m_forward;
    QComboBox* m_lrpClass;
    QComboBox* m_lrpWeightClass;
    QCheckBox* m_premiumIsGross;
    QCheckBox* m_beginning;
    QLabel* m_coverageLevel;
    QLabel* m_basisNote; // the futures against the selling price
    ProblemLabel* m_message;
    QDoubleSpinBox* m_priceCorrelation;
    QTableWidget* m_correlationTable;
    std::vector<int> m_uncertain;
    std::map<std::pair<int, int>, double> m_correlations; // first key < second
    bool m_weightClassChosen = false;
    bool m_restoring = false;
};

// The name of an uncertain input or of the basis, and its caption.
QString uncertainName(int key);
QString uncertainCaption(int key);

} // namespace herdcalc
