#include "analysiswindow.h"
#include "formfixture.h"
#include "spring2026.h"
#include "whatifmodel.h"
#include "whatiftab.h"

#include <QCheckBox>
#include <QTabWidget>

namespace herdcalc {

using K = InputKey;

class RangesTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        form->setQuestion([this](const QString&, const QString& text) {
            questions << text;
            return answerYes;
        });
    }
    QCheckBox* check() { return form->control<QCheckBox>("rangesCheck"); }
    QStringList memoLines() { return memo()->lines(); }

    QStringList questions;
    bool answerYes = true;
};

// The designed ranges unless today's were chosen, and the choice kept for
// the next start; the box is reached by Tab and by Alt+M.
TEST_F(RangesTest, DesignedUntilTodaysAreChosenAndRemembered) {
    leaveSplash();
    EXPECT_FALSE(check()->isChecked());
    EXPECT_EQ(check()->text(), "Today's &market ranges");
    EXPECT_TRUE(check()->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(spinner(K::purchPrice)->maximum(), 150);
    activate();
    QTest::keyClick(form.get(), Qt::Key_M, Qt::AltModifier);
    // A mnemonic clicks as the mouse does: pressed, released a moment later.
    EXPECT_TRUE(QTest::qWaitFor([this] { return check()->isChecked(); }));
    EXPECT_EQ(form->ranges(), Ranges::Today);
    EXPECT_EQ(spinner(K::purchPrice)->maximum(), 1000);
    EXPECT_EQ(spinner(K::fence)->maximum(), 999999999);

    TForm1 again;
    EXPECT_EQ(again.ranges(), Ranges::Today);
    EXPECT_TRUE(again.control<QCheckBox>("rangesCheck")->isChecked());
    check()->setChecked(false);
    EXPECT_EQ(TForm1().ranges(), Ranges::Designed);
}

// The 2026 case typed box by box under today's ranges gives the figures of
// its budget; the refusal at a new limit names that limit.
TEST_F(RangesTest, ACaseOfTodaysMarketsTypedIn) {
    leaveSplash();
    check()->setChecked(true);
    for (int i = 0; i < kInputCount; ++i)
        typeOver(static_cast<K>(i), QString::fromStdString(editText(inputSpec(i, Ranges::Today),
                                                                    kSpring2026[i], ".")));
    EXPECT_EQ(form->positions(), kSpring2026);
    EXPECT_EQ(label("SalesWtLabel")->text(), " 833");
    EXPECT_EQ(label("netRetLabel")->text(), "$33.56");
    EXPECT_EQ(label("ttlNetRetLabel")->text(), "$4,027.04");
    EXPECT_EQ(label("BreakPPLabel")->text(), "$3.16");
    EXPECT_EQ(label("BreakSPLabel")->text(), "$3.71");
    EXPECT_TRUE(reports.isEmpty()) << reports.join('|').toStdString();

    typeOver(K::purchPrice, "10.5");
    EXPECT_EQ(memoLines(), (QStringList{"Retry", "", "Purchase price is invalid",
                                        "use a number between 0 and $10.00"}));
    EXPECT_EQ(spinner(K::purchPrice)->value(), 365);
}

// Back to the designed ranges: every spinner beyond them is brought into
// range, as when a case is opened, and the message panel says which.
TEST_F(RangesTest, TheDesignedRangesBringTheCaseIntoRangeAndSaySo) {
    leaveSplash();
    check()->setChecked(true);
    form->loadCase({"Spring 2026", kSpring2026});
    check()->setChecked(false);
    EXPECT_EQ(form->positions(), clampedToRanges(kSpring2026));
    EXPECT_EQ(edit(K::purchPrice)->text(), "1.5");
    EXPECT_EQ(memoLines(),
              (QStringList{"Brought into the designed ranges:", "Purchase price 1.5 (was 3.65)",
                           "Selling price 1.5 (was 3.2)", "Veterinary cost 20 (was 25)",
                           "Hired labor 9999.99 (was 12000)"}));
    EXPECT_EQ(label("netRetLabel")->text(),
              QString::fromStdString(
                  resultText(computeBudget(kSpring2026), 8, TRegionalSettings::usEnglish())));
}

// A case whose values lie beyond the designed ranges, opened while those
// are in force, asks first: Yes opens it under today's, No brought into
// range as before.
TEST_F(RangesTest, OpeningACaseBeyondTheDesignedRangesAsksFirst) {
    leaveSplash();
    form->openCase({"Spring 2026", kSpring2026});
    EXPECT_EQ(questions, QStringList{"The case \"Spring 2026\" holds values beyond the designed "
                                     "ranges (Purchase price 3.65, Selling price 3.2, Veterinary "
                                     "cost 25, Hired labor 12000). Use today's market ranges?"});
    EXPECT_EQ(form->ranges(), Ranges::Today);
    EXPECT_EQ(form->positions(), kSpring2026);

    check()->setChecked(false);
    questions.clear();
    answerYes = false;
    form->openCase({"Spring 2026", kSpring2026});
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(form->ranges(), Ranges::Designed);
    EXPECT_EQ(form->positions(), clampedToRanges(kSpring2026));
    // ... and says which inputs were brought into range, as switching does.
    EXPECT_EQ(memoLines(),
              (QStringList{"Brought into the designed ranges:", "Purchase price 1.5 (was 3.65)",
                           "Selling price 1.5 (was 3.2)", "Veterinary cost 20 (was 25)",
                           "Hired labor 9999.99 (was 12000)"}));

    questions.clear();
    form->openCase({"Default", defaultScreen()}); // nothing beyond: no question
    EXPECT_TRUE(questions.isEmpty());
}

// Undo and redo still step after today's ranges were switched off with
// wide values on screen: a step put back is brought into range and says
// so, and records no step of its own (which wiped the redo history).
TEST_F(RangesTest, UndoStepsOnAfterTheRangesNarrow) {
    leaveSplash();
    check()->setChecked(true);
    typeOver(K::NoHead, "5000");
    QApplication::processEvents();
    typeOver(K::PurchWt, "500");
    QApplication::processEvents();
    check()->setChecked(false);
    QApplication::processEvents();
    EXPECT_EQ(spinner(K::NoHead)->value(), 1000);
    const int steps = form->undoStack().count();
    form->undo(); // the narrowing: 5000 head cannot come back whole
    QApplication::processEvents();
    EXPECT_EQ(spinner(K::NoHead)->value(), 1000);
    EXPECT_EQ(memoLines(),
              (QStringList{"Brought into the designed ranges:", "Number of head 1000 (was 5000)"}));
    form->undo(); // the weight
    QApplication::processEvents();
    EXPECT_EQ(spinner(K::PurchWt)->value(), 350);
    EXPECT_EQ(form->undoStack().count(), steps); // putting back records no step
    form->redo();
    QApplication::processEvents();
    EXPECT_EQ(spinner(K::PurchWt)->value(), 500);
    form->undo();
    form->undo(); // the head: back to the Default Screen's 100
    QApplication::processEvents();
    EXPECT_EQ(spinner(K::NoHead)->value(), 100);
    EXPECT_EQ(spinner(K::PurchWt)->value(), 350);
}

// The Analysis window follows the ranges in force: what-if rows reach past
// the designed price limit, and the whole case is taken as it stands.
TEST_F(RangesTest, TheAnalysisWindowFollowsTheRangesInForce) {
    leaveSplash();
    check()->setChecked(true);
    form->loadCase({"Spring 2026", kSpring2026});
    form->analysisButtonClick();
    QApplication::processEvents();
    const WhatIfGrid& grid = form->analysisWindow()->whatIf().model().grid();
    EXPECT_EQ(grid.rowPositions.front(), 300); // selling price $3.00 to $3.40
    EXPECT_EQ(grid.rowPositions.back(), 340);
    EXPECT_EQ(grid.cell(4, 4).netRet, computeBudget(kSpring2026, Ranges::Today).netRet);
    EXPECT_EQ(form->analysisWindow()->shownCase().ranges, Ranges::Today);
}

} // namespace herdcalc
