/*
 * Builds the season's settings as sentences, in a fixed order: start date and slide, grazing
 * periods, then whichever price source is in force. The periods come in as an argument, so the
 * caller decides which are in force, and formats follow the case's regional settings.
 */
#include "seasontext.h"

#include "widgettext.h"

namespace herdcalc {

QStringList seasonSettingsLines(const SeasonSettings& settings,
                                const std::vector<GrazingPeriod>& periods,
                                const AnalysisCase& shown) {
    const TRegionalSettings& rs = shown.regional;
    QStringList lines;
    lines << "Start date: " + qs(dateText(settings.start, rs)) +
                 QStringLiteral("; price slide: %1 $/cwt per 100 lb.")
                     .arg(qs(numberText(shown.slide.perCwtPer100Lb, 0, 2, rs)));
    QStringList periodTexts;
    // A period without a positive extraCost ends at its gain: 60 days at 1.5 lb with 0 gives just
    // "60 days at 1.5 lb/day".
    for (const GrazingPeriod& p : periods)
        periodTexts << QStringLiteral("%1 days at %2 lb/day")
                               .arg(p.days)
                               .arg(qs(numberText(p.dailyGain, 0, 2, rs))) +
                           (p.extraCost > 0 ? " + " + qs(moneyText(p.extraCost, 0, 2, rs)) +
                                                  "/hd/day supplement"
                                            : QString());
    // A source other than Case or DecliningGain reads as "own", so a new enum value would too
    // until it gets its own branch.
    const char* from = settings.periodsFrom == PeriodsFrom::Case ? "from the case"
                       : settings.periodsFrom == PeriodsFrom::DecliningGain
                           ? "declining gain from the case"
                           : "own";
    lines << QStringLiteral("Grazing periods (%1): ").arg(from) + periodTexts.join("; ") + ".";
    if (settings.prices == SalePrices::SeasonalIndex) {
        QStringList months;
        for (size_t m = 0; m < 12; ++m)
            months << qs(rs.monthAbbreviations[m]) + " " +
                          qs(numberText(settings.index[m], 0, 3, rs));
        lines << "Seasonal index: " + months.join(", ") + ".";
    } else {
        QStringList quotes;
        // futures[i] is the quote for contract i, so both lists must keep the same order. A quote
        // of 0 or less counts as none and is left out.
        for (size_t i = 0; i < kFeederContractMonths.size(); ++i)
            if (settings.futures[i] > 0) {
                // Months count from 1 and the abbreviations from 0: an expiry in month 8 takes
                // element 7.
                const CalendarDate expiry = quotedContract(settings, i);
                quotes << qs(rs.monthAbbreviations[static_cast<size_t>(expiry.month - 1)]) + " " +
                              QString::number(expiry.year) + " " +
                              qs(moneyText(settings.futures[i], 0, 2, rs));
            }
        lines << "Futures, $/cwt: " + quotes.join(", ") + "; basis " +
                     qs(moneyText(settings.basis, 0, 2, rs)) + ".";
    }
    return lines;
}

} // namespace herdcalc
