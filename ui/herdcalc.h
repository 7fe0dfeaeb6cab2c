// The one window of HerdCalc: the input pairs, the results, the message
// panel, the exit confirmation, the splash, the Files page and printing.
#pragma once

#include "budget.h"
#include "casedocument.h"
#include "caserecord.h"
#include "designgeometry.h"
#include "designscale.h"
#include "errorreport.h"
#include "exitquestion.h"
#include "inputpairs.h"
#include "inputset.h"
#include "messagepanel.h"
#include "resultrows.h"
#include "resulttext.h"

#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace herdcalc {

class AnalysisWindow;
class OperationWindow;
struct CaseOnScreen;
class FilesPage;
class PrintTarget;
class Spinner;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // Cases are kept in dataFile, relative to the working directory.
    explicit TForm1(QWidget* parent = nullptr, const std::string& dataFile = "herdcalc.dat");
    ~TForm1() override;

    // Replaces the modal message box, so that tests record the reports.
    void setErrorReporter(ErrorReporter reporter) { m_errorReporter = std::move(reporter); }
    const TRegionalSettings& regionalSettings() const { return m_regional; }
    // Texts on screen keep their form until the next recalculation.
    void setRegionalSettings(const TRegionalSettings& settings);

    // The scaling at creation, to the primary screen.
    void FormCreate();
    // The framework's adaptation of the 167 dpi design to the screen's dpi,
    // then M / 105 with M from the screen width. screenHeight is the height a
    // maximised window's client area can take.
    void scaleToScreen(int screenWidth, int screenHeight, int logicalDpi);
    int scaleM() const { return m_scale.m(); }

    // Handlers, named after their controls.
    void Button5Click(); // splash "OK"
    void Button4Click(); // "Exit"
    void Button7Click(); // "YES"
    void Button8Click(); // "NO"
    void Button3Click(); // "Help"
    void Button9Click(); // "About"
    void closeButtonClick();
    void captionClick(const QString& captionLabel); // Label1Click ... Label33Click
    // F1: the field help of the input whose box or spinner has the focus,
    // elsewhere the general help.
    void helpKey();

    // Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y: each user action that changed the
    // case on screen (a typed entry, a spinner's move, a what-if cell, an
    // opened case) is one step, put back through the spinners as an opened
    // case is; herdcalc.dat is left alone.
    void undo();
    void redo();
    QUndoStack& undoStack() { return m_document.undoStack(); }
    // The case on screen, as every other view reads it.
    CaseDocument& document() { return m_document; }
    const CaseDocument& document() const { return m_document; }

    // The 44 change handlers of the input pairs, one family by key index.
    void ScrollBarChange(int key);
    void EditChange(int key);

    // Writes the date and the ten results from the spinner positions.
    void cellupdate();

    // Puts a case on the screen through the spinners, in key order.
    void loadCase(const TCaseRecord& record);
    // Opens a saved case (the Files page, Compare): a case with values beyond
    // the designed ranges while those are in force asks first whether to
    // use today's market ranges, else it opens brought into range.
    void openCase(const TCaseRecord& record);

    // The limits the inputs take. The spinners take them at once: a
    // position beyond them is brought into range (the message panel says
    // which), and the choice is remembered for the next start.
    Ranges ranges() const { return m_document.ranges(); }
    void setRanges(Ranges ranges);
    // Replaces the question box, so that tests answer without one.
    void setQuestion(Question question) { m_question = std::move(question); }
    // The case on screen under the first 30 characters of a typed name.
    TCaseRecord fillCase(const QString& name);
    // A typed name as a record holds it: its first 30 characters, one byte each.
    static std::string caseNameBytes(const QString& name) {
        return CaseDocument::caseNameBytes(name);
    }
    // For each input whose box shows a text the results do not use, what a
    // save stores instead: "Purchase price 1.40 (the box shows "2.65")".
    QStringList valuesSavedInstead() const;
    FilesPage& filesPage() { return *m_filesPage; }

    // "Print": the report of the screen as it stands, on the printer picked
    // in PrintDialog1. The print buffer Memo1 is emptied on every way out.
    // An input whose edit text is not in force stops the print before the
    // dialog: a report names each such input and nothing else changes.
    void Button2Click();
    // Replaces the print dialog and printer, so that tests print without one.
    void setPrintTarget(std::unique_ptr<PrintTarget> target);

    // "Analysis": opens the analysis window, or raises it when it is open.
    void analysisButtonClick();
    AnalysisWindow* analysisWindow() const { return m_analysis; }
    // The operation's window, made at the first call (one per program, in
    // front of the Analysis window), with the case on screen to add.
    OperationWindow& openOperation();
    // The case on screen for the operation's "Add the case on screen", with
    // why it may not be added (a box not in force, a value below its least).
    CaseOnScreen caseForOperation() const;
    // Puts two positions on screen through their spinners, row input first,
    // so that every handler runs as for a user's step.
    void applyPositions(int rowInput, int32_t rowPosition, int columnInput, int32_t columnPosition);

    TInputSet positions() const;
    void reportError(const QString& text);
    // The title of the error report and of every question the window asks.
    static QString applicationTitleText();
    // The report that stops a print or an export ("..., then print."),
    // empty when every edit text is in force.
    QString notInForceReport(const QString& then = "print") const;
    // The report's lines from the texts on screen as they stand.
    std::vector<std::string> reportLinesOnScreen() const;

    template <class T> T* control(const QString& name) const {
        return qobject_cast<T*>(m_controls.value(name));
    }

signals:
    void recalculated();
    // Once per user action, after its handler chain has settled (a keystroke
    // recalculates up to four times).
    void caseSettled();

protected:
    void changeEvent(QEvent* event) override;
    // The edit boxes leave Ctrl+Z and its kin to the window's own undo.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Closing the main window closes the analysis window with it, once an
    // operation with unsaved changes has asked Save, Discard or Cancel.
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void setStartState();
    void nameForScreenReaders();
    void connectHandlers();
    void connectInputPairs();
    void connectMessagePanel();
    void connectInForceMarks();
    void connectKeyboard();
    void connectUndo();
    void createFilesPage(const std::string& dataFile);
    // A user action's handler chain has settled: the document records the
    // step and tells its views.
    void settle();
    // The input whose box has the focus, or -1.
    int focusedInput() const;
    void putBack(const TCaseRecord& state);
    // The caselabel's text, which the document's name follows.
    void showCaseName(const QString& name);
    // The message panel lists the inputs whose positions on screen differ
    // from those wanted (brought into the ranges in force); nothing when none.
    void sayBroughtIntoRange(const TInputSet& wanted);
    void saveKey();
    void openKey();
    bool splashShown() const;
    void EscapePress();
    void applyScale(const DesignScale& scale);
    void adjustDesignPlaces();
    // The result rows from the design's places, fitted to the widest
    // figures of the ranges in force.
    void layOutResultRows();
    void setAutoSizeText(QLabel* label, const QString& text);

    QHash<QString, QWidget*> m_controls;
    InputPairs m_inputs;
    ResultRows m_results;
    MessagePanel m_messages;
    ExitQuestion m_exit;
    QLabel* m_caseLabel = nullptr;
    QCheckBox* m_rangesCheck = nullptr;
    QLabel* m_dateLabel = nullptr;
    QWidget* m_openPanel = nullptr;
    FilesPage* m_filesPage = nullptr;
    std::unique_ptr<PrintTarget> m_printDialog1;

    CaseDocument m_document;
    TRegionalSettings m_regional;
    ErrorReporter m_errorReporter;
    Question m_question;
    DesignScale m_scale;
    QTimer m_settled; // restarted by every recalculation, fires once after the chain
    AnalysisWindow* m_analysis = nullptr;
    OperationWindow* m_operation = nullptr;
};

} // namespace herdcalc
