// A lot's closeout as extension closeout forms have it (head, weights, gain,
// costs by category, cost of gain, breakeven, revenue, net return), the
// lot's actual budget inputs derived from its events, and the difference
// from the plan it was bought on split into the part of each input. An open
// lot's closeout is projected: its events so far and the plan for the rest.
#pragma once

#include "budget.h"
#include "lot.h"
#include "resulttext.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace herdcalc {

// The cost lines of a closeout, in the form's order: the cattle first,
// then the costs of the gain.
enum class CloseoutCost {
    Cattle,
    BuyingCommission,
    FreightIn,
    Processing,
    Treatments,
    Pasture,
    VetMedicine,
    SaltMinerals,
    FeedSupplement,
    Fuel,
    Labor,
    Fencing,
    Tax,
    Transport,
    InterestPaid,
    Miscellaneous,
    Other,
    SaleCommission,
    FreightOut,
};
constexpr int kCloseoutCosts = 19;
std::string_view closeoutCostName(CloseoutCost line);
// The cattle and their buying commission are the cattle's cost; every
// other line is a cost of the gain.
bool isCattleCost(CloseoutCost line);

// What the projection of an open lot took from the plan.
struct ProjectedSale {
    double head = 0;         // to sell
    double extraDead = 0;    // deaths the plan still expects
    CalendarDate date{};     // the plan's sale day
    int daysLeft = 0;        // from the day the projection is made
    double weight = 0;       // lb a head, pay weight
    double pricePerLb = 0;   // the plan's
    int64_t costsToCome = 0; // cents: the plan's costs not yet paid, sale costs included
};

struct Closeout {
    bool projected = false;
    // Head counts are whole for a closed lot; a projection's expected
    // deaths make them fractional.
    double headIn = 0;
    double headOut = 0;
    double headDead = 0;
    double headTreated = 0;
    double days = 0;                             // head-weighted, from purchase to each draft
    double weightIn = 0;                         // lb, pay weight of every head bought
    double weightOut = 0;                        // lb, pay weight of every head sold or transferred
    double purchaseShrink = 0;                   // %, head-weighted over the purchases
    double saleShrink = 0;                       // %, head-weighted over the drafts
    CalendarDate purchased{};                    // the first purchase
    CalendarDate ended{};                        // the last draft (projected: the plan's sale day)
    std::array<int64_t, kCloseoutCosts> costs{}; // cents
    std::array<bool, kCloseoutCosts> costProjected{};
    int64_t revenue = 0; // cents, the drafts' value at their prices
    std::optional<ProjectedSale> projection;

    double deathLossPercent() const;
    double treatedPercent() const;
    double payWeightInPerHead() const;
    double payWeightOutPerHead() const;
    double gainPerHead() const;  // a head sold
    double dailyGain() const;    // pay to pay, lb a day
    double poundsGained() const; // weight out less weight in
    int64_t costsButCattle() const;
    int64_t totalCost() const;
    int64_t netReturn() const;
    // Per head in; per cwt of gain (none without gain).
    double perHeadIn(int64_t cents) const;
    std::optional<double> perCwtOfGain(int64_t cents) const;
    std::optional<double> costOfGain() const;      // $ a lb gained
    std::optional<double> breakevenPerCwt() const; // $ a cwt of weight out
    std::optional<double> netPerHeadSold() const;
    std::optional<double> returnOnInvestment() const; // %, net return over total cost
};

// The closeout of a lot's events. A closed lot's is its record; an open
// lot's is projected as of the given day: its events so far, then the plan
// for the rest (the days left to the plan's sale day, gain from the last
// weigh-up at the plan's daily gain, the plan's prices, deaths and costs
// still to come).
Closeout closeoutOf(const Lot& lot, const std::vector<LotEvent>& events, const CalendarDate& asOf);

// ---- The closeout's table --------------------------------------------------------

enum class CloseoutFigure {
    HeadIn,
    HeadOut,
    HeadDead,
    DeathLoss,
    HeadTreated,
    Treated,
    Days,
    PayWeightIn,
    PayWeightOut,
    GainPerHead,
    DailyGain,
    PoundsGained,
    CostsButCattle,
    CostOfGain,
    TotalCost,
    CostPerHead,
    Breakeven,
    Revenue,
    NetReturn,
    NetPerHeadIn,
    NetPerHeadSold,
    ReturnOnInvestment,
};
constexpr int kCloseoutFigures = 22;

// One row of the closeout as the window, the page and the CSV show it:
// the value (none where it cannot be had: no gain, no head sold), its text
// under the regional settings, and whether the plan gave it.
struct CloseoutRow {
    std::string label;
    std::string unit; // of the value: "head", "%", "lb", "$", "$/lb", "$/cwt"
    std::optional<double> value;
    std::string text;
    bool projected = false;
};
std::vector<CloseoutRow> closeoutRows(const Closeout& closeout, const TRegionalSettings& regional);

// One cost line: the lot's total, per head in and per cwt of gain.
struct CloseoutCostRow {
    CloseoutCost line;
    int64_t total = 0; // cents
    double perHeadIn = 0;
    std::optional<double> perCwtOfGain;
    bool projected = false;
};
// The lines that hold an amount, in the form's order.
std::vector<CloseoutCostRow> closeoutCostRows(const Closeout& closeout);

// The line that says what a projection took from the plan.
std::string projectionText(const Closeout& closeout, const TRegionalSettings& regional);

// ---- Against the plan ------------------------------------------------------------

// The lot's own 22 inputs as the budget takes them, each taken to its
// input's steps and brought into today's ranges.
struct ActualInputs {
    TInputSet positions{};
    // Inputs whose actual value lay beyond today's ranges and were taken at
    // their limit.
    std::array<bool, kInputCount> beyondRange{};
    // Inputs no event records, taken from the plan (depreciation).
    std::array<bool, kInputCount> fromPlan{};
};
ActualInputs actualInputs(const Closeout& closeout, const LotPlan& plan);

// The plan and the lot side by side, both run through the budget in
// today's ranges (the plan first brought into its own), and the difference
// of the net return per head split into the part of each input: the plan's
// inputs changed to the actual ones one at a time in key order, each part
// the change of the net return per head in cents as shown, so that the
// parts add up to the whole difference to the cent.
struct PlanComparison {
    TInputSet plan{};
    TInputSet actual{};
    TBudgetResults planResults;
    TBudgetResults actualResults;
    int64_t planNetCents = 0;   // per head, as shown
    int64_t actualNetCents = 0; // per head, as shown
    std::array<int64_t, kInputCount> parts{};
    int64_t difference() const { return actualNetCents - planNetCents; }
    // A result's difference, actual less plan (texts: resultValueText).
    double resultDifference(int resultIndex) const {
        return actualResults[resultIndex] - planResults[resultIndex];
    }
};
PlanComparison compareWithPlan(const LotPlan& plan, const TInputSet& actual);

// A money value in whole cents as its text shows it (18 significant digits,
// halves away from zero).
int64_t centsAsShown(double value);

// The sentence that leads the difference: "This lot made $41.20 a head less
// than planned: the sale price cost $63.10, gain added $28.40, death loss
// cost $12.70, costs added $6.20." (a projection: "is on course to make").
std::string differenceSentence(const PlanComparison& comparison, bool projected,
                               const TRegionalSettings& regional);
// The order the parts were taken in, as the page states it.
std::string differenceOrderText();

} // namespace herdcalc
