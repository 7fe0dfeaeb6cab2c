/*
 * Turns closed lots and their events into one record of figures, and that record into texts and
 * advice. trackRecordOf picks the lots, hands each one's events to closeoutOf, takes the figures
 * through lotRecordOf, sorts by end date and then fills the summaries and chart data from the
 * sorted lots. recordSourceText and recordAdvice only read a finished TrackRecord. Figures,
 * summaries and measure names are all arrays indexed by the RecordMeasure value, so their order
 * must stay that of the enum.
 */
#include "trackrecord.h"

#include "analysis.h"
#include "decimal.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>

namespace herdcalc {

namespace {

// Rows stand in the order of RecordMeasure, since measureName looks them up by the enum's number;
// a new measure needs its row at the same place.
constexpr std::array<MeasureName, kRecordMeasures> kMeasureNames = {{
    {"Daily gain", "lb/day"},
    {"Death loss", "%"},
    {"Head treated", "%"},
    {"Cost of gain", "$/lb"},
    {"Pasture cost a head a day", "$"},
    {"Net return a head", "$"},
}};

bool earlier(const CalendarDate& a, const CalendarDate& b) {
    return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
}

// Whole positions of a shown value: halves away from zero after 12
// significant digits, so that a median of 1.95 lb/day is the half it reads.
int32_t positionOf(InputKey key, double shown) {
    const InputSpec& spec = inputSpec(key, Ranges::Today);
    return rangeRule(spec, std::llround(roundedToDigits(shown * spec.editScale, 12)));
}

// Low, most likely and high are the 10th percentile, median and 90th. Interpolation can leave
// binary residue, and 12 digits cut it off, so that 1.8400000000000001 becomes 1.84.
ThreePoint threePointOf(const MeasureSummary& s) {
    return {roundedToDigits(s.p10, 12), roundedToDigits(s.median, 12), roundedToDigits(s.p90, 12)};
}

} // namespace

bool LotFilter::matches(const Lot& lot) const {
    // The year is that of the start: a lot begun in 2024 and closed in 2025 counts for 2024.
    if (year && lot.start.year != *year) return false;
    if (cattleClass && lot.cattleClass != *cattleClass) return false;
    if (source && lot.source != *source) return false;
    if (pasture && lot.pasture != *pasture) return false;
    return true;
}

const MeasureName& measureName(RecordMeasure measure) {
    return kMeasureNames.at(static_cast<size_t>(measure));
}

LotRecord lotRecordOf(const Lot& lot, const Closeout& c) {
    LotRecord r;
    r.lotId = lot.id;
    r.name = lot.name;
    r.cattleClass = lot.cattleClass;
    r.source = lot.source;
    r.pasture = lot.pasture;
    r.start = lot.start;
    r.ended = c.ended;
    auto set = [&r](RecordMeasure m, std::optional<double> v) {
        r.figures[static_cast<size_t>(m)] = v;
    };
    // Without head out or days the figure stays none instead of 0, so the lot drops out of the
    // gain summary and does not pull it down.
    if (c.headOut > 0 && c.days > 0) set(RecordMeasure::DailyGain, c.dailyGain());
    set(RecordMeasure::DeathLoss, c.deathLossPercent());
    set(RecordMeasure::HeadTreated, c.treatedPercent());
    set(RecordMeasure::CostOfGain, c.costOfGain());
    // Costs are held in hundredths of a dollar, hence the 100. The divisor counts every head in
    // for all the days, deaths included: 450000 / 100 / (100 head x 90 days) = $0.50.
    if (c.days > 0 && c.headIn > 0)
        set(RecordMeasure::PastureCostPerHeadDay,
            static_cast<double>(c.costs[static_cast<size_t>(CloseoutCost::Pasture)]) / 100 /
                (c.headIn * c.days));
    set(RecordMeasure::NetReturnPerHead, c.perHeadIn(c.netReturn()));
    return r;
}

double percentileOfSorted(const std::vector<double>& sorted, double p) {
    // For five values 1.6, 1.8, 1.9, 2.0, 2.2 and p = 90, h is 3.6 and the result 2.0 + 0.6 x 0.2
    // = 2.12. An empty vector would wrap size() - 1 around, so callers check first.
    const double h = static_cast<double>(sorted.size() - 1) * p / 100;
    const size_t below = static_cast<size_t>(std::floor(h));
    // At p = 100, or with a single value, there is no next value to interpolate towards.
    if (below + 1 >= sorted.size()) return sorted.back();
    return sorted[below] + (h - static_cast<double>(below)) * (sorted[below + 1] - sorted[below]);
}

// Takes a copy because it sorts; the caller's order, such as the date order of a pasture's gains,
// is kept. No values give all zeros, so count must be looked at before the other numbers are used.
MeasureSummary summaryOfValues(std::vector<double> values) {
    MeasureSummary s;
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    s.count = static_cast<int>(values.size());
    double sum = 0;
    for (double v : values)
        sum += v;
    s.mean = sum / static_cast<double>(values.size());
    s.median = percentileOfSorted(values, 50);
    s.p10 = percentileOfSorted(values, 10);
    s.p90 = percentileOfSorted(values, 90);
    s.lowest = values.front();
    s.highest = values.back();
    return s;
}

TrackRecord trackRecordOf(const std::vector<Lot>& lots, const std::vector<LotEvent>& events,
                          const LotFilter& filter) {
    TrackRecord record;
    record.filter = filter;
    std::unordered_map<int64_t, std::vector<LotEvent>> byLot;
    // The keys made here are the filter for the two loops below. A lot without events gets its
    // empty list too, and so stays in the record.
    for (const Lot& lot : lots)
        if (lot.closed && filter.matches(lot)) byLot[lot.id];
    for (const LotEvent& e : events) {
        auto found = byLot.find(e.lotId);
        if (found != byLot.end()) found->second.push_back(e);
    }
    // Walks the lots and not the map, whose order is unspecified, so the records come out in the
    // order given.
    for (const Lot& lot : lots) {
        auto found = byLot.find(lot.id);
        if (found == byLot.end()) continue;
        record.lots.push_back(lotRecordOf(lot, closeoutOf(lot, found->second, lot.start)));
    }
    // Stable, so lots that ended on the same day keep the order given. The chart points and each
    // pasture's gains take their date order from this sort.
    std::stable_sort(
        record.lots.begin(), record.lots.end(),
        [](const LotRecord& a, const LotRecord& b) { return earlier(a.ended, b.ended); });

    std::array<std::vector<double>, kRecordMeasures> values;
    std::map<std::string, PastureGain> pastures;
    for (const LotRecord& r : record.lots) {
        for (size_t m = 0; m < values.size(); ++m)
            if (r.figures[m]) values[m].push_back(*r.figures[m]);
        // 0 means no year seen yet; without that test the first year would stay 0.
        if (record.firstYear == 0 || r.start.year < record.firstYear)
            record.firstYear = r.start.year;
        record.lastYear = std::max(record.lastYear, r.start.year);
        const auto net = r.figures[static_cast<size_t>(RecordMeasure::NetReturnPerHead)];
        // Every lot gets a point, at 0 when it has no net figure; the summary counts only the lots
        // that have one.
        record.netReturnByDate.push_back({r.ended, net.value_or(0), r.source, r.name});
        const auto gain = r.figures[static_cast<size_t>(RecordMeasure::DailyGain)];
        if (gain) {
            PastureGain& p = pastures[r.pasture];
            p.pasture = r.pasture;
            p.dailyGains.push_back(*gain);
        }
    }
    for (size_t m = 0; m < values.size(); ++m)
        record.summaries[m] = summaryOfValues(values[m]);
    // The map hands the pastures over by name. The median has to be taken before the move empties
    // the entry.
    for (auto& [name, p] : pastures) {
        p.median = summaryOfValues(p.dailyGains).median;
        record.gainByPasture.push_back(std::move(p));
    }
    return record;
}

std::string recordSourceText(const TrackRecord& record, const TRegionalSettings& rs) {
    const size_t n = record.lots.size();
    std::string text = numberText(static_cast<double>(n), 0, 0, rs) + (n == 1 ? " lot" : " lots");
    const LotFilter& f = record.filter;
    if (f.cattleClass) text += " of " + std::string(nameOf(*f.cattleClass).words);
    if (f.source) text += " " + std::string(nameOf(*f.source).words);
    if (f.pasture) text += " on " + *f.pasture;
    // An empty record has years 0 to 0, so the text ends before the span.
    if (n == 0) return text;
    // A year is a name, not an amount: no grouping.
    auto year = [](int y) { return isoDate({y, 1, 1}).substr(0, 4); };
    text += ", " + year(record.firstYear);
    if (record.lastYear != record.firstYear) text += "\u2013" + year(record.lastYear);
    return text;
}

RecordAdvice recordAdvice(const TrackRecord& record, const TRegionalSettings& rs) {
    RecordAdvice advice;
    advice.lots = static_cast<int>(record.lots.size());
    const MeasureSummary& gain = record.summaries[static_cast<size_t>(RecordMeasure::DailyGain)];
    const MeasureSummary& loss = record.summaries[static_cast<size_t>(RecordMeasure::DeathLoss)];
    // Counts the lots that have each figure, not the lots of the record: six lots of which four
    // have a daily gain are refused. On refusal the positions and three-point values stay 0, so
    // refusal must be checked before they are used.
    if (gain.count < kFewestLotsForRecord || loss.count < kFewestLotsForRecord) {
        advice.refusal = "Your record needs at least " +
                         numberText(kFewestLotsForRecord, 0, 0, rs) +
                         " closed lots with a daily gain; it holds " +
                         recordSourceText(record, rs) + ". Nothing was changed.";
        return advice;
    }
    // The positions are whole steps of the input box, while the three-point values below keep the
    // finer median.
    advice.dailyGainPosition = positionOf(InputKey::adg, gain.median);
    advice.deathLossPosition = positionOf(InputKey::deathLoss, loss.median);
    advice.dailyGain = threePointOf(gain);
    advice.deathLoss = threePointOf(loss);
    const std::string source = recordSourceText(record, rs);
    advice.dailyGainSource = "Daily gain from your record: " + source;
    advice.deathLossSource = "Death loss from your record: " + source;
    const InputSpec& adg = inputSpec(InputKey::adg, Ranges::Today);
    const InputSpec& death = inputSpec(InputKey::deathLoss, Ranges::Today);
    // The message reads the values back from the positions, so it names what the case receives
    // even where rounding moved the median.
    advice.message = "Daily gain " +
                     inputValueText(adg, shownValue(adg, advice.dailyGainPosition), 0, rs) +
                     " and death loss " +
                     inputValueText(death, shownValue(death, advice.deathLossPosition), 0, rs) +
                     ", the medians of your record: " + source + ".";
    return advice;
}

} // namespace herdcalc
