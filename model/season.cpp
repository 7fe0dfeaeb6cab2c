/*
 * Works out what a grazing case would return if sold on each day of a season, and which days stand
 * out. seasonOf chooses the grazing periods, checks them with the settings, and only if there is
 * no problem builds a SeasonBudget and hands it to seasonFigures. The budget's constructor
 * tabulates gain, supplement and price by day, with the start date as day 0; valuesOn then looks
 * these up to turn one set of budget values into that of a given day. seasonRisk runs random draws
 * through the same budget, for the days that seasonFigures has already picked.
 */
#include "season.h"

#include "risk.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace herdcalc {

namespace {

constexpr int kDays = static_cast<int>(InputKey::NoDays);
constexpr int kGain = static_cast<int>(InputKey::adg);
constexpr int kPrice = static_cast<int>(InputKey::sellPrice);
constexpr int kMisc = static_cast<int>(InputKey::misc);

std::chrono::sys_days daysOf(const CalendarDate& date) {
    return std::chrono::year_month_day{std::chrono::year{date.year},
                                       std::chrono::month{static_cast<unsigned>(date.month)},
                                       std::chrono::day{static_cast<unsigned>(date.day)}};
}

CalendarDate dateOf(std::chrono::sys_days days) {
    const std::chrono::year_month_day ymd{days};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

// The value between two points, linear by day.
double between(double a, double b, int dayInto, int daysAcross) {
    // Two points on the same day leave nothing to divide by, so the first one's value stands.
    if (daysAcross <= 0) return a;
    return a + (b - a) * (static_cast<double>(dayInto) / daysAcross);
}

} // namespace

// ---- Periods -------------------------------------------------------------------------

std::vector<GrazingPeriod> casePeriods(const TInputSet& inputs, Ranges ranges) {
    const BudgetValues values = budgetValues(inputs, ranges);
    return {{static_cast<int>(values[kDays]), values[kGain], 0}};
}

std::vector<GrazingPeriod> decliningGainPeriods(const TInputSet& inputs, Ranges ranges) {
    const BudgetValues values = budgetValues(inputs, ranges);
    const int days = static_cast<int>(values[kDays]);
    const double gain = values[kGain];
    const int first = (days + 1) / 2;
    const int second = days - first;
    // With a single day or none there is no second half to divide by, so the case's one period is
    // kept.
    if (second == 0) return {{days, gain, 0}};
    const double total = days * gain;
    return {{first, (total * 2 / 3) / first, 0}, {second, (total / 3) / second, 0}};
}

std::vector<GrazingPeriod> periodsInForce(const SeasonSettings& settings, const TInputSet& inputs,
                                          Ranges ranges) {
    switch (settings.periodsFrom) {
    case PeriodsFrom::Case:
        return casePeriods(inputs, ranges);
    case PeriodsFrom::DecliningGain:
        return decliningGainPeriods(inputs, ranges);
    case PeriodsFrom::Own:
        break;
    }
    std::vector<GrazingPeriod> periods;
    // Periods without days are dropped before seasonProblem sees them, so an unused one's gain or
    // cost raises no complaint.
    for (const GrazingPeriod& period : settings.own)
        if (period.days > 0) periods.push_back(period);
    return periods;
}

// Returns the first problem found, or none. The later steps count on these checks: real dates, at
// least one day, index values above 0 to divide by, and at least one quoted price for the strip.
std::optional<std::string> seasonProblem(const SeasonSettings& settings,
                                         const std::vector<GrazingPeriod>& periods) {
    if (!isValidDate(settings.start)) return "The start date is not a date.";
    int days = 0;
    for (const GrazingPeriod& period : periods) {
        // A NaN passes every "less than 0" test, so the finite checks are needed as well.
        if (period.days < 0 || period.dailyGain < 0 || period.extraCost < 0 ||
            !std::isfinite(period.dailyGain) || !std::isfinite(period.extraCost))
            return "A grazing period's days, daily gain and extra cost are 0 or more.";
        days += period.days;
    }
    if (days == 0) return "No grazing period has any days: give the first period its days.";
    if (days > kMostSeasonDays)
        return "The grazing periods add up to " + std::to_string(days) +
               " days; a season has at most 365.";
    if (settings.prices == SalePrices::SeasonalIndex) {
        // Written as "not within" so that a NaN, which fails both comparisons, is refused too.
        for (double value : settings.index)
            if (!(value >= kLeastIndex && value <= kMostIndex))
                return "Each month's index lies between 0.01 and 10.";
    } else {
        if (std::none_of(settings.futures.begin(), settings.futures.end(),
                         [](double price) { return price > 0; }))
            return "No futures month is quoted: type at least one price, or use the seasonal "
                   "index.";
    }
    return std::nullopt;
}

// ---- Dates and prices by date -------------------------------------------------------

bool isValidDate(const CalendarDate& date) {
    // The ranges come first because the calendar types hold month and day in a small unsigned
    // number, which a negative or large value would not survive; ok() then refuses days such as 31
    // April.
    if (date.year < 1900 || date.year > 9999) return false;
    if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31) return false;
    return std::chrono::year_month_day{std::chrono::year{date.year},
                                       std::chrono::month{static_cast<unsigned>(date.month)},
                                       std::chrono::day{static_cast<unsigned>(date.day)}}
        .ok();
}

CalendarDate addDays(const CalendarDate& date, int days) {
    return dateOf(daysOf(date) + std::chrono::days{days});
}

int daysFrom(const CalendarDate& from, const CalendarDate& to) {
    return static_cast<int>((daysOf(to) - daysOf(from)).count());
}

// Takes each month's index as its value on the 15th and draws a straight line between neighbours,
// across the year's end too: 10 January lies 26 of the 31 days from December's point to January's.
double seasonalIndexOn(const std::array<double, 12>& index, const CalendarDate& date) {
    // The mid-month points on either side of the date.
    int year = date.year;
    int month = date.month;
    if (date.day < 15) {
        month -= 1;
        if (month == 0) {
            month = 12;
            year -= 1;
        }
    }
    const CalendarDate from{year, month, 15};
    const CalendarDate to =
        month == 12 ? CalendarDate{year + 1, 1, 15} : CalendarDate{year, month + 1, 15};
    return between(index[static_cast<size_t>(from.month - 1)],
                   index[static_cast<size_t>(to.month - 1)], daysFrom(from, date),
                   daysFrom(from, to));
}

// The last Thursday of the month, but in November the third: 20 November in 2025, not the 27th.
CalendarDate contractExpiry(int year, int month) {
    using namespace std::chrono;
    const auto m = std::chrono::month{static_cast<unsigned>(month)};
    if (month == 11)
        return dateOf(sys_days{year_month_weekday{std::chrono::year{year}, m, Thursday[3]}});
    return dateOf(sys_days{year_month_weekday_last{std::chrono::year{year}, m, Thursday[last]}});
}

// The contract's first expiry on or after the start date: one that expired earlier in the start's
// year is taken from the next year, while one expiring on the start date itself still counts.
CalendarDate quotedContract(const SeasonSettings& settings, size_t i) {
    CalendarDate expiry = contractExpiry(settings.start.year, kFeederContractMonths.at(i));
    if (daysFrom(settings.start, expiry) < 0)
        expiry = contractExpiry(settings.start.year + 1, kFeederContractMonths.at(i));
    return expiry;
}

// The futures price on a date, on straight lines between the quoted expiries: with 250 on day 20
// and 256 on day 50, day 30 gives 252. Before the first expiry and after the last the nearest
// quote holds unchanged; with no quotes there is no price.
std::optional<double> futuresOn(const SeasonSettings& settings, const CalendarDate& date) {
    struct Quote {
        int day; // from the start
        double price;
    };
    std::vector<Quote> quotes;
    for (size_t i = 0; i < kFeederContractMonths.size(); ++i) {
        // A price of 0 means the month is not quoted, so the line runs past it to the next quoted
        // month.
        if (!(settings.futures[i] > 0)) continue;
        quotes.push_back(
            {daysFrom(settings.start, quotedContract(settings, i)), settings.futures[i]});
    }
    if (quotes.empty()) return std::nullopt;
    // Contract months that have moved to the next year come after the others, so the order of the
    // list is not the order in time.
    std::sort(quotes.begin(), quotes.end(),
              [](const Quote& a, const Quote& b) { return a.day < b.day; });
    const int day = daysFrom(settings.start, date);
    if (day <= quotes.front().day) return quotes.front().price;
    for (size_t i = 1; i < quotes.size(); ++i)
        if (day <= quotes[i].day)
            return between(quotes[i - 1].price, quotes[i].price, day - quotes[i - 1].day,
                           quotes[i].day - quotes[i - 1].day);
    return quotes.back().price;
}

// The extra sale value per lb gained: 600 lb at 2.00 is 1200 and 700 lb at 1.90 is 1330, so the
// gain is worth 1.30 per lb, below either price. None where no weight was gained.
std::optional<double> valueOfGain(double weight1, double price1, double weight2, double price2) {
    if (!(weight2 > weight1)) return std::nullopt;
    return (weight2 * price2 - weight1 * price1) / (weight2 - weight1);
}

// ---- The season's budget -----------------------------------------------------------------

SeasonBudget::SeasonBudget(const SeasonSettings& settings,
                           const std::vector<GrazingPeriod>& periods, const TInputSet& inputs,
                           PriceSlide slide, Ranges ranges)
    : m_start(settings.start), m_values(budgetValues(inputs, ranges)),
      m_caseSalesWeight(salesWeightOf(m_values)), m_slide(slide),
      m_caseDay(static_cast<int>(m_values[kDays])),
      m_strip(settings.prices == SalePrices::FuturesStrip) {
    // m_values must be declared ahead of the case's weight and day in the class, as members are
    // initialised in the order declared and both are read from it.
    for (const GrazingPeriod& period : periods)
        m_lastDay += std::max(0, period.days);
    // The cap bounds the tables below, whose index is the day and which hold day 0 as well as the
    // last.
    m_lastDay = std::min(m_lastDay, kMostSeasonDays);
    const auto days = static_cast<size_t>(m_lastDay) + 1;
    m_gain.assign(days, 0);
    // Day 0 keeps this first period's gain, since an average over no days cannot be taken.
    m_dailyGain.assign(days, periods.empty() ? m_values[kGain] : periods.front().dailyGain);
    m_supplement.assign(days, 0);
    m_priceOfDate.assign(days, 1);

    // Gain and supplement: the periods before in whole, the current one so far.
    double gainBefore = 0;
    double supplementBefore = 0;
    int periodStart = 0;
    bool oneGain = true;
    for (const GrazingPeriod& period : periods) {
        oneGain = oneGain && period.dailyGain == periods.front().dailyGain;
        const int end = std::min(m_lastDay, periodStart + std::max(0, period.days));
        for (int t = periodStart + 1; t <= end; ++t) {
            const auto i = static_cast<size_t>(t);
            const int into = t - periodStart;
            // The average daily gain below is this total over the days so far: after 50 days at
            // 2.0 and 25 at 1.0 it is 125 / 75, about 1.67.
            m_gain[i] = gainBefore + into * period.dailyGain;
            m_supplement[i] = supplementBefore + into * period.extraCost;
            // While every day so far had one gain the budget takes it as it
            // is (so one period of the case's gain is the case, bit for bit).
            m_dailyGain[i] = oneGain ? period.dailyGain : m_gain[i] / t;
        }
        gainBefore += period.days * period.dailyGain;
        supplementBefore += period.days * period.extraCost;
        // The next period begins where this one was cut off, so once the last day is reached the
        // remaining periods add no days.
        periodStart = end;
    }

    if (m_strip) {
        for (int t = 0; t <= m_lastDay; ++t) {
            const double futures = futuresOn(settings, dateOf(t)).value_or(0);
            // Futures and basis are in $/cwt and the table in $/lb, hence the 100; a basis below
            // minus the futures price stops at 0.
            m_priceOfDate[static_cast<size_t>(t)] = std::max(0.0, futures + settings.basis) / 100;
        }
    } else {
        // Each day's index is taken relative to the case's day, so the factor there is exactly 1
        // and the case's selling price holds on its own day, even when that day lies beyond the
        // season.
        const double atCaseDay = seasonalIndexOn(settings.index, dateOf(m_caseDay));
        for (int t = 0; t <= m_lastDay; ++t)
            m_priceOfDate[static_cast<size_t>(t)] =
                seasonalIndexOn(settings.index, dateOf(t)) / atCaseDay;
    }
}

// With the seasonal index the table holds factors of the selling price; with the strip it holds
// prices. If the strip gives 2.50 for the day and the case's price is 2.00, a draw of 2.20 gives
// 2.75.
double SeasonBudget::datePrice(int day, double sellPrice) const {
    const double ofDate = m_priceOfDate.at(static_cast<size_t>(day));
    if (!m_strip) return sellPrice * ofDate;
    // The strip gives the case's cash price; a draw moves it by its own
    // price's share of the case's (or by its difference from a price of 0).
    const double casePrice = m_values[kPrice];
    if (sellPrice == casePrice) return ofDate;
    if (casePrice > 0) return ofDate * (sellPrice / casePrice);
    return std::max(0.0, ofDate + (sellPrice - casePrice));
}

// Rebuilds a set of budget values, the case's own or a draw's, as if sold on the given day. Days
// and gain are set before the price, because the slide needs the weight that follows from them.
BudgetValues SeasonBudget::valuesOn(int day, const BudgetValues& drawn) const {
    const auto i = static_cast<size_t>(day);
    BudgetValues values = drawn;
    values[kDays] = day;
    // A draw's daily gain scales every period's gain alike.
    const double caseGain = m_values[kGain];
    // A case gain of 2.0 averaging 1.5 by this day turns a draw of 2.2 into 1.65. An undisturbed
    // gain takes the table's value without rounding, and a case gain of 0 gives no share to scale
    // by, so the table's value stands.
    values[kGain] = drawn[kGain] == caseGain || !(caseGain > 0)
                        ? m_dailyGain.at(i)
                        : drawn[kGain] * (m_dailyGain.at(i) / caseGain);
    values[kMisc] = drawn[kMisc] + m_supplement.at(i);
    double price = datePrice(day, drawn[kPrice]);
    // The slide counts from the case's own sales weight. At 10 $/cwt per 100 lb, cattle 50 lb
    // heavier lose 0.05 per lb and lighter ones gain likewise; the price stops at 0.
    if (m_slide.active()) {
        const double weight = salesWeightOf(values);
        if (weight != m_caseSalesWeight)
            price = std::max(0.0, price - ((m_slide.perCwtPer100Lb / 100) *
                                           ((weight - m_caseSalesWeight) / 100)));
    }
    values[kPrice] = price;
    return values;
}

// ---- The season's figures -------------------------------------------------------------------

namespace {

// Value and cost per lb of the weight put on between two days. Cost is the part of the extra sale
// value that did not reach the net return: 130 more in sales and 30 more in net return over 100 lb
// make a cost of 1.00 against a value of 1.30.
GainMargin marginBetween(const SeasonFigures& f, int from, int to) {
    const auto a = static_cast<size_t>(from);
    const auto b = static_cast<size_t>(to);
    GainMargin margin;
    margin.value = valueOfGain(f.payWeight[a], f.pricePerLb[a], f.payWeight[b], f.pricePerLb[b]);
    // A value exists only if weight was gained, so the division below cannot be by 0.
    if (margin.value) {
        const double weight = f.payWeight[b] - f.payWeight[a];
        const double saleValue =
            f.payWeight[b] * f.pricePerLb[b] - f.payWeight[a] * f.pricePerLb[a];
        margin.cost = (saleValue - (f.netReturn[b] - f.netReturn[a])) / weight;
    }
    return margin;
}

} // namespace

// Positive where selling on this day returns more than on the case's day; none when the case's day
// lies outside the season.
std::optional<double> SeasonFigures::waitingFor(int day) const {
    if (!caseDay) return std::nullopt;
    return netReturn.at(static_cast<size_t>(day)) - netReturn.at(static_cast<size_t>(*caseDay));
}

// Needs a last day of at least 1, since the best and marginal days start at day 1 and always get a
// row. The day-by-day figures are filled first, as the margins, marks and rows are all read from
// them.
SeasonFigures seasonFigures(const SeasonBudget& budget) {
    SeasonFigures f;
    f.lastDay = budget.lastDay();
    const auto days = static_cast<size_t>(f.lastDay) + 1;
    f.netReturn.resize(days);
    f.payWeight.resize(days);
    f.pricePerLb.resize(days);
    for (int t = 0; t <= f.lastDay; ++t) {
        const BudgetValues values = budget.valuesOn(t);
        const auto i = static_cast<size_t>(t);
        f.netReturn[i] = netReturnOfValues(values);
        f.payWeight[i] = salesWeightOf(values);
        f.pricePerLb[i] = values[kPrice];
    }
    f.daily.reserve(days - 1);
    // Ends as the last day whose net return is no lower than the day before's. It can differ from
    // the best day when returns fall and later recover in part.
    f.marginalDay = 1;
    f.bestDay = 1;
    for (int t = 1; t <= f.lastDay; ++t) {
        const auto i = static_cast<size_t>(t);
        f.daily.push_back(marginBetween(f, t - 1, t));
        // Only a strictly higher return moves the best day, so the earliest of equal days is kept.
        if (f.netReturn[i] > f.netReturn[static_cast<size_t>(f.bestDay)]) f.bestDay = t;
        // The day's gain brings at least what it costs: selling before it
        // would be early.
        if (f.netReturn[i] >= f.netReturn[i - 1]) f.marginalDay = t;
        // A return of 0 counts as no loss, so the two days differ and a - b is never 0. The
        // crossing is a fraction of a day: -6 on day 40 and 2 on day 41 give 40.75. One between
        // day 0 and day 1 is not listed.
        if (t > 1 && (f.netReturn[i] < 0) != (f.netReturn[i - 1] < 0)) {
            const double a = f.netReturn[i - 1];
            const double b = f.netReturn[i];
            f.breakevens.push_back((t - 1) + a / (a - b));
        }
    }
    if (budget.caseDay() >= 1 && budget.caseDay() <= f.lastDay) f.caseDay = budget.caseDay();

    // Finds the day's row or adds it, then joins the mark to those it has, so a day that is both
    // best and last shows once with both marks. The weekly rows pass 0 and only need to exist.
    auto mark = [&f](int day, unsigned what) {
        auto row = std::find_if(f.rows.begin(), f.rows.end(),
                                [day](const SeasonRow& r) { return r.day == day; });
        if (row == f.rows.end()) {
            SeasonRow added;
            added.day = day;
            row = f.rows.insert(f.rows.end(), added);
        }
        row->marks |= what;
    };
    for (int t = 7; t <= f.lastDay; t += 7)
        mark(t, 0);
    if (f.caseDay) mark(*f.caseDay, CaseDayMark);
    mark(f.bestDay, BestDayMark);
    mark(f.marginalDay, MarginalDayMark);
    mark(f.lastDay, LastDayMark);
    // Marked days were added after the weekly ones, so the rows are put in day order here, before
    // their figures are filled in.
    std::sort(f.rows.begin(), f.rows.end(),
              [](const SeasonRow& a, const SeasonRow& b) { return a.day < b.day; });
    for (SeasonRow& row : f.rows) {
        const auto i = static_cast<size_t>(row.day);
        row.date = budget.dateOf(row.day);
        row.payWeight = f.payWeight[i];
        row.pricePerLb = f.pricePerLb[i];
        row.netReturn = f.netReturn[i];
        // The margin over the seven days up to the row, or since day 0 for a row in the first
        // week.
        row.week = marginBetween(f, std::max(0, row.day - 7), row.day);
    }
    return f;
}

Season seasonOf(const SeasonSettings& settings, const TInputSet& inputs, PriceSlide slide,
                Ranges ranges) {
    Season season;
    season.periods = periodsInForce(settings, inputs, ranges);
    season.problem = seasonProblem(settings, season.periods);
    if (!season.problem)
        season.figures =
            seasonFigures(SeasonBudget(settings, season.periods, inputs, slide, ranges));
    return season;
}

// Counts, over the run's draws, how often a sale on the case's day and on the best day loses
// money. The best day is the one already chosen in figures, not chosen anew for each draw, and
// both days are judged on the same draws.
std::optional<SeasonRisk> seasonRisk(const SeasonBudget& budget, const SeasonFigures& figures,
                                     const RiskSettings& settings,
                                     const std::function<bool(int64_t done)>& keepGoing) {
    constexpr int64_t kDrawsBetweenChecks = 4096;
    int64_t done = 0;
    int64_t lossesAtCaseDay = 0;
    int64_t lossesAtBestDay = 0;
    const bool caseDay = figures.caseDay.has_value();
    const bool finished = visitDraws(settings, [&](const BudgetValues& drawn) {
        // Asked before the first draw and then every 4096; returning false makes visitDraws stop
        // and return false, so a cancelled run gives no result instead of a partial one.
        if (done % kDrawsBetweenChecks == 0 && keepGoing && !keepGoing(done)) return false;
        ++done;
        if (caseDay && budget.netReturnOn(*figures.caseDay, drawn) < 0) ++lossesAtCaseDay;
        if (budget.netReturnOn(figures.bestDay, drawn) < 0) ++lossesAtBestDay;
        return true;
    });
    if (!finished || done == 0) return std::nullopt;
    SeasonRisk risk;
    risk.draws = done;
    if (caseDay)
        risk.lossAtCaseDay = static_cast<double>(lossesAtCaseDay) / static_cast<double>(done);
    risk.lossAtBestDay = static_cast<double>(lossesAtBestDay) / static_cast<double>(done);
    return risk;
}

} // namespace herdcalc
