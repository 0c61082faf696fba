// The random strip: the typed amount, the Vary rate as one undoable edit, the buttons following
// the history, and both arrangements.
#include "editors/RandomBar.h"
#include "tests/editors/EditorTesting.h"
#include "tests/support/Counters.h"

#include <functional>

#include <gtest/gtest.h>

namespace
{
using editor_testing::findChild;

class RandomBarTest : public ::testing::Test
{
protected:
    std::unique_ptr<testsupport::TestProcessor> processor = editor_testing::floatProcessor (3);
    ombrel::RandomBar bar { *processor };
};

struct TypedCase
{
    const char* text;
    float amount;
};

TEST_F (RandomBarTest, TheTypedAmountIsAClampedPercentage)
{
    bar.useLayout();
    auto& label = bar.getAmountLabel();
    const TypedCase cases[] = {
        { "45", 0.45f }, { "150", 1.0f }, { "-5", 0.0f }, { "abc", 0.0f }, { "12.5 %", 0.125f },
        // Not a number a float holds: the amount stays.
        { "nan", 0.3f }, { "inf", 0.3f }, { "-inf", 0.3f }, { "1e999", 0.3f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        processor->setRandomAmount (0.3f);
        label.setText (c.text, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (processor->getRandomAmount(), c.amount);
        // The label shows the amount again as a whole percentage.
        EXPECT_EQ (label.getText(), juce::String (juce::roundToInt (c.amount * 100.0f)) + " %");
    }
}

TEST_F (RandomBarTest, TheAmountFollowsInBothArrangements)
{
    processor->setRandomAmount (0.25f);
    bar.refresh();
    EXPECT_DOUBLE_EQ (bar.getAmountSlider().getValue(), 25.0);
    bar.getAmountSlider().setValue (60.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (processor->getRandomAmount(), 0.6f);

    bar.useLayout();
    EXPECT_FALSE (bar.getAmountSlider().isVisible());
    processor->setRandomAmount (0.07f);
    bar.refresh();
    EXPECT_DOUBLE_EQ (bar.getAmountSlider().getValue(), 7.0);
    EXPECT_EQ (bar.getAmountLabel().getText(), juce::String ("7 %"));
}

TEST_F (RandomBarTest, TheRateIsOneUndoableEditAndTheSameRateNone)
{
    auto& menu = bar.getRateMenu();
    ASSERT_EQ (menu.getNumItems(), 17);
    EXPECT_EQ (menu.getItemId (0), 1);
    EXPECT_EQ (menu.getItemText (0), juce::String ("Vary 1/64"));
    EXPECT_EQ (menu.getItemText (16), juce::String ("Vary 8 bar"));
    EXPECT_EQ (menu.getSelectedId(), 14);

    // The rate changed since the last refresh (a restore, say); choosing it again records nothing.
    const int history = processor->getHistorySize();
    processor->varyState.rate.store (2);
    menu.setSelectedId (3, juce::sendNotificationSync);
    testsupport::drainMessages();
    EXPECT_EQ (processor->getHistorySize(), history) << "the rate already chosen records nothing";
    processor->varyState.rate.store (13);
    bar.refresh();

    menu.setSelectedId (5, juce::sendNotificationSync);
    testsupport::drainMessages();
    EXPECT_EQ (processor->varyState.rate.load(), 4);
    EXPECT_GT (processor->getHistorySize(), history);

    processor->undo();
    bar.refresh();
    EXPECT_EQ (processor->varyState.rate.load(), 13);
    EXPECT_EQ (menu.getSelectedId(), 14);
}

// A host asks to save a session only when told of changes besides the parameters: the Random
// amount and the Vary rate are such changes; choosing what is already there is none.
TEST_F (RandomBarTest, ANewAmountOrRateTellsTheHostTheSameNothing)
{
    bar.useLayout();
    struct BarCase
    {
        const char* what;
        std::function<void()> change;
        bool tells;
    };
    const BarCase cases[] = {
        { "an amount typed", [this] { bar.getAmountLabel().setText ("55", juce::sendNotificationSync); }, true },
        { "the same amount typed", [this] { bar.getAmountLabel().setText ("55", juce::sendNotificationSync); }, false },
        { "a rate chosen", [this] { bar.getRateMenu().setSelectedId (5, juce::sendNotificationSync); }, true },
        { "the same rate chosen", [this] { bar.getRateMenu().setSelectedId (5, juce::sendNotificationSync); }, false },
        { "Random", [this] { editor_testing::click (*findChild<juce::Button> (bar, "Random")); }, false },
    };
    for (const auto& c : cases)
    {
        testsupport::SessionChangeCounter told (*processor);
        c.change();
        testsupport::drainMessages();
        if (c.tells)
            EXPECT_GE (told.count.load(), 1) << c.what;
        else
            EXPECT_EQ (told.count.load(), 0) << c.what;
    }
}

TEST_F (RandomBarTest, UndoAndRedoFollowTheHistory)
{
    auto* undo = findChild<juce::Button> (bar, "undo");
    auto* redo = findChild<juce::Button> (bar, "redo");
    ASSERT_NE (undo, nullptr);
    ASSERT_NE (redo, nullptr);
    bar.refresh();
    EXPECT_FALSE (undo->isEnabled());
    EXPECT_FALSE (redo->isEnabled());

    processor->performEdit ([this] { processor->set ("p0", 0.9f); });
    bar.refresh();
    EXPECT_TRUE (undo->isEnabled());
    EXPECT_FALSE (redo->isEnabled());

    editor_testing::click (*undo);
    bar.refresh();
    EXPECT_NEAR (processor->real ("p0"), 0.5f, 1.0e-6f);
    EXPECT_TRUE (redo->isEnabled());
}

TEST_F (RandomBarTest, FollowsTheHistoryOnItsTimerAndAtOnceOnAChangeMessage)
{
    auto* undo = findChild<juce::Button> (bar, "undo");
    auto* redo = findChild<juce::Button> (bar, "redo");
    auto* random = findChild<juce::Button> (bar, "Random");
    ASSERT_TRUE (undo != nullptr && redo != nullptr && random != nullptr);

    editor_testing::click (*random);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return undo->isEnabled(); }, 5000));
    editor_testing::click (*undo);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return redo->isEnabled() && ! undo->isEnabled(); }, 5000));

    // Automation sends no change message: only the bar's own look finds the state apart from the
    // history. It looks every 250 ms, so it has just looked when Undo lights up.
    processor->getParameter ("p0")->setValueNotifyingHost (0.9f);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return undo->isEnabled(); }, 5000)) << "the timer shows what no message tells";

    // A new edit drops what Redo had; its change message shows that with what is already posted,
    // long before the next look.
    ASSERT_TRUE (redo->isEnabled());
    editor_testing::click (*random);
    EXPECT_FALSE (redo->isEnabled()) << "the change message shows it at once";
}

struct ArrangementCase
{
    bool layout;
    int width, height;
    juce::Rectangle<int> menu, undo, redo, random, amount;
};

TEST_F (RandomBarTest, Arrangements)
{
    const ArrangementCase cases[] = {
        { true, 248, 22, { 0, 0, 88, 22 }, { 92, 0, 22, 22 }, { 114, 0, 22, 22 }, { 139, 0, 70, 22 }, { 212, 0, 36, 22 } },
        { true, 496, 44, { 0, 0, 176, 44 }, { 184, 0, 44, 44 }, { 228, 0, 44, 44 }, { 278, 0, 140, 44 }, { 424, 0, 72, 44 } },
        { false, 230, 22, {}, { 0, 0, 22, 22 }, { 22, 0, 22, 22 }, { 55, 0, 66, 22 }, { 128, 0, 102, 22 } },
        // Narrower than two squares: nothing left for Random and the amount.
        { false, 30, 22, {}, { 0, 0, 22, 22 }, { 22, 0, 8, 22 }, { 30, 0, 0, 22 }, { 30, 0, 0, 22 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.layout ? "layout " : "compact ") + juce::String (c.width));
        ombrel::RandomBar fresh (*processor);
        if (c.layout)
            fresh.useLayout();
        fresh.setBounds (0, 0, c.width, c.height);
        EXPECT_EQ (fresh.getRateMenu().getBounds(), c.menu);
        EXPECT_EQ (findChild (fresh, "undo")->getBounds(), c.undo);
        EXPECT_EQ (findChild (fresh, "redo")->getBounds(), c.redo);
        EXPECT_EQ (findChild<juce::TextButton> (fresh, "Random")->getBounds(), c.random);
        EXPECT_EQ (c.layout ? fresh.getAmountLabel().getBounds() : fresh.getAmountSlider().getBounds(), c.amount);
    }
}
} // namespace
