/*
 * Drives the form's message panel with simulated clicks and typing, and checks the memo and its
 * close button after each action. Help buttons and captions put their lines in the memo and show
 * both widgets. What is shown and what the memo holds are separate state: the close button hides
 * the panel and empties it, while an accepted entry only hides it.
 */
#include "formfixture.h"
#include "helptexts.h"

namespace herdcalc {

class MessagePanelTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        leaveSplash();
    }
    void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }
};

// The second click has to replace the lines, not append to them: appending would leave six.
TEST_F(MessagePanelTest, HelpShowsThreeLinesOnceEvenTwice) {
    click("Button3");
    click("Button3");
    EXPECT_TRUE(memoShown());
    EXPECT_TRUE(closeShown());
    ASSERT_EQ(memo()->lines().size(), 3);
    EXPECT_TRUE(memo()->lines()[0].startsWith("The program consists of an input and an output "
                                              "section.  The input section is at the top"));
    EXPECT_EQ(memo()->lines()[1], "Additional help may found by clicking on the labes of the "
                                  "individual item in question.");
}

TEST_F(MessagePanelTest, EveryCaptionShowsItsOwnHelpLine) {
    for (const CaptionHelp& help : captionHelpTable()) {
        clickCaption(std::string(help.captionLabel).c_str());
        EXPECT_EQ(memo()->lines(),
                  QStringList{QString::fromUtf8(help.text.data(), help.text.size())})
            << help.captionLabel;
        EXPECT_TRUE(closeShown());
    }
    // The loop passes on a shortened or empty table, so the size is pinned here.
    EXPECT_EQ(captionHelpTable().size(), 32u);
    // The loop compares the memo with the table it is filled from; these literals pin the wording
    // itself, double and leading spaces included.
    clickCaption("Label3");
    EXPECT_EQ(memo()->lines(), QStringList{"The total number of head you intend to  pasture."});
    clickCaption("Label24");
    EXPECT_EQ(
        memo()->lines(),
        QStringList{" Calculated from the beginning weight, totaldays on feed, ADG, and shrink"});
}

TEST_F(MessagePanelTest, CaptionReplacesAnError) {
    typeOver(InputKey::NoHead, "5000");
    // The error shows no close button, so finding it below proves that the caption's click brought
    // it up.
    ASSERT_FALSE(closeShown());
    clickCaption("Label33");
    EXPECT_EQ(memo()->lines(), QStringList{"Added profit or loss from entire pasturing option."});
    EXPECT_TRUE(closeShown());
}

TEST_F(MessagePanelTest, AboutHasSevenLinesWithEmptyLinesBetween) {
    click("Button9");
    const QStringList lines = memo()->lines();
    ASSERT_EQ(lines.size(), 7);
    EXPECT_TRUE(lines[1].isEmpty() && lines[3].isEmpty() && lines[5].isEmpty());
    EXPECT_FALSE(lines[0].isEmpty() || lines[2].isEmpty() || lines[4].isEmpty() ||
                 lines[6].isEmpty());
    EXPECT_TRUE(closeShown());
}

TEST_F(MessagePanelTest, CloseClearsAndHidesBoth) {
    click("Button9");
    click("closeButton");
    EXPECT_FALSE(memoShown());
    EXPECT_FALSE(closeShown());
    EXPECT_TRUE(memo()->lines().isEmpty());
}

TEST_F(MessagePanelTest, AcceptedEntryHidesButKeepsTheLines) {
    click("Button3");
    typeOver(InputKey::NoHead, "200");
    EXPECT_FALSE(memoShown());
    EXPECT_FALSE(closeShown());
    // Still three lines: hiding did not clear them.
    EXPECT_EQ(memo()->lines().size(), 3);
}

TEST_F(MessagePanelTest, LabelsWithoutHelpDoNothing) {
    for (const char* name : {"Label23", "Label35", "netRetLabel", "caselabel", "dateLabel"}) {
        clickCaption(name);
        EXPECT_FALSE(memoShown()) << name;
        EXPECT_FALSE(closeShown()) << name;
    }
}

} // namespace herdcalc
