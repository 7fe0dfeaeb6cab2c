// The Season tab's settings in words, for its page and for any page whose
// figures use them (the Targets tab's best day).
#pragma once

#include "analysiscase.h"
#include "season.h"

#include <QStringList>
#include <vector>

namespace herdcalc {

// The start date and the slide, the grazing periods in force and where
// they come from, and the prices by date.
QStringList seasonSettingsLines(const SeasonSettings& settings,
                                const std::vector<GrazingPeriod>& periods,
                                const AnalysisCase& shown);

} // namespace herdcalc
