/*
 * Checks what a screen reader would be told, by asking Qt's accessibility layer for each widget's
 * texts and comparing them with the input and result tables, the live widgets and some literal
 * strings. The form tests share a fixture that leaves the splash before each test; the analysis
 * test then opens its window from the form. The last test needs no form: it works on
 * application-wide identity and icon state, which it resets itself before looking.
 */
#include "analysiswindow.h"
#include "appidentity.h"
#include "formfixture.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QIcon>
#include <QTest>

namespace herdcalc {

namespace {

// A missing interface, which is also what a null object gives, yields a marker text, so the
// comparison fails readably instead of crashing.
QString accessibleText(QObject* object, QAccessible::Text text) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(text) : QString("(no interface)");
}

// The length is passed because a string_view need not end in a null character.
QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

class AccessibilityTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        leaveSplash();
    }
};

// A screen reader reads every input by its caption with its value, and the
// spinners say what they do.
TEST_F(AccessibilityTest, EveryPairByItsCaption) {
    for (const InputSpec& input : inputTable()) {
        const QString caption = qs(input.caption);
        // EXPECT rather than ASSERT lets one run report the mismatches of every input.
        EXPECT_EQ(accessibleText(edit(input.key), QAccessible::Name), caption);
        EXPECT_EQ(accessibleText(edit(input.key), QAccessible::Value), edit(input.key)->text());
        EXPECT_EQ(accessibleText(spinner(input.key), QAccessible::Name), caption);
        EXPECT_EQ(accessibleText(spinner(input.key), QAccessible::Description),
                  "Decreases with Left or Up, increases with Right or Down");
        EXPECT_EQ(form->control<QLabel>(qs(input.captionLabel))->buddy(), edit(input.key));
    }
    // The loop takes its expected captions from the table, so a wrong caption there would still
    // pass; this literal pins one of them.
    EXPECT_EQ(accessibleText(edit(InputKey::NoHead), QAccessible::Name),
              "Total number of head intended to pasture");
}

TEST_F(AccessibilityTest, EveryResultCaseAndDateWithItsText) {
    for (const ResultSpec& result : resultTable()) {
        QLabel* value = label((std::string(result.name) + "Label").c_str());
        // Only the table's caption is trimmed, so the accessible name itself must carry no blanks
        // at its ends.
        EXPECT_EQ(accessibleText(value, QAccessible::Name), qs(result.caption).trimmed());
        EXPECT_EQ(accessibleText(value, QAccessible::Value), value->text());
    }
    EXPECT_EQ(accessibleText(label("netRetLabel"), QAccessible::Value), "$57.10");
    EXPECT_EQ(accessibleText(label("caselabel"), QAccessible::Name), "Case");
    EXPECT_EQ(accessibleText(label("caselabel"), QAccessible::Value), "Default Screen");
    EXPECT_EQ(accessibleText(label("dateLabel"), QAccessible::Name), "Date");
    EXPECT_EQ(accessibleText(label("dateLabel"), QAccessible::Value), label("dateLabel")->text());
}

TEST_F(AccessibilityTest, AnalysisControlsAreNamed) {
    // The click comes first, since the window it opens is the one searched below.
    form->analysisButtonClick();
    AnalysisWindow* window = form->analysisWindow();
    const std::pair<const char*, const char*> named[] = {

        {"whatIfRowStep", "Row step"},
        {"whatIfColumnStep", "Column step"},
        {"whatIfTable", "What-if table"},
        {"targetEdit", "Target net return per head, $"},

        {"chartFrom", "Chart from"},
        {"chartTo", "Chart to"},
        {"analysisChart", "Chart of net return per head"},
        {"compareCases", "Cases to compare"},
        {"compareTable", "Comparison of cases"},
        {"slideEdit", "Price slide, $/cwt per 100 lb"},
        {"targetsTable", "Positions that meet the target"},
        {"riskInputs", "Uncertain inputs"},
        {"riskSummary", "Risk summary"},
        {"riskDrivers", "What drives the risk"},
        {"riskChart", "Chart of the net return per head over the draws"},
        {"riskStoplight", "Stoplight"},
    };
    for (const auto& [object, name] : named) {
        QWidget* w = window->findChild<QWidget*>(object);
        // A name not found ends the whole test here, leaving later entries unchecked.
        ASSERT_NE(w, nullptr) << object;
        EXPECT_EQ(accessibleText(w, QAccessible::Name), name) << object;
    }
    // On Linux a combo box is read by its current item, with the label
    // that names it as a relation.
    const std::pair<const char*, const char*> labelled[] = {
        {"whatIfRowInput", "Rows:"},
        {"whatIfColumnInput", "Columns:"},
        {"whatIfMeasure", "Show:"},
        {"chartInput", "Against:"},
    };
    for (const auto& [object, label] : labelled) {
        QAccessibleInterface* face =
            QAccessible::queryAccessibleInterface(window->findChild<QWidget*>(object));
        // Catches a combo box that was not found as well as one without an interface, before face
        // is used.
        ASSERT_NE(face, nullptr) << object;
        const auto relations = face->relations(QAccessible::Label);
        // Exactly one label must be related, which also makes relations[0] valid: whatIfRowInput
        // has a single one, reading "Rows:".
        ASSERT_EQ(relations.size(), 1) << object;
        EXPECT_EQ(relations[0].first->text(QAccessible::Name), label) << object;
    }
}

// The icon comes once the window's first frame is painted, not before.
TEST(ApplicationIdentity, NamesItselfToTheDesktop) {
    nameTheApplication();
    EXPECT_EQ(QApplication::applicationName(), "HerdCalc");
    EXPECT_FALSE(QApplication::applicationVersion().isEmpty());
    EXPECT_EQ(QGuiApplication::desktopFileName(), "org.herdcalc.HerdCalc");
    // The icon belongs to the whole application, so it is cleared first; otherwise one set earlier
    // would satisfy the wait below.
    QApplication::setWindowIcon({});
    QWidget window;
    setWindowIconAfterFirstFrame(&window);
    EXPECT_TRUE(QApplication::windowIcon().isNull());
    window.show();
    // Waiting runs the event loop, without which no frame would be painted; it returns as soon as
    // the icon is set, or fails after 5000 ms.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::windowIcon().isNull(); }, 5000));
    // An icon made from a file that cannot be loaded may be non-null yet offer no sizes, so this
    // is checked too.
    EXPECT_FALSE(QApplication::windowIcon().availableSizes().isEmpty());
}

} // namespace herdcalc
