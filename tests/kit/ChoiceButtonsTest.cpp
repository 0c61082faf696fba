// The segmented choice row: its split of the width, clicks as parameter gestures, automation from
// other threads, manual rows, a second binding, and the lit and unlit segments as painted.
#include "Render.h"
#include "kit/ChoiceButtons.h"
#include "kit/ComponentProperties.h"
#include "kit/LookAndFeel.h"
#include "kit/Palette.h"
#include "engine/VantrelProcessor.h"
#include "tests/MessagePump.h"
#include "tests/support/Counters.h"
#include "tests/support/TestProcessor.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
using kit_testing::coloursNear;
using kit_testing::KeepIfFailed;
using kit_testing::Render;

// One-letter labels counted up from 'A', so choicesOf (3) gives A, B and C, and 0 gives an empty
// array. A count above 26 would run past 'Z'.
juce::StringArray choicesOf (int n)
{
    juce::StringArray choices;
    for (int i = 0; i < n; ++i)
        choices.add (juce::String::charToString ((juce::juce_wchar) ('A' + i)));
    return choices;
}

// Reads the toggle states in button order, so a single comparison shows both that the right button
// is lit and that the others are not.
std::vector<bool> litButtons (const rv::ChoiceButtons& row)
{
    std::vector<bool> lit;
    for (int i = 0; i < row.getNumButtons(); ++i)
        lit.push_back (row.getButton (i)->getToggleState());
    return lit;
}

/** A click as the user makes one: JUCE posts it, so the messages are delivered. */
void click (rv::ChoiceButtons& row, int index)
{
    row.getButton (index)->triggerClick();
    testsupport::drainMessages();
}

/** A host (or the audio thread) setting a choice parameter from a thread of its own. */
void setFromAnotherThread (juce::RangedAudioParameter& parameter, float index)
{
    std::thread host ([&] { parameter.setValueNotifyingHost (parameter.convertTo0to1 (index)); });
    // Joining here means the parameter holds the new value on return and the captured references
    // stay valid for the thread. Work left for the message thread still waits for drainMessages().
    host.join();
}

// Keeps the row's click reports in order, as index and new toggle state. It takes over
// onChoiceClicked, and the callback captures this object, so it must stay in place and alive for
// as long as the row can be clicked.
struct Clicks
{
    explicit Clicks (rv::ChoiceButtons& row)
    {
        row.onChoiceClicked = [this] (int index, bool state) { seen.emplace_back (index, state); };
    }
    std::vector<std::pair<int, bool>> seen;
};

/** A three-choice row bound to "mode" of the framework's test processor. */
struct BoundRow
{
    BoundRow() { row.attach (parameter, "mode-cell"); }

    // The order of these members matters: the parameter is looked up in the processor, and on
    // destruction the row goes first, while the parameter it is attached to still exists.
    testsupport::StateProcessor processor;
    juce::RangedAudioParameter& parameter = *processor.getParameterTree().getParameter ("mode");
    rv::ChoiceButtons row { choicesOf (3), false };
};

//==============================================================================
TEST (ChoiceButtons, ShareTheWidthWithRoundingSpreadAndNoGaps)
{
    struct Case
    {
        int width, buttons;
        // One more entry than there are buttons: button i runs from edges[i] to edges[i + 1].
        // Neighbours share an entry, so a gap or an overlap fails the test.
        std::vector<int> edges;
    };
    // Each edge is rounded by itself rather than each width. For 100 over 3 the inner edges 33.3
    // and 66.7 become 33 and 67, giving widths of 33, 34 and 33.
    const Case cases[] = {
        { 100, 3, { 0, 33, 67, 100 } },
        { 5, 2, { 0, 2, 5 } }, // 2.5 rounds to even
        { 7, 2, { 0, 4, 7 } }, // 3.5 rounds to even
        { 50, 1, { 0, 50 } },
        { 0, 3, { 0, 0, 0, 0 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.buttons) + " buttons over " + juce::String (c.width));
        rv::ChoiceButtons row (choicesOf (c.buttons), false);
        // The row is placed away from the origin so that the checks below show the buttons are
        // laid out relative to the row: the first starts at 0, not at 10.
        row.setBounds (10, 5, c.width, 22);
        // Has to stop the test on a mismatch, because the loop dereferences getButton (i), which
        // is null when there is no such button.
        ASSERT_EQ (row.getNumButtons(), c.buttons);
        for (int i = 0; i < c.buttons; ++i)
        {
            const auto bounds = row.getButton (i)->getBounds();
            EXPECT_EQ (bounds.getX(), c.edges[(size_t) i]);
            EXPECT_EQ (bounds.getRight(), c.edges[(size_t) i + 1]);
            EXPECT_EQ (bounds.getY(), 0);
            EXPECT_EQ (bounds.getHeight(), 22);
        }
    }

    // With no choices there is no button to select or return: getButton (0) gives null,
    // setSelected (0) must cope with having nothing to light, and valueOf() has no value because
    // nothing is bound.
    rv::ChoiceButtons empty ({}, false);
    empty.setBounds (0, 0, 100, 22);
    EXPECT_EQ (empty.getNumChildComponents(), 0);
    EXPECT_EQ (empty.getNumButtons(), 0);
    EXPECT_EQ (empty.getButton (0), nullptr);
    empty.setSelected (0);
    EXPECT_EQ (empty.valueOf ("mode"), std::nullopt);
}

TEST (ChoiceButtons, SegmentsJoinTheirNeighboursAndAskForTheCompactLook)
{
    rv::ChoiceButtons row (choicesOf (3), false);
    using B = juce::Button;
    // A segment is connected on the sides where it has a neighbour, so the two end buttons carry
    // one flag each and the middle one both.
    const int expected[] = { B::ConnectedOnRight, B::ConnectedOnLeft | B::ConnectedOnRight, B::ConnectedOnLeft };
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (row.getButton (i)->getConnectedEdgeFlags(), expected[i]) << i;
        EXPECT_TRUE ((bool) row.getButton (i)->getProperties()[rv::property::compactChoice]) << i;
        EXPECT_EQ (row.getButton (i)->getButtonText(), choicesOf (3)[i]);
    }
    EXPECT_EQ (litButtons (row), (std::vector<bool> { true, false, false })) << "the first choice is selected";
    // The row publishes its selected index as a property too, and it must agree with the lit
    // button from the start, before any click or attach.
    EXPECT_EQ ((int) row.getProperties()[rv::property::choiceValue], 0);
}

TEST (ChoiceButtons, EveryClickIsExactlyOneGestureOnTheLitButtonToo)
{
    BoundRow bound;
    testsupport::GestureCounter gestures (bound.processor);
    Clicks clicks (bound.row);

    struct Step
    {
        int button;
        std::vector<bool> lit;
    };
    const Step steps[] = {
        { 1, { false, true, false } },
        { 1, { false, true, false } }, // the lit button: the value stays, the host still sees a gesture
        { 2, { false, false, true } },
        { 0, { true, false, false } },
    };
    int expectedGestures = 0;
    for (const auto& step : steps)
    {
        SCOPED_TRACE ("click on " + juce::String (step.button));
        click (bound.row, step.button);
        ++expectedGestures;
        // Begin and end are counted separately, so a gesture left open or closed twice shows up at
        // the click that caused it.
        EXPECT_EQ (gestures.beginCount, expectedGestures);
        EXPECT_EQ (gestures.endCount, expectedGestures);
        EXPECT_EQ (bound.processor.real ("mode"), (float) step.button);
        EXPECT_EQ (litButtons (bound.row), step.lit);
        EXPECT_EQ ((int) bound.row.getProperties()[rv::property::choiceValue], step.button);
        EXPECT_EQ (bound.row.valueOf ("mode"), std::optional<float> ((float) step.button));
        // Stops before back() is called on an empty vector, which would be undefined behaviour.
        ASSERT_FALSE (clicks.seen.empty());
        EXPECT_EQ (clicks.seen.back(), std::make_pair (step.button, true));
    }
    // The loop looks only at the latest report. The total catches a click reported twice with the
    // same index and state.
    EXPECT_EQ (clicks.seen.size(), std::size (steps));
}

TEST (ChoiceButtons, AttachingTagsTheRowAndShowsTheCurrentValueAtOnce)
{
    testsupport::StateProcessor processor;
    auto& parameter = *processor.getParameterTree().getParameter ("mode");
    // Set before the row exists, so no change arrives after attach(). The row can light the third
    // button only by reading the value when it is attached.
    processor.set ("mode", 2.0f);

    rv::ChoiceButtons row (choicesOf (3), false);
    EXPECT_EQ (row.valueOf ("mode"), std::nullopt) << "not bound yet";
    row.attach (parameter, "mode-cell");
    EXPECT_EQ (litButtons (row), (std::vector<bool> { false, false, true }));
    EXPECT_EQ (row.valueOf ("mode"), std::optional<float> (2.0f));
    EXPECT_EQ (row.getProperties()[rv::property::parameterID].toString(), "mode");
    EXPECT_EQ (row.getProperties()[rv::property::layoutCell].toString(), "mode-cell");

    rv::ChoiceButtons ownCell (choicesOf (3), false);
    ownCell.attach (parameter, {});
    EXPECT_EQ (ownCell.getProperties()[rv::property::layoutCell].toString(), "mode") << "an empty cell name is the id";
}

TEST (ChoiceButtons, AutomationFromAnotherThreadLightsTheButtonAfterAPumpWithoutReportingAClick)
{
    BoundRow bound;
    Clicks clicks (bound.row);

    setFromAnotherThread (bound.parameter, 2.0f);
    // The change came from another thread, so the row is checked only after the message thread has
    // had its turn.
    testsupport::drainMessages();

    EXPECT_EQ (litButtons (bound.row), (std::vector<bool> { false, false, true }));
    EXPECT_EQ ((int) bound.row.getProperties()[rv::property::choiceValue], 2);
    EXPECT_EQ (bound.row.valueOf ("mode"), std::optional<float> (2.0f));
    EXPECT_TRUE (clicks.seen.empty()) << "automation is not a click";
}

TEST (ChoiceButtons, ASecondOfAutomationFromTheAudioThreadShowsTheLastValue)
{
    BoundRow bound;
    Clicks clicks (bound.row);

    // 1,000 changes off the message thread: the row takes them on the message thread and shows
    // the last.
    std::thread audio ([&] {
        // The last pass has i = 999 and 999 % 3 is 0, so the loop ends on the first choice. The
        // extra change to 1 below then differs from it, and a row that missed the final value
        // would light the wrong button.
        for (int i = 0; i < 1000; ++i)
            bound.parameter.setValueNotifyingHost (bound.parameter.convertTo0to1 ((float) (i % 3)));
        bound.parameter.setValueNotifyingHost (bound.parameter.convertTo0to1 (1.0f));
    });
    audio.join();
    testsupport::drainMessages();

    EXPECT_EQ (litButtons (bound.row), (std::vector<bool> { false, true, false }));
    EXPECT_EQ (bound.row.valueOf ("mode"), std::optional<float> (1.0f));
    EXPECT_TRUE (clicks.seen.empty());
}

TEST (ChoiceButtons, ManualRowsLightNothingAndToggleEachButtonOnItsOwn)
{
    testsupport::StateProcessor processor;
    testsupport::GestureCounter gestures (processor);
    rv::ChoiceButtons row (choicesOf (3), true);
    Clicks clicks (row);
    EXPECT_EQ (litButtons (row), (std::vector<bool> { false, false, false }));

    struct Step
    {
        int button;
        bool state;
        std::vector<bool> lit;
    };
    // Buttons 1 and 0 are switched on and then off in the same order. Lighting 0 leaves 1 lit, and
    // clearing 1 leaves 0 lit, which a row with a single selection could not show.
    const Step steps[] = {
        { 1, true, { false, true, false } },
        { 0, true, { true, true, false } },
        { 1, false, { true, false, false } },
        { 0, false, { false, false, false } },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE ("click on " + juce::String (step.button));
        click (row, step.button);
        ASSERT_FALSE (clicks.seen.empty());
        EXPECT_EQ (clicks.seen.back(), std::make_pair (step.button, step.state));
        EXPECT_EQ (litButtons (row), step.lit);
    }
    EXPECT_EQ (clicks.seen.size(), std::size (steps));

    // Bound, a manual row still shows the parameter; its clicks leave the parameter alone.
    auto& parameter = *processor.getParameterTree().getParameter ("mode");
    // The steps above left every button unlit, so the first button lit after this call comes from
    // the parameter's value of 0.
    row.attach (parameter, {});
    EXPECT_EQ (litButtons (row), (std::vector<bool> { true, false, false }));
    // No messages are delivered before the next check, so a change made on this thread has to
    // reach the row at once.
    processor.set ("mode", 2.0f);
    EXPECT_EQ (litButtons (row), (std::vector<bool> { false, false, true }));
    click (row, 0);
    // Button 2 is lit by the parameter and button 0 by the click. The manual toggle is added to
    // what the parameter shows and does not replace it.
    EXPECT_EQ (litButtons (row), (std::vector<bool> { true, false, true }));
    EXPECT_EQ (processor.real ("mode"), 2.0f);
    // Covers the whole test, so neither the clicks before attach() nor the one after it may open a
    // gesture.
    EXPECT_EQ (gestures.beginCount, 0);
}

TEST (ChoiceButtons, ASecondAttachReplacesTheFirst)
{
    vantrel::VantrelProcessor processor;
    auto& tree = processor.getParameterTree();
    auto& source = *tree.getParameter ("source");
    auto& filterMode = *tree.getParameter ("fmode");

    rv::ChoiceButtons row ({ "one", "two" }, false);
    row.attach (source, "source-choice");
    row.attach (filterMode, {});
    EXPECT_EQ (row.getProperties()[rv::property::parameterID].toString(), "fmode");
    EXPECT_EQ (row.getProperties()[rv::property::layoutCell].toString(), "fmode");

    // Made on the message thread and checked without a pump. If the row still followed this
    // parameter, its second button would be lit.
    source.setValueNotifyingHost (1.0f);
    EXPECT_EQ (litButtons (row), (std::vector<bool> { true, false })) << "the first parameter no longer drives the row";

    click (row, 1);
    // The click has to be written to the newly attached parameter; with two choices, index 1 is
    // the normalised value 1.0.
    EXPECT_EQ (filterMode.getValue(), 1.0f);
    source.setValueNotifyingHost (0.0f);
    setFromAnotherThread (source, 1.0f);
    testsupport::drainMessages();
    EXPECT_EQ (litButtons (row), (std::vector<bool> { false, true }));

    // The other parameter stands at 1 here, so the first button can light only because the row
    // follows this one.
    filterMode.setValueNotifyingHost (0.0f);
    EXPECT_EQ (litButtons (row), (std::vector<bool> { true, false }));
}

TEST (ChoiceButtons, ASingleChoiceParameterGetsOneLoneButton)
{
    testsupport::TestProcessor::Layout layout;
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "only", 1 }, "Only",
                                                              juce::StringArray { "Only" }, 0));
    testsupport::TestProcessor processor (std::move (layout));
    testsupport::GestureCounter gestures (processor);
    rv::ChoiceButtons row ({ "Only" }, false);
    row.attach (*processor.getParameterTree().getParameter ("only"), {});
    row.setBounds (0, 0, 40, 20);

    // A lone button has no neighbour on either side, so it carries no connection flags.
    EXPECT_EQ (row.getButton (0)->getConnectedEdgeFlags(), 0);
    EXPECT_EQ (row.getButton (0)->getBounds(), juce::Rectangle<int> (0, 0, 40, 20));
    click (row, 0);
    // The only button is already lit, so neither click can change the value, yet each must still
    // reach the host as one gesture.
    click (row, 0);
    EXPECT_EQ (litButtons (row), (std::vector<bool> { true }));
    EXPECT_EQ (row.valueOf ("only"), std::optional<float> (0.0f));
    EXPECT_EQ (gestures.beginCount, 2);
    EXPECT_EQ (processor.real ("only"), 0.0f);
}

TEST (ChoiceButtons, TheLitSegmentIsAmberAndTheOthersSunkenWithOnlyTheRowsOuterCornersRounded)
{
    rv::LookAndFeel look;
    juce::Component parent;
    parent.setLookAndFeel (&look);
    parent.setBounds (0, 0, 120, 40);
    rv::ChoiceButtons row (choicesOf (3), false);
    row.setBounds (0, 0, 100, 24);
    parent.addAndMakeVisible (row);
    // The middle segment is lit so that it has an unlit neighbour on both sides, and both inner
    // joints can be examined.
    row.setSelected (1);

    // Counts a pixel as amber when it is nearly opaque and its red exceeds its blue by more than
    // 50, which leaves out the greyish unlit segments and faint edge pixels.
    const auto warm = [] (juce::Colour c) { return c.getAlpha() > 0xC0 && c.getRed() - c.getBlue() > 50; };
    for (const float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE ("scale " + juce::String (scale));
        const auto render = Render::snapshot (row, scale);
        const KeepIfFailed keep (render, "row-" + juce::String (scale));

        // The lit segment spans the middle third, 33 to 67, and nothing else is amber.
        const auto lit = render.ink (warm);
        EXPECT_NEAR (lit.bounds.getX(), 33.0f, 1.0f);
        EXPECT_NEAR (lit.bounds.getRight(), 67.0f, 1.0f);
        EXPECT_NEAR (lit.bounds.getHeight(), 24.0f, 1.0f);
        EXPECT_TRUE (warm (render.at (36.0f, 20.0f)));

        // The unlit segments are the sunken well below their top shade.
        for (const float x : { 10.0f, 90.0f })
            EXPECT_TRUE (coloursNear (render.at (x, 20.0f), rv::palette::well, 4)) << x;

        // Inner corners are square (the segments meet), the row's outer ones rounded.
        const float e = 0.5f / scale;
        // e is half a device pixel, 0.5 at scale 1 and 0.25 at scale 2, so each sample hits the
        // centre of a corner pixel. These two lie in the unlit segments, just outside the lit one.
        EXPECT_GT (render.at (33.0f - e, e).getAlpha(), 0xC0);
        EXPECT_GT (render.at (67.0f + e, 24.0f - e).getAlpha(), 0xC0);
        EXPECT_LT (render.at (e, e).getAlpha(), 0x40);
        EXPECT_LT (render.at (100.0f - e, 24.0f - e).getAlpha(), 0x40);
    }
    parent.setLookAndFeel (nullptr);
}
} // namespace
