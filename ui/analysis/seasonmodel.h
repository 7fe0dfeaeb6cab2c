// The Season tab's weekly table as a model: a row a week of the season,
// each figure written in the regional form when a view or the page asks
// for it. A key changes every figure of a season of up to 53 weeks while
// the screen shows a few of them; the table used to write them all at
// every key.
#pragma once

#include "resulttext.h"
#include "season.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <optional>
#include <vector>

namespace herdcalc {

class SeasonModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Day, Date, Weight, Price, Net, Value, Cost, Difference, Note, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    // None empties the table. Signals the figures that changed.
    void setFigures(const std::optional<SeasonFigures>& figures, const TRegionalSettings& regional);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    QString text(int row, int column) const;
    // The longest text of a figure column (at its highest or its lowest
    // figure) or of the dates; none of an empty table.
    QString longestText(int column) const;
    // The column's widest figure as the design expects it, for its width.
    static QString widestExpected(int column);
    // What a row is: "case's day", "best day", …
    static QStringList notes(unsigned marks);

private:
    void measureDates();

    std::vector<SeasonRow> m_rows;
    TRegionalSettings m_regional = TRegionalSettings::usEnglish();
    QString m_longestDate; // measured when the dates move, not at every key
};

} // namespace herdcalc
