#include "analysiswindow.h"
#include "casefile.h"
#include "caselistingstore.h"
#include "commandoutput.h"
#include "comparetab.h"
#include "filespage.h"
#include "formfixture.h"
#include "otherprocess.h"
#include "palette.h"
#include "printing.h"
#include "regional.h"
#include "tempdir.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QListView>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace herdcalc {

using K = InputKey;

namespace {

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TCaseRecord fixtureCase(const std::string& name, K key, int32_t position) {
    TCaseRecord record{name, defaultScreen()};
    record.positions[key] = position;
    return record;
}

} // namespace

// A case file with two cases of one name, a name of more than 30 bytes and
// a fragment at its end; the Analysis window open on its Compare tab.
class CompareTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        {
            std::ofstream out(path, std::ios::binary);
            for (const TCaseRecord& record :
                 {fixtureCase("Spring", K::NoHead, 100), fixtureCase("Dry year", K::sellPrice, 60),
                  fixtureCase("Dry year", K::NoDays, 150),
                  fixtureCase("A name well past thirty bytes long", K::adg, 25)}) {
                const RecordBytes bytes = encodeCase(record);
                out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            }
            out.write("fragment..", 10);
        }
        openWindow(path);
        leaveSplash();
        form->analysisButtonClick();
        window = form->analysisWindow();
        window->setErrorReporter(
            [this](const QString&, const QString& text) { saveReports << text; });
        window->setSaveFileChooser(
            [this](QWidget*, const QString&, const QString& suggested, const QString&) {
                suggestions << suggested;
                return savePath;
            });
        window->findChild<QTabWidget*>("analysisTabs")->setCurrentWidget(&compare());
        compare().waitForReading();
    }
    CompareTab& compare() { return window->compare(); }
    const CompareModel& model() { return compare().model(); }
    void settle() { QApplication::processEvents(); }

    TempDir dir;
    std::string path = dir.file("herdcalc.dat");
    AnalysisWindow* window = nullptr;
    QStringList saveReports;
    QStringList suggestions;
};

TEST_F(CompareTest, ListsTheFileAsTheFilesPageReadsIt) {
    EXPECT_EQ(compare().listedCases(),
              (QStringList{"On screen", "Spring", "Dry year (1)", "Dry year (2)",
                           "A name well past thirty bytes "})); // its first 30 bytes
    EXPECT_EQ(compare().status(), "4 saved cases in herdcalc.dat.");
}

// Reading for the comparison leaves the file as it was, to the byte and the
// modification time, also while the Files page holds it open.
TEST_F(CompareTest, ReadingNeverChangesTheFile) {
    form->filesPage().Button1Click(); // the Files page opens it for writing
    const std::string before = fileText(path);
    const auto modified = std::filesystem::last_write_time(path);
    QTest::mouseClick(window->findChild<QPushButton*>("compareRefresh"), Qt::LeftButton);
    compare().waitForReading();
    compare().choose({1, 2, 3});
    EXPECT_EQ(model().columnCount(), 3);
    EXPECT_EQ(fileText(path), before);
    EXPECT_EQ(std::filesystem::last_write_time(path), modified);
    EXPECT_TRUE(form->filesPage().caseFile().isOpen());
}

TEST(CompareWithoutAFile, SaysSoAndMakesNone) {
    TempDir dir;
    const std::string path = dir.file("herdcalc.dat");
    TForm1 form(nullptr, path);
    form.Button5Click();
    form.analysisButtonClick();
    form.analysisWindow()->compare().readCases();
    form.analysisWindow()->compare().waitForReading();
    EXPECT_EQ(form.analysisWindow()->compare().listedCases(), QStringList{"On screen"});
    EXPECT_EQ(form.analysisWindow()->compare().status(),
              "There is no herdcalc.dat in this folder yet: no case has been saved.");
    EXPECT_FALSE(std::filesystem::exists(path));
}

// The first chosen is the reference; differing cells are highlighted and
// results carry their difference.
TEST_F(CompareTest, ComparesAgainstTheFirstChosen) {
    compare().choose({2, 0});
    ASSERT_EQ(model().columnCount(), 2);
    EXPECT_EQ(model().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              "Dry year (1)\n(reference)");
    EXPECT_EQ(model().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              "On screen: Default Screen");
    const int sellRow = int(K::sellPrice);
    const int netRow = kInputCount + 8;
    EXPECT_EQ(model().cellText(sellRow, 0), "0.6");
    EXPECT_EQ(model().cellText(sellRow, 1), "0.8");
    EXPECT_TRUE(model().differs(sellRow, 1));
    EXPECT_FALSE(model().differs(int(K::NoHead), 1));
    EXPECT_EQ(model().cellText(netRow, 0), "($53.58)");
    EXPECT_EQ(model().cellText(netRow, 1), "$57.10 [+$110.68]");
    EXPECT_EQ(model().rowCount(), kInputCount + kResultCount + 4);
    EXPECT_EQ(model().rowCaption(kInputCount + kResultCount),
              "Return on cost for the days on pasture, %");
}

// The CSV holds plain numbers only, whatever the regional settings; the
// texts as shown go to Copy.
TEST_F(CompareTest, CsvInUsAndGermanSettings) {
    compare().choose({2, 0});
    const QStringList us = compare().csv().split("\r\n");
    EXPECT_TRUE(us[0].startsWith("Compared on ")) << us[0].toStdString();
    EXPECT_EQ(us[1], "Item,Dry year (1),On screen: Default Screen");
    EXPECT_EQ(us[2 + int(K::sellPrice)], "\"Expected selling price, $/lb.\",0.6,0.8");
    EXPECT_EQ(us[2 + kInputCount + 8], "Net return (loss) per head,-53.58,57.10");
    EXPECT_EQ(us[2 + kInputCount + 9], "Total net return (loss),-5357.99,5709.85");
    EXPECT_EQ(us[2 + kInputCount + kResultCount + 2],
              "\"Capital borrowed for the season, $\",36850.00,36850.00");

    form->setRegionalSettings(regionalSettingsOf("de_DE.UTF-8"));
    press(K::vet, Qt::Key_Right);
    press(K::vet, Qt::Key_Left);
    settle();
    const QStringList de = compare().csv().split("\r\n");
    EXPECT_EQ(de.mid(1), us.mid(1));
    EXPECT_EQ(model().cellText(kInputCount + 8, 1), "57,10 € [+110,68 €]");
    EXPECT_EQ(model().cellText(kInputCount + 8, 0), "-53,58 €");
}

TEST_F(CompareTest, OpenOnScreenPutsTheRecordThroughTheSpinners) {
    const std::string before = fileText(path);
    compare().choose({3});
    auto* list = window->findChild<QListView*>("compareCases");
    list->selectionModel()->setCurrentIndex(list->model()->index(3, 0),
                                            QItemSelectionModel::NoUpdate);
    QSignalSpy recalculations(form.get(), &TForm1::recalculated);
    QTest::mouseClick(window->findChild<QPushButton*>("compareOpen"), Qt::LeftButton);
    EXPECT_EQ(spinner(K::NoDays)->value(), 150);
    EXPECT_EQ(edit(K::NoDays)->text(), "150");
    EXPECT_EQ(label("caselabel")->text(), "Dry year");
    EXPECT_EQ(recalculations.count(), 3); // the spinner's two and loadCase's own
    EXPECT_EQ(fileText(path), before);
}

TEST_F(CompareTest, CopyAndPrint) {
    compare().choose({1, 3});
    compare().copyTable();
    const QStringList copied = QApplication::clipboard()->text().split('\n');
    EXPECT_EQ(copied[0], "\tSpring (reference)\tDry year (2)");
    EXPECT_EQ(copied[1 + int(K::NoDays)], "Number of days on pasture\t120\t150");

    savePath = QString::fromStdString(dir.file("comparison.pdf"));
    window->setPrintDialog([this](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(savePath);
        return true;
    });
    QTest::mouseClick(window->findChild<QPushButton*>("comparePrint"), Qt::LeftButton);
    const std::string text = commandOutput("pdftotext '" + savePath.toStdString() + "' -");
    EXPECT_NE(text.find("HerdCalc - Compare: Default Screen"), std::string::npos) << text;
    EXPECT_NE(text.find("Dry year (2)"), std::string::npos) << text;
    const std::string info = commandOutput("pdfinfo '" + savePath.toStdString() + "'");
    double width = 0, height = 0;
    const size_t size = info.find("Page size:");
    ASSERT_NE(size, std::string::npos) << info;
    std::sscanf(info.c_str() + size, "Page size: %lf x %lf", &width, &height);
    EXPECT_GT(width, height) << info; // landscape
}

// "Report as PDF" is the very page Print draws: same text from pdftotext.
TEST_F(CompareTest, ReportAsPdfIsThePrintedPage) {
    const std::string printed = dir.file("printed.pdf");
    form->setPrintTarget(std::make_unique<QtPrintTarget>(form.get(), [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(printed));
        return true;
    }));
    form->Button2Click();
    savePath = QString::fromStdString(dir.file("report.pdf"));
    window->saveReportPdf();
    ASSERT_TRUE(saveReports.isEmpty()) << saveReports.join('|').toStdString();
    EXPECT_TRUE(suggestions.value(0).endsWith("/Default Screen.pdf"));
    const std::string expected = commandOutput("pdftotext -layout '" + printed + "' -");
    EXPECT_NE(expected.find("HERDCALC - DATA AND RESULTS"), std::string::npos);
    EXPECT_EQ(commandOutput("pdftotext -layout '" + savePath.toStdString() + "' -"), expected);
    EXPECT_NE(
        commandOutput("pdfinfo '" + savePath.toStdString() + "'").find("HerdCalc - Default Screen"),
        std::string::npos);

    // Not while an input is not in force, as for Print.
    typeOver(K::NoHead, "5000");
    suggestions.clear();
    window->saveReportPdf();
    ASSERT_EQ(saveReports.size(), 1);
    EXPECT_TRUE(saveReports[0].startsWith("Number of head is invalid: \"5000\""));
    EXPECT_TRUE(suggestions.isEmpty()); // no file asked for
}

TEST_F(CompareTest, CaseAsCsvAndAFailingSave) {
    savePath = QString::fromStdString(dir.file("case.csv"));
    window->saveCaseCsv();
    const QStringList lines =
        QString::fromStdString(fileText(savePath.toStdString())).split("\r\n");
    EXPECT_TRUE(lines[0].startsWith("\"Default Screen, ")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "Item,Value,Unit");
    EXPECT_EQ(lines[2], "Total number of head intended to pasture,100,head");
    EXPECT_EQ(lines[5], "\"Expected shrink at time of purchase, %\",2.5,%");
    EXPECT_EQ(lines[24], "Computed sales wt  (per head with shrink),576,lb per head");
    EXPECT_EQ(lines[33], "Total net return (loss),5709.85,$");
    EXPECT_EQ(lines.size(), 35);

    savePath = QString::fromStdString(dir.file("no such folder/report.pdf"));
    window->saveReportPdf();
    savePath = QString::fromStdString(dir.file("no such folder/case.csv"));
    window->saveCaseCsv();
    ASSERT_EQ(saveReports.size(), 2);
    EXPECT_TRUE(saveReports[0].startsWith(
        QString::fromStdString(dir.file("no such folder/report.pdf")) + " was not saved: "))
        << saveReports[0].toStdString();
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "no such folder"));

    // A read-only folder (root writes anywhere: the folder is made immutable).
    const std::string locked = dir.file("locked");
    std::filesystem::create_directory(locked);
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::owner_exec);
    if (geteuid() == 0 && std::system(("chattr +i '" + locked + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "no way to make a folder read-only for root here";
    savePath = QString::fromStdString(locked + "/case.csv");
    window->saveCaseCsv();
    if (geteuid() == 0) std::system(("chattr -i '" + locked + "'").c_str());
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    ASSERT_EQ(saveReports.size(), 3);
    EXPECT_TRUE(saveReports[2].startsWith(savePath + " was not saved: "))
        << saveReports[2].toStdString();
    EXPECT_TRUE(std::filesystem::is_empty(locked));
}

} // namespace herdcalc

namespace herdcalc {

// A difference is that of the figures as shown: 518 against 576 is -58,
// although the exact weights differ by 58.85.
TEST(CompareModelDifference, DifferencesAddUpOnScreen) {
    TInputSet slow = defaultScreen();
    slow.adg = 15;
    slow.sellPrice = 70;
    CompareModel model;
    model.setCases({{"A", defaultScreen()}, {"B", slow}}, TRegionalSettings::usEnglish());
    EXPECT_EQ(model.cellText(kInputCount, 1), "518 [-58]");
}

} // namespace herdcalc

namespace herdcalc {

// A record another program wrote outside the ranges is figured as the
// budget takes it (0 head is 1 head, a price of 2.00 is 1.50, for every
// figure of its column) and shows its inputs as stored, marked with what
// the figures take: on screen, in the CSV and on the page alike.
TEST_F(CompareTest, RecordsOutsideTheRangesAreFiguredInRangeAndShownAsStored) {
    TInputSet wild = defaultScreen();
    wild.NoHead = 0;
    wild.sellPrice = 200;
    TInputSet tame = defaultScreen();
    tame.NoHead = 1;
    tame.sellPrice = 150;
    CompareModel model;
    model.setCases({{"Wild", wild}, {"Tame", tame}}, TRegionalSettings::usEnglish());
    for (int row = kInputCount; row < model.rowCount(); ++row)
        EXPECT_FALSE(model.differs(row, 1)) << model.rowCaption(row).toStdString();
    const int capital = kInputCount + kResultCount + 2;
    EXPECT_EQ(model.cellText(capital, 0), "$368.50");
    EXPECT_EQ(model.cellText(int(K::NoHead), 0), "0");
    EXPECT_EQ(model.cellText(int(K::sellPrice), 0), "2");
    EXPECT_EQ(model.beyondRanges(int(K::NoHead), 0),
              "Beyond the designed ranges: the figures take 1.");
    EXPECT_EQ(model.beyondRanges(int(K::sellPrice), 0),
              "Beyond the designed ranges: the figures take 1.5.");
    EXPECT_TRUE(model.beyondRanges(int(K::sellPrice), 1).isEmpty());
    EXPECT_EQ(model.index(int(K::sellPrice), 0).data(Qt::BackgroundRole).value<QColor>(),
              kPalette.problemBase);
    const QString csv = model.toCsv("x");
    EXPECT_TRUE(csv.contains("\r\n\"Expected selling price, $/lb.\",2,1.5\r\n"))
        << csv.toStdString();
    EXPECT_TRUE(
        csv.contains("\r\nStored beyond the ranges in force,Input,Stored,The figures take\r\n"
                     "Wild,Total number of head intended to pasture,0,1\r\n"))
        << csv.toStdString();

    // Under today's ranges a price of 2.00 is in range: not marked.
    model.setCases({{"Wild", wild}, {"Tame", tame}}, TRegionalSettings::usEnglish(), Ranges::Today);
    EXPECT_TRUE(model.beyondRanges(int(K::sellPrice), 0).isEmpty());
    EXPECT_FALSE(model.beyondRanges(int(K::NoHead), 0).isEmpty());
}

// The lender's figures of the Default Screen, and differences of
// percentages in points.
TEST_F(CompareTest, LenderFiguresAndPoints) {
    compare().choose({0, 2});
    const int lender = kInputCount + kResultCount;
    EXPECT_EQ(model().rowCaption(lender + 1), "Return on cost per year (x 365 / days), %");
    EXPECT_EQ(model().rowCaption(lender + 2), "Capital borrowed for the season, $");
    EXPECT_EQ(model().cellText(lender, 0), "14.13 %");
    EXPECT_EQ(model().cellText(lender + 1, 0), "42.98 %");
    EXPECT_EQ(model().cellText(lender + 2, 0), "$36,850.00");
    EXPECT_EQ(model().cellText(lender + 3, 0), "$0.10");
    EXPECT_TRUE(model().cellText(lender, 1).endsWith(" pts]"))
        << model().cellText(lender, 1).toStdString();
    EXPECT_TRUE(model().cellText(lender, 1).contains("[-"))
        << model().cellText(lender, 1).toStdString();
    // A negative money difference takes the regional negative form, as the value does.
    EXPECT_EQ(model().cellText(kInputCount + 8, 1), "($53.58) [($110.68)]");
}

// The choice stays when the tab is left and shown again and across a
// refresh; a chosen case that is gone is dropped with a line saying so.
TEST_F(CompareTest, TheChoiceStaysAndFollowsTheFile) {
    EXPECT_EQ(model().columnCount(), 1); // "On screen", chosen at the first showing
    compare().choose({3, 1});
    auto* tabs = window->findChild<QTabWidget*>("analysisTabs");
    QSignalSpy reread(compare().findChild<QListView*>("compareCases")->model(),
                      &QAbstractItemModel::modelReset);
    tabs->setCurrentIndex(0);
    tabs->setCurrentWidget(&compare());
    EXPECT_EQ(reread.count(), 0); // the file did not change: not read again
    EXPECT_EQ(model().columnCount(), 2);
    EXPECT_EQ(model().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              "Dry year (2)\n(reference)");

    // The Files page deletes "Spring": the list follows, the choice stays
    // by name and place, the status states what the file holds.
    form->filesPage().setQuestion([](const QString&, const QString&) { return true; });
    form->filesPage().Button1Click();
    form->filesPage().DeleteListBoxClick(0);
    EXPECT_EQ(compare().listedCases(), (QStringList{"On screen", "Dry year (1)", "Dry year (2)",
                                                    "A name well past thirty bytes "}));
    EXPECT_EQ(compare().status(), "3 saved cases in herdcalc.dat. \"Spring\" is no longer in "
                                  "herdcalc.dat and is not compared.");
    ASSERT_EQ(model().columnCount(), 1);
    EXPECT_EQ(model().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              "Dry year (2)\n(reference)");

    // Another program appends a case: the list follows by itself.
    {
        std::ofstream out(path, std::ios::binary | std::ios::app);
        const RecordBytes bytes = encodeCase(fixtureCase("Late", K::NoHead, 5));
        out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return compare().listedCases().size() == 5; }, 5000))
        << compare().listedCases().join('|').toStdString();
    EXPECT_EQ(compare().status(), "4 saved cases in herdcalc.dat.");
    EXPECT_EQ(model().columnCount(), 1);
}

// A reading that fails keeps the list and the cases chosen, and says why;
// only a reading that succeeds may drop a case. Once the file can be read
// again the choice is still there.
TEST_F(CompareTest, AFailedReadingKeepsTheListAndTheChoice) {
    compare().choose({1, 2});
    const QStringList listed = compare().listedCases();
    ASSERT_EQ(model().columnCount(), 2);
    form->filesPage().cases().setLockWait(std::chrono::milliseconds(100));
    auto refresh = [&] {
        QTest::mouseClick(window->findChild<QPushButton*>("compareRefresh"), Qt::LeftButton);
        compare().waitForReading();
    };
    auto unchanged = [&](const char* what) {
        EXPECT_EQ(compare().listedCases(), listed) << what;
        EXPECT_EQ(model().columnCount(), 2) << what;
        EXPECT_EQ(model().columnTitle(0), "Spring (reference)") << what;
    };
    {
        ForeignLock lock(path);
        ASSERT_TRUE(lock.held());
        refresh();
        EXPECT_EQ(compare().status(),
                  "herdcalc.dat is in use by another program; the list was not read again.");
        unchanged("locked");
    }
    refresh();
    EXPECT_EQ(compare().status(), "4 saved cases in herdcalc.dat.");
    unchanged("after the lock");

    std::filesystem::rename(path, path + ".away");
    std::filesystem::create_directory(path);
    refresh();
    EXPECT_EQ(compare().status(),
              QString::fromStdString(path) +
                  ": cannot open: Is a directory; the list was not read again.");
    unchanged("a folder of that name");
    std::filesystem::remove(path);
    std::filesystem::rename(path + ".away", path);
    refresh();
    unchanged("the file back");
}

// The list is read only while Compare shows; another program's appending
// is read from the old end of the file (rows put in, not a new list), and
// a steady writer holds the reading back two seconds at most.
TEST_F(CompareTest, ReadsOnlyWhatAndWhenItMust) {
    CaseListingStore& cases = form->filesPage().cases();
    auto* tabs = window->findChild<QTabWidget*>("analysisTabs");
    auto append = [this](const std::string& name) {
        std::ofstream out(path, std::ios::binary | std::ios::app);
        const RecordBytes bytes = encodeCase(fixtureCase(name, K::NoHead, 7));
        out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    };
    // The fixture's file ends in a fragment: it is cut first, as a save does.
    std::filesystem::resize_file(path, 4 * kRecordSize);
    tabs->setCurrentIndex(0);
    const int before = cases.readingsStarted();
    append("Hidden");
    QTest::qWait(800);
    EXPECT_EQ(cases.readingsStarted(), before) << "read while Compare was hidden";

    QSignalSpy reset(compare().findChild<QListView*>("compareCases")->model(),
                     &QAbstractItemModel::modelReset);
    QSignalSpy inserted(compare().findChild<QListView*>("compareCases")->model(),
                        &QAbstractItemModel::rowsInserted);
    tabs->setCurrentWidget(&compare());
    compare().waitForReading();
    EXPECT_EQ(compare().listedCases().back(), "Hidden");
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(inserted.count(), 1);

    QSignalSpy changed(&cases, &CaseListingStore::fileChanged);
    QTimer writer;
    int written = 0;
    QObject::connect(&writer, &QTimer::timeout,
                     [&] { append("Steady " + std::to_string(++written)); });
    writer.start(100);
    QTest::qWait(2800);
    writer.stop();
    EXPECT_GE(changed.count(), 1) << "a steady writer held the reading back";
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return compare().listedCases().size() == 6 + written; }, 5000))
        << compare().listedCases().size() << " listed, " << written << " written";
    EXPECT_EQ(reset.count(), 0);
}

// The program's own save is followed, not read: a change seen while it is
// under way (the file watcher's notice) starts no reading, which would take
// the file's lock from the save and hold it up on a large file; a change by
// another program afterwards is read as ever.
TEST_F(CompareTest, AnOwnSaveIsFollowedNotRead) {
    CaseListingStore& cases = form->filesPage().cases();
    const int before = cases.readingsStarted();
    const TCaseRecord record = fixtureCase("Own save", K::NoHead, 9);
    {
        CaseFile file(path);
        file.openCaseFile();
        cases.setOwnChangeUnderWay(true);
        file.appendCase(record);
        emit cases.fileChanged();
        EXPECT_FALSE(cases.reading());
        cases.followSave(record, file);
        cases.setOwnChangeUnderWay(false);
    }
    EXPECT_EQ(cases.readingsStarted(), before);
    EXPECT_EQ(compare().listedCases().back(), "Own save");

    std::ofstream(path, std::ios::binary | std::ios::app)
        .write(
            reinterpret_cast<const char*>(encodeCase(fixtureCase("Theirs", K::NoHead, 8)).data()),
            kRecordSize);
    emit cases.fileChanged();
    compare().waitForReading();
    EXPECT_EQ(cases.readingsStarted(), before + 1);
    EXPECT_EQ(compare().listedCases().back(), "Theirs");
}

} // namespace herdcalc

namespace herdcalc {

// Green where a difference raises the net return (an input) or is better by
// its own sense (a result: a lower cost), red where it lowers it, grey where
// it changes nothing; the net return rows come first on screen and every
// row names its unit.
TEST_F(CompareTest, DifferencesTellBetterFromWorse) {
    compare().choose({0, 2, 3, 4});
    ASSERT_EQ(model().columnCount(), 4);
    struct Expected {
        int row;
        int column;
        int effect;
    };
    const int net = CompareModel::netReturnRow();
    for (const Expected& e : {Expected{int(K::sellPrice), 1, -1}, Expected{net, 1, -1},
                              Expected{kInputCount + 3, 1, +1}, // a lower gain cost
                              Expected{int(K::NoDays), 2, +1}, Expected{net, 2, +1},
                              Expected{int(K::adg), 3, +1}, Expected{kInputCount, 3, +1}}) {
        EXPECT_TRUE(model().differs(e.row, e.column)) << e.row << "," << e.column;
        EXPECT_EQ(model().effect(e.row, e.column), e.effect) << e.row << "," << e.column;
    }
    const QColor green = model().index(int(K::NoDays), 2).data(Qt::BackgroundRole).value<QColor>();
    const QColor red = model().index(int(K::sellPrice), 1).data(Qt::BackgroundRole).value<QColor>();
    EXPECT_GT(green.green(), green.red());
    EXPECT_GT(red.red(), red.green());

    // More head, no herd costs: the per-head net return does not move.
    typeOver(K::NoHead, "120");
    QApplication::processEvents();
    compare().choose({1, 0});
    EXPECT_TRUE(model().differs(int(K::NoHead), 1));
    EXPECT_EQ(model().effect(int(K::NoHead), 1), 0);
    EXPECT_EQ(model().effect(CompareModel::totalNetReturnRow(), 1), +1);
    const QColor grey = model().index(int(K::NoHead), 1).data(Qt::BackgroundRole).value<QColor>();
    EXPECT_EQ(grey.red(), grey.green());

    auto* table = window->findChild<QTableView*>("compareTable");
    EXPECT_EQ(table->verticalHeader()->logicalIndex(0), net);
    EXPECT_EQ(table->verticalHeader()->logicalIndex(1), CompareModel::totalNetReturnRow());
    // A caption that does not name its unit gets it.
    EXPECT_EQ(model().headerData(int(K::NoDays), Qt::Vertical, Qt::DisplayRole).toString(),
              "Number of days on pasture");
    EXPECT_EQ(model().headerData(kInputCount, Qt::Vertical, Qt::DisplayRole).toString(),
              "Computed sales wt  (per head with shrink), lb per head");
    EXPECT_EQ(model().headerData(kInputCount + 1, Qt::Vertical, Qt::DisplayRole).toString(),
              "Interest charge per head, $ per head");
    EXPECT_EQ(model().headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(),
              "Spring (reference)");
}

} // namespace herdcalc
