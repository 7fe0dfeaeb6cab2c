#include "riskprotections.h"

#include "numberfield.h"
#include "numberreader.h"
#include "problemlabel.h"
#include "whatifmodel.h"
#include "widgettext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <cmath>

namespace herdcalc {

using K = InputKey;

// What a box takes: each kind a range that fits its meaning.
enum class FieldKind { Price, Coverage, Premium, Commission, Head, Weight, Contracts, Slide };

// The boxes: which protection each belongs to, what it asks for, the help
// a producer needs to fill it, and what it takes.
struct ProtectionField {
    const char* name;
    const char* protection;
    const char* caption;
    const char* tip;
    FieldKind kind;
};

namespace {

using F = FieldKind;
constexpr ProtectionField kFields[] = {
    {"protectionFutures", "Futures", "futures at the sale, $/cwt",
     "The feeder cattle futures price of the contract nearest after the sale date, as quoted "
     "today. The futures draws are centred on it and the basis is the selling price less it; "
     "the case's selling price (a basis of 0) unless typed.",
     F::Price},
    {"lrpExpectedValue", "LRP", "expected ending value, $/cwt",
     "From the producer's LRP quote: the expected ending value of the endorsement; the futures "
     "times the class's price adjustment factor unless typed.",
     F::Price},
    {"lrpCoveragePrice", "LRP", "coverage price, $/cwt",
     "The coverage price chosen, 70 % to 100 % of the expected ending value; the coverage level "
     "is it over the expected ending value.",
     F::Coverage},
    {"lrpPremium", "LRP", "premium, $/cwt",
     "As quoted after the subsidy, or the gross premium (tick the box): the subsidy is then "
     "35 % from 95 % coverage, 40 % from 90 %, 45 % from 85 %, 50 % from 80 %, 55 % from "
     "70 %, and 10 points more for a beginning or veteran producer.",
     F::Premium},
    {"lrpHead", "LRP", "head insured", "All the head unless typed; at most the head sold.",
     F::Head},
    {"lrpTargetWeight", "LRP", "target weight, lb",
     "The weight insured per head; the computed sales weight unless typed.", F::Weight},
    {"putStrike", "Put", "strike, $/cwt",
     "The put's strike on feeder cattle futures; the futures at the sale unless typed.", F::Price},
    {"putPremium", "Put", "premium, $/cwt", "Paid for the put, whatever happens.", F::Premium},
    {"putCommission", "Put", "commission, $ per contract", "The broker's, per contract.",
     F::Commission},
    {"putContracts", "Put", "contracts (50,000 lb each)",
     "The whole number nearest the herd's sale weight unless typed; at most what the herd's "
     "weight fills twice over.",
     F::Contracts},
    {"callStrike", "Fence", "call strike, $/cwt",
     "The strike of the call sold: the fence gives up what the futures gain above it.", F::Price},
    {"callPremium", "Fence", "call premium, $/cwt", "Received for the call sold.", F::Premium},
    {"forwardPrice", "Forward contract", "price, $/cwt",
     "The contract price for the base weight; the case's selling price unless typed.", F::Price},
    {"forwardBaseWeight", "Forward contract", "base weight, lb",
     "The computed sales weight unless typed.", F::Weight},
    {"forwardSlide", "Forward contract", "slide, $/cwt per 100 lb",
     "The contract's slide, down for heavier cattle and up for lighter; the price slide "
     "above the tabs unless typed.",
     F::Slide},
    {"forwardHead", "Forward contract", "head contracted",
     "All the head unless typed, at most the head sold; the rest are sold at the cash price.",
     F::Head},
};

const ProtectionField* findField(const QString& name) {
    for (const ProtectionField& field : kFields)
        if (name == field.name) return &field;
    return nullptr;
}

// The boxes that must be typed: nothing to follow.
bool mustBeTyped(const QString& name) {
    return name == "lrpPremium" || name == "putPremium" || name == "callPremium" ||
           name == "callStrike";
}

// The largest commission per contract a broker charges, with room.
constexpr double kMostCommission = 1000;
// A strike this far from the futures is taken, with a word of warning.
constexpr double kFarStrike = 0.5;

const char* const kWeightClasses[] = {"under 600 lb", "600 to 1,000 lb"};

constexpr char kPricesTogetherTip[] =
    "The rank correlation of the purchase and selling prices' draws, from 0 (apart) to 0.99. "
    "Published correlations of stocker purchase cost and sale revenue run 0.93 to 0.95: the "
    "prices of feeders and of heavier cattle rise and fall together.";

std::pair<int, int> pairOf(int a, int b) {
    return a < b ? std::pair{a, b} : std::pair{b, a};
}

const std::pair<int, int> kPricesPair = pairOf(int(K::purchPrice), int(K::sellPrice));

} // namespace

QString uncertainName(int key) {
    return key == kBasisKey ? QStringLiteral("Basis") : qs(inputSpec(key).shortName);
}

QString uncertainCaption(int key) {
    return key == kBasisKey
               ? QStringLiteral("Basis: the cash price less the futures price at the sale, $/cwt")
               : qs(inputSpec(key).caption);
}

RiskProtectionsPanel::RiskProtectionsPanel(QWidget* parent) : QWidget(parent) {
    setObjectName("riskProtections");
    createControls();
    restoreSettings();
}

void RiskProtectionsPanel::addField(QGridLayout* grid, int& row, const ProtectionField& field) {
    QString caption = field.caption;
    caption[0] = caption[0].toUpper();
    const QString subject = QString(field.protection) + " " + field.caption;
    auto* box = new NumberField(field.name, subject, this);
    box->setToolTip(field.tip);
    box->setAccessibleName(caption);
    box->setMaximumWidth(90);
    // Empty: the value it follows, or (where it must be typed) none yet, which
    // the panel asks for while the protection is chosen.
    box->setEmptyFollows(true);
    box->setAcceptance(
        [this, &field](std::optional<double> value) { return whyRefused(field, value); });
    box->setInForcePhrase([this, &field](std::optional<double> value) {
        if (value) return "the figures use " + qs(numberText(*value, 0, 2, m_case.regional));
        const std::optional<double> followed = follows(field.name);
        return followed ? "the figures use " + qs(numberText(*followed, 0, 2, m_case.regional))
                        : QStringLiteral("the protection waits for a value");
    });
    grid->addWidget(buddyLabel(caption + ":", box, this), row, 0);
    grid->addWidget(box, row++, 1);
    // Why the box refuses a text, beside it until it is mended.
    auto* problem = new ProblemLabel((QString(field.name) + "Error").toLatin1().constData(), this);
    problem->setWordWrap(true);
    problem->setHiddenWhenEmpty(true);
    problem->watch(box);
    grid->addWidget(problem, row++, 0, 1, 2);
    connect(box, &NumberField::valueEdited, this, &RiskProtectionsPanel::settingChanged);
    // A refused text and its mending change what is marked, not the figures.
    connect(box, &NumberField::problemChanged, this, &RiskProtectionsPanel::changed);
    m_fields[field.name] = box;
}

void RiskProtectionsPanel::createControls() {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    auto checkBox = [this](const char* name, const QString& text, const QString& tip) {
        auto* box = new QCheckBox(text, this);
        box->setObjectName(name);
        box->setToolTip(tip);
        connect(box, &QCheckBox::toggled, this, &RiskProtectionsPanel::settingChanged);
        return box;
    };
    // One field a row: the panel is narrow beside the figures.
    int row = 0;
    const auto field = [&](const char* name) { addField(grid, row, *findField(name)); };
    field("protectionFutures");
    m_basisNote = new QLabel(this);
    m_basisNote->setObjectName("protectionBasisNote");
    m_basisNote->setTextFormat(Qt::PlainText);
    m_basisNote->setWordWrap(true);
    grid->addWidget(m_basisNote, row++, 0, 1, 2);

    m_lrp = checkBox("lrpCheck", "&LRP (Livestock Risk Protection)",
                     "Insurance on the feeder cattle index: pays the coverage price less the "
                     "index times the price adjustment factor, for each cwt insured.");
    grid->addWidget(m_lrp, row++, 0, 1, 2);
    m_lrpClass = new QComboBox(this);
    m_lrpClass->setObjectName("lrpClass");
    for (std::string_view name : kCattleClassNames)
        m_lrpClass->addItem(qs(name));
    m_lrpWeightClass = new QComboBox(this);
    m_lrpWeightClass->setObjectName("lrpWeightClass");
    m_lrpWeightClass->addItems({kWeightClasses[0], kWeightClasses[1]});
    m_lrpWeightClass->setToolTip("The weight class of the target weight unless chosen.");
    for (QComboBox* combo : {m_lrpClass, m_lrpWeightClass})
        connect(combo, &QComboBox::activated, this, &RiskProtectionsPanel::settingChanged);
    grid->addWidget(buddyLabel("Class:", m_lrpClass, this), row, 0);
    grid->addWidget(m_lrpClass, row++, 1);
    grid->addWidget(buddyLabel("Weight class:", m_lrpWeightClass, this), row, 0);
    grid->addWidget(m_lrpWeightClass, row++, 1);
    field("lrpExpectedValue");
    field("lrpCoveragePrice");
    m_coverageLevel = new QLabel(this);
    m_coverageLevel->setObjectName("lrpCoverageLevel");
    m_coverageLevel->setTextFormat(Qt::PlainText);
    grid->addWidget(m_coverageLevel, row++, 1);
    field("lrpPremium");
    m_premiumIsGross = checkBox("lrpPremiumIsGross", "the gross premium, before the subsidy",
                                findField("lrpPremium")->tip);
    grid->addWidget(m_premiumIsGross, row++, 0, 1, 2);
    m_beginning = checkBox("lrpBeginning", "a beginning or veteran producer",
                           "Ten points more of the premium subsidy.");
    grid->addWidget(m_beginning, row++, 0, 1, 2);
    field("lrpHead");
    field("lrpTargetWeight");

    m_put = checkBox("putCheck", "&Put on feeder cattle futures",
                     "Pays the strike less the futures, when above 0, for each cwt of the "
                     "contracts; the floor price is the strike less the premium and "
                     "commission, plus the basis.");
    grid->addWidget(m_put, row++, 0, 1, 2);
    for (const char* name : {"putStrike", "putPremium", "putCommission", "putContracts"})
        field(name);
    m_fence = checkBox("fenceCheck", "&Fence (the put above and a sold call)",
                       "The put, and a call sold above: the price stays between a floor and a "
                       "ceiling.");
    grid->addWidget(m_fence, row++, 0, 1, 2);
    field("callStrike");
    field("callPremium");

    m_forward = checkBox("forwardCheck", "F&orward contract",
                         "The head contracted are sold at the contract price, slid for their "
                         "weight; the rest at the cash price.");
    grid->addWidget(m_forward, row++, 0, 1, 2);
    for (const char* name : {"forwardPrice", "forwardBaseWeight", "forwardSlide", "forwardHead"})
        field(name);

    m_message = new ProblemLabel("riskProtectionsError", this);
    m_message->setWordWrap(true);
    grid->addWidget(m_message, row++, 0, 1, 2);
    createCorrelations(grid, row);
    grid->setColumnStretch(0, 1);
    connect(m_lrpWeightClass, &QComboBox::activated, this, [this] { m_weightClassChosen = true; });
}

void RiskProtectionsPanel::createCorrelations(QGridLayout* grid, int row) {
    m_priceCorrelation = new QDoubleSpinBox(this);
    m_priceCorrelation->setObjectName("priceCorrelation");
    m_priceCorrelation->setRange(0, 0.99);
    m_priceCorrelation->setSingleStep(0.01);
    m_priceCorrelation->setDecimals(2);
    m_priceCorrelation->setToolTip(kPricesTogetherTip);
    m_priceCorrelation->setAccessibleName("Purchase and selling prices move together");
    connect(m_priceCorrelation, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        if (m_restoring) return;
        m_correlations[kPricesPair] = value;
        fillCorrelations();
        settingChanged();
    });
    grid->addWidget(
        buddyLabel("Purchase and selling prices move to&gether:", m_priceCorrelation, this), row,
        0);
    grid->addWidget(m_priceCorrelation, row++, 1);
    m_correlationTable = new QTableWidget(this);
    m_correlationTable->setObjectName("riskCorrelations");
    m_correlationTable->setAccessibleName("Rank correlations of the uncertain inputs");
    m_correlationTable->setToolTip("The rank correlation of any two uncertain inputs, -0.99 to "
                                   "0.99; the table must be possible as a whole.");
    m_correlationTable->setMinimumHeight(90);
    connect(m_correlationTable, &QTableWidget::cellChanged, this,
            &RiskProtectionsPanel::correlationEdited);
    grid->addWidget(buddyLabel("Ran&k correlations:", m_correlationTable, this), row++, 0, 1, 2);
    grid->addWidget(m_correlationTable, row, 0, 1, 2);
    grid->setRowStretch(row, 1);
}

void RiskProtectionsPanel::setUncertain(const std::vector<int>& keys) {
    if (keys == m_uncertain) return;
    m_uncertain = keys;
    fillCorrelations();
}

void RiskProtectionsPanel::fillCorrelations() {
    const QSignalBlocker blocker(m_correlationTable);
    const auto count = static_cast<int>(m_uncertain.size());
    m_correlationTable->setRowCount(count);
    m_correlationTable->setColumnCount(count);
    QStringList names;
    for (int key : m_uncertain)
        names << uncertainName(key);
    m_correlationTable->setHorizontalHeaderLabels(names);
    m_correlationTable->setVerticalHeaderLabels(names);
    for (int a = 0; a < count; ++a) {
        for (int b = 0; b < count; ++b) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (a == b) {
                item->setText("1");
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            } else {
                const auto found = m_correlations.find(pairOf(m_uncertain[a], m_uncertain[b]));
                item->setText(qs(numberText(found == m_correlations.end() ? 0 : found->second, 0, 2,
                                            m_case.regional)));
            }
            m_correlationTable->setItem(a, b, item);
        }
    }
    m_correlationTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

void RiskProtectionsPanel::correlationEdited(int row, int column) {
    if (row < 0 || column < 0 || row == column) return;
    const QString typed = m_correlationTable->item(row, column)->text();
    const RealReading reading = readReal(typed.toStdString(), m_case.regional.decimalSeparator);
    const std::pair<int, int> pair = pairOf(m_uncertain[row], m_uncertain[column]);
    if (reading.status != RealReading::Status::Ok || std::fabs(reading.value) > 0.99) {
        m_message->setLine(
            "correlation entry",
            QStringLiteral("%1 and %2: \"%3\" is not a rank correlation from "
                           "-0.99 to 0.99; the table keeps its value.")
                .arg(uncertainName(m_uncertain[row]), uncertainName(m_uncertain[column]), typed));
        fillCorrelations();
        return;
    }
    m_message->setLine("correlation entry", {});
    m_correlations[pair] = reading.value;
    if (pair == kPricesPair) {
        const QSignalBlocker blocker(m_priceCorrelation);
        m_priceCorrelation->setValue(std::max(0.0, reading.value));
    }
    fillCorrelations();
    settingChanged();
}

void RiskProtectionsPanel::settingChanged() {
    if (m_restoring) return;
    showFollowedValues();
    saveSettings();
    emit changed();
}

// ---- What the boxes follow and take --------------------------------------------

double RiskProtectionsPanel::caseSellingPrice() const {
    return perHundredweight(
        calculationValue(inputSpec(K::sellPrice), rangeRule(inputSpec(K::sellPrice, m_case.ranges),
                                                            m_case.inputs.sellPrice)));
}

double RiskProtectionsPanel::caseHead() const {
    return rangeRule(inputSpec(K::NoHead, m_case.ranges), m_case.inputs.NoHead);
}

double RiskProtectionsPanel::caseSalesWeight() const {
    return std::round(m_case.results.SalesWt);
}

double RiskProtectionsPanel::nearestContracts(double weight) const {
    return std::max(1.0, std::round(caseHead() * weight / (kCwtPerContract * 100)));
}

double RiskProtectionsPanel::mostPrice() const {
    // Twice the highest selling price the ranges in force take, per cwt.
    return 2 * inputSpec(K::sellPrice, m_case.ranges).max;
}

double RiskProtectionsPanel::mostWeight() const {
    return std::ceil(resultExtremes(0, m_case.ranges).highest);
}

double RiskProtectionsPanel::mostContracts() const {
    // What the herd's weight can fill twice over.
    return std::max(1.0, std::ceil(2 * caseHead() * caseSalesWeight() / (kCwtPerContract * 100)));
}

double RiskProtectionsPanel::lrpFactor() const {
    return lrpPriceAdjustmentFactor(static_cast<CattleClass>(m_lrpClass->currentIndex()),
                                    static_cast<LrpWeightClass>(m_lrpWeightClass->currentIndex()));
}

double RiskProtectionsPanel::futures() const {
    return valueOf("protectionFutures").value_or(caseSellingPrice());
}

bool RiskProtectionsPanel::futuresTyped() const {
    return m_fields.at("protectionFutures")->value().has_value();
}

std::optional<double> RiskProtectionsPanel::follows(const char* name) const {
    const QString box = name;
    const double weight = caseSalesWeight();
    if (box == "protectionFutures") return caseSellingPrice();
    // LRP's values are quoted for the class and weight: the futures times
    // the price adjustment factor.
    if (box == "lrpExpectedValue") return futures() * lrpFactor();
    if (box == "lrpCoveragePrice") return valueOf("lrpExpectedValue");
    if (box == "lrpHead" || box == "forwardHead") return caseHead();
    if (box == "lrpTargetWeight" || box == "forwardBaseWeight") return weight;
    if (box == "putStrike") return futures();
    if (box == "putCommission") return 0.0;
    if (box == "putContracts") return nearestContracts(weight);
    if (box == "forwardPrice") return caseSellingPrice();
    if (box == "forwardSlide") return m_case.slide.perCwtPer100Lb;
    return std::nullopt;
}

std::optional<double> RiskProtectionsPanel::valueOf(const char* name) const {
    if (const std::optional<double> typed = m_fields.at(name)->value()) return typed;
    return follows(name);
}

QString RiskProtectionsPanel::whyRefused(const ProtectionField& field,
                                         std::optional<double> value) const {
    const TRegionalSettings& rs = m_case.regional;
    const auto number = [&](double x, int decimals) { return qs(numberText(x, 0, decimals, rs)); };
    const QString subject = QString(field.protection) + " " + field.caption;
    const auto refuse = [&](const QString& rule) { return subject + ": " + rule + "."; };
    const auto whole = [&](double least, double most, const QString& what) {
        if (value && *value >= least && *value <= most && *value == std::floor(*value))
            return QString();
        return refuse(QStringLiteral("use a whole number from %1 to %2%3")
                          .arg(number(least, 0), number(most, 0), what));
    };
    const auto between = [&](double least, double most, int decimals, bool aboveLeast) {
        if (value && (aboveLeast ? *value > least : *value >= least) && *value <= most)
            return QString();
        return refuse(QStringLiteral("use a number %1 %2 and at most %3")
                          .arg(aboveLeast ? "above" : "of at least", number(least, 0),
                               number(most, decimals)));
    };
    switch (field.kind) {
    case F::Price:
        return between(0, mostPrice(), 2, true);
    case F::Premium:
        return between(0, mostPrice(), 2, false);
    case F::Commission:
        return between(0, kMostCommission, 2, false);
    case F::Slide:
        return between(0, kMostPriceSlide, 2, false);
    case F::Head:
        return whole(1, caseHead(), ", the head sold");
    case F::Weight:
        return whole(1, mostWeight(), " lb");
    case F::Contracts:
        return whole(1, mostContracts(), ", what the herd's weight fills twice over");
    case F::Coverage: {
        // LRP offers coverage levels of 70 % to 100 %, as shown to the
        // hundredth of a per cent.
        const std::optional<double> expected = valueOf("lrpExpectedValue");
        if (!expected || *expected <= 0) return QString();
        if (value) {
            const double hundredths = std::round(*value / *expected * 10000);
            if (hundredths >= 7000 && hundredths <= 10000) return QString();
        }
        return refuse(QStringLiteral("use 70 % to 100 % of the expected ending value, %1 to %2")
                          .arg(number(*expected * 0.7, 2), number(*expected, 2)));
    }
    }
    return QString();
}

void RiskProtectionsPanel::showCase(const AnalysisCase& shown) {
    m_case = shown;
    for (auto& [name, box] : m_fields) {
        box->setRegional(shown.regional);
        box->recheck(); // the head sold or the ranges may have moved
    }
    showFollowedValues();
    fillCorrelations();
}

bool RiskProtectionsPanel::chosen(const ProtectionField& field) const {
    const QString protection = field.protection;
    if (protection == "LRP") return m_lrp->isChecked();
    if (protection == "Put") return m_put->isChecked() || m_fence->isChecked();
    if (protection == "Fence") return m_fence->isChecked();
    if (protection == "Forward contract") return m_forward->isChecked();
    return anyChosen(); // the futures
}

void RiskProtectionsPanel::showFollowedValues() {
    // The weight class follows the target weight.
    const std::optional<double> target = valueOf("lrpTargetWeight");
    if (target && !m_weightClassChosen)
        m_lrpWeightClass->setCurrentIndex(static_cast<int>(lrpWeightClassOf(*target)));
    for (const ProtectionField& field : kFields) {
        NumberField* box = m_fields.at(field.name);
        const std::optional<double> followed = follows(field.name);
        box->setPlaceholderText(
            mustBeTyped(field.name) ? QStringLiteral("to type")
            : field.kind == F::Coverage
                ? QStringLiteral("the expected value")
                : qs(numberText(followed.value_or(0), 0,
                                field.kind == F::Head || field.kind == F::Weight ||
                                        field.kind == F::Contracts
                                    ? 0
                                    : 2,
                                plainNumberSettings())));
    }
    // The coverage price follows the expected value: read it again.
    m_fields.at("lrpCoveragePrice")->recheck();
    const std::optional<double> expected = valueOf("lrpExpectedValue");
    const std::optional<double> coverage = valueOf("lrpCoveragePrice");
    m_coverageLevel->setText(
        expected && coverage && *expected > 0
            ? "Coverage level " +
                  qs(numberText(*coverage / *expected * 100, 0, 2, m_case.regional)) + " %"
            : QString());
    // The futures against the case's selling price: the basis it makes.
    const double basis = caseSellingPrice() - futures();
    const auto money = [this](double x) { return qs(moneyText(x, 0, 2, m_case.regional)); };
    m_basisNote->setText(
        futuresTyped()
            ? QStringLiteral("Your selling price is %1/cwt %2 the futures: basis %3")
                  .arg(money(std::fabs(basis)), basis < 0 ? "under" : "over",
                       basis < 0 ? "−" + money(-basis) : money(basis))
            : QStringLiteral("No futures typed: they are drawn around your selling price (a "
                             "basis of 0)."));
    // What keeps a chosen protection from being compared, strikes far from
    // the futures, and a table of correlations that cannot be drawn.
    QStringList toType;
    for (const ProtectionField& field : kFields)
        if (chosen(field) && !valueOf(field.name))
            toType << QStringLiteral("%1: type the %2.").arg(field.protection, field.caption);
    m_message->setLine("to type", toType.join('\n'));
    QStringList far;
    for (const char* strike : {"putStrike", "callStrike"}) {
        const std::optional<double> value = valueOf(strike);
        if (!chosen(*findField(strike)) || !value) continue;
        if (std::fabs(*value - futures()) > kFarStrike * futures())
            far << QStringLiteral("%1: the %2 %3 lies more than 50 % from the futures (%4).")
                       .arg(findField(strike)->protection, findField(strike)->caption,
                            money(*value), money(futures()));
    }
    m_message->setLine("far strikes", far.join('\n'));
    RiskSettings settings;
    settings.correlations = correlations();
    const std::optional<std::string> problem = correlationProblem(settings);
    m_message->setLine("correlations", problem ? qs(*problem) : QString());
}

bool RiskProtectionsPanel::anyChosen() const {
    return m_lrp->isChecked() || m_put->isChecked() || m_fence->isChecked() ||
           m_forward->isChecked();
}

std::vector<const NumberField*> RiskProtectionsPanel::fields() const {
    std::vector<const NumberField*> boxes;
    for (const ProtectionField& field : kFields)
        if (chosen(field)) boxes.push_back(m_fields.at(field.name));
    return boxes;
}

// ---- The protections ----------------------------------------------------------

std::vector<Protection> RiskProtectionsPanel::protections() const {
    std::vector<Protection> chosen;
    const auto all = [this](std::initializer_list<const char*> names) {
        std::vector<double> values;
        for (const char* name : names) {
            const std::optional<double> value = valueOf(name);
            if (!value) return std::optional<std::vector<double>>();
            values.push_back(*value);
        }
        return std::optional(values);
    };
    if (m_lrp->isChecked()) {
        if (const auto v = all({"lrpExpectedValue", "lrpCoveragePrice", "lrpPremium", "lrpHead",
                                "lrpTargetWeight"})) {
            Protection lrp;
            lrp.kind = Protection::Kind::Lrp;
            lrp.lrp = {static_cast<CattleClass>(m_lrpClass->currentIndex()),
                       static_cast<LrpWeightClass>(m_lrpWeightClass->currentIndex()),
                       (*v)[0],
                       (*v)[1],
                       (*v)[2],
                       m_premiumIsGross->isChecked(),
                       m_beginning->isChecked(),
                       (*v)[3],
                       (*v)[4]};
            chosen.push_back(lrp);
        }
    }
    const auto put = all({"putStrike", "putPremium", "putCommission", "putContracts"});
    if (m_put->isChecked() && put) {
        Protection protection;
        protection.kind = Protection::Kind::Put;
        protection.put = {(*put)[0], (*put)[1], (*put)[2], (*put)[3]};
        chosen.push_back(protection);
    }
    const auto call = all({"callStrike", "callPremium"});
    if (m_fence->isChecked() && put && call) {
        Protection fence;
        fence.kind = Protection::Kind::Fence;
        fence.put = {(*put)[0], (*put)[1], (*put)[2], (*put)[3]};
        fence.callStrike = (*call)[0];
        fence.callPremium = (*call)[1];
        chosen.push_back(fence);
    }
    if (m_forward->isChecked()) {
        if (const auto v =
                all({"forwardPrice", "forwardBaseWeight", "forwardSlide", "forwardHead"})) {
            Protection forward;
            forward.kind = Protection::Kind::Forward;
            forward.forward = {(*v)[0], (*v)[1], (*v)[2], (*v)[3]};
            chosen.push_back(forward);
        }
    }
    return chosen;
}

namespace {

QString protectionName(Protection::Kind kind) {
    switch (kind) {
    case Protection::Kind::Lrp:
        return "LRP";
    case Protection::Kind::Put:
        return "Put";
    case Protection::Kind::Fence:
        return "Fence";
    case Protection::Kind::Forward:
        return "Forward contract";
    }
    return {};
}

} // namespace

QStringList RiskProtectionsPanel::protectionNames() const {
    QStringList names;
    for (const Protection& protection : protections())
        names << protectionName(protection.kind);
    return names;
}

QStringList RiskProtectionsPanel::notInForce() const {
    QStringList names;
    for (const Protection& protection : protections()) {
        const QString name = protectionName(protection.kind);
        for (const ProtectionField& field : kFields) {
            const bool belongs = field.protection == name ||
                                 QString(field.protection) == "Futures" ||
                                 (name == "Fence" && QString(field.protection) == "Put");
            if (belongs && !m_fields.at(field.name)->inForce()) {
                names << name;
                break;
            }
        }
    }
    return names;
}

std::vector<RankCorrelation> RiskProtectionsPanel::correlations() const {
    std::vector<RankCorrelation> correlations;
    for (const auto& [pair, rank] : m_correlations)
        if (rank != 0) correlations.push_back({pair.first, pair.second, rank});
    return correlations;
}

QStringList RiskProtectionsPanel::settingsLines(const TRegionalSettings& regional) const {
    const auto money = [&](double value) { return qs(numberText(value, 0, 2, regional)); };
    const auto count = [&](double value) {
        return value == std::floor(value) ? qs(numberText(value, 0, 0, regional)) : money(value);
    };
    QStringList lines;
    for (const Protection& p : protections()) {
        QString line = protectionName(p.kind) + ": ";
        switch (p.kind) {
        case Protection::Kind::Lrp:
            line += QStringLiteral("%1, %2, expected ending value %3, coverage price %4 (%5 %), "
                                   "premium %6 per cwt (%7), %8 head of %9 lb")
                        .arg(qs(kCattleClassNames[static_cast<size_t>(p.lrp.cattle)]).toLower(),
                             kWeightClasses[static_cast<int>(p.lrp.weight)],
                             money(p.lrp.expectedEndingValue), money(p.lrp.coveragePrice),
                             money(p.lrp.coverageLevel() * 100), money(p.lrp.producerPremium()),
                             p.lrp.premiumIsGross
                                 ? "gross " + money(p.lrp.premium) + " less the subsidy"
                                 : QStringLiteral("as quoted"),
                             count(p.lrp.head), count(p.lrp.targetWeight));
            break;
        case Protection::Kind::Put:
        case Protection::Kind::Fence:
            line += QStringLiteral("strike %1, premium %2 per cwt, commission %3 per contract, "
                                   "%4 contracts")
                        .arg(money(p.put.strike), money(p.put.premium), money(p.put.commission),
                             count(p.put.contracts));
            if (p.kind == Protection::Kind::Fence)
                line += QStringLiteral("; call sold at %1 for %2 per cwt")
                            .arg(money(p.callStrike), money(p.callPremium));
            break;
        case Protection::Kind::Forward:
            line += QStringLiteral("%1 per cwt for %2 lb, slide %3 per cwt per 100 lb, %4 head")
                        .arg(money(p.forward.price), count(p.forward.baseWeight),
                             money(p.forward.slide), count(p.forward.head));
            break;
        }
        lines << line;
    }
    if (anyChosen())
        lines.prepend("Futures at the sale: " + money(futures()) + " per cwt" +
                      (futuresTyped() ? QString() : QStringLiteral(" (the selling price)")));
    return lines;
}

// ---- Kept between runs -------------------------------------------------------------

void RiskProtectionsPanel::restoreSettings() {
    m_restoring = true;
    const ProtectionSettings settings = ProtectionSettings::load();
    for (auto& [name, box] : m_fields) {
        const auto found = settings.values.find(name);
        box->setValue(found == settings.values.end() ? std::nullopt
                                                     : std::optional<double>(found->second));
    }
    m_lrp->setChecked(settings.lrp);
    m_put->setChecked(settings.put);
    m_fence->setChecked(settings.fence);
    m_forward->setChecked(settings.forward);
    m_premiumIsGross->setChecked(settings.premiumIsGross);
    m_beginning->setChecked(settings.beginning);
    m_lrpClass->setCurrentIndex(settings.cattleClass);
    if (settings.weightClass) {
        m_lrpWeightClass->setCurrentIndex(*settings.weightClass);
        m_weightClassChosen = true;
    }
    m_correlations = settings.correlations;
    const auto prices = m_correlations.find(kPricesPair);
    m_priceCorrelation->setValue(prices == m_correlations.end() ? 0
                                                                : std::max(0.0, prices->second));
    m_restoring = false;
}

void RiskProtectionsPanel::saveSettings() const {
    ProtectionSettings settings;
    settings.lrp = m_lrp->isChecked();
    settings.put = m_put->isChecked();
    settings.fence = m_fence->isChecked();
    settings.forward = m_forward->isChecked();
    settings.premiumIsGross = m_premiumIsGross->isChecked();
    settings.beginning = m_beginning->isChecked();
    settings.cattleClass = m_lrpClass->currentIndex();
    if (m_weightClassChosen) settings.weightClass = m_lrpWeightClass->currentIndex();
    for (const auto& [name, box] : m_fields)
        if (box->value()) settings.values[name] = *box->value();
    settings.correlations = m_correlations;
    settings.save();
}

} // namespace herdcalc
