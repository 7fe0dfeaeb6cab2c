#include "riskprotections.h"

#include "numberreader.h"
#include "widgettext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTableWidget>
#include <cmath>

namespace herdcalc {

namespace {

using K = InputKey;

// The boxes: which protection each belongs to, what it asks for, and the
// help a producer needs to fill it.
struct ProtectionField {
    const char* name;
    const char* protection;
    const char* caption;
    const char* tip;
};
constexpr ProtectionField kFields[] = {
    {"lrpExpectedValue", "LRP", "expected ending value, $/cwt",
     "From the producer's LRP quote: the expected ending value of the endorsement."},
    {"lrpCoveragePrice", "LRP", "coverage price, $/cwt",
     "The coverage price chosen; the coverage level is it over the expected ending value."},
    {"lrpPremium", "LRP", "premium, $/cwt",
     "As quoted after the subsidy, or the gross premium (tick the box): the subsidy is then "
     "35 % from 95 % coverage, 40 % from 90 %, 45 % from 85 %, 50 % from 80 %, 55 % from "
     "70 %, and 10 points more for a beginning or veteran producer."},
    {"lrpHead", "LRP", "head insured", "All the head unless typed."},
    {"lrpTargetWeight", "LRP", "target weight, lb",
     "The weight insured per head; the computed sales weight unless typed."},
    {"putStrike", "Put", "strike, $/cwt", "The put's strike on feeder cattle futures."},
    {"putPremium", "Put", "premium, $/cwt", "Paid for the put, whatever happens."},
    {"putCommission", "Put", "commission, $ per contract", "The broker's, per contract."},
    {"putContracts", "Put", "contracts (50,000 lb each)",
     "The whole number nearest the herd's sale weight unless typed."},
    {"callStrike", "Fence", "call strike, $/cwt",
     "The strike of the call sold: the fence gives up what the futures gain above it."},
    {"callPremium", "Fence", "call premium, $/cwt", "Received for the call sold."},
    {"forwardPrice", "Forward contract", "price, $/cwt", "The contract price for the base weight."},
    {"forwardBaseWeight", "Forward contract", "base weight, lb",
     "The computed sales weight unless typed."},
    {"forwardSlide", "Forward contract", "slide, $/cwt per 100 lb",
     "The contract's slide, down for heavier cattle and up for lighter; the price slide "
     "above the tabs unless typed."},
    {"forwardHead", "Forward contract", "head contracted",
     "All the head unless typed; the rest are sold at the cash price."},
};

const ProtectionField& protectionField(const QString& name) {
    for (const ProtectionField& field : kFields)
        if (name == field.name) return field;
    return kFields[0];
}

const char* const kWeightClasses[] = {"under 600 lb", "600 to 1,000 lb"};

constexpr char kPricesTogetherTip[] =
    "The rank correlation of the purchase and selling prices' draws, from 0 (apart) to 0.99. "
    "Published correlations of stocker purchase cost and sale revenue run 0.93 to 0.95: the "
    "prices of feeders and of heavier cattle rise and fall together.";

QString shortest(double value) {
    return QString::number(value, 'g', 12);
}

std::pair<int, int> pairOf(int a, int b) {
    return a < b ? std::pair{a, b} : std::pair{b, a};
}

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

QLineEdit* RiskProtectionsPanel::addField(QGridLayout* grid, int row, int column, const char* name,
                                          const QString& caption, const QString& tip) {
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    box->setToolTip(tip);
    box->setAccessibleName(caption);
    box->setMaximumWidth(90);
    grid->addWidget(buddyLabel(caption + ":", box, this), row, column);
    grid->addWidget(box, row, column + 1);
    connect(box, &QLineEdit::textEdited, this, &RiskProtectionsPanel::settingChanged);
    m_fields[name] = box;
    return box;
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
    auto field = [&](int row, int column, const char* name) {
        const ProtectionField& field = protectionField(name);
        QString caption = field.caption;
        caption[0] = caption[0].toUpper();
        return addField(grid, row, column, name, caption, field.tip);
    };
    // One field a row: the panel is narrow beside the figures.
    int row = 0;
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
    field(row++, 0, "lrpExpectedValue");
    field(row++, 0, "lrpCoveragePrice");
    m_coverageLevel = new QLabel(this);
    m_coverageLevel->setObjectName("lrpCoverageLevel");
    m_coverageLevel->setTextFormat(Qt::PlainText);
    grid->addWidget(m_coverageLevel, row++, 1);
    field(row++, 0, "lrpPremium");
    m_premiumIsGross = checkBox("lrpPremiumIsGross", "the gross premium, before the subsidy",
                                protectionField("lrpPremium").tip);
    grid->addWidget(m_premiumIsGross, row++, 0, 1, 2);
    m_beginning = checkBox("lrpBeginning", "a beginning or veteran producer",
                           "Ten points more of the premium subsidy.");
    grid->addWidget(m_beginning, row++, 0, 1, 2);
    field(row++, 0, "lrpHead");
    field(row++, 0, "lrpTargetWeight");

    m_put = checkBox("putCheck", "&Put on feeder cattle futures",
                     "Pays the strike less the futures, when above 0, for each cwt of the "
                     "contracts; the floor price is the strike less the premium and "
                     "commission, plus the basis.");
    grid->addWidget(m_put, row++, 0, 1, 2);
    for (const char* name : {"putStrike", "putPremium", "putCommission", "putContracts"})
        field(row++, 0, name);
    m_fence = checkBox("fenceCheck", "&Fence (the put above and a sold call)",
                       "The put, and a call sold above: the price stays between a floor and a "
                       "ceiling.");
    grid->addWidget(m_fence, row++, 0, 1, 2);
    field(row++, 0, "callStrike");
    field(row++, 0, "callPremium");

    m_forward = checkBox("forwardCheck", "F&orward contract",
                         "The head contracted are sold at the contract price, slid for their "
                         "weight; the rest at the cash price.");
    grid->addWidget(m_forward, row++, 0, 1, 2);
    for (const char* name : {"forwardPrice", "forwardBaseWeight", "forwardSlide", "forwardHead"})
        field(row++, 0, name);

    m_message = fieldMessageLabel("riskProtectionsError", this);
    m_message->setWordWrap(true);
    grid->addWidget(m_message, row++, 0, 1, 2);
    createCorrelations(grid, row);
    grid->setColumnStretch(0, 1);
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
        m_correlations[pairOf(static_cast<int>(K::purchPrice), static_cast<int>(K::sellPrice))] =
            value;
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
        m_message->setText(
            QStringLiteral("%1 and %2: \"%3\" is not a rank correlation from "
                           "-0.99 to 0.99; the table keeps its value.")
                .arg(uncertainName(m_uncertain[row]), uncertainName(m_uncertain[column]), typed));
        fillCorrelations();
        return;
    }
    m_correlations[pair] = reading.value;
    if (pair == pairOf(static_cast<int>(K::purchPrice), static_cast<int>(K::sellPrice))) {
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

// ---- What the boxes follow ------------------------------------------------------

double RiskProtectionsPanel::caseSellingPrice() const {
    return perHundredweight(
        calculationValue(inputSpec(K::sellPrice), rangeRule(inputSpec(K::sellPrice, m_case.ranges),
                                                            m_case.inputs.sellPrice)));
}

double RiskProtectionsPanel::caseHead() const {
    return rangeRule(inputSpec(K::NoHead, m_case.ranges), m_case.inputs.NoHead);
}

double RiskProtectionsPanel::caseSalesWeight() const {
    return std::round(computeBudget(m_case.inputs, m_case.ranges).SalesWt);
}

double RiskProtectionsPanel::nearestContracts(double weight) const {
    return std::max(1.0, std::round(caseHead() * weight / (kCwtPerContract * 100)));
}

void RiskProtectionsPanel::showCase(const AnalysisCase& shown) {
    m_case = shown;
    showFollowedValues();
    fillCorrelations();
}

void RiskProtectionsPanel::showFollowedValues() {
    const double price = caseSellingPrice();
    // LRP's values are quoted for the class and weight: the case's price
    // times the price adjustment factor.
    const double adjusted =
        price *
        lrpPriceAdjustmentFactor(static_cast<CattleClass>(m_lrpClass->currentIndex()),
                                 static_cast<LrpWeightClass>(m_lrpWeightClass->currentIndex()));
    const double weight = caseSalesWeight();
    const std::pair<const char*, QString> follows[] = {
        {"lrpExpectedValue", shortest(adjusted)},
        {"lrpCoveragePrice", "the expected value"},
        {"lrpHead", shortest(caseHead())},
        {"lrpTargetWeight", shortest(weight)},
        {"putStrike", shortest(price)},
        {"putCommission", "0"},
        {"putContracts", shortest(nearestContracts(weight))},
        {"forwardPrice", shortest(price)},
        {"forwardBaseWeight", shortest(weight)},
        {"forwardSlide", shortest(m_case.slide.perCwtPer100Lb)},
        {"forwardHead", shortest(caseHead())},
    };
    for (const auto& [name, text] : follows)
        m_fields.at(name)->setPlaceholderText(text);
    for (const char* needed : {"lrpPremium", "putPremium", "callStrike", "callPremium"})
        m_fields.at(needed)->setPlaceholderText("to type");
    // The weight class follows the target weight.
    const std::optional<double> target = read("lrpTargetWeight", weight, nullptr);
    if (target && !m_lrpWeightClass->property("chosen").toBool())
        m_lrpWeightClass->setCurrentIndex(static_cast<int>(lrpWeightClassOf(*target)));
    // The coverage level, as CP / EEV.
    const std::optional<double> expected = read("lrpExpectedValue", adjusted, nullptr);
    const std::optional<double> coverage = read("lrpCoveragePrice", expected, nullptr);
    m_coverageLevel->setText(
        expected && coverage && *expected > 0
            ? "Coverage level " +
                  qs(numberText(*coverage / *expected * 100, 0, 2, m_case.regional)) + " %"
            : QString());
    // What keeps a chosen protection from being compared, and the table of
    // correlations from being drawn.
    QStringList problems;
    {
        const auto check = [&](bool chosen, std::initializer_list<const char*> names,
                               std::initializer_list<std::optional<double>> follows) {
            if (!chosen) return;
            auto follow = follows.begin();
            for (const char* name : names)
                read(name, *follow++, &problems);
        };
        const std::optional<double> none;
        check(m_lrp->isChecked(),
              {"lrpExpectedValue", "lrpCoveragePrice", "lrpPremium", "lrpHead", "lrpTargetWeight"},
              {adjusted, expected, none, caseHead(), weight});
        check(m_put->isChecked() || m_fence->isChecked(),
              {"putStrike", "putPremium", "putCommission", "putContracts"},
              {price, none, 0.0, nearestContracts(weight)});
        check(m_fence->isChecked(), {"callStrike", "callPremium"}, {none, none});
        check(m_forward->isChecked(),
              {"forwardPrice", "forwardBaseWeight", "forwardSlide", "forwardHead"},
              {price, weight, m_case.slide.perCwtPer100Lb, caseHead()});
    }
    RiskSettings settings;
    settings.correlations = correlations();
    if (const std::optional<std::string> problem = correlationProblem(settings))
        problems << qs(*problem);
    problems.removeDuplicates();
    m_message->setText(problems.join('\n'));
}

std::optional<double> RiskProtectionsPanel::read(const QString& name, std::optional<double> follows,
                                                 QStringList* problems) const {
    const QString text = m_fields.at(name)->text();
    const ProtectionField& field = protectionField(name);
    if (text.trimmed().isEmpty()) {
        if (!follows && problems)
            *problems << QStringLiteral("%1: type the %2.").arg(field.protection, field.caption);
        return follows;
    }
    const RealReading reading = readReal(text.toStdString(), m_case.regional.decimalSeparator);
    if (reading.status == RealReading::Status::Ok && reading.value >= 0) return reading.value;
    if (problems)
        *problems << QStringLiteral("%1: the %2 \"%3\" is not a number of 0 or more; the "
                                    "protection is not compared.")
                         .arg(field.protection, field.caption, text);
    return std::nullopt;
}

bool RiskProtectionsPanel::anyChosen() const {
    return m_lrp->isChecked() || m_put->isChecked() || m_fence->isChecked() ||
           m_forward->isChecked();
}

// ---- The protections ----------------------------------------------------------

std::vector<Protection> RiskProtectionsPanel::protections() const {
    const double price = caseSellingPrice();
    const double weight = caseSalesWeight();
    std::vector<Protection> chosen;
    if (m_lrp->isChecked()) {
        const auto cattle = static_cast<CattleClass>(m_lrpClass->currentIndex());
        const auto weightClass = static_cast<LrpWeightClass>(m_lrpWeightClass->currentIndex());
        const std::optional<double> expected = read(
            "lrpExpectedValue", price * lrpPriceAdjustmentFactor(cattle, weightClass), nullptr);
        const std::optional<double> coverage = read("lrpCoveragePrice", expected, nullptr);
        const std::optional<double> premium = read("lrpPremium", std::nullopt, nullptr);
        const std::optional<double> head = read("lrpHead", caseHead(), nullptr);
        const std::optional<double> target = read("lrpTargetWeight", weight, nullptr);
        if (expected && coverage && premium && head && target) {
            Protection lrp;
            lrp.kind = Protection::Kind::Lrp;
            lrp.lrp = {cattle,
                       weightClass,
                       *expected,
                       *coverage,
                       *premium,
                       m_premiumIsGross->isChecked(),
                       m_beginning->isChecked(),
                       *head,
                       *target};
            chosen.push_back(lrp);
        }
    }
    const std::optional<double> strike = read("putStrike", price, nullptr);
    const std::optional<double> putPremium = read("putPremium", std::nullopt, nullptr);
    const std::optional<double> commission = read("putCommission", 0.0, nullptr);
    const std::optional<double> contracts = read("putContracts", nearestContracts(weight), nullptr);
    const bool putReadable = strike && putPremium && commission && contracts;
    if (m_put->isChecked() && putReadable) {
        Protection put;
        put.kind = Protection::Kind::Put;
        put.put = {*strike, *putPremium, *commission, *contracts};
        chosen.push_back(put);
    }
    const std::optional<double> callStrike = read("callStrike", std::nullopt, nullptr);
    const std::optional<double> callPremium = read("callPremium", std::nullopt, nullptr);
    if (m_fence->isChecked() && putReadable && callStrike && callPremium) {
        Protection fence;
        fence.kind = Protection::Kind::Fence;
        fence.put = {*strike, *putPremium, *commission, *contracts};
        fence.callStrike = *callStrike;
        fence.callPremium = *callPremium;
        chosen.push_back(fence);
    }
    if (m_forward->isChecked()) {
        const std::optional<double> forwardPrice = read("forwardPrice", price, nullptr);
        const std::optional<double> base = read("forwardBaseWeight", weight, nullptr);
        const std::optional<double> slide =
            read("forwardSlide", m_case.slide.perCwtPer100Lb, nullptr);
        const std::optional<double> head = read("forwardHead", caseHead(), nullptr);
        if (forwardPrice && base && slide && head) {
            Protection forward;
            forward.kind = Protection::Kind::Forward;
            forward.forward = {*forwardPrice, *base, *slide, *head};
            chosen.push_back(forward);
        }
    }
    return chosen;
}

QStringList RiskProtectionsPanel::protectionNames() const {
    QStringList names;
    for (const Protection& protection : protections()) {
        switch (protection.kind) {
        case Protection::Kind::Lrp:
            names << "LRP";
            break;
        case Protection::Kind::Put:
            names << "Put";
            break;
        case Protection::Kind::Fence:
            names << "Fence";
            break;
        case Protection::Kind::Forward:
            names << "Forward contract";
            break;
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

QStringList RiskProtectionsPanel::settingsLines() const {
    const auto money = [](double value) { return QString::number(value, 'f', 2); };
    QStringList lines;
    const QStringList names = protectionNames();
    const std::vector<Protection> chosen = protections();
    for (size_t k = 0; k < chosen.size(); ++k) {
        const Protection& p = chosen[k];
        QString line = names[static_cast<int>(k)] + ": ";
        switch (p.kind) {
        case Protection::Kind::Lrp:
            line += QStringLiteral("%1, %2, expected ending value %3, coverage price %4 (%5 %), "
                                   "premium %6 per cwt (%7), %8 head of %9 lb")
                        .arg(qs(kCattleClassNames[static_cast<size_t>(p.lrp.cattle)]).toLower(),
                             kWeightClasses[static_cast<int>(p.lrp.weight)],
                             money(p.lrp.expectedEndingValue), money(p.lrp.coveragePrice),
                             QString::number(p.lrp.coverageLevel() * 100, 'f', 2),
                             money(p.lrp.producerPremium()),
                             p.lrp.premiumIsGross
                                 ? "gross " + money(p.lrp.premium) + " less the subsidy"
                                 : QStringLiteral("as quoted"),
                             shortest(p.lrp.head), shortest(p.lrp.targetWeight));
            break;
        case Protection::Kind::Put:
        case Protection::Kind::Fence:
            line += QStringLiteral("strike %1, premium %2 per cwt, commission %3 per contract, "
                                   "%4 contracts")
                        .arg(money(p.put.strike), money(p.put.premium), money(p.put.commission),
                             shortest(p.put.contracts));
            if (p.kind == Protection::Kind::Fence)
                line += QStringLiteral("; call sold at %1 for %2 per cwt")
                            .arg(money(p.callStrike), money(p.callPremium));
            break;
        case Protection::Kind::Forward:
            line += QStringLiteral("%1 per cwt for %2 lb, slide %3 per cwt per 100 lb, %4 head")
                        .arg(money(p.forward.price), shortest(p.forward.baseWeight),
                             money(p.forward.slide), shortest(p.forward.head));
            break;
        }
        lines << line;
    }
    return lines;
}

// ---- Kept between runs -------------------------------------------------------------

void RiskProtectionsPanel::restoreSettings() {
    m_restoring = true;
    QSettings settings;
    settings.beginGroup("risk/protection");
    for (auto& [name, box] : m_fields)
        box->setText(settings.value(name).toString());
    m_lrp->setChecked(settings.value("lrp", false).toBool());
    m_put->setChecked(settings.value("put", false).toBool());
    m_fence->setChecked(settings.value("fence", false).toBool());
    m_forward->setChecked(settings.value("forward", false).toBool());
    m_premiumIsGross->setChecked(settings.value("premiumIsGross", false).toBool());
    m_beginning->setChecked(settings.value("beginning", false).toBool());
    m_lrpClass->setCurrentIndex(settings.value("class", 0).toInt());
    if (settings.contains("weightClass")) {
        m_lrpWeightClass->setCurrentIndex(settings.value("weightClass").toInt());
        m_lrpWeightClass->setProperty("chosen", true);
    }
    for (const QString& line : settings.value("correlations").toStringList()) {
        const QStringList parts = line.split(' ');
        if (parts.size() == 3)
            m_correlations[pairOf(parts[0].toInt(), parts[1].toInt())] = parts[2].toDouble();
    }
    settings.endGroup();
    m_priceCorrelation->setValue(std::max(
        0.0,
        m_correlations[pairOf(static_cast<int>(K::purchPrice), static_cast<int>(K::sellPrice))]));
    m_restoring = false;
    connect(m_lrpWeightClass, &QComboBox::activated, this,
            [this] { m_lrpWeightClass->setProperty("chosen", true); });
}

void RiskProtectionsPanel::saveSettings() const {
    QSettings settings;
    settings.beginGroup("risk/protection");
    for (const auto& [name, box] : m_fields)
        settings.setValue(name, box->text());
    settings.setValue("lrp", m_lrp->isChecked());
    settings.setValue("put", m_put->isChecked());
    settings.setValue("fence", m_fence->isChecked());
    settings.setValue("forward", m_forward->isChecked());
    settings.setValue("premiumIsGross", m_premiumIsGross->isChecked());
    settings.setValue("beginning", m_beginning->isChecked());
    settings.setValue("class", m_lrpClass->currentIndex());
    if (m_lrpWeightClass->property("chosen").toBool())
        settings.setValue("weightClass", m_lrpWeightClass->currentIndex());
    QStringList lines;
    for (const auto& [pair, rank] : m_correlations)
        lines << QStringLiteral("%1 %2 %3").arg(pair.first).arg(pair.second).arg(rank, 0, 'g', 17);
    settings.setValue("correlations", lines);
    settings.endGroup();
}

} // namespace herdcalc
