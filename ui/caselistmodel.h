// A list of the case file's records for a list view, over the one listing
// of a CaseListingStore that several lists share: the Files page's OPEN and
// DELETE lists and the Compare list. Rows are made on demand, so a file of a
// million cases is listed in one pass and costs little more than the file's
// size; a record saved, deleted or added by another program is a row put in
// or taken out, not a new list.
#pragma once

#include "caselisting.h"

#include <QAbstractListModel>
#include <optional>

namespace herdcalc {

class CaseListingStore;

class CaseListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // leadingItem: a row before the cases ("CLICK TO CLOSE", "On screen");
    // empty for none.
    explicit CaseListModel(QString leadingItem = {}, QObject* parent = nullptr);

    // The cases listed from now on; followed by the model itself, or by its
    // owner through the three calls below (to act before and after a change).
    void setStore(const CaseListingStore* store, bool follow = true);
    // The leading item and then every case of the store's listing.
    void show();
    // The leading item alone.
    void showLeadingItemOnly();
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

    void listingReplaced();
    void casesAppended(size_t first, size_t count, const std::vector<size_t>& renumbered);
    void caseRemoved(size_t n, const std::vector<size_t>& renumbered);

private:
    int leadingRows() const { return m_leadingItem.isEmpty() ? 0 : 1; }
    void rowsRenumbered(const std::vector<size_t>& renumbered);

    QString m_leadingItem;
    const CaseListingStore* m_store = nullptr;
    bool m_shown = false;
    bool m_casesShown = false;
    size_t m_cases = 0; // the cases the view knows of
};

} // namespace herdcalc
