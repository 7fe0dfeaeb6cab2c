#include "riskresults.h"

#include "riskcharts.h"
#include "widgettext.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace herdcalc {

namespace {

enum DriverColumn { DriverName, AtLowColumn, AtHighColumn, BarColumn };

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

QTableWidgetItem* readOnlyItem(const QString& text = {}) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

RiskResultsPanel::RiskResultsPanel(QWidget* parent) : QWidget(parent) {
    createControls();
    createDrivers();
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
    for (int row = 0; row < m_summary->rowCount(); ++row) {
        m_summary->setVerticalHeaderItem(row, new QTableWidgetItem(kSummaryRows[row]));
        for (int column = 0; column < 2; ++column) {
            auto* item = readOnlyItem();
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_summary->setItem(row, column, item);
        }
    }
    m_summary->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_summary->verticalHeader()->setDefaultSectionSize(m_summary->fontMetrics().height() + 6);
    m_summary->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_summary->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_summary->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_summary->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_stoplight = new StoplightBar(this);
    m_stoplightText = new QLabel(this);
    m_stoplightText->setObjectName("riskStoplightText");
    m_stoplightText->setTextFormat(Qt::PlainText);

    m_chartKind = new QComboBox(this);
    m_chartKind->setObjectName("riskChartKind");
    m_chartKind->addItems({"Histogram", "Cumulative curve"});
    m_chart = new RiskChart(this);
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
    for (QWidget* shownWhileLong : std::initializer_list<QWidget*>{m_progress, m_cancel}) {
        QSizePolicy policy = shownWhileLong->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        shownWhileLong->setSizePolicy(policy);
        shownWhileLong->hide();
    }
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
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(statusRow);
    layout->addWidget(m_leftOut);
    layout->addWidget(m_summary);
    layout->addWidget(m_stoplight);
    layout->addWidget(m_stoplightText);
    layout->addLayout(chartRow);
    layout->addWidget(m_chart, 1);
}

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
    m_drivers->horizontalHeader()->setSectionResizeMode(BarColumn, QHeaderView::Fixed);
    m_drivers->horizontalHeader()->resizeSection(BarColumn, 90);
    m_drivers->setToolTip("Each input alone at its low and at its high, every other input at its "
                          "most likely: the largest swing first.");
    m_drivers->setItemDelegateForColumn(BarColumn, new TornadoDelegate(m_drivers));

    m_drivers->verticalHeader()->setDefaultSectionSize(m_drivers->fontMetrics().height() + 8);
}

void RiskResultsPanel::setStatus(const QString& text) {
    m_status->setText(text);
}

void RiskResultsPanel::clearResult(const QString& why) {
    m_status->setText(why);
    m_leftOut->hide();
    for (int row = 0; row < m_summary->rowCount(); ++row)
        for (int column = 0; column < m_summary->columnCount(); ++column)
            m_summary->item(row, column)->setText({});
    m_stoplight->setChances(0, 0, 0, why);
    m_stoplightText->setText({});
    m_drivers->setRowCount(0);
    m_chart->clearResult();
}

void RiskResultsPanel::showProgress(int64_t done, int64_t total) {
    m_progress->setRange(0, static_cast<int>(total));
    m_progress->setValue(static_cast<int>(done));
    m_progress->show();
    m_cancel->show();
}

void RiskResultsPanel::hideProgress() {
    m_progress->hide();
    m_cancel->hide();
}

void RiskResultsPanel::showResult(const RiskResult& r, const RiskSettings& settings,
                                  const AnalysisCase& shown, const QStringList& leftOut) {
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
    m_summary->verticalHeaderItem(1)->setText("Chance of missing the target (" +
                                              money(settings.target) + ")");
    for (int column = 0; column < 2; ++column) {
        const RiskSummary& s = column == 0 ? r.perHead : r.herd;
        const QString texts[] = {
            chance(s.chanceOfLoss),     chance(s.chanceBelowTarget), money(s.mean),
            money(s.standardDeviation), money(s.percentiles[0]),     money(s.percentiles[1]),
            money(s.percentiles[2]),    money(s.percentiles[3]),     money(s.percentiles[4])};
        for (int row = 0; row < m_summary->rowCount(); ++row)
            m_summary->item(row, column)->setText(texts[row]);
    }
    const double loss = r.perHead.chanceOfLoss;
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
    m_stoplight->setChances(loss, missing - loss, 1 - missing, stoplight);
    m_stoplightText->setText(stoplight);

    m_drivers->setRowCount(static_cast<int>(r.drivers.size()));
    double scale = 0;
    for (const RiskDriver& d : r.drivers)
        scale = std::max({scale, std::fabs(d.atLow - r.mostLikelyNetReturn),
                          std::fabs(d.atHigh - r.mostLikelyNetReturn)});
    for (int row = 0; row < m_drivers->rowCount(); ++row) {
        const RiskDriver& d = r.drivers[row];
        auto* name = readOnlyItem(qs(inputSpec(d.inputKey).shortName));
        name->setToolTip(qs(inputSpec(d.inputKey).caption));
        m_drivers->setItem(row, DriverName, name);
        for (const auto& [column, value] :
             {std::pair{int(AtLowColumn), d.atLow}, std::pair{int(AtHighColumn), d.atHigh}}) {
            auto* item = readOnlyItem(money(value));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_drivers->setItem(row, column, item);
        }
        auto* bar = readOnlyItem();
        bar->setData(TornadoDelegate::LowRole, d.atLow);
        bar->setData(TornadoDelegate::HighRole, d.atHigh);
        bar->setData(TornadoDelegate::CentreRole, r.mostLikelyNetReturn);
        bar->setData(TornadoDelegate::ScaleRole, scale);
        bar->setToolTip(QStringLiteral("From %1 to %2 per head, about %3 with every input at its "
                                       "most likely")
                            .arg(money(d.atLow), money(d.atHigh), money(r.mostLikelyNetReturn)));
        m_drivers->setItem(row, BarColumn, bar);
    }
    m_chart->showResult(r, rs, caseAndDate(shown) + ": net return per head over the draws");
}

QPixmap RiskResultsPanel::chartImage() const {
    return m_chart->grab();
}

} // namespace herdcalc
