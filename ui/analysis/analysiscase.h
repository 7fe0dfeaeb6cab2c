// What every tab of the Analysis window looks at: the case on the main
// window, the regional settings its texts take, and the window's own
// settings that several tabs share (the price slide, the target).
#pragma once

#include "analysis.h"
#include "budget.h"
#include "inputset.h"
#include "resulttext.h"
#include "season.h"

#include <QDate>
#include <QString>
#include <vector>

namespace herdcalc {

struct AnalysisCase {
    TInputSet inputs;
    TRegionalSettings regional = TRegionalSettings::usEnglish();
    QString name;             // as the main window shows it; exports are named after it
    QString title;            // what the pages call it: "Kansas steers, changed"
    TBudgetResults results{}; // the budget of inputs in ranges, as the main window has it
    PriceSlide slide;
    double target = 0;                // net return per head, from the Targets tab
    Ranges ranges = Ranges::Designed; // in force on the main window
    SeasonSettings season;            // from the Season tab
    // Prices put into the case from a market report: which input (-1: the
    // price slide), the value set (a position, or the slide), the report.
    struct MarketPrice {
        int input;
        double value;
        QString report;
    };
    std::vector<MarketPrice> marketPrices;
};

// Today in the regional form: "17 Dec 2026".
inline QString dateLine(const AnalysisCase& shown) {
    const QDate today = QDate::currentDate();
    return QString::fromStdString(
        dateText({today.year(), today.month(), today.day()}, shown.regional));
}

// "Default Screen, 17 Dec 2026": the line that names what an export or a
// printed page shows.
inline QString caseAndDate(const AnalysisCase& shown) {
    return (shown.title.isEmpty() ? shown.name : shown.title) + ", " + dateLine(shown);
}

} // namespace herdcalc
