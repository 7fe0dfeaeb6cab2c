/*
 * Shows and edits the ways to protect the selling price (LRP, a put, a fence, a forward contract)
 * and the rank correlations of the uncertain inputs. A box holds a typed value or stands empty and
 * follows another: valueOf gives the typed one, or else what follows() works out from m_case and
 * the other boxes. An edited setting goes through settingChanged, which refreshes the followed
 * values and the messages, saves, and then emits changed. From outside, showCase replaces the case
 * and setUncertain the rows and columns of the correlation table; neither saves by itself.
 */
#include "riskprotections.h"

#include "numberfield.h"
#include "numberreader.h"
#include "problemlabel.h"
#include "protectionfields.h"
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
using F = FieldKind;

namespace {

// The largest commission per contract a broker charges, with room.
constexpr double kMostCommission = 1000;
// A strike this far from the futures is taken, with a word of warning.
constexpr double kFarStrike = 0.5;

constexpr char kPricesTogetherTip[] =
    "The rank correlation of the purchase and selling prices' draws, from 0 (apart) to 0.99. "
    "Published correlations of stocker purchase cost and sale revenue run 0.93 to 0.95: the "
    "prices of feeders and of heavier cattle rise and fall together.";

} // namespace

// The basis is not one of the inputs, so its key is caught before inputSpec; any other key passed
// here must be an input's.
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

// Makes the box of one field and registers it in m_fields, where valueOf, futuresTyped and
// showFollowedValues find it by name. row comes by reference, so that the caller's next control
// lands below this one. The caption must not be empty, since its first letter is raised.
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
    // This function and the two after it keep a reference to field, so the field passed in must
    // outlive the box. They work from m_case at each call, which lets the limits and the wording
    // move with the case.
    box->setLimits([this, &field] { return std::optional(limitsOf(field)); });
    box->setAcceptance(
        [this, &field](std::optional<double> value) { return coverageRefused(field, value); });
    box->setInForcePhrase([this, &field](std::optional<double> value) {
        if (value) return "the figures use " + qs(numberText(*value, 0, 2, m_case.regional));
        const std::optional<double> followed = follows(field.name);
        return followed ? "the figures use " + qs(numberText(*followed, 0, 2, m_case.regional))
                        : QStringLiteral("the protection waits for a value");
    });
    // Why the box refuses a text, under it until it is mended.
    addFieldRows(grid, row, caption + ":", box);
    connect(box, &NumberField::valueEdited, this, &RiskProtectionsPanel::settingChanged);
    // A refused text and its mending change what is marked, not the figures.
    connect(box, &NumberField::problemChanged, this, &RiskProtectionsPanel::changed);
    m_fields[field.name] = box;
}

// Builds the panel from top to bottom with one running row number. Each field in
// protectionFields() needs its box made here: showFollowedValues looks them all up with at(),
// which throws for a name that has none.
void RiskProtectionsPanel::createControls() {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    auto checkBox = [this](const char* name, const QString& text, const QString& tip) {
        auto* box = new QCheckBox(text, this);
        box->setObjectName(name);
        box->setToolTip(tip);
        // toggled also fires when code sets the box, not just on a click; settingChanged lets such
        // calls pass without effect while m_restoring is set.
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
    // The items must stand in the order of CattleClass, and those of the weight class below in the
    // order of LrpWeightClass, because lrpFactor casts the combos' indexes straight to these
    // types.
    for (std::string_view name : kCattleClassNames)
        m_lrpClass->addItem(qs(name));
    m_lrpWeightClass = new QComboBox(this);
    m_lrpWeightClass->setObjectName("lrpWeightClass");
    m_lrpWeightClass->addItems({kWeightClasses[0], kWeightClasses[1]});
    m_lrpWeightClass->setToolTip("The weight class of the target weight unless chosen.");
    // activated fires for a user's choice and not for setCurrentIndex, so the weight class that
    // showFollowedValues sets does not come back here as an edit.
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
    // The fence uses these four boxes too: chosen() counts them in when the fence alone is ticked.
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
    // row goes by value here, so the caller does not learn how many rows the correlations took; a
    // control added after this call would land on top of them.
    createCorrelations(grid, row);
    grid->setColumnStretch(0, 1);
    connect(m_lrpWeightClass, &QComboBox::activated, this, [this] { m_weightClassChosen = true; });
}

// The price box and the table are two views of one store, m_correlations. An edit in either writes
// the store and then brings the other up to date. The box covers just the pair of purchase and
// selling prices, from 0 up, while the table covers each pair and takes negative values too.
void RiskProtectionsPanel::createCorrelations(QGridLayout* grid, int row) {
    m_priceCorrelation = new QDoubleSpinBox(this);
    m_priceCorrelation->setObjectName("priceCorrelation");
    m_priceCorrelation->setRange(0, 0.99);
    m_priceCorrelation->setSingleStep(0.01);
    m_priceCorrelation->setDecimals(2);
    m_priceCorrelation->setToolTip(kPricesTogetherTip);
    m_priceCorrelation->setAccessibleName("Purchase and selling prices move together");
    connect(m_priceCorrelation, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        // setValue fires this signal as well, and a value set during restoring must not be written
        // over the store or saved.
        if (m_restoring) return;
        m_correlations[pricesPair()] = value;
        // The table is redrawn with its signals blocked, so this does not return through
        // correlationEdited.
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
    // The table stands in the last row and takes the spare height.
    grid->setRowStretch(row, 1);
}

void RiskProtectionsPanel::setUncertain(const std::vector<int>& keys) {
    // The order counts: the same keys in another order rebuild the table. Correlations of a key
    // that drops out stay in m_correlations, so they show again when the key returns.
    if (keys == m_uncertain) return;
    m_uncertain = keys;
    fillCorrelations();
}

void RiskProtectionsPanel::fillCorrelations() {
    // Without the blocker, each cell written below would emit cellChanged and run
    // correlationEdited, which calls this method again.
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
            // The table takes ownership in setItem and deletes the item it replaces, so a pointer
            // to a cell's item must not be kept across a call of this method.
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (a == b) {
                item->setText("1");
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            } else {
                // A pair that was never set has no entry and shows 0. It is looked up with find,
                // so that drawing the table adds no entries to the store.
                const auto found = m_correlations.find(pairOf(m_uncertain[a], m_uncertain[b]));
                item->setText(qs(numberText(found == m_correlations.end() ? 0 : found->second, 0, 2,
                                            m_case.regional)));
            }
            m_correlationTable->setItem(a, b, item);
        }
    }
    m_correlationTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

// Takes a correlation typed into the table, or refuses it with a message. Both ways end in
// fillCorrelations: after a refusal it puts the stored value back in the cell, and after an
// accepted value it shows the stored number in the table's own format.
void RiskProtectionsPanel::correlationEdited(int row, int column) {
    if (row < 0 || column < 0 || row == column) return;
    const QString typed = m_correlationTable->item(row, column)->text();
    const RealReading reading = readReal(typed.toStdString(), m_case.regional.decimalSeparator);
    const std::pair<int, int> pair = pairOf(m_uncertain[row], m_uncertain[column]);
    // -0.99 and 0.99 themselves are taken; 1, which the diagonal shows, is refused between two
    // different inputs.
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
    if (pair == pricesPair()) {
        // The box cannot go below 0. When -0.3 is typed in the table, the box shows 0 and the
        // store keeps -0.3; without the blocker, the box's own signal could write that 0 over it.
        const QSignalBlocker blocker(m_priceCorrelation);
        m_priceCorrelation->setValue(std::max(0.0, reading.value));
    }
    fillCorrelations();
    settingChanged();
}

// The common end of each edit. The followed values and messages are refreshed first and changed
// goes out last, so that whoever listens finds the panel up to date and the settings saved. During
// restoring it does nothing, or a half-restored panel would be saved over the kept settings.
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
    // Whole pounds, as the weight boxes take them, so that the weight an empty box stands for is
    // the one its placeholder shows.
    return std::round(m_case.results.SalesWt);
}

double RiskProtectionsPanel::nearestContracts(double weight) const {
    // kCwtPerContract times 100 is the contract's weight in pounds. If that is 50,000 lb, 100 head
    // of 800 lb make 80,000 / 50,000 = 1.6, so 2 contracts; 30 head make 0.48, which rounds to 0
    // and is raised to 1.
    return std::max(1.0, std::round(caseHead() * weight / (kCwtPerContract * 100)));
}

double RiskProtectionsPanel::mostPrice() const {
    // Twice the highest selling price the ranges in force take, per cwt.
    return 2 * inputSpec(K::sellPrice, m_case.ranges).max;
}

double RiskProtectionsPanel::mostWeight() const {
    // Rounded up because weights are typed whole: a highest weight of 1,234.2 lb lets 1,235 be
    // typed.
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
    // With no futures typed the selling price stands in for them, which makes the basis 0.
    return valueOf("protectionFutures").value_or(caseSellingPrice());
}

bool RiskProtectionsPanel::futuresTyped() const {
    return m_fields.at("protectionFutures")->value().has_value();
}

// Gives what an empty box stands for, or none for names not listed, such as callStrike and the
// premiums. Some answers lean on other boxes: the coverage price on the expected value, that on
// the futures, those on the case's selling price. The chain must not loop, since valueOf calls
// back into this method: a name that came to follow itself by a detour would recurse without end.
std::optional<double> RiskProtectionsPanel::follows(const char* name) const {
    const QString box = name;
    const double weight = caseSalesWeight();
    if (box == "protectionFutures") return caseSellingPrice();
    // LRP's values are quoted for the class and weight: the futures times
    // the price adjustment factor.
    if (box == "lrpExpectedValue") return futures() * lrpFactor();
    // An empty coverage price is the whole expected value, a coverage level of 100 %.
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

// A typed value wins over the followed one. None comes back just when nothing is typed and the
// field has nothing to follow; showFollowedValues then asks for it if its protection is chosen.
// The name must be that of a box made in createControls, or at() throws.
std::optional<double> RiskProtectionsPanel::valueOf(const char* name) const {
    if (const std::optional<double> typed = m_fields.at(name)->value()) return typed;
    return follows(name);
}

// The range a field takes for the case on screen, worked out afresh at each call. Money starts at
// 0 and has two decimals; head, weights and contracts are whole numbers from 1, because whole()
// raises the least set here.
NumberField::Limits RiskProtectionsPanel::limitsOf(const ProtectionField& field) const {
    NumberField::Limits limits;
    limits.least = 0;
    const auto money = [&](double most, const char* unit) {
        limits.money = true;
        limits.decimals = 2;
        limits.most = most;
        limits.unit = unit;
    };
    const auto whole = [&](double most, const char* unit, const char* mostIs) {
        limits.least = 1;
        limits.most = most;
        limits.whole = true;
        limits.unit = unit;
        limits.mostIs = mostIs;
    };
    switch (field.kind) {
    case F::Price:
        money(mostPrice(), "/cwt");
        // A price of 0 is refused, while a premium, a commission or a slide of 0 is taken.
        limits.leastExcluded = true;
        break;
    case F::Premium:
        money(mostPrice(), "/cwt");
        break;
    case F::Commission:
        money(kMostCommission, " per contract");
        break;
    case F::Slide:
        money(kMostPriceSlide, "/cwt");
        break;
    case F::Head:
        whole(caseHead(), " head", "the head sold");
        break;
    case F::Weight:
        whole(mostWeight(), " lb", "");
        break;
    case F::Contracts:
        whole(mostContracts(), "", "what the herd's weight fills twice over");
        break;
    case F::Coverage:
        // Plain default limits, without the least set above: coverageRefused judges this field, as
        // its range depends on another box.
        return {}; // a share of the expected ending value, below
    }
    return limits;
}

QString RiskProtectionsPanel::coverageRefused(const ProtectionField& field,
                                              std::optional<double> value) const {
    if (field.kind != F::Coverage) return QString();
    // LRP offers coverage levels of 70 % to 100 %, as shown to the
    // hundredth of a per cent.
    const std::optional<double> expected = valueOf("lrpExpectedValue");
    // Without an expected value above 0 there is no share to work out, and the division below
    // would have no meaning, so nothing is refused.
    if (!expected || *expected <= 0) return QString();
    if (value) {
        // With 250 expected, 175 gives 7000 and passes. 174.99 gives 6999.6, rounds to 7000 and
        // passes too; 174.98 gives 6999.2, rounds to 6999 and is refused. At the top 250.01
        // passes, as 10000.4, and 250.02 does not.
        const double hundredths = std::round(*value / *expected * 10000);
        if (hundredths >= 7000 && hundredths <= 10000) return QString();
    }
    const auto number = [&](double x) { return qs(numberText(x, 0, 2, m_case.regional)); };
    return QString(field.protection) + " " + field.caption +
           QStringLiteral(": use 70 % to 100 % of the expected ending value, %1 to %2.")
               .arg(number(*expected * 0.7), number(*expected));
}

// m_case must be replaced first: the boxes' limits, what they follow and the number formats are
// all read from it. The correlations are redrawn because their decimal separator may have changed
// with the case.
void RiskProtectionsPanel::showCase(const AnalysisCase& shown) {
    m_case = shown;
    for (auto& [name, box] : m_fields) {
        box->setRegional(shown.regional);
        box->recheck(); // the head sold or the ranges may have moved
    }
    showFollowedValues();
    fillCorrelations();
}

// Tells whether a field's protection is in use. The put's fields count for the fence too, as a
// fence is a put with a sold call. The names must match those in protectionFields() exactly: an
// unknown one falls through to the last line and is treated like the futures, in use with any
// protection.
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
    // An empty box shows as its placeholder the value it stands for: whole for head, weights and
    // contracts, to the cent for the rest. Fields with nothing to follow ask to be typed.
    for (const ProtectionField& field : protectionFields()) {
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
    // A coverage price of 237.50 on 250 expected reads 95 %. With no expected value above 0 the
    // label is left empty, which also avoids dividing by 0.
    m_coverageLevel->setText(
        expected && coverage && *expected > 0
            ? "Coverage level " +
                  qs(numberText(*coverage / *expected * 100, 0, 2, m_case.regional)) + " %"
            : QString());
    // The futures against the case's selling price: the basis it makes.
    const double basis = caseSellingPrice() - futures();
    const auto money = [this](double x) { return qs(moneyText(x, 0, 2, m_case.regional)); };
    // Selling at 245 against futures of 250 makes the basis 245 - 250 = -5, told as 5 under. The
    // amounts are passed as positive numbers and the minus sign is put in front.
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
    // Only a field with nothing to follow can lack a value here. Each kind of message is set under
    // its own key on each pass, with an empty text once there is nothing to say.
    for (const ProtectionField& field : protectionFields())
        if (chosen(field) && !valueOf(field.name))
            toType << QStringLiteral("%1: type the %2.").arg(field.protection, field.caption);
    m_message->setLine("to type", toType.join('\n'));
    QStringList far;
    for (const char* strike : {"putStrike", "callStrike"}) {
        const std::optional<double> value = valueOf(strike);
        // callStrike follows nothing, so an untyped one is passed over here and asked for above.
        // An untyped put strike equals the futures and is therefore not far from them.
        if (!chosen(*findField(strike)) || !value) continue;
        // With futures at 250, a strike below 125 or above 375 is named; 125 and 375 themselves
        // are not.
        if (std::fabs(*value - futures()) > kFarStrike * futures())
            far << QStringLiteral("%1: the %2 %3 lies more than 50 % from the futures (%4).")
                       .arg(findField(strike)->protection, findField(strike)->caption,
                            money(*value), money(futures()));
    }
    m_message->setLine("far strikes", far.join('\n'));
    RiskSettings settings;
    settings.correlations = correlations();
    // The settings are a throwaway holding the correlations and otherwise defaults, made just to
    // have the table checked as a whole: values that each lie in range can still contradict one
    // another.
    const std::optional<std::string> problem = correlationProblem(settings);
    m_message->setLine("correlations", problem ? qs(*problem) : QString());
}

// One ticked protection is enough; chosen() uses this for the futures, which the protections
// share.
bool RiskProtectionsPanel::anyChosen() const {
    return m_lrp->isChecked() || m_put->isChecked() || m_fence->isChecked() ||
           m_forward->isChecked();
}

// The boxes of the protections in use, in the order of protectionFields(). They stay the panel's
// children, so the pointers must not be deleted or outlive it, and the list is out of date once a
// protection is ticked or cleared.
std::vector<const NumberField*> RiskProtectionsPanel::fields() const {
    std::vector<const NumberField*> boxes;
    for (const ProtectionField& field : protectionFields())
        if (chosen(field)) boxes.push_back(m_fields.at(field.name));
    return boxes;
}

} // namespace herdcalc
