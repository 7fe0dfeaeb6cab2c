// A lot of cattle as it really went: what it is, the case it was bought on,
// and the dated events of its season (purchases, costs, deaths, weigh-ups,
// sale drafts). Plain values; the lot book stores them, the closeout reads
// them. Money is whole cents, weights hundredths of a pound, prices
// ten-thousandths of a dollar (a quote of $2.4575/lb keeps every digit),
// percentages hundredths of a percent.
#pragma once

#include "inputset.h"
#include "resulttext.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace herdcalc {

enum class CattleClass { Steers, Heifers, Bulls, Mixed };
enum class CattleSource { SaleBarn, OrderBuyer, RanchDirect, OwnCalves, Other };
enum class EventKind {
    Purchase,
    FreightIn,
    Processing,
    Treatment,
    Cost,
    Death,
    WeighUp,
    SaleDraft,
    Transfer, // to the yard at a value: retained ownership, ends the grazing record
};
// The budget's own cost categories.
enum class CostCategory {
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
};
enum class PriceUnit { PerCwt, PerLb, PerHead };
enum class WeightForm { Total, Average };

constexpr int kCattleClasses = 4;
constexpr int kCattleSources = 5;
constexpr int kEventKinds = 9;
constexpr int kCostCategories = 12;
constexpr int kPriceUnits = 3;
constexpr int kWeightForms = 2;

// Each choice's stable code (what the lot book stores) and the words a
// list or a sentence shows.
struct ChoiceName {
    std::string_view code;
    std::string_view name;  // "Sale barn"
    std::string_view words; // in a sentence: "from sale barns", "steers"
};
const ChoiceName& nameOf(CattleClass value);
const ChoiceName& nameOf(CattleSource value);
const ChoiceName& nameOf(EventKind value);
const ChoiceName& nameOf(CostCategory value);
const ChoiceName& nameOf(PriceUnit value);
const ChoiceName& nameOf(WeightForm value);
// The value of a stored code; none for a code this program does not know.
template <class Choice> std::optional<Choice> choiceOfCode(std::string_view code);

// The case the lot was bought on, copied in: it stands alone when the case
// is later changed, renamed or deleted.
struct LotPlan {
    std::string caseName;
    TInputSet positions{};
    Ranges ranges = Ranges::Designed;
    bool operator==(const LotPlan&) const = default;
};

struct Lot {
    int64_t id = 0; // 0 until the lot book gives it one
    std::string name;
    CattleClass cattleClass = CattleClass::Steers;
    CattleSource source = CattleSource::SaleBarn;
    std::string pasture;
    LotPlan plan;
    CalendarDate start{2026, 1, 1};
    bool closed = false;
    bool operator==(const Lot&) const = default;
};

// One dated event. Which fields a kind uses is in eventBoxes(); the others
// stay 0 (normalizedEvent clears them).
struct LotEvent {
    int64_t id = 0;
    int64_t lotId = 0;
    EventKind kind = EventKind::Cost;
    CalendarDate date{2026, 1, 1};
    std::string note;
    int64_t head = 0;
    WeightForm weightForm = WeightForm::Average;
    int64_t weight = 0; // hundredths of a lb: the draft's total or a head's average
    PriceUnit priceUnit = PriceUnit::PerLb;
    int64_t price = 0;            // ten-thousandths of a dollar per cwt, lb or head
    int64_t shrink = 0;           // hundredths of a percent
    int64_t commissionRate = 0;   // hundredths of a percent of the value
    int64_t commissionAmount = 0; // cents, on top of the rate (yardage, a fee per draft)
    int64_t freight = 0;          // cents: freight out of a sale draft
    int64_t cost = 0;             // cents: freight in, processing, a treatment, a cost
    CostCategory category = CostCategory::Other;
    std::string detail; // a death's cause, a draft's buyer
    bool operator==(const LotEvent&) const = default;
};

// ---- The event form's boxes ---------------------------------------------------

// The boxes of the lot and event forms, by the object names the window
// gives them; a refusal names one of them.
enum class Box {
    LotName,
    LotClass,
    LotSource,
    LotPasture,
    LotStart,
    LotClosed,
    LotPlan,
    EventKind,
    EventDate,
    EventNote,
    EventHead,
    EventWeightForm,
    EventWeight,
    EventPriceUnit,
    EventPrice,
    EventShrink,
    EventCommissionRate,
    EventCommissionAmount,
    EventFreight,
    EventCost,
    EventCategory,
    EventDetail,
    LotEvents, // the list itself: a delete that would leave the lot wrong
};
constexpr int kBoxes = 23;
struct BoxName {
    std::string_view objectName; // "eventHead"
    std::string_view caption;    // "Head"
};
const BoxName& boxName(Box box);

// The boxes an event of this kind shows, in form order (kind, date and
// note first, always).
const std::vector<Box>& eventBoxes(EventKind kind);
// The event with every field its kind does not use set to 0 or empty.
LotEvent normalizedEvent(const LotEvent& event);

// A refusal: the box and the reason, in a sentence ("Head: 3 more head sold
// or dead than bought (100 bought, 98 sold, 5 dead).").
struct BoxProblem {
    Box box = Box::EventNote;
    std::string reason;
    bool operator==(const BoxProblem&) const = default;
};

// ---- Amounts of an event ------------------------------------------------------

// A draft's or purchase's total pay weight, hundredths of a lb.
int64_t totalWeight(const LotEvent& event);
// Its value at its price, cents (half a cent away from zero).
int64_t valueCents(const LotEvent& event);
// Its commission: the rate on the value plus the fixed amount, cents.
int64_t commissionCents(const LotEvent& event);
// a / b rounded to the nearest integer, halves away from zero; b > 0.
int64_t roundedQuotient(__int128 a, __int128 b);

// ---- Checks --------------------------------------------------------------------

// The last day an event of a lot may carry: a year after its start.
CalendarDate seasonEnd(const Lot& lot);

// What is wrong with the lot's own boxes, or none.
std::optional<BoxProblem> lotProblem(const Lot& lot, const TRegionalSettings& regional);

// What is wrong with the lot's events taken together (each event alone,
// then the head in date order: nothing sold, dead or treated before the
// first purchase, never more head out than in, a closed lot with no head
// left). `blame` is the box the user just acted on: a head count that no
// longer adds up is laid on it (the event form's head, the event list for a
// delete, the lot's Closed box). Events need not be sorted.
std::optional<BoxProblem> eventsProblem(const Lot& lot, const std::vector<LotEvent>& events,
                                        Box blame, const TRegionalSettings& regional);
// One event alone: its date within the lot's season, its counts, weights,
// prices and amounts within their ranges.
std::optional<BoxProblem> eventProblem(const Lot& lot, const LotEvent& event,
                                       const TRegionalSettings& regional);

// Events by date; on one day purchases first and sales last, then in the
// order they were entered (id).
void sortEvents(std::vector<LotEvent>& events);

// ISO dates as the lot book stores them ("2026-04-01"); none for a text
// that is not a valid date.
std::string isoDate(const CalendarDate& date);
std::optional<CalendarDate> readIsoDate(std::string_view text);

} // namespace herdcalc
