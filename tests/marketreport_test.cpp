#include "marketreport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace herdcalc {

namespace {

// The Denison (Iowa) auction of 26 Sep 2021, feeder steers, Medium and
// Large 1: weight ranges whose midpoints are the rows' weights, and the
// weighted average prices in parentheses.
struct DenisonRow {
    int head;
    int low;
    int high;
    const char* range; // of prices
    const char* average;
};
constexpr DenisonRow kDenison[] = {
    {11, 378, 396, "183.00 to 188.50", "185.94"},  {59, 407, 445, "169.00 to 185.00", "177.00"},
    {79, 455, 504, "163.00 to 175.00", "169.68"},  {80, 505, 542, "155.00 to 166.00", "161.17"},
    {63, 550, 593, "148.00 to 158.50", "153.93"},  {11, 605, 630, "150.00 to 154.00", "152.18"},
    {28, 650, 675, "150.00 to 157.50", "154.27"},  {58, 710, 760, "141.00 to 150.00", "146.10"},
    {86, 765, 785, "148.00 to 153.00", "151.44"},  {44, 800, 837, "135.00 to 142.50", "139.32"},
    {212, 855, 897, "136.00 to 141.00", "139.33"}, {74, 905, 963, "130.00 to 136.50", "133.65"},
};

std::string narrative() {
    std::string text = "Denison Livestock Auction - Denison, IA\n"
                       "Sun Sep 26, 2021\n\n"
                       "Feeder steers: Medium and large frame 1, per hundredweight/actual "
                       "weight, ";
    for (const DenisonRow& row : kDenison)
        text += std::to_string(row.head) + " head, " + std::to_string(row.low) + " to " +
                std::to_string(row.high) + " lbs., " + row.range + " (" + row.average + "); ";
    text += "\nFeeder heifers: Medium and large frame 1, per hundredweight/actual weight, "
            "14 head, 501 to 545 lbs., 150.00 to 157.00 (153.21); 9 head, 560 to 580 lbs., "
            "150.00 (150.00) Fleshy.\n";
    return text;
}

std::string table() {
    std::string text = "Denison Livestock Auction, Denison, IA    9/26/2021\n"
                       "Feeder Steers Medium and Large 1\n"
                       "Head   Wt Range   Avg Wt    Price Range     Avg Price\n";
    for (const DenisonRow& row : kDenison) {
        std::string range = row.range;
        range.replace(range.find(" to "), 4, "-");
        text += "  " + std::to_string(row.head) + "    " + std::to_string(row.low) + "-" +
                std::to_string(row.high) + "    " + std::to_string((row.low + row.high) / 2) +
                ((row.low + row.high) % 2 ? ".5" : "") + "    " + range + "    " + row.average +
                "\n";
    }
    text += "  7    600-640    620    148.00-152.00    150.10   Unweaned\n"
            "  3    700-720    710    1100.00-1150.00  1120.00  Per Head\n"
            "  5    500-520    510    15x.00-160.00    155.00\n";
    return text;
}

std::string csv() {
    std::string text = "Class,Frame,Muscle Grade,Head,Wt Range,Avg Wt,Price Range,Avg Price,"
                       "Price Unit,Notes\n";
    for (const DenisonRow& row : kDenison) {
        std::string range = row.range;
        range.replace(range.find(" to "), 4, "-");
        text += "Feeder Steers,Medium and Large,1," + std::to_string(row.head) + "," +
                std::to_string(row.low) + "-" + std::to_string(row.high) + ",," + range + "," +
                row.average + ",Per Cwt,\n";
    }
    text += "Feeder Steers,Medium and Large,1,6,550-560,555,160.00-162.00,161.00,Per Cwt,"
            "Fleshy\n";
    return text;
}

std::vector<MarketRow> chosen(const MarketReport& report) {
    const std::vector<bool> choice = defaultChoice(report);
    std::vector<MarketRow> rows;
    for (size_t k = 0; k < report.rows.size(); ++k)
        if (choice[k]) rows.push_back(report.rows[k]);
    return rows;
}

} // namespace

// The published fit of the Denison steers: 805 head, a slope of
// -$7.4485/cwt per 100 lb, $203.77 at 0 lb, $162.80 at 550 lb and $144.18
// at 800 lb, R² 0.9232; the same from the narrative, the table and the CSV.
TEST(MarketReport, TheDenisonFitInEveryForm) {
    for (const auto& [form, text] : {std::pair{"narrative", narrative()},
                                     std::pair{"table", table()}, std::pair{"csv", csv()}}) {
        SCOPED_TRACE(form);
        const MarketReport report = readMarketReport(text);
        const MarketFitOutcome outcome = fitMarket(chosen(report));
        ASSERT_TRUE(outcome.fit) << outcome.why;
        const MarketFit& fit = *outcome.fit;
        EXPECT_EQ(fit.rows, 12);
        EXPECT_EQ(fit.head, 805);
        EXPECT_NEAR(fit.slide(), 7.4485, 5e-5);
        EXPECT_NEAR(fit.intercept, 203.77, 5e-3);
        EXPECT_NEAR(fit.priceAt(550), 162.80, 5e-3);
        EXPECT_NEAR(fit.priceAt(800), 144.18, 5e-3);
        EXPECT_NEAR(fit.rSquared, 0.9232, 5e-5);
        EXPECT_NEAR(fit.residualSd, 3.7636, 5e-4);
        EXPECT_EQ(fit.lightest, 387);
        EXPECT_EQ(fit.heaviest, 934);
    }
}

// Each row as the report gives it: class and grade from the heading, the
// midpoint for a weight not given, the average in parentheses, a single
// price as its own average; notes kept; the report's market and date.
TEST(MarketReport, RowsAsTheReportGivesThem) {
    const MarketReport report = readMarketReport(narrative());
    ASSERT_EQ(report.rows.size(), 14u);
    EXPECT_TRUE(report.unread.empty()) << report.unread.front().why;
    const MarketRow& first = report.rows.front();
    EXPECT_EQ(first.line, 4);
    EXPECT_EQ(first.cattleClass, "Feeder steers");
    EXPECT_EQ(first.grade, "Medium and Large 1");
    EXPECT_EQ(first.head, 11);
    EXPECT_EQ(first.averageWeight, 387);
    EXPECT_EQ(first.priceLow, 183);
    EXPECT_EQ(first.priceHigh, 188.5);
    EXPECT_EQ(first.averagePrice, 185.94);
    const MarketRow& fleshy = report.rows.back();
    EXPECT_EQ(fleshy.cattleClass, "Feeder heifers");
    EXPECT_EQ(fleshy.priceLow, 150);
    EXPECT_EQ(fleshy.priceHigh, 150);
    EXPECT_EQ(fleshy.notes, "Fleshy");
    EXPECT_EQ(report.market, "Denison Livestock Auction - Denison, IA");
    EXPECT_EQ(report.year, 2021);
    EXPECT_EQ(report.month, 9);
    EXPECT_EQ(report.day, 26);
}

// Rows with a note are listed and left out of the fit; a per-head price is
// named and left out; a line with letters in its price is listed as
// unreadable with its number and why, and nothing of it is guessed.
TEST(MarketReport, WhatIsLeftOutIsSaid) {
    const MarketReport report = readMarketReport(table());
    ASSERT_EQ(report.rows.size(), 14u);
    const std::vector<bool> choice = defaultChoice(report);
    EXPECT_EQ(report.rows[12].notes, "Unweaned");
    EXPECT_FALSE(choice[12]);
    EXPECT_TRUE(report.rows[13].perHead);
    EXPECT_FALSE(choice[13]);
    ASSERT_EQ(report.unread.size(), 1u);
    EXPECT_EQ(report.unread[0].line, 18);
    EXPECT_EQ(report.unread[0].why, "the price \"15x.00-160.00\" is not a number");
    EXPECT_EQ(report.year, 2021);

    const MarketReport fromCsv = readMarketReport(csv());
    EXPECT_FALSE(defaultChoice(fromCsv).back()); // "Fleshy"
    const MarketReport letters = readMarketReport(
        "Feeder steers: Medium and large frame 1, 11 head, 378 to 396 lbs., 18x.00 to 188.50; "
        "59 head, 407 to 445 lbs., 169.00 to 185.00 (177.00)");
    ASSERT_EQ(letters.unread.size(), 1u);
    EXPECT_EQ(letters.unread[0].line, 1);
    EXPECT_EQ(letters.unread[0].why, "the price \"18x.00\" is not a number");
    EXPECT_EQ(letters.rows.size(), 1u);
}

// With fewer than 3 rows, or all of one weight, there is no fit, and why.
TEST(MarketReport, NoFitFromTooFewRowsOrOneWeight) {
    MarketRow row;
    row.head = 10;
    row.averageWeight = 500;
    row.averagePrice = 160;
    EXPECT_FALSE(fitMarket({row, row}).fit);
    EXPECT_EQ(fitMarket({row, row}).why, "A fit needs at least 3 rows; choose more.");
    EXPECT_FALSE(fitMarket({row, row, row}).fit);
    EXPECT_EQ(fitMarket({row, row, row}).why,
              "The rows chosen are all of one weight: no slide can be fitted.");
}

} // namespace herdcalc
