#include "caselistmodel.h"

namespace herdcalc {

CaseListModel::CaseListModel(QString leadingItem, QObject* parent)
    : QAbstractListModel(parent), m_leadingItem(std::move(leadingItem)) {}

void CaseListModel::show(std::shared_ptr<const CaseListing> listing) {
    beginResetModel();
    m_listing = std::move(listing);
    m_shown = true;
    endResetModel();
}

void CaseListModel::clear() {
    beginResetModel();
    m_listing.reset();
    m_shown = false;
    endResetModel();
}

const CaseListing& CaseListModel::listing() const {
    static const CaseListing none;
    return m_listing ? *m_listing : none;
}

int CaseListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !m_shown) return 0;
    return leadingRows() + static_cast<int>(listing().size());
}

std::optional<size_t> CaseListModel::caseAt(int row) const {
    if (row < leadingRows() || row >= rowCount()) return std::nullopt;
    return static_cast<size_t>(row - leadingRows());
}

QString CaseListModel::text(int row) const {
    if (const std::optional<size_t> n = caseAt(row))
        return QString::fromStdString(listing().label(*n));
    return row == 0 && leadingRows() ? m_leadingItem : QString();
}

QVariant CaseListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) return {};
    return text(index.row());
}

} // namespace herdcalc
