// The case a producer works on, apart from any window: its 22 positions,
// the ranges they are read in, the name it is shown under, and the case it
// was opened from or last saved as, so that every view can say whether the
// figures are still those of a saved case.
#pragma once

#include "inputset.h"

#include <string>

namespace herdcalc {

struct CaseState {
    std::string name; // UTF-8, as the main window shows it
    TInputSet positions{};
    Ranges ranges = Ranges::Designed;
    // The name of the last save when it differs from the name shown (a save
    // leaves the shown name alone); empty when it does not.
    std::string savedAs;
    // The positions as opened, started or last saved.
    TInputSet basePositions{};
};

// True when the positions differ from those opened, started or saved.
bool changedSinceBase(const CaseState& state);

// What the Analysis pages call the case: "Kansas steers", "Kansas steers
// (saved as Fading grass)", "Default Screen, changed".
std::string describedName(const CaseState& state);

} // namespace herdcalc
