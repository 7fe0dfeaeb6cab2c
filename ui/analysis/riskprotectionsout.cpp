// What the protection panel gives out: the protections chosen, their
// names, the boxes not in force, the correlations, the lines a page shows,
// and the settings kept between runs.
#include "riskprotections.h"

#include "keptsettings.h"
#include "numberfield.h"
#include "protectionfields.h"
#include "widgettext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QTableWidget>

namespace herdcalc {

// ---- The protections ----------------------------------------------------------

std::vector<Protection> RiskProtectionsPanel::protections() const {
    std::vector<Protection> chosen;
    // The values come back in the order of the names, and the code below reads them by position,
    // so a name moved in a list moves a figure into another setting. One box that has neither a
    // value in force nor one it follows gives nothing for the whole list, and the protection is
    // then left out though it is ticked.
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
            // Filled by position, in the order the settings' members are declared. The two lists'
            // indexes are cast straight to the enums, so their entries must stand in the enums'
            // order.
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
    // Read whether or not the put is ticked, because the fence is built on the same four boxes.
    // With both ticked, the put and the fence come out as two protections with the same put
    // figures.
    const auto put = all({"putStrike", "putPremium", "putCommission", "putContracts"});
    if (m_put->isChecked() && put) {
        Protection protection;
        protection.kind = Protection::Kind::Put;
        protection.put = {(*put)[0], (*put)[1], (*put)[2], (*put)[3]};
        chosen.push_back(protection);
    }
    const auto call = all({"callStrike", "callPremium"});
    // A fence needs six figures: the four of the put and the two of the call. It does not need the
    // put itself to be ticked.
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

// These names are shown to the user and are also compared in notInForce() with the protection
// named by a field, so a name changed here must be changed there too.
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

// Built from protections() itself, so that the names match it in number and order; the results
// table pairs a name with its figures by position.
QStringList RiskProtectionsPanel::protectionNames() const {
    QStringList names;
    for (const Protection& protection : protections())
        names << protectionName(protection.kind);
    return names;
}

// Goes through the protections given out, not the ticks, so one left out for an empty box is not
// named here.
QStringList RiskProtectionsPanel::notInForce() const {
    QStringList names;
    for (const Protection& protection : protections()) {
        const QString name = protectionName(protection.kind);
        for (const ProtectionField& field : protectionFields()) {
            // A futures box counts for whichever protection is looked at, and a put box counts for
            // the fence as well. With LRP and a fence chosen and a refused put strike, the fence
            // is named and LRP is not.
            const bool belongs = field.protection == name ||
                                 QString(field.protection) == "Futures" ||
                                 (name == "Fence" && QString(field.protection) == "Put");
            // at() throws for an unknown name, so a field in the list of fields must have its box
            // in m_fields. The break after a match keeps a name from being listed twice.
            if (belongs && !m_fields.at(field.name)->inForce()) {
                names << name;
                break;
            }
        }
    }
    return names;
}

// A rank of 0 ties nothing together and is left out. The map holds a pair under one key, the
// smaller input first, so a pair is given out once.
std::vector<RankCorrelation> RiskProtectionsPanel::correlations() const {
    std::vector<RankCorrelation> correlations;
    for (const auto& [pair, rank] : m_correlations)
        if (rank != 0) correlations.push_back({pair.first, pair.second, rank});
    return correlations;
}

QStringList RiskProtectionsPanel::settingsLines(const TRegionalSettings& regional) const {
    const auto money = [&](double value) { return qs(numberText(value, 0, 2, regional)); };
    // Whole numbers are written without decimals and others with two: 50 contracts stay 50, while
    // 2.5 becomes 2.50.
    const auto count = [&](double value) {
        return value == std::floor(value) ? qs(numberText(value, 0, 0, regional)) : money(value);
    };
    QStringList lines;
    for (const Protection& p : protections()) {
        QString line = protectionName(p.kind) + ": ";
        switch (p.kind) {
        case Protection::Kind::Lrp:
            // The coverage level is a share, so 0.95 is written as 95.00 %. The premium given
            // first is what the producer pays; the brackets say whether it was worked out from a
            // gross premium. The nine texts go in with one arg call, which replaces the markers in
            // a single pass.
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
        // The fence shares the put's text and then adds the call it sells.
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
    // Added after the loop but put in front, so that the futures price heads the protections that
    // are anchored on it.
    if (anyChosen())
        lines.prepend("Futures at the sale: " + money(futures()) + " per cwt" +
                      (futuresTyped() ? QString() : QStringLiteral(" (the selling price)")));
    return lines;
}

// ---- Kept between runs -------------------------------------------------------------

void RiskProtectionsPanel::restoreSettings() {
    // The setters below send the widgets' change signals. The flag stays up until the last of
    // them, so that code run by those signals can tell a restore from an edit; a return before the
    // end would leave it up.
    m_restoring = true;
    const ProtectionSettings settings = ProtectionSettings::load();
    for (auto& [name, box] : m_fields) {
        // The loop goes over the panel's boxes, so a stored name without a box is passed over. A
        // box without a stored value is emptied, and it follows the case again.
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
    // The weight class is stored only when it was chosen; without one the list and the flag stay
    // as they are.
    if (settings.weightClass) {
        m_lrpWeightClass->setCurrentIndex(*settings.weightClass);
        m_weightClassChosen = true;
    }
    m_correlations = settings.correlations;
    const auto prices = m_correlations.find(pricesPair());
    // The map is filled first, as the box is set from it. A missing pair shows 0, and so does a
    // negative rank: -0.3 gives max(0, -0.3) = 0.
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
    // An index that was not chosen is not stored, or the next run would take it for the user's
    // choice.
    if (m_weightClassChosen) settings.weightClass = m_lrpWeightClass->currentIndex();
    // An empty box is left out rather than stored with the value it follows, which would come back
    // as a typed one and stop following the case.
    for (const auto& [name, box] : m_fields)
        if (box->value()) settings.values[name] = *box->value();
    settings.correlations = m_correlations;
    settings.save();
}

} // namespace herdcalc
