// The lender's page: what a lender reads without the window beside it. The
// operation by name and the day it was printed, the lots with their starts
// and sales, each lot's inputs that move money, when the money moves, the
// line's settings, the cash flow by month, the sentences and the chart; every
// figure in the program's money and number forms under the regional settings.
#pragma once

#include "analysisdocument.h"
#include "operation.h"

#include <QPagedPaintDevice>

namespace herdcalc {

class CashFlowView;
class LotsModel;

struct LenderPage {
    const Operation& operation;
    const LotsModel& lots;
    const CashFlowView& cashFlow;
    QString name;    // "Season 2026.herdop", or "not saved"
    QString problem; // why there is no cash flow, if so
    TRegionalSettings regional;
    CalendarDate printed;
};

// The document's title: "HerdCalc - Operation Season 2026.herdop: cash flow
// and operating line, printed 18 Dec 2026".
QString lenderPageTitle(const LenderPage& page);
// False when the device fails.
bool writeLenderPage(QPagedPaintDevice& device, const LenderPage& page);

} // namespace herdcalc
