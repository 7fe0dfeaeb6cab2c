#include "analysiswindow.h"

#include "casedocument.h"
#include "casemessages.h"
#include "charttab.h"
#include "comparetab.h"
#include "decimal.h"
#include "feedyardsettings.h"
#include "feedyardtab.h"
#include "keptseason.h"
#include "keptwindow.h"
#include "markettab.h"
#include "numberfield.h"
#include "numberreader.h"
#include "printing.h"
#include "problemlabel.h"
#include "risktab.h"
#include "seasonsettings.h"
#include "seasontab.h"
#include "targetstab.h"
#include "whatiftab.h"
#include "widgettext.h"

#include <QCloseEvent>
#include <QDate>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>
#include <array>

namespace herdcalc {

namespace {

// The tabs' frame, which lays itself out again only when its pages' sizes
// ask it to. A figure's new text re-lays out its own page; a tab widget
// answers every such request by repainting the whole window, which a
// keystroke would then wait for.
class AnalysisTabWidget : public QTabWidget {
public:
    using QTabWidget::QTabWidget;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest) {
            const std::array<QSize, 3> hints{sizeHint(), minimumSizeHint(), maximumSize()};
            if (hints == m_hints) return true;
            m_hints = hints;
        }
        return QTabWidget::event(event);
    }

private:
    std::array<QSize, 3> m_hints;
};

} // namespace

AnalysisWindow::AnalysisWindow(CaseListingStore& cases, QWidget* parent)
    : QWidget(parent, Qt::Window), m_chooser(saveFileDialog()),
      m_reporter(messageBoxReporter(this)), m_printDialog([this](QPrinter& printer) {
          QPrintDialog dialog(&printer, this);
          dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
          dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
          return dialog.exec() == QDialog::Accepted;
      }) {
    setObjectName("AnalysisWindow");
    setWindowTitle("HerdCalc Analysis");
    createSlideField();
    createTabs(cases);
    auto* slideRow = new QHBoxLayout;
    slideRow->addWidget(buddyLabel("Price &slide, $/cwt per 100 lb:", m_slideEdit, this));
    slideRow->addWidget(m_slideEdit);
    slideRow->addWidget(m_slideError, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(slideRow);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(createExportButtons());
    connectKeys();
    letEnterPressButtons(this);
    letTabLeaveTables(this);
    restoreSettings();
}

void AnalysisWindow::connectKeys() {
    // Undo, redo and the exit question are the main window's: of the case
    // on screen, and of the program.
    const std::pair<QKeySequence, void (AnalysisWindow::*)()> keys[] = {
        {QKeySequence::Print, &AnalysisWindow::printTabInFront},
        {QKeySequence::Undo, &AnalysisWindow::undoRequested},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &AnalysisWindow::redoRequested},
        {QKeySequence(Qt::CTRL | Qt::Key_Y), &AnalysisWindow::redoRequested},
        {QKeySequence(Qt::CTRL | Qt::Key_Q), &AnalysisWindow::exitRequested},
        {QKeySequence(Qt::Key_F1), &AnalysisWindow::helpKey},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), &AnalysisWindow::operationRequested},
        {QKeySequence(Qt::Key_Escape), &AnalysisWindow::escapeKey},
    };
    for (const auto& [sequence, handler] : keys)
        connect(new QShortcut(sequence, this), &QShortcut::activated, this, handler);
}

void AnalysisWindow::helpKey() {
    // The control in focus says what it is for: its tooltip, else its name.
    const QWidget* focus = focusWidget();
    while (focus && focus != this && focus->toolTip().isEmpty() &&
           focus->accessibleName().isEmpty())
        focus = focus->parentWidget();
    QString help = QStringLiteral("F1 tells what the control in focus is for; each tab's "
                                  "controls have their help in their tooltips.");
    if (focus && focus != this) {
        const QString name = focus->accessibleName();
        const QString tip = focus->toolTip();
        help = name.isEmpty() ? tip : tip.isEmpty() ? name : name + ": " + tip;
    }
    m_helpLine->setText(help);
    m_helpLine->show();
}

void AnalysisWindow::escapeKey() {
    // The help line first, then the window.
    if (m_helpLine->isVisible()) {
        m_helpLine->hide();
        return;
    }
    close();
}

void AnalysisWindow::createSlideField() {
    m_slideEdit = new NumberField("slideEdit", "Price slide", this);
    m_slideEdit->setAccessibleName("Price slide, $/cwt per 100 lb");
    m_slideEdit->setValue(0);
    m_slideEdit->setLimits(NumberField::Limits::ofMoney(0, kMostPriceSlide, "/cwt"));
    m_slideEdit->setInForcePhrase([this](std::optional<double> slide) {
        return "the tabs use a slide of " +
               qs(numberText(slide.value_or(0), 0, 2, m_case.regional));
    });
    m_slideEdit->setToolTip(
        "Heavier cattle bring less per pound: the selling price falls by this "
        "many dollars per hundredweight for each 100 lb of sale weight above "
        "the case's own (and rises below it). The case itself keeps its price.");
    m_slideEdit->setMaximumWidth(80);
    m_slideError = new ProblemLabel("slideError", this);
    m_slideError->setWordWrap(false);
    m_slideError->watch(m_slideEdit);
    connect(m_slideEdit, &NumberField::valueEdited, this, &AnalysisWindow::readSlide);
}

void AnalysisWindow::createTabs(CaseListingStore& cases) {
    m_tabs = new AnalysisTabWidget(this);
    m_tabs->setObjectName("analysisTabs");
    // The tabs in their order: each a page of the window and a view of the case.
    m_whatIf = addTab(new WhatIfTab(m_tabs));
    m_targets = addTab(new TargetsTab(m_tabs));
    m_chart = addTab(new ChartTab(m_tabs));
    m_compare = addTab(new CompareTab(cases, m_tabs));
    m_risk = addTab(new RiskTab(m_tabs));
    m_season = addTab(new SeasonTab(m_tabs));
    m_market = addTab(new MarketTab(m_tabs));
    m_feedyard = addTab(new FeedyardTab(m_tabs));
    connect(m_tabs, &QTabWidget::currentChanged, this, &AnalysisWindow::refreshTabInFront);

    connect(m_whatIf, &WhatIfTab::applyRequested, this, &AnalysisWindow::applyRequested);
    connect(m_whatIf, &WhatIfTab::saveCsvRequested, this, &AnalysisWindow::saveWhatIfCsv);
    connect(m_chart, &ChartTab::saveImageRequested, this, &AnalysisWindow::saveChartImage);
    connect(m_compare, &CompareTab::saveCsvRequested, this, &AnalysisWindow::saveComparisonCsv);
    connect(m_compare, &CompareTab::openRequested, this, &AnalysisWindow::openRequested);
    connect(m_risk, &RiskTab::saveCsvRequested, this, &AnalysisWindow::saveRiskCsv);
    connect(m_risk, &RiskTab::saveImageRequested, this, &AnalysisWindow::saveRiskImage);
    connect(m_targets, &TargetsTab::targetChanged, this, [this](double target) {
        m_case.target = target;
        markOutOfDate(m_risk);
    });
    // The season's risk line draws as the Risk tab would; its best day is
    // the Targets tab's.
    m_season->setRiskSource(
        [this](const AnalysisCase& shown) { return m_risk->settingsFor(shown); });
    connect(m_season, &SeasonTab::settingsChanged, this, [this](const SeasonSettings& settings) {
        m_case.season = settings;
        markOutOfDate(m_targets);
        keepSeasonSettings(settings);
    });
    connect(m_season, &SeasonTab::saveCsvRequested, this, &AnalysisWindow::saveSeasonCsv);
    connect(m_season, &SeasonTab::printRequested, this, [this] { printTab(m_season); });
    connect(m_compare, &CompareTab::printRequested, this, [this] { printTab(m_compare); });
    connectMarket();
    connectFeedyard();
}

QLayout* AnalysisWindow::createExportButtons() {
    m_helpLine = new QLabel(this);
    m_helpLine->setObjectName("analysisHelp");
    m_helpLine->setTextFormat(Qt::PlainText);
    m_helpLine->setWordWrap(true);
    m_helpLine->hide();
    auto* report = new QPushButton("Report as PDF…", this);
    report->setObjectName("reportPdfButton");
    connect(report, &QPushButton::clicked, this, &AnalysisWindow::saveReportPdf);
    auto* operation = new QPushButton("&Operation…", this);
    operation->setObjectName("operationButton");
    operation->setToolTip("Several saved cases as lots on one calendar: the monthly cash flow and "
                          "the operating line (Ctrl+Shift+O).");
    connect(operation, &QPushButton::clicked, this, &AnalysisWindow::operationRequested);
    auto* caseCsv = new QPushButton("Case as CSV…", this);
    caseCsv->setObjectName("caseCsvButton");
    connect(caseCsv, &QPushButton::clicked, this, &AnalysisWindow::saveCaseCsv);
    auto* row = new QHBoxLayout;
    row->addWidget(m_helpLine, 1);
    row->addStretch();
    row->addWidget(operation);
    row->addWidget(report);
    row->addWidget(caseCsv);
    return row;
}

// ---- Settings kept between runs -----------------------------------------------

void AnalysisWindow::restoreSettings() {
    const AnalysisWindowSettings kept = restoredAnalysisWindowSettings(m_tabs->count());
    // Wide enough for three cases side by side on a 1366 x 768 screen, and
    // never larger than the screen.
    QSize size(1200, 680);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.95);
    resize(size);
    restoreGeometry(kept.geometry);
    m_case.season = restoredSeasonSettings();
    m_season->setSettings(m_case.season);
    m_tabs->setCurrentIndex(kept.tab);
    m_case.slide = {kept.slide};
    m_slideEdit->setValue(kept.slide);
}

void AnalysisWindow::saveSettings() const {
    keepAnalysisWindowSettings(
        {saveGeometry(), m_tabs->currentIndex(), m_case.slide.perCwtPer100Lb});
}

void AnalysisWindow::closeEvent(QCloseEvent* event) {
    saveSettings();
    QWidget::closeEvent(event);
}

void AnalysisWindow::hideEvent(QHideEvent* event) {
    saveSettings();
    QWidget::hideEvent(event);
}

// ---- Following the case ---------------------------------------------------------

void AnalysisWindow::readSlide() {
    // A refused text leaves the slide of before the entry in force.
    const double slide = m_slideEdit->value().value_or(0);
    if (slide == m_case.slide.perCwtPer100Lb) return;
    m_case.slide = {slide};
    saveSettings();
    caseChanged();
}

void AnalysisWindow::showCase(const TInputSet& inputs, const TRegionalSettings& regional,
                              const QString& caseName, Ranges ranges) {
    m_case.inputs = inputs;
    m_case.ranges = ranges;
    m_case.regional = regional;
    m_slideEdit->setRegional(regional);
    m_case.name = caseName;
    m_case.title = caseName;
    m_case.results = computeBudget(inputs, ranges);
    caseChanged();
}

void AnalysisWindow::showCase(const CaseDocument& document, const TRegionalSettings& regional) {
    m_case.inputs = document.positions();
    m_case.ranges = document.ranges();
    m_case.regional = regional;
    m_slideEdit->setRegional(regional);
    m_case.name = document.name();
    m_case.title = document.describedName();
    m_case.results = document.results();
    caseChanged();
}

void AnalysisWindow::connectMarket() {
    connect(m_market, &MarketTab::applyRequested, this,
            [this](int key, int32_t position, int, int32_t) {
                // Kept with the case, for its pages to say where the price came from.
                m_case.marketPrices.push_back(
                    {key, static_cast<double>(position), m_market->reportName()});
                emit applyRequested(key, position, key, position);
            });
    connect(m_market, &MarketTab::slideRequested, this, [this](double slide) {
        m_case.marketPrices.push_back({-1, slide, m_market->reportName()});
        m_slideEdit->setValue(slide);
        readSlide();
    });
    connect(m_market, &MarketTab::saveCsvRequested, this, [this] {
        if (refusedFor(m_market, "export")) return;
        save("Save the market report's rows and fit", "csv", "CSV files (*.csv)",
             m_market->csv().toUtf8(), m_market);
    });
    connect(m_market, &MarketTab::printRequested, this, [this] { printTab(m_market); });
}

void AnalysisWindow::connectFeedyard() {
    // A path through the yard on the Risk tab takes the Feedyard tab's settings.
    m_risk->setYardSource([this] { return m_feedyard->settingsPanel().settings(); });
    connect(&m_feedyard->settingsPanel(), &FeedyardSettingsPanel::changed, m_risk,
            &RiskTab::yardChanged);
    connect(m_risk, &RiskTab::drawsChanged, this, [this] { markOutOfDate(m_season); });
    connect(m_feedyard, &FeedyardTab::saveCsvRequested, this, [this] {
        if (refusedFor(m_feedyard, "export")) return;
        save("Save the feedyard's figures", "csv", "CSV files (*.csv)", m_feedyard->csv().toUtf8(),
             m_feedyard);
    });
    connect(m_feedyard, &FeedyardTab::printRequested, this, [this] { printTab(m_feedyard); });
}

template <class Tab> Tab* AnalysisWindow::addTab(Tab* tab) {
    m_tabs->addTab(tab, tab->tabTitle());
    m_tabList.push_back({tab, tab, true});
    return tab;
}

void AnalysisWindow::markOutOfDate(QWidget* page) {
    for (TabEntry& entry : m_tabList)
        if (entry.page == page) entry.outOfDate = true;
}

AnalysisTab* AnalysisWindow::tabOf(QWidget* page) const {
    for (const TabEntry& entry : m_tabList)
        if (entry.page == page) return entry.tab;
    return nullptr;
}

void AnalysisWindow::caseChanged() {
    for (TabEntry& entry : m_tabList)
        entry.outOfDate = true;
    // The Compare tab keeps its own choice up to date: only the case on
    // screen, when chosen, follows.
    refreshTabInFront();
}

void AnalysisWindow::refreshTabInFront() {
    const int index = m_tabs->currentIndex();
    if (index < 0 || index >= static_cast<int>(m_tabList.size())) return;
    TabEntry& entry = m_tabList[static_cast<size_t>(index)];
    if (!entry.outOfDate) return;
    entry.outOfDate = false;
    entry.tab->showCase(m_case);
}

void AnalysisWindow::caseFileChanged() {
    m_compare->readCasesIfChanged();
}

// ---- Exports ----------------------------------------------------------------------

QString AnalysisWindow::chooseFile(const QString& caption, const QString& suffix,
                                   const QString& filter, QWidget* tab) {
    return withSuffix(m_chooser(this, caption, suggestedSavePath(fileNameFor(tab), suffix), filter),
                      suffix);
}

QString AnalysisWindow::fileNameFor(QWidget* tab) const {
    // The case, the tab and the date: the next export does not overwrite
    // the last of another tab or day.
    const AnalysisTab* analysisTab = tabOf(tab);
    if (!analysisTab) return m_case.name;
    return m_case.name + " - " + QString(analysisTab->tabTitle()).remove('&') + " - " +
           QDate::currentDate().toString(Qt::ISODate);
}

void AnalysisWindow::reportFailure(const QString& path, const QString& reason) {
    m_reporter(windowTitle(), QStringLiteral("%1 was not saved: %2").arg(path, reason));
}

void AnalysisWindow::save(const QString& caption, const QString& suffix, const QString& filter,
                          const QByteArray& bytes, QWidget* tab) {
    const QString path = chooseFile(caption, suffix, filter, tab);
    if (path.isEmpty()) return; // cancelled
    const QString failure = saveAtomically(path, bytes);
    if (!failure.isEmpty()) reportFailure(path, failure);
}

void AnalysisWindow::saveImage(const QString& caption, const QPixmap& image, QWidget* tab) {
    const std::optional<QByteArray> png = pngBytes(image);
    if (png) {
        save(caption, "png", "PNG images (*.png)", *png, tab);
        return;
    }
    // Said before a file is chosen: nothing would be written to it.
    m_reporter(windowTitle(), "The picture was not saved: it could not be made into a PNG image.");
}

void AnalysisWindow::saveWhatIfCsv() {
    if (refusedFor(m_whatIf, "export")) return;
    save("Save the what-if table", "csv", "CSV files (*.csv)",
         m_whatIf->model().toCsv(caseAndDate(m_case)).toUtf8(), m_whatIf);
}

void AnalysisWindow::saveChartImage() {
    if (refusedFor(m_chart, "export")) return;
    saveImage("Save the chart", m_chart->image(), m_chart);
}

void AnalysisWindow::saveComparisonCsv() {
    if (refusedFor(m_compare, "export")) return;
    save("Save the comparison", "csv", "CSV files (*.csv)", m_compare->csv().toUtf8(), m_compare);
}

void AnalysisWindow::saveRiskCsv() {
    if (refusedFor(m_risk, "export")) return;
    if (const QString refusal = m_risk->exportRefusal(); !refusal.isEmpty()) {
        m_reporter(windowTitle(), refusal);
        return;
    }
    save("Save the risk figures", "csv", "CSV files (*.csv)", m_risk->csv().toUtf8(), m_risk);
}

void AnalysisWindow::saveRiskImage() {
    if (refusedFor(m_risk, "export")) return;
    if (const QString refusal = m_risk->exportRefusal(); !refusal.isEmpty()) {
        m_reporter(windowTitle(), refusal);
        return;
    }
    saveImage("Save the risk chart", m_risk->chartImage(), m_risk);
}

void AnalysisWindow::saveSeasonCsv() {
    if (refusedFor(m_season, "export")) return;
    save("Save the season", "csv", "CSV files (*.csv)", m_season->csv().toUtf8(), m_season);
}

void AnalysisWindow::saveCaseCsv() {
    // As for the report: a file never states inputs its figures were not
    // computed from.
    if (m_reportSource) {
        const Report report = m_reportSource("export");
        if (!report.refusal.isEmpty()) {
            m_reporter(windowTitle(), report.refusal);
            return;
        }
    }
    save("Save the case", "csv", "CSV files (*.csv)",
         caseAsCsv(m_case.inputs, caseAndDate(m_case), m_case.ranges).toUtf8());
}

void AnalysisWindow::saveReportPdf() {
    if (!m_reportSource) return;
    // The same refusal as Print: the page never states inputs its figures
    // were not computed from.
    const Report report = m_reportSource("export");
    if (!report.refusal.isEmpty()) {
        m_reporter(windowTitle(), report.refusal);
        return;
    }
    const QString path = chooseFile("Save the report as PDF", "pdf", "PDF files (*.pdf)");
    if (path.isEmpty()) return;
    const QString failure = writeReportPdf(report.lines, path, "HerdCalc - " + m_case.name);
    if (!failure.isEmpty()) reportFailure(path, failure);
}

// ---- Printing the tab in front -----------------------------------------------------

bool AnalysisWindow::paintTabDocument(QWidget* tab, QPagedPaintDevice& device) const {
    const AnalysisTab* analysisTab = tabOf(tab);
    if (!analysisTab) return false;
    AnalysisDocument document(device, "HerdCalc - " + QString(analysisTab->tabTitle()).remove('&') +
                                          ": " + caseAndDate(m_case));
    if (document.failed()) return false;
    writeCaseBlock(document, m_case);
    document.space();
    analysisTab->writeDocument(document);
    return document.finish();
}

QString AnalysisWindow::notInForceReport(QWidget* tab, const QString& then) const {
    // The slide, then the tab's own boxes, as the main window names its boxes.
    std::vector<const NumberField*> fields{m_slideEdit};
    if (const AnalysisTab* analysisTab = tabOf(tab))
        for (const NumberField* field : analysisTab->fields())
            fields.push_back(field);
    QStringList lines;
    for (const NumberField* field : fields)
        if (!field->inForce()) lines << field->refusal();
    return refusalReport(lines, then);
}

bool AnalysisWindow::refusedFor(QWidget* tab, const QString& then) {
    const QString refusal = notInForceReport(tab, then);
    if (refusal.isEmpty()) return false;
    m_reporter(windowTitle(), refusal);
    return true;
}

void AnalysisWindow::printTab(QWidget* tab) {
    if (refusedFor(tab, "print")) return;
    // The page the main report starts with (Letter or A4 by the regional
    // settings), the comparison across it.
    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(kDocumentResolution);
    printer.setPageSize(defaultPageSize(QLocale::system()));
    if (const AnalysisTab* analysisTab = tabOf(tab); analysisTab && analysisTab->landscape())
        printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName("HerdCalc - " + fileNameFor(tab));
    if (!m_printDialog(printer)) return;
    if (!paintTabDocument(tab, printer))
        m_reporter(windowTitle(), "Printing failed: cannot start or end the document.");
}

void AnalysisWindow::printTabInFront() {
    if (AnalysisTab* tab = tabOf(m_tabs->currentWidget()); tab && tab->printInFront()) return;
    printTab(m_tabs->currentWidget());
}

} // namespace herdcalc
