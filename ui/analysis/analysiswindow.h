// The Analysis window beside the main window: the case on screen looked at
// from four sides (What if, Targets, Chart, Compare) and exported. It follows
// the case through showCase and speaks to the main window only through
// applyRequested and openRequested.
#pragma once

#include "caserecord.h"
#include "errorreport.h"
#include "filesaving.h"
#include "inputset.h"
#include "resulttext.h"

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QLayout;
class QTabWidget;

namespace herdcalc {

class ChartTab;
class CompareTab;
class TargetsTab;
class WhatIfTab;

class AnalysisWindow : public QWidget {
    Q_OBJECT
public:
    // The report of the screen as Print would print it, or why it cannot be.
    struct Report {
        QString refusal;
        std::vector<std::string> lines;
    };
    using ReportSource = std::function<Report()>;

    // Saved cases are read (never written) from dataFile.
    explicit AnalysisWindow(const std::string& dataFile, QWidget* parent = nullptr);

    // The case on screen; every tab shows it at once.
    void showCase(const TInputSet& inputs, const TRegionalSettings& regional,
                  const QString& caseName);
    void setReportSource(ReportSource source) { m_reportSource = std::move(source); }

    // Replace the file dialog and the message box, so that tests save
    // without dialogs.
    void setSaveFileChooser(SaveFileChooser chooser) { m_chooser = std::move(chooser); }
    void setErrorReporter(ErrorReporter reporter) { m_reporter = std::move(reporter); }

    WhatIfTab& whatIf() { return *m_whatIf; }
    TargetsTab& targets() { return *m_targets; }
    ChartTab& chart() { return *m_chart; }
    CompareTab& compare() { return *m_compare; }

    void saveWhatIfCsv();
    void saveChartImage();
    void saveComparisonCsv();
    // The case on screen: the printed report's page as PDF, the case as CSV.
    void saveReportPdf();
    void saveCaseCsv();

signals:
    // Two positions for the main window's spinners.
    void applyRequested(int rowInput, int32_t rowPosition, int columnInput, int32_t columnPosition);
    // A saved case to put on screen as the Files page's OPEN puts it.
    void openRequested(const TCaseRecord& record);

private:
    void createTabs(const std::string& dataFile);
    QLayout* createExportButtons();
    // Asks where to save; empty when the user cancelled.
    QString chooseFile(const QString& caption, const QString& suffix, const QString& filter);
    // Writes the bytes to a chosen file; a failure is reported with the
    // file's name and the reason, and leaves no file behind.
    void save(const QString& caption, const QString& suffix, const QString& filter,
              const QByteArray& bytes);
    void reportFailure(const QString& path, const QString& reason);

    QTabWidget* m_tabs;
    WhatIfTab* m_whatIf;
    TargetsTab* m_targets;
    ChartTab* m_chart;
    CompareTab* m_compare;
    TInputSet m_inputs;
    QString m_caseName;
    ReportSource m_reportSource;
    SaveFileChooser m_chooser;
    ErrorReporter m_reporter;
};

} // namespace herdcalc
