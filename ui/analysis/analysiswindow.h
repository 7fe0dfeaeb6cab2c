// The Analysis window beside the main window: the case on screen looked at
// from eight sides (What if, Targets, Chart, Compare, Risk, Season, Market,
// Feedyard)
// and exported,
// with one price slide above the tabs that ties the sale price to the sale
// weight in all of them. It follows the case through showCase, refreshing
// only the tab in front (the others when they are shown), and speaks to the
// main window only through applyRequested and openRequested. Its size,
// place, tab and slide are kept between runs.
#pragma once

#include "analysiscase.h"
#include "caserecord.h"
#include "errorreport.h"
#include "filesaving.h"

#include <QPrinter>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QPagedPaintDevice;
class QLayout;
class QLineEdit;
class QTabWidget;

namespace herdcalc {

class AnalysisTab;
class CaseDocument;
class CaseListingStore;
class NumberField;
class ProblemLabel;
class ChartTab;
class FeedyardTab;
class MarketTab;
class CompareTab;
class RiskTab;
class SeasonTab;
class TargetsTab;
class WhatIfTab;

class AnalysisWindow : public QWidget {
    Q_OBJECT
public:
    // The report of the screen as Print would print it, or why it cannot be
    // ("then print" or "then export" ends the refusal).
    struct Report {
        QString refusal;
        std::vector<std::string> lines;
    };
    using ReportSource = std::function<Report(const QString& then)>;
    // Shows the print dialog for the printer; true when the user confirms.
    using PrintDialog = std::function<bool(QPrinter&)>;

    // Saved cases are read (never written) through the listing the Files
    // page shares.
    explicit AnalysisWindow(CaseListingStore& cases, QWidget* parent = nullptr);

    // The case on screen: the tab in front shows it at once, the others
    // when they are brought to the front.
    void showCase(const TInputSet& inputs, const TRegionalSettings& regional,
                  const QString& caseName, Ranges ranges = Ranges::Designed);
    // The same from the case document, whose budget the tabs take as it is.
    void showCase(const CaseDocument& document, const TRegionalSettings& regional);
    void setReportSource(ReportSource source) { m_reportSource = std::move(source); }
    // herdcalc.dat was written on the main window (a save or a delete).
    void caseFileChanged();

    // Replace the file dialog, the message box and the print dialog, so that
    // tests save and print without dialogs.
    void setSaveFileChooser(SaveFileChooser chooser) { m_chooser = std::move(chooser); }
    void setErrorReporter(ErrorReporter reporter) { m_reporter = std::move(reporter); }
    void setPrintDialog(PrintDialog dialog) { m_printDialog = std::move(dialog); }

    WhatIfTab& whatIf() { return *m_whatIf; }
    TargetsTab& targets() { return *m_targets; }
    ChartTab& chart() { return *m_chart; }
    CompareTab& compare() { return *m_compare; }
    RiskTab& risk() { return *m_risk; }
    SeasonTab& season() { return *m_season; }
    MarketTab& market() { return *m_market; }
    FeedyardTab& feedyard() { return *m_feedyard; }
    const AnalysisCase& shownCase() const { return m_case; }

    void saveWhatIfCsv();
    void saveChartImage();
    void saveComparisonCsv();
    void saveRiskCsv();
    void saveRiskImage();
    void saveSeasonCsv();
    // A tab as pages of its own making on any paged device: the title (tab,
    // case, date), the case's inputs other than the Default Screen's, the
    // price slide, then the tab's settings and figures. False when the
    // device fails.
    bool paintTabDocument(QWidget* tab, QPagedPaintDevice& device) const;
    // The print dialog for that tab, then its pages.
    void printTab(QWidget* tab);
    // The case on screen: the printed report's page as PDF, the case as CSV.
    void saveReportPdf();
    void saveCaseCsv();
    // Ctrl+P: the tab in front on one page with the case's name and the date.
    void printTabInFront();
    // What stops a print or an export of that tab ("..., then print."): the
    // slide or a box of the tab whose text is not in force; empty when none.
    QString notInForceReport(QWidget* tab, const QString& then) const;

signals:
    // Two positions for the main window's spinners.
    void applyRequested(int rowInput, int32_t rowPosition, int columnInput, int32_t columnPosition);
    // A saved case to put on screen as the Files page's OPEN puts it.
    void openRequested(const TCaseRecord& record);
    // Ctrl+Z, Ctrl+Shift+Z or Ctrl+Y in this window: the main window's steps.
    void undoRequested();
    void redoRequested();
    // Ctrl+Q: the main window's exit question.
    void exitRequested();
    // "Operation…" or Ctrl+Shift+O: the operation's window.
    void operationRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void createSlideField();
    void connectKeys();
    void connectMarket();
    void connectFeedyard();
    // F1: what the control in focus is for, in the help line.
    void helpKey();
    // Escape: the help line, then the window.
    void escapeKey();
    void createTabs(CaseListingStore& cases);
    QLayout* createExportButtons();
    void restoreSettings();
    void saveSettings() const;
    void readSlide();
    // Marks every tab out of date and shows the case in the tab in front.
    void caseChanged();
    template <class Tab> Tab* addTab(Tab* tab);
    void markOutOfDate(QWidget* page);
    AnalysisTab* tabOf(QWidget* page) const;
    // Reports the refusal of a print or export, if any: true when it stops.
    bool refusedFor(QWidget* tab, const QString& then);
    void refreshTabInFront();
    // Asks where to save; empty when the user cancelled.
    QString chooseFile(const QString& caption, const QString& suffix, const QString& filter,
                       QWidget* tab = nullptr);
    // "Spring steers - Risk - 2026-12-17": what an export or print of a tab
    // is named after; the case's name alone for the case's own report.
    QString fileNameFor(QWidget* tab) const;
    // Writes the bytes to a chosen file; a failure is reported with the
    // file's name and the reason, and leaves the earlier file as it was.
    void save(const QString& caption, const QString& suffix, const QString& filter,
              const QByteArray& bytes, QWidget* tab = nullptr);
    void saveImage(const QString& caption, const QPixmap& image, QWidget* tab);
    void reportFailure(const QString& path, const QString& reason);

    NumberField* m_slideEdit;
    ProblemLabel* m_slideError;
    QLabel* m_helpLine;
    QTabWidget* m_tabs;
    WhatIfTab* m_whatIf;
    TargetsTab* m_targets;
    ChartTab* m_chart;
    CompareTab* m_compare;
    RiskTab* m_risk;
    SeasonTab* m_season;
    MarketTab* m_market;
    FeedyardTab* m_feedyard;
    AnalysisCase m_case;
    // The tabs in their order, each with whether it shows the case of now.
    struct TabEntry {
        QWidget* page;
        AnalysisTab* tab;
        bool outOfDate;
    };
    std::vector<TabEntry> m_tabList;
    ReportSource m_reportSource;
    SaveFileChooser m_chooser;
    ErrorReporter m_reporter;
    PrintDialog m_printDialog;
};

} // namespace herdcalc
