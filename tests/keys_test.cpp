#include "analysiswindow.h"
#include "appidentity.h"
#include "formfixture.h"
#include "helptexts.h"
#include "tempdir.h"
#include "whatiftab.h"

#include <QFile>
#include <QListView>
#include <QTabWidget>
#include <QTableView>
#include <filesystem>

namespace herdcalc {

using K = InputKey;

// The keys a producer reaches for, in a window of its own case file.
class KeysTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        openWindow(path);
        leaveSplash();
        activate();
    }
    void key(QWidget* to, QKeySequence sequence) {
        QTest::keySequence(to, sequence);
        QApplication::processEvents(); // the action settles
    }
    QWidget* focused() const { return QApplication::focusWidget(); }

    TempDir dir;
    std::string path = dir.file("herdcalc.dat");
};

// Enter and Return press the push button that has the focus, as Space does,
// in both windows.
TEST_F(KeysTest, EnterPressesTheFocusedButton) {
    for (Qt::Key pressed : {Qt::Key_Return, Qt::Key_Enter}) {
        button("Button3")->setFocus();
        QTest::keyClick(button("Button3"), pressed); // Help
        EXPECT_TRUE(memoShown());
        QTest::keyClick(button("closeButton"), pressed);
        EXPECT_FALSE(memoShown());
        QTest::keyClick(button("Button4"), pressed); // Exit: the question, NO in focus
        EXPECT_FALSE(form->control<QWidget>("ClosePanel")->isHidden());
        EXPECT_EQ(focused(), button("Button8"));
        QTest::keyClick(button("Button8"), pressed);
        EXPECT_TRUE(form->control<QWidget>("ClosePanel")->isHidden());
    }
    QTest::keyClick(button("analysisButton"), Qt::Key_Return);
    ASSERT_TRUE(form->analysisWindow() && form->analysisWindow()->isVisible());
    auto* reset = form->analysisWindow()->findChild<QPushButton*>("riskResetSpreads");
    EXPECT_TRUE(reset->autoDefault());
}

// F1 in an input's box or spinner shows that input's help; elsewhere the
// general help.
TEST_F(KeysTest, F1HelpsWithTheInputInFocus) {
    for (QWidget* where :
         std::initializer_list<QWidget*>{edit(K::sellPrice), spinner(K::sellPrice)}) {
        where->setFocus();
        key(where, Qt::Key_F1);
        EXPECT_EQ(memo()->lines().join('\n').toStdString(),
                  std::string(captionHelpText("Label11")));
    }
    button("Button1")->setFocus();
    key(button("Button1"), Qt::Key_F1);
    EXPECT_EQ(memo()->lines().front().toStdString(), std::string(generalHelpLines().front()));
}

// Ctrl+S opens the Files page on SAVE with the name box in focus and its
// text selected; Ctrl+O on OPEN with its list in focus.
TEST_F(KeysTest, SaveAndOpenKeys) {
    auto* page = form->control<QTabWidget>("FilesPageControl");
    auto* name = form->control<QLineEdit>("SaveEdit");
    name->setText("Spring steers");
    key(edit(K::NoHead), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_FALSE(page->isHidden());
    EXPECT_EQ(page->currentIndex(), 1);
    EXPECT_EQ(focused(), name);
    EXPECT_EQ(name->selectedText(), "Spring steers");
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(page->isHidden());

    key(edit(K::NoHead), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_FALSE(page->isHidden());
    EXPECT_EQ(page->currentIndex(), 0);
    EXPECT_EQ(focused(), form->control<QListView>("OpenListBox"));
}

// Each user action that changed the case is one step: a typed entry (all
// its keys), a spinner's move, a what-if cell, an opened case. Undo and
// redo put the case back through the spinners, in either window, and leave
// herdcalc.dat alone.
TEST_F(KeysTest, UndoAndRedoStepThroughTheCase) {
    const TInputSet start = form->positions();
    // A typed entry: three keys, one step.
    edit(K::PurchWt)->setFocus();
    edit(K::PurchWt)->selectAll();
    for (const char* typed : {"4", "0", "0"}) {
        QTest::keyClicks(edit(K::PurchWt), typed);
        QApplication::processEvents();
    }
    EXPECT_EQ(spinner(K::PurchWt)->value(), 400);
    // A spinner's move.
    spinner(K::NoHead)->setFocus();
    key(spinner(K::NoHead), Qt::Key_Right);
    EXPECT_EQ(spinner(K::NoHead)->value(), 110);
    // An opened case.
    form->openCase({"Dry year", [] {
                        TInputSet set = defaultScreen();
                        set.sellPrice = 60;
                        return set;
                    }()});
    QApplication::processEvents();
    // A what-if cell: two inputs at once.
    form->analysisButtonClick();
    QApplication::processEvents();
    AnalysisWindow* analysis = form->analysisWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(analysis));
    auto* table = analysis->findChild<QTableView*>("whatIfTable");
    const QPoint corner = table->visualRect(table->model()->index(0, 0)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, corner);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, corner);
    QApplication::processEvents();
    const TInputSet whatIf = form->positions();
    EXPECT_NE(whatIf.sellPrice, 60);
    EXPECT_EQ(form->undoStack().count(), 4);
    const auto modified = std::filesystem::exists(path);

    form->undo(); // the what-if cell
    EXPECT_EQ(form->positions().sellPrice, 60);
    EXPECT_EQ(form->positions().adg, 20);
    form->undo(); // the opened case
    EXPECT_EQ(label("caselabel")->text(), "Default Screen");
    EXPECT_EQ(form->positions().NoHead, 110);
    EXPECT_EQ(form->positions().PurchWt, 400);
    QApplication::setActiveWindow(analysis);
    key(analysis, QKeySequence(Qt::CTRL | Qt::Key_Z)); // the spinner's move, from the other window
    EXPECT_EQ(form->positions().NoHead, 100);
    edit(K::PurchWt)->setFocus();
    QApplication::setActiveWindow(form.get());
    key(edit(K::PurchWt), QKeySequence(Qt::CTRL | Qt::Key_Z)); // the entry, keys and all
    EXPECT_EQ(form->positions(), start);
    EXPECT_EQ(edit(K::PurchWt)->text(), "350");
    key(edit(K::PurchWt), QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_EQ(form->positions().PurchWt, 400);
    key(edit(K::PurchWt), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    EXPECT_EQ(form->positions().NoHead, 110);
    EXPECT_EQ(std::filesystem::exists(path), modified); // the case file is not touched
    EXPECT_EQ(form->undoStack().count(), 4);            // putting back is no step of its own
}

// Settings kept under "Unknown Organization" by an earlier version are
// read once, moved to the program's own file and the old file removed.
TEST(Settings, KeptUnderTheProgramsNameAndMovedFromTheEarlierPlace) {
    const QString organization = QCoreApplication::organizationName();
    QCoreApplication::setOrganizationName("Unknown Organization");
    const QString earlier = QSettings().fileName();
    {
        QSettings old;
        old.setValue("analysis/slide", 12.5);
        old.setValue("ranges", "today");
    }
    QCoreApplication::setOrganizationName("HerdCalc");
    moveEarlierSettings();
    EXPECT_FALSE(QFile::exists(earlier));
    EXPECT_EQ(QSettings().value("analysis/slide").toDouble(), 12.5);
    EXPECT_EQ(QSettings().value("ranges").toString(), "today");
    EXPECT_TRUE(QSettings().fileName().endsWith("/HerdCalc/" + QCoreApplication::applicationName() +
                                                ".conf"));
    QSettings().clear();
    QCoreApplication::setOrganizationName(organization);
}

} // namespace herdcalc

namespace herdcalc {

// The Analysis window by the keyboard: Alt+A opens it from the main
// window; Tab leaves the what-if table and Enter on a cell puts its values
// on the main window; F1 tells what the control in focus is for; Ctrl+Q
// asks the main window's exit question; Escape closes the window.
TEST_F(KeysTest, TheAnalysisWindowByTheKeyboard) {
    edit(K::NoHead)->setFocus();
    key(edit(K::NoHead), QKeySequence(Qt::ALT | Qt::Key_A));
    // A mnemonic presses its button as a click that shows, a moment later.
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->analysisWindow() != nullptr; }, 2000));
    AnalysisWindow* window = form->analysisWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(edit(K::NoHead)->text(), "100"); // no "a" typed, no error
    EXPECT_TRUE(reports.isEmpty()) << reports.join('|').toStdString();

    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto* table = window->findChild<QTableView*>("whatIfTable");
    table->setFocus();
    table->setCurrentIndex(table->model()->index(0, 8)); // $0.60, 2.4 lb/day
    key(table, QKeySequence(Qt::Key_Tab));
    EXPECT_NE(focused(), table);
    table->setFocus();
    key(table, QKeySequence(Qt::Key_Return));
    EXPECT_EQ(spinner(K::sellPrice)->value(), 60);
    EXPECT_EQ(spinner(K::adg)->value(), 24);

    auto* slide = window->findChild<QLineEdit*>("slideEdit");
    slide->setFocus();
    key(slide, QKeySequence(Qt::Key_F1));
    auto* help = window->findChild<QLabel*>("analysisHelp");
    EXPECT_TRUE(help->text().startsWith("Price slide, $/cwt per 100 lb: Heavier cattle bring less"))
        << help->text().toStdString();
    key(slide, QKeySequence(Qt::Key_Escape)); // the help first
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(help->isVisible());

    key(slide, QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_FALSE(form->control<QWidget>("ClosePanel")->isHidden());
    form->Button8Click();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    key(slide, QKeySequence(Qt::Key_Escape));
    EXPECT_FALSE(window->isVisible());
}

} // namespace herdcalc
