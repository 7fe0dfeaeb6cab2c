// The case in words and figures for a page a banker reads alone: the 22
// inputs with their units, and the budget per head line by line (how each
// line is made and its amount), adding up to the net return to the cent.
#pragma once

#include "analysiscase.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace herdcalc {

struct BudgetRow {
    QString caption; // "Sale value"
    QString detail;  // "833 lb at $3.20/lb"
    QString amount;  // "$2,665.60", costs in the negative money form
};

// The budget's lines in their order, the net return per head last.
std::vector<BudgetRow> budgetRows(const AnalysisCase& shown);
// Why sale value less the main window's "Total cost/hd" is not the net
// return: that total prices the cattle at their weight after the purchase
// shrink. Empty when there is no purchase shrink.
QString totalCostNote(const AnalysisCase& shown);
// The 22 inputs as stored for the case on screen, each caption beside its
// value with its unit.
std::vector<QStringList> inputRows(const AnalysisCase& shown);

} // namespace herdcalc
