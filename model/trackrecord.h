// The operation's own track record: the closed lots of a filter with their
// key figures, what those figures have been (count, mean, median, 10th and
// 90th percentile, lowest, highest), the data of its two charts, and the
// figures "Use my record" puts into the next plan and its risk.
#pragma once

#include "closeout.h"
#include "lot.h"
#include "resulttext.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace herdcalc {

// Which lots count: each part that is set must match; none set, every lot.
struct LotFilter {
    std::optional<int> year; // of the lot's start
    std::optional<CattleClass> cattleClass;
    std::optional<CattleSource> source;
    std::optional<std::string> pasture; // as typed, compared exactly
    bool matches(const Lot& lot) const;
    bool operator==(const LotFilter&) const = default;
};

enum class RecordMeasure {
    DailyGain,             // lb/day, pay to pay
    DeathLoss,             // %
    HeadTreated,           // %
    CostOfGain,            // $/lb
    PastureCostPerHeadDay, // $ a head in a day
    NetReturnPerHead,      // $ a head in
};
constexpr int kRecordMeasures = 6;
struct MeasureName {
    std::string_view label;
    std::string_view unit;
};
const MeasureName& measureName(RecordMeasure measure);

// One closed lot's line of the record; a figure it cannot have (cost of
// gain without gain) is none.
struct LotRecord {
    int64_t lotId = 0;
    std::string name;
    CattleClass cattleClass = CattleClass::Steers;
    CattleSource source = CattleSource::SaleBarn;
    std::string pasture;
    CalendarDate start{};
    CalendarDate ended{}; // the last draft
    std::array<std::optional<double>, kRecordMeasures> figures{};
};
LotRecord lotRecordOf(const Lot& lot, const Closeout& closeout);

struct MeasureSummary {
    int count = 0;
    double mean = 0;
    double median = 0;
    double p10 = 0;
    double p90 = 0;
    double lowest = 0;
    double highest = 0;
};

// The p-th percentile (0 to 100) of values sorted ascending, linear between
// order statistics: at rank h = (n - 1) p / 100 counted from 0, the value
// x[floor h] + (h - floor h) (x[floor h + 1] - x[floor h]). Needs a value.
double percentileOfSorted(const std::vector<double>& sorted, double p);
MeasureSummary summaryOfValues(std::vector<double> values);

struct NetReturnPoint {
    CalendarDate ended{};
    double netPerHead = 0;
    CattleSource source = CattleSource::SaleBarn;
    std::string lotName;
};
struct PastureGain {
    std::string pasture;
    std::vector<double> dailyGains; // one a lot, in date order
    double median = 0;
};

struct TrackRecord {
    LotFilter filter;
    std::vector<LotRecord> lots; // closed lots of the filter, by the day they ended
    std::array<MeasureSummary, kRecordMeasures> summaries{};
    std::vector<NetReturnPoint> netReturnByDate; // the chart over time, coloured by source
    std::vector<PastureGain> gainByPasture;      // by pasture name
    int firstYear = 0;                           // of the lots' starts
    int lastYear = 0;
};

// The closed lots of the filter and their figures. Events of every lot may
// come in any order; open lots are left out.
TrackRecord trackRecordOf(const std::vector<Lot>& lots, const std::vector<LotEvent>& events,
                          const LotFilter& filter);

// "14 lots of steers on native range, 2019–2026".
std::string recordSourceText(const TrackRecord& record, const TRegionalSettings& regional);

// A three-point guess as the Risk tab's rows take it, in the values the
// input's box shows.
struct ThreePoint {
    double low = 0;
    double mostLikely = 0;
    double high = 0;
};

// What "Use my record" changes: the median daily gain and death loss as
// positions for the case on screen, and the 10th percentile, median and
// 90th percentile as the risk rows' low, most likely and high. Refused
// (with the reason) below five closed lots.
constexpr int kFewestLotsForRecord = 5;
struct RecordAdvice {
    std::optional<std::string> refusal;
    int lots = 0;
    int32_t dailyGainPosition = 0;
    int32_t deathLossPosition = 0;
    ThreePoint dailyGain;        // lb/day
    ThreePoint deathLoss;        // %
    std::string dailyGainSource; // "Daily gain from your record: 14 lots of ..."
    std::string deathLossSource;
    std::string message; // for the case: what was set and from how many lots
};
RecordAdvice recordAdvice(const TrackRecord& record, const TRegionalSettings& regional);

} // namespace herdcalc
