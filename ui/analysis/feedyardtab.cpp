/*
 * Weighs selling the cattle off grass against finishing them in a yard, and shows the result as a
 * table, a sentence and a chart. A new case and a changed setting both end in refresh, which
 * either works out m_figures and fills the views from them or empties the views and shows the
 * problem. Whether m_figures holds a value is therefore the one sign that there is a result, and
 * the CSV and the printed page test it before writing the table. Until showCase is first called
 * there are no figures.
 */
#include "feedyardtab.h"

#include "feedyardchart.h"
#include "feedyardsettings.h"
#include "problemlabel.h"
#include "statictextdelegate.h"
#include "steadylabel.h"
#include "whatifmodel.h"
#include "widgettext.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace herdcalc {

namespace {

// The span of fed prices the chart draws: the price in use and the
// crossing, with room on both sides.
std::pair<double, double> priceSpan(double price, double crossing) {
    // A crossing that is infinite or not a number is left out, and the span then lies around the
    // price alone.
    const double low = std::isfinite(crossing) ? std::min(price, crossing) : price;
    const double high = std::isfinite(crossing) ? std::max(price, crossing) : price;
    // A price of 180 with a crossing of 200 gets 30 on each side, so 150 to 230; a price of 100
    // alone gets the least room of 20, so 80 to 120. The lower end stops at 0, as a price of 10
    // shows: 0 to 30.
    const double room = std::max(20.0, 0.15 * high);
    return {std::max(0.0, low - room), high + room};
}

} // namespace

FeedyardTab::FeedyardTab(QWidget* parent) : QWidget(parent), m_model(this) {
    setObjectName("feedyardTab");
    createControls();
}

void FeedyardTab::createControls() {
    // Made without a parent: the column's layout takes it into the left widget, which the scroll
    // area then owns.
    m_settings = new FeedyardSettingsPanel;
    auto* left = new QWidget;
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->addWidget(m_settings);
    leftColumn->addStretch();
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(left);
    scroll->setWidgetResizable(true);
    // Without a horizontal bar, a pane narrower than the panel would cut the boxes off with no way
    // to reach them; hence the minimum width taken from the panel.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMinimumWidth(m_settings->sizeHint().width() + 24);
    // The panel restored its settings while it was constructed, before this connection, so that
    // cannot reach refresh, which needs the table, labels and chart made further down.
    connect(m_settings, &FeedyardSettingsPanel::changed, this, &FeedyardTab::refresh);

    m_table = new QTableView(this);
    m_table->setObjectName("feedyardTable");
    m_table->setAccessibleName("Sell off grass or finish in the yard");
    m_table->setModel(&m_model);
    m_table->setTabKeyNavigation(false);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Rows of one line each: a new figure does not measure every row name
    // again. The names take at most half the table: a longer one is cut
    // short on screen (its tooltip, the CSV and the page have it whole).
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_table->verticalHeader()->setMaximumWidth(m_table->fontMetrics().averageCharWidth() * 44);
    m_table->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_table->setItemDelegate(new StaticTextDelegate(m_table));

    m_sentence = new SteadyLabel("feedyardSentence", 1, this);
    m_problem = new ProblemLabel("feedyardProblem", this);
    m_problem->setWordWrap(true);
    m_problem->setHiddenWhenEmpty(true);
    m_chart = new FeedyardChart(this);

    auto* save = new QPushButton("Save CSV…", this);
    save->setObjectName("feedyardSaveCsv");
    save->setToolTip("Both paths' figures and the settings with plain numbers.");
    connect(save, &QPushButton::clicked, this, &FeedyardTab::saveCsvRequested);
    auto* print = new QPushButton("Print…", this);
    print->setObjectName("feedyardPrint");
    print->setToolTip("The settings, the table and the chart on paper.");
    connect(print, &QPushButton::clicked, this, &FeedyardTab::printRequested);
    auto* exports = new QHBoxLayout;
    exports->addStretch();
    exports->addWidget(save);
    exports->addWidget(print);

    auto* figures = new QWidget(this);
    auto* column = new QVBoxLayout(figures);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_problem);
    column->addWidget(m_table, 3);
    column->addWidget(m_sentence);
    column->addWidget(m_chart, 2);
    column->addLayout(exports);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(scroll);
    splitter->addWidget(figures);
    // Extra width goes to the figures, not to the settings.
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(splitter);
}

// The panel gets the case before refresh runs, so its ranges and pay weight belong to the same
// case as m_grazed.
void FeedyardTab::showCase(const AnalysisCase& shown) {
    m_case = shown;
    m_grazed = feedyardCaseOf(shown.inputs, shown.ranges);
    m_settings->showCase(shown);
    refresh();
}

void FeedyardTab::refresh() {
    const FeedyardSettings& settings = m_settings->settings();
    const std::optional<std::string> problem = feedyardProblem(settings, m_grazed);
    m_problem->setLine("settings", problem ? qs(*problem) : QString());
    // Every view is emptied, so no figure of earlier settings stays on screen beside the problem.
    if (problem) {
        m_figures.reset();
        m_model.clear();
        m_sentence->setText({});
        m_chart->setLines(std::nullopt, m_case.regional);
        return;
    }
    m_figures = feedyardFigures(settings, m_grazed);
    m_settings->showComputed(*m_figures);
    m_model.setFigures(*m_figures, settings, m_case.regional);
    m_sentence->setText(sentence());
    const double price = fedPriceOf(settings);
    const auto [from, to] = priceSpan(price, m_figures->crossing);
    // Selling off grass does not depend on the fed price, so one figure serves the whole span. The
    // yard's return at each end is that figure plus the advantage at that price: with 50 from
    // selling and an advantage of -30 at the lower end, the yard stands at 20 there.
    FeedyardLines lines{from,
                        to,
                        m_figures->sellNetReturn,
                        m_figures->sellNetReturn + advantageAtFedPrice(settings, m_grazed, from),
                        m_figures->sellNetReturn + advantageAtFedPrice(settings, m_grazed, to),
                        price,
                        m_figures->crossing,
                        fedPriceForm(settings)};
    m_chart->setLines(lines, m_case.regional);
}

QString FeedyardTab::sentence() const {
    return m_figures ? qs(advantageSentence(*m_figures, m_case.regional)) : QString();
}

std::vector<const NumberField*> FeedyardTab::fields() const {
    return m_settings->fields();
}

QString FeedyardTab::csv() const {
    QStringList lines{csvField(caseAndDate(m_case)), "Setting,Value"};
    for (const auto& [caption, value] : m_settings->settingLines(plainNumberSettings()))
        lines << csvField(caption) + "," + csvField(value);
    lines << "";
    if (m_figures) {
        // A model of its own, because m_model was filled in the case's regional form and the CSV
        // takes plain numbers, as the settings above do.
        FeedyardModel model;
        model.setFigures(*m_figures, m_settings->settings(), plainNumberSettings());
        lines << model.csvLines();
    } else {
        lines << csvField(m_problem->text());
    }
    return lines.join("\r\n") + "\r\n";
}

void FeedyardTab::writeDocument(AnalysisDocument& document) const {
    document.textLine("Feedyard settings", true);
    for (const auto& [caption, value] : m_settings->settingLines(m_case.regional))
        document.textLine(caption + ": " + value);
    document.space();
    // Without figures the page ends after the settings, with the problem's text in place of the
    // table, sentence and chart.
    if (!m_figures) {
        document.textLine(m_problem->text());
        return;
    }
    document.modelTable(m_model, true);
    document.textLine(sentence());
    document.space();
    // The picture's size and the rectangle painted are both 640 by 300 and have to change
    // together. The chart draws the lines refresh last gave it.
    document.screenPicture(QSizeF(640, 300), 18, [this](QPainter& painter) {
        m_chart->paint(painter, {0, 0, 640, 300});
    });
}

} // namespace herdcalc
