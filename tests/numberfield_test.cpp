// Every number box of the Analysis and Operation windows, under en_US and
// de_DE: each reads the grouping its locale writes, and each refusal names
// the box and its true reason (not a number, below its least, above its
// most) with the limit in the locale's form.
#include "formfixture.h"
#include "numberfield.h"
#include "operationwindow.h"
#include "regional.h"

#include <QTabWidget>

namespace herdcalc {

namespace {

// One text typed into one box under one locale. A null refusal means the text must be accepted and
// read as value; with a refusal, value is not looked at and can be left out.
struct Typed {
    const char* box;
    const char* locale;
    const char* text;
    const char* refusal; // none: accepted, at value
    double value = 0;
};

// The same characters can mean different numbers: "1,500" is 1500 under en_US but 1.5 under de_DE,
// so there the finish weight falls below 600. Under en_US "50,00" is no number, because a group
// needs three digits. "1e400" is beyond what a double can hold, yet must be refused as above the
// most, not as unreadable.
const Typed kTyped[] = {
    // The Operation window's line.
    {"operationLimit", "en_US.UTF-8", "500,000", nullptr, 500000},
    {"operationLimit", "de_DE.UTF-8", "500.000", nullptr, 500000},
    {"operationLimit", "de_DE.UTF-8", "500,5", nullptr, 500.5},
    {"operationLimit", "en_US.UTF-8", "abc", "Line limit: \"abc\" is not a number."},
    {"operationLimit", "en_US.UTF-8", "1e99",
     "Line limit: \"1e99\" is above its most, $10,000,000,000."},
    {"operationLimit", "de_DE.UTF-8", "1e99",
     "Line limit: \"1e99\" is above its most, 10.000.000.000 €."},
    {"operationLimit", "en_US.UTF-8", "0", "Line limit: \"0\" is below its least, $1."},
    {"operationLimit", "en_US.UTF-8", "50,00", "Line limit: \"50,00\" is not a number."},
    {"operationRate", "en_US.UTF-8", "150",
     "Interest rate on the line: \"150\" is above its most, 100 %."},
    {"operationRate", "de_DE.UTF-8", "8,5", nullptr, 8.5},
    {"operationMinimumCash", "en_US.UTF-8", "-5",
     "Minimum cash balance: \"-5\" is below its least, $0."},
    {"operationOpeningCash", "en_US.UTF-8", "-1,250,000.50", nullptr, -1250000.5},
    {"operationOpeningCash", "de_DE.UTF-8", "1e400",
     "Opening cash: \"1e400\" is above its most, 1.000.000.000 €."},
    // The Analysis window's boxes.
    {"slideEdit", "en_US.UTF-8", "60", "Price slide: \"60\" is above its most, $50/cwt."},
    {"slideEdit", "de_DE.UTF-8", "12,5", nullptr, 12.5},
    {"targetEdit", "en_US.UTF-8", "-1,250.50", nullptr, -1250.5},
    {"targetEdit", "de_DE.UTF-8", "-1.250,50", nullptr, -1250.5},
    {"feedyardFinishWeight", "en_US.UTF-8", "1,500", nullptr, 1500},
    {"feedyardFinishWeight", "de_DE.UTF-8", "1.500", nullptr, 1500},
    {"feedyardFinishWeight", "de_DE.UTF-8", "1,500",
     "Finish weight: \"1,500\" is below its least, 600 lb."},
    {"feedyardFinishWeight", "en_US.UTF-8", "2,500",
     "Finish weight: \"2,500\" is above its most, 1,800 lb."},
    {"lrpHead", "en_US.UTF-8", "2.5", "LRP head insured: \"2.5\" is not a whole number."},
    {"lrpHead", "de_DE.UTF-8", "1.000",
     "LRP head insured: \"1.000\" is above its most, 100 head, the head sold."},
    {"marketWeightFrom", "en_US.UTF-8", "1,000", nullptr, 1000},
    {"marketWeightTo", "de_DE.UTF-8", "5.001",
     "Weights to: \"5.001\" is above its most, 5.000 lb."},
    {"riskFedCorrelation", "en_US.UTF-8", "2",
     "Fed and feeder prices together: \"2\" is above its most, 1."},
    {"seasonBasis", "en_US.UTF-8", "-250", "Basis: \"-250\" is below its least, -200 $/cwt."},
    {"chartFrom", "en_US.UTF-8", "2", "Chart from: \"2\" is above its most, $1.50/lb."},
    {"whatIfRowStep", "en_US.UTF-8", "0", nullptr},
};

} // namespace

class NumberFieldTest : public FormTest {};

TEST_F(NumberFieldTest, EveryBoxReadsItsLocaleAndSaysWhyItRefuses) {
    AnalysisWindow* analysis = openAnalysisWindow();
    OperationWindow& operation = form->openOperation();
    auto* tabs = analysis->findChild<QTabWidget*>("analysisTabs");
    for (const Typed& t : kTyped) {
        // A failed EXPECT lets the loop go on, so the trace tells which row it belongs to.
        SCOPED_TRACE(std::string(t.box) + " " + t.locale + " " + t.text);
        // The locale has to change first: the next line hands the form's regional settings on to
        // the analysis window, which would otherwise get those of the row before.
        form->setRegionalSettings(regionalSettingsOf(t.locale));
        analysis->showCase(form->document(), form->regionalSettings());
        // The reference taken before the loop is used again below, so this call must bring back
        // the same window, not build another.
        form->openOperation();
        // Boxes are found by object name, in the analysis window first and then in the operation
        // window. A name found in neither ends the whole test at the ASSERT, before the pointer is
        // used.
        auto* box = analysis->findChild<NumberField*>(t.box);
        if (!box) box = operation.findChild<NumberField*>(t.box);
        ASSERT_NE(box, nullptr);
        // Its tab in front, which gives its boxes the case and its form.
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(box)) tabs->setCurrentIndex(i);
        QApplication::processEvents();
        box->setTypedText(t.text);
        // This row has a null refusal but must be refused, so it is caught before the branches
        // that would take null as accepted. Only the start of the message is compared, leaving the
        // limit open. The string_view compares characters, where two plain pointers would compare
        // addresses.
        if (std::string_view(t.box) == "whatIfRowStep") {
            // A step of 0 is below the least step, whatever the input.
            EXPECT_TRUE(box->problem().startsWith("Row step: \"0\" is below its least, "))
                << box->problem().toStdString();
        } else if (t.refusal) {
            EXPECT_EQ(box->problem().toStdString(), t.refusal);
        } else {
            EXPECT_TRUE(box->problem().isEmpty()) << box->problem().toStdString();
            // A box without a value gives -1e9, which no row expects, so it fails as a mismatch
            // instead of reading an empty optional.
            EXPECT_EQ(box->value().value_or(-1e9), t.value);
        }
        // Later rows use the same boxes, so each row ends by setting its box to the value it
        // holds, before the locale changes again.
        box->setValue(box->value());
    }
}

} // namespace herdcalc
