// The Operation window: several saved cases as lots on one calendar, when
// their money moves, the operating line, and the cash flow a lender reads.
// Each lot holds a copy of its case (name and 22 positions), so that the
// operation's file stands alone; opening a file says which lots differ
// from the case of their name in herdcalc.dat. The title names the file
// and marks unsaved changes, which closing the window or quitting the
// program asks about first. One per program, opened from the Analysis
// window.
#pragma once

#include "caserecord.h"
#include "errorreport.h"
#include "filesaving.h"
#include "operation.h"
#include "savequestion.h"

#include <QPrinter>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QTableView;

namespace herdcalc {

class CaseListingStore;
class CashFlowView;
class LotsModel;
class OperationSettingsPanel;
class ProblemLabel;

// The case on the main window as "Add the case on screen" takes it, at the
// moment of the click; a refusal when its boxes show what its figures do
// not use (a head or days typed 0 and taken as 1 among them).
struct CaseOnScreen {
    TCaseRecord record;
    Ranges ranges = Ranges::Designed;
    QString refusal;
};

class OperationWindow : public QWidget {
    Q_OBJECT
public:
    // Asks which saved case to add; none when cancelled.
    using CaseChooser = std::function<std::optional<TCaseRecord>(QWidget* parent)>;
    using CaseSource = std::function<CaseOnScreen()>;
    using OpenFileChooser = std::function<QString(QWidget* parent)>;
    using PrintDialog = std::function<bool(QPrinter&)>;

    OperationWindow(CaseListingStore& cases, QWidget* parent = nullptr);
    ~OperationWindow() override;

    // The main window's case, asked for at each "Add the case on screen".
    void setCaseSource(CaseSource source) { m_caseSource = std::move(source); }
    void setRegional(const TRegionalSettings& regional);
    void addLot(const OperationLot& lot);
    const Operation& operation() const { return m_operation; }
    const OperationFigures& figures() const { return m_figures; }
    CashFlowView& cashFlow() { return *m_cashFlow; }
    const LotsModel& lots() const { return *m_lotsModel; }

    void setCaseChooser(CaseChooser chooser) { m_chooseCase = std::move(chooser); }
    void setOpenFileChooser(OpenFileChooser chooser) { m_chooseOpen = std::move(chooser); }
    void setSaveFileChooser(SaveFileChooser chooser) { m_chooseSave = std::move(chooser); }
    void setErrorReporter(ErrorReporter reporter) { m_reporter = std::move(reporter); }
    void setPrintDialog(PrintDialog dialog) { m_printDialog = std::move(dialog); }
    void setSaveQuestion(SaveQuestion question) { m_saveQuestion = std::move(question); }

    // The operation's own file.
    bool saveTo(const QString& path);
    bool openFrom(const QString& path);
    // The file open, empty before the first save; changes since it was
    // saved or opened.
    const QString& filePath() const { return m_path; }
    bool modified() const { return !(m_operation == m_saved); }
    // "Season 2026.herdop", or "not saved".
    QString operationName() const;
    // Over unsaved changes asks Save, Discard or Cancel: true when the
    // window may close (saved, or the changes put back to the file's).
    bool mayClose();
    QString csv() const;
    // The lender's page on any paged device; false when the device fails.
    bool paintDocument(QPagedPaintDevice& device) const;
    // What differs from herdcalc.dat after an open ("" when nothing).
    const QString& openNote() const { return m_openNote; }

signals:
    // Ctrl+Q: the main window's exit question.
    void exitRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* createLots();
    QWidget* createLeft();
    QWidget* createRight();
    QPushButton* makeButton(const char* name, const QString& text, const QString& tip);
    QLayout* createLotButtons();
    QLayout* createFileButtons();
    void connectSettings();
    void connectKeys();
    void fitToScreen();
    void lotIncluded(int row, bool included);
    void lotStarted(int row, const CalendarDate& start);
    void moveLot(int step);
    void moveLotUp();
    void moveLotDown();
    void removeLot();
    void chooseAndAddCase();
    void addCaseOnScreen();
    bool acceptLot(const OperationLot& lot);
    void recompute();
    void fitLotColumns();
    void showTitle();
    void helpKey();
    void escapeKey();
    void printPage();
    void saveCsv();
    bool saveFile();
    void saveFileAs();
    bool saveToFileOrAsk();
    void openFile();
    bool refusedFor(const QString& then);
    QString differencesFromCaseFile() const;

    CaseListingStore& m_cases;
    Operation m_operation;
    Operation m_saved; // as last saved or opened
    OperationFigures m_figures;
    QString m_path;
    TRegionalSettings m_regional = TRegionalSettings::usEnglish();
    CaseSource m_caseSource;
    LotsModel* m_lotsModel;
    QTableView* m_lots;
    OperationSettingsPanel* m_settings;
    ProblemLabel* m_problem;
    QLabel* m_note;
    QLabel* m_helpLine;
    CashFlowView* m_cashFlow;
    QString m_openNote;
    bool m_rateTyped = false; // else the line's rate is the first lot's
    CaseChooser m_chooseCase;
    OpenFileChooser m_chooseOpen;
    SaveFileChooser m_chooseSave;
    ErrorReporter m_reporter;
    PrintDialog m_printDialog;
    SaveQuestion m_saveQuestion;
};

} // namespace herdcalc
