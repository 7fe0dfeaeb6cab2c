/*
 * Lets the user choose a path, holds the spread of three yard settings and the price correlation,
 * and shows the outcome of a background run over them. The spreads are stored as percentages in
 * m_percents; guesses() turns them into values for the table, the run and the report rows alike.
 * Every change ends in schedule(), which drops the old result and starts a short timer. When it
 * fires, start() collects and checks the settings and hands copies to m_run, whose result returns
 * through finished() to showResult(). No run starts until a risk source has been set, and setting
 * one schedules nothing by itself.
 */
#include "feedyardriskpanel.h"

#include "decimal.h"
#include "keptsettings.h"
#include "numberfield.h"
#include "numberreader.h"
#include "problemlabel.h"
#include "riskinputs.h"
#include "widgettext.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace herdcalc {

namespace {

// These values index kYardRows, m_percents and the array from guesses(), so the order must be the
// same in all of them.
enum RowIndex { FedRow, AdgRow, CostRow };
enum Column { NameColumn, LowColumn, LikelyColumn, HighColumn };

// A row of the yard's uncertain settings: its low and high kept as
// percentages of most likely (under the names they have always been kept by).
struct YardRow {
    const char* lowKey;
    const char* highKey;
    // The percentages used when none are kept. A most likely of 200 with 85 and 115 gives a low of
    // 170 and a high of 230.
    double lowPercent;
    double highPercent;
    int leastDecimals;
};
// clang-format off
constexpr YardRow kYardRows[] = {
    {"feedyardRiskFedLow",  "feedyardRiskFedHigh",  85, 115, 2},
    {"feedyardRiskAdgLow",  "feedyardRiskAdgHigh",  90, 110, 2},
    {"feedyardRiskCostLow", "feedyardRiskCostHigh", 90, 115, 4},
};
// clang-format on
// How far low and high may reach, as percentages of most likely.
constexpr double kLeastLowPercent = 1;
// The limits hold for typed values in rowEdited and are passed for kept ones in restoreSettings.
// Low ends at 100 % and high begins there, so the most likely value, when positive, lies between
// them.
constexpr double kMostHighPercent = 500;
// In force while the correlation field holds no usable number, and the starting value when none is
// kept.
constexpr double kDefaultCorrelation = 0.6;
// In the order of Path: the combo box index is cast to it and is also what gets kept, so a
// reordering would change the meaning of kept choices. The first two serve as the summary's column
// headers.
const char* const kPaths[] = {"Sell off grass", "Finish in the yard", "Both"};

// The chance comes as a fraction, so 0.25 is written as 25 %.
QString percentText(double chance, const TRegionalSettings& regional) {
    return qs(numberText(chance * 100, 0, 1, regional)) + " %";
}

// The row's name with its unit: "Fed price (live), $/cwt".
QString rowName(int row, const FeedyardSettings& yard) {
    // Each name needs its unit after the first comma: rowEdited cuts there to name the row in a
    // message, "Fed price (live)" from "Fed price (live), $/cwt".
    switch (row) {
    case FedRow:
        return yard.priceBy == FeedyardSettings::PriceBy::Live
                   ? "Fed price (live), $/cwt"
                   : "Fed price (dressed), $/cwt carcass";
    case AdgRow:
        return "Yard ADG, lb/day";
    default:
        return "Feed cost of gain, $/lb";
    }
}

QTableWidgetItem* cellItem(const QString& text, bool editable) {
    auto* item = new QTableWidgetItem(text);
    // A new item is editable by default, so only the locked cells need their flag cleared.
    if (!editable) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

FeedyardRiskPanel::FeedyardRiskPanel(QWidget* parent) : QWidget(parent) {
    setObjectName("riskYard");
    // The order matters: restoreSettings writes into widgets made by the two create calls, and
    // fillRows needs the percentages it restores. Until showYard is called, the rows show a
    // default case and yard.
    createControls();
    createFigures();
    restoreSettings();
    fillRows();
    // Single shot, and restarted by each schedule(), so a burst of edits leads to one run, 150 ms
    // after the last of them.
    m_timer.setSingleShot(true);
    m_timer.setInterval(150);
    connect(&m_timer, &QTimer::timeout, this, &FeedyardRiskPanel::start);
}

void FeedyardRiskPanel::createControls() {
    m_path = new QComboBox(this);
    m_path->setObjectName("riskPath");
    for (const char* path : kPaths)
        m_path->addItem(path);
    m_path->setToolTip("Sell the cattle off grass (the figures above), finish them in the yard "
                       "on the Feedyard tab's settings, or both on the same draws with the "
                       "chance that finishing pays more.");
    // activated comes only from the user's choice, not from setCurrentIndex, so restoring the kept
    // path neither saves nor schedules anything.
    connect(m_path, &QComboBox::activated, this, &FeedyardRiskPanel::pathChosen);

    auto* intro = new QLabel("Drawn beside the season's inputs when the path goes through the "
                             "yard. Most likely is the Feedyard tab's setting; low and high keep "
                             "their ratio to it.",
                             this);
    intro->setWordWrap(true);
    // One table row for each entry of kYardRows and one column for each value of Column.
    m_rows = new QTableWidget(3, 4, this);
    m_rows->setObjectName("riskYardInputs");
    m_rows->setAccessibleName("Uncertain settings of the yard");
    m_rows->setHorizontalHeaderLabels({"Setting", "Low", "Most likely", "High"});
    m_rows->verticalHeader()->hide();
    // The values take what they need; the names what is left (whole in their tooltips).
    m_rows->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Must follow the call for all sections, which would otherwise overwrite the name column's
    // mode.
    m_rows->horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    m_rows->setSelectionMode(QAbstractItemView::SingleSelection);
    m_rows->verticalHeader()->setDefaultSectionSize(m_rows->fontMetrics().height() + 8);
    m_rows->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height is exactly the header, three rows and the frame; with the scroll bar off,
    // anything less would put a row out of reach.
    m_rows->setFixedHeight(m_rows->horizontalHeader()->sizeHint().height() +
                           3 * m_rows->verticalHeader()->defaultSectionSize() +
                           2 * m_rows->frameWidth());
    // cellChanged also comes from changes made by code, which is why fillRows blocks the table's
    // signals.
    connect(m_rows, &QTableWidget::cellChanged, this, &FeedyardRiskPanel::rowEdited);

    m_correlation = new NumberField("riskFedCorrelation", "Fed and feeder prices together", this);
    m_correlation->setAccessibleName("Fed and feeder prices together, rank correlation");
    m_correlation->setToolTip("The rank correlation of the fed price and the selling price off "
                              "grass, from -1 to 1: fed and feeder prices rise and fall together "
                              "(0.6 unless typed; 1 in step).");
    m_correlation->setMaximumWidth(80);
    m_correlation->setLimits(NumberField::Limits::between(-1, 1));
    // The regional form is read when the phrase is asked for, so it follows a later change of
    // case.
    m_correlation->setInForcePhrase([this](std::optional<double> value) {
        return "the run uses " + qs(numberText(value.value_or(0), 0, 2, m_case.regional));
    });
    connect(m_correlation, &NumberField::valueEdited, this, &FeedyardRiskPanel::settingEdited);
    m_problem = new ProblemLabel("riskYardProblem", this);
    m_problem->setWordWrap(true);
    m_problem->setHiddenWhenEmpty(true);
    m_problem->watch(m_correlation);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->addWidget(intro, 0, 0, 1, 2);
    grid->addWidget(buddyLabel("The &yard's settings (low, most likely, high):", m_rows, this), 1,
                    0, 1, 2);
    grid->addWidget(m_rows, 2, 0, 1, 2);
    grid->addWidget(buddyLabel("Fed and feeder prices &together:", m_correlation, this), 3, 0);
    grid->addWidget(m_correlation, 3, 1);
    grid->addWidget(m_problem, 4, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    // Row 5 is empty and takes the spare height, which keeps the controls together at the top.
    grid->setRowStretch(5, 1);
}

void FeedyardRiskPanel::createFigures() {
    m_figures = new QWidget(this);
    m_summary = new QTableWidget(0, 0, m_figures);
    m_summary->setObjectName("riskPathSummary");
    m_summary->setAccessibleName("Risk of selling off grass and of finishing");
    m_summary->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_summary->setTabKeyNavigation(false);
    m_summary->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_summary->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_summary->verticalHeader()->setDefaultSectionSize(m_summary->fontMetrics().height() + 4);
    m_summary->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_summary->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The width is left wholly to the layout, while the height is set by fillSummary to fit its
    // rows.
    m_summary->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_beats = new QLabel(m_figures);
    m_beats->setObjectName("riskPathBeats");
    // The label can carry a problem's text, which plain format keeps from being read as markup.
    m_beats->setTextFormat(Qt::PlainText);
    m_beats->setWordWrap(true);
    // Lets the label shrink below the width its longest word would ask for.
    m_beats->setMinimumWidth(1);
    auto* title =
        new QLabel("Sell off grass or finish in the yard, over the same draws:", m_figures);
    auto* column = new QVBoxLayout(m_figures);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(title);
    column->addWidget(m_summary);
    column->addWidget(m_beats);
    // Hidden until schedule() finds a path that goes through the yard.
    m_figures->setVisible(false);
}

std::vector<const NumberField*> FeedyardRiskPanel::fields() const {
    return {m_correlation};
}

// The combo box was filled from kPaths, so its index is the Path value.
FeedyardRiskPanel::Path FeedyardRiskPanel::path() const {
    return static_cast<Path>(m_path->currentIndex());
}

double FeedyardRiskPanel::correlation() const {
    return m_correlation->value().value_or(kDefaultCorrelation);
}

void FeedyardRiskPanel::settingEdited() {
    keepSettings();
    schedule();
}

// The signal goes last: by then the old result is gone and the figures are already shown or
// hidden, so a receiver finds the panel in its new state.
void FeedyardRiskPanel::pathChosen() {
    keepSettings();
    schedule();
    emit pathChanged();
}

void FeedyardRiskPanel::showYard(const AnalysisCase& shown, const FeedyardSettings& yard) {
    // A key on the main window moves the case, seldom the rows.
    const bool rowsMove = !(yard == m_yard) || !(shown.regional == m_case.regional);
    m_case = shown;
    m_yard = yard;
    if (rowsMove) {
        m_correlation->setRegional(shown.regional);
        fillRows();
    }
    // Due even when the rows stand still, because the season's settings for the run are drawn from
    // the case.
    schedule();
}

// Works out low, most likely and high for each row from the current yard and the stored
// percentages. Nothing is cached, so a new Feedyard setting moves all three values and keeps their
// ratio.
std::array<ThreePoint, 3> FeedyardRiskPanel::guesses() const {
    const double mostLikely[] = {fedPriceOf(m_yard), m_yard.adg, feedCostOfGainOf(m_yard)};
    std::array<ThreePoint, 3> guesses;
    for (size_t r = 0; r < guesses.size(); ++r) {
        // Rounded before the percentages are applied, so that low and high are taken from the same
        // value the row gives as most likely.
        const double m = roundedToDigits(mostLikely[r], 12);
        // 70 x 0.85 is 59.5, not the 59.499999999999993 of the product.
        guesses[r] = {roundedToDigits(m * m_percents[r][0] / 100, 12), m,
                      roundedToDigits(m * m_percents[r][1] / 100, 12)};
    }
    return guesses;
}

// Uses the same guesses the table shows, so the run draws from what the user sees. The yard goes
// along whole, for the settings that have no spread.
FeedyardRiskSettings FeedyardRiskPanel::riskSettings() const {
    const std::array<ThreePoint, 3> guess = guesses();
    FeedyardRiskSettings settings;
    settings.yard = m_yard;
    settings.fedPrice = guess[FedRow];
    settings.adg = guess[AdgRow];
    settings.costOfGain = guess[CostRow];
    settings.priceCorrelation = correlation();
    return settings;
}

// Empty when the yard's settings can be used with the case, otherwise the reason they cannot.
std::optional<std::string> FeedyardRiskPanel::yardProblem() const {
    return feedyardProblem(m_yard, feedyardCaseOf(m_case.inputs, m_case.ranges));
}

// ---- The rows ---------------------------------------------------------------------

void FeedyardRiskPanel::fillRows() {
    // Without this, each setItem below would set off rowEdited, which itself calls fillRows.
    const QSignalBlocker blocker(m_rows);
    const std::array<ThreePoint, 3> guess = guesses();
    const std::string& separator = m_case.regional.decimalSeparator;
    for (int r = 0; r < 3; ++r) {
        const ThreePoint& g = guess[static_cast<size_t>(r)];
        const int decimals = kYardRows[r].leastDecimals;
        auto* name = cellItem(rowName(r, m_yard), false);
        name->setToolTip(name->text());
        m_rows->setItem(r, NameColumn, name);
        const double shown[] = {g.low, g.mostLikely, g.high};
        // k counts low, most likely and high. For the two ends, k / 2 gives the place in
        // m_percents: 0 for low, 1 for high.
        for (int k = 0; k < 3; ++k) {
            // Most likely is the Feedyard tab's; a spread around 0 stays 0.
            const bool editable = k != 1 && g.mostLikely != 0;
            auto* item = cellItem(rowDecimalText(shown[k], decimals, separator), editable);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            item->setToolTip(
                k == 1     ? QStringLiteral("Set on the Feedyard tab.")
                : editable ? QStringLiteral("%1 % of most likely")
                                 .arg(qs(numberText(m_percents[r][k / 2], 0, 0, m_case.regional)))
                           : QStringLiteral("Most likely is 0: no spread to keep."));
            // The table owns the item and deletes the one it replaces, so no pointer to a cell may
            // be kept across a refill.
            m_rows->setItem(r, LowColumn + k, item);
        }
    }
}

// Takes a typed low or high as a value in the row's unit and stores it as a percentage of most
// likely. Whether accepted or refused, the row is then written again from the stored percentages.
void FeedyardRiskPanel::rowEdited(int row, int column) {
    if (row < 0 || row >= 3 || (column != LowColumn && column != HighColumn)) return;
    const bool low = column == LowColumn;
    const QString typed = m_rows->item(row, column)->text();
    const QString name = rowName(row, m_yard).section(',', 0, 0) + (low ? ", low" : ", high");
    const double mostLikely = guesses()[static_cast<size_t>(row)].mostLikely;
    const RealReading reading = readReal(typed.toStdString(), m_case.regional.decimalSeparator);
    // Low from 1 % of most likely up to it; high from it up to five times it.
    const double least = low ? mostLikely * kLeastLowPercent / 100 : mostLikely;
    // With a most likely of 200, low may be from 2 to 200 and high from 200 to 1000. Either end
    // may equal the most likely value.
    const double most = low ? mostLikely : mostLikely * kMostHighPercent / 100;
    const int decimals = kYardRows[row].leastDecimals;
    if (reading.status != RealReading::Status::Ok || reading.value < least ||
        reading.value > most) {
        // The value before stays in force.
        const QString range = QStringLiteral("use a number from %1 to %2")
                                  .arg(qs(numberText(least, 0, decimals, m_case.regional)),
                                       qs(numberText(most, 0, decimals, m_case.regional)));
        // A number out of range and text that is no number get different messages, both with the
        // range that would be accepted.
        m_problem->setLine("row",
                           reading.status == RealReading::Status::Ok
                               ? name + ": " + range + "; the row keeps its values."
                               : name + ": \"" + typed + "\" is not a number; " + range + ".");
        // Puts the stored value back in the cell in place of the refused text.
        fillRows();
        return;
    }
    // Removes the message left by an earlier refused entry.
    m_problem->setLine("row", {});
    // A low of 170 against 200 is kept as 85, so a most likely of 220 later gives 187. The divisor
    // is not 0 for a typed value, since fillRows locks the cells of a row whose most likely is 0.
    m_percents[static_cast<size_t>(row)][low ? 0 : 1] =
        roundedToDigits(reading.value / mostLikely * 100, 12);
    fillRows();
    settingEdited();
}

// ---- Runs ---------------------------------------------------------------------------

void FeedyardRiskPanel::schedule() {
    // What was shown belongs to settings no longer in force.
    m_run.invalidate();
    // Emptied before showResult(), which then clears the summary instead of leaving figures for
    // the old settings.
    m_result.reset();
    const bool yardPath = path() != Path::Sell;
    m_figures->setVisible(yardPath);
    showResult();
    // Selling alone, a yard that cannot be fed or a missing risk source means no run. The timer is
    // stopped as well, since an earlier change may have left it counting.
    if (!yardPath || yardProblem() || !m_riskSource) {
        m_timer.stop();
        m_run.settle();
        return;
    }
    // Set after showResult(), which leaves the label alone while there is neither a problem nor a
    // result. beatsLine() returns this text until the result arrives.
    m_beats->setText("Being worked out…");
    m_timer.start();
}

// Collects the settings when the timer fires, not when the run was scheduled, so it works from the
// latest ones.
void FeedyardRiskPanel::start() {
    if (path() == Path::Sell || !m_riskSource) return;
    const RiskSettings season = m_riskSource(m_case);
    const FeedyardRiskSettings settings = riskSettings();
    // The season's correlations are checked first, and the yard's settings only if those pass, so
    // one problem is shown at a time.
    std::optional<std::string> problem = correlationProblem(season);
    if (!problem) problem = feedyardRiskProblem(settings);
    // Written without a problem too, so that an earlier run's message does not stay.
    m_problem->setLine("run", problem ? qs(*problem) : QString());
    if (problem) {
        m_run.settle();
        showResult();
        return;
    }
    // Both settings are captured by value: the run works off the window's thread, and the panel's
    // own members may change meanwhile. The count passed to the inner callback is not needed, only
    // the answer of keepGoing.
    m_run.start([season, settings](const std::function<bool()>& keepGoing) {
        return runFeedyardRisk(season, settings, [&keepGoing](int64_t) { return keepGoing(); });
    });
}

void FeedyardRiskPanel::finished(FeedyardRiskResult&& result) {
    m_result = std::move(result);
    showResult();
}

// The column order, selling before finishing, must match the order in which summaryRows picks its
// summaries.
QStringList FeedyardRiskPanel::summaryHeaders() const {
    QStringList headers;
    if (path() != Path::Finish) headers << kPaths[0];
    if (path() != Path::Sell) headers << kPaths[1];
    return headers;
}

// Each row is its name followed by one cell for each path shown. There are no rows until a result
// is in. The regional form is the caller's, so a page or CSV need not follow the screen.
std::vector<QStringList> FeedyardRiskPanel::summaryRows(const TRegionalSettings& rs) const {
    std::vector<QStringList> rows;
    if (!m_result) return rows;
    std::vector<const RiskSummary*> shown;
    if (path() != Path::Finish) shown.push_back(&m_result->sell);
    if (path() != Path::Sell) shown.push_back(&m_result->finish);
    const auto row = [&](const QString& item, const std::function<QString(const RiskSummary&)>& f) {
        QStringList cells{item};
        for (const RiskSummary* s : shown)
            cells << f(*s);
        rows.push_back(cells);
    };
    const auto money = [&rs](double v) { return qs(moneyText(v, 0, 2, rs)); };
    row("Chance of a loss", [&](const RiskSummary& s) { return percentText(s.chanceOfLoss, rs); });
    row("Mean net return per head", [&](const RiskSummary& s) { return money(s.mean); });
    // Matched to kRiskPercentiles by position, so a percentile added there needs its name here.
    const char* const names[] = {"5th percentile", "10th percentile", "Median", "90th percentile",
                                 "95th percentile"};
    for (size_t p = 0; p < kRiskPercentiles.size(); ++p)
        row(names[p], [&](const RiskSummary& s) { return money(s.percentiles[p]); });
    return rows;
}

QString FeedyardRiskPanel::beatsLine() const {
    // Without a result, the label's present text stands in: that the run is being worked out, why
    // there is none, or nothing when only selling.
    if (!m_result) return m_beats->text();
    if (path() != Path::Both)
        return QStringLiteral("Over %1 draws of the season and the yard.")
            .arg(qs(numberText(static_cast<double>(m_result->draws), 0, 0, m_case.regional)));
    return QStringLiteral("Finishing pays more than selling off grass in %1 of %2 draws.")
        .arg(percentText(m_result->chanceFinishingPaysMore, m_case.regional),
             qs(numberText(static_cast<double>(m_result->draws), 0, 0, m_case.regional)));
}

// The same values as the table on screen, but taken from guesses() and written with the caller's
// decimal separator.
std::vector<QStringList> FeedyardRiskPanel::settingRows(const TRegionalSettings& rs) const {
    std::vector<QStringList> rows;
    const std::array<ThreePoint, 3> guess = guesses();
    for (int r = 0; r < 3; ++r) {
        const ThreePoint& g = guess[static_cast<size_t>(r)];
        const auto text = [&](double v) {
            return rowDecimalText(v, kYardRows[r].leastDecimals, rs.decimalSeparator);
        };
        rows.push_back({rowName(r, m_yard), text(g.low), text(g.mostLikely), text(g.high)});
    }
    return rows;
}

void FeedyardRiskPanel::showResult() {
    const QStringList headers = summaryHeaders();
    const std::vector<QStringList> rows = summaryRows(m_case.regional);
    // A key that leaves the table as it is (the run waits) leaves it unpainted.
    if (headers != m_shownHeaders || rows != m_shownRows) fillSummary(headers, rows);
    // Selling alone comes first, so a yard that cannot be fed is not reported for a path that does
    // not use it.
    if (path() == Path::Sell)
        m_beats->clear();
    else if (const std::optional<std::string> problem = yardProblem())
        m_beats->setText("No run: the Feedyard tab's settings cannot be fed (" + qs(*problem) +
                         ").");
    else if (m_result)
        m_beats->setText(beatsLine());
}

void FeedyardRiskPanel::fillSummary(const QStringList& headers,
                                    const std::vector<QStringList>& rows) {
    // Remembered for the comparison in showResult(), so any other change to the table's contents
    // would have to update these two as well.
    m_shownHeaders = headers;
    m_shownRows = rows;
    // Takes the header items away too, so the labels are set again below, and only after the
    // column count, since labels beyond it are ignored.
    m_summary->clear();
    m_summary->setColumnCount(static_cast<int>(headers.size()));
    m_summary->setHorizontalHeaderLabels(headers);
    m_summary->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const QStringList& cells = rows[static_cast<size_t>(r)];
        m_summary->setVerticalHeaderItem(r, new QTableWidgetItem(cells[0]));
        // Cell 0 has become the row's header, so the figures start at 1 and move one column to the
        // left.
        for (int c = 1; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_summary->setItem(r, c - 1, item);
        }
    }
    // Every row without scrolling, whichever paths they show.
    m_summary->setFixedHeight(m_summary->horizontalHeader()->sizeHint().height() +
                              m_summary->rowCount() *
                                  m_summary->verticalHeader()->defaultSectionSize() +
                              2 * m_summary->frameWidth());
}

// ---- Settings kept between runs ------------------------------------------------

void FeedyardRiskPanel::restoreSettings() {
    const KeptSettings kept("feedyard/risk");
    // The limits 0 to 2 are the values of Path, as path() casts the index without a check.
    m_path->setCurrentIndex(kept.whole("path", static_cast<int>(Path::Sell), 0, 2));
    for (size_t r = 0; r < std::size(kYardRows); ++r) {
        const YardRow& row = kYardRows[r];
        // Kept percentages get the same limits as typed ones: low from 1 to 100, high from 100 to
        // 500.
        m_percents[r] = {kept.number(row.lowKey, row.lowPercent, kLeastLowPercent, 100),
                         kept.number(row.highKey, row.highPercent, 100, kMostHighPercent)};
    }
    m_correlation->setValue(kept.number("correlation", kDefaultCorrelation, -1, 1), 1);
}

// Writes the percentages, not the values in the table, so that after a restart the spread fits
// whatever the Feedyard tab then holds.
void FeedyardRiskPanel::keepSettings() const {
    KeptSettings kept("feedyard/risk");
    kept.setWhole("path", m_path->currentIndex());
    for (size_t r = 0; r < std::size(kYardRows); ++r) {
        kept.setNumber(kYardRows[r].lowKey, m_percents[r][0]);
        kept.setNumber(kYardRows[r].highKey, m_percents[r][1]);
    }
    // A field without a usable number writes nothing, so the correlation kept before stays in the
    // settings.
    if (const std::optional<double> value = m_correlation->value())
        kept.setNumber("correlation", *value);
}

} // namespace herdcalc
