// A case of today's markets the tests share: a Kansas producer's 120 steers
// of 550 lb bought at $3.65/lb in spring 2026 for 150 days at 2.0 lb/day,
// to sell at $3.20/lb (833 lb), vet $25/hd, hired labor $12,000; the other
// inputs as positions in key order. Beyond the designed ranges: it needs
// today's.
#pragma once

#include "inputset.h"

namespace herdcalc {

inline const TInputSet kSpring2026{120,    550,    365, 20,   3500,    150,   20,   15,
                                   20,     320,    800, 500,  2500,    1200,  1500, 1800,
                                   250000, 300000, 250, 1000, 1200000, 400000};

} // namespace herdcalc
