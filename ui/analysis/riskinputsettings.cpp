/*
 * Reads the Risk tab's settings from the "risk" group of the kept settings and writes them back as
 * short lines of text. load() starts from the struct's defaults and replaces only what it can
 * read: each row line goes through rowOf, or through earlierRowOf when only the older "inputs"
 * list is there. save() writes the current form alone, so a change to what it writes needs the
 * same change in rowOf and in load()'s reading of the basis.
 */
#include "riskinputsettings.h"

#include "keptsettings.h"
#include "risk.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

namespace herdcalc {

namespace {

// Offsets and ratios far beyond any range are junk, not a guess.
constexpr double kMostKeptValue = 1e7;

std::optional<double> part(const QString& text) {
    const std::optional<double> value = KeptSettings::numberOf(text);
    if (!value || std::fabs(*value) > kMostKeptValue) return std::nullopt;
    return value;
}

// "key mostLikely ratios|offsets low high": a row, or none.
std::optional<KeptUncertainRow> rowOf(const QString& line) {
    // "3 0 ratios 0.85 1.15" is input 3, most likely at the case's own value, 15 % either way. The
    // parts are split at single spaces: a doubled space makes an empty part, the count is no
    // longer five and the row is dropped.
    const QStringList parts = line.split(' ');
    if (parts.size() != 5 || (parts[2] != "ratios" && parts[2] != "offsets")) return std::nullopt;
    const std::optional<double> key = KeptSettings::numberOf(parts[0]);
    const std::optional<double> mostLikely = part(parts[1]);
    const std::optional<double> low = part(parts[3]);
    const std::optional<double> high = part(parts[4]);
    // The key is checked while it is still a double: casting one outside int's range is undefined,
    // and 2.5 would turn into input 2.
    if (!key || *key < 0 || *key >= kInputCount || *key != std::floor(*key) || !mostLikely ||
        !low || !high)
        return std::nullopt;
    return KeptUncertainRow{static_cast<int>(*key), *mostLikely, parts[2] == "ratios", *low, *high};
}

// Kept by an earlier version as "key low mostLikely high", offsets from
// the case: the same values as offsets from most likely.
std::optional<KeptUncertainRow> earlierRowOf(const QString& line) {
    const QStringList parts = line.split(' ');
    if (parts.size() != 4) return std::nullopt;
    const std::optional<double> key = KeptSettings::numberOf(parts[0]);
    const std::optional<double> low = part(parts[1]);
    const std::optional<double> mostLikely = part(parts[2]);
    const std::optional<double> high = part(parts[3]);
    if (!key || *key < 0 || *key >= kInputCount || *key != std::floor(*key) || !mostLikely ||
        !low || !high)
        return std::nullopt;
    // "3 -10 5 20" gives most likely 5, low -10 - 5 = -15 and high 20 - 5 = 15.
    return KeptUncertainRow{static_cast<int>(*key), *mostLikely, false, *low - *mostLikely,
                            *high - *mostLikely};
}

} // namespace

RiskInputSettings RiskInputSettings::load() {
    const KeptSettings kept("risk");
    RiskInputSettings settings;
    settings.basis.inputKey = kBasisKey;
    settings.draws =
        kept.whole("draws", 100000, static_cast<int>(kFewestDraws), static_cast<int>(kMostDraws));
    settings.seed = kept.whole("seed", 1, 1, std::numeric_limits<int>::max());
    // "mostLikely low high", and "typed" once the most likely was typed.
    const QStringList basis = kept.text("basis").split(' ');
    if (basis.size() == 3 || (basis.size() == 4 && basis[3] == "typed")) {
        const std::optional<double> mostLikely = part(basis[0]);
        const std::optional<double> low = part(basis[1]);
        const std::optional<double> high = part(basis[2]);
        // All three values or none, so that a half-read basis is not mixed with the default -5 and
        // 5.
        if (mostLikely && low && high)
            settings.basis = {kBasisKey, *mostLikely, false, *low, *high, basis.size() == 4};
    }
    const bool current = kept.contains("rows");
    if (current || kept.contains("inputs")) {
        std::vector<KeptUncertainRow> rows;
        for (const QString& line : kept.lines(current ? "rows" : "inputs")) {
            const std::optional<KeptUncertainRow> row = current ? rowOf(line) : earlierRowOf(line);
            // One row an input: a second is dropped.
            if (row && std::none_of(rows.begin(), rows.end(), [&](const KeptUncertainRow& r) {
                    return r.inputKey == row->inputKey;
                }))
                rows.push_back(*row);
        }
        // Set even when no line could be read: an empty list means a table without rows, while
        // none brings the starting rows.
        settings.rows = rows;
    }
    return settings;
}

void RiskInputSettings::save() const {
    KeptSettings kept("risk");
    QStringList lines;
    for (const KeptUncertainRow& row : rows.value_or(std::vector<KeptUncertainRow>{}))
        lines << QStringList{QString::number(row.inputKey), KeptSettings::textOf(row.mostLikely),
                             row.ratios ? "ratios" : "offsets", KeptSettings::textOf(row.low),
                             KeptSettings::textOf(row.high)}
                     .join(' ');
    // None takes the key away, so that load() finds none again and not an empty list.
    if (rows)
        kept.setLines("rows", lines);
    else
        kept.remove("rows");
    QStringList basisParts{KeptSettings::textOf(basis.mostLikely), KeptSettings::textOf(basis.low),
                           KeptSettings::textOf(basis.high)};
    if (basis.mostLikelyTyped) basisParts << "typed";
    kept.setText("basis", basisParts.join(' '));
    // Once "rows" is removed, an older list left here would be read at the next load().
    kept.remove("inputs");
    kept.setWhole("draws", draws);
    kept.setWhole("seed", seed);
}

} // namespace herdcalc
