#include "filespage.h"
#include "formfixture.h"
#include "tempdir.h"

#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QTabWidget>
#include <QTimer>
#include <fstream>
#include <unistd.h>

namespace herdcalc {

using K = InputKey;

class FilesPageTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        form = std::make_unique<TForm1>(nullptr, path);
        form->setRegionalSettings(TRegionalSettings::usEnglish());
        form->setErrorReporter([this](const QString&, const QString& text) { reports << text; });
        form->filesPage().setQuestion([this](const QString& title, const QString& text) {
            questions << title + ": " + text;
            return answerYes;
        });
        form->show();
        leaveSplash();
    }

    QTabWidget* page() const { return form->control<QTabWidget>("FilesPageControl"); }
    QListWidget* list(const char* name) const { return form->control<QListWidget>(name); }
    QStringList items(const char* name) const {
        QStringList out;
        for (int i = 0; i < list(name)->count(); ++i)
            out << list(name)->item(i)->text();
        return out;
    }
    void files() { QTest::mouseClick(button("Button1"), Qt::LeftButton); }
    void choose(const char* listName, int row) {
        QListWidget* l = list(listName);
        page()->setCurrentWidget(l->parentWidget());
        const QRect r = l->visualItemRect(l->item(row));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, r.center());
    }
    void save(const QString& name) {
        files();
        page()->setCurrentIndex(1);
        form->control<QLineEdit>("SaveEdit")->setText(name);
        QTest::mouseClick(button("SaveButton"), Qt::LeftButton);
    }
    std::vector<std::string> namesOnDisk() {
        CaseFile f(path);
        f.openCaseFile();
        return f.readCaseNames();
    }

    TempDir dir;
    std::string path = dir.file("herdcalc.dat");
    QStringList questions; // each delete asks first
    bool answerYes = true;
};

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

TEST_F(FilesPageTest, TwoCasesOfOneName) {
    typeOver(K::NoHead, "111");
    save("X");
    typeOver(K::NoHead, "222");
    save("X");
    typeOver(K::NoHead, "333");
    files();
    choose("OpenListBox", 1); // either entry: the later record wins
    EXPECT_EQ(spinner(K::NoHead)->value(), 222);

    files();
    choose("DeleteListBox", 1); // either entry: the first record goes
    CaseFile f(path);
    f.openCaseFile();
    ASSERT_EQ(f.caseCount(), 1);
    EXPECT_EQ(f.readCase(0).positions.NoHead, 222);
    EXPECT_EQ(spinner(K::NoHead)->value(), 222); // the screen does not change
}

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

TEST_F(FilesPageTest, CloseTabKeepsTheFileOpen) {
    files();
    page()->setCurrentIndex(3);
    QTest::mouseClick(button("Button6"), Qt::LeftButton);
    EXPECT_TRUE(page()->isHidden());
    EXPECT_TRUE(form->filesPage().caseFile().isOpen());
}

TEST_F(FilesPageTest, FortyCharacterNameIsSavedAsThirty) {
    const QString name = "0123456789abcdefghijABCDEFGHIJ0123456789";
    save(name);
    files();
    EXPECT_EQ(items("DeleteListBox"), QStringList{name.left(30)});
    choose("OpenListBox", 1);
    EXPECT_EQ(label("caselabel")->text(), name.left(30));
}

TEST_F(FilesPageTest, Windows1252NameRoundTrip) {
    save("Müller Öko-Weide €");
    files();
    EXPECT_EQ(items("DeleteListBox"), QStringList{"Müller Öko-Weide €"});
    choose("OpenListBox", 1);
    EXPECT_EQ(label("caselabel")->text(), "Müller Öko-Weide €");
}

TEST_F(FilesPageTest, OpeningACaseEqualToTheScreenRunsNoInputHandler) {
    save("Same");
    typeOver(K::tax, "99"); // refused: the text stands, the position does not move
    QSignalSpy recalculations(form.get(), &TForm1::recalculated);
    QSignalSpy taxEdits(edit(K::tax), &QLineEdit::textChanged);
    files();
    choose("OpenListBox", 1);
    EXPECT_EQ(edit(K::tax)->text(), "99");
    EXPECT_EQ(taxEdits.count(), 0);
    EXPECT_EQ(recalculations.count(), 1); // loadCase's own
}

TEST_F(FilesPageTest, OutOfRangePositionsAreClamped) {
    TCaseRecord wild{"Wild", defaultScreen()};
    wild.positions.NoHead = 5000;
    wild.positions.adg = -7;
    {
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
    EXPECT_TRUE(list("DeleteListBox")->selectedItems().isEmpty());
    EXPECT_TRUE(form->filesPage().caseFile().isOpen());

    // An arrow key in the list asks as well.
    list("DeleteListBox")->setFocus();
    QTest::keyClick(list("DeleteListBox"), Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_TRUE(list("DeleteListBox")->selectedItems().isEmpty());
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
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        text = box->text();
        defaultButton = box->standardButton(box->defaultButton());
        format = box->textFormat();
        QTest::keyClick(box, Qt::Key_Escape);
    });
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
    std::filesystem::remove(path);
    page()->setCurrentIndex(1);
    form->control<QLineEdit>("SaveEdit")->setText("Kept");
    QTest::mouseClick(button("SaveButton"), Qt::LeftButton);
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(namesOnDisk(), std::vector<std::string>{"Kept"});
}

} // namespace herdcalc
