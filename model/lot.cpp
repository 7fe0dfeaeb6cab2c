/*
 * Describes the events of a cattle lot, works out their amounts in whole cents and checks lots and
 * events before they are accepted. One table of boxes per event kind drives the rest: it decides
 * which fields a kind keeps, which are checked and which kinds move or count head. The checks
 * return the first problem found, tied to a box, or nothing. They build on each other: a lot's
 * start must be valid before its events are checked, and each event must pass alone before the
 * head are counted through the season in date order.
 */
#include "lot.h"

#include "season.h"

#include <algorithm>

namespace herdcalc {

namespace {

// clang-format off
constexpr std::array<ChoiceName, kCattleClasses> kClasses = {{
    {"steers",  "Steers",  "steers"},
    {"heifers", "Heifers", "heifers"},
    {"bulls",   "Bulls",   "bulls"},
    {"mixed",   "Mixed",   "mixed cattle"},
}};
// Like the other name tables, this one is indexed by the enum value, so its rows must follow the
// order of the enum. The first column is the code that findCode compares.
constexpr std::array<ChoiceName, kCattleSources> kSources = {{
    {"sale-barn",    "Sale barn",    "from sale barns"},
    {"order-buyer",  "Order buyer",  "from order buyers"},
    {"ranch-direct", "Ranch direct", "bought ranch direct"},
    {"own-calves",   "Own calves",   "of own calves"},
    {"other",        "Other",        "from other sources"},
}};
// The row order is shared with kindBoxes; a new kind needs a row at the same place in both.
constexpr std::array<ChoiceName, kEventKinds> kKinds = {{
    {"purchase",   "Purchase",               "purchase"},
    {"freight-in", "Freight in",             "freight in"},
    {"processing", "Processing",             "processing"},
    {"treatment",  "Treatment",              "treatment"},
    {"cost",       "Cost",                   "cost"},
    {"death",      "Death",                  "death"},
    {"weigh-up",   "Weigh-up",               "weigh-up"},
    {"sale",       "Sale draft",             "sale"},
    {"transfer",   "Transfer to the yard",   "transfer to the yard"},
}};
constexpr std::array<ChoiceName, kCostCategories> kCategories = {{
    {"pasture",   "Pasture",              "pasture"},
    {"vet",       "Vet and medicine",     "vet and medicine"},
    {"salt",      "Salt and minerals",    "salt and minerals"},
    {"feed",      "Feed and supplement",  "feed and supplement"},
    {"fuel",      "Fuel",                 "fuel"},
    {"labor",     "Labor",                "labor"},
    {"fencing",   "Fencing",              "fencing"},
    {"tax",       "Tax",                  "tax"},
    {"transport", "Transport",            "transport"},
    {"interest",  "Interest paid",        "interest paid"},
    {"misc",      "Miscellaneous",        "miscellaneous"},
    {"other",     "Other",                "other costs"},
}};
// The same order is used for the price limits in kMostPrice.
constexpr std::array<ChoiceName, kPriceUnits> kPriceUnitNames = {{
    {"cwt",  "$/cwt",  "per cwt"},
    {"lb",   "$/lb",   "per lb"},
    {"head", "$/head", "per head"},
}};
constexpr std::array<ChoiceName, kWeightForms> kWeightFormNames = {{
    {"total",   "Total",    "in all"},
    {"average", "Average",  "a head"},
}};
// Indexed by Box. The caption is what problemText puts in front of a message.
constexpr std::array<BoxName, kBoxes> kBoxNames = {{
    {"lotName",               "Name"},
    {"lotClass",              "Class"},
    {"lotSource",             "Source"},
    {"lotPasture",            "Pasture"},
    {"lotStart",              "Start"},
    {"lotClosed",             "Closed"},
    {"lotPlan",               "Plan"},
    {"eventKind",             "Event"},
    {"eventDate",             "Date"},
    {"eventNote",             "Note"},
    {"eventHead",             "Head"},
    {"eventWeightForm",       "Weight is"},
    {"eventWeight",           "Weight"},
    {"eventPriceUnit",        "Price per"},
    {"eventPrice",            "Price"},
    {"eventShrink",           "Shrink"},
    {"eventCommissionRate",   "Commission"},
    {"eventCommissionAmount", "Commission amount"},
    {"eventFreight",          "Freight out"},
    {"eventCost",             "Cost"},
    {"eventCategory",         "Category"},
    {"eventDetail",           "Detail"},
    {"lotEvents",             "Events"},
}};
// clang-format on

using B = Box;
// The boxes of each kind after kind, date and note.
const std::array<std::vector<Box>, kEventKinds>& kindBoxes() {
    // One row per event kind, in enum order. Listing a box here has three effects: the entry form
    // gets it from eventBoxes, normalizedEvent keeps its field, and countsProblem checks it if it
    // has a rule. A box left out has its field reset.
    static const std::array<std::vector<Box>, kEventKinds> boxes = {{
        {B::EventHead, B::EventWeightForm, B::EventWeight, B::EventPriceUnit, B::EventPrice,
         B::EventShrink, B::EventCommissionRate, B::EventCommissionAmount},
        {B::EventCost},
        {B::EventCost},
        {B::EventHead, B::EventCost},
        {B::EventCategory, B::EventCost},
        {B::EventHead, B::EventDetail},
        {B::EventHead, B::EventWeightForm, B::EventWeight},
        {B::EventHead, B::EventWeightForm, B::EventWeight, B::EventShrink, B::EventPriceUnit,
         B::EventPrice, B::EventCommissionRate, B::EventCommissionAmount, B::EventFreight,
         B::EventDetail},
        {B::EventHead, B::EventWeightForm, B::EventWeight, B::EventPriceUnit, B::EventPrice},
    }};
    return boxes;
}

// Answers false for kind, date and note, because kindBoxes leaves out what every kind has.
bool uses(EventKind kind, Box box) {
    const auto& boxes = kindBoxes()[static_cast<size_t>(kind)];
    return std::find(boxes.begin(), boxes.end(), box) != boxes.end();
}

// Choice must be named by the caller, while N follows from the table. The row number becomes the
// enum value. Codes are compared exactly, so "Steers" does not match "steers".
template <class Choice, size_t N>
std::optional<Choice> findCode(const std::array<ChoiceName, N>& table, std::string_view code) {
    for (size_t i = 0; i < N; ++i)
        if (table[i].code == code) return static_cast<Choice>(i);
    // An unknown or empty code yields no choice rather than a default, leaving the decision to the
    // caller.
    return std::nullopt;
}

} // namespace

// The nameOf overloads return references into constant tables, valid for the whole run. A value
// outside the enum's rows makes at() throw std::out_of_range.
const ChoiceName& nameOf(CattleClass value) {
    return kClasses.at(static_cast<size_t>(value));
}
const ChoiceName& nameOf(CattleSource value) {
    return kSources.at(static_cast<size_t>(value));
}
const ChoiceName& nameOf(EventKind value) {
    return kKinds.at(static_cast<size_t>(value));
}
const ChoiceName& nameOf(CostCategory value) {
    return kCategories.at(static_cast<size_t>(value));
}
const ChoiceName& nameOf(PriceUnit value) {
    return kPriceUnitNames.at(static_cast<size_t>(value));
}
const ChoiceName& nameOf(WeightForm value) {
    return kWeightFormNames.at(static_cast<size_t>(value));
}

// The choiceOfCode specializations are the reverse of nameOf: each ties an enum type to its table,
// so that a code found there leads back to the value it names.
template <> std::optional<CattleClass> choiceOfCode<CattleClass>(std::string_view code) {
    return findCode<CattleClass>(kClasses, code);
}
template <> std::optional<CattleSource> choiceOfCode<CattleSource>(std::string_view code) {
    return findCode<CattleSource>(kSources, code);
}
template <> std::optional<EventKind> choiceOfCode<EventKind>(std::string_view code) {
    return findCode<EventKind>(kKinds, code);
}
template <> std::optional<CostCategory> choiceOfCode<CostCategory>(std::string_view code) {
    return findCode<CostCategory>(kCategories, code);
}
template <> std::optional<PriceUnit> choiceOfCode<PriceUnit>(std::string_view code) {
    return findCode<PriceUnit>(kPriceUnitNames, code);
}
template <> std::optional<WeightForm> choiceOfCode<WeightForm>(std::string_view code) {
    return findCode<WeightForm>(kWeightFormNames, code);
}

const BoxName& boxName(Box box) {
    return kBoxNames.at(static_cast<size_t>(box));
}

// Gives the full box list of a kind, with the three common boxes in front. For a death that is
// kind, date, note, head and detail.
const std::vector<Box>& eventBoxes(EventKind kind) {
    // The lists are put together once, on the first call, so the returned reference stays valid.
    static const std::array<std::vector<Box>, kEventKinds> all = [] {
        std::array<std::vector<Box>, kEventKinds> out;
        for (size_t i = 0; i < out.size(); ++i) {
            out[i] = {B::EventKind, B::EventDate, B::EventNote};
            out[i].insert(out[i].end(), kindBoxes()[i].begin(), kindBoxes()[i].end());
        }
        return out;
    }();
    return all.at(static_cast<size_t>(kind));
}

// Resets the fields that the event's kind does not use, so that values left from another kind do
// not linger. A purchase turned into a death keeps its head, but its weight, price, shrink and
// commission go back to 0.
LotEvent normalizedEvent(const LotEvent& event) {
    LotEvent out = event;
    const EventKind k = event.kind;
    if (!uses(k, B::EventHead)) out.head = 0;
    // The choice fields have no zero, so each gets a fixed neutral value: Average here, PerLb for
    // the price unit and Other for the category.
    if (!uses(k, B::EventWeightForm)) out.weightForm = WeightForm::Average;
    if (!uses(k, B::EventWeight)) out.weight = 0;
    if (!uses(k, B::EventPriceUnit)) out.priceUnit = PriceUnit::PerLb;
    if (!uses(k, B::EventPrice)) out.price = 0;
    if (!uses(k, B::EventShrink)) out.shrink = 0;
    if (!uses(k, B::EventCommissionRate)) out.commissionRate = 0;
    if (!uses(k, B::EventCommissionAmount)) out.commissionAmount = 0;
    if (!uses(k, B::EventFreight)) out.freight = 0;
    if (!uses(k, B::EventCost)) out.cost = 0;
    if (!uses(k, B::EventCategory)) out.category = CostCategory::Other;
    if (!uses(k, B::EventDetail)) out.detail.clear();
    return out;
}

// ---- Amounts --------------------------------------------------------------------

int64_t roundedQuotient(__int128 a, __int128 b) {
    // Rounds to the nearest whole number, with halves going away from zero. Working on the
    // magnitude makes both signs round alike: 5 / 2 gives (10 + 2) / 4 = 3, and -5 / 2 gives -3.
    // The divisor b must be above zero.
    const bool negative = a < 0;
    const __int128 magnitude = negative ? -a : a;
    const __int128 q = (2 * magnitude + b) / (2 * b);
    return static_cast<int64_t>(negative ? -q : q);
}

// The result is in 1/100 lb whichever form was entered. For 80 head averaging 550 lb it is 55,000
// x 80 = 4,400,000, or 44,000 lb.
int64_t totalWeight(const LotEvent& event) {
    return event.weightForm == WeightForm::Total ? event.weight : event.weight * event.head;
}

int64_t valueCents(const LotEvent& event) {
    // weight in 1/100 lb, price in 1/10000 $: lb x $/lb = w x p / 10^6 $.
    const __int128 w = totalWeight(event);
    // The products are formed in 128 bits and divided only once, so rounding happens a single
    // time, at the final cent.
    const __int128 p = event.price;
    switch (event.priceUnit) {
    case PriceUnit::PerCwt:
        // A price per hundredweight covers 100 lb, hence a divisor 100 times that of a price per
        // pound. 44,000 lb at $80.00/cwt is 4,400,000 x 800,000 / 1,000,000 = 3,520,000 cents, or
        // $35,200.
        return roundedQuotient(w * p, 1000000);
    case PriceUnit::PerLb:
        // Dividing by 10^6 would give dollars; 10^4 gives cents. 44,000 lb at $0.80/lb is
        // 4,400,000 x 8,000 / 10,000 = 3,520,000 cents.
        return roundedQuotient(w * p, 10000);
    case PriceUnit::PerHead:
        // Weight plays no part here. The price only has to go from 1/10000 $ to cents, a factor of
        // 100.
        return roundedQuotient(static_cast<__int128>(event.head) * p, 100);
    }
    return 0;
}

// The rate is in 1/100 %, so 250 means 2.5 % and the divisor is 10,000. On $35,200 that is 88,000
// cents, or $880. The fixed amount is added on top of the percentage, not used instead of it.
int64_t commissionCents(const LotEvent& event) {
    return roundedQuotient(static_cast<__int128>(valueCents(event)) * event.commissionRate, 10000) +
           event.commissionAmount;
}

// ---- Dates ----------------------------------------------------------------------

std::string isoDate(const CalendarDate& date) {
    // Starting with ten zeros fixes the length; the parts and the two dashes are then written into
    // their places.
    std::string text(10, '0');
    // Writes the digits from right to left and always fills the width, so month 3 becomes "03".
    // Digits beyond the width are dropped, which limits the year to four.
    auto digits = [&text](int value, size_t at, size_t width) {
        for (size_t i = 0; i < width; ++i) {
            text[at + width - 1 - i] = static_cast<char>('0' + value % 10);
            value /= 10;
        }
    };
    digits(date.year, 0, 4);
    text[4] = '-';
    digits(date.month, 5, 2);
    text[7] = '-';
    digits(date.day, 8, 2);
    return text;
}

// Reads back the form that isoDate writes and refuses anything looser, such as "2024-3-5" without
// the leading zeros.
std::optional<CalendarDate> readIsoDate(std::string_view text) {
    // The length is tested first, because the positions read after it exist only in a text of ten
    // characters.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto number = [&text](size_t at, size_t width) -> std::optional<int> {
        int value = 0;
        for (size_t i = at; i < at + width; ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const auto y = number(0, 4), m = number(5, 2), d = number(8, 2);
    if (!y || !m || !d) return std::nullopt;
    const CalendarDate date{*y, *m, *d};
    // Digits alone do not make a date: 2023-02-30 gets this far and has to be stopped by the
    // calendar.
    if (!isValidDate(date)) return std::nullopt;
    return date;
}

// This last day still belongs to the season; eventProblem refuses only dates after it.
CalendarDate seasonEnd(const Lot& lot) {
    return addDays(lot.start, kMostSeasonDays);
}

// Sorts in place by date, then by rank within the day, then by id. A purchase with id 9 therefore
// comes before a sale with id 4 on the same day, and the count in eventsProblem does not fall
// below zero just because of the order of entry.
void sortEvents(std::vector<LotEvent>& events) {
    // Cattle arrive before anything else happens to them on that day and
    // leave after it.
    auto rank = [](EventKind kind) {
        if (kind == EventKind::Purchase) return 0;
        if (kind == EventKind::SaleDraft || kind == EventKind::Transfer) return 2;
        return 1;
    };
    std::stable_sort(events.begin(), events.end(), [&](const LotEvent& a, const LotEvent& b) {
        // Negative when a is the earlier event, which puts a first.
        const int days = daysFrom(b.date, a.date);
        if (days != 0) return days < 0;
        if (rank(a.kind) != rank(b.kind)) return rank(a.kind) < rank(b.kind);
        return a.id < b.id;
    });
}

// ---- Checks ---------------------------------------------------------------------

namespace {

// The limits below use the stored units: 1/100 lb for weight, 1/100 % for rates and cents for
// amounts.
constexpr int64_t kMostHead = 100000;
constexpr int64_t kMostAverageWeight = 300000; // 3,000 lb
constexpr int64_t kMostShrink = 1000;          // 10 %
constexpr int64_t kMostCommissionRate = 1000;  // 10 %
constexpr int64_t kMostAmount = 99999999999;   // $999,999,999.99
// In 1/10000 $ and in the order of PriceUnit. The first two are the same limit, since $10.00/lb is
// $1,000.00/cwt.
constexpr std::array<int64_t, kPriceUnits> kMostPrice = {
    10000000,  // $1,000.00/cwt
    100000,    // $10.00/lb
    150000000, // $15,000.00/head
};

std::string problemText(Box box, const std::string& reason) {
    return std::string(boxName(box).caption) + ": " + reason;
}

// Every refusal is made here, so its text opens with the caption of the box it points to.
BoxProblem problem(Box box, const std::string& reason) {
    return {box, problemText(box, reason)};
}

std::string wholeText(int64_t value, const TRegionalSettings& rs) {
    return numberText(static_cast<double>(value), 0, 0, rs);
}

// Takes cents and shows dollars. Amounts up to kMostAmount are far below the whole numbers a
// double holds exactly.
std::string centsText(int64_t cents, const TRegionalSettings& rs) {
    return moneyText(static_cast<double>(cents) / 100, 0, 2, rs);
}

// Both ends are allowed. The texts of the limits are passed in separately because the value may be
// in a scaled unit, where 1000 has to be shown as 10 %.
std::optional<BoxProblem> rangeProblem(Box box, int64_t value, int64_t least, int64_t most,
                                       const std::string& leastText, const std::string& mostText) {
    if (value >= least && value <= most) return std::nullopt;
    return problem(box, "use a number from " + leastText + " to " + mostText + ".");
}

// With aboveZero set, zero is refused as well as anything negative; otherwise zero passes. That
// flag is tested first so that a required amount gets the message asking for one.
std::optional<BoxProblem> amountProblem(Box box, int64_t cents, bool aboveZero,
                                        const TRegionalSettings& rs) {
    if (aboveZero && cents <= 0)
        return problem(box, "type an amount above " + centsText(0, rs) + ".");
    if (cents < 0) return problem(box, "an amount cannot be below " + centsText(0, rs) + ".");
    if (cents > kMostAmount)
        return problem(box, "use an amount up to " + centsText(kMostAmount, rs) + ".");
    return std::nullopt;
}

std::optional<BoxProblem> percentProblem(Box box, int64_t hundredths, int64_t most,
                                         const TRegionalSettings& rs) {
    const std::string mostText = numberText(static_cast<double>(most) / 100, 0, 1, rs) + " %";
    return rangeProblem(box, hundredths, 0, most, "0 %", mostText);
}

// Limits the weight per head in either form, so a total is first divided by the head. 44,000 lb
// for 80 head is 550 lb each and passes; for 10 head it is 4,400 lb and is refused.
std::optional<BoxProblem> weightProblem(const LotEvent& e, const TRegionalSettings& rs) {
    if (e.weight <= 0) return problem(Box::EventWeight, "type a weight above 0 lb.");
    // The division needs a head count above zero, which countsProblem has checked before it calls
    // here.
    const int64_t average =
        e.weightForm == WeightForm::Average ? e.weight : roundedQuotient(e.weight, e.head);
    if (average > kMostAverageWeight)
        return problem(Box::EventWeight,
                       "that is " + numberText(static_cast<double>(average) / 100, 0, 0, rs) +
                           " lb a head; use up to " +
                           numberText(static_cast<double>(kMostAverageWeight) / 100, 0, 0, rs) +
                           " lb a head.");
    return std::nullopt;
}

std::optional<BoxProblem> priceProblem(const LotEvent& e, const TRegionalSettings& rs) {
    // The limit depends on the unit, so the same number can pass per head and fail per pound. A
    // price of zero is accepted.
    const int64_t most = kMostPrice[static_cast<size_t>(e.priceUnit)];
    if (e.price >= 0 && e.price <= most) return std::nullopt;
    return problem(Box::EventPrice, "use a price from " + centsText(0, rs) + " to " +
                                        centsText(most / 100, rs) + " " +
                                        std::string(nameOf(e.priceUnit).words) + ".");
}

// Checks only the fields the kind uses and stops at the first problem. Head has to come first,
// because the weight check divides by it.
std::optional<BoxProblem> countsProblem(const LotEvent& e, const TRegionalSettings& rs) {
    const EventKind k = e.kind;
    if (uses(k, B::EventHead)) {
        if (auto p = rangeProblem(Box::EventHead, e.head, 1, kMostHead, wholeText(1, rs),
                                  wholeText(kMostHead, rs)))
            return p;
    }
    if (uses(k, B::EventWeight))
        if (auto p = weightProblem(e, rs)) return p;
    if (uses(k, B::EventPrice))
        if (auto p = priceProblem(e, rs)) return p;
    if (uses(k, B::EventShrink))
        if (auto p = percentProblem(Box::EventShrink, e.shrink, kMostShrink, rs)) return p;
    if (uses(k, B::EventCommissionRate))
        if (auto p =
                percentProblem(Box::EventCommissionRate, e.commissionRate, kMostCommissionRate, rs))
            return p;
    if (uses(k, B::EventCommissionAmount))
        if (auto p = amountProblem(Box::EventCommissionAmount, e.commissionAmount, false, rs))
            return p;
    if (uses(k, B::EventFreight))
        if (auto p = amountProblem(Box::EventFreight, e.freight, false, rs)) return p;
    // A treatment may cost nothing, while freight in, processing and other costs need an amount
    // above zero.
    if (uses(k, B::EventCost))
        if (auto p = amountProblem(Box::EventCost, e.cost, k != EventKind::Treatment, rs)) return p;
    return std::nullopt;
}

// The head of the lot as its events move them, in date order.
struct HeadCount {
    int64_t bought = 0;
    int64_t sold = 0; // sold or transferred
    int64_t dead = 0;
    // Goes below zero when more head leave than were bought; eventsProblem relies on that to find
    // the error.
    int64_t onHand() const { return bought - sold - dead; }
};

std::string countText(const HeadCount& c, const TRegionalSettings& rs) {
    return wholeText(c.bought, rs) + " bought, " + wholeText(c.sold, rs) + " sold, " +
           wholeText(c.dead, rs) + " dead";
}

} // namespace

std::optional<BoxProblem> lotProblem(const Lot& lot, const TRegionalSettings& regional) {
    // A name that is empty or made only of spaces and tabs counts as missing.
    if (lot.name.find_first_not_of(" \t") == std::string::npos)
        return problem(Box::LotName, "type a name for the lot.");
    // The validity test stands first so that the day differences are taken only from a real date.
    // The earliest and latest start are both allowed.
    if (!isValidDate(lot.start) || daysFrom(kEarliestSeasonStart, lot.start) < 0 ||
        daysFrom(lot.start, kLatestSeasonStart) < 0)
        return problem(Box::LotStart, "use a date from " +
                                          dateText(kEarliestSeasonStart, regional) + " to " +
                                          dateText(kLatestSeasonStart, regional) + ".");
    return std::nullopt;
}

// Looks at one event by itself, without the head count. It expects the lot's start to have passed
// lotProblem, since the season is measured from it.
std::optional<BoxProblem> eventProblem(const Lot& lot, const LotEvent& event,
                                       const TRegionalSettings& regional) {
    if (!isValidDate(event.date)) return problem(Box::EventDate, "type a date.");
    const CalendarDate last = seasonEnd(lot);
    if (daysFrom(lot.start, event.date) < 0 || daysFrom(event.date, last) < 0)
        return problem(Box::EventDate, dateText(event.date, regional) +
                                           " is outside the lot's season (" +
                                           dateText(lot.start, regional) + " to " +
                                           dateText(last, regional) + ").");
    return countsProblem(event, regional);
}

// Replays all events in date order while counting head. The blame argument names what the user was
// editing, so that a problem in the count is shown at a box they can act on.
std::optional<BoxProblem> eventsProblem(const Lot& lot, const std::vector<LotEvent>& events,
                                        Box blame, const TRegionalSettings& regional) {
    // Running this for every event first means each head count in the replay is between 1 and
    // kMostHead.
    for (const LotEvent& e : events)
        if (auto p = eventProblem(lot, e, regional)) return p;
    // Sorting a copy leaves the caller's list in its own order.
    std::vector<LotEvent> sorted = events;
    sortEvents(sorted);
    // When the whole list is to blame, problems of head and of date both point to it instead of to
    // a single event's box.
    const Box headBox = blame == Box::LotEvents ? Box::LotEvents : Box::EventHead;
    const Box dateBox = blame == Box::LotEvents ? Box::LotEvents : Box::EventDate;
    HeadCount count;
    std::optional<CalendarDate> firstPurchase;
    for (const LotEvent& e : sorted) {
        if (e.kind == EventKind::Purchase) {
            count.bought += e.head;
            if (!firstPurchase) firstPurchase = e.date;
            continue;
        }
        // Freight in, processing and cost events carry no head, so they may come before the first
        // purchase.
        const bool takesHead = uses(e.kind, B::EventHead);
        if (!takesHead) continue;
        if (!firstPurchase)
            return problem(dateBox, "the " + std::string(nameOf(e.kind).words) + " on " +
                                        dateText(e.date, regional) +
                                        " comes before the lot's first purchase.");
        // Treatments and weigh-ups leave the count as it is, so the balance test further down
        // would not notice them. They are compared with the head on hand at that moment.
        if (e.head > count.onHand() &&
            (e.kind == EventKind::Treatment || e.kind == EventKind::WeighUp))
            return problem(headBox, wholeText(e.head, regional) + " head " +
                                        (e.kind == EventKind::Treatment ? "treated" : "weighed") +
                                        " on " + dateText(e.date, regional) + ", but only " +
                                        wholeText(count.onHand(), regional) + " on hand then.");
        if (e.kind == EventKind::Death) count.dead += e.head;
        if (e.kind == EventKind::SaleDraft || e.kind == EventKind::Transfer) count.sold += e.head;
        // Tested after each event, so a later purchase cannot make up for it. With 80 bought, 78
        // sold and 3 dead the balance is -1, and the message reports 1 head too many.
        if (count.onHand() < 0)
            return problem(headBox, wholeText(-count.onHand(), regional) +
                                        " more head sold or dead than bought by " +
                                        dateText(e.date, regional) + " (" +
                                        countText(count, regional) + ").");
    }
    // A negative balance has already returned above, so what is left here is cattle still on hand.
    if (lot.closed && count.onHand() != 0)
        return problem(blame == Box::LotClosed ? Box::LotClosed : headBox,
                       "a closed lot has every head sold or dead, but " +
                           wholeText(count.onHand(), regional) + " are still on hand (" +
                           countText(count, regional) + ").");
    // Zero bought and zero gone also balances, so an empty lot passes the test above and needs
    // this one.
    if (lot.closed && count.bought == 0)
        return problem(blame == Box::LotClosed ? Box::LotClosed : headBox,
                       "a lot with no purchase cannot be closed.");
    return std::nullopt;
}

} // namespace herdcalc
