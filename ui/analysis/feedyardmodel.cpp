/*
 * Turns feedyard figures into finished text, one row per item with a cell for each path, and
 * serves the rows to Qt views and as CSV lines. Numbers become text once, in setFigures, in the
 * regional form passed in, and data and csvLines only hand out those strings. Both setFigures and
 * clear end in replaceRows, which picks between a full reset and signals for single rows. The row
 * names are vertical header data, not a column, so a change of names needs the reset.
 */
#include "feedyardmodel.h"

#include "palette.h"
#include "whatifmodel.h"
#include "widgettext.h"

#include <QBrush>

namespace herdcalc {

namespace {
// Fills a cell whose figure does not exist for that path. csvLines recognises it by its text and
// writes an empty field instead.
constexpr char kNone[] = "—";
} // namespace

void FeedyardModel::setFigures(const FeedyardFigures& f, const FeedyardSettings& settings,
                               const TRegionalSettings& regional) {
    const auto money = [&regional](double value, int decimals = 2) {
        return qs(moneyText(value, 0, decimals, regional));
    };
    const auto number = [&regional](double value, int decimals = 0) {
        return qs(numberText(value, 0, decimals, regional));
    };
    // Rounds to cents first, so an advantage too small to show gets no colour: 0.004 gives 0.4,
    // rounds to 0 and stays neutral, while -0.006 rounds to -1 and counts as worse.
    const auto sign = [](double value) {
        const double cents = std::round(value * 100);
        return cents > 0 ? 1 : cents < 0 ? -1 : 0;
    };
    // The pounds of feed are shown only when the yard is fed by ration; otherwise that cell gets
    // the dash.
    const bool ration = settings.feedBy == FeedyardSettings::FeedBy::Ration;
    // Each entry is item, sell, finish and, for the two advantage rows, a sign; the rest keep sign
    // 0 and stay uncoloured. The lot's row takes the sign per head, so both rows always have the
    // same colour.
    std::vector<Row> rows = {
        {"Sale weight, lb per head", number(f.payWeight), number(f.finishWeight)},
        {"Placement weight, lb per head", kNone, number(f.placementWeight)},
        {"Days on feed", kNone, number(f.days)},
        {"Gain in the yard, lb per head", kNone, number(f.gain)},
        {"Total feed, lb dry matter per head", kNone,
         ration ? number(f.feedDryMatter) : QString(kNone)},
        {"Feed cost, $ per head", kNone, money(f.feedCost)},
        {"Cost of gain in the yard, $ per lb", kNone, money(f.costOfGain, 4)},
        {"Cost of gain with interest, $ per lb", kNone, money(f.costOfGainWithInterest, 4)},
        {"Value of gain in the yard, $ per lb", kNone, money(f.valueOfGain, 4)},
        {"Value at the sale, before its costs, $ per head", money(f.sellValue), money(f.fedValue)},
        {"Placement value (off grass, net of commission and transport), $ per head", kNone,
         money(f.placementValue)},
        {"Costs of the yard and of the fed sale, $ per head", kNone, money(f.yardCosts)},
        {"Breakeven fed price, live $ per cwt", kNone, money(f.breakevenLive)},
        {"Breakeven fed price, dressed $ per cwt", kNone, money(f.breakevenDressed)},
        {"Net return per head", money(f.sellNetReturn), money(f.finishNetReturn)},
        {"Net return for the lot", money(f.sellLot()), money(f.finishLot())},
        {"Advantage of finishing, per head", kNone, money(f.advantage), sign(f.advantage)},
        {"Advantage of finishing, for the lot", kNone, money(f.advantageLot()), sign(f.advantage)},
    };
    replaceRows(std::move(rows));
}

void FeedyardModel::replaceRows(std::vector<Row>&& rows) {
    // Same names in the same order count as the same table. Filling an empty model or emptying a
    // full one changes the size and so resets.
    const auto sameItems = [&] {
        if (rows.size() != m_rows.size()) return false;
        for (size_t r = 0; r < rows.size(); ++r)
            if (rows[r].item != m_rows[r].item) return false;
        return true;
    };
    if (!sameItems()) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        return;
    }
    // The same rows with new figures: only the cells that changed are
    // repainted, and the row names are not measured again.
    for (size_t r = 0; r < rows.size(); ++r) {
        // The comparison covers the sign too, so a row whose colour changes is signalled.
        if (rows[r] == m_rows[r]) continue;
        m_rows[r] = std::move(rows[r]);
        // Sent after the row is stored, because views read the new text through data() in answer
        // to it.
        emit dataChanged(index(static_cast<int>(r), 0), index(static_cast<int>(r), 1));
    }
}

// Clearing a model that is already empty signals nothing, as no rows match no rows.
void FeedyardModel::clear() {
    replaceRows({});
}

// A flat table: a valid parent is a cell, and cells have no children.
int FeedyardModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int FeedyardModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

// The index must point at an existing row, since at() throws otherwise, whatever the role.
QVariant FeedyardModel::data(const QModelIndex& index, int role) const {
    const Row& row = m_rows.at(static_cast<size_t>(index.row()));
    switch (role) {
    case Qt::DisplayRole:
        return index.column() == 0 ? row.sell : row.finish;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        if (index.column() == 1 && row.sign != 0)
            return QBrush(row.sign > 0 ? kPalette.better : kPalette.worse);
        return {};
    case Qt::ForegroundRole:
        if (index.column() == 1 && row.sign != 0)
            return QBrush(row.sign > 0 ? kPalette.profit.darker(150) : kPalette.problemText);
        return {};
    default:
        return {};
    }
}

QVariant FeedyardModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // A row's name in full in its tooltip too: a narrow window cuts it short.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    // Answered before the rows are touched, so the column titles are there for an empty model too.
    if (orientation == Qt::Horizontal)
        return section == 0 ? QStringLiteral("Sell off grass")
                            : QStringLiteral("Finish in the yard");
    return m_rows.at(static_cast<size_t>(section)).item;
}

QStringList FeedyardModel::csvLines() const {
    QStringList lines{"Item,Sell off grass,Finish in the yard"};
    // Only the item goes through csvField. The figures are joined unquoted, so setFigures must
    // have been given a regional form that puts no comma in a number.
    const auto plain = [](const QString& text) { return text == kNone ? QString() : text; };
    for (const Row& row : m_rows)
        lines << csvField(row.item) + "," + plain(row.sell) + "," + plain(row.finish);
    return lines;
}

} // namespace herdcalc
