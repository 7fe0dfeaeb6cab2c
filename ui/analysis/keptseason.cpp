/*
 * Turns the season settings into kept text and numbers and back again. Reading starts from a
 * default SeasonSettings and replaces a value only once it has been read and found in range, so
 * one bad entry does not spoil the rest. Both functions use the same key names, the same order
 * within lists and the same form of a period, and have to be changed together.
 */
#include "keptseason.h"

#include "keptsettings.h"
#include "seasonsettings.h"

#include <QDate>
#include <cmath>

namespace herdcalc {

namespace {

// A list of kept numbers of a fixed count, each checked on its own.
template <size_t N>
void readNumbers(const QStringList& kept, std::array<double, N>& values, double least,
                 double most) {
    // With another count the positions cannot be trusted to match, so the whole list keeps its
    // defaults; with the right count, a bad entry loses only its own place.
    if (kept.size() != static_cast<qsizetype>(N)) return;
    for (size_t i = 0; i < N; ++i) {
        const std::optional<double> value = KeptSettings::numberOf(kept[static_cast<int>(i)]);
        if (value && *value >= least && *value <= most) values[i] = *value;
    }
}

template <size_t N> QStringList numberTexts(const std::array<double, N>& values) {
    QStringList texts;
    for (double value : values)
        texts << KeptSettings::textOf(value);
    return texts;
}

} // namespace

SeasonSettings restoredSeasonSettings() {
    const KeptSettings kept("season");
    SeasonSettings settings;
    const QDate start = QDate::fromString(kept.text("start"), Qt::ISODate);
    // An empty or unreadable text gives an invalid date, which falls back to today just as a date
    // outside the two limits does.
    const bool startTaken = start.isValid() && start >= qDate(kEarliestSeasonStart) &&
                            start <= qDate(kLatestSeasonStart);
    settings.start = calendarDate(startTaken ? start : QDate::currentDate());
    settings.periodsFrom = static_cast<PeriodsFrom>(
        kept.whole("periodsFrom", 0, 0, static_cast<int>(PeriodsFrom::Own)));
    const QStringList own = kept.lines("periods");
    for (int i = 0; i < own.size() && i < kMostGrazingPeriods; ++i) {
        const QStringList parts = own[i].split(';');
        // A period reads "30;1.5;0": days, daily gain, extra cost. A line of another form is
        // skipped but still counts, so the periods after it keep their places.
        if (parts.size() != 3) continue;
        const std::optional<double> days = KeptSettings::numberOf(parts[0]);
        const std::optional<double> gain = KeptSettings::numberOf(parts[1]);
        const std::optional<double> extra = KeptSettings::numberOf(parts[2]);
        // Each optional is tested before it is read, and 30.5 days is refused here rather than cut
        // to 30 by the cast below.
        if (days && *days >= 0 && *days <= kMostSeasonDays && *days == std::floor(*days) && gain &&
            *gain >= 0 && *gain <= kMostPeriodGain && extra && *extra >= 0 &&
            *extra <= kMostExtraCost)
            settings.own[static_cast<size_t>(i)] = {static_cast<int>(*days), *gain, *extra};
    }
    settings.prices =
        kept.whole("prices", 0, 0, 1) == 1 ? SalePrices::FuturesStrip : SalePrices::SeasonalIndex;
    readNumbers(kept.lines("index"), settings.index, kLeastIndex, kMostIndex);
    readNumbers(kept.lines("futures"), settings.futures, 0, kMostFuturesPrice);
    settings.basis = kept.number("basis", 0, -kMostBasis, kMostBasis);
    return settings;
}

void keepSeasonSettings(const SeasonSettings& settings) {
    KeptSettings kept("season");
    kept.setText("start", qDate(settings.start).toString(Qt::ISODate));
    kept.setWhole("periodsFrom", static_cast<int>(settings.periodsFrom));
    // Every period is written, in order, as its place in the list is all that identifies it.
    QStringList own;
    for (const GrazingPeriod& p : settings.own)
        own << QString::number(p.days) + ';' + KeptSettings::textOf(p.dailyGain) + ';' +
                   KeptSettings::textOf(p.extraCost);
    kept.setLines("periods", own);
    kept.setWhole("prices", settings.prices == SalePrices::FuturesStrip ? 1 : 0);
    kept.setLines("index", numberTexts(settings.index));
    kept.setLines("futures", numberTexts(settings.futures));
    kept.setNumber("basis", settings.basis);
}

} // namespace herdcalc
