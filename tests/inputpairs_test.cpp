/*
 * Runs the main window and checks how the spinner and edit box of one input follow each other, and
 * what an entry does to the results, the memo and the marks. The fixture leaves the splash first
 * and only then starts counting recalculated signals, so opening the window adds nothing to the
 * counts. One table drives actions that raise no error report, another drives texts that cannot be
 * read. A refused entry is explained in the memo while an unreadable one goes to the error
 * reporter, so the tests look in different places for the two.
 */
#include "formfixture.h"

namespace herdcalc {

using K = InputKey;

class InputPairTest : public FormTest {
protected:
    // The base SetUp must come first because it creates the form that both the splash click and
    // the spy need.
    void SetUp() override {
        FormTest::SetUp();
        leaveSplash();
        recalculations = std::make_unique<QSignalSpy>(form.get(), &TForm1::recalculated);
    }
    int recalcCount() const { return static_cast<int>(recalculations->count()); }
    // The memo is compared whole: a heading, an empty line, what is wrong, then the range to use.
    QStringList errorLines(const char* subject, const char* range) const {
        return {"Retry", "", subject, range};
    }
    // Bound to the window that existed in SetUp. A test that puts another window in form needs a
    // new spy before recalcCount means anything.
    std::unique_ptr<QSignalSpy> recalculations;
};

// The chains of handlers: what one user action does to the pair and how many
// recalculations it runs.
struct ChainCase {
    // Becomes the test's name suffix, so it must be unique in the table and hold only characters
    // GoogleTest accepts in names.
    const char* name;
    K key;
    int startPosition; // -1: the Default Screen position
    std::function<void(InputPairTest&)> action;
    int position;
    const char* text;
    int recalculations;
};

// WithParamInterface adds just the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one from FormTest.
class Chains : public InputPairTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(Chains, EndWithPositionTextAndRecalculations) {
    const ChainCase& c = GetParam();
    if (c.startPosition >= 0) {
        spinner(c.key)->setValue(c.startPosition);
        // Moving to the start position recalculates too, and those signals must not count towards
        // the action.
        recalculations->clear();
    }
    c.action(*this);
    EXPECT_EQ(spinner(c.key)->value(), c.position);
    EXPECT_EQ(edit(c.key)->text(), c.text);
    EXPECT_EQ(recalcCount(), c.recalculations);
    // Holds for the Refused case as well, since a refusal is written to the memo and not reported.
    EXPECT_TRUE(reports.isEmpty()) << reports.join("|").toStdString();
}

// Only the pointer is captured, so the text must outlive the registration of the tests, as a
// string literal does.
auto typing(K key, const char* text) {
    return [key, text](InputPairTest& t) { t.typeOver(key, text); };
}
auto pressing(K key, Qt::Key k) {
    return [key, k](InputPairTest& t) { t.press(key, k); };
}
auto emptying(K key) {
    return [key](InputPairTest& t) { t.emptyBox(key); };
}

// The counts show how far a change travels. "2.50" over "2.5" leaves the position at 25 and costs
// 1. "350" from 35 moves the spinner, whose text already matches, and costs 2. "07" moves it to 7
// and has the box rewritten as "7", which costs 3. Text is rewritten only when the position moves:
// "0" becomes "1" from 100 head but stays "0" from 1. TypedEqualsText starts at 35 because the
// Default Screen already holds 350.
INSTANTIATE_TEST_SUITE_P(
    Table, Chains,
    ::testing::Values(
        ChainCase{"StepMoves", K::NoHead, -1, pressing(K::NoHead, Qt::Key_Right), 110, "110", 2},
        ChainCase{"StepAtEnd", K::NoHead, 1000, pressing(K::NoHead, Qt::Key_Right), 1000, "1000",
                  0},
        ChainCase{"TypedEqualsText", K::PurchWt, 35, typing(K::PurchWt, "350"), 350, "350", 2},
        ChainCase{"LeadingZeroRewritten", K::NoDays, -1, typing(K::NoDays, "07"), 7, "7", 3},
        ChainCase{"ThirdDecimalRounded", K::purchPrice, -1, typing(K::purchPrice, "0.905"), 91,
                  "0.91", 3},
        ChainCase{"ZeroRaisedToMin", K::NoHead, -1, typing(K::NoHead, "0"), 1, "1", 3},
        ChainCase{"ZeroAtMinKeepsText", K::NoHead, 1, typing(K::NoHead, "0"), 1, "0", 1},
        ChainCase{"PositionStays", K::PurchShrink, -1, typing(K::PurchShrink, "2.50"), 25, "2.50",
                  1},
        ChainCase{"TieStays", K::PurchShrink, 22, typing(K::PurchShrink, "2.25"), 22, "2.25", 1},
        ChainCase{"HalfOfTenthRounded", K::deathLoss, -1, typing(K::deathLoss, "0.05"), 1, "0.1",
                  3},
        ChainCase{"LoneSeparator", K::sellPrice, -1, typing(K::sellPrice, "."), 0, "0", 3},
        ChainCase{"UpperLimit", K::purchPrice, -1, typing(K::purchPrice, "1.5"), 150, "1.5", 2},
        ChainCase{"Refused", K::purchPrice, -1, typing(K::purchPrice, "1.51"), 90, "1.51", 1},
        ChainCase{"WholeEmptied", K::NoHead, -1, emptying(K::NoHead), 1, "1", 3},
        ChainCase{"AdgEmptied", K::adg, -1, emptying(K::adg), 1, "0.1", 4},
        ChainCase{"PriceEmptied", K::purchPrice, -1, emptying(K::purchPrice), 0, "0", 3},
        ChainCase{"PageUpSubtractsLarge", K::pastChg, -1, pressing(K::pastChg, Qt::Key_PageUp), 890,
                  "8.9", 2},
        ChainCase{"PageDownAddsLarge", K::pastChg, -1, pressing(K::pastChg, Qt::Key_PageDown), 910,
                  "9.1", 2},
        ChainCase{"UpSubtractsSmall", K::pastChg, -1, pressing(K::pastChg, Qt::Key_Up), 899, "8.99",
                  2},
        ChainCase{"DownAddsSmall", K::pastChg, -1, pressing(K::pastChg, Qt::Key_Down), 901, "9.01",
                  2},
        ChainCase{"LeftSubtractsSmall", K::pastChg, -1, pressing(K::pastChg, Qt::Key_Left), 899,
                  "8.99", 2},
        ChainCase{"HomeGivesMin", K::adg, -1, pressing(K::adg, Qt::Key_Home), 1, "0.1", 2},
        ChainCase{"EndGivesMax", K::adg, -1, pressing(K::adg, Qt::Key_End), 50, "5", 2},
        ChainCase{"FenceArrowIsAHundredDollars", K::fence, -1, pressing(K::fence, Qt::Key_Right),
                  10000, "100", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The click points lie just inside the right and left ends, where the arrows are. Two steps at two
// recalculations each give the 4.
TEST_F(InputPairTest, ArrowButtonClickSteps) {
    Spinner* s = spinner(K::NoHead);
    QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(s->width() - 2, s->height() / 2));
    EXPECT_EQ(s->value(), 110);
    QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(1, s->height() / 2));
    EXPECT_EQ(s->value(), 100);
    EXPECT_EQ(recalcCount(), 4);
}

TEST_F(InputPairTest, RefusedEntryKeepsTheLastAcceptedPosition) {
    edit(K::NoHead)->selectAll();
    // Keys arrive one at a time, so "1", "10" and "100" are each accepted before "1001" is
    // refused. The 100 kept is therefore the one just typed, not the starting value.
    QTest::keyClicks(edit(K::NoHead), "1001");
    EXPECT_EQ(spinner(K::NoHead)->value(), 100);
    EXPECT_EQ(edit(K::NoHead)->text(), "1001");
    EXPECT_TRUE(memoShown());
    EXPECT_FALSE(closeShown());
    EXPECT_EQ(memo()->lines(),
              errorLines("Number of head is invalid", "use a number between 1 and 1000 head"));
    EXPECT_EQ(label("ttlNetRetLabel")->text(), "$5,709.85"); // results follow the position

    typeOver(K::tax, "-0.5");
    EXPECT_EQ(memo()->lines(), errorLines("Tax is invalid", "use a number between 0 and $20.00"));
    // An accepted entry in another box takes the error away, although the head and tax boxes still
    // hold refused texts.
    typeOver(K::PurchShrink, "10");
    EXPECT_EQ(spinner(K::PurchShrink)->value(), 100);
    EXPECT_FALSE(memoShown());
}

struct UnreadableCase {
    K key;
    const char* text;
    const char* report;
};

class Unreadable : public InputPairTest, public ::testing::WithParamInterface<UnreadableCase> {};

// Unlike a refused entry, which still recalculates once, an unreadable one must leave positions,
// memo and results alone and keep the text as typed.
TEST_P(Unreadable, ReportsAndChangesNothing) {
    const auto& c = GetParam();
    typeOver(K::tax, "99"); // a refused entry shows the memo, which must stay as it is
    const QStringList memoBefore = memo()->lines();
    const TInputSet before = form->positions();
    // The refused tax entry above has already recalculated, so the count starts again here.
    recalculations->clear();
    typeOver(c.key, c.text);
    EXPECT_EQ(reports, QStringList{c.report});
    EXPECT_EQ(form->positions(), before);
    EXPECT_EQ(edit(c.key)->text(), c.text);
    EXPECT_EQ(memo()->lines(), memoBefore);
    EXPECT_TRUE(memoShown());
    EXPECT_EQ(recalcCount(), 0);
}

// A single space is unreadable, whereas an emptied box counts as zero without a report. An
// overflowing number has a message of its own that does not quote the text.
INSTANTIATE_TEST_SUITE_P(
    Reports, Unreadable,
    ::testing::Values(UnreadableCase{K::PurchWt, "abc", "'abc' is not a valid integer value."},
                      UnreadableCase{K::NoHead, "2.5", "'2.5' is not a valid integer value."},
                      UnreadableCase{K::purchPrice, "$1.50",
                                     "'$1.50' is not a valid floating point value."},
                      UnreadableCase{K::vet, " ", "' ' is not a valid floating point value."},
                      UnreadableCase{K::NoDays, "-", "'-' is not a valid integer value."},
                      UnreadableCase{K::salt, "1e999", "Floating point overflow."}));

TEST_F(InputPairTest, FenceAtMaximumShowsItsTextWithTheError) {
    spinner(K::fence)->setValue(990000);
    // The step of 10000 would reach 1000000 and is held at 999999. Its text, 9999.99, is over the
    // typed limit of 9999.00, so the error appears even though the position is in force and the
    // budget uses it.
    press(K::fence, Qt::Key_Right);
    EXPECT_EQ(spinner(K::fence)->value(), 999999);
    EXPECT_EQ(edit(K::fence)->text(), "9999.99");
    EXPECT_EQ(memo()->lines(),
              errorLines("Fencing cost is invalid", "use a number between 0 and $9999.00"));
    TInputSet expected = defaultScreen();
    expected.fence = 999999;
    EXPECT_EQ(label("ttlCostGainLabel")->text().toStdString(),
              moneyText(computeBudget(expected).ttlCostGain, 5, 2, TRegionalSettings::usEnglish()));

    press(K::fence, Qt::Key_Left);
    EXPECT_EQ(spinner(K::fence)->value(), 989999);
    EXPECT_EQ(edit(K::fence)->text(), "9899.99");
    EXPECT_FALSE(memoShown());
}

TEST_F(InputPairTest, DecimalCommaSettings) {
    TRegionalSettings comma = TRegionalSettings::usEnglish();
    comma.decimalSeparator = ",";
    comma.thousandsSeparator = ".";
    // This replaces the window from SetUp, so the question handler, settings and reporter have to
    // be set again before the splash is left.
    form = std::make_unique<TForm1>();
    answerWindowQuestions();
    form->setRegionalSettings(comma);
    form->setErrorReporter([this](const QString&, const QString& text) { reports << text; });
    leaveSplash();
    EXPECT_EQ(edit(K::PurchShrink)->text(), "2,5");
    EXPECT_EQ(label("ttlNetRetLabel")->text(), "$5.709,85");
    // With a decimal comma the point is not skipped as a thousands separator; the text is
    // unreadable.
    typeOver(K::PurchShrink, "2.5");
    EXPECT_EQ(reports, QStringList{"'2.5' is not a valid floating point value."});
    typeOver(K::PurchShrink, "3,5");
    EXPECT_EQ(spinner(K::PurchShrink)->value(), 35);
}

TEST_F(InputPairTest, ASpinnerStepHidesAHelpText) {
    clickCaption("Label7");
    ASSERT_TRUE(memoShown() && closeShown());
    press(K::vet, Qt::Key_Right);
    EXPECT_FALSE(memoShown());
    EXPECT_FALSE(closeShown());
}

// The error takes over the help text's memo but not its state: the close button stays, whereas an
// error with no help text open shows none.
TEST_F(InputPairTest, ARefusedEntryAfterAHelpTextKeepsTheCloseButton) {
    clickCaption("Label7");
    typeOver(K::adg, "6");
    EXPECT_TRUE(closeShown());
    EXPECT_EQ(memo()->lines(),
              errorLines("Average daily gain is invalid", "use a number between 0.1 and 5.0"));
    QTest::mouseClick(button("closeButton"), Qt::LeftButton);
    EXPECT_FALSE(memoShown());
    EXPECT_FALSE(closeShown());
    EXPECT_TRUE(memo()->lines().isEmpty());
}

} // namespace herdcalc

namespace herdcalc {

// The chains rely on both controls reporting a change at once and only a real one.
TEST_F(InputPairTest, ControlsReportOnlyRealChangesAtOnce) {
    QSignalSpy values(spinner(K::NoHead), &QScrollBar::valueChanged);
    QSignalSpy texts(edit(K::NoHead), &QLineEdit::textChanged);
    spinner(K::NoHead)->setValue(100);
    edit(K::NoHead)->setText("100");
    EXPECT_EQ(values.count(), 0);
    EXPECT_EQ(texts.count(), 0);
    // The scroll bar limits 5000 to its maximum before it signals, so handlers see 1000 and never
    // the value asked for.
    spinner(K::NoHead)->setValue(5000);
    ASSERT_EQ(values.count(), 1);
    EXPECT_EQ(values.at(0).at(0).toInt(), 1000);
    EXPECT_EQ(texts.count(), 1); // the nested rewrite, within setValue
    EXPECT_EQ(edit(K::NoHead)->text(), "1000");
}

// An edit text that the results were not computed from is marked until it is
// in force again, also when the spinner comes to it without a new text.
TEST_F(InputPairTest, TextsNotInForceAreMarked) {
    auto marked = [this](K key) { return !edit(key)->toolTip().isEmpty(); };
    typeOver(K::NoHead, "5000");
    EXPECT_TRUE(marked(K::NoHead));
    EXPECT_EQ(edit(K::NoHead)->toolTip(), "Not in force: the results use 100.");
    // PurchWt has not been touched yet, so it serves as the unmarked box to compare with.
    EXPECT_NE(edit(K::NoHead)->palette().color(QPalette::Text),
              edit(K::PurchWt)->palette().color(QPalette::Text));
    clickCaption("Label3"); // the error memo is gone, the mark stays
    EXPECT_TRUE(marked(K::NoHead));
    typeOver(K::NoHead, "200");
    EXPECT_FALSE(marked(K::NoHead));
    EXPECT_EQ(edit(K::NoHead)->palette(), edit(K::PurchWt)->palette());

    typeOver(K::PurchWt, "x");
    EXPECT_TRUE(marked(K::PurchWt));

    typeOver(K::fence, "9999.99"); // above the typed limit
    EXPECT_TRUE(marked(K::fence));
    const int before = recalcCount();
    // The box already reads "9999.99", so no text change follows the move and there is one
    // recalculation instead of two. The mark must therefore be cleared by the spinner's side.
    press(K::fence, Qt::Key_End); // 999999 shows "9999.99": the text stays, now in force
    EXPECT_EQ(edit(K::fence)->text(), "9999.99");
    EXPECT_FALSE(marked(K::fence));
    EXPECT_EQ(recalcCount() - before, 1);
}

} // namespace herdcalc
