/*
 * Keeps the boxes in one constant table and answers by name what a box is and whether it must be
 * typed. The table lasts as long as the program, so the span and the pointers handed out stay
 * valid and nobody frees them. A box's name is its key here and in the kept settings, which makes
 * the names part of the stored format as well as of the panel.
 */
#include "protectionfields.h"

namespace herdcalc {

namespace {

using F = FieldKind;
// Each entry follows the member order of ProtectionField: name, protection, caption, tip, kind. A
// box added or renamed here needs the same name in kBoxes of protectionsettings.cpp, or its value
// is neither saved nor read back.
constexpr ProtectionField kFields[] = {
    {"protectionFutures", "Futures", "futures at the sale, $/cwt",
     "The feeder cattle futures price of the contract nearest after the sale date, as quoted "
     "today. The futures draws are centred on it and the basis is the selling price less it; "
     "the case's selling price (a basis of 0) unless typed.",
     F::Price},
    {"lrpExpectedValue", "LRP", "expected ending value, $/cwt",
     "From the producer's LRP quote: the expected ending value of the endorsement; the futures "
     "times the class's price adjustment factor unless typed.",
     F::Price},
    {"lrpCoveragePrice", "LRP", "coverage price, $/cwt",
     "The coverage price chosen, 70 % to 100 % of the expected ending value; the coverage level "
     "is it over the expected ending value.",
     F::Coverage},
    {"lrpPremium", "LRP", "premium, $/cwt",
     "As quoted after the subsidy, or the gross premium (tick the box): the subsidy is then "
     "35 % from 95 % coverage, 40 % from 90 %, 45 % from 85 %, 50 % from 80 %, 55 % from "
     "70 %, and 10 points more for a beginning or veteran producer.",
     F::Premium},
    {"lrpHead", "LRP", "head insured", "All the head unless typed; at most the head sold.",
     F::Head},
    {"lrpTargetWeight", "LRP", "target weight, lb",
     "The weight insured per head; the computed sales weight unless typed.", F::Weight},
    {"putStrike", "Put", "strike, $/cwt",
     "The put's strike on feeder cattle futures; the futures at the sale unless typed.", F::Price},
    {"putPremium", "Put", "premium, $/cwt", "Paid for the put, whatever happens.", F::Premium},
    {"putCommission", "Put", "commission, $ per contract", "The broker's, per contract.",
     F::Commission},
    {"putContracts", "Put", "contracts (50,000 lb each)",
     "The whole number nearest the herd's sale weight unless typed; at most what the herd's "
     "weight fills twice over.",
     F::Contracts},
    {"callStrike", "Fence", "call strike, $/cwt",
     "The strike of the call sold: the fence gives up what the futures gain above it.", F::Price},
    {"callPremium", "Fence", "call premium, $/cwt", "Received for the call sold.", F::Premium},
    {"forwardPrice", "Forward contract", "price, $/cwt",
     "The contract price for the base weight; the case's selling price unless typed.", F::Price},
    {"forwardBaseWeight", "Forward contract", "base weight, lb",
     "The computed sales weight unless typed.", F::Weight},
    {"forwardSlide", "Forward contract", "slide, $/cwt per 100 lb",
     "The contract's slide, down for heavier cattle and up for lighter; the price slide "
     "above the tabs unless typed.",
     F::Slide},
    {"forwardHead", "Forward contract", "head contracted",
     "All the head unless typed, at most the head sold; the rest are sold at the cash price.",
     F::Head},
};

} // namespace

std::span<const ProtectionField> protectionFields() {
    // A view of the table in its own order, not a copy.
    return kFields;
}

// Goes through the table entry by entry; the match is exact, case included, so "putStrike" is
// found and "PutStrike" is not.
const ProtectionField* findField(const QString& name) {
    for (const ProtectionField& field : kFields)
        if (name == field.name) return &field;
    // A name outside the table gives null, which the caller has to test before using the result.
    return nullptr;
}

// Matches literal names apart from the table, so renaming one of these four boxes means renaming
// it here too. An unknown name gives false, the same answer as a box that may stay empty.
bool mustBeTyped(const QString& name) {
    return name == "lrpPremium" || name == "putPremium" || name == "callPremium" ||
           name == "callStrike";
}

} // namespace herdcalc
