// The Feedyard tab's table of figures, "Sell off grass" beside "Finish in
// the yard": one model feeds the screen, the CSV (in plain numbers) and the
// printed page, so the three show the same figure.
#pragma once

#include "feedyard.h"

#include <QAbstractTableModel>
#include <QString>
#include <vector>

namespace herdcalc {

class FeedyardModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit FeedyardModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void setFigures(const FeedyardFigures& figures, const FeedyardSettings& settings,
                    const TRegionalSettings& regional);
    // No figures: the settings cannot be fed.
    void clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // "Item,Sell off grass,Finish in the yard" and a line a row.
    QStringList csvLines() const;

private:
    struct Row {
        QString item;
        QString sell;
        QString finish;
        int sign = 0; // the advantage's, for its colour
        bool operator==(const Row&) const = default;
    };
    void replaceRows(std::vector<Row>&& rows);
    std::vector<Row> m_rows;
};

} // namespace herdcalc
