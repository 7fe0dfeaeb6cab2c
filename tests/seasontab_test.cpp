#include "analysiswindow.h"
#include "formfixture.h"
#include "keptseason.h"
#include "risktab.h"
#include "seasonmodel.h"
#include "seasonsettings.h"
#include "seasontab.h"
#include "targetstab.h"
#include "tempdir.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <fstream>

namespace herdcalc {

using K = InputKey;

class SeasonTabTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        window = openAnalysisWindow();
        child<QSpinBox>("riskDraws")->setValue(1000); // quick runs under the sanitizers
        child<QTabWidget>("analysisTabs")->setCurrentWidget(&season());
        child<QDateEdit>("seasonStart")->setDate(QDate(2026, 5, 1));
        waitForRisk();
    }
    SeasonTab& season() { return window->season(); }
    template <class T> T* child(const char* name) { return window->findChild<T*>(name); }
    QString text(const char* name) { return child<QLabel>(name)->text(); }
    void waitForRisk() {
        QApplication::processEvents();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !season().riskRunning(); }, 60000));
        QApplication::processEvents();
    }
    void setCell(const char* table, int row, int column, const QString& text) {
        child<QTableWidget>(table)->item(row, column)->setText(text);
        QApplication::processEvents();
    }
    QAbstractItemModel* weeks() { return child<QTableView>("seasonTable")->model(); }
    QStringList row(int r) {
        QStringList texts;
        for (int c = 0; c < weeks()->columnCount(); ++c)
            texts << weeks()->index(r, c).data().toString();
        return texts;
    }
    // Days at a gain in the first rows of the periods table.
    void typePeriods(std::initializer_list<std::pair<QString, QString>> periods) {
        int r = 0;
        for (const auto& [days, gain] : periods) {
            setCell("seasonPeriods", r, 0, days);
            setCell("seasonPeriods", r, 1, gain);
            ++r;
        }
    }

    AnalysisWindow* window = nullptr;
};

TEST_F(SeasonTabTest, TheCaseAsItStandsIsTheMainWindowsCase) {
    EXPECT_EQ(child<QTabWidget>("analysisTabs")->tabText(5), "S&eason");
    // One period of the case's 120 days at 2 lb: day 120 is the case's.
    auto* periods = child<QTableWidget>("seasonPeriods");
    EXPECT_EQ(periods->rowCount(), 8);
    EXPECT_EQ(periods->item(0, 0)->text(), "120");
    EXPECT_EQ(periods->item(0, 1)->text(), "2");
    EXPECT_EQ(child<QTableWidget>("seasonIndex")->rowCount(), 12);
    EXPECT_EQ(text("seasonBestDay"),
              "Best day to sell: day 120, 29 Aug 2026: $57.10 per head, the case's own day.");
    const QStringList last = row(weeks()->rowCount() - 1);
    EXPECT_EQ(last[0], "120");
    EXPECT_EQ(last[1], "29 Aug 2026");
    EXPECT_EQ(last[2], label("SalesWtLabel")->text().trimmed());
    EXPECT_EQ(last[3], "$80.00");
    EXPECT_EQ(last[4], label("netRetLabel")->text().trimmed());
    EXPECT_EQ(last[8], "case's day, best day, marginal rule, last day");
    EXPECT_EQ(row(0)[0], "7");
    EXPECT_EQ(row(0)[1], "8 May 2026");
    // The chance of a loss on the Risk tab's draws.
    EXPECT_TRUE(text("seasonRisk").startsWith("Chance of a loss over the Risk tab's 1,000 draws: "))
        << text("seasonRisk").toStdString();
}

// The marked days are bold, and every column is as wide as its widest
// figure in bold (the table measures the highest and the lowest figure of
// a column alone; every cell is measured here), through a key that turns
// a profit into a loss on the first weeks and one that takes it back.
TEST_F(SeasonTabTest, MarkedDaysAreBoldAndEveryFigureFitsItsColumn) {
    auto* table = child<QTableView>("seasonTable");
    QFont bold = table->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    for (const char* price : {"0.8", "1.45", "0.35", "0.8"}) {
        typeOver(K::sellPrice, price);
        QApplication::processEvents();
        const int rows = weeks()->rowCount();
        ASSERT_GT(rows, 10);
        EXPECT_TRUE(weeks()->index(rows - 1, 0).data(Qt::FontRole).value<QFont>().bold());
        EXPECT_FALSE(weeks()->index(0, 0).data(Qt::FontRole).value<QFont>().bold());
        for (int c = 0; c < weeks()->columnCount() - 1; ++c)
            for (int r = 0; r < rows; ++r)
                EXPECT_GE(table->columnWidth(c), metrics.horizontalAdvance(row(r)[c]) + 12)
                    << price << ": column " << c << ", " << row(r)[c].toStdString();
    }
}

// A column's longest text, found from its highest and lowest figure, is
// the longest of all its texts: losses, gains, weeks without a figure.
TEST(SeasonModel, LongestTextOfAColumnIsTheLongestOfAll) {
    SeasonFigures figures;
    const double nets[] = {-12.5, -12345.67, 480.1, 99999.99, 3, -7};
    for (int w = 0; w < 6; ++w) {
        SeasonRow row;
        row.day = 7 * (w + 1);
        row.date = addDays(CalendarDate{2026, 5, 1}, row.day);
        row.payWeight = 500 + 9000 * (w % 3);
        row.pricePerLb = w == 3 ? 12.345 : 0.8;
        row.netReturn = nets[w];
        if (w != 0) row.week = GainMargin{-0.5 * w, 10.0 / w};
        figures.rows.push_back(row);
    }
    SeasonModel model;
    model.setFigures(figures, TRegionalSettings::usEnglish());
    for (int c = 0; c < SeasonModel::Note; ++c) {
        qsizetype longest = 0;
        for (int r = 0; r < model.rowCount(); ++r)
            longest = std::max(longest, model.text(r, c).size());
        EXPECT_EQ(model.longestText(c).size(), longest) << c;
    }
    EXPECT_EQ(model.longestText(SeasonModel::Net), "($12,345.67)");
}

TEST_F(SeasonTabTest, DecliningGainSellsBestWhenTheGainFalls) {
    typePeriods({{"90", "2.2"}, {"60", "0.3"}});
    EXPECT_EQ(season().settings().periodsFrom, PeriodsFrom::Own);
    EXPECT_EQ(text("seasonBestDay"),
              "Best day to sell: day 90, 30 Jul 2026: $37.74 per head, $5.48 "
              "more than on the case's day 120.");
    EXPECT_TRUE(text("seasonMarginalDay").contains("to day 90, 30 Jul 2026"));
    waitForRisk();
    EXPECT_TRUE(text("seasonRisk").contains("on the best day 90."));
    // The Targets tab's best day is the season's, said so, beside the
    // case's own day under the same periods and prices.
    child<QTabWidget>("analysisTabs")->setCurrentWidget(&window->targets());
    EXPECT_EQ(child<QLabel>("bestDayToSell")->text(),
              "under the Season tab's periods and prices: day 90, $37.74; your day 120: $32.26");

    // The preset follows the case: two thirds of the case's gain in its first half.
    child<QTabWidget>("analysisTabs")->setCurrentWidget(&season());
    QTest::mouseClick(child<QPushButton>("seasonDecliningPreset"), Qt::LeftButton);
    auto* periods = child<QTableWidget>("seasonPeriods");
    EXPECT_EQ(periods->item(0, 0)->text(), "60");
    EXPECT_EQ(periods->item(0, 1)->text(), "2.6667");
    EXPECT_EQ(periods->item(1, 1)->text(), "1.3333");
    EXPECT_EQ(periods->item(2, 0)->text(), "");
    typeOver(K::NoDays, "150");
    QApplication::processEvents();
    EXPECT_EQ(periods->item(0, 0)->text(), "75");
    EXPECT_EQ(periods->item(1, 0)->text(), "75");
}

TEST_F(SeasonTabTest, BadBoxesAreSaidAndChangeNothing) {
    const QString before = text("seasonBestDay");
    const SeasonSettings settings = season().settings();
    struct Bad {
        const char* table;
        int row;
        int column;
        const char* typed;
        const char* message;
    };
    for (const Bad& bad : {
             Bad{"seasonPeriods", 0, 0, "abc", "Period 1, days: \"abc\" is not a number."},
             Bad{"seasonPeriods", 1, 0, "12.5",
                 "Period 2, days: use a whole number from 0 to 365."},
             Bad{"seasonPeriods", 0, 1, "11",
                 "Period 1, daily gain: use a number from 0 to 10 lb "
                 "per day."},
             Bad{"seasonIndex", 2, 0, "0", "March index: use a number from 0.01 to 10."},
             Bad{"seasonIndex", 9, 0, "", "October index: \"\" is not a number."},
         }) {
        const QString old = child<QTableWidget>(bad.table)->item(bad.row, bad.column)->text();
        setCell(bad.table, bad.row, bad.column, bad.typed);
        EXPECT_EQ(text("seasonMessage"),
                  QString(bad.message) + "\nThe figures are those of the settings before.");
        EXPECT_EQ(season().settings(), settings);
        EXPECT_EQ(text("seasonBestDay"), before);
        EXPECT_FALSE(
            child<QTableWidget>(bad.table)->item(bad.row, bad.column)->toolTip().isEmpty());
        setCell(bad.table, bad.row, bad.column, old);
        EXPECT_EQ(text("seasonMessage"), "");
    }
    // A season too long for the table is said, and shows no figures.
    typePeriods({{"300", "2"}, {"66", "1"}});
    EXPECT_EQ(text("seasonMessage"), "The grazing periods add up to 366 days; a season has at most "
                                     "365.");
    EXPECT_EQ(weeks()->rowCount(), 0);
    EXPECT_EQ(text("seasonBestDay"), "Best day to sell: — (no season)");
}

TEST_F(SeasonTabTest, IndexIsPastedAndPricesFollowTheDate) {
    QApplication::clipboard()->setText("1.02\t1.03\t1.04\t1.04\t1.03\t1.02\t1.01\t1.00\t0.96\t"
                                       "0.925\t0.94\t0.98");
    QTest::mouseClick(child<QPushButton>("seasonPasteIndex"), Qt::LeftButton);
    EXPECT_EQ(season().settings().index[9], 0.925);
    EXPECT_EQ(child<QTableWidget>("seasonIndex")->item(9, 0)->text(), "0.925");
    // The case's day keeps the case's price; a week earlier the price is higher.
    const int lastRow = weeks()->rowCount() - 1;
    EXPECT_EQ(row(lastRow)[3], "$80.00");
    EXPECT_GT(row(lastRow - 1)[3], "$80.00");
    QApplication::clipboard()->setText("1 2 3");
    QTest::mouseClick(child<QPushButton>("seasonPasteIndex"), Qt::LeftButton);
    EXPECT_EQ(text("seasonMessage"),
              "Paste 12 numbers, January to December: the clipboard holds 3.");
    EXPECT_EQ(season().settings().index[9], 0.925);

    // A futures strip with a basis: the cash price of each date.
    child<QComboBox>("seasonPriceSource")->setCurrentIndex(1);
    EXPECT_EQ(text("seasonMessage"),
              "No futures month is quoted: type at least one price, or use the seasonal index.");
    // Rows in the order the contracts expire from 1 May 2026: May, Aug, Sep, ...
    EXPECT_EQ(child<QTableWidget>("seasonFutures")->verticalHeaderItem(0)->text(), "May 2026");
    setCell("seasonFutures", 1, 0, "340");
    child<QLineEdit>("seasonBasis")->clear();
    QTest::keyClicks(child<QLineEdit>("seasonBasis"), "-10");
    EXPECT_EQ(season().settings().basis, -10);
    EXPECT_EQ(row(0)[3], "$330.00");
    EXPECT_EQ(child<QTableWidget>("seasonFutures")->verticalHeaderItem(1)->text(), "Aug 2026");
    EXPECT_EQ(season().settings().futures[4], 340); // August's
    // A later start: next year's May comes last, the price stays with August.
    child<QDateEdit>("seasonStart")->setDate(QDate(2026, 6, 1));
    EXPECT_EQ(child<QTableWidget>("seasonFutures")->verticalHeaderItem(0)->text(), "Aug 2026");
    EXPECT_EQ(child<QTableWidget>("seasonFutures")->item(0, 0)->text(), "340");
    EXPECT_EQ(child<QTableWidget>("seasonFutures")->verticalHeaderItem(7)->text(), "May 2027");
}

TEST_F(SeasonTabTest, SettingsAreKeptBetweenRuns) {
    typePeriods({{"90", "2.2"}, {"60", "0.3"}});
    setCell("seasonIndex", 9, 0, "0.925");
    const SeasonSettings typed = season().settings();
    EXPECT_EQ(restoredSeasonSettings(), typed);
    EXPECT_EQ(typed.start, (CalendarDate{2026, 5, 1}));
}

TEST_F(SeasonTabTest, CsvAndPrintedPagesHoldTheSettingsAndEveryRow) {
    TempDir dir;
    savePath = QString::fromStdString(dir.file("season.csv"));
    typePeriods({{"90", "2.2"}, {"60", "0.3"}});
    QTest::mouseClick(child<QPushButton>("seasonCsvButton"), Qt::LeftButton);
    std::ifstream in(savePath.toStdString());
    const std::string csv(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(csv.rfind("\"Default Screen, ", 0), 0U);
    for (const char* part :
         {"Start date,2026-05-01", "1,90,2.2000,0.00", "2,60,0.3000,0.00", "Best day,90,2026-07-30",
          "\r\n147,2026-09-25,", "\r\n150,2026-09-28,"})
        EXPECT_NE(csv.find(part), std::string::npos) << part;

    // The printout: a page of vectors, small, the header again on each page.
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(kDocumentResolution);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    ASSERT_TRUE(window->paintTabDocument(&season(), writer));
    buffer.close();
    EXPECT_LT(pdf.size(), 100 * 1024);
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    const QString path = QString::fromStdString(dir.file("season.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    file.close();
    // The text of the page, where pdftotext is at hand.
    if (QFile::exists("/usr/bin/pdftotext")) {
        const std::string txt = dir.file("season.txt");
        ASSERT_EQ(std::system(("pdftotext -layout " + path.toStdString() + " " + txt).c_str()), 0);
        std::ifstream pages(txt);
        const std::string printed(std::istreambuf_iterator<char>(pages), {});
        for (const char* part : {"HerdCalc - Season: Default Screen", "Start date: 1 May 2026",
                                 "90 days at 2.20 lb/day; 60 days at 0.30 lb/day",
                                 "Best day to sell: day 90", "28 Sep 2026", "HerdCalc 1"})
            EXPECT_NE(printed.find(part), std::string::npos) << part;
    }
}

} // namespace herdcalc

namespace herdcalc {

// Settings that make no season while a risk run is due: the run is dropped,
// not started on figures that are gone.
TEST_F(SeasonTabTest, ARunDueForFiguresThatAreGoneIsDropped) {
    setCell("seasonPeriods", 0, 0, "100"); // a run becomes due
    setCell("seasonPeriods", 1, 0, "300"); // 400 days: no season
    EXPECT_FALSE(season().season().figures);
    QTest::qWait(300); // past the moment the run would start
    EXPECT_FALSE(season().riskRunning());
    EXPECT_EQ(text("seasonRisk"), "Chance of a loss: —");
}

} // namespace herdcalc
