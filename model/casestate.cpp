/*
 * Compares a case's positions with its base positions and appends the save name and that result to
 * its name.
 */
#include "casestate.h"

namespace herdcalc {

bool changedSinceBase(const CaseState& state) {
    return state.positions != state.basePositions;
}

std::string describedName(const CaseState& state) {
    std::string text = state.name;
    if (!state.savedAs.empty()) text += " (saved as " + state.savedAs + ")";
    if (changedSinceBase(state)) text += ", changed";
    return text;
}

} // namespace herdcalc
