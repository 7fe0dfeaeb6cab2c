// Sell off grass or finish in the yard: the feedyard after the grazing
// season, per head placed. The cattle go into the yard at what they would
// have brought sold off grass, net of the case's commission and transport
// to market (the producer buys them from himself), so finishing is weighed
// against that sale: the advantage of retaining is the fed cattle's value
// less that placement value and every cost of the yard.
#pragma once

#include "budget.h"
#include "resulttext.h"

#include <optional>

namespace herdcalc {

// The defaults go with the Default Screen's prices; a producer types his own.
struct FeedyardSettings {
    enum class WeightBy { FinishWeight, DaysOnFeed };
    enum class FeedBy { Ration, CostOfGain };
    enum class PriceBy { Live, Dressed };

    std::optional<double> placementWeight; // lb; none: the case's pay weight
    double freightIn = 0;                  // $/hd
    double processing = 0;                 // $/hd, processing and vet
    double adg = 3.5;                      // lb/day in the yard
    WeightBy weightBy = WeightBy::FinishWeight;
    double finishWeight = 1250; // lb
    double days = 150;          // days on feed, whole
    FeedBy feedBy = FeedBy::Ration;
    double conversion = 6.0;     // lb of dry matter per lb of gain
    double ration = 120;         // $ per ton of dry matter
    double feedCostOfGain = 0.4; // $/lb, typed instead of the ration
    double yardage = 0.35;       // $/hd/day
    double deathLoss = 1.0;      // % of head placed
    PriceBy priceBy = PriceBy::Live;
    double livePrice = 70;     // $/cwt live
    double dressedPrice = 111; // $/cwt carcass
    double shrink = 4;         // % pencil shrink on a live sale
    double dressing = 63;      // % of the finish weight
    double grid = 0;           // $/cwt carcass, signed
    double freightOut = 0;     // $/hd
    double marketing = 0;      // $/hd

    bool operator==(const FeedyardSettings&) const = default;
};

// What the case itself brings to the yard.
struct FeedyardCase {
    double payWeight = 0;     // lb per head at the sale off grass
    double sellPrice = 0;     // $/lb
    double commission = 0;    // fraction of the sale's value
    double transToSell = 0;   // $/hd
    double interestRate = 0;  // a year, fraction
    double head = 0;          // head placed: the case's head
    double sellNetReturn = 0; // the case's net return per head
};
FeedyardCase feedyardCaseOf(const TInputSet& inputs, Ranges ranges);

struct FeedyardFigures {
    double payWeight = 0; // the sale off grass: the case's pay weight
    double sellValue = 0; // and its value there, before commission and transport
    double placementWeight = 0;
    double placementValue = 0; // $/hd, net of commission and transport
    double finishWeight = 0;
    int days = 0;
    double gain = 0;          // lb per head
    double feedDryMatter = 0; // lb per head; 0 when a cost of gain is typed
    double feedCost = 0;      // $/hd
    double yardageCost = 0;   // $/hd
    double deathLossCost = 0; // $/hd placed: that share of the fed value
    double interest = 0;      // $/hd
    double yardCosts = 0;     // every cost of the yard but the placement value
    double costOfGain = 0;    // $/lb, yard costs less sale costs, without interest
    double costOfGainWithInterest = 0;
    double fedValue = 0;         // $/hd, before death loss and sale costs
    double valueOfGain = 0;      // $/lb: (fed value - placement value) / gain
    double breakevenLive = 0;    // $/cwt live: the fed price at which both paths pay the same
    double breakevenDressed = 0; // $/cwt carcass
    double sellNetReturn = 0;    // per head, the case's
    double finishNetReturn = 0;  // per head: the case's, and the yard's margin on it
    double advantage = 0;        // per head: finish less sell
    double head = 0;
    double sellLot() const { return sellNetReturn * head; }
    double finishLot() const { return finishNetReturn * head; }
    double advantageLot() const { return advantage * head; }
    // The fed price in the form the settings take it ($/cwt live or dressed)
    // at which both paths pay the same.
    double crossing = 0;
};

// What is wrong with the settings (a finish weight not above the placement
// weight, an ADG of 0), or none.
std::optional<std::string> feedyardProblem(const FeedyardSettings& settings,
                                           const FeedyardCase& grazed);

FeedyardFigures feedyardFigures(const FeedyardSettings& settings, const FeedyardCase& grazed);

// The advantage per head alone, by the same arithmetic as the figures (a
// risk run asks it once a draw).
double advantageOf(const FeedyardSettings& settings, const FeedyardCase& grazed);

// The advantage per head at another fed price, in the form the settings take it.
double advantageAtFedPrice(const FeedyardSettings& settings, const FeedyardCase& grazed,
                           double fedPrice);

// The sentence under the table: "Finishing pays $40.00 more per head than
// selling off grass at these prices; it pays less below a fed price of
// $66.67/cwt."
std::string advantageSentence(const FeedyardFigures& figures, const TRegionalSettings& regional);

// The fed price's form: "live" or "dressed".
const char* fedPriceForm(const FeedyardSettings& settings);
// The fed price in the settings' form ($/cwt live or carcass), and the
// feed's cost per lb of gain, from the ration where one is typed.
double fedPriceOf(const FeedyardSettings& settings);
double feedCostOfGainOf(const FeedyardSettings& settings);

} // namespace herdcalc
