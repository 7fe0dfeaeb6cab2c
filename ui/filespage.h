// The Files page: save the inputs on screen under a name, open a saved case
// onto the screen, delete one. The case file is open from "Files" until an
// open, save or delete has run to its end.
//
// A list acts on a click, or on Enter or Space on its current item; arrow
// keys only move in it. While the page shows, Tab goes round the page's own
// tabs and controls. A case that several records name is listed once per
// record ("Steers (1)", "Steers (2)"), and opening or deleting acts on the
// record chosen.
#pragma once

#include "casefile.h"
#include "caselistingstore.h"
#include "caselistmodel.h"
#include "errorreport.h"
#include "workerthread.h"

#include <QObject>
#include <QPointer>
#include <atomic>
#include <memory>

class QLineEdit;
class QListView;
class QProgressDialog;
class QPushButton;
class QTabWidget;

namespace herdcalc {

class CaseDocument;
class FocusCycle;

// The controls of the page, made with the rest of the window's design.
struct FilesPageControls {
    QTabWidget* page;
    QListView* openList;
    QListView* deleteList;
    QLineEdit* saveEdit;
    QPushButton* saveButton;
    QPushButton* pleaseName;
    QPushButton* closeButton; // "CLICK TO CLOSE" of the CLOSE tab
    QPushButton* filesButton; // "Files", which shows the page
    QWidget* cover;
};

class FilesPage : public QObject {
    Q_OBJECT
public:
    // Saves and opens the case of the document; window is where the
    // page's notices and questions show.
    FilesPage(const FilesPageControls& controls, CaseDocument& document, std::string dataFile,
              QWidget* window);

    void Button1Click(); // "Files"
    // "Files" with the OPEN or SAVE tab in front (Ctrl+O, Ctrl+S): the list
    // or the name box, its text selected, takes the focus.
    void showOpenTab();
    void showSaveTab();
    void OpenListBoxClick(int row);   // a row chosen in the OPEN list
    void DeleteListBoxClick(int row); // a row chosen in the DELETE list
    void SaveButtonClick();           // "Save"
    void PleasenameButtonClick();     // "Please Name File"
    void Button6Click();              // "CLICK TO CLOSE"

    const CaseFile& caseFile() const { return m_file; }
    CaseFile& caseFile() { return m_file; }
    // The saved cases as the lists show them, shared with the Compare tab.
    CaseListingStore& cases() { return *m_cases; }
    // Replaces the question box that confirms a delete or a save.
    void setQuestion(Question question) { m_question = std::move(question); }
    // For each input whose box shows a text the results do not use, what a
    // save stores instead; asked before a save.
    void setSavedInsteadSource(std::function<QStringList()> source) {
        m_savedInstead = std::move(source);
    }

signals:
    // A case was saved or deleted.
    void caseFileChanged();
    // A saved case to put on screen.
    void openRequested(const TCaseRecord& record);
    // The case was taken from the document to be saved: the window recalculates.
    void caseTaken();
    // A file error, for the window's error report.
    void errorReported(const QString& text);

protected:
    // The cover under the page is shown and hidden with it; list keys.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectHandlers();
    void connectKeyboard();
    // Runs a flow; a file error ends it and goes to the error report.
    template <class Flow> void guarded(Flow flow);
    // Runs a case file operation on a thread of its own while the window
    // goes on painting, the user's input held back; a lock another program
    // holds, or an operation of more than a moment, shows a busy notice.
    // What the work throws is thrown here.
    // A cancellable operation (one that only reads, such as the search for
    // a name before a save) shows Cancel on its notice; the work asks
    // keepGoing(), which turns false when the user cancels.
    template <class Work> auto onTheFile(Work work) -> decltype(work());
    template <class Work>
    auto onTheFileCancellable(Work work) -> decltype(work(std::function<bool()>{}));
    void showBusy();
    // The page's lists from the shared listing, read first unless it stands
    // for the file as it is.
    void listTheCases();
    void hidePage();
    // The focus into the page: the list of the tab in front, or the name box.
    void focusIntoPage();
    QList<QWidget*> controlsInFront() const;
    void clearSelection(QListView* list);
    // True when the user confirms a save of the case on screen.
    bool confirmSave(const std::string& name);

    QWidget* m_window;
    CaseDocument& m_document;
    std::function<QStringList()> m_savedInstead;
    CaseFile m_file;
    CaseListingStore* m_cases;
    QPointer<QProgressDialog> m_busy;
    // The cancel flag of the cancellable operation under way, if any.
    std::shared_ptr<std::atomic<bool>> m_cancel;
    WorkerThread m_fileThread; // one operation at a time, never behind a risk run
    // Set by the file's lock waiter, on the operation's thread.
    std::shared_ptr<std::atomic<bool>> m_lockHeld = std::make_shared<std::atomic<bool>>(false);
    QTabWidget* m_page;
    QListView* m_openList;
    QListView* m_deleteList;
    CaseListModel m_openModel;
    CaseListModel m_deleteModel;
    QLineEdit* m_saveEdit;
    QPushButton* m_saveButton;
    QPushButton* m_pleaseName;
    QPushButton* m_closeButton;
    QPushButton* m_filesButton;
    QWidget* m_cover;
    FocusCycle* m_focusCycle;
    Question m_question;
};

} // namespace herdcalc
