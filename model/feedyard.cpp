#include "feedyard.h"

#include <cmath>

namespace herdcalc {

FeedyardCase feedyardCaseOf(const TInputSet& inputs, Ranges ranges) {
    const BudgetValues values = budgetValues(inputs, ranges);
    auto v = [&values](InputKey key) { return values[static_cast<int>(key)]; };
    FeedyardCase grazed;
    grazed.payWeight = salesWeightOf(values);
    grazed.sellPrice = v(InputKey::sellPrice);
    grazed.commission = v(InputKey::saleComm);
    grazed.transToSell = v(InputKey::transToSell);
    grazed.interestRate = v(InputKey::intRate);
    grazed.head = v(InputKey::NoHead);
    grazed.sellNetReturn = netReturnOfValues(values);
    return grazed;
}

namespace {

double placementWeightOf(const FeedyardSettings& settings, const FeedyardCase& grazed) {
    return settings.placementWeight.value_or(grazed.payWeight);
}

// The days and the finish weight, one typed and the other from it: whole
// days, enough to put on the gain at the yard's ADG.
void feedingOf(const FeedyardSettings& settings, double placement, FeedyardFigures& f) {
    if (settings.weightBy == FeedyardSettings::WeightBy::FinishWeight) {
        f.finishWeight = settings.finishWeight;
        // A quotient a hair above a whole number from rounding is that number.
        const double days = (f.finishWeight - placement) / settings.adg;
        f.days = static_cast<int>(std::ceil(days - 1e-9));
    } else {
        f.days = static_cast<int>(settings.days);
        f.finishWeight = placement + f.days * settings.adg;
    }
    f.gain = f.finishWeight - placement;
}

// The fed cattle's value per head and what one $/cwt of the fed price adds
// to it, in the form the settings take the price.
struct FedValue {
    double perPriceUnit; // $ per head for $1/cwt
    double gridValue;    // the grid's premium or discount, $ per head
};

FedValue fedValueOf(const FeedyardSettings& settings, double finishWeight) {
    const double carcass = finishWeight * settings.dressing / 100.0;
    const double perUnit = settings.priceBy == FeedyardSettings::PriceBy::Live
                               ? finishWeight * (1.0 - settings.shrink / 100.0) / 100.0
                               : carcass / 100.0;
    return {perUnit, settings.grid * carcass / 100.0};
}

} // namespace

std::optional<std::string> feedyardProblem(const FeedyardSettings& settings,
                                           const FeedyardCase& grazed) {
    if (!(settings.adg > 0)) return "The yard's ADG must be above 0 lb/day.";
    const double placement = placementWeightOf(settings, grazed);
    if (!(placement > 0)) return "The placement weight must be above 0 lb.";
    if (settings.weightBy == FeedyardSettings::WeightBy::FinishWeight &&
        !(settings.finishWeight > placement))
        return "The finish weight must be above the placement weight.";
    if (settings.weightBy == FeedyardSettings::WeightBy::DaysOnFeed && settings.days < 1)
        return "The days on feed must be 1 or more.";
    return std::nullopt;
}

namespace {

// The steps the figures and the advantage alone both take, in one order, so
// that both give the same double: placement, feeding, costs and fed value.
// Returns the fed value's parts and the costs before interest and the sale's.
struct YardSteps {
    FedValue fed;
    double costsWithoutInterest = 0;
};

YardSteps yardStepsOf(const FeedyardSettings& settings, const FeedyardCase& grazed,
                      FeedyardFigures& f) {
    f.placementWeight = placementWeightOf(settings, grazed);
    f.placementValue =
        grazed.sellPrice * f.placementWeight * (1.0 - grazed.commission) - grazed.transToSell;
    feedingOf(settings, f.placementWeight, f);
    if (settings.feedBy == FeedyardSettings::FeedBy::Ration) {
        f.feedDryMatter = settings.conversion * f.gain;
        f.feedCost = f.feedDryMatter * settings.ration / 2000.0;
    } else {
        f.feedCost = settings.feedCostOfGain * f.gain;
    }
    f.yardageCost = settings.yardage * f.days;
    // The cattle's value for the days on feed, half the feed and yardage
    // (paid as they are fed), at the case's rate.
    const double yearShare = f.days / 365.0;
    f.interest =
        grazed.interestRate * yearShare * (f.placementValue + 0.5 * (f.feedCost + f.yardageCost));

    YardSteps steps;
    steps.fed = fedValueOf(settings, f.finishWeight);
    f.fedValue = fedPriceOf(settings) * steps.fed.perPriceUnit + steps.fed.gridValue;
    f.deathLossCost = settings.deathLoss / 100.0 * f.fedValue;
    steps.costsWithoutInterest =
        settings.freightIn + settings.processing + f.feedCost + f.yardageCost + f.deathLossCost;
    f.yardCosts =
        steps.costsWithoutInterest + f.interest + (settings.freightOut + settings.marketing);
    return steps;
}

} // namespace

FeedyardFigures feedyardFigures(const FeedyardSettings& settings, const FeedyardCase& grazed) {
    FeedyardFigures f;
    f.head = grazed.head;
    f.payWeight = grazed.payWeight;
    f.sellValue = grazed.sellPrice * grazed.payWeight;
    const YardSteps steps = yardStepsOf(settings, grazed, f);
    f.costOfGain = steps.costsWithoutInterest / f.gain;
    f.costOfGainWithInterest = (steps.costsWithoutInterest + f.interest) / f.gain;
    f.valueOfGain = (f.fedValue - f.placementValue) / f.gain;

    f.advantage = f.fedValue - f.placementValue - f.yardCosts;
    f.sellNetReturn = grazed.sellNetReturn;
    f.finishNetReturn = grazed.sellNetReturn + f.advantage;

    // The fed price where the advantage is 0: the value net of death loss
    // covers the placement value and every cost that does not follow it.
    const double death = settings.deathLoss / 100.0;
    const double fixedCosts = f.placementValue + f.yardCosts - f.deathLossCost;
    const double needed = fixedCosts / (1.0 - death) - steps.fed.gridValue;
    const double liveUnit = f.finishWeight * (1.0 - settings.shrink / 100.0) / 100.0;
    const double dressedUnit = f.finishWeight * settings.dressing / 100.0 / 100.0;
    f.breakevenLive = needed / liveUnit;
    f.breakevenDressed = needed / dressedUnit;
    f.crossing =
        settings.priceBy == FeedyardSettings::PriceBy::Live ? f.breakevenLive : f.breakevenDressed;
    return f;
}

double advantageOf(const FeedyardSettings& settings, const FeedyardCase& grazed) {
    FeedyardFigures f;
    yardStepsOf(settings, grazed, f);
    return f.fedValue - f.placementValue - f.yardCosts;
}

double advantageAtFedPrice(const FeedyardSettings& settings, const FeedyardCase& grazed,
                           double fedPrice) {
    FeedyardSettings at = settings;
    (settings.priceBy == FeedyardSettings::PriceBy::Live ? at.livePrice : at.dressedPrice) =
        fedPrice;
    return feedyardFigures(at, grazed).advantage;
}

std::string advantageSentence(const FeedyardFigures& f, const TRegionalSettings& regional) {
    const std::string crossing = moneyText(f.crossing, 0, 2, regional) + "/cwt";
    const double cents = std::round(f.advantage * 100) / 100;
    if (cents == 0)
        return "Finishing pays the same as selling off grass at these prices: the fed price is at "
               "the crossing, " +
               crossing + ".";
    const std::string amount = moneyText(std::fabs(f.advantage), 0, 2, regional);
    return cents > 0 ? "Finishing pays " + amount +
                           " more per head than selling off grass at these prices; it pays less "
                           "below a fed price of " +
                           crossing + "."
                     : "Finishing pays " + amount +
                           " less per head than selling off grass at these prices; it pays more "
                           "above a fed price of " +
                           crossing + ".";
}

double fedPriceOf(const FeedyardSettings& settings) {
    return settings.priceBy == FeedyardSettings::PriceBy::Live ? settings.livePrice
                                                               : settings.dressedPrice;
}

double feedCostOfGainOf(const FeedyardSettings& settings) {
    return settings.feedBy == FeedyardSettings::FeedBy::Ration
               ? settings.conversion * settings.ration / 2000.0
               : settings.feedCostOfGain;
}

const char* fedPriceForm(const FeedyardSettings& settings) {
    return settings.priceBy == FeedyardSettings::PriceBy::Live ? "live" : "dressed";
}

} // namespace herdcalc
