/*
 * Works out the season from the settings and the case and shows it as two lines of text, a chart,
 * a table and a chance of a loss. A new case, new settings from outside and the panel's changed
 * signal all lead to refresh, which replaces m_season and hands it to each view. The chance of a
 * loss follows apart: scheduleRisk drops the run under way and starts a short timer, startRisk
 * begins a run on copies of the figures, and riskFinished writes the line. csv and writeDocument
 * take the same m_season, so an export agrees with the screen. Nothing is worked out until
 * showCase has brought a first case.
 */
#include "seasontab.h"

#include "analysisdocument.h"
#include "seasonchart.h"
#include "seasonmodel.h"
#include "seasonsettings.h"
#include "seasontext.h"
#include "statictextdelegate.h"
#include "steadylabel.h"
#include "whatifmodel.h"
#include "widgettext.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace herdcalc {

namespace {

// Takes a share from 0 to 1: 0.125 becomes 12.5 %.
QString percentText(double chance, const TRegionalSettings& regional) {
    return qs(numberText(chance * 100, 0, 1, regional)) + " %";
}

} // namespace

// ---- The tab ----------------------------------------------------------------------------

SeasonTab::SeasonTab(QWidget* parent) : QWidget(parent) {
    setObjectName("seasonTab");
    m_model = new SeasonModel(this);
    m_settingsPanel = new SeasonSettingsPanel(this);
    // Refreshes before passing the signal on, so whoever hears settingsChanged finds the figures
    // already worked out from the new settings.
    connect(m_settingsPanel, &SeasonSettingsPanel::changed, this, [this] {
        refresh();
        emit settingsChanged(settings());
    });
    auto* layout = new QHBoxLayout(this);
    // The settings scroll in a small window rather than set its least height.
    auto* settingsScroll = new QScrollArea(this);
    settingsScroll->setWidget(m_settingsPanel);
    settingsScroll->setWidgetResizable(true);
    settingsScroll->setFrameShape(QFrame::NoFrame);
    settingsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Leaves room for the panel and the vertical bar together. The horizontal bar is off, so
    // whatever the bar covered could not be scrolled into view.
    settingsScroll->setMinimumWidth(m_settingsPanel->minimumSizeHint().width() +
                                    settingsScroll->verticalScrollBar()->sizeHint().width());
    layout->addWidget(settingsScroll, 0);
    layout->addWidget(createResults(), 1);

    // Each start sets the countdown back, so a quick run of keys leads to one calculation, 150 ms
    // after the last of them.
    m_riskTimer.setSingleShot(true);
    m_riskTimer.setInterval(150);
    connect(&m_riskTimer, &QTimer::timeout, this, &SeasonTab::startRisk);
}

// The panel holds the settings; the tab keeps no copy that could fall out of step.
const SeasonSettings& SeasonTab::settings() const {
    return m_settingsPanel->settings();
}

// The panel's setSettings emits nothing, so the refresh is called here, and settingsChanged stays
// silent for settings that did not come from the user.
void SeasonTab::setSettings(const SeasonSettings& settings) {
    m_settingsPanel->setSettings(settings);
    refresh();
}

SeasonTab::~SeasonTab() = default;

QWidget* SeasonTab::createResults() {
    auto* results = new QWidget(this);
    auto dayLabel = [results](const char* name, const QString& accessible) {
        // At least two lines high: a new text lays out nothing while it
        // takes as many lines.
        auto* label = new SteadyLabel(name, 2, results);
        label->label()->setAccessibleName(accessible);
        return label;
    };
    m_bestDay = dayLabel("seasonBestDay", "Best day to sell");
    m_marginalDay = dayLabel("seasonMarginalDay", "The marginal rule's day");
    m_marginalDay->label()->setToolTip(
        "Keep the cattle while a day's gain, every pound repriced at the "
        "later date, brings at least what it costs; from this day on "
        "every day's gain costs more than it brings.");
    m_risk = dayLabel("seasonRisk", "Chance of a loss by sale day");
    m_chart = new SeasonChart(results);

    m_table = new QTableView(results);
    m_table->setObjectName("seasonTable");
    m_table->setAccessibleName("The season by week");
    m_table->setModel(m_model);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setItemDelegate(new StaticTextDelegate(m_table));
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    // Widths set once, as wide as a usual figure or the header, and widened
    // only for a longer figure (showRows measures the longest text of a
    // column, not every cell): a new text in a cell lays out nothing.
    for (int c = 0; c < SeasonModel::ColumnCount; ++c)
        m_table->setColumnWidth(
            c, std::max(m_table->horizontalHeader()->sectionSizeHint(c),
                        m_table->fontMetrics().horizontalAdvance(SeasonModel::widestExpected(c)) +
                            12));
    // The last column is the note, which takes the width that is left; showRows therefore leaves
    // it out when it widens columns.
    m_table->horizontalHeader()->setStretchLastSection(true);

    auto* csv = new QPushButton("Save CS&V…", results);
    csv->setObjectName("seasonCsvButton");
    connect(csv, &QPushButton::clicked, this, &SeasonTab::saveCsvRequested);
    auto* print = new QPushButton("Pri&nt…", results);
    print->setObjectName("seasonPrintButton");
    connect(print, &QPushButton::clicked, this, &SeasonTab::printRequested);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_risk, 1);
    buttons->addWidget(csv);
    buttons->addWidget(print);

    auto* split = new QSplitter(Qt::Vertical, results);
    split->setObjectName("seasonSplit");
    split->addWidget(m_chart);
    split->addWidget(m_table);
    // Extra height is shared 3 to 2: of 100 more pixels the chart takes 60 and the table 40.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    auto* layout = new QVBoxLayout(results);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bestDay);
    layout->addWidget(m_marginalDay);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);
    return results;
}

// ---- Figures -----------------------------------------------------------------------------------

void SeasonTab::showCase(const AnalysisCase& shown) {
    // Set before the panel is told, because the panel may read its boxes again and emit changed,
    // which runs refresh at once. The panel comes before the refresh below, since its note writes
    // numbers in the regional form of the case it holds.
    m_case = shown;
    m_hasCase = true;
    m_settingsPanel->showCase(shown);
    refresh();
}

void SeasonTab::refresh() {
    // Settings can arrive before any case does; they wait in the panel until showCase refreshes.
    if (!m_hasCase) return;
    // Holds either figures or the problem that prevents them; the code below tests figures to tell
    // which.
    m_season = seasonOf(settings(), m_case.inputs, m_case.slide, m_case.ranges);
    m_settingsPanel->showSeason(m_season);
    const QStringList days = dayLines();
    m_bestDay->setText(days.value(0));
    m_marginalDay->setText(days.value(1));
    m_chart->setFigures(m_season.figures, settings().start, m_case.regional);
    showRows();
    // Comes after m_season is replaced, as it decides by the new figures whether a run is due.
    scheduleRisk();
}

// The best day's and the marginal rule's lines.
QStringList SeasonTab::dayLines() const {
    if (!m_season.figures) return {"Best day to sell: — (no season)", "Marginal rule: —"};
    const SeasonFigures& f = *m_season.figures;
    const TRegionalSettings& rs = m_case.regional;
    auto money = [&rs](double v) { return qs(moneyText(v, 0, 2, rs)); };
    // Ends a line by comparing the day with the case's own. caseDay is empty when that day lies
    // beyond the season, and then there is no figure to compare with.
    auto against = [&](int day) {
        if (!f.caseDay)
            return QStringLiteral("; the case's day %1 lies after the season's %2 days.")
                .arg(m_case.inputs.NoDays)
                .arg(f.lastDay);
        // Has to hold a figure whenever caseDay does, since it is read without a test.
        const double waiting = *f.waitingFor(day);
        if (day == *f.caseDay) return QStringLiteral(", the case's own day.");
        // The sign goes into the word: a difference of -3.20 reads as 3.20 less.
        const QString amount = money(std::fabs(waiting));
        if (waiting == 0)
            return QStringLiteral(", the same as on the case's day %1.").arg(*f.caseDay);
        return QStringLiteral(", %1 %2 than on the case's day %3.")
            .arg(amount, waiting > 0 ? "more" : "less")
            .arg(*f.caseDay);
    };
    // Days count from the start date, which is day 0, and netReturn is indexed the same way: day
    // 30 is 30 days after the start and uses element 30.
    auto day = [&](int t) {
        return QStringLiteral("day %1, %2: %3 per head")
            .arg(t)
            .arg(qs(dateText(addDays(settings().start, t), rs)))
            .arg(money(f.netReturn[static_cast<size_t>(t)]));
    };
    return {"Best day to sell: " + day(f.bestDay) + against(f.bestDay),
            "Marginal rule (keep while a day's gain brings its cost): to " + day(f.marginalDay) +
                against(f.marginalDay)};
}

void SeasonTab::showRows() {
    m_model->setFigures(m_season.figures, m_case.regional);
    // A figure longer than its column widens it (bold, as marked rows are).
    QFont bold = m_table->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // Columns grow but do not shrink back, so they stay still while figures change from key to
    // key. The 12 pixels are the same margin as in createResults, and an empty table has no text
    // that could widen anything.
    for (int c = 0; c < SeasonModel::Note; ++c) {
        const int width = metrics.horizontalAdvance(m_model->longestText(c)) + 12;
        if (width > m_table->columnWidth(c)) m_table->setColumnWidth(c, width);
    }
}

// ---- The chance of a loss ------------------------------------------------------------------

void SeasonTab::scheduleRisk() {
    m_riskRun.invalidate(); // what is under way is dropped
    if (!m_season.figures || !m_riskSource) {
        m_riskTimer.stop(); // a run due for figures that are gone
        m_riskRun.settle();
        // With figures but no source of risk settings the line stays blank; the dash stands for a
        // season without figures.
        m_risk->setText(m_season.figures ? QString() : QStringLiteral("Chance of a loss: —"));
        return;
    }
    m_risk->setText("Chance of a loss: being worked out…");
    m_riskTimer.start();
}

void SeasonTab::startRisk() {
    // Looked at again here because the timer fires some time after scheduleRisk made its test.
    if (!m_season.figures) return;
    // Asked for when the run begins, not when it was scheduled, so it reflects the risk settings
    // of that moment. The timer is started only with a source set, so the call has a target.
    const RiskSettings drawn = m_riskSource(m_case);
    // With no uncertain input and a fixed basis all draws would be alike, so the answer is given
    // without a run.
    if (drawn.inputs.empty() && drawn.basis.fixed()) {
        m_riskRun.settle();
        m_risk->setText("Chance of a loss: no input is uncertain on the Risk tab.");
        // Sent for answers given without a run too, so a listener that waits for the line is not
        // left waiting.
        emit riskShown();
        return;
    }
    if (const std::optional<std::string> problem = correlationProblem(drawn)) {
        m_riskRun.settle();
        m_risk->setText("Chance of a loss: " + qs(*problem));
        emit riskShown();
        return;
    }
    const SeasonBudget budget(settings(), m_season.periods, m_case.inputs, m_case.slide,
                              m_case.ranges);
    // The run gets its own copies of the budget, the figures and the risk settings, so a refresh
    // that replaces m_season meanwhile does not change them under it.
    m_riskRun.start([budget, figures = *m_season.figures,
                     drawn](const std::function<bool()>& keepGoing) {
        // The number passed to the callback is not used; its answer, whether to go on, is what
        // lets a dropped run end early.
        return seasonRisk(budget, figures, drawn, [&keepGoing](int64_t) { return keepGoing(); });
    });
}

void SeasonTab::riskFinished(const SeasonRisk& risk) {
    if (!m_season.figures) return;
    const SeasonFigures& f = *m_season.figures;
    const TRegionalSettings& rs = m_case.regional;
    const QString draws = qs(numberText(static_cast<double>(risk.draws), 0, 0, rs));
    QString text;
    // f.caseDay is read only when the run gave a chance for the case's day, so the two have to be
    // present together. If that day is also the best day, one percentage is enough; without a
    // case's day the last wording names the best day alone.
    if (risk.lossAtCaseDay && *f.caseDay == f.bestDay)
        text = QStringLiteral("Chance of a loss over the Risk tab's %1 draws: %2 selling on the "
                              "case's day %3, the best day.")
                   .arg(draws, percentText(*risk.lossAtCaseDay, rs))
                   .arg(f.bestDay);
    else if (risk.lossAtCaseDay)
        text = QStringLiteral("Chance of a loss over the Risk tab's %1 draws: %2 selling on the "
                              "case's day %3, %4 on the best day %5.")
                   .arg(draws, percentText(*risk.lossAtCaseDay, rs))
                   .arg(*f.caseDay)
                   .arg(percentText(risk.lossAtBestDay, rs))
                   .arg(f.bestDay);
    else
        text = QStringLiteral("Chance of a loss over the Risk tab's %1 draws: %2 on the best day "
                              "%3.")
                   .arg(draws, percentText(risk.lossAtBestDay, rs))
                   .arg(f.bestDay);
    m_risk->setText(text);
    emit riskShown();
}

// ---- Exports -------------------------------------------------------------------------------

std::vector<const NumberField*> SeasonTab::fields() const {
    return m_settingsPanel->fields();
}

// Passes the periods of the worked-out season, so the lines show what the figures rest on, also
// for a preset.
QStringList SeasonTab::settingsLines() const {
    return seasonSettingsLines(settings(), m_season.periods, m_case);
}

QString SeasonTab::csv() const {
    // Not the case's regional form: a decimal comma would part one figure into two fields.
    const TRegionalSettings plain = plainNumberSettings();
    auto number = [&plain](double v, int decimals) {
        return qs(numberText(v, 0, decimals, plain));
    };
    QStringList lines{csvField(caseAndDate(m_case))};
    // The empty entries become blank lines that part the blocks, each with its own header.
    lines << "Setting,Value"
          << "Start date," + qDate(settings().start).toString(Qt::ISODate)
          << "Price slide ($/cwt per 100 lb)," + number(m_case.slide.perCwtPer100Lb, 2) << ""
          << "Period,Days,Daily gain (lb),Extra cost ($/hd/day)";
    for (size_t i = 0; i < m_season.periods.size(); ++i) {
        const GrazingPeriod& p = m_season.periods[i];
        lines << QStringLiteral("%1,%2,%3,%4")
                     .arg(i + 1)
                     .arg(p.days)
                     .arg(number(p.dailyGain, 4), number(p.extraCost, 2));
    }
    lines << "";
    if (settings().prices == SalePrices::SeasonalIndex) {
        lines << "Month,Seasonal index";
        for (size_t m = 0; m < 12; ++m)
            lines << monthName(static_cast<int>(m) + 1) + "," + number(settings().index[m], 4);
    } else {
        lines << "Contract,Expiry,Futures ($/cwt)";
        // Each entry starts with the expiry in ISO form, year first, so that sorting the text
        // sorts by date.
        QStringList quotes; // in the order they expire
        for (size_t i = 0; i < kFeederContractMonths.size(); ++i)
            if (settings().futures[i] > 0)
                quotes << qDate(quotedContract(settings(), i)).toString(Qt::ISODate) + "," +
                              monthName(kFeederContractMonths[i]) + "," +
                              number(settings().futures[i], 2);
        quotes.sort();
        for (const QString& quote : quotes) {
            // Puts the parts back under their headers: "expiry,August,245.50" becomes
            // "August,expiry,245.50". This relies on none of the three holding a comma.
            const QStringList parts = quote.split(',');
            lines << parts[1] + "," + parts[0] + "," + parts[2];
        }
        lines << "Basis ($/cwt)," + number(settings().basis, 2);
    }
    lines << "";
    // Without figures the file ends with the reason in place of the table; m_season.problem has to
    // be set in that case.
    if (!m_season.figures)
        return lines.join("\r\n") + "\r\n" + csvField(qs(*m_season.problem)) + "\r\n";
    const SeasonFigures& f = *m_season.figures;
    // Four fields to a line: the label, the day's number, its date and the net return per head on
    // that day.
    lines << "Best day," + QString::number(f.bestDay) + "," +
                 qDate(addDays(settings().start, f.bestDay)).toString(Qt::ISODate) + "," +
                 number(f.netReturn[static_cast<size_t>(f.bestDay)], 2)
          << "Marginal rule's day," + QString::number(f.marginalDay) + "," +
                 qDate(addDays(settings().start, f.marginalDay)).toString(Qt::ISODate) + "," +
                 number(f.netReturn[static_cast<size_t>(f.marginalDay)], 2)
          << ""
          << "Day,Date,Pay weight (lb),Price ($/cwt),Net return ($/hd),Value of gain ($/lb),"
             "Cost of gain ($/lb),Difference ($/lb),Note";
    // A missing figure gives an empty field, so the fields after it stay under their headers.
    auto optional = [&number](const std::optional<double>& v) {
        return v ? number(*v, 4) : QString();
    };
    for (const SeasonRow& row : f.rows) {
        const QStringList notes = SeasonModel::notes(row.marks);
        // The order has to follow the header line above. Prices are held per pound and written per
        // hundredweight, 1.85 as 185. Notes are joined by semicolons and go through csvField
        // because they are free text.
        lines << QStringList{QString::number(row.day),  qDate(row.date).toString(Qt::ISODate),
                             number(row.payWeight, 2),  number(perHundredweight(row.pricePerLb), 4),
                             number(row.netReturn, 2),  optional(row.week.value),
                             optional(row.week.cost),   optional(row.week.difference()),
                             csvField(notes.join("; "))}
                     .join(',');
    }
    // Lines end in CR LF, the last one included.
    return lines.join("\r\n") + "\r\n";
}

void SeasonTab::writeDocument(AnalysisDocument& document) const {
    for (const QString& line : settingsLines())
        document.textLine(line);
    document.space();
    if (!m_season.figures) {
        document.textLine(qs(m_season.problem.value_or("")), true);
        return;
    }
    for (const QString& line : dayLines())
        document.textLine(line, true);
    // Left out while a run is under way, so that the document does not keep the text that says the
    // chance is being worked out.
    if (!m_risk->text().isEmpty() && !riskRunning()) document.textLine(m_risk->text());
    document.space();
    // The chart at screen scale, so that its lines and texts keep their weight.
    document.screenPicture(QSizeF(760, 340), 22, [this](QPainter& painter) {
        // A fixed font and pixel size keep the chart's texts in proportion to the 760 by 340 area,
        // whatever font the screen uses.
        QFont font("DejaVu Sans");
        font.setPixelSize(11);
        painter.setFont(font);
        // The rectangle has to equal the size given to screenPicture; a larger one would draw
        // outside the picture.
        m_chart->paint(painter, QRectF(0, 0, 760, 340));
    });
    document.space();
    QStringList headers;
    std::vector<QStringList> rows;
    for (int c = 0; c < SeasonModel::ColumnCount; ++c)
        headers << m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    // Cells come from the table's own model, so the document shows the same rounding and regional
    // form as the screen.
    for (int r = 0; r < m_model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < SeasonModel::ColumnCount; ++c)
            cells << m_model->text(r, c);
        rows.push_back(cells);
    }
    // One flag a column, false for the figures; the note is the one column set to the left.
    std::vector<bool> left(SeasonModel::ColumnCount, false);
    left[SeasonModel::Note] = true;
    document.table(headers, rows, left);
}

} // namespace herdcalc
