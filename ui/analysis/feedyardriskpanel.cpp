#include "feedyardriskpanel.h"

#include "keptsettings.h"
#include "numberfield.h"
#include "problemlabel.h"
#include "widgettext.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

namespace herdcalc {

namespace {

// Low and high of a yard input as percentages of the Feedyard settings'
// value, as the Risk tab's spreads are shares of the case's.
struct SpreadField {
    const char* name;
    const char* caption;
    double fallback;
    bool low;
};
// clang-format off
constexpr SpreadField kSpreadFields[] = {
    {"feedyardRiskFedLow",   "Fed price, low, % of the price",             85,  true},
    {"feedyardRiskFedHigh",  "Fed price, high, % of the price",            115, false},
    {"feedyardRiskAdgLow",   "Yard ADG, low, % of the ADG",                90,  true},
    {"feedyardRiskAdgHigh",  "Yard ADG, high, % of the ADG",               110, false},
    {"feedyardRiskCostLow",  "Feed cost of gain, low, % of the cost",      90,  true},
    {"feedyardRiskCostHigh", "Feed cost of gain, high, % of the cost",     115, false},
};
// clang-format on
constexpr double kDefaultCorrelation = 0.6;
const char* const kPaths[] = {"Sell off grass", "Finish in the yard", "Both"};

QString percentText(double chance, const TRegionalSettings& regional) {
    return qs(numberText(chance * 100, 0, 1, regional)) + " %";
}

} // namespace

FeedyardRiskPanel::FeedyardRiskPanel(QWidget* parent) : QWidget(parent) {
    setObjectName("feedyardRisk");
    createControls();
    restoreSettings();
    m_timer.setSingleShot(true);
    m_timer.setInterval(150);
    connect(&m_timer, &QTimer::timeout, this, &FeedyardRiskPanel::start);
}

void FeedyardRiskPanel::createControls() {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    int row = 0;
    auto* title = new QLabel("Risk over the Risk tab's draws", this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    grid->addWidget(title, row++, 0, 1, 2);
    m_path = new QComboBox(this);
    m_path->setObjectName("feedyardRiskPath");
    for (const char* path : kPaths)
        m_path->addItem(path);
    m_path->setToolTip("Which path's figures the summary shows; both also say how often "
                       "finishing pays more on the same draws.");
    connect(m_path, &QComboBox::activated, this, &FeedyardRiskPanel::settingEdited);
    grid->addWidget(buddyLabel("P&ath:", m_path, this), row, 0);
    grid->addWidget(m_path, row++, 1);

    const auto box = [&](const char* name, const QString& caption, const QString& tip, double least,
                         double most) {
        auto* field = new NumberField(name, QString(caption).section(',', 0, 1), this);
        field->setToolTip(tip);
        field->setAccessibleName(caption);
        field->setMaximumWidth(80);
        field->setAcceptance([caption, least, most, this](std::optional<double> value) {
            if (value && *value >= least && *value <= most) return QString();
            return QStringLiteral("%1: use a number from %2 to %3.")
                .arg(QString(caption).section(',', 0, 1),
                     qs(numberText(least, 0, least == std::floor(least) ? 0 : 2, m_case.regional)),
                     qs(numberText(most, 0, 0, m_case.regional)));
        });
        field->setInForcePhrase([this](std::optional<double> value) {
            return "the run uses " + qs(numberText(value.value_or(0), 0, 2, m_case.regional));
        });
        connect(field, &NumberField::valueEdited, this, &FeedyardRiskPanel::settingEdited);
        grid->addWidget(buddyLabel(caption + ":", field, this), row, 0);
        grid->addWidget(field, row++, 1);
        return field;
    };
    for (const SpreadField& spread : kSpreadFields)
        m_boxes[spread.name] =
            box(spread.name, spread.caption,
                spread.low ? "The lowest the value may be, as a share of the Feedyard setting."
                           : "The highest the value may be, as a share of the Feedyard setting.",
                spread.low ? 1 : 100, spread.low ? 100 : 500);
    m_correlation = box("feedyardRiskCorrelation", "Fed and feeder prices together",
                        "The rank correlation of the fed price and the selling price off grass, "
                        "from -1 to 1: fed and feeder prices rise and fall together (0.6 unless "
                        "typed; 1 in step).",
                        -1, 1);
    m_problem = new ProblemLabel("feedyardRiskProblem", this);
    m_problem->setWordWrap(true);
    m_problem->setHiddenWhenEmpty(true);
    for (auto& [name, field] : m_boxes)
        m_problem->watch(field);
    m_problem->watch(m_correlation);
    grid->addWidget(m_problem, row++, 0, 1, 2);

    m_summary = new QTableWidget(0, 0, this);
    m_summary->setObjectName("feedyardRiskSummary");
    m_summary->setAccessibleName("Risk of selling off grass and of finishing");
    m_summary->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_summary->setTabKeyNavigation(false);
    m_summary->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_summary->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_summary->setMinimumHeight(m_summary->fontMetrics().height() * 9);
    grid->addWidget(m_summary, row++, 0, 1, 2);
    m_beats = new QLabel(this);
    m_beats->setObjectName("feedyardRiskBeats");
    m_beats->setTextFormat(Qt::PlainText);
    m_beats->setWordWrap(true);
    grid->addWidget(m_beats, row++, 0, 1, 2);
}

std::vector<const NumberField*> FeedyardRiskPanel::fields() const {
    std::vector<const NumberField*> fields{m_correlation};
    for (const auto& [name, field] : m_boxes)
        fields.push_back(field);
    return fields;
}

void FeedyardRiskPanel::settingEdited() {
    keepSettings();
    schedule();
}

void FeedyardRiskPanel::showYard(const AnalysisCase& shown, const FeedyardSettings& yard,
                                 bool fedable) {
    m_case = shown;
    m_yard = yard;
    m_fedable = fedable;
    for (auto& [name, field] : m_boxes)
        field->setRegional(shown.regional);
    m_correlation->setRegional(shown.regional);
    schedule();
}

FeedyardRiskSettings FeedyardRiskPanel::riskSettings() const {
    const auto share = [this](const char* name) {
        return m_boxes.at(name)->value().value_or(100) / 100.0;
    };
    const auto guess = [&](double value, const char* low, const char* high) {
        return ThreePoint{value * share(low), value, value * share(high)};
    };
    FeedyardRiskSettings settings;
    settings.yard = m_yard;
    const double price =
        m_yard.priceBy == FeedyardSettings::PriceBy::Live ? m_yard.livePrice : m_yard.dressedPrice;
    settings.fedPrice = guess(price, "feedyardRiskFedLow", "feedyardRiskFedHigh");
    settings.adg = guess(m_yard.adg, "feedyardRiskAdgLow", "feedyardRiskAdgHigh");
    const double costOfGain = m_yard.feedBy == FeedyardSettings::FeedBy::Ration
                                  ? m_yard.conversion * m_yard.ration / 2000.0
                                  : m_yard.feedCostOfGain;
    settings.costOfGain = guess(costOfGain, "feedyardRiskCostLow", "feedyardRiskCostHigh");
    settings.priceCorrelation = m_correlation->value().value_or(kDefaultCorrelation);
    return settings;
}

void FeedyardRiskPanel::schedule() {
    // What was shown belongs to settings no longer in force.
    m_run.invalidate();
    m_result.reset();
    showResult();
    if (!m_fedable || !m_riskSource) {
        m_timer.stop();
        m_run.settle();
        return;
    }
    m_beats->setText("Being worked out…");
    m_timer.start();
}

void FeedyardRiskPanel::start() {
    if (!m_fedable || !m_riskSource) return;
    const RiskSettings season = m_riskSource(m_case);
    const FeedyardRiskSettings settings = riskSettings();
    std::optional<std::string> problem = correlationProblem(season);
    if (!problem) problem = feedyardRiskProblem(settings);
    m_problem->setLine("run", problem ? qs(*problem) : QString());
    if (problem) {
        m_run.settle();
        showResult();
        return;
    }
    m_run.start([season, settings](const std::function<bool()>& keepGoing) {
        return runFeedyardRisk(season, settings, [&keepGoing](int64_t) { return keepGoing(); });
    });
}

void FeedyardRiskPanel::finished(FeedyardRiskResult&& result) {
    m_result = std::move(result);
    showResult();
}

QStringList FeedyardRiskPanel::summaryHeaders() const {
    const auto path = static_cast<Path>(m_path->currentIndex());
    QStringList headers;
    if (path != Path::Finish) headers << kPaths[0];
    if (path != Path::Sell) headers << kPaths[1];
    return headers;
}

std::vector<QStringList> FeedyardRiskPanel::summaryRows(const TRegionalSettings& rs) const {
    std::vector<QStringList> rows;
    if (!m_result) return rows;
    const auto path = static_cast<Path>(m_path->currentIndex());
    std::vector<const RiskSummary*> shown;
    if (path != Path::Finish) shown.push_back(&m_result->sell);
    if (path != Path::Sell) shown.push_back(&m_result->finish);
    const auto row = [&](const QString& item, const std::function<QString(const RiskSummary&)>& f) {
        QStringList cells{item};
        for (const RiskSummary* s : shown)
            cells << f(*s);
        rows.push_back(cells);
    };
    const auto money = [&rs](double v) { return qs(moneyText(v, 0, 2, rs)); };
    row("Chance of a loss", [&](const RiskSummary& s) { return percentText(s.chanceOfLoss, rs); });
    row("Mean net return per head", [&](const RiskSummary& s) { return money(s.mean); });
    const char* const names[] = {"5th percentile", "10th percentile", "Median", "90th percentile",
                                 "95th percentile"};
    for (size_t p = 0; p < kRiskPercentiles.size(); ++p)
        row(names[p], [&](const RiskSummary& s) { return money(s.percentiles[p]); });
    return rows;
}

QString FeedyardRiskPanel::beatsLine() const {
    if (!m_result) return m_beats->text();
    if (static_cast<Path>(m_path->currentIndex()) != Path::Both)
        return QStringLiteral("Over %1 draws of the season and the yard.")
            .arg(qs(numberText(static_cast<double>(m_result->draws), 0, 0, m_case.regional)));
    return QStringLiteral("Finishing pays more than selling off grass in %1 of %2 draws.")
        .arg(percentText(m_result->chanceFinishingPaysMore, m_case.regional),
             qs(numberText(static_cast<double>(m_result->draws), 0, 0, m_case.regional)));
}

void FeedyardRiskPanel::showResult() {
    const QStringList headers = summaryHeaders();
    const std::vector<QStringList> rows = summaryRows(m_case.regional);
    // A key that leaves the table as it is (the run waits) leaves it unpainted.
    if (headers != m_shownHeaders || rows != m_shownRows) fillSummary(headers, rows);
    if (!m_fedable)
        m_beats->setText("No run: the yard's settings cannot be fed.");
    else if (!m_riskSource)
        m_beats->clear();
    else if (m_result)
        m_beats->setText(beatsLine());
}

void FeedyardRiskPanel::fillSummary(const QStringList& headers,
                                    const std::vector<QStringList>& rows) {
    m_shownHeaders = headers;
    m_shownRows = rows;
    m_summary->clear();
    m_summary->setColumnCount(static_cast<int>(headers.size()));
    m_summary->setHorizontalHeaderLabels(headers);
    m_summary->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const QStringList& cells = rows[static_cast<size_t>(r)];
        m_summary->setVerticalHeaderItem(r, new QTableWidgetItem(cells[0]));
        for (int c = 1; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_summary->setItem(r, c - 1, item);
        }
    }
}

void FeedyardRiskPanel::restoreSettings() {
    const KeptSettings kept("feedyard/risk");
    m_path->setCurrentIndex(kept.whole("path", static_cast<int>(Path::Both), 0, 2));
    for (const SpreadField& spread : kSpreadFields)
        m_boxes.at(spread.name)
            ->setValue(kept.number(spread.name, spread.fallback, spread.low ? 1 : 100,
                                   spread.low ? 100 : 500));
    m_correlation->setValue(kept.number("correlation", kDefaultCorrelation, -1, 1), 1);
}

void FeedyardRiskPanel::keepSettings() const {
    KeptSettings kept("feedyard/risk");
    kept.setWhole("path", m_path->currentIndex());
    for (const SpreadField& spread : kSpreadFields)
        if (const std::optional<double> value = m_boxes.at(spread.name)->value())
            kept.setNumber(spread.name, *value);
    if (const std::optional<double> value = m_correlation->value())
        kept.setNumber("correlation", *value);
}

} // namespace herdcalc
