/*
 * Holds the program's fixed help wording and hands it out read-only. The caption texts sit in one
 * table keyed by label name, which a caller can walk whole or search for a single label; the
 * general help and the about text are plain lists of lines, given in the order written. Each list
 * is built inside its function on the first call and shared by every later one, so no call order
 * is needed and nothing changes after that.
 */
#include "helptexts.h"

namespace herdcalc {

// clang-format off
const std::vector<CaptionHelp>& captionHelpTable() {
    // A static inside the function is built once, on the first call, even when several threads
    // make that call together, and the reference returned stays good until statics are destroyed
    // at exit. The order of the rows has no effect on a search: Label8 stands after Label22 and is
    // found all the same. The numbers have a gap, as no row is keyed Label23. A new row needs a
    // key not used above it, since the search stops at the first match and a second row with the
    // same key would never be reached.
    static const std::vector<CaptionHelp> table = {
        {"Label3",  "The total number of head you intend to  pasture."},
        {"Label2",  "Actual purchase weight or the approximate animal weight on day one of the pasture phase."},
        {"Label1",  "The price (per hundred-weight) that was paid for or could have been received for, the animal on the day the pasture phase begins."},
        {"Label4",  "Enter the expected shrink the animals may incur. If the animals are hauled to a pasture they may incur a 3 % shrink whereas animals that are not hauled may incur no shrink."},
        {"Label5",  "The amount per head per month that is charged to have the animals on pasture. If the land is owned and no amount is charged, net returns would be interpreted as Returns to Management and Capital."},
        {"Label6",  "The number of days the cattle will pastured."},
        {"Label7",  "Pasture Average Daily Gain, or the average amount of gain that the animal is expected to gain per day during the period the animals are in a pasture situation."},
        {"Label9",  "The percentage of animals beginning the pasture phase that die or are expected to die."},
        {"Label10", "Expected or penciled shrink at time of sale."},
        {"Label11", "The price (per hundred weight) that the animal is expected to be sold for at the end of the pasturing period."},
        {"Label12", "The interest rate on money that is used to retain the animals in a pasture situation. This rate is the interest cost on owned and borrowed capital."},
        {"Label13", "Enter any taxes that pertain to the livestock on a per head basis. Not all areas incur a livestock tax, if no tax enter 0."},
        {"Label14", "Includes any veterinary work, vaccines, or implants that are required during the feeding period."},
        {"Label15", "The per head cost for salt and minerals for the pasturing period."},
        {"Label16", "The per head charge that a producer pays to transport the animals to the pasture. A cost may not incur if the animals are not transported. Rather they may be moved into adjoining pastures."},
        {"Label17", "The per head charge that a producer pays to transport the animals to place of marketing."},
        {"Label18", "The total dollar amount allotted to the general up-keep of fences, watering and feed troughs, corrals, etc. related to pasturing of cattle."},
        {"Label19", "The cost of fuel that is used to haul feed, check cattle, etc. Do not include transportation cost. May include diesel costs for tractor, electricity costs for hot fencing, fuel costs for automobiles, etc."},
        {"Label20", "If sold in an auction yard enter the percentage charged."},
        {"Label21", "Any cost that is not included in other input sections is entered in the miscellaneous category.  Brand inspection fees and Beef Check Off fees can be included in this category."},
        {"Label22", "The dollar and benefit amount paid to employees related to pasturing cattle."},
        {"Label8",  "The amount of depreciation on the capital equipment involved with pasturing cattle."},
        {"Label24", " Calculated from the beginning weight, totaldays on feed, ADG, and shrink"},
        {"Label25", "The interest occurred from owned and borrowed capital."},
        {"Label26", "The cost attributed to each additional pound of gain"},
        {"Label27", "The amount of money needed to produce the gain from beginning to ending weight, excluding the added value of the animal at time of purchase."},
        {"Label28", "All added costs of pasturing cattle."},
        {"Label29", "The average amount that each animal costs per day over the pasturing period."},
        {"Label30", "Given the purchase price, this is the price per pound at which the animal would have to be sold for to achieve a $0 return over total cost."},
        {"Label31", "Given the sale price, this is the price per pound at which the animal would have to be purchased for to achieve a $0 return over total cost."},
        {"Label32", "added profit or loss that each animal generates."},
        {"Label33", "Added profit or loss from entire pasturing option."},
    };
    return table;
}

const std::vector<std::string_view>& generalHelpLines() {
    // The views point at string literals, which live as long as the program, so the list copies no
    // text and a caller may keep a single view. Each element is one entry of the list however long
    // it is. The comma after each literal matters: without it the compiler joins two neighbouring
    // literals into one, with no error, and the list comes out an entry shorter.
    static const std::vector<std::string_view> lines = {
        "The program consists of an input and an output section.  The input section is at the top, the output at the bottom.  Numbers maybe input either with spinner butons or by typing the desired numbers in the cell.",
        "Additional help may found by clicking on the labes of the individual item in question.",
        "The decision to retain ownership of yearling cattle through a pasturing period requires careful consideration of the added costs and added returns of this marketing strategy. To project, for example, a companion set of heifers to steers, the data, ie prices and feed conversions, etc. should be changed to reflect heifer values.  WE ARE NOT RESPONSIBLE FOR THE ACCURACY OF THIS PROGRAM OR IN THE MANNER IN WHICH IT IS USED",
    };
    return lines;
}

// The contact lines name roles of the project, not people: the program ships
// no personal names, telephone numbers or addresses.
const std::vector<std::string_view>& aboutLines() {
    // Built once and kept as views on literals, like the general help, so adding or moving a line
    // here changes only the order and number of entries a caller walks through. Callers get a
    // const reference and can't alter the shared list.
    static const std::vector<std::string_view> lines = {
        "HerdCalc is a pasturing budget for yearling stocker cattle. It weighs the added costs of keeping cattle on pasture for a season against the added returns of selling them heavier, so that a producer can judge whether retaining ownership pays. The budget is a projection: its results can be no better than the prices, weights, gains and costs entered, and they should be checked against the producer's own records before any decision is made. Questions and reports of faults are welcome at the contacts below.",
        "",
        "HerdCalc budget model maintainer, telephone: none listed, e-mail: through the HerdCalc issue tracker",
        "",
        "HerdCalc user interface maintainer, telephone: none listed, e-mail: through the HerdCalc issue tracker",
        "",
        "HerdCalc case files and printing maintainer, telephone: none listed, e-mail: through the HerdCalc issue tracker",
    };
    return lines;
}
// clang-format on

std::string_view captionHelpText(std::string_view captionLabel) {
    // A plain walk from the top, comparing the whole key, case included: "Label1" does not match
    // the row for "Label10", and "label1" matches nothing. With a few dozen rows this needs no
    // index. The view returned refers to text held by the static table or its literals, so it
    // outlives the call, and the text is passed on exactly as written, spaces included.
    for (const auto& entry : captionHelpTable())
        if (entry.captionLabel == captionLabel) return entry.text;
    // An unknown label, such as Label23, is no error: it gives an empty view, whose data pointer
    // is null. A caller should test empty() before showing the text, and not hand data() to code
    // that expects a terminated string.
    return {};
}

} // namespace herdcalc
