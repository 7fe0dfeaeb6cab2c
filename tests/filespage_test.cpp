/*
 * Drives the case-file page of the form with clicks and keys, then checks what the lists, the
 * input boxes and the file on disk hold. Apart from the working-directory test, the tests share a
 * fixture that opens the window on a data file in its own temporary directory and answers the
 * page's questions from a flag instead of a dialog. A typical path is: type an input, press Files,
 * pick a tab, save or choose a row, then read the result back. The disk is read through a second
 * CaseFile, so a check does not rest on the form's own state.
 */
#include "filespage.h"
#include "formfixture.h"
#include "otherprocess.h"
#include "tempdir.h"

#include <QApplication>
#include <QListView>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTabWidget>
#include <QTimer>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace herdcalc {

using K = InputKey;

// Tab indices used throughout: 0 is OPEN, 1 is SAVE, 2 is DELETE and 3 holds the close button,
// Button6. Row 0 of the open list is the close item, so the case in delete row n stands in open
// row n + 1.
class FilesPageTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        openWindow(path);
        // The question is answered in place, since a modal box would stop the test until someone
        // closed it. The text is recorded as "title: text", which is the form the tests compare.
        // The lambda reads answerYes at each call, so a test can change its answer between two
        // clicks.
        form->filesPage().setQuestion([this](const QString& title, const QString& text) {
            questions << title + ": " + text;
            return answerYes;
        });
        leaveSplash();
    }

    QTabWidget* page() const { return form->control<QTabWidget>("FilesPageControl"); }
    QListView* list(const char* name) const { return form->control<QListView>(name); }
    // Reads the rows from the model, not from the painted view, so the list gives its items even
    // while its tab is behind another or the page is hidden.
    QStringList items(const char* name) const {
        QStringList out;
        const QAbstractItemModel* model = list(name)->model();
        for (int i = 0; i < model->rowCount(); ++i)
            out << model->index(i, 0).data().toString();
        return out;
    }
    bool nothingSelected(const char* name) const {
        return list(name)->selectionModel()->selectedIndexes().isEmpty();
    }
    void files() { QTest::mouseClick(button("Button1"), Qt::LeftButton); }
    // Clicks the middle of a row as a user would. The list's tab has to come to the front first,
    // so that the list is shown when it is clicked; visualRect() is in viewport coordinates, so
    // the click goes to the viewport and not to the list.
    void choose(const char* listName, int row) {
        QListView* l = list(listName);
        page()->setCurrentWidget(l->parentWidget());
        const QRect r = l->visualRect(l->model()->index(row, 0));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Presses Files first, which makes it usable with the page closed or still open. It does not
    // check that the save went through: with a question answered No the page stays and the file is
    // unchanged, so a test that expects this checks it itself.
    void save(const QString& name) {
        files();
        page()->setCurrentIndex(1);
        form->control<QLineEdit>("SaveEdit")->setText(name);
        QTest::mouseClick(button("SaveButton"), Qt::LeftButton);
    }
    // Opens the path afresh on each call, so it sees the file the name leads to now, even if the
    // form still holds a descriptor on an older one.
    std::vector<std::string> namesOnDisk() {
        CaseFile f(path);
        f.openCaseFile();
        return f.readCaseNames();
    }

    TempDir dir;
    // Built from dir, so it must stay declared after it: members are initialised in the order of
    // declaration.
    std::string path = dir.file("herdcalc.dat");
    QStringList questions; // each delete asks first
    // The default lets deletes and repeated names go through; a test that wants a refusal sets it
    // to false before the click.
    bool answerYes = true;
};

// Pressing Files is enough to create the file, and it is created empty: zero bytes means no header
// and no records. The open list still has its close item, while the delete list has nothing to
// offer.
TEST_F(FilesPageTest, MissingFileIsCreatedAtFiles) {
    files();
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    EXPECT_FALSE(page()->isHidden());
    EXPECT_EQ(page()->currentIndex(), 2); // DELETE in front at the first showing
    EXPECT_EQ(items("OpenListBox"), QStringList{"CLICK TO CLOSE"});
    EXPECT_TRUE(items("DeleteListBox").isEmpty());
    EXPECT_TRUE(form->filesPage().caseFile().isOpen());
}

TEST_F(FilesPageTest, SaveThenOpen) {
    typeOver(K::NoHead, "250");
    save("Spring steers");
    EXPECT_TRUE(page()->isHidden());
    EXPECT_FALSE(form->filesPage().caseFile().isOpen());
    EXPECT_EQ(label("caselabel")->text(), "Default Screen"); // a save leaves it
    EXPECT_EQ(namesOnDisk(), std::vector<std::string>{"Spring steers"});

    // The head count is moved away from the saved 250, so that finding 250 after the open proves
    // that it came from the file. Both the spinner and the text of the box are checked, because a
    // refused text can make the two differ.
    typeOver(K::NoHead, "300");
    files();
    EXPECT_EQ(items("OpenListBox"), (QStringList{"CLICK TO CLOSE", "Spring steers"}));
    EXPECT_EQ(items("DeleteListBox"), QStringList{"Spring steers"});
    choose("OpenListBox", 1);
    EXPECT_EQ(spinner(K::NoHead)->value(), 250);
    EXPECT_EQ(edit(K::NoHead)->text(), "250");
    EXPECT_EQ(label("caselabel")->text(), "Spring steers");
    EXPECT_TRUE(page()->isHidden());
    EXPECT_TRUE(items("OpenListBox").isEmpty());
    EXPECT_FALSE(form->filesPage().caseFile().isOpen());
    EXPECT_TRUE(reports.isEmpty());
}

// Two records of one name are told apart in both lists, and opening or
// deleting acts on the record chosen.
TEST_F(FilesPageTest, TwoCasesOfOneName) {
    typeOver(K::NoHead, "111");
    save("X");
    typeOver(K::NoHead, "222");
    // The second save of one name raises a question, which the fixture answers Yes by default;
    // with No there would be just one record.
    save("X");
    typeOver(K::NoHead, "333");
    files();
    EXPECT_EQ(items("OpenListBox"), (QStringList{"CLICK TO CLOSE", "X (1)", "X (2)"}));
    EXPECT_EQ(items("DeleteListBox"), (QStringList{"X (1)", "X (2)"}));
    // Row 1 is "X (1)", the first record. The number serves only to tell the rows apart: the label
    // afterwards shows the stored name, "X".
    choose("OpenListBox", 1);
    EXPECT_EQ(spinner(K::NoHead)->value(), 111);
    EXPECT_EQ(label("caselabel")->text(), "X");
    files();
    choose("OpenListBox", 2);
    EXPECT_EQ(spinner(K::NoHead)->value(), 222);

    files();
    // Delete row 1 is "X (2)", the record with 222. The one left must hold 111; a delete that went
    // by name and took the first match would leave 222 instead.
    choose("DeleteListBox", 1);
    CaseFile f(path);
    f.openCaseFile();
    ASSERT_EQ(f.caseCount(), 1);
    EXPECT_EQ(f.readCase(0).positions.NoHead, 111);
    EXPECT_EQ(spinner(K::NoHead)->value(), 222); // the screen does not change
}

// Choosing the close item loads no case: the typed 42 stays, though "A" was saved before it was
// typed. It still ends the visit to the file, which is closed and its list emptied.
TEST_F(FilesPageTest, CloseItemMatchesNothing) {
    save("A");
    typeOver(K::NoHead, "42");
    files();
    choose("OpenListBox", 0);
    EXPECT_EQ(spinner(K::NoHead)->value(), 42);
    EXPECT_TRUE(page()->isHidden());
    EXPECT_TRUE(items("OpenListBox").isEmpty());
    EXPECT_FALSE(form->filesPage().caseFile().isOpen());
}

// An empty name writes no record and brings up the PleasenameButton notice, with page and file
// left open for another try. The notice outlasts a later successful save and is still there at the
// next showing; clicking it is what hides it.
TEST_F(FilesPageTest, PleaseNameFile) {
    files();
    page()->setCurrentIndex(1);
    QTest::mouseClick(button("SaveButton"), Qt::LeftButton);
    EXPECT_FALSE(button("PleasenameButton")->isHidden());
    EXPECT_FALSE(page()->isHidden());
    EXPECT_TRUE(form->filesPage().caseFile().isOpen());
    EXPECT_TRUE(namesOnDisk().empty());

    save("Named");
    EXPECT_EQ(namesOnDisk(), std::vector<std::string>{"Named"});
    files();
    EXPECT_EQ(page()->currentIndex(), 1); // the last tab in front stays in front
    EXPECT_FALSE(button("PleasenameButton")->isHidden());
    QTest::mouseClick(button("PleasenameButton"), Qt::LeftButton);
    EXPECT_TRUE(button("PleasenameButton")->isHidden());
}

// Unlike the close item of the open list, Button6 hides the page only. Code that runs later must
// therefore be ready to find the file still open behind a hidden page.
TEST_F(FilesPageTest, CloseTabKeepsTheFileOpen) {
    files();
    page()->setCurrentIndex(3);
    QTest::mouseClick(button("Button6"), Qt::LeftButton);
    EXPECT_TRUE(page()->isHidden());
    EXPECT_TRUE(form->filesPage().caseFile().isOpen());
}

// The name is cut, not refused: of the 40 characters typed the first 30 are stored, ending at "J",
// and the trailing ten digits are lost without a report.
TEST_F(FilesPageTest, FortyCharacterNameIsSavedAsThirty) {
    const QString name = "0123456789abcdefghijABCDEFGHIJ0123456789";
    save(name);
    files();
    EXPECT_EQ(items("DeleteListBox"), QStringList{name.left(30)});
    choose("OpenListBox", 1);
    EXPECT_EQ(label("caselabel")->text(), name.left(30));
}

// The euro sign is the telling character: Windows-1252 has it at 0x80, while Latin-1 has no euro
// sign, so a Latin-1 conversion would lose it even though both umlauts came through.
TEST_F(FilesPageTest, Windows1252NameRoundTrip) {
    save("Müller Öko-Weide €");
    files();
    EXPECT_EQ(items("DeleteListBox"), QStringList{"Müller Öko-Weide €"});
    choose("OpenListBox", 1);
    EXPECT_EQ(label("caselabel")->text(), "Müller Öko-Weide €");
}

TEST_F(FilesPageTest, OpeningACaseEqualToTheScreenRunsNoInputHandler) {
    save("Same");
    // Typed after the save, so the saved tax equals the position still in force. Loading the case
    // then moves no spinner, and nothing rewrites the refused "99" in the box.
    typeOver(K::tax, "99"); // refused: the text stands, the position does not move
    // Both spies start after the typing, so that its own text changes are not counted. One
    // recalculation is still expected, since loading a case recalculates even when no input
    // differs.
    QSignalSpy recalculations(form.get(), &TForm1::recalculated);
    QSignalSpy taxEdits(edit(K::tax), &QLineEdit::textChanged);
    files();
    choose("OpenListBox", 1);
    EXPECT_EQ(edit(K::tax)->text(), "99");
    EXPECT_EQ(taxEdits.count(), 0);
    EXPECT_EQ(recalculations.count(), 1); // loadCase's own
}

// Positions from a file can lie outside what the inputs allow, so loading has to bring them into
// range: 5000 head becomes 1000, and -7 becomes 1, which the box shows as 0.1 because adg counts
// tenths.
TEST_F(FilesPageTest, OutOfRangePositionsAreClamped) {
    TCaseRecord wild{"Wild", defaultScreen()};
    wild.positions.NoHead = 5000;
    wild.positions.adg = -7;
    {
        // The record is written through CaseFile directly, past the limits of the form. The inner
        // block ends this object's use of the file before the form opens it.
        CaseFile f(path);
        f.openCaseFile();
        f.appendCase(wild);
    }
    files();
    choose("OpenListBox", 1);
    EXPECT_EQ(spinner(K::NoHead)->value(), 1000);
    EXPECT_EQ(spinner(K::adg)->value(), 1);
    EXPECT_EQ(edit(K::adg)->text(), "0.1");
}

// A path that cannot be opened is reported, yet the page still appears with its close item.
// Choosing that item gives a second report, as there is no open file to close, and the page stays.
// The directory itself must not be removed or replaced.
TEST_F(FilesPageTest, DirectoryOfThatNameIsReported) {
    std::filesystem::create_directory(path);
    files();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].endsWith("cannot open: Is a directory.")) << reports[0].toStdString();
    EXPECT_FALSE(page()->isHidden());
    EXPECT_EQ(items("OpenListBox"), QStringList{"CLICK TO CLOSE"});
    choose("OpenListBox", 0);
    ASSERT_EQ(reports.size(), 2);
    EXPECT_TRUE(reports[1].endsWith("file not open.")) << reports[1].toStdString();
    EXPECT_FALSE(page()->isHidden());
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

// Needs no fixture, because the form is built without a path and falls back to herdcalc.dat in the
// current directory. The directory is changed before the form is built and restored after it is
// gone, which also keeps later tests from running in a removed directory.
TEST(FilesPageWorkingDirectory, DataFileLiesInTheWorkingDirectory) {
    TempDir dir;
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    {
        TForm1 form;
        form.Button5Click();
        form.filesPage().Button1Click();
    }
    std::filesystem::current_path(old);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "herdcalc.dat"));
}

// A delete asks first; No (or Escape, or closing the box) deletes nothing.
TEST_F(FilesPageTest, DeleteAsksFirst) {
    save("A");
    save("B");
    // The size is compared after the refusal, so a record dropped from the file would show even if
    // the lists were left as they were.
    const auto before = std::filesystem::file_size(path);
    answerYes = false;
    files();
    choose("DeleteListBox", 0);
    QApplication::processEvents();
    EXPECT_EQ(questions, QStringList{TForm1::applicationTitleText() +
                                     ": Delete the case \"A\" from herdcalc.dat?"});
    EXPECT_EQ(std::filesystem::file_size(path), before);
    EXPECT_FALSE(page()->isHidden());
    EXPECT_EQ(items("DeleteListBox"), (QStringList{"A", "B"}));
    EXPECT_EQ(items("OpenListBox"), (QStringList{"CLICK TO CLOSE", "A", "B"}));
    EXPECT_TRUE(nothingSelected("DeleteListBox"));
    EXPECT_TRUE(form->filesPage().caseFile().isOpen());

    // An arrow key only moves in the list; Enter on an item asks as a click does.
    list("DeleteListBox")->setFocus();
    // Arrow keys alone must leave the count of questions at 1; Enter raises it to exactly 2, so
    // one key press does not ask twice. The answer is still No here, and both cases stay.
    QTest::keyClick(list("DeleteListBox"), Qt::Key_Down);
    EXPECT_EQ(questions.size(), 1);
    QTest::keyClick(list("DeleteListBox"), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(nothingSelected("DeleteListBox"));
    EXPECT_EQ(questions.size(), 2) << questions.join("|").toStdString();
    EXPECT_EQ(namesOnDisk(), (std::vector<std::string>{"A", "B"}));

    answerYes = true;
    choose("DeleteListBox", 1);
    EXPECT_EQ(namesOnDisk(), std::vector<std::string>{"A"});
    EXPECT_TRUE(page()->isHidden());
}

TEST_F(FilesPageTest, TheQuestionBoxDefaultsToNo) {
    QString text;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    Qt::TextFormat format = Qt::AutoText;
    // The timer is set before the call because questionBox() blocks in its own event loop; the
    // timer fires inside that loop, where the box is the active modal widget. What is to be
    // checked is copied out there, since the box is closed by the time the call returns.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        text = box->text();
        defaultButton = box->standardButton(box->defaultButton());
        format = box->textFormat();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    // Uses the real question box and not the fixture's answer. Escape has to count as No, and the
    // tags in the name must reach the user as typed.
    EXPECT_FALSE(questionBox(nullptr)("Herdcalc", "Delete the case \"<b>x</b>\"?"));
    EXPECT_EQ(text, "Delete the case \"<b>x</b>\"?");
    EXPECT_EQ(defaultButton, QMessageBox::No);
    EXPECT_EQ(format, Qt::PlainText);
}

TEST_F(FilesPageTest, EnterInTheNameBoxSaves) {
    files();
    page()->setCurrentIndex(1);
    form->control<QLineEdit>("SaveEdit")->setText("Typed");
    QTest::keyClick(form->control<QLineEdit>("SaveEdit"), Qt::Key_Return);
    EXPECT_EQ(namesOnDisk(), std::vector<std::string>{"Typed"});
    EXPECT_TRUE(page()->isHidden());
}

// While the page is shown no piece of a result row shows beside or under it.
TEST_F(FilesPageTest, PageCoversTheResultRows) {
    // geometry() is relative to a widget's parent, so contains() compares like with like only
    // while the cover and the result labels have the same parent.
    QWidget* cover = form->control<QWidget>("FilesPageCover");
    EXPECT_TRUE(cover->isHidden());
    files();
    EXPECT_FALSE(cover->isHidden());
    QRect covered = cover->geometry();
    for (const ResultSpec& result : resultTable()) {
        for (const QString& name :
             {QString::fromUtf8(result.captionLabel.data(), result.captionLabel.size()),
              QString::fromUtf8(result.name.data(), result.name.size()) + "Label"}) {
            const QWidget* w = form->control<QWidget>(name);
            EXPECT_TRUE(covered.contains(w->geometry())) << name.toStdString();
        }
    }
    QTest::mouseClick(button("Button6"), Qt::LeftButton);
    EXPECT_TRUE(cover->isHidden());
}

// A name is shown as it is, never as markup.
TEST_F(FilesPageTest, NamesAreShownAsPlainText) {
    save("<h1><u>BIG</u></h1>");
    files();
    choose("OpenListBox", 1);
    EXPECT_EQ(label("caselabel")->text(), "<h1><u>BIG</u></h1>");
    EXPECT_EQ(label("caselabel")->textFormat(), Qt::PlainText);
}

// Another program deletes herdcalc.dat after "Files": the save goes to the
// file the name names then, not to the unlinked one.
TEST_F(FilesPageTest, SaveAfterTheFileWasDeletedReachesTheNamedFile) {
    save("Old");
    files();
    // On a POSIX system an open descriptor survives the removal of the name, so a write to it
    // would succeed and then vanish. "Old" went with the removed file, which is why "Kept" is the
    // sole name expected.
    std::filesystem::remove(path);
    page()->setCurrentIndex(1);
    form->control<QLineEdit>("SaveEdit")->setText("Kept");
    QTest::mouseClick(button("SaveButton"), Qt::LeftButton);
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(namesOnDisk(), std::vector<std::string>{"Kept"});
}

} // namespace herdcalc

namespace herdcalc {

// Another program wrote herdcalc.dat and holds it locked: "Files" and
// "Save" wait a short while, then say so and change nothing. While they
// wait the window shows that it waits and goes on with its events.
TEST_F(FilesPageTest, AFileLockedByAnotherProgramIsReported) {
    save("A");
    {
        std::ofstream out(path, std::ios::binary | std::ios::app);
        // A whole encoded record is appended without CaseFile, as a foreign program would do it.
        // The size is taken after this, so the later comparison covers that record too.
        const RecordBytes bytes = encodeCase({"Other", defaultScreen()});
        out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    const auto before = std::filesystem::file_size(path);
    ForeignLock lock(path);
    ASSERT_TRUE(lock.held());
    // Shortens the wait so that the two locked attempts below take little time. It must still be
    // well above the 10 ms tick, or no tick might fall within the wait.
    form->filesPage().caseFile().setLockWait(std::chrono::milliseconds(300));
    int ticks = 0;
    bool waitShown = false;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        ++ticks;
        // Kept with |= because the dialog exists only during the wait: a later tick that finds
        // none must not undo an earlier sighting.
        waitShown |= form->findChild<QWidget*>("fileWaitDialog") != nullptr;
    });
    tick.start(10);

    files();
    EXPECT_EQ(reports, QStringList{"herdcalc.dat is in use by another program; try again."});
    EXPECT_GT(ticks, 0) << "the window stood still while it waited";
    EXPECT_TRUE(waitShown);
    EXPECT_EQ(form->findChild<QWidget*>("fileWaitDialog"), nullptr); // gone with the wait
    EXPECT_EQ(items("OpenListBox"), QStringList{"CLICK TO CLOSE"});
    EXPECT_TRUE(items("DeleteListBox").isEmpty());
    page()->setCurrentIndex(1);
    form->control<QLineEdit>("SaveEdit")->setText("B");
    QTest::mouseClick(button("SaveButton"), Qt::LeftButton);
    EXPECT_EQ(reports.size(), 2);
    EXPECT_EQ(reports.back(), "herdcalc.dat is in use by another program; try again.");
    EXPECT_FALSE(page()->isHidden());
    EXPECT_EQ(std::filesystem::file_size(path), before);

    // The page kept the name "B" through the failed save, so pressing the button again is enough.
    // The order of the names shows that the new record went to the end, behind the foreign one.
    lock.release();
    QTest::mouseClick(button("SaveButton"), Qt::LeftButton);
    EXPECT_EQ(namesOnDisk(), (std::vector<std::string>{"A", "Other", "B"}));
}

} // namespace herdcalc

namespace herdcalc {

// A save while a box shows a text the results do not use says which values
// go into the file; No saves nothing and leaves the page as it is.
TEST_F(FilesPageTest, SaveAsksWhenABoxIsNotInForce) {
    typeOver(K::purchPrice, "2.65"); // refused: the results use 0.90
    files();
    page()->setCurrentIndex(1);
    form->control<QLineEdit>("SaveEdit")->setText("Priced");
    answerYes = false;
    QTest::mouseClick(button("SaveButton"), Qt::LeftButton);
    EXPECT_EQ(questions, QStringList{TForm1::applicationTitleText() +
                                     ": The case will be saved with the values the results use: "
                                     "Purchase price 0.90 (the box shows \"2.65\"). Save it?"});
    EXPECT_TRUE(namesOnDisk().empty());
    EXPECT_FALSE(page()->isHidden());
    EXPECT_EQ(form->control<QLineEdit>("SaveEdit")->text(), "Priced");

    // With two boxes not in force the question changes its layout: each value gets its own line,
    // where a single one stays within the sentence.
    typeOver(K::PurchShrink, "12");
    questions.clear();
    QTest::mouseClick(button("SaveButton"), Qt::LeftButton);
    EXPECT_EQ(questions, QStringList{TForm1::applicationTitleText() +
                                     ": The case will be saved with the values the results use:\n"
                                     "Purchase price 0.90 (the box shows \"2.65\")\n"
                                     "Purchase shrink 2.5 (the box shows \"12\")\nSave it?"});

    answerYes = true;
    QTest::mouseClick(button("SaveButton"), Qt::LeftButton);
    EXPECT_TRUE(page()->isHidden());
    CaseFile f(path);
    f.openCaseFile();
    // The stored positions are those the question named, in their smaller units: 0.90 is kept as
    // 90 and 2.5 as 25. Neither 2.65 nor 12 reaches the file.
    EXPECT_EQ(f.readCase(0).positions.purchPrice, 90);
    EXPECT_EQ(f.readCase(0).positions.PurchShrink, 25);
}

// A name already in the file is saved again only when the user says so.
TEST_F(FilesPageTest, SaveAsksBeforeASecondCaseOfOneName) {
    save("Steers");
    EXPECT_TRUE(questions.isEmpty());
    answerYes = false;
    save("Steers");
    EXPECT_EQ(questions, QStringList{TForm1::applicationTitleText() +
                                     ": herdcalc.dat already holds a case named \"Steers\". Save "
                                     "another case of that name?"});
    EXPECT_EQ(namesOnDisk(), std::vector<std::string>{"Steers"});
    EXPECT_FALSE(page()->isHidden());
    answerYes = true;
    // The refused save left the page open with the name in the box, so the button is pressed
    // directly and the same question is now answered Yes.
    QTest::mouseClick(button("SaveButton"), Qt::LeftButton);
    EXPECT_EQ(namesOnDisk(), (std::vector<std::string>{"Steers", "Steers"}));
}

// The page by keyboard alone: Space on "Files" opens it with the focus in
// it, Tab goes round the page only, Ctrl+Tab changes the tab, arrows move
// in a list without acting, Enter acts, Escape closes.
TEST_F(FilesPageTest, ThePageByKeyboardAlone) {
    save("A");
    save("B");
    // Keyboard focus is tracked only in an active window; without this the focusWidget() checks
    // below would have nothing to go by.
    activate();
    QWidget* filesButton = button("Button1");
    filesButton->setFocus();
    QTest::keyClick(filesButton, Qt::Key_Space);
    ASSERT_FALSE(page()->isHidden());
    EXPECT_EQ(page()->currentIndex(), 1); // the SAVE tab, last in front
    EXPECT_EQ(QApplication::focusWidget(), form->control<QLineEdit>("SaveEdit"));

    for (int k = 0; k < 8; ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(page()->isAncestorOf(QApplication::focusWidget()))
            << "Tab " << k << " left the page for "
            << QApplication::focusWidget()->objectName().toStdString();
    }

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(page()->currentIndex(), 2);
    EXPECT_EQ(QApplication::focusWidget(), list("DeleteListBox"));
    // Two more steps lead from tab 2 over 3 and round to 0; the step back from 0 then wraps to 3.
    // Each change has to put the focus on that tab's own control, or the next key would go to a
    // hidden one.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(page()->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), list("OpenListBox"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                    Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(page()->currentIndex(), 3);
    EXPECT_EQ(QApplication::focusWidget(), button("Button6"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);

    // OPEN: two steps down reach "B" without opening anything; Enter opens it.
    typeOver(K::NoHead, "7");
    list("OpenListBox")->setFocus();
    // Row 0 is the close item and row 1 is "A", so two steps end on "B". The head count of 7 still
    // standing before Enter shows that passing over "A" loaded nothing.
    QTest::keyClick(list("OpenListBox"), Qt::Key_Down);
    QTest::keyClick(list("OpenListBox"), Qt::Key_Down);
    EXPECT_FALSE(page()->isHidden());
    EXPECT_EQ(spinner(K::NoHead)->value(), 7);
    QTest::keyClick(list("OpenListBox"), Qt::Key_Return);
    EXPECT_TRUE(page()->isHidden());
    EXPECT_EQ(label("caselabel")->text(), "B");
    EXPECT_EQ(QApplication::focusWidget(), filesButton);

    // SAVE by keys: Space opens, a name, Enter saves; Escape closes the page.
    QTest::keyClick(filesButton, Qt::Key_Space);
    // The page comes back on OPEN, the tab last in front, so one step reaches SAVE. The name box
    // last held "B", yet the record must be named exactly "C": typing may not add to the old name.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(QApplication::focusWidget(), form->control<QLineEdit>("SaveEdit"));
    QTest::keyClicks(QApplication::focusWidget(), "C");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(namesOnDisk(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(QApplication::focusWidget(), filesButton);
    QTest::keyClick(filesButton, Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(page()->isHidden());
    EXPECT_TRUE(reports.isEmpty()) << reports.join('|').toStdString();
}

} // namespace herdcalc

namespace herdcalc {

// A save into a file of more records than the lists can show searches the
// whole file for the name first: its notice offers Cancel, which stops the
// search and leaves the file exactly as it was, without a word of error.
TEST_F(FilesPageTest, ALongSearchBeforeASaveCanBeCancelled) {
    // Just past the listing limit, so the lists cannot settle whether the name is taken and the
    // save has to go through the records itself.
    constexpr RecordNumber kCount = kMaxListedCases + 2;
    {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0666);
        ASSERT_GE(fd, 0);
        // ftruncate() sets the length without writing data: the records read as zeros and take up
        // next to no disk space.
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(kCount * kRecordSize)), 0); // sparse
        ::close(fd);
    }
    files(); // the lists refuse so many records, and say so
    // Drops the report about the number of records, so that the check at the end sees only what
    // the cancelled save adds.
    reports.clear();
    page()->setCurrentIndex(1);
    form->control<QLineEdit>("SaveEdit")->setText("New");
    bool offered = false;
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, form.get(), [&] {
        auto* notice = form->findChild<QProgressDialog*>("fileWaitDialog");
        // The notice may not exist yet, or not be on screen, at the first ticks, so the timer
        // simply tries again 50 ms later. The click on Save below does not return until the search
        // ends, so Cancel can only be pressed from a timer running in the meantime.
        if (!notice || !notice->isVisible()) return;
        for (QPushButton* button : notice->findChildren<QPushButton*>())
            if (button->text() == "Cancel") {
                offered = true;
                QTest::mouseClick(button, Qt::LeftButton);
            }
    });
    cancel.start(50);
    QTest::mouseClick(button("SaveButton"), Qt::LeftButton);
    EXPECT_TRUE(offered);
    EXPECT_EQ(std::filesystem::file_size(path), kCount * kRecordSize);
    EXPECT_TRUE(reports.isEmpty()) << reports.join('|').toStdString();
    EXPECT_FALSE(page()->isHidden()); // nothing saved: the page stays
}

} // namespace herdcalc
