// The Market tab as a producer uses it: paste the week's report, look at
// the rows chosen and the fit, and put a price or the slide into the case.
#include "analysiswindow.h"
#include "commandoutput.h"
#include "formfixture.h"
#include "markettab.h"
#include "tempdir.h"

#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace herdcalc {

using K = InputKey;

namespace {

// Part of the Denison report of 26 Sep 2021 as its narrative prints it,
// with a row the fit leaves out and a line it cannot read.
const char kDenison[] =
    "Denison Livestock Auction - Denison, IA\n"
    "Sun Sep 26, 2021\n"
    "Feeder steers: Medium and large frame 1, per hundredweight/actual weight, "
    "11 head, 378 to 396 lbs., 183.00 to 188.50 (185.94); 59 head, 407 to 445 lbs., 169.00 to "
    "185.00 (177.00); 79 head, 455 to 504 lbs., 163.00 to 175.00 (169.68); 80 head, 505 to 542 "
    "lbs., 155.00 to 166.00 (161.17); 63 head, 550 to 593 lbs., 148.00 to 158.50 (153.93); 11 "
    "head, 605 to 630 lbs., 150.00 to 154.00 (152.18); 28 head, 650 to 675 lbs., 150.00 to 157.50 "
    "(154.27); 58 head, 710 to 760 lbs., 141.00 to 150.00 (146.10); 86 head, 765 to 785 lbs., "
    "148.00 to 153.00 (151.44); 44 head, 800 to 837 lbs., 135.00 to 142.50 (139.32); 212 head, "
    "855 to 897 lbs., 136.00 to 141.00 (139.33); 74 head, 905 to 963 lbs., 130.00 to 136.50 "
    "(133.65); 8 head, 560 to 580 lbs., 165.00 (165.00) Unweaned.\n"
    "Feeder heifers: Medium and large frame 1, 5 head, 500 to 520 lbs., 14x.00 to 150.00.\n";

} // namespace

class MarketTabTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        window = openAnalysisWindow();
        TInputSet inputs = defaultScreen();
        inputs.PurchWt = 550;
        form->loadCase({"Fall steers", inputs});
        QApplication::processEvents();
        child<QTabWidget>("analysisTabs")->setCurrentWidget(&window->market());
        QApplication::processEvents();
        window->market().setReportText(kDenison);
    }
    template <class T> T* child(const char* name) { return window->findChild<T*>(name); }
    int checkedRows() {
        int checked = 0;
        auto* rows = child<QTableWidget>("marketRows");
        for (int r = 0; r < rows->rowCount(); ++r)
            checked += rows->item(r, 0)->checkState() == Qt::Checked;
        return checked;
    }

    AnalysisWindow* window = nullptr;
};

// The rows read, the steers' twelve chosen, the unweaned lot and the
// unreadable line said; the fit of the published example.
TEST_F(MarketTabTest, PastedReportGivesTheRowsAndTheFit) {
    EXPECT_EQ(child<QTableWidget>("marketRows")->rowCount(), 13);
    EXPECT_EQ(checkedRows(), 12);
    EXPECT_EQ(child<QLabel>("marketUnread")->text().toStdString(),
              "Line 4 not read: the price \"14x.00\" is not a number (\"5 head, 500 to 520 lbs., "
              "14x.00 to 150.00.\").");
    EXPECT_EQ(child<QLabel>("marketSource")->text(),
              "From Denison Livestock Auction - Denison, IA, report of 26 Sep 2021.");
    EXPECT_TRUE(child<QLabel>("marketFit")
                    ->text()
                    .startsWith("Fit of 12 rows, 805 head: $162.80/cwt at 550 lb"))
        << child<QLabel>("marketFit")->text().toStdString();
    // Unchecking a row fits again without it.
    child<QTableWidget>("marketRows")->item(0, 0)->setCheckState(Qt::Unchecked);
    ASSERT_TRUE(window->market().fit());
    EXPECT_EQ(window->market().fit()->rows, 11);
    EXPECT_EQ(window->market().fit()->head, 794);
}

// Into the case: the purchase price at the purchase weight to the cent, in
// one step to undo; the slide above the tabs; each said in one line, and
// the page names the report the price came from.
TEST_F(MarketTabTest, ThePriceAndTheSlideGoIntoTheCase) {
    QTest::mouseClick(child<QPushButton>("marketUsePurchase"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(spinner(K::purchPrice)->value(), 150); // $1.63 is beyond the designed $1.50
    EXPECT_EQ(child<QLabel>("marketStatus")->text().toStdString(),
              "Purchase price set to $1.50/lb: the fit at 550 lb of 12 rows, 805 head, report of "
              "26 Sep 2021. The fit's $1.63/lb lies beyond the designed ranges: brought into "
              "them.");
    form->setRanges(Ranges::Today);
    QApplication::processEvents();
    QTest::mouseClick(child<QPushButton>("marketUsePurchase"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(spinner(K::purchPrice)->value(), 163);
    EXPECT_EQ(child<QLabel>("marketStatus")->text().toStdString(),
              "Purchase price set to $1.63/lb: the fit at 550 lb of 12 rows, 805 head, report of "
              "26 Sep 2021.");
    form->undo();
    QApplication::processEvents();
    EXPECT_EQ(spinner(K::purchPrice)->value(), 150);
    form->redo();
    QApplication::processEvents();

    QTest::mouseClick(child<QPushButton>("marketUseSlide"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(window->shownCase().slide.perCwtPer100Lb, 7.45);
    EXPECT_EQ(child<QLineEdit>("slideEdit")->text(), "7.45");

    TempDir dir;
    const std::string path = dir.file("market.pdf");
    {
        QPdfWriter writer(QString::fromStdString(path));
        writer.setResolution(kDocumentResolution);
        ASSERT_TRUE(window->paintTabDocument(&window->market(), writer));
    }
    const std::string text = commandOutput("pdftotext '" + path + "' -");
    EXPECT_NE(text.find("Purchase price from the market report: Denison Livestock Auction"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("The price slide from the market report"), std::string::npos) << text;
    EXPECT_NE(text.find("Fit of 12 rows, 805 head"), std::string::npos) << text;

    // The CSV holds the fit and every row in plain numbers.
    const QString csv = window->market().csv();
    EXPECT_TRUE(csv.contains("\r\n,12,805,203.7717,-0.074485,7.4485,0.9232,3.7636\r\n"))
        << csv.toStdString();
    EXPECT_TRUE(csv.contains("\r\nno,3,Feeder steers,Medium and Large 1,8,560.0,580.0,570.0,"
                             "165.00,165.00,165.00,$/cwt,Unweaned\r\n"))
        << csv.toStdString();
}

// A file over 10 MB or not text is refused with a message, nothing read.
TEST_F(MarketTabTest, AFileThatIsNoReportIsRefused) {
    TempDir dir;
    const std::string binary = dir.file("report.csv");
    {
        std::ofstream out(binary, std::ios::binary);
        out << "Head,Avg Wt,Avg Price\n" << std::string(3, '\0') << "\n";
    }
    window->market().openFile(QString::fromStdString(binary));
    EXPECT_TRUE(
        child<QLabel>("marketStatus")->text().endsWith("is not a text file: nothing was read."));
    EXPECT_EQ(child<QTableWidget>("marketRows")->rowCount(), 13); // the report before stays
    const std::string large = dir.file("large.txt");
    {
        std::ofstream out(large);
        out << std::string(10 * 1024 * 1024 + 1, 'x');
    }
    window->market().openFile(QString::fromStdString(large));
    EXPECT_TRUE(child<QLabel>("marketStatus")
                    ->text()
                    .endsWith("is larger than 10 MB: not a market report; nothing was read."));
    // A named pipe is refused at once, not waited on for a writer.
    const std::string fifo = dir.file("pipe.txt");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ::alarm(20);
    window->market().openFile(QString::fromStdString(fifo));
    ::alarm(0);
    EXPECT_EQ(child<QLabel>("marketStatus")->text(),
              QString::fromStdString(fifo) + " cannot be read: it is not a regular file.");
    EXPECT_EQ(child<QTableWidget>("marketRows")->rowCount(), 13);
}

} // namespace herdcalc
