// The Analysis window beside the main window: the case on screen looked at
// from three sides (What if, Targets, Chart). It follows the case through
// showCase and speaks to the main window only through applyRequested.
#pragma once

#include "errorreport.h"
#include "filesaving.h"
#include "inputset.h"
#include "resulttext.h"

#include <QWidget>

class QTabWidget;

namespace herdcalc {

class ChartTab;
class TargetsTab;
class WhatIfTab;

class AnalysisWindow : public QWidget {
    Q_OBJECT
public:
    explicit AnalysisWindow(QWidget* parent = nullptr);

    // The case on screen; every tab shows it at once.
    void showCase(const TInputSet& inputs, const TRegionalSettings& regional,
                  const QString& caseName);

    // Replace the file dialog and the message box, so that tests save
    // without dialogs.
    void setSaveFileChooser(SaveFileChooser chooser) { m_chooser = std::move(chooser); }
    void setErrorReporter(ErrorReporter reporter) { m_reporter = std::move(reporter); }

    WhatIfTab& whatIf() { return *m_whatIf; }
    TargetsTab& targets() { return *m_targets; }
    ChartTab& chart() { return *m_chart; }

    void saveWhatIfCsv();
    void saveChartImage();

signals:
    // Two positions for the main window's spinners.
    void applyRequested(int rowInput, int32_t rowPosition, int columnInput, int32_t columnPosition);

private:
    void createTabs();
    // Asks for a file and writes it; a failure is reported with the file's
    // name and the reason, and leaves no file behind.
    void save(const QString& caption, const QString& suffix, const QString& filter,
              const QByteArray& bytes);

    QTabWidget* m_tabs;
    WhatIfTab* m_whatIf;
    TargetsTab* m_targets;
    ChartTab* m_chart;
    QString m_caseName;
    SaveFileChooser m_chooser;
    ErrorReporter m_reporter;
};

} // namespace herdcalc
