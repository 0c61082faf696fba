// Factory programs: "Init" plus the effect's programs, loaded as undoable edits.
#include "tests/MessagePump.h"
#include "tests/support/StateTest.h"

#include <gtest/gtest.h>

#include <limits>
#include <thread>

using namespace statetest;

namespace
{
// Moves all five parameters, three vary ranges and the vary rate off their defaults, so that a
// load which forgets one of them is noticed.
void moveAway (TestProcessor& p)
{
    p.set ("cutoff", 3333.0f);
    p.set ("level", 0.125f);
    p.set ("steps", 13.0f);
    p.set ("flag", 1.0f);
    p.set ("mode", 1.0f);
    for (auto* id : { "cutoff", "level", "steps" })
        setVaryRange (p, id, 0.4f);
    p.varyState.rate.store (2);
}

struct ProgramChanges : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        // The same callback also reports other kinds of change, such as latency, which must not be
        // counted as a program change.
        if (details.programChanged)
            ++count;
    }
    int count = 0;
};
} // namespace

TEST (FactoryPrograms, InitComesFirstAndNamesAreFixed)
{
    TestProcessor p;
    ASSERT_EQ (p.getNumPrograms(), 4);
    EXPECT_EQ (p.getProgramName (0), "Init");
    EXPECT_EQ (p.getProgramName (1), "Bright");
    EXPECT_EQ (p.getProgramName (3), "Dark");
    EXPECT_EQ (p.getProgramName (4), "");
    EXPECT_EQ (p.getProgramName (-1), "");
    p.changeProgramName (1, "Renamed");
    EXPECT_EQ (p.getProgramName (1), "Bright");
}

class ProgramIndexOutOfRange : public ::testing::TestWithParam<int> {};

TEST_P (ProgramIndexOutOfRange, ChangesNothingAndSendsNoMessage)
{
    TestProcessor p;
    moveAway (p);
    // Starts from program 2 because 0 is the initial index, and a wrong fallback to 0 would go
    // unseen.
    p.setCurrentProgram (2);
    // Moves away again so that the state differs from program 2 and an unwanted reload would show
    // in the saved state.
    moveAway (p);
    // Delivers what the set-up queued before the counter is attached; a late message would
    // otherwise be counted against the call under test.
    testsupport::drainMessages();
    const auto before = save (p);
    const int historySize = p.getHistorySize();
    ChangeCounter changes (p);
    ProgramChanges hostDisplay;
    p.addListener (&hostDisplay);

    p.setCurrentProgram (GetParam());

    EXPECT_EQ (save (p), before);
    EXPECT_EQ (p.getCurrentProgram(), 2);
    EXPECT_EQ (p.getHistorySize(), historySize);
    // Checked before the queue is drained because the host is told directly, whereas the change
    // message is counted only once messages are delivered.
    EXPECT_EQ (hostDisplay.count, 0);
    testsupport::drainMessages();
    EXPECT_EQ (changes.count, 0);
    // The listener is declared after the processor and dies first, so it has to be removed before
    // the scope ends.
    p.removeListener (&hostDisplay);
}

INSTANTIATE_TEST_SUITE_P (Indices, ProgramIndexOutOfRange, ::testing::Values (-1, 4, 1000, std::numeric_limits<int>::min()));

struct ProgramCase
{
    int index;
    const char* name;
    float cutoff, level, steps, flag, mode;
};

class ProgramLoad : public ::testing::TestWithParam<ProgramCase> {};

TEST_P (ProgramLoad, SetsListedValuesDefaultsForTheRestAndClearsVary)
{
    const auto& c = GetParam();
    TestProcessor p;
    moveAway (p);
    // The sample and the random amount are not part of a program; they are set here to show that a
    // load leaves them alone.
    p.sample = "keep.wav";
    p.setRandomAmount (0.8f);
    GestureCounter gestures (p);
    ProgramChanges hostDisplay;
    p.addListener (&hostDisplay);
    ChangeCounter changes (p);

    p.setCurrentProgram (c.index);

    EXPECT_EQ (p.getCurrentProgram(), c.index);
    EXPECT_EQ (p.getPresetName(), c.name);
    EXPECT_FLOAT_EQ (p.real ("cutoff"), c.cutoff);
    EXPECT_FLOAT_EQ (p.real ("level"), c.level);
    EXPECT_FLOAT_EQ (p.real ("steps"), c.steps);
    EXPECT_FLOAT_EQ (p.real ("flag"), c.flag);
    EXPECT_FLOAT_EQ (p.real ("mode"), c.mode);
    for (size_t i = 0; i < p.varyState.entries.size(); ++i)
        EXPECT_EQ (p.varyState.ranges[i].load(), 0.0f) << i;
    EXPECT_EQ (p.varyState.activeCount.load(), 0);
    // The rate returns to its default of 13 from the 2 set by moveAway, so a load resets the rate
    // along with the ranges.
    EXPECT_EQ (p.varyState.rate.load(), 13);
    EXPECT_EQ (p.sample, "keep.wav");
    EXPECT_FLOAT_EQ (p.getRandomAmount(), 0.8f);
    EXPECT_EQ (gestures.begins.size(), 5u) << "every parameter is set inside a gesture";
    EXPECT_EQ (gestures.ends.size(), 5u);
    EXPECT_EQ (hostDisplay.count, 1);
    testsupport::drainMessages();
    // Five parameters are set, yet listeners get one change message for the whole load.
    EXPECT_EQ (changes.count, 1);
    p.removeListener (&hostDisplay);
}

INSTANTIATE_TEST_SUITE_P (Programs, ProgramLoad,
                          ::testing::Values (ProgramCase { 0, "Init", 1000.0f, 0.5f, 4.0f, 0.0f, 0.0f },
                                             ProgramCase { 1, "Bright", 8000.0f, 0.5f, 8.0f, 1.0f, 0.0f },
                                             // The later of two values wins, 99 is clamped, an unknown id is ignored.
                                             ProgramCase { 2, "Odd", 1000.0f, 0.9f, 16.0f, 0.0f, 0.0f },
                                             ProgramCase { 3, "Dark", 200.0f, 0.5f, 4.0f, 0.0f, 2.0f }));

TEST (FactoryPrograms, ReloadingTheCurrentProgramLoadsItAgain)
{
    TestProcessor p;
    p.setCurrentProgram (1);
    moveAway (p);
    // Editing values does not change the current index, so an equal index cannot be taken to mean
    // that nothing needs loading.
    ASSERT_EQ (p.getCurrentProgram(), 1);

    p.setCurrentProgram (1);
    EXPECT_FLOAT_EQ (p.real ("cutoff"), 8000.0f);
    EXPECT_FLOAT_EQ (p.real ("level"), 0.5f);
    EXPECT_EQ (p.varyState.activeCount.load(), 0);
    EXPECT_EQ (p.varyState.rate.load(), 13);
}

TEST (FactoryPrograms, OneUndoBringsBackTheValuesAndVaryRangesBefore)
{
    TestProcessor p;
    moveAway (p);
    // Captured after moveAway, so the undo must lead back to the edited values and not to the
    // defaults.
    const auto before = p.captureState();

    p.setCurrentProgram (3);
    ASSERT_FLOAT_EQ (p.real ("cutoff"), 200.0f);
    // A single step has to restore parameters, ranges and rate together, which requires the load
    // to be one history entry.
    p.undo();

    EXPECT_TRUE (ombrel::BaseProcessor::statesEqual (before, p.captureState()));
    EXPECT_FLOAT_EQ (p.real ("cutoff"), 3333.0f);
    EXPECT_FLOAT_EQ (p.varyState.ranges[(size_t) p.varyState.indexOf ("level")].load(), 0.4f);
    EXPECT_EQ (p.varyState.rate.load(), 2);
    p.redo();
    EXPECT_FLOAT_EQ (p.real ("cutoff"), 200.0f);
}

TEST (FactoryPrograms, AHostThreadLoadsWithoutAnUndoEntry)
{
    TestProcessor p;
    // Puts one entry into the empty history, so the size of 1 at the end means that the load added
    // none.
    p.recordHistory();
    moveAway (p);
    ChangeCounter changes (p);

    std::thread host ([&] { p.setCurrentProgram (1); });
    // Joining first makes the load complete before the checks read the processor from this thread.
    host.join();

    EXPECT_EQ (p.getCurrentProgram(), 1);
    EXPECT_FLOAT_EQ (p.real ("cutoff"), 8000.0f);
    EXPECT_EQ (p.varyState.activeCount.load(), 0);
    EXPECT_EQ (p.getHistorySize(), 1);
    // The load ran on another thread, but its change message is counted here, once this thread
    // delivers the queue.
    testsupport::drainMessages();
    EXPECT_EQ (changes.count, 1);
}
