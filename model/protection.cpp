/*
 * Turns contract terms and an ending price into either dollars for the herd or a net price per
 * cwt. On the insurance side the cattle and weight classes choose a factor that scales the index,
 * the coverage level chooses the subsidy, and both meet in the policy's payoff. The fence's payoff
 * and floor add the sold call to the put's own results, so a change to the put's formulas carries
 * into them, while the ceiling and realised price write out the premium and commission terms
 * again.
 */
#include "protection.h"

#include <algorithm>
#include <cmath>

namespace herdcalc {

LrpWeightClass lrpWeightClassOf(double targetWeight) {
    return targetWeight < 600 ? LrpWeightClass::Under600 : LrpWeightClass::From600To1000;
}

double lrpPriceAdjustmentFactor(CattleClass cattle, LrpWeightClass weight) {
    const bool light = weight == LrpWeightClass::Under600;
    switch (cattle) {
    case CattleClass::Steers:
        return light ? 1.10 : 1.00;
    case CattleClass::Heifers:
    case CattleClass::Brahman:
        return light ? 1.00 : 0.90;
    case CattleClass::Dairy:
        return 0.50;
    }
    return 1.00;
}

double lrpSubsidyShare(double coverageLevel, bool beginningOrVeteran) {
    // Compared as the level is quoted and shown, in whole hundredths of a
    // per cent: 90.36 / 100.40 is 90.00 %, though its quotient in double is
    // a hair below 0.9. 94.99 % lies in the band below 95 %.
    const double hundredths = std::round(coverageLevel * 10000);
    double share = 0;
    if (hundredths >= 9500)
        share = 0.35;
    else if (hundredths >= 9000)
        share = 0.40;
    else if (hundredths >= 8500)
        share = 0.45;
    else if (hundredths >= 8000)
        share = 0.50;
    else if (hundredths >= 7000)
        share = 0.55;
    // Below 70.00 % the share is still 0 here, so the extra 10 points are withheld too; at 92 % a
    // beginning producer gets 0.40 + 0.10 = 0.50.
    if (share > 0 && beginningOrVeteran) share += 0.10;
    return share;
}

double LrpPolicy::producerPremium() const {
    if (!premiumIsGross) return premium;
    return premium * (1 - lrpSubsidyShare(coverageLevel(), beginningOrVeteran));
}

double lrpIndemnity(double coveragePrice, double actualEndingValue, double insuredCwt) {
    return std::max(0.0, coveragePrice - actualEndingValue) * insuredCwt;
}

double lrpPayoff(const LrpPolicy& policy, double index) {
    // Only the index is scaled; the coverage price is compared as given.
    const double actualEndingValue = index * lrpPriceAdjustmentFactor(policy.cattle, policy.weight);
    return lrpIndemnity(policy.coveragePrice, actualEndingValue, policy.insuredCwt()) -
           policy.producerPremium() * policy.insuredCwt();
}

double putPayoff(const PutOption& put, double futures) {
    return put.contracts * kCwtPerContract * (std::max(0.0, put.strike - futures) - put.premium) -
           put.contracts * put.commission;
}

double putFloorPrice(const PutOption& put, double expectedBasis) {
    return put.strike - put.premium - put.commission / kCwtPerContract + expectedBasis;
}

double fencePayoff(const Fence& fence, double futures) {
    // The call uses the put's contract count, so both legs match in size, and commission is
    // charged once, inside the put's payoff.
    return putPayoff(fence.put, futures) +
           fence.put.contracts * kCwtPerContract *
               (fence.callPremium - std::max(0.0, futures - fence.callStrike));
}

double fenceFloorPrice(const Fence& fence, double expectedBasis) {
    return putFloorPrice(fence.put, expectedBasis) + fence.callPremium;
}

double fenceCeilingPrice(const Fence& fence, double expectedBasis) {
    return fence.callStrike - fence.put.premium + fence.callPremium -
           fence.put.commission / kCwtPerContract + expectedBasis;
}

double fenceRealisedPrice(const Fence& fence, double cashPrice, double basis) {
    // Below the put strike the cash price cancels out: with strike 250, cash 225 and basis -5,
    // futures are 230 and 225 + 20 = 245, the strike plus basis, before premiums and commission.
    const double futures = cashPrice - basis;
    return cashPrice + std::max(0.0, fence.put.strike - futures) - fence.put.premium -
           fence.put.commission / kCwtPerContract + fence.callPremium -
           std::max(0.0, futures - fence.callStrike);
}

double forwardPrice(const ForwardContract& contract, double saleWeight) {
    // With price 250, base weight 700 and slide 8, a sale at 750 lb gives 246 and one at 650 lb
    // gives 254.
    return contract.price - contract.slide * (saleWeight - contract.baseWeight) / 100;
}

} // namespace herdcalc
