/*
 * Builds the panel from one table of boxes and holds the settings those boxes edit. Creation,
 * ranges, display, listing and storage all loop over or look into that table, reaching a setting
 * through its row's member pointer and a box through its row's name. An edit or a choice goes into
 * m_settings, is stored, and is then announced by changed(); the owner works out the figures and
 * hands them back through showComputed, which fills the boxes not typed. The controls have to
 * exist before settings are put in them, since boxes are looked up with at().
 */
#include "feedyardsettings.h"

#include "keptsettings.h"
#include "numberfield.h"
#include "problemlabel.h"
#include "widgettext.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <cmath>

namespace herdcalc {

// One box: its name, caption with unit, the setting it holds (none: the
// placement weight, which may follow the case), its range under the
// designed ranges and today's, its decimals and what it is for.
struct FeedyardSettingsPanel::Field {
    // Names the box, is its key in m_boxes and the key its value is kept under, so renaming it
    // loses the value kept earlier.
    const char* name;
    // Split at the comma: the part before it is the box's subject, the part after it the unit of
    // its limits. A new caption needs that form, with the dollar sign first in the unit for money.
    const char* caption;
    // Lets one loop read and write any row. The loops test it for nullptr first, because the
    // placement weight is an optional and cannot be reached through a pointer to a double.
    double FeedyardSettings::*value;
    double least;
    double mostDesigned;
    // Never below mostDesigned in the table, which restoreSettings relies on when it reads kept
    // values before a case is known.
    double mostToday;
    int decimals;
    const char* tip;
};

namespace {

using S = FeedyardSettings;

// clang-format off
const FeedyardSettingsPanel::Field kFields[] = {
    {"feedyardPlacementWeight", "Placement weight, lb", nullptr, 100, 2000, 3000, 0,
     "The weight per head going into the yard; empty follows the case's pay weight."},
    {"feedyardFreightIn", "Freight to the yard, $/hd", &S::freightIn, 0, 200, 500, 2,
     "Trucking from the pasture to the feedyard, per head."},
    {"feedyardProcessing", "Processing and vet, $/hd", &S::processing, 0, 200, 500, 2,
     "Processing, implants and vet on arrival and while on feed, per head."},
    {"feedyardAdg", "Average daily gain, lb/day", &S::adg, 0.5, 6, 6, 2,
     "The yard's average daily gain."},
    {"feedyardFinishWeight", "Finish weight, lb", &S::finishWeight, 600, 1800, 2200, 0,
     "The live weight at which the cattle are sold fed."},
    {"feedyardDays", "Days on feed", &S::days, 1, 365, 365, 0,
     "Days in the yard: typed, or the days the ADG needs to reach the finish weight."},
    {"feedyardConversion", "Feed conversion, lb DM per lb gain", &S::conversion, 3, 12, 12, 2,
     "Pounds of dry matter per pound of gain."},
    {"feedyardRation", "Ration cost, $ per ton DM", &S::ration, 0, 600, 1000, 2,
     "The ration's cost per ton of dry matter, delivered."},
    {"feedyardFeedCost", "Feed cost of gain, $/lb", &S::feedCostOfGain, 0, 3, 5, 4,
     "The feed's cost per pound of gain, typed instead of the ration."},
    {"feedyardYardage", "Yardage, $/hd/day", &S::yardage, 0, 2, 5, 2,
     "The yard's charge per head per day besides feed."},
    {"feedyardDeathLoss", "Death loss, %", &S::deathLoss, 0, 20, 20, 2,
     "Charged per head placed as that share of the fed value."},
    {"feedyardLivePrice", "Live price, $/cwt", &S::livePrice, 0, 300, 500, 2,
     "The fed cattle's live price per hundredweight."},
    {"feedyardDressedPrice", "Dressed price, $/cwt carcass", &S::dressedPrice, 0, 480, 800, 2,
     "The fed cattle's price per hundredweight of carcass."},
    {"feedyardShrink", "Pencil shrink, %", &S::shrink, 0, 10, 10, 2,
     "Taken off the finish weight on a live sale."},
    {"feedyardDressing", "Dressing, %", &S::dressing, 50, 75, 75, 2,
     "The carcass weight as a share of the finish weight."},
    {"feedyardGrid", "Grid premium or discount, $/cwt carcass", &S::grid, -50, 50, 100, 2,
     "Added to the carcass value: a premium above 0, a discount below."},
    {"feedyardFreightOut", "Freight to the packer, $/hd", &S::freightOut, 0, 200, 500, 2,
     "Trucking from the yard to the packer, per head."},
    {"feedyardMarketing", "Marketing, $/hd", &S::marketing, 0, 200, 500, 2,
     "Checkoff, brand inspection and other costs of the sale, per head."},
};
// clang-format on

QString subjectOf(const char* caption) {
    // "Freight to the yard, $/hd" gives "Freight to the yard"; a caption without a comma comes
    // back whole.
    return QString(caption).section(',', 0, 0);
}

} // namespace

FeedyardSettingsPanel::FeedyardSettingsPanel(QWidget* parent) : QWidget(parent) {
    setObjectName("feedyardSettings");
    createControls();
    restoreSettings();
}

void FeedyardSettingsPanel::createControls() {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    int row = 0;
    // Finds the table row by name and adds its box at the next place in the grid. An unknown name
    // adds nothing, without complaint, and a table row not asked for here has no box, so the at()
    // in setSettings would throw during construction.
    const auto field = [&](const char* name) {
        for (const Field& f : kFields)
            if (std::string_view(f.name) == name) addField(grid, row, f);
    };
    field("feedyardPlacementWeight");
    field("feedyardFreightIn");
    field("feedyardProcessing");
    field("feedyardAdg");
    // The order of the items has to follow the enumerators' numbers, as choiceMade casts the index
    // to the enum and setSettings casts it back. The same holds for the other two choices.
    m_weightBy =
        addChoice(grid, row, "feedyardWeightBy", "Ty&ped", {"Finish weight", "Days on feed"});
    field("feedyardFinishWeight");
    field("feedyardDays");
    m_feedBy = addChoice(grid, row, "feedyardFeedBy", "Feed &by", {"Ration", "Cost of gain"});
    field("feedyardConversion");
    field("feedyardRation");
    field("feedyardFeedCost");
    field("feedyardYardage");
    field("feedyardDeathLoss");
    m_priceBy = addChoice(grid, row, "feedyardPriceBy", "Fed pr&ice", {"Live", "Dressed"});
    field("feedyardLivePrice");
    field("feedyardDressedPrice");
    field("feedyardShrink");
    field("feedyardDressing");
    field("feedyardGrid");
    field("feedyardFreightOut");
    field("feedyardMarketing");
    // The row after the last control takes the spare height, so the boxes stay together at the
    // top.
    grid->setRowStretch(row, 1);
}

void FeedyardSettingsPanel::addField(QGridLayout* grid, int& row, const Field& field) {
    auto* box = new NumberField(field.name, subjectOf(field.caption), this);
    box->setToolTip(field.tip);
    box->setAccessibleName(field.caption);
    box->setMaximumWidth(90);
    // True for the placement weight alone, the one setting where an empty box has a meaning of its
    // own: the case's pay weight.
    box->setEmptyFollows(field.value == nullptr);
    // A callback, because the limits move with the case's ranges and with the choices of what is
    // typed. The captured reference stays valid since field is an element of the static table; a
    // temporary Field would leave it dangling.
    box->setLimits([this, &field] { return limits(field); });
    box->setInForcePhrase([this, &field](std::optional<double> value) {
        const double used = value ? *value : m_payWeight;
        return "the figures use " + qs(numberText(used, 0, field.decimals, m_case.regional));
    });
    addFieldRows(grid, row, QString(field.caption) + ":", box);
    connect(box, &NumberField::valueEdited, this, [this, &field] { fieldEdited(field); });
    m_boxes[field.name] = box;
}

QComboBox* FeedyardSettingsPanel::addChoice(QGridLayout* grid, int& row, const char* name,
                                            const QString& caption, const QStringList& items) {
    auto* combo = new QComboBox(this);
    combo->setObjectName(name);
    combo->addItems(items);
    combo->setAccessibleName(QString(caption).remove('&'));
    combo->setToolTip("Which of the boxes below is typed; the other shows the figure computed.");
    // activated comes from the user's pick, not from setCurrentIndex, so setSettings can move the
    // combo without running choiceMade.
    connect(combo, &QComboBox::activated, this, &FeedyardSettingsPanel::choiceMade);
    grid->addWidget(buddyLabel(caption + ":", combo, this), row, 0);
    // The row is advanced only with the second widget, so the label and its combo share one row.
    grid->addWidget(combo, row++, 1);
    return combo;
}

std::optional<NumberField::Limits> FeedyardSettingsPanel::limits(const Field& field) const {
    // The count() test covers a call made while addField is still setting the box up and has not
    // yet put it in m_boxes, where at() would throw.
    if (m_boxes.count(field.name) && m_boxes.at(field.name)->isReadOnly()) return {}; // computed
    NumberField::Limits limits;
    limits.least = field.least;
    limits.most = m_case.ranges == Ranges::Today ? field.mostToday : field.mostDesigned;
    // Goes by the name and not by the decimals: the weights also show 0 decimals but are not held
    // to whole numbers.
    limits.whole = std::string_view(field.name) == "feedyardDays";
    // The caption's unit after the limit: "$300/cwt", "2,200 lb", "20 %".
    const QString unit = QString(field.caption).section(", ", 1);
    // "$/cwt" becomes money with the unit "/cwt", set right behind the number; "lb" becomes " lb"
    // with its space.
    limits.money = unit.startsWith('$');
    limits.unit = limits.money ? unit.mid(1) : unit.isEmpty() ? QString() : " " + unit;
    return limits;
}

// An empty placement weight is stored as none, while any other box left empty keeps the last
// number in force. The setting is stored before changed() goes out.
void FeedyardSettingsPanel::fieldEdited(const Field& field) {
    const std::optional<double> value = m_boxes.at(field.name)->value();
    if (field.value == nullptr)
        m_settings.placementWeight = value;
    else if (value)
        m_settings.*field.value = *value;
    keepSettings();
    emit changed();
}

// Reads all three combos whichever was used. Figures are taken over only where a choice really
// changed, so picking the same item again alters no setting.
void FeedyardSettingsPanel::choiceMade() {
    // The box that was computed becomes the one typed, from the figure it showed.
    const auto take = [this](const char* name, double& into) {
        if (const std::optional<double> shown = m_boxes.at(name)->value()) into = *shown;
    };
    const auto weightBy = static_cast<S::WeightBy>(m_weightBy->currentIndex());
    // If the finish weight was typed and the days box shows 150, switching to days puts 150 into
    // settings.days, and the budget goes on from the same stay in the yard. This has to come
    // before weightBy is overwritten, as the old value tells whether there is anything to take.
    if (weightBy != m_settings.weightBy)
        take(weightBy == S::WeightBy::FinishWeight ? "feedyardFinishWeight" : "feedyardDays",
             weightBy == S::WeightBy::FinishWeight ? m_settings.finishWeight : m_settings.days);
    m_settings.weightBy = weightBy;
    const auto feedBy = static_cast<S::FeedBy>(m_feedBy->currentIndex());
    // One way only: a single cost of gain does not determine both a conversion and a ration, so
    // going back to the ration uses the two last in force.
    if (feedBy != m_settings.feedBy && feedBy == S::FeedBy::CostOfGain)
        take("feedyardFeedCost", m_settings.feedCostOfGain);
    m_settings.feedBy = feedBy;
    m_settings.priceBy = static_cast<S::PriceBy>(m_priceBy->currentIndex());
    enableTyped();
    keepSettings();
    emit changed();
}

// Has to run after each change of a choice, since limits and settingLines go by the box states set
// here. With a live price the live price and shrink are typed and the dressed price is greyed;
// with the finish weight typed, the days box is read-only but still enabled.
void FeedyardSettingsPanel::enableTyped() {
    const bool byWeight = m_settings.weightBy == S::WeightBy::FinishWeight;
    const bool byRation = m_settings.feedBy == S::FeedBy::Ration;
    const bool live = m_settings.priceBy == S::PriceBy::Live;
    const std::pair<const char*, bool> typed[] = {
        {"feedyardFinishWeight", byWeight}, {"feedyardDays", !byWeight},
        {"feedyardConversion", byRation},   {"feedyardRation", byRation},
        {"feedyardFeedCost", !byRation},    {"feedyardLivePrice", live},
        {"feedyardDressedPrice", !live},    {"feedyardShrink", live},
    };
    for (const auto& [name, enabled] : typed) {
        // A computed figure stays readable; a setting not in use is greyed.
        const bool computed = std::string_view(name) == "feedyardFinishWeight" ||
                              std::string_view(name) == "feedyardDays" ||
                              std::string_view(name) == "feedyardFeedCost";
        m_boxes.at(name)->setReadOnly(!enabled);
        m_boxes.at(name)->setEnabled(enabled || computed);
    }
}

// Neither stores the settings nor emits changed() itself, so a caller that wants new figures has
// to ask for them.
void FeedyardSettingsPanel::setSettings(const FeedyardSettings& settings) {
    m_settings = settings;
    for (const Field& field : kFields) {
        NumberField* box = m_boxes.at(field.name);
        box->setValue(field.value ? std::optional<double>(settings.*field.value)
                                  : settings.placementWeight);
    }
    m_weightBy->setCurrentIndex(static_cast<int>(settings.weightBy));
    m_feedBy->setCurrentIndex(static_cast<int>(settings.feedBy));
    m_priceBy->setCurrentIndex(static_cast<int>(settings.priceBy));
    enableTyped();
}

void FeedyardSettingsPanel::showCase(const AnalysisCase& shown) {
    // Set before the loop, because the limits rechecked there come from m_case.ranges.
    m_case = shown;
    // Whole pounds: a pay weight of 832.6 is shown, and listed for an empty placement weight, as
    // 833.
    m_payWeight = std::round(shown.results.SalesWt);
    for (auto& [name, box] : m_boxes) {
        box->setRegional(shown.regional);
        box->recheck(); // the ranges in force may have moved
    }
    m_boxes.at("feedyardPlacementWeight")
        ->setPlaceholderText(
            QStringLiteral("case: %1").arg(qs(numberText(m_payWeight, 0, 0, shown.regional))));
}

// Fills boxes but leaves m_settings alone: the setting behind a computed box keeps its older
// number until choiceMade takes over the one shown. The figures passed must belong to the settings
// now in force.
void FeedyardSettingsPanel::showComputed(const FeedyardFigures& figures) {
    if (m_settings.weightBy == S::WeightBy::FinishWeight)
        m_boxes.at("feedyardDays")->setValue(figures.days);
    else
        m_boxes.at("feedyardFinishWeight")->setValue(figures.finishWeight);
    // Rounded to the four decimals of its box: 0.78125 goes to 7812.5, then 7813, then 0.7813.
    // That rounded figure is what comes into force if the user turns to a typed cost of gain.
    if (m_settings.feedBy == S::FeedBy::Ration)
        m_boxes.at("feedyardFeedCost")
            ->setValue(std::round(feedCostOfGainOf(m_settings) * 1e4) / 1e4);
}

// Follows the table's order; looping over m_boxes would give the names alphabetically.
std::vector<const NumberField*> FeedyardSettingsPanel::fields() const {
    std::vector<const NumberField*> fields;
    for (const Field& field : kFields)
        fields.push_back(m_boxes.at(field.name));
    return fields;
}

std::vector<std::pair<QString, QString>>
FeedyardSettingsPanel::settingLines(const TRegionalSettings& regional) const {
    std::vector<std::pair<QString, QString>> lines;
    for (const Field& field : kFields) {
        const NumberField* box = m_boxes.at(field.name);
        // With a live price the dressed price is left out, while a computed box passes because
        // enableTyped keeps it enabled.
        if (!box->isEnabled()) continue; // not in use with the choices made
        const std::optional<double> value = box->value();
        QString text = qs(numberText(value.value_or(m_payWeight), 0, field.decimals, regional));
        if (field.value == nullptr && !value)
            text += " (the case's pay weight)";
        else if (box->isReadOnly())
            text += " (computed)";
        lines.emplace_back(field.caption, text);
    }
    return lines;
}

// Each setting falls back to its own default when its kept value is missing or out of range.
// Today's wider limits apply, as no case has been shown yet: by the designed limit of 300, a live
// price of 400 kept earlier would be lost.
void FeedyardSettingsPanel::restoreSettings() {
    const KeptSettings kept("feedyard");
    FeedyardSettings settings;
    for (const Field& field : kFields) {
        if (field.value == nullptr)
            settings.placementWeight =
                kept.optionalNumber(field.name, field.least, field.mostToday);
        else
            settings.*field.value =
                kept.number(field.name, settings.*field.value, field.least, field.mostToday);
    }
    // Days are whole in the box, so a kept 120.4 becomes 120; rounding cannot leave the range of 1
    // to 365.
    settings.days = std::round(settings.days);
    settings.weightBy = static_cast<S::WeightBy>(kept.whole("weightBy", 0, 0, 1));
    settings.feedBy = static_cast<S::FeedBy>(kept.whole("feedBy", 0, 0, 1));
    settings.priceBy = static_cast<S::PriceBy>(kept.whole("priceBy", 0, 0, 1));
    setSettings(settings);
}

// Writes the settings not in use as well, so a dressed price outlasts a spell with the live price.
// Names and enumerator numbers have to stay those restoreSettings reads.
void FeedyardSettingsPanel::keepSettings() const {
    KeptSettings kept("feedyard");
    for (const Field& field : kFields) {
        if (field.value == nullptr)
            kept.setOptionalNumber(field.name, m_settings.placementWeight);
        else
            kept.setNumber(field.name, m_settings.*field.value);
    }
    kept.setWhole("weightBy", static_cast<int>(m_settings.weightBy));
    kept.setWhole("feedBy", static_cast<int>(m_settings.feedBy));
    kept.setWhole("priceBy", static_cast<int>(m_settings.priceBy));
}

} // namespace herdcalc
