/*
 * Turns a cattle lot's events into a closeout in cents, pounds and head, then into table rows,
 * budget inputs and a sentence comparing the lot with its plan. closeoutOf sorts the events and
 * folds them through addEvent into a Closeout and a Tally of head-weighted sums; project then adds
 * the expected sale of the cattle still on hand to both, and the averages over head sold are taken
 * last. actualInputs reads the finished Closeout back into input positions. compareWithPlan runs
 * plan and actual positions through the budget, and differenceSentence puts its parts into words.
 */
#include "closeout.h"

#include "decimal.h"
#include "season.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace herdcalc {

namespace {

using C = CloseoutCost;
using K = InputKey;

// Indexed by the number of a CloseoutCost, so the names must stand in that enum's order. A name
// left out would still compile and leave an empty one at the end.
constexpr std::array<std::string_view, kCloseoutCosts> kCostNames = {
    "Cattle",
    "Buying commission",
    "Freight in",
    "Processing",
    "Treatments",
    "Pasture",
    "Vet and medicine",
    "Salt and minerals",
    "Feed and supplement",
    "Fuel",
    "Labor",
    "Fencing",
    "Tax",
    "Transport",
    "Interest paid",
    "Miscellaneous",
    "Other",
    "Sale commission",
    "Freight out",
};
// addEvent finds a Cost event's line by adding its category to C::Pasture. The assertion compares
// one pair, so the order of the categories in between still has to be kept alike by hand.
static_assert(static_cast<int>(C::Pasture) + static_cast<int>(CostCategory::Other) ==
                  static_cast<int>(C::Other),
              "a cost event's category is its line from Pasture on");

// Where the budget takes each cost line: the input, the lines it gathers
// (the first takes a projection's costs still to come), and whether it is
// an amount a head or the herd's.
struct CostInput {
    K key;
    std::vector<C> lines;
    bool perHead;
};
// Shared by topUpCosts and actualInputs, so that both assign a cost to the same input. Pasture,
// interest, sale commission and outgoing freight are absent because their amounts need formulas of
// their own, written out where they are used.
const std::vector<CostInput>& costInputs() {
    static const std::vector<CostInput> table = {
        {K::tax, {C::Tax}, true},
        {K::vet, {C::VetMedicine, C::Processing, C::Treatments}, true},
        {K::salt, {C::SaltMinerals}, true},
        {K::transToPast, {C::FreightIn, C::Transport}, true},
        {K::misc, {C::Miscellaneous, C::FeedSupplement, C::Other}, true},
        {K::fence, {C::Fencing}, false},
        {K::fuel, {C::Fuel}, false},
        {K::labor, {C::Labor}, false},
    };
    return table;
}

int64_t sumOf(const Closeout& c, const std::vector<C>& lines) {
    int64_t sum = 0;
    for (C line : lines)
        sum += c.costs[static_cast<size_t>(line)];
    return sum;
}

int64_t& costOf(Closeout& c, C line) {
    return c.costs[static_cast<size_t>(line)];
}

// The lot's events added up, with what the projection needs besides.
struct Tally {
    double purchaseHeadDays = 0; // head x day of purchase, from the lot's start
    double draftHeadDays = 0;    // head x day of draft
    double purchaseShrinkSum = 0;
    double saleShrinkSum = 0;
    // Starts at 0, so events dated before the lot's start do not pull it below the start day.
    int lastEventDay = 0;
    std::optional<LotEvent> lastWeighUp;
    CalendarDate lastPurchase{};
};

void addPurchase(Closeout& c, Tally& t, const LotEvent& e, int day) {
    // Zero head marks the first purchase, so this test has to come before the head is added.
    if (c.headIn == 0) c.purchased = e.date;
    t.lastPurchase = e.date;
    c.headIn += static_cast<double>(e.head);
    // Weights are in hundredths of a pound, so dividing by 100 gives pounds.
    c.weightIn += static_cast<double>(totalWeight(e)) / 100;
    // 60 head on day 0 and 40 on day 10 make 400 head-days, which over 100 head is a mean purchase
    // day of 4.
    t.purchaseHeadDays += static_cast<double>(e.head) * day;
    t.purchaseShrinkSum += static_cast<double>(e.head) * static_cast<double>(e.shrink) / 100;
    costOf(c, C::Cattle) += valueCents(e);
    costOf(c, C::BuyingCommission) += commissionCents(e);
}

void addDraft(Closeout& c, Tally& t, const LotEvent& e, int day) {
    c.headOut += static_cast<double>(e.head);
    c.weightOut += static_cast<double>(totalWeight(e)) / 100;
    t.draftHeadDays += static_cast<double>(e.head) * day;
    t.saleShrinkSum += static_cast<double>(e.head) * static_cast<double>(e.shrink) / 100;
    c.revenue += valueCents(e);
    costOf(c, C::SaleCommission) += commissionCents(e);
    costOf(c, C::FreightOut) += e.freight;
    // Overwritten by each draft, so the last one in the order of sortEvents sets the end.
    c.ended = e.date;
}

void addEvent(Closeout& c, Tally& t, const LotEvent& e, int day) {
    // Events of every kind count here, so that project cannot place its sale before something
    // already recorded.
    t.lastEventDay = std::max(t.lastEventDay, day);
    switch (e.kind) {
    case EventKind::Purchase:
        return addPurchase(c, t, e, day);
    case EventKind::FreightIn:
        costOf(c, C::FreightIn) += e.cost;
        return;
    case EventKind::Processing:
        costOf(c, C::Processing) += e.cost;
        return;
    case EventKind::Treatment:
        // Adds the head of each treatment, so an animal treated twice counts twice.
        c.headTreated += static_cast<double>(e.head);
        costOf(c, C::Treatments) += e.cost;
        return;
    case EventKind::Cost:
        costOf(c, static_cast<C>(static_cast<int>(C::Pasture) + static_cast<int>(e.category))) +=
            e.cost;
        return;
    case EventKind::Death:
        c.headDead += static_cast<double>(e.head);
        return;
    case EventKind::WeighUp:
        t.lastWeighUp = e;
        return;
    case EventKind::SaleDraft:
    case EventKind::Transfer:
        return addDraft(c, t, e, day);
    }
}

int64_t roundedCents(double dollars) {
    return centsAsShown(dollars);
}

// The plan's purchase, for an open lot that has none yet.
LotEvent plannedPurchase(const Lot& lot, const TInputSet& plan) {
    // Converts positions into an event's finer units: whole pounds to hundredths, cents a pound to
    // hundredths of a cent, tenths of a percent to hundredths. 500 lb, 1.50 dollars and 3 percent
    // are positions 500, 150 and 30 and become 50000, 15000 and 300.
    LotEvent e;
    e.kind = EventKind::Purchase;
    e.date = lot.start;
    e.head = plan.NoHead;
    e.weightForm = WeightForm::Average;
    e.weight = static_cast<int64_t>(plan.PurchWt) * 100;
    e.priceUnit = PriceUnit::PerLb;
    e.price = static_cast<int64_t>(plan.purchPrice) * 100;
    e.shrink = static_cast<int64_t>(plan.PurchShrink) * 10;
    return e;
}

// The plan's costs for the lot that its events have not paid yet go onto
// the first line of their input.
void topUpCosts(Closeout& c, const BudgetValues& v, const TBudgetResults& planResults,
                ProjectedSale& sale) {
    auto topUp = [&](C line, int64_t paid, double planned) {
        // A plan of 1200 dollars with 900 paid adds 300 and marks the line projected. With 1300
        // paid nothing happens: an overrun is not set against other costs still to come.
        const int64_t due = roundedCents(planned) - paid;
        if (due <= 0) return;
        costOf(c, line) += due;
        c.costProjected[static_cast<size_t>(line)] = true;
        sale.costsToCome += due;
    };
    // The plan's costs a head apply to all cattle bought, those already sold or dead included.
    const double head = c.headIn;
    auto value = [&v](K key) { return v[static_cast<size_t>(key)]; };
    topUp(C::Pasture, costOf(c, C::Pasture), value(K::pastChg) / 30.0 * value(K::NoDays) * head);
    topUp(C::InterestPaid, costOf(c, C::InterestPaid), planResults.oppCost * head);
    // The paid amount sums the input's whole group of lines, so processing and treatment bills
    // count against the planned vet cost. Amounts for the herd are not multiplied by head. Planned
    // depreciation is not added, as the cost lines have no place for it.
    for (const CostInput& input : costInputs())
        topUp(input.lines.front(), sumOf(c, input.lines),
              input.perHead ? value(input.key) * head : value(input.key));
}

// Needs headIn above zero, purchaseShrink already set and some cattle left, which closeoutOf sees
// to. Books the rest of the lot as one more draft in both Closeout and Tally.
void project(Closeout& c, Tally& t, const Lot& lot, const CalendarDate& asOf) {
    const TInputSet plan = clampedToRanges(lot.plan.positions, lot.plan.ranges);
    const BudgetValues v = budgetValues(plan, Ranges::Today);
    auto value = [&v](K key) { return v[static_cast<size_t>(key)]; };
    const double onHand = c.headIn - c.headOut - c.headDead;
    const double purchaseDay = t.purchaseHeadDays / c.headIn;
    const int fromDay = std::max(daysFrom(lot.start, asOf), t.lastEventDay);
    // With a mean purchase day of 4 and 150 planned days the sale falls on day 154; if fromDay is
    // already 160 it falls on day 160 with no days left.
    const int saleDay =
        std::max(static_cast<int>(std::lround(purchaseDay + value(K::NoDays))), fromDay);

    ProjectedSale sale;
    sale.daysLeft = saleDay - fromDay;
    sale.date = addDays(lot.start, saleDay);
    // The planned death loss is prorated over the days left and capped at the full rate: 100 head
    // at 2 percent with 75 of 150 days to go lose 1 head. The result is not rounded to whole
    // animals.
    sale.extraDead = onHand * value(K::deathLoss) * std::min(1.0, sale.daysLeft / value(K::NoDays));
    sale.head = onHand - sale.extraDead;
    // Without a usable weigh-up the gain starts from the mean shrunk purchase weight on the mean
    // purchase day.
    double fromWeight = c.weightIn / c.headIn * (1.0 - c.purchaseShrink / 100);
    double fromDayOfWeight = purchaseDay;
    // A weigh-up older than the last purchase would leave out the cattle bought since, so it is
    // not used.
    if (t.lastWeighUp && daysFrom(t.lastPurchase, t.lastWeighUp->date) >= 0) {
        fromWeight = static_cast<double>(totalWeight(*t.lastWeighUp)) / 100 /
                     static_cast<double>(t.lastWeighUp->head);
        fromDayOfWeight = daysFrom(lot.start, t.lastWeighUp->date);
    }
    // Shrink applies to the gain alone, as in salesWeightOf. From 600 lb with 50 days at 2 lb and
    // 3 percent shrink: 600 + 0.97 * 2 * 50 = 697 lb.
    sale.weight =
        fromWeight + (1.0 - value(K::SaleShrink)) * value(K::adg) * (saleDay - fromDayOfWeight);
    sale.pricePerLb = value(K::sellPrice);

    const int64_t saleValue = roundedCents(sale.head * sale.weight * sale.pricePerLb);
    const int64_t commission =
        roundedCents(static_cast<double>(saleValue) / 100 * value(K::saleComm));
    const int64_t freight = roundedCents(sale.head * value(K::transToSell));
    c.revenue += saleValue;
    costOf(c, C::SaleCommission) += commission;
    costOf(c, C::FreightOut) += freight;
    c.costProjected[static_cast<size_t>(C::SaleCommission)] = true;
    c.costProjected[static_cast<size_t>(C::FreightOut)] = true;
    // This assignment starts the sum and topUpCosts adds to it, so the call has to follow.
    sale.costsToCome = commission + freight;
    topUpCosts(c, v, computeBudget(plan, Ranges::Today), sale);

    // Extends the sums addDraft keeps, so that the averages closeoutOf takes afterwards include
    // the projected sale.
    c.headOut += sale.head;
    c.headDead += sale.extraDead;
    c.weightOut += sale.head * sale.weight;
    t.draftHeadDays += sale.head * saleDay;
    t.saleShrinkSum += sale.head * value(K::SaleShrink) * 100;
    c.ended = sale.date;
    c.projected = true;
    c.projection = sale;
}

} // namespace

std::string_view closeoutCostName(CloseoutCost line) {
    return kCostNames.at(static_cast<size_t>(line));
}

// Buying commission counts as part of the cattle, while freight in stays among the costs of gain.
bool isCattleCost(CloseoutCost line) {
    return line == C::Cattle || line == C::BuyingCommission;
}

Closeout closeoutOf(const Lot& lot, const std::vector<LotEvent>& events, const CalendarDate& asOf) {
    std::vector<LotEvent> sorted = events;
    sortEvents(sorted);
    const bool anyPurchase = std::any_of(sorted.begin(), sorted.end(), [](const LotEvent& e) {
        return e.kind == EventKind::Purchase;
    });
    // An open lot without a purchase is treated as if it had bought what the plan says, so a
    // closeout can be projected before the first purchase is entered; a closed lot is left as
    // recorded.
    if (!anyPurchase && !lot.closed)
        sorted.insert(sorted.begin(),
                      plannedPurchase(lot, clampedToRanges(lot.plan.positions, lot.plan.ranges)));

    Closeout c;
    Tally t;
    for (const LotEvent& e : sorted)
        addEvent(c, t, e, daysFrom(lot.start, e.date));
    // Must be set before project, which uses it to shrink the starting weight.
    if (c.headIn > 0) c.purchaseShrink = t.purchaseShrinkSum / c.headIn;
    if (!lot.closed && c.headIn > 0 && c.headIn - c.headOut - c.headDead > 0)
        project(c, t, lot, asOf);
    if (c.headOut > 0) {
        c.saleShrink = t.saleShrinkSum / c.headOut;
        // Mean draft day less mean purchase day: 154 - 4 = 150 days. Any projected sale is already
        // in these sums.
        c.days = t.draftHeadDays / c.headOut - t.purchaseHeadDays / c.headIn;
    }
    return c;
}

// ---- Figures ----------------------------------------------------------------------

double Closeout::deathLossPercent() const {
    // The ratios that return a plain double give 0 when there is nothing to divide by, while those
    // returning an optional give no value and appear as a dash in closeoutRows.
    return headIn > 0 ? 100 * headDead / headIn : 0;
}
double Closeout::treatedPercent() const {
    return headIn > 0 ? 100 * headTreated / headIn : 0;
}
double Closeout::payWeightInPerHead() const {
    return headIn > 0 ? weightIn / headIn : 0;
}
double Closeout::payWeightOutPerHead() const {
    return headOut > 0 ? weightOut / headOut : 0;
}
double Closeout::gainPerHead() const {
    // The difference of two averages, so deaths do not lower it as they lower poundsGained: 100
    // head in at 500 lb and 98 out at 700 lb give 200 lb a head but 68600 - 50000 = 18600 lb in
    // all.
    return headOut > 0 ? payWeightOutPerHead() - payWeightInPerHead() : 0;
}
double Closeout::dailyGain() const {
    return days > 0 ? gainPerHead() / days : 0;
}
double Closeout::poundsGained() const {
    return weightOut - weightIn;
}
int64_t Closeout::costsButCattle() const {
    int64_t sum = 0;
    for (int i = 0; i < kCloseoutCosts; ++i)
        if (!isCattleCost(static_cast<C>(i))) sum += costs[static_cast<size_t>(i)];
    return sum;
}
int64_t Closeout::totalCost() const {
    int64_t sum = 0;
    for (int64_t cents : costs)
        sum += cents;
    return sum;
}
int64_t Closeout::netReturn() const {
    return revenue - totalCost();
}
double Closeout::perHeadIn(int64_t cents) const {
    return headIn > 0 ? static_cast<double>(cents) / 100 / headIn : 0;
}
std::optional<double> Closeout::perCwtOfGain(int64_t cents) const {
    if (poundsGained() <= 0) return std::nullopt;
    // Cents a pound equal dollars a hundredweight, since both factors of 100 cancel: 1116000 cents
    // over 18600 lb is 60 dollars. breakevenPerCwt relies on the same.
    return static_cast<double>(cents) / poundsGained();
}
std::optional<double> Closeout::costOfGain() const {
    if (poundsGained() <= 0) return std::nullopt;
    // Converts to dollars first, so this one is in dollars a pound.
    return static_cast<double>(costsButCattle()) / 100 / poundsGained();
}
std::optional<double> Closeout::breakevenPerCwt() const {
    if (weightOut <= 0) return std::nullopt;
    return static_cast<double>(totalCost()) / weightOut;
}
std::optional<double> Closeout::netPerHeadSold() const {
    if (headOut <= 0) return std::nullopt;
    return static_cast<double>(netReturn()) / 100 / headOut;
}
std::optional<double> Closeout::returnOnInvestment() const {
    if (totalCost() <= 0) return std::nullopt;
    return 100 * static_cast<double>(netReturn()) / static_cast<double>(totalCost());
}

// ---- The table --------------------------------------------------------------------

namespace {

// unitOf uses these as indexes, so a new value needs its unit at the same place.
enum class Shown { Head, Percent, Days, Pounds, DailyGain, Money, MoneyPerLb, MoneyPerCwt };

struct FigureRow {
    CloseoutFigure figure;
    std::string_view label;
    Shown shown;
    bool fromEventsAlone; // never projected
};
// clang-format off
constexpr std::array<FigureRow, kCloseoutFigures> kFigureRows = {{
    {CloseoutFigure::HeadIn,             "Head in",                         Shown::Head,        true},
    {CloseoutFigure::HeadOut,            "Head out",                        Shown::Head,        false},
    {CloseoutFigure::HeadDead,           "Head dead",                       Shown::Head,        false},
    {CloseoutFigure::DeathLoss,          "Death loss",                      Shown::Percent,     false},
    {CloseoutFigure::HeadTreated,        "Head treated",                    Shown::Head,        true},
    {CloseoutFigure::Treated,            "Head treated, share",             Shown::Percent,     true},
    {CloseoutFigure::Days,               "Days (head-weighted)",            Shown::Days,        false},
    {CloseoutFigure::PayWeightIn,        "Pay weight in a head",            Shown::Pounds,      true},
    {CloseoutFigure::PayWeightOut,       "Pay weight out a head",           Shown::Pounds,      false},
    {CloseoutFigure::GainPerHead,        "Gain a head",                     Shown::Pounds,      false},
    {CloseoutFigure::DailyGain,          "Daily gain, pay to pay",          Shown::DailyGain,   false},
    {CloseoutFigure::PoundsGained,       "Pounds gained",                   Shown::Pounds,      false},
    {CloseoutFigure::CostsButCattle,     "Costs but the cattle",            Shown::Money,       false},
    {CloseoutFigure::CostOfGain,         "Cost of gain",                    Shown::MoneyPerLb,  false},
    {CloseoutFigure::TotalCost,          "Total cost",                      Shown::Money,       false},
    {CloseoutFigure::CostPerHead,        "Total cost a head in",            Shown::Money,       false},
    {CloseoutFigure::Breakeven,          "Breakeven",                       Shown::MoneyPerCwt, false},
    {CloseoutFigure::Revenue,            "Revenue",                         Shown::Money,       false},
    {CloseoutFigure::NetReturn,          "Net return for the lot",          Shown::Money,       false},
    {CloseoutFigure::NetPerHeadIn,       "Net return a head in",            Shown::Money,       false},
    {CloseoutFigure::NetPerHeadSold,     "Net return a head sold",          Shown::Money,       false},
    {CloseoutFigure::ReturnOnInvestment, "Return on the money invested",    Shown::Percent,     false},
}};
// clang-format on

std::optional<double> figureValue(const Closeout& c, CloseoutFigure figure) {
    auto money = [](int64_t cents) { return static_cast<double>(cents) / 100; };
    switch (figure) {
    case CloseoutFigure::HeadIn:
        return c.headIn;
    case CloseoutFigure::HeadOut:
        return c.headOut;
    case CloseoutFigure::HeadDead:
        return c.headDead;
    case CloseoutFigure::DeathLoss:
        return c.deathLossPercent();
    case CloseoutFigure::HeadTreated:
        return c.headTreated;
    case CloseoutFigure::Treated:
        return c.treatedPercent();
    case CloseoutFigure::Days:
        return c.days;
    case CloseoutFigure::PayWeightIn:
        return c.payWeightInPerHead();
    case CloseoutFigure::PayWeightOut:
        return c.payWeightOutPerHead();
    case CloseoutFigure::GainPerHead:
        return c.gainPerHead();
    case CloseoutFigure::DailyGain:
        return c.dailyGain();
    case CloseoutFigure::PoundsGained:
        return c.poundsGained();
    case CloseoutFigure::CostsButCattle:
        return money(c.costsButCattle());
    case CloseoutFigure::CostOfGain:
        return c.costOfGain();
    case CloseoutFigure::TotalCost:
        return money(c.totalCost());
    case CloseoutFigure::CostPerHead:
        return c.perHeadIn(c.totalCost());
    case CloseoutFigure::Breakeven:
        return c.breakevenPerCwt();
    case CloseoutFigure::Revenue:
        return money(c.revenue);
    case CloseoutFigure::NetReturn:
        return money(c.netReturn());
    case CloseoutFigure::NetPerHeadIn:
        return c.perHeadIn(c.netReturn());
    case CloseoutFigure::NetPerHeadSold:
        return c.netPerHeadSold();
    case CloseoutFigure::ReturnOnInvestment:
        return c.returnOnInvestment();
    }
    return std::nullopt;
}

std::string_view unitOf(Shown shown) {
    constexpr std::array<std::string_view, 8> units = {"head",   "%", "days", "lb",
                                                       "lb/day", "$", "$/lb", "$/cwt"};
    return units.at(static_cast<size_t>(shown));
}

std::string shownText(double v, Shown shown, const TRegionalSettings& rs) {
    switch (shown) {
    case Shown::Head:
        // A projected lot can hold fractions of a head; those show one decimal, whole counts none.
        return numberText(v, 0, v == std::floor(v) ? 0 : 1, rs);
    case Shown::Percent:
        return numberText(v, 0, 1, rs) + " %";
    case Shown::Days:
        return numberText(v, 0, v == std::floor(v) ? 0 : 1, rs);
    case Shown::Pounds:
        return numberText(v, 0, 0, rs) + " lb";
    case Shown::DailyGain:
        return numberText(v, 0, 2, rs) + " lb/day";
    case Shown::Money:
        return moneyText(v, 0, 2, rs);
    case Shown::MoneyPerLb:
        return moneyText(v, 0, 4, rs) + "/lb";
    case Shown::MoneyPerCwt:
        return moneyText(v, 0, 2, rs) + "/cwt";
    }
    return {};
}

} // namespace

std::vector<CloseoutRow> closeoutRows(const Closeout& closeout, const TRegionalSettings& regional) {
    std::vector<CloseoutRow> rows;
    rows.reserve(kFigureRows.size());
    for (const FigureRow& f : kFigureRows) {
        CloseoutRow row;
        row.label = f.label;
        row.unit = unitOf(f.shown);
        row.value = figureValue(closeout, f.figure);
        row.text = row.value ? shownText(*row.value, f.shown, regional) : "–";
        // In a projected closeout the mark goes on all rows but those flagged fromEventsAlone.
        row.projected = closeout.projected && !f.fromEventsAlone;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<CloseoutCostRow> closeoutCostRows(const Closeout& closeout) {
    std::vector<CloseoutCostRow> rows;
    for (int i = 0; i < kCloseoutCosts; ++i) {
        const int64_t total = closeout.costs[static_cast<size_t>(i)];
        if (total == 0) continue;
        rows.push_back({static_cast<C>(i), total, closeout.perHeadIn(total),
                        closeout.perCwtOfGain(total),
                        closeout.costProjected[static_cast<size_t>(i)]});
    }
    return rows;
}

std::string projectionText(const Closeout& closeout, const TRegionalSettings& rs) {
    if (!closeout.projection) return {};
    const ProjectedSale& s = *closeout.projection;
    std::string text = "Projected from the plan for the " + numberText(s.daysLeft, 0, 0, rs) +
                       (s.daysLeft == 1 ? " day" : " days") + " left: the sale of " +
                       shownText(s.head, Shown::Head, rs) + " head on " + dateText(s.date, rs) +
                       " at " + numberText(s.weight, 0, 0, rs) + " lb and " +
                       moneyText(s.pricePerLb, 0, 2, rs) + "/lb";
    if (s.extraDead > 0) text += ", " + numberText(s.extraDead, 0, 1, rs) + " more head dead";
    text += ", and " + moneyText(static_cast<double>(s.costsToCome) / 100, 0, 2, rs) +
            " of costs still to come. Every figure but the head in, the head treated and the "
            "pay weight in is projected.";
    return text;
}

// ---- Actual inputs ----------------------------------------------------------------

namespace {

// A value taken to whole positions: halves away from zero, after 12
// significant digits so that a quotient such as 19.4999999999999 from
// the decimal 19.5 counts as the half it stands for.
int64_t toSteps(double positions) {
    // Zero, because llround gives no specified result for infinity or NaN.
    if (!std::isfinite(positions)) return 0;
    return std::llround(roundedToDigits(positions, 12));
}

} // namespace

ActualInputs actualInputs(const Closeout& c, const LotPlan& plan) {
    ActualInputs out;
    // Holds the positions before any range rule, so the last loop can tell which ones fall
    // outside.
    std::array<int64_t, kInputCount> raw{};
    auto set = [&raw](K key, int64_t value) { raw[static_cast<size_t>(key)] = value; };
    auto at = [&raw](K key) { return static_cast<double>(raw[static_cast<size_t>(key)]); };
    // The dollar inputs' positions are cents: a quotient of cents is the position.
    const double head = c.headIn > 0 ? c.headIn : 1;

    set(K::NoHead, toSteps(c.headIn));
    set(K::PurchWt, toSteps(c.payWeightInPerHead()));
    set(K::purchPrice,
        c.weightIn > 0
            ? toSteps(static_cast<double>(sumOf(c, {C::Cattle, C::BuyingCommission})) / c.weightIn)
            : 0);
    set(K::PurchShrink, toSteps(c.purchaseShrink * 10));
    set(K::NoDays, toSteps(c.days));
    set(K::deathLoss, toSteps(c.deathLossPercent() * 10));
    set(K::SaleShrink, toSteps(c.saleShrink * 10));
    set(K::sellPrice, c.weightOut > 0 ? toSteps(static_cast<double>(c.revenue) / c.weightOut) : 0);
    // At least one day, so a lot sold on its purchase day does not divide by zero. Uses the
    // rounded NoDays position, as the budget works with positions and not with the closeout's
    // exact days.
    const double days = std::max(1.0, at(K::NoDays));
    set(K::pastChg, toSteps(static_cast<double>(sumOf(c, {C::Pasture})) / head / (days / 30.0)));
    for (const CostInput& input : costInputs()) {
        const double amount = static_cast<double>(sumOf(c, input.lines));
        set(input.key, toSteps(input.perHead ? amount / head : amount));
    }
    set(K::transToSell, toSteps(static_cast<double>(sumOf(c, {C::FreightOut})) / head));
    set(K::saleComm,
        c.revenue > 0
            ? toSteps(10000.0 * static_cast<double>(sumOf(c, {C::SaleCommission})) / c.revenue)
            : 0);
    set(K::deprec, plan.positions.deprec);
    // No cost line records depreciation, so the plan's figure is kept and marked as such.
    out.fromPlan[static_cast<size_t>(K::deprec)] = true;

    // The daily gain that gives, through the budget's own sale weight, the
    // pay weight the lot sold at: its shrinks and days as derived above.
    const double purchaseShrink = at(K::PurchShrink) / 1000;
    const double saleShrink = at(K::SaleShrink) / 1000;
    // Solves salesWeightOf for adg: 679 lb out, 500 lb in, 3 percent for both shrinks and 100 days
    // give (679 - 485) / (0.97 * 100) = 2 lb a day, position 20.
    const double gained = c.payWeightOutPerHead() - (1.0 - purchaseShrink) * at(K::PurchWt);
    set(K::adg, toSteps(gained / ((1.0 - saleShrink) * days) * 10));

    // The rate that charges, on the budget's own interest base, the
    // interest the lot paid.
    TInputSet soFar;
    // The interest base does not read intRate, the one input still unset, so it can be worked out
    // from the rest.
    for (int i = 0; i < kInputCount; ++i)
        soFar[i] = rangeRule(inputSpec(i, Ranges::Today), raw[static_cast<size_t>(i)]);
    const double base = interestBaseOf(budgetValues(soFar, Ranges::Today));
    // Inverts interestOf: 10 dollars a head on a base of 500 for 73 days is 10 * 365 / (73 * 500)
    // = 0.10, position 1000.
    const double interest = static_cast<double>(sumOf(c, {C::InterestPaid})) / 100 / head;
    set(K::intRate, base > 0 ? toSteps(interest * 365.0 / (days * base) * 10000) : 0);

    for (int i = 0; i < kInputCount; ++i) {
        const int64_t value = raw[static_cast<size_t>(i)];
        out.positions[i] = rangeRule(inputSpec(i, Ranges::Today), value);
        out.beyondRange[static_cast<size_t>(i)] = out.positions[i] != value;
    }
    return out;
}

// ---- Against the plan -------------------------------------------------------------

int64_t centsAsShown(double value) {
    if (!std::isfinite(value)) return 0;
    // Rounds on decimal digits rather than on value * 100, whose own rounding could push a half to
    // the wrong side. 12.375 has digits 12375 and exponent 2, so four digits are kept, 1237, and
    // the next, a 5, makes 1238.
    const DecimalDigits d = decimalDigits(value, 18);
    const int keep = d.exponent + 2; // digits before the third decimal
    // Below a tenth of a cent nothing can round up. With keep at 0 the loop yields 0, but the
    // first digit can still make one cent: 0.0078125 becomes 1.
    if (keep < 0) return 0;
    int64_t cents = 0;
    for (int i = 0; i < keep; ++i)
        cents = cents * 10 + (i < d.count ? d.digits[i] - '0' : 0);
    if (keep < d.count && d.digits[keep] >= '5') cents += 1;
    // The sign goes on after rounding, so halves move away from zero on both sides.
    return value < 0 ? -cents : cents;
}

PlanComparison compareWithPlan(const LotPlan& plan, const TInputSet& actual) {
    PlanComparison out;
    // Both sets are computed under Today's ranges, so a difference comes from the positions and
    // not from two range rules.
    out.plan = clampedToRanges(plan.positions, plan.ranges);
    out.actual = clampedToRanges(actual, Ranges::Today);
    out.planResults = computeBudget(out.plan, Ranges::Today);
    out.actualResults = computeBudget(out.actual, Ranges::Today);
    out.planNetCents = centsAsShown(out.planResults.netRet);
    BudgetValues values = budgetValues(out.plan, Ranges::Today);
    const BudgetValues actualValues = budgetValues(out.actual, Ranges::Today);
    int64_t before = out.planNetCents;
    for (int i = 0; i < kInputCount; ++i) {
        // An input stays at its actual value for the later steps, so a part depends on the order
        // of the inputs, and the last step holds the full actual set.
        values[static_cast<size_t>(i)] = actualValues[static_cast<size_t>(i)];
        const int64_t after = centsAsShown(netReturnOfValues(values));
        // Subtracting rounded running totals keeps the parts exact to the cent: totals of 5000,
        // 4200 and 4500 give -800 and 300, and these add up to -500.
        out.parts[static_cast<size_t>(i)] = after - before;
        before = after;
    }
    out.actualNetCents = before;
    return out;
}

namespace {

// The groups the sentence names, each gathering inputs.
enum class Group {
    Head,
    PurchaseWeight,
    PurchasePrice,
    Shrink,
    Days,
    Gain,
    DeathLoss,
    SalePrice,
    Interest,
    Costs
};
constexpr std::array<std::string_view, 10> kGroupWords = {
    "the number of head", "purchase weight", "the purchase price", "shrink", "days", "gain",
    "death loss",         "the sale price",  "interest",           "costs",
};

Group groupOf(int key) {
    switch (static_cast<K>(key)) {
    case K::NoHead:
        return Group::Head;
    case K::PurchWt:
        return Group::PurchaseWeight;
    case K::purchPrice:
        return Group::PurchasePrice;
    case K::PurchShrink:
    case K::SaleShrink:
        return Group::Shrink;
    case K::NoDays:
        return Group::Days;
    case K::adg:
        return Group::Gain;
    case K::deathLoss:
        return Group::DeathLoss;
    case K::sellPrice:
        return Group::SalePrice;
    case K::intRate:
        return Group::Interest;
    // Transport, commission, pasture and the other cost inputs fall here, and so would a newly
    // added input.
    default:
        return Group::Costs;
    }
}

} // namespace

std::string differenceSentence(const PlanComparison& comparison, bool projected,
                               const TRegionalSettings& rs) {
    auto money = [&rs](int64_t cents) {
        // The sign is dropped because the words less, more, cost and added carry it.
        return moneyText(static_cast<double>(cents < 0 ? -cents : cents) / 100, 0, 2, rs);
    };
    std::array<int64_t, kGroupWords.size()> sums{};
    for (int i = 0; i < kInputCount; ++i)
        sums[static_cast<size_t>(groupOf(i))] += comparison.parts[static_cast<size_t>(i)];
    std::vector<size_t> order;
    // Groups that net to zero are left out, as when the two shrink parts cancel.
    for (size_t g = 0; g < sums.size(); ++g)
        if (sums[g] != 0) order.push_back(g);
    std::stable_sort(order.begin(), order.end(), [&sums](size_t a, size_t b) {
        return std::llabs(sums[a]) > std::llabs(sums[b]);
    });

    const int64_t whole = comparison.difference();
    std::string text = projected ? "This lot is on course to make " : "This lot made ";
    // Parts that cancel each other are still listed after this wording.
    if (whole == 0)
        text += "what was planned to the cent";
    else
        text += money(whole) + " a head " + (whole < 0 ? "less" : "more") + " than planned";
    for (size_t n = 0; n < order.size(); ++n) {
        const size_t g = order[n];
        text += n == 0 ? ": " : ", ";
        text += std::string(kGroupWords[g]) + (sums[g] < 0 ? " cost " : " added ") + money(sums[g]);
    }
    return text + ".";
}

std::string differenceOrderText() {
    std::string names;
    // Must run in the same order as the loop of compareWithPlan, which the text describes.
    for (int i = 0; i < kInputCount; ++i) {
        std::string name(inputSpec(i).shortName);
        if (i > 0) {
            name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
            names += ", ";
        }
        names += name;
    }
    return "Each part is the change in net return a head when one input goes from the plan's "
           "figure to the lot's own, the inputs taken one after the other in this order: " +
           names + ". The parts add up to the whole difference.";
}

} // namespace herdcalc
