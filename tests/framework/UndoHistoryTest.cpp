// The undo history: snapshots around edits, the snapshot compare, undo and redo.
#include "tests/MessagePump.h"
#include "tests/support/StateTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using namespace statetest;

namespace
{
// Builds a state in the shape the compare expects: one PARAM child per pair, in the order given,
// then an empty EXTRA and an empty VARY. Cases that need a child or a value to be missing remove
// it afterwards or start from XML text.
juce::ValueTree stateWith (std::initializer_list<std::pair<const char*, double>> params)
{
    juce::ValueTree state ("PARAMS");
    for (const auto& [id, value] : params)
    {
        juce::ValueTree child ("PARAM");
        child.setProperty ("id", id, nullptr);
        child.setProperty ("value", value, nullptr);
        state.appendChild (child, nullptr);
    }
    // Both are added to each state and left empty, so two states built here differ only in their
    // params until a case changes one of them.
    state.appendChild (juce::ValueTree ("EXTRA"), nullptr);
    state.appendChild (juce::ValueTree ("VARY"), nullptr);
    return state;
}
} // namespace

TEST (UndoHistory, NewProcessorHasNothingToUndoOrRedo)
{
    TestProcessor p;
    // An index of -1 stands for a history without entries; the first record moves it to 0.
    EXPECT_EQ (p.getHistoryIndex(), -1);
    EXPECT_FALSE (p.canUndo());
    EXPECT_FALSE (p.canRedo());

    ChangeCounter changes (p);
    // With no entries yet, undo first stores the live state as entry 0. There is nothing earlier
    // to step to, so the index stays 0, yet listeners are still told once.
    p.undo();
    EXPECT_EQ (p.getHistorySize(), 1) << "undo records the current state first";
    EXPECT_EQ (p.getHistoryIndex(), 0);
    // Change messages wait in the message queue, so the count may only be read after it has been
    // drained.
    testsupport::drainMessages();
    EXPECT_EQ (changes.count, 1);

    // A redo at the newest entry moves nowhere and adds nothing, but it also sends a message,
    // which takes the count from 1 to 2.
    p.redo();
    EXPECT_EQ (p.getHistorySize(), 1);
    testsupport::drainMessages();
    EXPECT_EQ (changes.count, 2);
    EXPECT_FALSE (p.canUndo());
    EXPECT_FALSE (p.canRedo());
}

TEST (UndoHistory, AnEditThatChangesNothingAddsNoEntry)
{
    TestProcessor p;
    // The first edit on an empty history stores the state before it as entry 0. The state
    // afterwards compares equal, so no second entry follows.
    p.performEdit ([] {});
    EXPECT_EQ (p.getHistorySize(), 1);
    // The level already stands at 0.5 in a new processor, so this edit leaves the state equal to
    // entry 0.
    p.performEdit ([&] { p.set ("level", 0.5f); });
    EXPECT_EQ (p.getHistorySize(), 1);
    p.performEdit ([&] { p.setRandomAmount (0.9f); p.setPresetName ("Other"); });
    EXPECT_EQ (p.getHistorySize(), 1) << "captured states hold neither the Random amount nor the preset name";
}

TEST (UndoHistory, AKnobTurnBetweenEditsBecomesItsOwnStep)
{
    TestProcessor p;
    // One real edit gives two entries: the state before it and the state with the level at 0.2.
    p.performEdit ([&] { p.set ("level", 0.2f); });
    ASSERT_EQ (p.getHistorySize(), 2);

    p.set ("level", 0.7f); // a knob turn: no snapshot
    EXPECT_EQ (p.getHistorySize(), 2);
    EXPECT_TRUE (p.canUndo());

    // The live 0.7 matches no entry, so undo appends it as entry 2 and then steps back to entry 1,
    // which holds 0.2. Without that extra entry the redo below would have nothing to return to.
    p.undo();
    EXPECT_EQ (p.getHistorySize(), 3) << "the turned state is recorded first";
    EXPECT_EQ (p.getHistoryIndex(), 1);
    EXPECT_FLOAT_EQ (p.real ("level"), 0.2f);
    EXPECT_TRUE (p.canRedo());

    p.redo();
    EXPECT_FLOAT_EQ (p.real ("level"), 0.7f);
    EXPECT_EQ (p.getHistoryIndex(), 2);
    EXPECT_FALSE (p.canRedo());
}

TEST (UndoHistory, AnEditAfterUndoDropsTheRedoEntries)
{
    TestProcessor p;
    for (float v : { 0.1f, 0.2f, 0.3f })
        p.performEdit ([&] { p.set ("level", v); });
    // Entry 0 is the default state and entries 1 to 3 hold 0.1, 0.2 and 0.3, so two undos lead
    // from index 3 to index 1.
    ASSERT_EQ (p.getHistorySize(), 4);
    p.undo();
    p.undo();
    ASSERT_EQ (p.getHistoryIndex(), 1);
    ASSERT_TRUE (p.canRedo());

    // An edit made at index 1 discards entries 2 and 3 and becomes the new entry 2, so the size
    // goes from 4 down to 3.
    p.performEdit ([&] { p.set ("steps", 9.0f); });
    EXPECT_EQ (p.getHistorySize(), 3);
    EXPECT_EQ (p.getHistoryIndex(), 2);
    EXPECT_FALSE (p.canRedo());
    p.undo();
    EXPECT_FLOAT_EQ (p.real ("level"), 0.1f);
    // Entry 1 was taken before the steps were touched, so undo also returns them to their default
    // of 4.
    EXPECT_FLOAT_EQ (p.real ("steps"), 4.0f);
}

TEST (UndoHistory, KeepsTheNewestHundredEntries)
{
    TestProcessor p;
    // Entry 0 is the default state, then one entry per edit.
    for (int i = 1; i <= 100; ++i)
        p.performEdit ([&] { p.set ("cutoff", 100.0f + (float) i); });
    // The default state and 100 edits make 101 states. The last one pushes out the oldest, so the
    // size stays at 100 and the newest index at 99.
    EXPECT_EQ (p.getHistorySize(), 100);
    EXPECT_EQ (p.getHistoryIndex(), 99);

    // Walk back to the oldest entry left: the default state was dropped.
    while (p.canUndo() && p.getHistoryIndex() > 0)
        p.undo();
    // The walk also tests the index because canUndo can be true at index 0 when the live state
    // differs from that entry. Entry 0 is now the first edit, with a cutoff of 100 + 1 = 101.
    EXPECT_EQ (p.getHistoryIndex(), 0);
    EXPECT_FLOAT_EQ (p.real ("cutoff"), 101.0f);
    EXPECT_FALSE (p.canUndo());

    // Redo all the way gives the newest again.
    while (p.canRedo())
        p.redo();
    EXPECT_EQ (p.getHistoryIndex(), 99);
    EXPECT_NEAR (p.real ("cutoff"), 200.0f, 0.01f);
}

TEST (UndoHistory, CanUndoAtIndexZeroWhenTheStateChangedSince)
{
    TestProcessor p;
    // Puts the live state at index 0. From here on canUndo depends on whether the live state still
    // equals that entry.
    p.recordHistory();
    EXPECT_FALSE (p.canUndo());
    p.set ("mode", 2.0f);
    EXPECT_TRUE (p.canUndo());
    // A range of zero counts as no range at all: once the mode is back at 0 as well, the state
    // equals the recorded entry again.
    setVaryRange (p, "level", 0.0f);
    p.set ("mode", 0.0f);
    EXPECT_FALSE (p.canUndo());
    setVaryRange (p, "level", 0.25f);
    EXPECT_TRUE (p.canUndo()) << "a Vary range is part of the state";
}

TEST (UndoHistory, UndoAndRedoAcrossProgramsAndVaryEdits)
{
    TestProcessor p;
    p.sample = "kept.wav";
    p.performEdit ([&] { p.set ("cutoff", 4321.0f); p.set ("mode", 1.0f); });
    // The state still equals the entry the edit just made, so this call adds none. The four
    // entries are the start, the cutoff and mode edit, the range and the rate.
    p.recordHistory();
    setVaryRange (p, "cutoff", 0.3f); // a Vary drag records around itself
    p.recordHistory();
    p.performEdit ([&] { p.varyState.rate.store (7); });
    ASSERT_EQ (p.getHistorySize(), 4);

    // Choosing a program records an entry of its own, the fifth, and puts the Vary ranges and the
    // rate back to their defaults of 0 and 13.
    p.setCurrentProgram (1);
    EXPECT_FLOAT_EQ (p.real ("cutoff"), 8000.0f);
    EXPECT_FLOAT_EQ (varyRange (p, "cutoff"), 0.0f);
    EXPECT_EQ (p.varyState.rate.load(), 13);
    ASSERT_EQ (p.getHistorySize(), 5);

    // One step back restores parameters, ranges and rate together. The count of active ranges has
    // to follow the restored ranges, hence the check for 1.
    p.undo();
    EXPECT_FLOAT_EQ (p.real ("cutoff"), 4321.0f);
    EXPECT_FLOAT_EQ (p.real ("mode"), 1.0f);
    EXPECT_FLOAT_EQ (p.real ("steps"), 4.0f);
    EXPECT_FLOAT_EQ (varyRange (p, "cutoff"), 0.3f);
    EXPECT_EQ (p.varyState.activeCount.load(), 1);
    EXPECT_EQ (p.varyState.rate.load(), 7);
    EXPECT_EQ (p.sample, "kept.wav");

    // Back to entry 2, taken before the rate edit: the rate is 13 again while the range of 0.3
    // stays.
    p.undo();
    EXPECT_EQ (p.varyState.rate.load(), 13);
    EXPECT_FLOAT_EQ (varyRange (p, "cutoff"), 0.3f);
    p.undo();
    EXPECT_FLOAT_EQ (varyRange (p, "cutoff"), 0.0f);
    EXPECT_EQ (p.varyState.activeCount.load(), 0);
    EXPECT_FLOAT_EQ (p.real ("cutoff"), 4321.0f);
    // Entry 0, with the default cutoff of 1000. The live state equals it, so there is nothing left
    // to undo.
    p.undo();
    EXPECT_FLOAT_EQ (p.real ("cutoff"), 1000.0f);
    EXPECT_FALSE (p.canUndo());

    // Four redos lead from entry 0 to entry 4, the program, whose steps value is 8.
    for (int i = 0; i < 4; ++i)
        p.redo();
    EXPECT_FLOAT_EQ (p.real ("cutoff"), 8000.0f);
    EXPECT_FLOAT_EQ (p.real ("steps"), 8.0f);
    EXPECT_FLOAT_EQ (varyRange (p, "cutoff"), 0.0f);
    EXPECT_FALSE (p.canRedo());
}

TEST (UndoHistory, UndoAppliesTheEffectsData)
{
    TestProcessor p;
    // The sample is the effect's own data, not a parameter. A change to it alone still makes a new
    // entry, because the captured state includes it.
    p.performEdit ([&] { p.sample = "one.wav"; });
    p.performEdit ([&] { p.sample = "two.wav"; });
    ASSERT_EQ (p.getHistorySize(), 3);
    p.undo();
    EXPECT_EQ (p.sample, "one.wav");
    p.undo();
    EXPECT_EQ (p.sample, "");
    p.redo();
    p.redo();
    EXPECT_EQ (p.sample, "two.wav");
}

TEST (UndoHistory, PerformEditOffTheMessageThreadRecordsNothing)
{
    TestProcessor p;
    // Gives the history one entry from the message thread, so that anything added or moved by the
    // other thread would show in the size or the index.
    p.recordHistory();
    ChangeCounter changes (p);

    // On this thread performEdit still runs its function, but none of the three calls touches the
    // history. Undo does not take back the 0.8 either.
    std::thread host ([&]
    {
        p.performEdit ([&] { p.set ("level", 0.8f); });
        p.recordHistory();
        p.undo();
    });
    // The thread uses p and changes by reference, so it must have ended before they are read or
    // destroyed.
    host.join();

    EXPECT_FLOAT_EQ (p.real ("level"), 0.8f) << "the edit runs";
    EXPECT_EQ (p.getHistorySize(), 1);
    EXPECT_EQ (p.getHistoryIndex(), 0);
    testsupport::drainMessages();
    // A lower bound, because the test leaves open how many messages the three calls send.
    EXPECT_GE (changes.count, 1) << "and a change message arrives";
}

//==============================================================================
struct CompareCase
{
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    juce::ValueTree a, b;
    bool equal;
};

class StatesEqual : public ::testing::TestWithParam<CompareCase> {};

TEST_P (StatesEqual, FollowsTheToleranceAndChildRules)
{
    EXPECT_EQ (ombrel::BaseProcessor::statesEqual (GetParam().a, GetParam().b), GetParam().equal);
}

static CompareCase withChange (const char* name, std::function<void (juce::ValueTree&)> change, bool equal)
{
    auto a = stateWith ({ { "x", 0.5 }, { "y", 1000.0 } });
    // Copying a ValueTree object shares its data, so a plain copy would change a together with b;
    // createCopy makes separate data.
    auto b = a.createCopy();
    change (b);
    return { name, a, b, equal };
}

INSTANTIATE_TEST_SUITE_P (
    Cases, StatesEqual,
    ::testing::Values (
        CompareCase { "Thousand", stateWith ({ { "x", 1000.0 } }), stateWith ({ { "x", 1000.005 } }), true },
        CompareCase { "ThousandBeyond", stateWith ({ { "x", 1000.0 } }), stateWith ({ { "x", 1000.0101 } }), false },
        CompareCase { "Half", stateWith ({ { "x", 0.5 } }), stateWith ({ { "x", 0.500009 } }), true },
        CompareCase { "HalfBeyond", stateWith ({ { "x", 0.5 } }), stateWith ({ { "x", 0.50002 } }), false },
        CompareCase { "ZeroTolerance", stateWith ({ { "x", 0.0 } }), stateWith ({ { "x", -0.000009 } }), true },
        CompareCase { "NegativeLarge", stateWith ({ { "x", -2000.0 } }), stateWith ({ { "x", -2000.019 } }), true },
        // The tolerance is relative to a's value.
        CompareCase { "RelativeToA", stateWith ({ { "x", 1.0 } }), stateWith ({ { "x", 1.0000099 } }), true },
        CompareCase { "ScalesWithA", stateWith ({ { "x", 2.0 } }), stateWith ({ { "x", 2.000019 } }), true },
        CompareCase { "OrderDoesNotMatter", stateWith ({ { "x", 1.0 }, { "y", 2.0 } }), stateWith ({ { "y", 2.0 }, { "x", 1.0 } }), true },
        CompareCase { "BHasMore", stateWith ({ { "x", 1.0 } }), stateWith ({ { "x", 1.0 }, { "y", 2.0 } }), false },
        CompareCase { "AHasMore", stateWith ({ { "x", 1.0 }, { "y", 2.0 } }), stateWith ({ { "x", 1.0 } }), false },
        CompareCase { "DifferentIds", stateWith ({ { "x", 1.0 } }), stateWith ({ { "z", 1.0 } }), false },
        withChange ("RootPropertiesIgnored", [] (auto& b) { b.setProperty ("preset", 4, nullptr); b.setProperty ("randomAmount", 0.9, nullptr); }, true),
        CompareCase { "MissingValueIsZero", stateWith ({ { "x", 0.0 } }), juce::ValueTree::fromXml ("<PARAMS><PARAM id=\"x\"/><EXTRA/><VARY/></PARAMS>"), true },
        withChange ("ExtraDiffers", [] (auto& b) { b.getChildWithName ("EXTRA").setProperty ("sample", "a.wav", nullptr); }, false),
        withChange ("ExtraEmptyPropertyDiffers", [] (auto& b) { b.getChildWithName ("EXTRA").setProperty ("sample", "", nullptr); }, false),
        withChange ("ExtraMissingInOne", [] (auto& b) { b.removeChild (b.getChildWithName ("EXTRA"), nullptr); }, false),
        withChange ("VaryDiffers", [] (auto& b) { b.getChildWithName ("VARY").setProperty ("x", 0.25, nullptr); }, false),
        withChange ("VaryRateDiffers", [] (auto& b) { b.getChildWithName ("VARY").setProperty ("rv_rate", 3, nullptr); }, false),
        withChange ("VaryMissingInOne", [] (auto& b) { b.removeChild (b.getChildWithName ("VARY"), nullptr); }, false),
        CompareCase { "BothWithoutExtraAndVary", juce::ValueTree::fromXml ("<PARAMS><PARAM id=\"x\" value=\"1\"/></PARAMS>"),
                      juce::ValueTree::fromXml ("<PARAMS><PARAM id=\"x\" value=\"1\"/></PARAMS>"), true },
        CompareCase { "ChildrenWithoutIdIgnored", juce::ValueTree::fromXml ("<PARAMS><PARAM id=\"x\" value=\"1\"/><OTHER a=\"1\"/></PARAMS>"),
                      juce::ValueTree::fromXml ("<PARAMS><PARAM id=\"x\" value=\"1\"/></PARAMS>"), true },
        CompareCase { "TextValues", juce::ValueTree::fromXml ("<PARAMS><PARAM id=\"x\" value=\"0.5\"/></PARAMS>"),
                      juce::ValueTree::fromXml ("<PARAMS><PARAM id=\"x\" value=\"0.500004\"/></PARAMS>"), true }),
    [] (const auto& caseInfo) { return std::string (caseInfo.param.name); });

TEST (UndoHistory, ExtraPropertiesInAnyOrderAreEqual)
{
    auto a = stateWith ({ { "x", 1.0 } });
    auto b = a.createCopy();
    // A ValueTree keeps its properties in the order they were added, so the two EXTRA children
    // hold the same pairs in opposite orders.
    a.getChildWithName ("EXTRA").setProperty ("p", 1, nullptr);
    a.getChildWithName ("EXTRA").setProperty ("q", 2, nullptr);
    b.getChildWithName ("EXTRA").setProperty ("q", 2, nullptr);
    b.getChildWithName ("EXTRA").setProperty ("p", 1, nullptr);
    EXPECT_TRUE (ombrel::BaseProcessor::statesEqual (a, b));
}
