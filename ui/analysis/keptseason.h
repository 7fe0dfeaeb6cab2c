// The Season tab's settings as kept between runs (with the Analysis
// window's, not in herdcalc.dat): read back whatever the locale, each value
// that cannot be read, or lies outside what the tab takes, falling back to
// its default alone.
#pragma once

#include "season.h"

namespace herdcalc {

// The settings as last kept (today and the case's own period when none are).
SeasonSettings restoredSeasonSettings();
void keepSeasonSettings(const SeasonSettings& settings);

} // namespace herdcalc
