/*
 * These tests drive the main window as a user would, with clicks and keys, and read the outcome
 * back from its widgets by name. Most start behind the splash and call leaveSplash to reach the
 * default case; those that look at the focus also activate the window. The layout tests scale the
 * form to a given screen and compare widget geometry with the design units or with neighbouring
 * widgets. A few plain tests cover the rounding helpers and the error texts.
 */
#include "designgeometry.h"
#include "formfixture.h"

#include "printing.h"
#include "regional.h"
#include "widgettext.h"

#include <QApplication>
#include <QMessageBox>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTimer>

namespace herdcalc {

TEST(Scaling, ScalePercentTruncates) {
    // 80000 / 647 is 123.6, and the fraction is dropped rather than rounded.
    EXPECT_EQ(scalePercent(800, 647), 123);
    EXPECT_EQ(scalePercent(1280, 592), 216);
    // mulDiv rounds to the nearest whole number: 1920 / 167 is 11.497, so 11. A half goes away
    // from zero, so -2.5 becomes -3.
    EXPECT_EQ(mulDiv(20, 96, 167), 11);
    EXPECT_EQ(mulDiv(-5, 1, 2), -3);
}

TEST(ErrorReport, TitleAndFullStop) {
    EXPECT_EQ(applicationTitle("herdcalc"), "Herdcalc");
    EXPECT_EQ(applicationTitle("HERDCALC.EXE"), "Herdcalc");
    // The name is cut at its first dot, not its last, then gets one capital followed by small
    // letters.
    EXPECT_EQ(applicationTitle("herd.calc.bin"), "Herd");
    EXPECT_EQ(withFullStop("'abc' is not a valid integer value"),
              "'abc' is not a valid integer value.");
    EXPECT_EQ(withFullStop("Floating point overflow"), "Floating point overflow.");
    // A text that already ends in a stop, an exclamation mark or a quote mark is left as it is.
    EXPECT_EQ(withFullStop("ends."), "ends.");
    EXPECT_EQ(withFullStop("ends!"), "ends!");
    EXPECT_EQ(withFullStop("' '"), "' '");
}

using WindowTest = FormTest;

TEST_F(WindowTest, StartStateBeforeOk) {
    EXPECT_EQ(form->windowTitle(), "Herdcalc");
    EXPECT_FALSE(form->control<QWidget>("openPanel")->isHidden());
    for (const auto& r : resultTable())
        EXPECT_EQ(label((std::string(r.name) + "Label").c_str())->text(), "______");
    EXPECT_EQ(label("dateLabel")->text(), "");
    EXPECT_EQ(label("caselabel")->text(), "caselabel");
    for (const InputSpec& input : inputTable()) {
        // The boxes show a start text of 0 that does not follow the spinners, whose values already
        // stand at their minimum, or at 1 for purchPrice.
        EXPECT_EQ(edit(input.key)->text(), "0");
        EXPECT_EQ(spinner(input.key)->value(), input.key == InputKey::purchPrice ? 1 : input.min);
    }
    for (const char* hidden :
         {"wrongMemo", "closeButton", "ClosePanel", "FilesPageControl", "Memo1"})
        EXPECT_TRUE(form->control<QWidget>(hidden)->isHidden()) << hidden;
    EXPECT_EQ(form->control<QTabWidget>("FilesPageControl")->currentIndex(), 2);
}

TEST_F(WindowTest, OkLeavesTheSplashForTheDefaultScreen) {
    // Both spies must be listening before the splash is left, since that step sets the inputs they
    // count.
    QSignalSpy fenceEdits(edit(InputKey::fence), &QLineEdit::textChanged);
    QSignalSpy recalculations(form.get(), &TForm1::recalculated);
    leaveSplash();
    EXPECT_TRUE(form->control<QWidget>("openPanel")->isHidden());
    EXPECT_EQ(label("caselabel")->text(), "Default Screen");
    EXPECT_EQ(form->positions(), defaultScreen());
    // The four texts reading 0 are the inputs that did not move: 22 inputs less the 18 spinners
    // counted below.
    const char* texts[] = {"100", "350", "0.9", "2.5", "9", "120", "2", "2", "2", "0.8", "10",
                           "5",   "2",   "1",   "4.5", "5", "0",   "0", "2", "5", "0",   "0"};
    for (int i = 0; i < kInputCount; ++i)
        EXPECT_EQ(edit(inputSpec(i).key)->text(), texts[i]);
    EXPECT_EQ(fenceEdits.count(), 0);          // never rewritten: still the start text
    EXPECT_EQ(recalculations.count(), 2 * 18); // two for each of the 18 spinners that moved
    // The total is not the rounded figure times the head: $57.10 x 100 would be $5,710.00, so it
    // comes from the unrounded net return.
    const char* results[] = {" 576",  "$12.12", "$0.37", "$89.06", "$396.19",
                             "$0.74", "$0.70",  "$1.06", "$57.10", "$5,709.85"};
    for (int i = 0; i < kResultCount; ++i)
        EXPECT_EQ(label((std::string(resultTable()[i].name) + "Label").c_str())->text(),
                  results[i]);
    // The date changes from day to day, so only its presence is checked.
    EXPECT_FALSE(label("dateLabel")->text().isEmpty());
}

TEST_F(WindowTest, ExitAsksFirst) {
    leaveSplash();
    clickCaption("Label3");
    QTest::mouseClick(button("Button4"), Qt::LeftButton);
    EXPECT_FALSE(form->control<QWidget>("ClosePanel")->isHidden());
    // Button8 is NO and Button7 is YES: the first only takes the question away, the second closes
    // the window.
    QTest::mouseClick(button("Button8"), Qt::LeftButton);
    EXPECT_TRUE(form->control<QWidget>("ClosePanel")->isHidden());
    EXPECT_TRUE(memoShown()); // "NO" leaves any message as it was
    EXPECT_EQ(form->positions(), defaultScreen());

    QTest::mouseClick(button("Button4"), Qt::LeftButton);
    QTest::mouseClick(button("Button7"), Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(WindowTest, ScalingOnAnOffscreenScreen) {
    // 96 dpi: the design's 1029 units are 592 pixels wide at creation, so
    // M = Trunc(800 / 592 x 100) = 135 on an 800 pixel wide screen.
    EXPECT_EQ(form->scaleM(), 135); // scaled at creation to the primary screen
    // The same width as at creation must give the same scale, so scaling again does not build on
    // the earlier scaling.
    form->scaleToScreen(800, 800, 96);
    EXPECT_EQ(form->scaleM(), 135);
    const QRect edit = form->control<QWidget>("NoHeadEdit")->geometry();
    // Each step rounds by itself: 20 units become 11 pixels, then 11 x 135 / 105 = 14. A single
    // rounding of the whole product would give 15, so the test has to repeat both steps.
    EXPECT_EQ(edit.x(), mulDiv(mulDiv(20, 96, 167), 135, 105));
    EXPECT_EQ(edit.y(), mulDiv(mulDiv(70, 96, 167), 135, 105));
    EXPECT_EQ(edit.width(), mulDiv(mulDiv(61, 96, 167), 135, 105));
    // The font follows the same two steps as the geometry: 51 becomes 29, then 37 pixels.
    EXPECT_EQ(form->control<QWidget>("Button5")->font().pixelSize(),
              mulDiv(mulDiv(51, 96, 167), 135, 105));
    EXPECT_EQ(form->size(), QSize(800, 800));
}

TEST_F(WindowTest, WideScreensKeepTheResultsOnScreen) {
    form->scaleToScreen(1920, 1040, 96);
    const int bottom = mulDiv(mulDiv(kDesignClientHeight, 96, 167), form->scaleM(), 105);
    EXPECT_LE(bottom, 1040);
    // The width alone would ask for 324, so a smaller scale shows that the height has capped it.
    EXPECT_LT(form->scaleM(), scalePercent(1920, 592));
}

} // namespace herdcalc

namespace herdcalc {

TEST_F(WindowTest, LocaleChangeRereadsTheRegionalSettings) {
    leaveSplash();
    // A null value means the variable was not set, which differs from set but empty, and decides
    // below whether it is removed or put back.
    const QByteArray old = qgetenv("LC_ALL");
    qputenv("LC_ALL", "de_DE.UTF-8");
    QEvent change(QEvent::LocaleChange);
    // sendEvent returns only after the form has handled the event, so the old locale can be
    // restored straight away without affecting what the form has read.
    QApplication::sendEvent(form.get(), &change);
    if (old.isNull())
        qunsetenv("LC_ALL");
    else
        qputenv("LC_ALL", old);

    EXPECT_EQ(form->regionalSettings().decimalSeparator, ",");
    EXPECT_EQ(label("ttlNetRetLabel")->text(), "$5,709.85"); // kept until the next recalculation
    // One key press moves the shrink from 2.5 by a step of 0.1 and sets off the recalculation that
    // rewrites the results in the new format.
    press(InputKey::PurchShrink, Qt::Key_Right);
    EXPECT_EQ(edit(InputKey::PurchShrink)->text(), "2,6");
    EXPECT_TRUE(label("ttlNetRetLabel")->text().endsWith(" €"));
}

} // namespace herdcalc

namespace herdcalc {

// While the splash covers the window only its OK takes the focus; Tab, a
// shortcut or Space reach nothing behind it.
class SplashKeys : public FormTest, public ::testing::WithParamInterface<Qt::Key> {};

TEST_P(SplashKeys, OnlyOkTakesInput) {
    // Without an active window there is no focus widget, and the checks below would have nothing
    // to compare.
    activate();
    EXPECT_EQ(QApplication::focusWidget(), button("Button5"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), button("Button5"));
    // The shortcuts go to the form itself, so they would act here if the splash did not hold them
    // back.
    QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(form.get(), Qt::Key_F1);
    QTest::keyClick(form.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_FALSE(memoShown());
    EXPECT_TRUE(form->control<QWidget>("ClosePanel")->isHidden());
    EXPECT_EQ(label("caselabel")->text(), "caselabel");

    QTest::keyClick(QApplication::focusWidget(), GetParam()); // presses OK
    EXPECT_TRUE(form->control<QWidget>("openPanel")->isHidden());
    EXPECT_EQ(label("caselabel")->text(), "Default Screen");
    // OK hides itself along with the splash, so the focus has to move on, to the first input.
    EXPECT_EQ(QApplication::focusWidget(), edit(InputKey::NoHead));
}

// Return and the keypad's Enter are separate keys in Qt, so each needs a run of its own.
INSTANTIATE_TEST_SUITE_P(PressOk, SplashKeys,
                         ::testing::Values(Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter));

TEST_F(WindowTest, TheExitPanelTakesWhatItCoversOutOfReach) {
    leaveSplash();
    QTest::mouseClick(button("Button4"), Qt::LeftButton);
    // Only inputs lying under the panel are disabled; the head count, which it does not cover,
    // stays open for typing.
    for (InputKey key : {InputKey::saleComm, InputKey::misc, InputKey::labor})
        EXPECT_FALSE(edit(key)->isEnabled()) << inputSpec(key).name;
    EXPECT_TRUE(edit(InputKey::NoHead)->isEnabled());
    EXPECT_TRUE(button("Button7")->isEnabled());
    QTest::mouseClick(button("Button8"), Qt::LeftButton);
    for (InputKey key : {InputKey::saleComm, InputKey::misc, InputKey::labor})
        EXPECT_TRUE(edit(key)->isEnabled()) << inputSpec(key).name;
}

// The memo shows every text from its first line, also when it is longer
// than the memo (About and Help at 800 x 600).
TEST_F(WindowTest, MemoStartsAtTheFirstLine) {
    form->scaleToScreen(800, 560, 96);
    leaveSplash();
    // Button9 comes round again so that a text replacing an earlier one is tested as well as the
    // first text in an empty memo.
    for (const char* name : {"Button9", "Button3", "Button9"}) {
        QTest::mouseClick(button(name), Qt::LeftButton);
        // Layout and scrolling may still be waiting as events, so they are processed before the
        // bar is read.
        QApplication::processEvents();
        EXPECT_EQ(memo()->verticalScrollBar()->value(), 0) << name;
    }
    // Without this the zero above would prove nothing, as a text that fits has no other position.
    EXPECT_GT(memo()->verticalScrollBar()->maximum(), 0); // About is longer than the memo
}

// When the height caps the scale the layout stands in the middle of the
// window; where the width gives the scale nothing moves.
TEST_F(WindowTest, WideScreensCentreTheLayout) {
    form->scaleToScreen(1920, 1040, 96);
    // The width goes through the same two roundings as the form's own scaling, so that the margin
    // agrees to the pixel.
    const int width = mulDiv(mulDiv(kDesignClientWidth, 96, 167), form->scaleM(), 105);
    const int left = (1920 - width) / 2;
    auto x = [this](const char* name) { return form->control<QWidget>(name)->x(); };
    auto scaled = [this](int units) { return mulDiv(mulDiv(units, 96, 167), form->scaleM(), 105); };
    EXPECT_EQ(x("Panel1"), left + scaled(18));
    EXPECT_EQ(x("openPanel"), left + scaled(8));
    // A child's position counts from its panel, so the margin moves the panel but must not be
    // added again here.
    EXPECT_EQ(form->control<QWidget>("NoHeadEdit")->x(), scaled(20)); // inside its panel
    // An odd remainder cannot be halved evenly, so the two margins may differ by one pixel.
    EXPECT_LE(std::abs(left - (1920 - left - width)), 1);

    form->scaleToScreen(1280, 1024, 96);
    // On this squarer screen the width gives the scale, 216, so the expected position below has no
    // margin.
    EXPECT_EQ(form->scaleM(), scalePercent(1280, 592));
    EXPECT_EQ(x("Panel1"), mulDiv(mulDiv(18, 96, 167), form->scaleM(), 105));
}

// Escape does what the visible NO, Close or CLICK TO CLOSE does, in that order.
TEST_F(WindowTest, EscapeClosesWhatIsOpen) {
    activate();
    leaveSplash();
    // All three things that Escape can close are opened first, so each press has to pick the right
    // one and leave the rest.
    form->control<QWidget>("FilesPageControl")->show();
    QTest::mouseClick(button("Button3"), Qt::LeftButton);
    QTest::mouseClick(button("Button4"), Qt::LeftButton);
    // isHidden tells whether the widget itself was hidden, whatever the state of its parents.
    auto shown = [this](const char* name) { return !form->control<QWidget>(name)->isHidden(); };
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(shown("ClosePanel"));
    EXPECT_TRUE(memoShown());
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(memoShown());
    EXPECT_FALSE(closeShown());
    EXPECT_TRUE(shown("FilesPageControl"));
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(shown("FilesPageControl"));
}

TEST_F(WindowTest, KeysForHelpPrintAndExit) {
    activate();
    leaveSplash();
    // Outside the input boxes F1 is the general help (in one, its field's).
    button("Button1")->setFocus();
    QTest::keyClick(form.get(), Qt::Key_F1);
    // The line count tells the general help from the other texts the memo can show.
    EXPECT_EQ(memo()->lines().size(), 3);
    QTest::keyClick(form.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(form->control<QWidget>("ClosePanel")->isHidden());
    EXPECT_TRUE(form->isVisible()); // asks first

    struct CountingTarget : PrintTarget {
        int* dialogs;
        explicit CountingTarget(int* d) : dialogs(d) {}
        bool execDialog() override {
            ++*dialogs;
            return false;
        }
        ReportCanvas& beginDoc() override { throw std::logic_error("not printed"); }
        void endDoc() override {}
    };
    int dialogs = 0;
    // The form takes ownership of the target, so the count lives outside it and is reached through
    // a pointer.
    form->setPrintTarget(std::make_unique<CountingTarget>(&dialogs));
    QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(dialogs, 1);
}

TEST(ErrorReport, MessageBoxShowsPlainText) {
    Qt::TextFormat format = Qt::AutoText;
    QString text;
    // The message box blocks its caller in an event loop of its own. The timer is therefore set
    // beforehand and fires inside that loop, where it can read the box and then accept it so that
    // the call returns.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        format = box->textFormat();
        text = box->text();
        box->accept();
    });
    messageBoxReporter(nullptr)("Herdcalc", "'<b>bold</b>&lt;' is not a valid integer value.");
    EXPECT_EQ(format, Qt::PlainText);
    // The markup and the entity must arrive unchanged, since the quoted part can be whatever a
    // user has typed.
    EXPECT_EQ(text, "'<b>bold</b>&lt;' is not a valid integer value.");
}

} // namespace herdcalc

namespace herdcalc {

namespace {

// One run of a layout test: the screen's size, the locale without its encoding, and the ranges,
// which may be left out for the designed ones.
struct Screen {
    int width;
    int height;
    const char* regional;
    Ranges ranges = Ranges::Designed;
};

} // namespace

class WidestFigures : public FormTest, public ::testing::WithParamInterface<Screen> {};

// Every result label shows the widest figure its result can reach whole,
// inside the results panel and clear of every caption and other figure:
// under today's market ranges too (a herd's net return in the billions).
TEST_P(WidestFigures, FitTheirLabels) {
    leaveSplash();
    const Screen screen = GetParam();
    form->setRanges(screen.ranges);
    // For en_US the form keeps the settings it already has.
    if (std::string(screen.regional) != "en_US")
        form->setRegionalSettings(regionalSettingsOf(std::string(screen.regional) + ".UTF-8"));
    // Scaling comes after the ranges and settings, and before any figure is measured, since it
    // sets the labels' fonts and places.
    form->scaleToScreen(screen.width, screen.height, 96);
    QWidget* panel = form->control<QWidget>("Panel2");
    std::vector<QWidget*> others;
    for (const ResultSpec& result : resultTable())
        others.push_back(form->control<QWidget>(qs(result.captionLabel)));
    for (const char* button : {"Button1", "Button2", "Button3", "Button4", "Button9"})
        others.push_back(form->control<QWidget>(button));
    for (int r = 0; r < kResultCount; ++r) {
        const ResultExtremes extremes = resultExtremes(r, screen.ranges);
        // Both ends are loaded because the lowest figure can be the wider one through its minus
        // sign.
        for (uint32_t corner : {extremes.lowestCorner, extremes.highestCorner}) {
            form->loadCase({"Extreme", cornerOfRanges(corner, screen.ranges)});
            QLabel* figure = label((std::string(resultTable()[r].name) + "Label").c_str());
            // Geometry counts from the parent, so these rectangles compare only with those of
            // widgets in the same panel.
            const QRect place = figure->geometry();
            // Measured with the label's own scaled font, as the same text has another width on
            // each screen.
            const int advance = figure->fontMetrics().horizontalAdvance(figure->text());
            const std::string what =
                figure->text().toStdString() + " in " + figure->objectName().toStdString();
            EXPECT_LE(advance, figure->contentsRect().width()) << what;
            EXPECT_TRUE(panel->contentsRect().contains(place)) << what;
            for (const QWidget* other : others)
                EXPECT_FALSE(place.intersects(other->geometry()))
                    << what << " runs into " << other->objectName().toStdString();
            for (const ResultSpec& result : resultTable()) {
                const QWidget* value = label((std::string(result.name) + "Label").c_str());
                // The figure is left out because it would overlap itself; of the other results
                // only those starting at the same height are compared.
                if (value != figure && value->y() == figure->y()) {
                    EXPECT_FALSE(place.intersects(value->geometry())) << what;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ScreensAndSettings, WidestFigures,
                         ::testing::Values(Screen{1024, 768, "en_US"}, Screen{1366, 768, "en_US"},
                                           Screen{1920, 1080, "en_US"}, Screen{1280, 1024, "de_DE"},
                                           Screen{800, 600, "en_US"},
                                           Screen{1024, 768, "en_US", Ranges::Today},
                                           Screen{1920, 1080, "de_DE", Ranges::Today}),
                         [](const auto& info) {
                             // Test names must be unique within the suite: without the suffix,
                             // 1024x768_en_US would occur twice.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height) + "_" + info.param.regional +
                                    (info.param.ranges == Ranges::Today ? "_today" : "");
                         });

} // namespace herdcalc

namespace herdcalc {

// Shares the Screen parameter with the figures test but uses only its width and height.
class MessageMemo : public FormTest, public ::testing::WithParamInterface<Screen> {};

// About and Help are either wholly visible or scrollable with a visible
// bar; the Close button lies below the text, never over it, and the memo
// ends inside its panel.
TEST_P(MessageMemo, TextIsWhollyVisibleOrScrollable) {
    form->scaleToScreen(GetParam().width, GetParam().height, 96);
    leaveSplash();
    QWidget* panel = form->control<QWidget>("Panel1");
    for (const char* name : {"Button9", "Button3"}) {
        QTest::mouseClick(button(name), Qt::LeftButton);
        QApplication::processEvents();
        const QScrollBar* bar = memo()->verticalScrollBar();
        // The viewport is the part of the memo that shows text. It is mapped into the panel's
        // coordinates, in which the button's place is given too.
        const QRect text(memo()->viewport()->mapTo(panel, QPoint(0, 0)),
                         memo()->viewport()->size());
        // A maximum of 0 means that nothing is left to scroll, so the whole text shows.
        EXPECT_TRUE(bar->maximum() == 0 || bar->isVisible()) << name;
        EXPECT_FALSE(text.intersects(button("closeButton")->geometry())) << name;
        EXPECT_TRUE(panel->contentsRect().contains(memo()->geometry())) << name;
        // Scrolled to its end, the last line stands above the button.
        memo()->verticalScrollBar()->setValue(bar->maximum());
        // cursorRect depends on the current scroll position, so it is taken only after the bar
        // stands at its end.
        const QRect last = memo()->cursorRect(QTextCursor(memo()->document()->lastBlock()));
        EXPECT_LE(memo()->viewport()->mapTo(panel, last.bottomLeft()).y(),
                  button("closeButton")->y())
            << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, MessageMemo,
                         ::testing::Values(Screen{1366, 768, "en_US"}, Screen{1920, 1080, "en_US"},
                                           Screen{800, 600, "en_US"}, Screen{1024, 768, "en_US"}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

} // namespace herdcalc

namespace herdcalc {

// Ctrl+Q puts the focus on NO, Tab goes between YES and NO only, and NO
// gives the focus back to the control that had it.
TEST_F(WindowTest, TheExitQuestionTakesTheFocus) {
    leaveSplash();
    activate();
    QWidget* analysis = button("analysisButton");
    // The focus is put on a known button first, so that its return after NO can be checked.
    analysis->setFocus();
    QTest::keyClick(analysis, Qt::Key_Q, Qt::ControlModifier);
    ASSERT_FALSE(form->control<QWidget>("ClosePanel")->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), button("Button8"));
    // From NO, Tab goes to YES, back to NO and to YES again, which shows that the round closes on
    // these two buttons.
    for (const char* expected : {"Button7", "Button8", "Button7"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), button(expected));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), button("Button8"));
    // Space presses the button that has the focus, which is NO after the step back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(form->control<QWidget>("ClosePanel")->isHidden());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), analysis);
    EXPECT_EQ(form->analysisWindow(), nullptr); // Enter never reached Analysis
}

} // namespace herdcalc
