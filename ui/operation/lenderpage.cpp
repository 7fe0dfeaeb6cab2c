/*
 * Writes the page a lender reads: the lots, their cattle and costs, the timing and line settings,
 * then the cash flow. The tables and setting sentences are built here from the operation and the
 * lots model, while the cash flow part is handed to the CashFlowView, which must already hold the
 * figures of the same operation. If the page names a problem, that text stands in place of the
 * cash flow. The result tells whether the document could be started and finished.
 */
#include "lenderpage.h"

#include "analysis.h"
#include "cashflowview.h"
#include "lotsmodel.h"
#include "widgettext.h"

namespace herdcalc {

namespace {

// The inputs of each lot that move money, in two tables: the cattle, and
// the costs, each headed by a short name and its unit ("$" standing for
// the regional currency). The rate and the depreciation move none.
struct InputColumn {
    // Picks both the input's spec and its place in the lot's positions.
    InputKey key;
    const char* heading;
};
constexpr InputColumn kCattleInputs[] = {
    {InputKey::NoHead, "Head"},
    {InputKey::PurchWt, "Purchase weight, lb"},
    {InputKey::purchPrice, "Purchase price, $/lb"},
    {InputKey::PurchShrink, "Purchase shrink, %"},
    {InputKey::adg, "Daily gain, lb/day"},
    {InputKey::NoDays, "Days"},
    {InputKey::deathLoss, "Death loss, %"},
    {InputKey::SaleShrink, "Sale shrink, %"},
    {InputKey::sellPrice, "Selling price, $/lb"},
    {InputKey::saleComm, "Commission, %"},
};
constexpr InputColumn kCostInputs[] = {
    {InputKey::pastChg, "Pasture, $/hd/mo"},
    {InputKey::vet, "Vet, $/hd"},
    {InputKey::tax, "Tax, $/hd"},
    {InputKey::salt, "Salt and minerals, $/hd"},
    {InputKey::transToPast, "Transport to pasture, $/hd"},
    {InputKey::transToSell, "Transport to market, $/hd"},
    {InputKey::misc, "Miscellaneous, $/hd"},
    {InputKey::fence, "Fencing, $"},
    {InputKey::fuel, "Fuel, $"},
    {InputKey::labor, "Labor, $"},
};

bool isMoney(const InputSpec& input) {
    // An input without a unit gives an empty text here and so counts as a plain number.
    return input.unit.substr(0, 1) == "$";
}

// A lot's input as its box shows it, in the regional form, without its unit.
QString inputCell(const OperationLot& lot, InputKey key, const TRegionalSettings& regional) {
    // The spec is taken with the lot's own ranges, and the stored position is turned into the
    // shown value through it, so each lot is read on its own scale.
    const InputSpec& input = inputSpec(key, lot.ranges);
    const double shown = shownValue(input, lot.positions[static_cast<int>(key)]);
    const int decimals = shownDecimals(input);
    return isMoney(input) ? qs(moneyText(shown, 0, decimals, regional))
                          : qs(numberText(shown, 0, decimals, regional));
}

// The table's size is deduced from the array, so cattle and costs share this code. Headings and
// cells run through the same columns in the same order, and the sale weight must be added to both
// or to neither.
template <size_t N>
void inputTable(AnalysisDocument& document, const LenderPage& page, const InputColumn (&columns)[N],
                bool saleWeight) {
    QStringList headers{"Lot"};
    for (const InputColumn& column : columns)
        headers << QString(column.heading).replace("$", qs(page.regional.currencySymbol));
    if (saleWeight) headers << "Sale weight, lb";
    std::vector<QStringList> rows;
    for (const OperationLot& lot : page.operation.lots) {
        QStringList& row = rows.emplace_back(QStringList{QString::fromStdString(lot.name)});
        for (const InputColumn& column : columns)
            row << inputCell(lot, column.key, page.regional);
        // The sale weight is no input: it is worked out from the lot's budget, with the same
        // positions and ranges as the cells before it.
        if (saleWeight)
            row << qs(
                numberText(computeBudget(lot.positions, lot.ranges).SalesWt, 0, 0, page.regional));
    }
    document.table(headers, rows, {true});
}

void lotsTable(AnalysisDocument& document, const LenderPage& page) {
    QStringList headers{"In"};
    for (int c = 0; c < LotsModel::ColumnCount; ++c)
        headers << LotsModel::header(c);
    std::vector<QStringList> rows;
    for (int r = 0; r < page.lots.rowCount(); ++r) {
        // One row number is used for both the model and the operation's lots, so the two must have
        // the same lots in the same order.
        QStringList& row = rows.emplace_back(
            QStringList{page.operation.lots[static_cast<size_t>(r)].included ? "yes" : "no"});
        for (int c = 0; c < LotsModel::ColumnCount; ++c)
            row << page.lots.text(r, c);
    }
    document.table(headers, rows, {true, true, true});
}

QString timingLine(const Operation& operation) {
    QStringList timing{"cattle bought on the start day"};
    // Each setting points to its member of the timing, so a setting added to that list appears
    // here unasked. The purchase and the sale are written as fixed text around them.
    for (const TimingSetting& setting : timingSettings())
        timing << QString(setting.caption) + " " +
                      QString(paidWhenName(operation.timing.*setting.when)).toLower();
    timing << "sales on the sale day, net of commission (death loss as fewer head sold)"
           << "transport to market on the sale day";
    return "When the money moves: " + timing.join("; ") + ".";
}

QString lineLine(const Operation& operation, const TRegionalSettings& regional) {
    QStringList line;
    for (const LineSetting& setting : lineSettings()) {
        // The scale turns the stored value into the one people read: a rate held as 0.085 with a
        // scale of 100 is printed as 8.5 %. What is not money is taken to be a percentage.
        const double shown = operation.line.*setting.value * setting.scale;
        line << QString(setting.name) + " " +
                    (setting.money ? qs(moneyText(shown, 0, 2, regional))
                                   : qs(numberText(shown, 0, 2, regional)) + " %");
    }
    return "The operating line: " + line.join("; ") + ".";
}

} // namespace

QString lenderPageTitle(const LenderPage& page) {
    // Both texts go in by one call, so a file name that holds "%2" is printed as it stands and not
    // replaced by the date.
    return QStringLiteral("HerdCalc - Operation %1: cash flow and operating line, printed %2")
        .arg(page.name, qs(dateText(page.printed, page.regional)));
}

bool writeLenderPage(QPagedPaintDevice& device, const LenderPage& page) {
    AnalysisDocument document(device, lenderPageTitle(page));
    // A device that cannot be started ends the work before anything is drawn; later failures show
    // in the result of finish().
    if (document.failed()) return false;
    lotsTable(document, page);
    document.space();
    document.textLine("Each lot's cattle and sale:", true);
    inputTable(document, page, kCattleInputs, true);
    document.space();
    document.textLine("Each lot's costs:", true);
    inputTable(document, page, kCostInputs, false);
    document.textLine("A lot's interest rate and depreciation move no cash: the line charges its "
                      "own rate.");
    document.space();
    document.textLine(timingLine(page.operation));
    document.textLine(lineLine(page.operation, page.regional));
    document.space();
    // The months a block follow the paper's width: 14 months make two tables in landscape and
    // three in portrait.
    const bool landscape = device.pageLayout().orientation() == QPageLayout::Landscape;
    if (page.problem.isEmpty())
        page.cashFlow.writeDocument(document, landscape ? 12 : 6);
    else
        document.textLine(page.problem);
    return document.finish();
}

} // namespace herdcalc
