// A list of the case file's records for a list view, over one CaseListing
// that several lists may share: the Files page's OPEN and DELETE lists and
// the Compare list. Rows are made on demand, so a file of a million cases
// is listed in one pass and costs little more than the file's size.
#pragma once

#include "caselisting.h"

#include <QAbstractListModel>
#include <memory>
#include <optional>

namespace herdcalc {

class CaseListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // leadingItem: a row before the cases ("CLICK TO CLOSE", "On screen");
    // empty for none.
    explicit CaseListModel(QString leadingItem = {}, QObject* parent = nullptr);

    // The leading item and then every case of the listing (none for null).
    void show(std::shared_ptr<const CaseListing> listing);
    // No rows at all, not even the leading item.
    void clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The listing's index of the case a row shows; none for the leading item.
    std::optional<size_t> caseAt(int row) const;
    // The row that shows the listing's case n.
    int rowOf(size_t n) const { return static_cast<int>(n) + leadingRows(); }
    const CaseListing& listing() const;
    QString text(int row) const;

private:
    int leadingRows() const { return m_leadingItem.isEmpty() ? 0 : 1; }

    QString m_leadingItem;
    bool m_shown = false;
    std::shared_ptr<const CaseListing> m_listing;
};

} // namespace herdcalc
