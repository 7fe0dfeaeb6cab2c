/*
 * Drives the form's print button and checks what reaches the printer and what the form shows
 * afterwards. FakeTarget takes the place of dialog and printer: a print fills Memo1, asks
 * execDialog, draws on the canvas from beginDoc, and is recorded at endDoc. The fixture hands the
 * fake to the form and keeps a pointer to it, so a test can set it to cancel or fail before it
 * clicks. The last test swaps in a QPrinter that writes a PDF and reads its text and title back
 * with command line tools.
 */
#include "formfixture.h"
#include "printing.h"
#include "recordingcanvas.h"
#include "tempdir.h"

#include <QDate>
#include <cstdio>
#include <stdexcept>

namespace herdcalc {

using K = InputKey;

namespace {

// Stands in for the print dialog and printer: confirms or cancels, can fail
// at the start of the document, and records every page it was given.
class FakeTarget : public PrintTarget {
public:
    bool confirm = true;
    bool failBegin = false;
    // One entry per finished document, added by endDoc, so a cancelled or failed print leaves it
    // as it was.
    std::vector<std::vector<DrawnText>> pages;
    QStringList bufferAtDialog; // what Memo1 held while the dialog was open
    // Called at the moment the dialog would open, because Memo1 is empty again once the print is
    // over.
    std::function<QStringList()> buffer;
    QString documentName;

    void setDocumentName(const QString& name) override { documentName = name; }
    bool execDialog() override {
        if (buffer) bufferAtDialog = buffer();
        return confirm;
    }
    ReportCanvas& beginDoc() override {
        if (failBegin) throw std::runtime_error("Printer selected is not valid");
        // A fresh canvas for each document; otherwise a second print would also hold the texts of
        // the first.
        m_canvas = RecordingCanvas(40);
        return m_canvas;
    }
    void endDoc() override { pages.push_back(m_canvas.drawn); }

private:
    RecordingCanvas m_canvas;
};

} // namespace

class PrintTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        leaveSplash();
        auto fake = std::make_unique<FakeTarget>();
        // The form owns the fake after the move below, so this pointer is good only as long as the
        // form keeps that target.
        target = fake.get();
        target->buffer = [this] { return form->control<Memo>("Memo1")->lines(); };
        form->setPrintTarget(std::move(fake));
    }
    void print() { QTest::mouseClick(button("Button2"), Qt::LeftButton); }
    std::vector<std::string> printedTexts(int page) const {
        std::vector<std::string> out;
        // With at(), a print that recorded nothing ends in an exception and a failed test, not in
        // a read past the end.
        for (const auto& d : target->pages.at(page))
            out.push_back(d.text);
        return out;
    }
    Memo* buffer() const { return form->control<Memo>("Memo1"); }
    FakeTarget* target = nullptr;
};

TEST_F(PrintTest, DefaultScreenReport) {
    print();
    ASSERT_EQ(target->pages.size(), 1u);
    const auto lines = printedTexts(0);
    ASSERT_EQ(lines.size(), 39u);
    EXPECT_EQ(lines[0], "HERDCALC - DATA AND RESULTS");
    EXPECT_EQ(lines[1], "Default Screen");
    // Taken from the form's own date label, so the expected text holds on any day the test runs.
    EXPECT_EQ(lines[2], label("dateLabel")->text().toStdString());
    EXPECT_EQ(lines[21], "Total fencing repair costs, $, = 0");
    EXPECT_EQ(lines[22], "Total fuel costs for the enterprise, $, = 0");
    EXPECT_EQ(lines[25], "Cash cost of hired labor, $, = 0");
    EXPECT_EQ(lines[26], "Total depreciation cost to operation, $, = 0");
    EXPECT_EQ(lines[29], " 576  lb, Computed sales weight including shrink");
    EXPECT_EQ(lines[38], "$5,709.85  $,  Total net return (loss)");
    // Line n of the report sits at 200 + n * 40: the first at 240, the 39th at 1760.
    EXPECT_EQ(target->pages[0].front().y, 240);
    EXPECT_EQ(target->pages[0].back().y, 200 + 39 * 40);
    // The report is already complete in Memo1 when the dialog opens, and is cleared once printing
    // is done.
    EXPECT_EQ(target->bufferAtDialog.size(), 39);
    EXPECT_TRUE(buffer()->lines().isEmpty());
}

// A text the results were not computed from stops the print before the
// dialog, with a report that names it; memo, inputs and buffer stay.
struct NotInForceCase {
    const char* name;
    std::function<void(PrintTest&)> enter;
    const char* report; // empty: prints
};

class NotInForce : public PrintTest, public ::testing::WithParamInterface<NotInForceCase> {};

TEST_P(NotInForce, PrintsOnlyWhatTheResultsUse) {
    GetParam().enter(*this);
    const QStringList memoBefore = memo()->lines();
    const bool memoShownBefore = memoShown();
    const TInputSet positionsBefore = form->positions();
    // Typing a refused value may have raised reports of its own; cleared here, the list holds only
    // what the print adds.
    reports.clear();
    print();
    if (*GetParam().report == '\0') {
        EXPECT_EQ(target->pages.size(), 1u);
        EXPECT_TRUE(reports.isEmpty()) << reports.join("|").toStdString();
        return;
    }
    EXPECT_EQ(reports, QStringList{GetParam().report});
    EXPECT_EQ(reportTitles.value(0), TForm1::applicationTitleText());
    EXPECT_TRUE(target->pages.empty());
    EXPECT_TRUE(target->bufferAtDialog.isEmpty()); // no dialog opened
    EXPECT_TRUE(buffer()->lines().isEmpty());
    EXPECT_EQ(memo()->lines(), memoBefore);
    EXPECT_EQ(memoShown(), memoShownBefore);
    EXPECT_EQ(form->positions(), positionsBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, NotInForce,
    ::testing::Values(
        NotInForceCase{"RefusedHeadCount",
                       [](PrintTest& t) {
                           // 500 is accepted and 5000 refused, so the results still stand on 500
                           // and the report has to name both numbers.
                           t.typeOver(K::NoHead, "500");
                           t.typeOver(K::NoHead, "5000");
                       },
                       "Number of head is invalid: \"5000\" is not in force, the results use "
                       "500. Correct it, then print."},
        NotInForceCase{"RefusedAndUnreadable",
                       [](PrintTest& t) {
                           // Tax is typed first but reported second: the order of the report is
                           // not the order of typing. With two entries the closing sentence turns
                           // to the plural.
                           t.typeOver(K::tax, "99");
                           t.typeOver(K::PurchWt, "abc");
                       },
                       "Purchase weight is invalid: \"abc\" is not in force, the results use "
                       "350.\nTax is invalid: \"99\" is not in force, the results use 5.\n"
                       "Correct them, then print."},
        NotInForceCase{"HelpHidTheError",
                       [](PrintTest& t) {
                           t.typeOver(K::sellPrice, "2");
                           t.clickCaption("Label3");
                       },
                       "Selling price is invalid: \"2\" is not in force, the results use 0.8. "
                       "Correct it, then print."},
        NotInForceCase{"HerdTotalAtMaximum",
                       [](PrintTest& t) {
                           t.press(K::fence, Qt::Key_End); // "9999.99", above the typed limit
                       },
                       ""},
        NotInForceCase{"AcceptedTextsThatDifferFromThePositionsText",
                       [](PrintTest& t) {
                           // Compared as text, "0.90" would differ from a position written as
                           // "0.9"; the value is the same, so this must print.
                           t.typeOver(K::purchPrice, "0.90");
                           t.typeOver(K::PurchShrink, "2.50");
                       },
                       ""},
        NotInForceCase{"CorrectedAgain",
                       [](PrintTest& t) {
                           // Only the text that stands at the time of printing counts, not an
                           // earlier refusal.
                           t.typeOver(K::NoHead, "5000");
                           t.typeOver(K::NoHead, "100");
                       },
                       ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintTest, DocumentNameAndPaperSize) {
    print();
    EXPECT_EQ(target->documentName, "HerdCalc - Default Screen");
    // The region decides, not the language: English gives Letter for the US and A4 for Britain.
    EXPECT_EQ(defaultPageSize(QLocale("en_US")).id(), QPageSize::Letter);
    EXPECT_EQ(defaultPageSize(QLocale("en_GB")).id(), QPageSize::A4);
    EXPECT_EQ(defaultPageSize(QLocale("de_DE")).id(), QPageSize::A4);
}

TEST_F(PrintTest, TwoPrintsInARowAreIdentical) {
    print();
    print();
    ASSERT_EQ(target->pages.size(), 2u);
    EXPECT_EQ(target->pages[0], target->pages[1]);
}

TEST_F(PrintTest, CancelPrintsNothingAndEmptiesTheBuffer) {
    // Gives the memo something to lose: unlike a refused print, a cancelled one has got as far as
    // the dialog and leaves the memo hidden and empty.
    clickCaption("Label5");
    target->confirm = false;
    print();
    EXPECT_TRUE(target->pages.empty());
    EXPECT_EQ(target->bufferAtDialog.size(), 39);
    EXPECT_TRUE(buffer()->lines().isEmpty());
    EXPECT_FALSE(memoShown());
    EXPECT_TRUE(memo()->lines().isEmpty());
    EXPECT_TRUE(reports.isEmpty());
    target->confirm = true;
    print();
    EXPECT_EQ(printedTexts(0).size(), 39u);
}

TEST_F(PrintTest, FailingPrinterThenACompletePrint) {
    target->failBegin = true;
    const TInputSet before = form->positions();
    print();
    // The exception's text becomes the report, with a full stop added.
    EXPECT_EQ(reports, QStringList{"Printer selected is not valid."});
    EXPECT_TRUE(buffer()->lines().isEmpty());
    EXPECT_EQ(form->positions(), before);
    target->failBegin = false;
    print();
    ASSERT_EQ(target->pages.size(), 1u);
    // Still 39 lines, so nothing of the failed attempt was left in the buffer to be printed twice.
    EXPECT_EQ(printedTexts(0).size(), 39u);
    EXPECT_EQ(printedTexts(0).front(), "HERDCALC - DATA AND RESULTS");
}

TEST_F(PrintTest, PrintWhileAHelpTextShowsLeavesTheCloseButtonAlone) {
    QTest::mouseClick(button("Button3"), Qt::LeftButton);
    print();
    // Printing puts the help text away but not the close button, which goes only when it is
    // clicked.
    EXPECT_FALSE(memoShown());
    EXPECT_TRUE(closeShown());
    EXPECT_TRUE(memo()->lines().isEmpty());
    QTest::mouseClick(button("closeButton"), Qt::LeftButton);
    EXPECT_FALSE(closeShown());
}

// Through a real QPrinter into a PDF, read back with pdftotext.
TEST_F(PrintTest, DefaultScreenReportAsPdf) {
    TempDir dir;
    const QString pdf = QString::fromStdString(dir.file("report.pdf"));
    // The callback takes the place of the dialog: it points the printer at the PDF and returns
    // true, as a confirmed dialog would. The fixture's target pointer is not used after this.
    form->setPrintTarget(std::make_unique<QtPrintTarget>(form.get(), [pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    }));
    print();
    ASSERT_TRUE(reports.isEmpty()) << reports.join("|").toStdString();

    // Error output is merged in, so a failure of the tool shows up in the text compared below.
    const std::string command = "pdftotext -layout '" + pdf.toStdString() + "' - 2>&1";
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char chunk[4096];
    while (size_t n = fread(chunk, 1, sizeof chunk, pipe))
        text.append(chunk, n);
    pclose(pipe);

    // pdftotext ends each page with a form feed; without SkipEmptyParts a single page would count
    // as two.
    const QStringList pages = QString::fromStdString(text).split('\f', Qt::SkipEmptyParts);
    QStringList lines;
    for (const QString& line : pages.value(0).split('\n'))
        if (!line.trimmed().isEmpty()) lines << line.trimmed();
    EXPECT_EQ(pages.size(), 1);
    ASSERT_EQ(lines.size(), 37); // lines 4 and 28 are a single blank
    EXPECT_EQ(lines[0], "HERDCALC - DATA AND RESULTS");
    EXPECT_EQ(lines[1], "Default Screen");
    EXPECT_EQ(lines[4], "Total number of head to pasture, = 100");
    EXPECT_EQ(lines[26], "PASTURING COST ANALYSIS RESULTS");
    // The two blank lines are dropped, so index 36 here is index 38 of the recorded report. Its
    // double blanks come back as single ones.
    EXPECT_EQ(lines[36], "$5,709.85 $, Total net return (loss)");

    FILE* info = popen(("pdfinfo '" + pdf.toStdString() + "' 2>&1").c_str(), "r");
    ASSERT_NE(info, nullptr);
    std::string infoText;
    while (size_t n = fread(chunk, 1, sizeof chunk, info))
        infoText.append(chunk, n);
    pclose(info);
    const size_t title = infoText.find("Title:");
    // Must stop the test here, as substr throws when given npos as its start.
    ASSERT_NE(title, std::string::npos) << infoText;
    EXPECT_EQ(infoText.substr(title, infoText.find('\n', title) - title),
              "Title:           HerdCalc - Default Screen");
}

} // namespace herdcalc
