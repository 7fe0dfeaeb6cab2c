// What the windows say about a case's values: those beyond the designed
// ranges that today's ranges take, those brought into the ranges in force,
// and the report that stops a print or an export while a box holds a text
// not in force.
#pragma once

#include "inputset.h"

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace herdcalc {

// "Purchase price 3.65" for each position beyond the designed ranges
// within today's.
QStringList valuesBeyondTheDesignedRanges(const TInputSet& positions, const std::string& separator);

// The message panel's lines for positions brought into the ranges in force
// ("Brought into the designed ranges:", "Purchase price 2.50 (was 3.65)");
// none when now is what was wanted.
std::vector<std::string> broughtIntoRangeLines(const TInputSet& now, const TInputSet& wanted,
                                               Ranges ranges, const std::string& separator);

// Each box's refusal, then "Correct it, then print." (or them); empty
// when there is none.
QString refusalReport(const QStringList& lines, const QString& then);

} // namespace herdcalc
