#include "analysiswindow.h"

#include "charttab.h"
#include "comparetab.h"
#include "printing.h"
#include "targetstab.h"
#include "whatiftab.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace herdcalc {

AnalysisWindow::AnalysisWindow(const std::string& dataFile, QWidget* parent)
    : QWidget(parent, Qt::Window), m_chooser(saveFileDialog()),
      m_reporter(messageBoxReporter(this)) {
    setObjectName("AnalysisWindow");
    setWindowTitle("HerdCalc Analysis");
    createTabs(dataFile);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(createExportButtons());
    resize(960, 660);
}

void AnalysisWindow::createTabs(const std::string& dataFile) {
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName("analysisTabs");
    m_whatIf = new WhatIfTab(m_tabs);
    m_targets = new TargetsTab(m_tabs);
    m_chart = new ChartTab(m_tabs);
    m_compare = new CompareTab(dataFile, m_tabs);
    m_tabs->addTab(m_whatIf, "&What if");
    m_tabs->addTab(m_targets, "&Targets");
    m_tabs->addTab(m_chart, "C&hart");
    m_tabs->addTab(m_compare, "Co&mpare");

    connect(m_whatIf, &WhatIfTab::applyRequested, this, &AnalysisWindow::applyRequested);
    connect(m_whatIf, &WhatIfTab::saveCsvRequested, this, &AnalysisWindow::saveWhatIfCsv);
    connect(m_chart, &ChartTab::saveImageRequested, this, &AnalysisWindow::saveChartImage);
    connect(m_compare, &CompareTab::saveCsvRequested, this, &AnalysisWindow::saveComparisonCsv);
    connect(m_compare, &CompareTab::openRequested, this, &AnalysisWindow::openRequested);
}

QLayout* AnalysisWindow::createExportButtons() {
    auto* report = new QPushButton("Report as PDF…", this);
    report->setObjectName("reportPdfButton");
    connect(report, &QPushButton::clicked, this, &AnalysisWindow::saveReportPdf);
    auto* caseCsv = new QPushButton("Case as CSV…", this);
    caseCsv->setObjectName("caseCsvButton");
    connect(caseCsv, &QPushButton::clicked, this, &AnalysisWindow::saveCaseCsv);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(report);
    row->addWidget(caseCsv);
    return row;
}

void AnalysisWindow::showCase(const TInputSet& inputs, const TRegionalSettings& regional,
                              const QString& caseName) {
    m_inputs = inputs;
    m_caseName = caseName;
    m_whatIf->showCase(inputs, regional);
    m_targets->showCase(inputs, regional);
    m_chart->showCase(inputs, regional);
    m_compare->showCase(inputs, regional, caseName);
}

QString AnalysisWindow::chooseFile(const QString& caption, const QString& suffix,
                                   const QString& filter) {
    return m_chooser(this, caption, suggestedSavePath(m_caseName, suffix), filter);
}

void AnalysisWindow::reportFailure(const QString& path, const QString& reason) {
    m_reporter(windowTitle(), QStringLiteral("%1 was not saved: %2").arg(path, reason));
}

void AnalysisWindow::save(const QString& caption, const QString& suffix, const QString& filter,
                          const QByteArray& bytes) {
    const QString path = chooseFile(caption, suffix, filter);
    if (path.isEmpty()) return; // cancelled
    const QString failure = saveAtomically(path, bytes);
    if (!failure.isEmpty()) reportFailure(path, failure);
}

void AnalysisWindow::saveWhatIfCsv() {
    save("Save the what-if table", "csv", "CSV files (*.csv)", m_whatIf->model().toCsv().toUtf8());
}

void AnalysisWindow::saveChartImage() {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    m_chart->image().save(&buffer, "PNG");
    save("Save the chart", "png", "PNG images (*.png)", png);
}

void AnalysisWindow::saveComparisonCsv() {
    save("Save the comparison", "csv", "CSV files (*.csv)", m_compare->model().toCsv().toUtf8());
}

void AnalysisWindow::saveCaseCsv() {
    save("Save the case", "csv", "CSV files (*.csv)", caseAsCsv(m_inputs).toUtf8());
}

void AnalysisWindow::saveReportPdf() {
    if (!m_reportSource) return;
    // The same refusal as Print: the page never states inputs its figures
    // were not computed from.
    const Report report = m_reportSource();
    if (!report.refusal.isEmpty()) {
        m_reporter(windowTitle(), report.refusal);
        return;
    }
    const QString path = chooseFile("Save the report as PDF", "pdf", "PDF files (*.pdf)");
    if (path.isEmpty()) return;
    const QString failure = writeReportPdf(report.lines, path, "HerdCalc - " + m_caseName);
    if (!failure.isEmpty()) reportFailure(path, failure);
}

} // namespace herdcalc
