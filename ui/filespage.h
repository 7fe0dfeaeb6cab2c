// The Files page: save the inputs on screen under a name, open a saved case
// onto the screen, delete one. The case file is open from "Files" until an
// open, save or delete has run to its end.
#pragma once

#include "casefile.h"
#include "errorreport.h"

#include <QObject>

class QListWidget;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace herdcalc {

class TForm1;

class FilesPage : public QObject {
    Q_OBJECT
public:
    FilesPage(TForm1& form, std::string dataFile);

    void Button1Click();          // "Files"
    void OpenListBoxClick();      // a name chosen in the OPEN list
    void DeleteListBoxClick();    // a name chosen in the DELETE list
    void SaveButtonClick();       // "Save"
    void PleasenameButtonClick(); // "Please Name File"
    void Button6Click();          // "CLICK TO CLOSE"

    const CaseFile& caseFile() const { return m_file; }
    // Replaces the question box that confirms a delete.
    void setQuestion(Question question) { m_question = std::move(question); }

protected:
    // The cover under the page is shown and hidden with it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectHandlers();
    // Runs a flow; a file error ends it and goes to the error report.
    template <class Flow> void guarded(Flow flow);
    void clearList(QListWidget* list);
    void clearSelection(QListWidget* list);
    void addName(QListWidget* list, const std::string& fileBytes);
    static std::string selectedName(const QListWidget* list);

    TForm1& m_form;
    CaseFile m_file;
    QTabWidget* m_page;
    QListWidget* m_openList;
    QListWidget* m_deleteList;
    QLineEdit* m_saveEdit;
    QPushButton* m_pleaseName;
    QWidget* m_cover;
    Question m_question;
    bool m_declined = false; // a delete was declined in the event still running
};

} // namespace herdcalc
