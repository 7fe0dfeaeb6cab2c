/*
 * Moves the protection settings between the struct and the kept settings, under one group and with
 * the same key names both ways. Loading starts from the struct's defaults and tests the box values
 * and correlation lines one by one, so a bad one is skipped and the rest still arrive. Saving
 * writes the state as it stands without those tests, so the limits hold on reading only.
 */
#include "protectionsettings.h"

#include "keptsettings.h"
#include "protection.h"
#include "risk.h"

#include <QStringList>
#include <cmath>

namespace herdcalc {

namespace {

const QString kGroup = QStringLiteral("risk/protection");
// The box names kept, and the largest value any of them takes.
const char* const kBoxes[] = {
    "protectionFutures", "lrpExpectedValue",  "lrpCoveragePrice", "lrpPremium",
    "lrpHead",           "lrpTargetWeight",   "putStrike",        "putPremium",
    "putCommission",     "putContracts",      "callStrike",       "callPremium",
    "forwardPrice",      "forwardBaseWeight", "forwardSlide",     "forwardHead"};
// Compared with the size of the value, sign aside: -5 is kept, 2e7 is dropped.
constexpr double kMostKeptValue = 1e7;

// Kept by an earlier version as the text typed, in the regional form of
// its day ("8,25" under a comma locale): read in either form.
std::optional<double> keptBoxValue(const QString& text) {
    // The plain reading comes first; only a text it refuses is tried with a comma. One comma and
    // no point is read as a decimal comma, so "8,25" becomes 8.25, while "1,234.5" is not
    // rewritten.
    if (const std::optional<double> value = KeptSettings::numberOf(text)) return value;
    if (text.count(',') == 1 && !text.contains('.'))
        return KeptSettings::numberOf(QString(text).replace(',', '.'));
    return std::nullopt;
}

} // namespace

ProtectionSettings ProtectionSettings::load() {
    const KeptSettings kept(kGroup);
    ProtectionSettings settings;
    settings.lrp = kept.flag("lrp", false);
    settings.put = kept.flag("put", false);
    settings.fence = kept.flag("fence", false);
    settings.forward = kept.flag("forward", false);
    settings.premiumIsGross = kept.flag("premiumIsGross", false);
    settings.beginning = kept.flag("beginning", false);
    settings.cattleClass = kept.whole("class", 0, 0, int(kCattleClassNames.size()) - 1);
    // A class not chosen has no key at all, which leaves the optional empty so that it follows the
    // target weight. The fallback of -1 lies outside 0 to 1 and so cannot pass for a class.
    if (kept.contains("weightClass")) {
        const int weight = kept.whole("weightClass", -1, 0, 1);
        if (weight >= 0) settings.weightClass = weight;
    }
    for (const char* box : kBoxes) {
        const std::optional<double> value = keptBoxValue(kept.text(box));
        // Nothing is stored for a box that fails the test, because an absent name is what marks a
        // box as empty; a NaN fails the comparison too.
        if (value && std::fabs(*value) <= kMostKeptValue) settings.values[box] = *value;
    }
    // A line reads "3 7 0.5": two input keys and their rank correlation, with single spaces. A
    // doubled space makes a fourth part, and the line is skipped.
    for (const QString& line : kept.lines("correlations")) {
        const QStringList parts = line.split(' ');
        if (parts.size() != 3) continue;
        const std::optional<double> first = KeptSettings::numberOf(parts[0]);
        const std::optional<double> second = KeptSettings::numberOf(parts[1]);
        const std::optional<double> rank = KeptSettings::numberOf(parts[2]);
        // A key must be a whole number from 0 to kBasisKey. This is tested while it is still a
        // double, since converting one out of int's range is undefined.
        const auto isKey = [](std::optional<double> key) {
            return key && *key >= 0 && *key <= kBasisKey && *key == std::floor(*key);
        };
        if (!isKey(first) || !isKey(second) || *first == *second || !rank ||
            std::fabs(*rank) > 0.99)
            continue;
        const int a = static_cast<int>(*first);
        const int b = static_cast<int>(*second);
        // The lower key goes first, as the map's users expect: "7 3 0.5" is stored under {3, 7}. A
        // later line for the same pair replaces the earlier one.
        settings.correlations[{std::min(a, b), std::max(a, b)}] = *rank;
    }
    return settings;
}

void ProtectionSettings::save() const {
    KeptSettings kept(kGroup);
    kept.setFlag("lrp", lrp);
    kept.setFlag("put", put);
    kept.setFlag("fence", fence);
    kept.setFlag("forward", forward);
    kept.setFlag("premiumIsGross", premiumIsGross);
    kept.setFlag("beginning", beginning);
    kept.setWhole("class", cattleClass);
    // The key is removed when no class is chosen, since load takes its mere presence as a choice.
    if (weightClass)
        kept.setWhole("weightClass", *weightClass);
    else
        kept.remove("weightClass");
    for (const char* box : kBoxes) {
        const auto found = values.find(box);
        // An empty box is passed on as no value and not as 0, which a box may really hold.
        kept.setOptionalNumber(box, found == values.end() ? std::nullopt
                                                          : std::optional<double>(found->second));
    }
    QStringList lines;
    // Writes the three parts with single spaces, the form load splits.
    for (const auto& [pair, rank] : correlations)
        lines << QString::number(pair.first) + ' ' + QString::number(pair.second) + ' ' +
                     KeptSettings::textOf(rank);
    kept.setLines("correlations", lines);
}

} // namespace herdcalc
