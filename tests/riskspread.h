// The Risk tab's starting spread on the Default Screen: selling price
// ±15 %, daily gain ±25 %, death loss 0.5x to 3x, purchase price ±5 %.
#pragma once

#include "risk.h"

namespace herdcalc {

inline RiskSettings defaultSpread(int64_t draws = RiskSettings{}.draws) {
    auto key = [](InputKey k) { return static_cast<int>(k); };
    RiskSettings settings;
    settings.base = defaultScreen();
    settings.inputs = {{key(InputKey::sellPrice), 0.68, 0.8, 0.92},
                       {key(InputKey::adg), 1.5, 2, 2.5},
                       {key(InputKey::deathLoss), 1, 2, 6},
                       {key(InputKey::purchPrice), 0.855, 0.9, 0.945}};
    settings.draws = draws;
    return settings;
}

} // namespace herdcalc
