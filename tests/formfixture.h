// A main window with its error reports recorded instead of shown, under US
// English regional settings, and helpers that act as a user would.
#pragma once

#include "analysiswindow.h"
#include "budget.h"
#include "herdcalc.h"
#include "memo.h"
#include "spinner.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace herdcalc {

class FormTest : public ::testing::Test {
public:
    void SetUp() override {
        QSettings().clear(); // every test starts from the settings a new user has
        openWindow();
    }

    // A new window on that case file, in place of the one open.
    void openWindow(const std::string& caseFile = "herdcalc.dat") {
        form = std::make_unique<TForm1>(nullptr, caseFile);
        form->setRegionalSettings(TRegionalSettings::usEnglish());
        form->setErrorReporter([this](const QString& title, const QString& text) {
            reportTitles << title;
            reports << text;
        });
        answerWindowQuestions();
        form->show();
    }

    // The window's own questions (a case beyond the designed ranges) are
    // answered No unless a test says otherwise.
    void answerWindowQuestions() {
        form->setQuestion([this](const QString&, const QString& text) {
            windowQuestions << text;
            return false;
        });
    }

    void leaveSplash() { QTest::mouseClick(button("Button5"), Qt::LeftButton); }
    // Past the splash, the Analysis window by its button: its messages go to
    // reports and every save to savePath.
    AnalysisWindow* openAnalysisWindow() {
        leaveSplash();
        form->analysisButtonClick();
        AnalysisWindow* window = form->analysisWindow();
        window->setErrorReporter([this](const QString&, const QString& text) { reports << text; });
        window->setSaveFileChooser(
            [this](QWidget*, const QString&, const QString&, const QString&) { return savePath; });
        return window;
    }
    // Keyboard shortcuts act in the active window only.
    void activate() {
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    Spinner* spinner(InputKey key) const {
        return form->control<Spinner>(QString::fromUtf8(inputSpec(key).name.data()) + "ScrollBar");
    }
    QLineEdit* edit(InputKey key) const {
        return form->control<QLineEdit>(QString::fromUtf8(inputSpec(key).name.data()) + "Edit");
    }
    QLabel* label(const char* name) const { return form->control<QLabel>(name); }
    QPushButton* button(const char* name) const { return form->control<QPushButton>(name); }
    Memo* memo() const { return form->control<Memo>("wrongMemo"); }
    bool memoShown() const { return !memo()->isHidden(); }
    bool closeShown() const { return !button("closeButton")->isHidden(); }

    // Replaces the whole text in one change, as a paste over a selection does.
    void typeOver(InputKey key, const QString& text) {
        edit(key)->selectAll();
        edit(key)->insert(text);
    }
    void emptyBox(InputKey key) {
        edit(key)->selectAll();
        edit(key)->del();
    }
    void press(InputKey key, Qt::Key k) { QTest::keyClick(spinner(key), k); }
    void clickCaption(const char* name) {
        QTest::mouseClick(form->control<QWidget>(name), Qt::LeftButton);
    }

    std::unique_ptr<TForm1> form;
    QStringList reports;
    QStringList reportTitles;
    QStringList windowQuestions;
    QString savePath; // where a save of the Analysis window goes
};

} // namespace herdcalc
