// A week's auction market report read into rows a price fit can use: the
// public reports of the state market news services, as narrative lines
// ("Feeder steers: Medium and large frame 1, per hundredweight/actual
// weight, 11 head, 378 to 396 lbs., 183.00 to 188.50 (185.94); 59 head,
// ..."), as a table under "Head  Wt Range  Avg Wt  Price Range  Avg Price",
// or as a CSV download of the same rows. Section headings set the class,
// frame and grade of the rows under them. A line that looks like a row but
// cannot be read is listed with its number and why; nothing is guessed.
// Plain text in, plain values out: reading never fetches or runs anything.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace herdcalc {

struct MarketRow {
    int line = 0;            // in the report, from 1
    std::string cattleClass; // "Feeder steers", "Feeder heifers", "Feeder bulls" or ""
    std::string grade;       // frame and muscle grade: "Medium and Large 1"
    int64_t head = 0;
    double weightLow = 0; // lb
    double weightHigh = 0;
    double averageWeight = 0; // given, else the midpoint of the range
    double priceLow = 0;      // $/cwt
    double priceHigh = 0;
    double averagePrice = 0; // the weighted average given, else the single price, else the midpoint
    bool perHead = false;    // priced per head: named, and left out of a fit
    std::string notes;       // "Unweaned", "Fleshy", ... as the report says them
};

struct UnreadLine {
    int line = 0;
    std::string text;
    std::string why;
};

struct MarketReport {
    std::vector<MarketRow> rows;
    std::vector<UnreadLine> unread;
    std::string market;                  // from the heading, where given
    std::optional<int> year, month, day; // the report's date, where given
};

MarketReport readMarketReport(std::string_view text);

// The rows a fit starts from: those of the class and grade with the most
// head, priced per cwt, without a note.
std::vector<bool> defaultChoice(const MarketReport& report);

// The head-weighted least-squares line of average price ($/cwt) on average
// weight (lb) over the rows chosen.
struct MarketFit {
    double intercept = 0; // $/cwt at 0 lb
    double slope = 0;     // $/cwt per lb
    double rSquared = 0;
    double residualSd = 0; // head-weighted, $/cwt
    int rows = 0;
    int64_t head = 0;
    double lightest = 0; // the rows' weights
    double heaviest = 0;
    double priceAt(double weight) const { return intercept + slope * weight; }
    // The price slide: $/cwt less per 100 lb heavier.
    double slide() const { return -slope * 100; }
};

// None, and why, with fewer than 3 rows or a single weight.
struct MarketFitOutcome {
    std::optional<MarketFit> fit;
    std::string why;
};
MarketFitOutcome fitMarket(const std::vector<MarketRow>& rows);

} // namespace herdcalc
