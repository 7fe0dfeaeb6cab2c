// Protecting the selling price: Livestock Risk Protection for feeder
// cattle, a put on feeder cattle futures, a fence (a put and a sold call)
// and a forward contract. Each is a plain function of the draw's prices, by
// the public rules of the crop-insurance and extension publications:
// prices in dollars per hundredweight (cwt), futures contracts of 500 cwt
// (50,000 lb), payoffs in dollars for the herd.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace herdcalc {

// ---- Livestock Risk Protection, feeder cattle ------------------------------

enum class CattleClass { Steers, Heifers, Brahman, Dairy };
enum class LrpWeightClass { Under600, From600To1000 };
constexpr std::array<std::string_view, 4> kCattleClassNames = {"Steers", "Heifers", "Brahman",
                                                               "Dairy"};

// The weight class of a target weight (lb): under 600 lb, else 600 to 1,000.
LrpWeightClass lrpWeightClassOf(double targetWeight);

// The price adjustment factor: steers 1.10 / 1.00, heifers 1.00 / 0.90,
// Brahman 1.00 / 0.90, dairy 0.50 / 0.50 (under 600 lb / 600 to 1,000 lb).
double lrpPriceAdjustmentFactor(CattleClass cattle, LrpWeightClass weight);

// The share of the premium the government pays at a coverage level (0.70 to
// 1.00): 35 % from 95 %, 40 % from 90 %, 45 % from 85 %, 50 % from 80 %,
// 55 % from 70 %; 10 points more for a beginning or veteran producer.
double lrpSubsidyShare(double coverageLevel, bool beginningOrVeteran);

struct LrpPolicy {
    CattleClass cattle = CattleClass::Steers;
    LrpWeightClass weight = LrpWeightClass::Under600;
    double expectedEndingValue = 0; // $/cwt, as quoted
    double coveragePrice = 0;       // $/cwt
    double premium = 0;             // $/cwt: the producer's quote, or the gross premium
    bool premiumIsGross = false;
    bool beginningOrVeteran = false;
    double head = 0;         // insured
    double targetWeight = 0; // lb per head

    double coverageLevel() const {
        return expectedEndingValue > 0 ? coveragePrice / expectedEndingValue : 0;
    }
    double insuredCwt() const { return head * targetWeight / 100; }
    // What the producer pays per cwt: the quote, or the gross premium less
    // the subsidy of its coverage level.
    double producerPremium() const;
};

// max(0, coverage price - actual ending value) for each insured cwt.
double lrpIndemnity(double coveragePrice, double actualEndingValue, double insuredCwt);

// The policy's payoff for the herd at the index (the feeder cattle index at
// the end, here the futures): the indemnity on the actual ending value
// index x factor, less the premium, which is paid whatever happens.
double lrpPayoff(const LrpPolicy& policy, double index);

// ---- Put and fence --------------------------------------------------------

constexpr double kCwtPerContract = 500; // 50,000 lb of feeder cattle

struct PutOption {
    double strike = 0;     // $/cwt
    double premium = 0;    // $/cwt, paid
    double commission = 0; // $ per contract
    double contracts = 0;
};

// contracts x 500 x (max(0, K - F) - premium) - contracts x commission.
double putPayoff(const PutOption& put, double futures);

// The lowest cash price the put leaves: K - premium - commission per cwt +
// the expected basis.
double putFloorPrice(const PutOption& put, double expectedBasis);

struct Fence {
    PutOption put;
    double callStrike = 0;  // $/cwt
    double callPremium = 0; // $/cwt, received
};

// The put's payoff and the sold call's: + contracts x 500 x (call premium -
// max(0, F - call strike)).
double fencePayoff(const Fence& fence, double futures);
// The lowest and highest price the fence leaves, and the price realised at a
// cash price (futures = cash - basis), all per cwt.
double fenceFloorPrice(const Fence& fence, double expectedBasis);
double fenceCeilingPrice(const Fence& fence, double expectedBasis);
double fenceRealisedPrice(const Fence& fence, double cashPrice, double basis);

// ---- Forward contract -----------------------------------------------------

struct ForwardContract {
    double price = 0;      // $/cwt for the base weight
    double baseWeight = 0; // lb per head
    double slide = 0;      // $/cwt per 100 lb, down when heavier, up when lighter
    double head = 0;       // contracted
};

// The contract price for a sale weight (lb per head), $/cwt.
double forwardPrice(const ForwardContract& contract, double saleWeight);

} // namespace herdcalc
