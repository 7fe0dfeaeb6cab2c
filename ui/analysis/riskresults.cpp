/*
 * Builds the widgets that show a simulation's figures and fills them from one result at a time:
 * the comparison of protections, the summary with its sentences and colour bar, the chart and the
 * table of drivers. The constructor makes the widgets once; showResult() then writes a run into
 * them, and clearResult() takes it out and says why. Row 0 of the protection table is the
 * unprotected sale and row p + 1 is protection p, and that row number is also the choice given to
 * the chart. writeDocument() prints from the texts and numbers held in the widgets, not from the
 * result, so what it needs later must be stored there.
 */
#include "riskresults.h"

#include "riskcharts.h"
#include "riskprotections.h"
#include "widgettext.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace herdcalc {

namespace {

// Column numbers of the drivers table, in the order of the header labels set in createDrivers().
enum DriverColumn { DriverName, AtLowColumn, AtHighColumn, BarColumn };
// Counted from 0, so it must stay the place of "Expected cost" in kProtectionColumns. The number
// behind the text is stored and read back under this column.
constexpr int kExpectedCostColumn = 6; // of the protection table

// A column's header and the tip shown over it.
struct ProtectionColumn {
    const char* title;
    const char* tip;
};
// The length of this list sets the number of columns, and fillProtectionTable() reads its texts by
// the same index: a column added here needs its text there, at the same place. The line breaks
// keep the columns narrow.
constexpr ProtectionColumn kProtectionColumns[] = {
    {"Chance\nof a loss", "Of the draws, the share with a net return below $0."},
    {"Mean", "The mean net return per head over the draws."},
    {"5th\npct.", "The 5th percentile: one season in twenty is worse, per head."},
    {"50th\npct.", "The 50th percentile, the middle of the draws, per head."},
    {"95th\npct.", "The 95th percentile: one season in twenty is better, per head."},
    {"Floor", "The net return per head at the worst price (the selling price and the basis at "
              "their lows), every other input at its most likely."},
    {"Expected\ncost", "The mean net return per head without protection less that with it: "
                       "what the protection costs on average, per head."},
};

constexpr char kChartKey[] = "Dashed line: a net return of 0. Dotted line: the case on screen.";

// showResult() fills these rows by index, so its texts must keep this order. The first two are
// chances and stay blank in the herd's column; the second has its header rewritten with the
// target's amount.
const char* const kSummaryRows[] = {
    "Chance of a loss",
    "Chance of missing the target",
    "Mean",
    "Standard deviation",
    "5th percentile",
    "10th percentile",
    "50th percentile",
    "90th percentile",
    "95th percentile",
};

// How often a season like this one goes how: from the 10th and 90th
// percentiles and the chance of a loss.
QString riskSentences(const RiskSummary& s, const TRegionalSettings& rs) {
    auto money = [&](double value) { return qs(moneyText(value, 0, 2, rs)); };
    // Places 1 and 3 of the run's percentiles are the 10th and the 90th, one draw in ten lying
    // beyond each.
    QString text = QStringLiteral("In 1 season of 10 the net return would be below %1 per head; in "
                                  "1 of 10 above %2.")
                       .arg(money(s.percentiles[1]), money(s.percentiles[3]));
    const QString chance = qs(numberText(s.chanceOfLoss * 100, 0, 1, rs)) + " %";
    // The two ends have sentences of their own, which also keeps the division below from meeting a
    // chance of 0. Between them the odds are rounded to a whole number: a chance of 0.3 gives 1 /
    // 0.3 = 3.33, told as about 1 season in 3.
    if (s.chanceOfLoss <= 0)
        text += " No draw makes a loss.";
    else if (s.chanceOfLoss >= 1)
        text += " Every draw makes a loss.";
    else
        text += QStringLiteral(" The chance of a loss is %1: about 1 season in %2.")
                    .arg(chance)
                    .arg(std::max<long>(1, std::lround(1 / s.chanceOfLoss)));
    return text;
}

// Takes away the editable flag alone, so the cell can still be selected. The table that is given
// the item owns it.
QTableWidgetItem* readOnlyItem(const QString& text = {}) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

// The protection table must exist before createControls(), which puts it into the layout.
RiskResultsPanel::RiskResultsPanel(QWidget* parent) : QWidget(parent) {
    createProtectionTable();
    createControls();
    createDrivers();
}

void RiskResultsPanel::createProtectionTable() {
    m_protectionTable = new QTableWidget(0, std::size(kProtectionColumns), this);
    m_protectionTable->setObjectName("protectionTable");
    m_protectionTable->setAccessibleName("Protection of the selling price");
    QStringList headers;
    for (const ProtectionColumn& column : kProtectionColumns)
        headers << column.title;
    // This call creates the header items. The loop after it asks for them to set the tips and
    // would get null pointers if it ran first.
    m_protectionTable->setHorizontalHeaderLabels(headers);
    for (int c = 0; c < m_protectionTable->columnCount(); ++c)
        m_protectionTable->horizontalHeaderItem(c)->setToolTip(kProtectionColumns[c].tip);
    m_protectionTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_protectionTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_protectionTable->setSelectionMode(QAbstractItemView::SingleSelection);
    // A size smaller, so that seven figures fit the panel on a 1024 x 768
    // screen without scrolling sideways.
    QFont compact = m_protectionTable->font();
    // A font of 10 points becomes 8.5. It is given to both headers as well, so that they match the
    // cells.
    compact.setPointSizeF(compact.pointSizeF() * 0.85);
    m_protectionTable->setFont(compact);
    m_protectionTable->horizontalHeader()->setFont(compact);
    m_protectionTable->verticalHeader()->setFont(compact);
    m_protectionTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The narrowest column still holds an amount of this length in the smaller font, with 4 pixels
    // to spare, so the font must be scaled before it is measured.
    m_protectionTable->horizontalHeader()->setMinimumSectionSize(
        QFontMetrics(compact).horizontalAdvance("($99.99)") + 4);
    m_protectionTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_protectionTable->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_protectionTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The width is whatever the panel has, and the height is the one fillProtectionTable() sets
    // for its rows. With both scroll bars off, a row beyond that height could not be reached.
    m_protectionTable->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_protectionTable->setToolTip("Each choice over the same draws; choose a row to see its "
                                  "histogram.");
    m_protectionTable->hide();
    // The chart is made later, in createControls(); until then the table has no rows, so no cell
    // can become current and call this. A row of -1, when no cell is current, is taken as the
    // unprotected sale.
    connect(m_protectionTable, &QTableWidget::currentCellChanged, this,
            [this](int row) { m_chart->setChoice(std::max(0, row)); });
}

void RiskResultsPanel::createControls() {
    m_leftOut = fieldMessageLabel("riskLeftOut", this);
    m_leftOut->setWordWrap(true);
    m_leftOut->hide();
    m_summary = new QTableWidget(static_cast<int>(std::size(kSummaryRows)), 2, this);
    m_summary->setObjectName("riskSummary");
    m_summary->setAccessibleName("Risk summary");
    m_summary->setHorizontalHeaderLabels({"Per head", "For the herd"});
    m_summary->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The headers and cells are made once here and kept. showResult() and clearResult() write into
    // them without asking whether they exist.
    for (int row = 0; row < m_summary->rowCount(); ++row) {
        m_summary->setVerticalHeaderItem(row, new QTableWidgetItem(kSummaryRows[row]));
        for (int column = 0; column < 2; ++column) {
            auto* item = readOnlyItem();
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_summary->setItem(row, column, item);
        }
    }
    m_summary->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_summary->verticalHeader()->setDefaultSectionSize(m_summary->fontMetrics().height() + 4);
    m_summary->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_summary->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The size hint follows the contents, so that the rows show in full although the scroll bars
    // are off.
    m_summary->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // As wide as the panel, never wider: a narrow window must not cut the
    // herd's column or the sentences under it.
    m_summary->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_sentences = new QLabel(this);
    m_sentences->setObjectName("riskSentences");
    m_sentences->setTextFormat(Qt::PlainText);
    m_sentences->setWordWrap(true);
    // A wrapped label would ask for the width of a long line: it wraps to
    // the panel's width instead, so that nothing beside it is cut.
    m_stoplightText = new QLabel(this);
    m_stoplightText->setObjectName("riskStoplightText");
    m_stoplightText->setTextFormat(Qt::PlainText);
    m_stoplightText->setWordWrap(true);
    // A minimum set by hand takes the place of the one a label works out from its text, so a long
    // word or line cannot hold the panel wide.
    for (QLabel* wrapped : {m_leftOut, m_sentences, m_stoplightText})
        wrapped->setMinimumWidth(1);
    m_stoplight = new StoplightBar(this);

    m_chartKind = new QComboBox(this);
    m_chartKind->setObjectName("riskChartKind");
    m_chartKind->addItems({"Histogram", "Cumulative curve"});
    m_chart = new RiskChart(this);
    // Connected after the entries are added, so the first entry becoming current does not call it.
    // The index is read as the kind, so "Histogram" must stay first.
    connect(m_chartKind, &QComboBox::currentIndexChanged, this, [this](int kind) {
        m_chart->setKind(kind == 0 ? RiskChart::Kind::Histogram : RiskChart::Kind::Cumulative);
    });

    // The status line keeps its size whatever it says and whether or not the
    // progress shows: a new text repaints the line, not the whole panel.
    m_status = new QLabel(this);
    m_status->setObjectName("riskStatus");
    m_status->setTextFormat(Qt::PlainText);
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_status->setFixedHeight(m_status->fontMetrics().height() + 4);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName("riskProgress");
    m_cancel = new QPushButton("Cancel", this);
    m_cancel->setObjectName("riskCancel");
    // The list's type is written out because a progress bar and a button give no common type to
    // deduce. Both keep their place in the status row while hidden.
    for (QWidget* shownWhileLong : std::initializer_list<QWidget*>{m_progress, m_cancel}) {
        QSizePolicy policy = shownWhileLong->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        shownWhileLong->setSizePolicy(policy);
        shownWhileLong->hide();
    }
    // The click is passed on as the panel's own signal. The button does not hide itself;
    // hideProgress() does that.
    connect(m_cancel, &QPushButton::clicked, this, &RiskResultsPanel::cancelRequested);
    auto* saveCsv = new QPushButton("Save CSV…", this);
    saveCsv->setObjectName("riskSaveCsv");
    connect(saveCsv, &QPushButton::clicked, this, &RiskResultsPanel::saveCsvRequested);
    auto* saveImage = new QPushButton("Save image…", this);
    saveImage->setObjectName("riskSaveImage");
    connect(saveImage, &QPushButton::clicked, this, &RiskResultsPanel::saveImageRequested);

    auto* chartRow = new QHBoxLayout;
    chartRow->addWidget(buddyLabel("Sh&ow:", m_chartKind, this));
    chartRow->addWidget(m_chartKind);
    chartRow->addStretch();
    chartRow->addWidget(saveCsv);
    chartRow->addWidget(saveImage);
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(m_status, 1);
    statusRow->addWidget(m_progress);
    statusRow->addWidget(m_cancel);
    // The figures above, scrolled on a small screen; the chart below, the
    // boundary between them the user's to move.
    auto* figures = new QWidget(this);
    // Kept for addFigures(), which inserts by position: the status row is 0, the note of what is
    // left out is 1 and the protection table is 2. An item put in before these moves that place.
    auto* figuresLayout = m_figuresLayout = new QVBoxLayout(figures);
    figuresLayout->setContentsMargins(0, 0, 0, 0);
    figuresLayout->addLayout(statusRow);
    figuresLayout->addWidget(m_leftOut);
    // The protections first where they are chosen: the comparison is what
    // they are chosen for, and it shows without scrolling.
    figuresLayout->addWidget(m_protectionTable);
    figuresLayout->addWidget(m_summary);
    figuresLayout->addWidget(m_sentences);
    figuresLayout->addWidget(m_stoplight);
    figuresLayout->addWidget(m_stoplightText);
    // Takes the height left over, so the figures stay together at the top.
    figuresLayout->addStretch(1);
    auto* scrolled = new QScrollArea(this);
    scrolled->setWidget(figures);
    // The figures follow the width of the visible area. With the sideways bar off, anything that
    // insisted on more width would be cut, hence the ignored widths and the minimum of 1 set
    // above.
    scrolled->setWidgetResizable(true);
    scrolled->setFrameShape(QFrame::NoFrame);
    scrolled->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* chartPart = new QWidget(this);
    auto* chartLayout = new QVBoxLayout(chartPart);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    chartLayout->addLayout(chartRow);
    chartLayout->addWidget(m_chart, 1);
    m_chartKey = new QLabel(kChartKey, this);
    m_chartKey->setObjectName("riskChartKey");
    m_chartKey->setWordWrap(true);
    chartLayout->addWidget(m_chartKey);
    m_chart->setMinimumHeight(160);
    auto* parts = new QSplitter(Qt::Vertical, this);
    parts->addWidget(scrolled);
    parts->addWidget(chartPart);
    // Height is shared about 3 to 2 between the figures and the chart when the panel grows.
    // Neither part can be dragged shut.
    parts->setStretchFactor(0, 3);
    parts->setStretchFactor(1, 2);
    parts->setChildrenCollapsible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(parts);
}

// The widget's parent becomes the one that holds the figures. It goes in above the protection
// table, and a second call would put its widget above the first one's.
void RiskResultsPanel::addFigures(QWidget* figures) {
    // Under the status and what is left out, first: shown only when chosen,
    // they are what the user came for.
    m_figuresLayout->insertWidget(2, figures);
}

// Makes the drivers table and its note as children of the panel but puts neither into the layout
// built in createControls().
void RiskResultsPanel::createDrivers() {
    m_drivers = new QTableWidget(0, 4, this);
    m_drivers->setObjectName("riskDrivers");
    m_drivers->setAccessibleName("What drives the risk");
    m_drivers->setHorizontalHeaderLabels({"Input", "At its low", "At its high", "Swing"});
    m_drivers->verticalHeader()->hide();
    m_drivers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_drivers->horizontalHeader()->setSectionResizeMode(DriverName, QHeaderView::Stretch);
    m_drivers->horizontalHeader()->setSectionResizeMode(AtLowColumn, QHeaderView::ResizeToContents);
    m_drivers->horizontalHeader()->setSectionResizeMode(AtHighColumn,
                                                        QHeaderView::ResizeToContents);
    // The bars share one scale, so their column keeps a set width that the user cannot drag, while
    // the input's name takes up the room left.
    m_drivers->horizontalHeader()->setSectionResizeMode(BarColumn, QHeaderView::Fixed);
    m_drivers->horizontalHeader()->resizeSection(BarColumn, 120);
    m_drivers->setToolTip("Each input alone at its low and at its high, every other input at its "
                          "most likely: the largest swing first.");
    // The delegate draws the bar from numbers that showResult() stores in the cell, not from a
    // text. The table is made its parent because setting a delegate does not hand over ownership.
    m_drivers->setItemDelegateForColumn(BarColumn, new TornadoDelegate(m_drivers));
    m_driversNote = new QLabel("Net return per head with that input at its low / at its high, "
                               "the others at most likely.",
                               this);
    m_driversNote->setObjectName("riskDriversNote");
    m_driversNote->setWordWrap(true);

    // The header is hidden, but its section size still sets the height of the rows.
    m_drivers->verticalHeader()->setDefaultSectionSize(m_drivers->fontMetrics().height() + 8);
}

void RiskResultsPanel::setStatus(const QString& text) {
    m_status->setText(text);
}

// Leaves the panel without figures and gives the reason in the status line and on the colour bar.
// The summary's cells are blanked, not removed, because showResult() writes into the same items.
void RiskResultsPanel::clearResult(const QString& why) {
    m_status->setText(why);
    m_leftOut->hide();
    for (int row = 0; row < m_summary->rowCount(); ++row)
        for (int column = 0; column < m_summary->columnCount(); ++column)
            m_summary->item(row, column)->setText({});
    m_stoplight->setChances(0, 0, 0, why);
    m_stoplightText->setText({});
    // The empty sentences are also the sign by which writeDocument() knows that there are no
    // figures and prints the status instead.
    m_sentences->setText({});
    m_drivers->setRowCount(0);
    // Hidden but not emptied, so the current row survives and the next result can take up the same
    // choice.
    m_protectionTable->hide();
    m_chart->clearResult();
}

void RiskResultsPanel::showProgress(int64_t done, int64_t total) {
    // The bar counts in int, so the total must fit one. A total of 0 makes the range 0 to 0, which
    // Qt shows as a busy bar without a percentage.
    m_progress->setRange(0, static_cast<int>(total));
    m_progress->setValue(static_cast<int>(done));
    m_progress->show();
    m_cancel->show();
}

void RiskResultsPanel::hideProgress() {
    m_progress->hide();
    m_cancel->hide();
}

// Gives the unprotected sale first and then the protections in the run's order, so row p + 1
// belongs to protection p. A list of names that is too short gives an empty name, not a failure.
std::vector<ProtectionRow> protectionRows(const RiskResult& r, const QStringList& names) {
    // The table's percentiles by their place among the run's.
    constexpr std::array<size_t, 3> kShown{0, 2, 4};
    // Stops the build if the run's percentiles change places, since the columns headed 5th, 50th
    // and 95th pick theirs by position alone.
    static_assert(kRiskPercentiles[0] == 5 && kRiskPercentiles[2] == 50 &&
                  kRiskPercentiles[4] == 95);
    const auto row = [&](const QString& name, const RiskSummary& s, double floor,
                         std::optional<double> cost) {
        ProtectionRow out{name, s.chanceOfLoss, s.mean, {}, floor, cost};
        for (size_t k = 0; k < kShown.size(); ++k)
            out.percentiles[k] = s.percentiles[kShown[k]];
        return out;
    };
    // The unprotected sale is what the cost is measured against, so it has no cost of its own; the
    // table shows a dash for it.
    std::vector<ProtectionRow> rows{row("No protection", r.perHead, r.floor, std::nullopt)};
    for (size_t p = 0; p < r.protections.size(); ++p)
        rows.push_back(row(names.value(static_cast<int>(p)), r.protections[p].perHead,
                           r.protections[p].floor, r.protections[p].expectedCost));
    return rows;
}

void RiskResultsPanel::fillProtectionTable(const RiskResult& r, const TRegionalSettings& rs,
                                           const QStringList& names,
                                           const QStringList& notInForce) {
    m_protectionTable->setVisible(!r.protections.empty());
    // Changing the rows and the current cell would signal the chart while it still holds the
    // result before. showResult() tells it the choice once the new result is in.
    const QSignalBlocker blocker(m_protectionTable);
    // Read before the number of rows changes, which can move the current row. With no current row,
    // -1 becomes 0.
    const int chosen = std::max(0, m_protectionTable->currentRow());
    const std::vector<ProtectionRow> rows = protectionRows(r, names);
    m_protectionTable->setRowCount(static_cast<int>(rows.size()));
    const auto money = [&](double value) { return qs(moneyText(value, 0, 2, rs)); };
    const auto chance = [&](double value) { return qs(numberText(value * 100, 0, 1, rs)) + " %"; };
    for (int row = 0; row < m_protectionTable->rowCount(); ++row) {
        const ProtectionRow& figures = rows[static_cast<size_t>(row)];
        const bool plain = row == 0;
        // In the order of kProtectionColumns, whose length sets how far the loop below reads.
        const QString texts[] = {chance(figures.chanceOfLoss),
                                 money(figures.mean),
                                 money(figures.percentiles[0]),
                                 money(figures.percentiles[1]),
                                 money(figures.percentiles[2]),
                                 money(figures.floor),
                                 figures.expectedCost ? money(*figures.expectedCost)
                                                      : QStringLiteral("—")};
        const double expectedCost = figures.expectedCost.value_or(0);
        m_protectionTable->setVerticalHeaderItem(row, new QTableWidgetItem(figures.name));
        // The names do not include the unprotected sale, so row 1 takes name 0. Row 0 is not
        // marked.
        const bool marked = !plain && notInForce.contains(names.value(row - 1));
        for (int column = 0; column < m_protectionTable->columnCount(); ++column) {
            auto* item = readOnlyItem(texts[column]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Its figures use the values entered before a box's refused text.
            if (marked)
                markCell(item, "Not in force: a box of this protection shows a text the figures "
                               "do not use; they use the value entered before.");
            // The plain number is kept beside its text, so that writeDocument() can test its sign
            // without reading a formatted amount. The unprotected row stores 0.
            if (column == kExpectedCostColumn) item->setData(Qt::UserRole, expectedCost);
            m_protectionTable->setItem(row, column, item);
        }
    }
    // The choice is kept by row number, not by name. With row 3 chosen and two rows left, min(3,
    // 1) picks row 1; there is a row 0 whatever was chosen, so the result is not negative.
    m_protectionTable->setCurrentCell(std::min(chosen, m_protectionTable->rowCount() - 1), 0);
    // The header, the rows and the frame at top and bottom: a header of 30, three rows with a font
    // height of 14 and a frame of 1 give 30 + 3 x 22 + 2 = 98 pixels.
    m_protectionTable->setFixedHeight(m_protectionTable->horizontalHeader()->sizeHint().height() +
                                      m_protectionTable->rowCount() *
                                          (m_protectionTable->fontMetrics().height() + 8) +
                                      2 * m_protectionTable->frameWidth());
}

// The names must be in the order of the result's protections, as the table and the chart pair them
// by position. The table is filled first, because the chart's choice at the end is read from its
// current row.
void RiskResultsPanel::showResult(const RiskResult& r, const RiskSettings& settings,
                                  const AnalysisCase& shown, const QStringList& leftOut,
                                  const QStringList& protectionNames,
                                  const QStringList& notInForce) {
    fillProtectionTable(r, shown.regional, protectionNames, notInForce);
    m_leftOut->setText(leftOut.isEmpty()
                           ? QString()
                           : "The chance of a loss leaves out " + leftOut.join("; ") + ".");
    m_leftOut->setVisible(!leftOut.isEmpty());
    const TRegionalSettings& rs = shown.regional;
    auto money = [&](double value) { return qs(moneyText(value, 0, 2, rs)); };
    auto chance = [&](double value) { return qs(numberText(value * 100, 0, 1, rs)) + " %"; };
    m_status->setText(QStringLiteral("%1 draws, seed %2.")
                          .arg(qs(numberText(double(r.draws), 0, 0, rs)))
                          .arg(settings.seed));
    // The target can differ from run to run, so its amount is written into the row's header with
    // the figures.
    m_summary->verticalHeaderItem(1)->setText("Chance of missing the target (" +
                                              money(settings.target) + ")");
    for (int column = 0; column < 2; ++column) {
        const RiskSummary& s = column == 0 ? r.perHead : r.herd;
        // In the order of kSummaryRows; the five percentiles come last, from the 5th to the 95th.
        const QString texts[] = {
            chance(s.chanceOfLoss),     chance(s.chanceBelowTarget), money(s.mean),
            money(s.standardDeviation), money(s.percentiles[0]),     money(s.percentiles[1]),
            money(s.percentiles[2]),    money(s.percentiles[3]),     money(s.percentiles[4])};
        // The chances are the herd's as well: said once, in the per-head column.
        for (int row = 0; row < m_summary->rowCount(); ++row)
            m_summary->item(row, column)->setText(column == 1 && row < 2 ? QString() : texts[row]);
    }
    m_sentences->setText(riskSentences(r.perHead, rs));
    const double loss = r.perHead.chanceOfLoss;
    // A loss of 0.20 and a chance of 0.35 below the target give red 0.20, yellow 0.15 and green
    // 0.65. With a target below 0 the chance of missing it can be the smaller, say 0.10; the
    // larger of the two is then 0.20, and yellow is 0 instead of negative.
    const double missing = std::max(loss, r.perHead.chanceBelowTarget);
    // A target below 0 is met by some losses: the bar then tells a loss
    // from no loss only.
    const QString stoplight =
        settings.target < 0
            ? QStringLiteral("Red: a loss, %1. Green: no loss, %2.")
                  .arg(chance(loss), chance(1 - loss))
            : QStringLiteral("Red: a loss, %1. Yellow: short of the target, %2. Green: the target "
                             "met, %3.")
                  .arg(chance(loss), chance(missing - loss), chance(1 - missing));
    // The three shares add up to 1 by the way they are formed, and the same text serves the bar
    // and the label under it.
    m_stoplight->setChances(loss, missing - loss, 1 - missing, stoplight);
    m_stoplightText->setText(stoplight);

    m_drivers->setRowCount(static_cast<int>(r.drivers.size()));
    // The farthest that an input takes the net return from the most likely one. With 40 most
    // likely and a driver running from -20 to 70, the distances are 60 and 30, so the scale is 60
    // and the column runs from -20 to 100. It stays 0 without drivers or when none moves the
    // result, and the header then names no scale.
    double scale = 0;
    for (const RiskDriver& d : r.drivers)
        scale = std::max({scale, std::fabs(d.atLow - r.mostLikelyNetReturn),
                          std::fabs(d.atHigh - r.mostLikelyNetReturn)});
    // The bars' scale: a bar across the whole column spans the most likely
    // net return plus and minus this much.
    m_drivers->horizontalHeaderItem(BarColumn)->setText(
        scale > 0 ? "Bar scale ±" + qs(moneyText(scale, 0, 0, rs)) : QStringLiteral("Swing"));
    m_drivers->horizontalHeaderItem(BarColumn)->setToolTip(
        "Each bar runs from the net return at the input's low to that at its high; "
        "the column spans the most likely net return plus and minus " +
        money(scale) + ".");
    for (int row = 0; row < m_drivers->rowCount(); ++row) {
        // The rows keep the order in which the result lists its drivers; nothing is sorted here.
        const RiskDriver& d = r.drivers[row];
        auto* name = readOnlyItem(uncertainName(d.inputKey));
        name->setToolTip(uncertainCaption(d.inputKey));
        m_drivers->setItem(row, DriverName, name);
        for (const auto& [column, value] :
             {std::pair{int(AtLowColumn), d.atLow}, std::pair{int(AtHighColumn), d.atHigh}}) {
            auto* item = readOnlyItem(money(value));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_drivers->setItem(row, column, item);
        }
        auto* bar = readOnlyItem();
        // Stored as numbers for the delegate to draw from; writeDocument() reads the low and the
        // high back to work out the swing.
        bar->setData(TornadoDelegate::LowRole, d.atLow);
        bar->setData(TornadoDelegate::HighRole, d.atHigh);
        bar->setData(TornadoDelegate::CentreRole, r.mostLikelyNetReturn);
        bar->setData(TornadoDelegate::ScaleRole, scale);
        bar->setToolTip(QStringLiteral("From %1 to %2 per head, about %3 with every input at its "
                                       "most likely")
                            .arg(money(d.atLow), money(d.atHigh), money(r.mostLikelyNetReturn)));
        m_drivers->setItem(row, BarColumn, bar);
    }
    m_chart->showResult(r, rs, caseAndDate(shown) + ": net return per head over the draws",
                        protectionNames);
    // Comes after the chart has its new result. The table's signals were blocked while it was
    // filled, so without this line the chart would not learn of a row that had to change.
    m_chart->setChoice(std::max(0, m_protectionTable->currentRow()));
}

// A picture of the chart as it stands, with the kind and the row chosen and at its present size.
QPixmap RiskResultsPanel::chartImage() const {
    return m_chart->grab();
}

void RiskResultsPanel::writeDocument(AnalysisDocument& document) const {
    if (m_sentences->text().isEmpty()) { // no figures, and why
        document.textLine(m_status->text());
        return;
    }
    // Asks whether the label would show if the panel did, so a document can also be written while
    // the panel itself is not on screen; isVisible() would be false then.
    if (m_leftOut->isVisibleTo(this)) document.textLine(m_leftOut->text());
    document.space();
    document.modelTable(*m_summary->model(), true);
    document.textLine(m_sentences->text());
    document.textLine(m_stoplightText->text());
    if (m_protectionTable->isVisibleTo(this)) {
        document.space();
        document.modelTable(*m_protectionTable->model(), true);
        // What the two columns of a protection's own mean, in words.
        document.textLine("Floor: the net return per head at the worst price (the selling price "
                          "and the basis at their lows), every other input at its most likely.");
        document.textLine("Expected cost: the mean net return per head without the protection "
                          "less that with it, what it costs on average over the draws.");
        // Starts at row 1, past the unprotected sale. One stored cost below 0 is enough: at -1.20
        // a head the mean with the protection is 1.20 higher than without it, and the note is
        // added once, however many rows are like that.
        bool paysOnAverage = false;
        for (int row = 1; row < m_protectionTable->rowCount(); ++row)
            paysOnAverage =
                paysOnAverage ||
                m_protectionTable->item(row, kExpectedCostColumn)->data(Qt::UserRole).toDouble() <
                    0;
        if (paysOnAverage)
            document.textLine("A negative expected cost means the protection paid out more than "
                              "it cost over these draws, which a premium quoted at the market "
                              "does not do on average: check the premium and the futures at the "
                              "sale.");
    }
    document.space();
    document.textLine("What drives the risk: " + m_driversNote->text());
    // On paper each bar is its swing, the net return at the input's high
    // less that at its low.
    std::vector<QStringList> drivers;
    // Low and high come from the numbers behind the bar, not from the rounded texts beside it. An
    // input that lowers the net return has its high below its low, so the swing is taken without
    // its sign: 12.50 at the low and -4.00 at the high give 16.50. The regional form is asked of
    // the chart, which was given it with the result.
    for (int row = 0; row < m_drivers->rowCount(); ++row) {
        const QModelIndex bar = m_drivers->model()->index(row, BarColumn);
        const double low = bar.data(TornadoDelegate::LowRole).toDouble();
        const double high = bar.data(TornadoDelegate::HighRole).toDouble();
        drivers.push_back({m_drivers->item(row, DriverName)->text(),
                           m_drivers->item(row, AtLowColumn)->text(),
                           m_drivers->item(row, AtHighColumn)->text(),
                           qs(moneyText(std::fabs(high - low), 0, 2, m_chart->regional()))});
    }
    document.table({"Input", "At its low", "At its high", "Swing, high less low"}, drivers);
    document.space();
    document.chart(*m_chart->chart(), 24);
    // The same key as under the chart on screen, so that the lines are explained on paper too.
    document.textLine(kChartKey);
}

} // namespace herdcalc
