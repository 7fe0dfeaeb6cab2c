// The season: cattle gain by grazing period (more in May than in September)
// and sell at the price of their sale date, so the day to sell is a choice.
// Every sale day of the season is the budget of the case with that many
// days, the gain of the periods so far as an average daily gain, the
// supplement so far as a miscellaneous cost and the price of that date:
// the budget's own arithmetic on the equivalent inputs. Plain C++.
#pragma once

#include "analysis.h"
#include "budget.h"
#include "inputset.h"
#include "resulttext.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace herdcalc {

constexpr int kMostGrazingPeriods = 8;
constexpr int kMostSeasonDays = 365;

// Days on pasture at one daily gain, with a supplement that costs so much
// per head and day. A period of 0 days is unused.
struct GrazingPeriod {
    int days = 0;
    double dailyGain = 0; // lb per head per day
    double extraCost = 0; // $ per head per day
    bool operator==(const GrazingPeriod&) const = default;
};
// What a period's box takes.
constexpr double kMostPeriodGain = 10;
constexpr double kMostExtraCost = 50;

// Where the periods come from: the case itself (one period of its days and
// daily gain), the declining-gain preset made from the case (both follow
// the case), or the producer's own.
enum class PeriodsFrom { Case, DecliningGain, Own };

// Where the selling price of a sale date comes from.
enum class SalePrices { SeasonalIndex, FuturesStrip };

// The feeder cattle futures contract months, in the order of the year.
constexpr std::array<int, 8> kFeederContractMonths = {1, 3, 4, 5, 8, 9, 10, 11};

struct SeasonSettings {
    CalendarDate start{2026, 1, 1}; // the first day on pasture is day 0's morrow
    PeriodsFrom periodsFrom = PeriodsFrom::Case;
    std::array<GrazingPeriod, kMostGrazingPeriods> own{};
    SalePrices prices = SalePrices::SeasonalIndex;
    // January to December, each taken at the 15th.
    std::array<double, 12> index{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // $/cwt of each contract month of kFeederContractMonths; 0: not quoted.
    std::array<double, kFeederContractMonths.size()> futures{};
    double basis = 0; // $/cwt, cash less futures
    bool operator==(const SeasonSettings&) const = default;
};
constexpr double kLeastIndex = 0.01;
constexpr double kMostIndex = 10;
constexpr double kMostFuturesPrice = 1000;
constexpr double kMostBasis = 200;
// The start dates a season takes (the box and the kept settings alike).
constexpr CalendarDate kEarliestSeasonStart{1900, 1, 1};
constexpr CalendarDate kLatestSeasonStart{2199, 12, 31};

// One period of the case's days and daily gain.
std::vector<GrazingPeriod> casePeriods(const TInputSet& inputs, Ranges ranges);
// The case's total gain over its days, two thirds of it in the first half
// (the longer half when the days are odd) and one third in the second.
std::vector<GrazingPeriod> decliningGainPeriods(const TInputSet& inputs, Ranges ranges);
// The periods in force, unused rows left out.
std::vector<GrazingPeriod> periodsInForce(const SeasonSettings& settings, const TInputSet& inputs,
                                          Ranges ranges);

// Why the settings cannot make a season, or none.
std::optional<std::string> seasonProblem(const SeasonSettings& settings,
                                         const std::vector<GrazingPeriod>& periods);

// ---- Dates and prices by date -------------------------------------------------

CalendarDate addDays(const CalendarDate& date, int days);
int daysFrom(const CalendarDate& from, const CalendarDate& to);
bool isValidDate(const CalendarDate& date);

// The seasonal index on a date: the months' numbers at the 15th, linear by
// day between them.
double seasonalIndexOn(const std::array<double, 12>& index, const CalendarDate& date);

// When a feeder cattle contract of that month and year ends: its last
// Thursday, November's the Thursday before Thanksgiving (the third).
CalendarDate contractExpiry(int year, int month);
// The contract of the strip's i-th month (of kFeederContractMonths): its
// first expiry on or after the start date.
CalendarDate quotedContract(const SeasonSettings& settings, size_t i);
// The futures price on a date, $/cwt: each quoted contract at its expiry,
// the first one on or after the start date, linear by day between them and
// level before the first and after the last; none when nothing is quoted.
std::optional<double> futuresOn(const SeasonSettings& settings, const CalendarDate& date);

// The value of a pound of gain when every pound is repriced at the later
// date: (w2 x p2 - w1 x p1) / (w2 - w1), prices per lb; none without gain.
std::optional<double> valueOfGain(double weight1, double price1, double weight2, double price2);

// ---- The season's budget ----------------------------------------------------------

class SeasonBudget {
public:
    // The periods are used as given (unused rows left out, at most 365
    // days in all); the case's values are those computeBudget takes.
    SeasonBudget(const SeasonSettings& settings, const std::vector<GrazingPeriod>& periods,
                 const TInputSet& inputs, PriceSlide slide, Ranges ranges);

    int lastDay() const { return m_lastDay; }
    int caseDay() const { return m_caseDay; }
    CalendarDate dateOf(int day) const { return addDays(m_start, day); }

    // The calculation values of a sale on day (0 to lastDay), from the
    // case's or a draw's values: the days, the gain so far as an average
    // daily gain (scaled by the draw's daily gain over the case's), the
    // supplement so far added to the miscellaneous costs, and the price of
    // the date under the slide.
    BudgetValues valuesOn(int day) const { return valuesOn(day, m_values); }
    BudgetValues valuesOn(int day, const BudgetValues& drawn) const;
    double netReturnOn(int day, const BudgetValues& drawn) const {
        return netReturnOfValues(valuesOn(day, drawn));
    }

private:
    // The selling price per lb of the date before the slide, for the case's
    // or a draw's selling price.
    double datePrice(int day, double sellPrice) const;

    CalendarDate m_start;
    BudgetValues m_values;
    double m_caseSalesWeight;
    PriceSlide m_slide;
    int m_lastDay = 0;
    int m_caseDay = 0;
    // By day from 0: the gain so far, the average daily gain (the period's
    // own while every day so far had one gain), the supplement so far, and
    // the price factor of the index or the cash price of the strip.
    std::vector<double> m_gain;
    std::vector<double> m_dailyGain;
    std::vector<double> m_supplement;
    std::vector<double> m_priceOfDate;
    bool m_strip = false;
};

// ---- The season's figures ------------------------------------------------------------

// The value and cost of a pound of pay-weight gain between two sale days,
// every pound repriced at the later date: the change in sale value, and in
// the gain cost (pasture, interest, supplement, death loss and commission),
// per lb of the change in pay weight; none without gain.
struct GainMargin {
    std::optional<double> value;
    std::optional<double> cost;
    std::optional<double> difference() const {
        if (!value || !cost) return std::nullopt;
        return *value - *cost;
    }
};

enum SeasonRowMark : unsigned {
    CaseDayMark = 1,
    BestDayMark = 2,
    MarginalDayMark = 4,
    LastDayMark = 8,
};

struct SeasonRow {
    int day = 0;
    CalendarDate date{};
    double payWeight = 0;  // lb per head
    double pricePerLb = 0; // under the slide
    double netReturn = 0;  // per head
    GainMargin week;       // of the week's gain (from 7 days before, or day 0)
    unsigned marks = 0;
};

struct SeasonFigures {
    int lastDay = 0;
    // Day 0 to lastDay.
    std::vector<double> netReturn;
    std::vector<double> payWeight;
    std::vector<double> pricePerLb;
    // Day 1 to lastDay, at [day - 1]: of the day's own gain.
    std::vector<GainMargin> daily;
    // The highest net return per head (the first of equal ones), and the
    // first day from which each day's gain costs more than it brings.
    int bestDay = 1;
    int marginalDay = 1;
    std::optional<int> caseDay; // none when the case sells after the last day
    // Every 7th day, the case's, the best, the marginal rule's and the last.
    std::vector<SeasonRow> rows;
    // Days (as real numbers) where the net return crosses zero.
    std::vector<double> breakevens;
    // What waiting brings: the net return of that day less the case's
    // day's; none without the case's day.
    std::optional<double> waitingFor(int day) const;
};

SeasonFigures seasonFigures(const SeasonBudget& budget);

// The season of the case with these settings; none with the problem
// seasonProblem names.
struct Season {
    std::vector<GrazingPeriod> periods;
    std::optional<std::string> problem;
    std::optional<SeasonFigures> figures;
};
Season seasonOf(const SeasonSettings& settings, const TInputSet& inputs, PriceSlide slide,
                Ranges ranges);

// ---- The season under risk ------------------------------------------------------------

struct RiskSettings;

// The chance of a loss (net return per head below 0) at the case's day and
// at the best day, over the Risk tab's draws: each draw's values sold on
// that day, its daily gain scaling every period's gain. The days on pasture
// are the sale day's, whatever the draws say of them.
struct SeasonRisk {
    int64_t draws = 0;
    std::optional<double> lossAtCaseDay; // none when the case sells after the season
    double lossAtBestDay = 0;
};
// keepGoing is asked every few thousand draws; false cancels: none.
std::optional<SeasonRisk> seasonRisk(const SeasonBudget& budget, const SeasonFigures& figures,
                                     const RiskSettings& settings,
                                     const std::function<bool(int64_t done)>& keepGoing = {});

} // namespace herdcalc
