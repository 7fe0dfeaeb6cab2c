/*
 * Holds three views of one case in a separate top-level window and writes two of them to files.
 * showCase hands the same inputs and settings to the tabs and keeps the case name for suggesting
 * file names. The what-if tab's apply signal passes on as the window's own, while its CSV signal
 * and the chart's image signal both end in save(), which takes ready bytes.
 */
#include "analysiswindow.h"

#include "charttab.h"
#include "targetstab.h"
#include "whatiftab.h"

#include <QBuffer>
#include <QTabWidget>
#include <QVBoxLayout>

namespace herdcalc {

// createTabs sets the tab pointers, which have no initial value, so it must run before showCase or
// an accessor uses them.
AnalysisWindow::AnalysisWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), m_chooser(saveFileDialog()),
      m_reporter(messageBoxReporter(this)) {
    setObjectName("AnalysisWindow");
    setWindowTitle("HerdCalc Analysis");
    createTabs();
    resize(900, 620);
}

void AnalysisWindow::createTabs() {
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName("analysisTabs");
    m_whatIf = new WhatIfTab(m_tabs);
    m_targets = new TargetsTab(m_tabs);
    m_chart = new ChartTab(m_tabs);
    m_tabs->addTab(m_whatIf, "&What if");
    m_tabs->addTab(m_targets, "&Targets");
    m_tabs->addTab(m_chart, "C&hart");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);

    connect(m_whatIf, &WhatIfTab::applyRequested, this, &AnalysisWindow::applyRequested);
    connect(m_whatIf, &WhatIfTab::saveCsvRequested, this, &AnalysisWindow::saveWhatIfCsv);
    connect(m_chart, &ChartTab::saveImageRequested, this, &AnalysisWindow::saveChartImage);
}

void AnalysisWindow::showCase(const TInputSet& inputs, const TRegionalSettings& regional,
                              const QString& caseName) {
    m_caseName = caseName;
    m_whatIf->showCase(inputs, regional);
    m_targets->showCase(inputs, regional);
    m_chart->showCase(inputs, regional);
}

void AnalysisWindow::saveWhatIfCsv() {
    save("Save the what-if table", "csv", "CSV files (*.csv)", m_whatIf->model().toCsv().toUtf8());
}

void AnalysisWindow::saveChartImage() {
    // The picture is encoded in memory first, so that save() can take it just like the CSV text.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    m_chart->image().save(&buffer, "PNG");
    save("Save the chart", "png", "PNG images (*.png)", png);
}

void AnalysisWindow::save(const QString& caption, const QString& suffix, const QString& filter,
                          const QByteArray& bytes) {
    const QString path = m_chooser(this, caption, suggestedSavePath(m_caseName, suffix), filter);
    if (path.isEmpty()) return; // cancelled
    // An empty string means success; otherwise it is the reason shown after the path.
    const QString failure = saveAtomically(path, bytes);
    if (!failure.isEmpty())
        m_reporter(windowTitle(), QStringLiteral("%1 was not saved: %2").arg(path, failure));
}

} // namespace herdcalc
