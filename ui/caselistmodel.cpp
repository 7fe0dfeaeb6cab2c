/*
 * Serves a store's case listing to Qt views as rows, with an optional leading row before the
 * cases. The records stay in the store; the model holds only what it shows and how many cases the
 * view has been told of. Showing and clearing replace that state inside a model reset, while the
 * store's signals, or an owner's direct calls, change the count by rows put in or taken out. Reads
 * go the other way, from a row back to a listing index and then to its label.
 */
#include "caselistmodel.h"

#include "caselistingstore.h"

namespace herdcalc {

CaseListModel::CaseListModel(QString leadingItem, QObject* parent)
    : QAbstractListModel(parent), m_leadingItem(std::move(leadingItem)) {}

void CaseListModel::setStore(const CaseListingStore* store, bool follow) {
    m_store = store;
    if (!follow) return;
    connect(store, &CaseListingStore::replaced, this, &CaseListModel::listingReplaced);
    connect(store, &CaseListingStore::recordsAppended, this, &CaseListModel::casesAppended);
    connect(store, &CaseListingStore::recordRemoved, this, &CaseListModel::caseRemoved);
}

void CaseListModel::show() {
    beginResetModel();
    m_shown = true;
    m_casesShown = true;
    m_cases = listing().size();
    endResetModel();
}

void CaseListModel::listingReplaced() {
    if (m_casesShown) show();
}

void CaseListModel::showLeadingItemOnly() {
    beginResetModel();
    m_shown = true;
    m_casesShown = false;
    m_cases = 0;
    endResetModel();
}

void CaseListModel::clear() {
    beginResetModel();
    m_shown = false;
    m_casesShown = false;
    m_cases = 0;
    endResetModel();
}

void CaseListModel::casesAppended(size_t first, size_t count,
                                  const std::vector<size_t>& renumbered) {
    if (!m_casesShown) return;
    // The last row is inclusive, so count must be at least 1. With a leading item, first 5 and
    // count 2 insert rows 6 to 7.
    beginInsertRows({}, rowOf(first), rowOf(first + count - 1));
    m_cases += count;
    endInsertRows();
    // This has to follow endInsertRows: index() gives a valid index only for a row that rowCount
    // already includes.
    rowsRenumbered(renumbered);
}

void CaseListModel::caseRemoved(size_t n, const std::vector<size_t>& renumbered) {
    if (!m_casesShown) return;
    beginRemoveRows({}, rowOf(n), rowOf(n));
    --m_cases;
    endRemoveRows();
    rowsRenumbered(renumbered);
}

void CaseListModel::rowsRenumbered(const std::vector<size_t>& renumbered) {
    for (size_t n : renumbered)
        emit dataChanged(index(rowOf(n)), index(rowOf(n)));
}

const CaseListing& CaseListModel::listing() const {
    // Stands in until a store is set, so callers can ask for a size or label without a null check.
    static const CaseListing none;
    return m_store ? m_store->listing() : none;
}

int CaseListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !m_shown) return 0;
    return leadingRows() + static_cast<int>(m_cases);
}

std::optional<size_t> CaseListModel::caseAt(int row) const {
    if (row < leadingRows() || row >= rowCount()) return std::nullopt;
    const auto n = static_cast<size_t>(row - leadingRows());
    // The count told to the view may be larger than the listing, as when a removal has not reached
    // the model yet; such a row has no case.
    if (n >= listing().size()) return std::nullopt;
    return n;
}

QString CaseListModel::text(int row) const {
    if (const std::optional<size_t> n = caseAt(row))
        return QString::fromStdString(listing().label(*n));
    return row == 0 && leadingRows() && m_shown ? m_leadingItem : QString();
}

QVariant CaseListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) return {};
    return text(index.row());
}

} // namespace herdcalc
