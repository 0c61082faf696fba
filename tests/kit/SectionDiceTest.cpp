// The section dice: which sections get a button, which parameters a section holds, and a click
// that randomizes them as one undoable step.
#include "kit/ComponentProperties.h"
#include "kit/SectionDice.h"
#include "kit/layout/Tagging.h"
#include "tests/MessagePump.h"
#include "tests/support/TestProcessor.h"

#include <gtest/gtest.h>

namespace
{
using rv::layout::Result;
using rv::layout::SectionFrame;

/** Sections of a solved layout, by hand: "gate" and "tone" with dice, "quiet" without, "locked"
    whose only parameter is not randomizable, "special" likewise but with an extra. */
Result sections()
{
    Result result;
    // A frame lists its cells in the braces and names its dice cell last. The two "twice" frames
    // share an id but hold different cells: a lookup that stopped at the first would collect
    // steps, and one that merged them both steps and freq.
    result.frames = {
        { "gate", "Gate", 0, 0, 100, 100, 100, { "steps", "scope" }, "gate$dice" },
        { "tone", "Tone", 0, 0, 100, 100, 100, { "freq", "toggle", "level-here" }, "tone$dice" },
        { "quiet", "Quiet", 0, 0, 100, 100, 100, { "quiet-cell" }, {} },
        { "locked", "Locked", 0, 0, 100, 100, 100, { "mode" }, "locked$dice" },
        { "special", "Special", 0, 0, 100, 100, 100, { "mode-too" }, "special$dice" },
        { "twice", "Twice", 0, 0, 100, 100, 100, { "steps" }, {} },
        { "twice", "Twice", 0, 0, 100, 100, 100, { "freq" }, {} }, // the last frame of an id counts
    };
    for (const auto& frame : result.frames)
        if (frame.diceCell.isNotEmpty())
            result.cells.push_back ({ frame.diceCell, 80, 3, 18, 18, 3, 3, -1 });
    return result;
}

/** The editor's components, tagged as the layout's controls tag themselves. */
struct DiceFixture
{
    DiceFixture()
    {
        // mode is the sole parameter of locked and special, so excluding it leaves both with
        // nothing to randomize.
        processor.addRandomExclusions ({ "mode" });
        processor.setRandomAmount (1.0f);
        // components owns the new control and the parent merely refers to it. Clearing the array
        // therefore deletes the controls, and JUCE takes them out of their parents as they go.
        const auto add = [this] (juce::Component& parent) -> juce::Component& {
            auto* component = components.add (new juce::Component());
            parent.addAndMakeVisible (component);
            return *component;
        };
        rv::layout::tagParameter (add (owner), "steps", {});                 // gate, by its own id
        rv::layout::tagParameterView (add (owner), { "level", "steps" }, "scope"); // gate: steps once
        rv::layout::tagParameter (add (owner), "freq", "freq");              // tone
        rv::layout::tagParameter (add (owner), "level", "level-here");       // tone
        // The toggle control is itself visible but sits in a hidden parent, so the visibility
        // check has to look at parents as well. It can't ask whether a control is showing on
        // screen: owner is neither visible nor on the desktop, yet its controls count as visible.
        auto& hidden = add (owner);
        hidden.setVisible (false);
        rv::layout::tagParameter (add (hidden), "toggle", "toggle");         // tone, hidden
        add (owner).getProperties().set (rv::property::parameterID, "freq"); // no cell: matched by its id, tone
        rv::layout::tagParameter (add (owner), "steps", "quiet-cell");       // quiet: no dice cell
        rv::layout::tagParameter (add (owner), "mode", {});                  // locked: excluded
        rv::layout::tagParameter (add (owner), "mode", "mode-too");          // special: excluded
        rv::layout::tagParameter (add (owner), "freq", "elsewhere");         // no section's cell
    }

    void attach (rv::SectionDice::Extras extras = {})
    {
        dice.attach (
            owner, result, [this] (const juce::String& id) { return processor.isRandomizable (id); },
            [this] (const juce::String& section, const juce::StringArray& ids) {
                // Logged before the processor acts, in the form "tone: freq,level", so a test sees
                // both the section clicked and the ids passed on.
                calls.add (section + ": " + ids.joinIntoString (","));
                processor.randomizeSection (ids);
            },
            std::move (extras), "Randomize this section");
    }

    // Null when the cell has no button. The entry owns the button, so the pointer lasts until the
    // next attach replaces the entries.
    rv::IconButton* button (const juce::String& cell)
    {
        for (const auto& entry : dice.getEntries())
            if (entry.cell == cell)
                return entry.button.get();
        return nullptr;
    }

    // The order of the ids fixes the indices the click test reads: 0 steps, 1 level, 2 toggle, 3
    // mode, 4 freq.
    juce::StringArray values()
    {
        juce::StringArray texts;
        for (const char* id : { "steps", "level", "toggle", "mode", "freq" })
            texts.add (juce::String (processor.raw (id)));
        return texts;
    }

    testsupport::FrameProcessor processor;
    const Result result = sections();
    juce::Component owner;
    juce::OwnedArray<juce::Component> components;
    // Declared after the controls and their owner, so it is destroyed before them;
    // TheOwnerMayGoFirst covers the opposite order.
    rv::SectionDice dice;
    juce::StringArray calls;
};

TEST (SectionDice, SectionsHoldTheRandomizableParametersOfTheirCells)
{
    DiceFixture f;
    f.attach();
    struct Case
    {
        const char* section;
        bool onlyVisible;
        juce::StringArray ids;
    };
    // The ids come in the order of the components, not of the section's cells: tone lists its
    // cells as freq, toggle, level-here, but the level control was added before the toggle one,
    // giving freq, level, toggle. The comparison depends on that order.
    const Case cases[] = {
        { "gate", false, { "steps", "level" } },          // a control and a view: steps once
        { "gate", true, { "steps", "level" } },
        { "tone", false, { "freq", "level", "toggle" } }, // the hidden control counts when buttons are made
        { "tone", true, { "freq", "level" } },            // but not when the dice is clicked
        { "quiet", false, { "steps" } },
        { "locked", false, {} },                          // only an excluded parameter
        { "special", false, {} },
        { "unknown", false, {} },
        { "twice", false, { "freq" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (f.dice.collect (c.section, c.onlyVisible), c.ids) << c.section << (c.onlyVisible ? ", only visible" : "");
}

TEST (SectionDice, ButtonsForSectionsWithADiceCellAndSomethingToRandomize)
{
    DiceFixture f;
    int specialClicks = 0;
    f.attach ({ { "special", { "Roll the special section", [&] { ++specialClicks; } } } });

    struct Case
    {
        const char* cell;
        bool button;
        const char* title;
        const char* text;
    };
    const Case cases[] = {
        { "gate$dice", true, "Random Gate", "Randomize this section" },
        { "tone$dice", true, "Random Tone", "Randomize this section" },
        { "locked$dice", false, nullptr, nullptr },      // nothing it may randomize
        { "special$dice", true, "Random Special", "Roll the special section" }, // the extra makes it
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.cell);
        auto* button = f.button (c.cell);
        // A mismatch ends the test here. When both sides agree that there is no button, as for
        // locked, the null title and text are never read.
        ASSERT_EQ (button != nullptr, c.button);
        if (button == nullptr)
            continue;
        EXPECT_EQ (button->getName(), c.cell);
        EXPECT_EQ (button->icon, rv::IconButton::dice);
        EXPECT_EQ (button->getParentComponent(), &f.owner);
        EXPECT_TRUE (button->isVisible());
        EXPECT_EQ (button->getProperties()[rv::property::helpName].toString(), c.title);
        EXPECT_EQ (button->getProperties()[rv::property::helpText].toString(), c.text);
    }
    EXPECT_EQ (f.dice.getEntries().size(), 3u) << "quiet has no dice cell";

    // JUCE posts a triggered click as a message, so the callback runs when the queue is drained,
    // not here.
    f.button ("special$dice")->triggerClick();
    testsupport::drainMessages();
    EXPECT_EQ (specialClicks, 1);
    EXPECT_TRUE (f.calls.isEmpty());

    // Attaching again replaces the buttons.
    const auto* before = f.button ("gate$dice");
    // Without the extra, special has nothing to randomize or run, so three entries become two.
    f.attach();
    EXPECT_EQ (f.dice.getEntries().size(), 2u);
    EXPECT_EQ (f.owner.getIndexOfChildComponent (before), -1);
}

TEST (SectionDice, AClickRandomizesTheVisibleParametersOfTheSectionAsOneUndoStep)
{
    DiceFixture f;
    f.attach();
    const auto before = f.values();

    f.button ("tone$dice")->triggerClick();
    testsupport::drainMessages();
    // The button was made from freq, level and toggle, but the click collects again from visible
    // controls alone, which drops toggle.
    EXPECT_EQ (f.calls, juce::StringArray ({ "tone: freq,level" }));
    const auto after = f.values();
    EXPECT_EQ (after[0], before[0]) << "steps is not in the section";
    EXPECT_EQ (after[2], before[2]) << "toggle is hidden";
    EXPECT_EQ (after[3], before[3]);
    EXPECT_NE (after[1], before[1]) << "level is randomized";
    EXPECT_NE (after[4], before[4]) << "freq is randomized";

    f.processor.undo(); // one step takes back both
    EXPECT_EQ (f.values(), before);
}

TEST (SectionDice, AClickAfterItsControlsAreGoneDoesNothing)
{
    DiceFixture f;
    f.attach();
    auto* gate = f.button ("gate$dice");
    ASSERT_NE (gate, nullptr);
    // The button is owned by the dice, not by this array, so gate stays valid.
    f.components.clear(); // the controls go, the buttons stay
    const auto before = f.values();
    // An empty randomization could add an undo step without changing a value, so the history size
    // is checked besides the values.
    const int history = f.processor.getHistorySize();
    gate->triggerClick();
    testsupport::drainMessages();
    EXPECT_TRUE (f.calls.isEmpty());
    EXPECT_EQ (f.values(), before);
    EXPECT_EQ (f.processor.getHistorySize(), history);
}

TEST (SectionDice, TheOwnerMayGoFirst)
{
    rv::SectionDice dice;
    const auto result = sections();
    juce::StringArray calls;
    {
        juce::Component owner;
        juce::Component control;
        rv::layout::tagParameter (control, "steps", {});
        owner.addAndMakeVisible (control);
        // The empty filter excludes nothing, so steps still earns gate its button. The other
        // sections with a dice cell find no control here, hence one entry.
        dice.attach (owner, result, {}, [&] (const juce::String& s, const juce::StringArray&) { calls.add (s); }, {}, {});
        ASSERT_EQ (dice.getEntries().size(), 1u);
        owner.removeChildComponent (&control);
    }
    EXPECT_TRUE (dice.collect ("gate", false).isEmpty());
    // The entry owns the button, so it survives the owner's destruction and can still be clicked;
    // the click then finds no parameters and must not report.
    dice.getEntries().front().button->triggerClick();
    testsupport::drainMessages();
    EXPECT_TRUE (calls.isEmpty());
}
} // namespace
