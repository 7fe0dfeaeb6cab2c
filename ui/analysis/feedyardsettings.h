// The Feedyard tab's settings: the placement, feeding, death loss, the fed
// cattle's price and the costs of the sale, each a ranged box with its
// unit, and three choices of what is typed (finish weight or days on feed,
// a ration or a cost of gain, a live or a dressed price); the box not typed
// shows the figure computed from the others. Kept between runs with the
// Analysis window's settings, not in herdcalc.dat.
#pragma once

#include "analysiscase.h"
#include "feedyard.h"
#include "numberfield.h"

#include <QWidget>
#include <map>
#include <string>

class QComboBox;
class QGridLayout;

namespace herdcalc {

class NumberField;

class FeedyardSettingsPanel : public QWidget {
    Q_OBJECT
public:
    explicit FeedyardSettingsPanel(QWidget* parent = nullptr);

    const FeedyardSettings& settings() const { return m_settings; }
    void setSettings(const FeedyardSettings& settings);
    // The case the placement weight follows, the ranges and regional form.
    void showCase(const AnalysisCase& shown);
    // The figures computed from the settings: the box not typed shows them.
    void showComputed(const FeedyardFigures& figures);
    std::vector<const NumberField*> fields() const;
    // Each setting in use, caption and value: "Placement weight, lb" and
    // "833 (the case's pay weight)".
    std::vector<std::pair<QString, QString>> settingLines(const TRegionalSettings& regional) const;

    struct Field; // one box, in a table of them

signals:
    // The user put new settings in force.
    void changed();

private:
    void createControls();
    void addField(QGridLayout* grid, int& row, const Field& field);
    QComboBox* addChoice(QGridLayout* grid, int& row, const char* name, const QString& caption,
                         const QStringList& items);
    void choiceMade();
    void fieldEdited(const Field& field);
    void enableTyped();
    void restoreSettings();
    void keepSettings() const;
    // What a box takes under the ranges in force; none while it is computed.
    std::optional<NumberField::Limits> limits(const Field& field) const;

    FeedyardSettings m_settings;
    AnalysisCase m_case;
    double m_payWeight = 0;
    std::map<std::string, NumberField*> m_boxes;
    QComboBox* m_weightBy;
    QComboBox* m_feedBy;
    QComboBox* m_priceBy;
};

} // namespace herdcalc
