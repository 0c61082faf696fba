// What the processor tells its host of changes besides its parameters, which a host reads to ask
// before closing a session with unsaved changes: each change a user makes, never a restore.
#include "framework/BrandFolders.h"
#include "framework/UserPresets.h"
#include "tests/MessagePump.h"
#include "tests/support/StateTest.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using namespace statetest;
using testsupport::SessionChangeCounter;

namespace
{
using Step = std::function<void (TestProcessor&)>;

struct SessionCase
{
    const char* what;
    Step before; ///< what happened earlier, not counted
    Step change;
};

// Stands in for an absent earlier step: countOf calls before unconditionally, and calling an empty
// std::function throws.
void nothing (TestProcessor&) {}

// Going through performEdit gives the Undo and Redo cases a step to take back; they call undo
// straight after this.
void setRangeInAnEdit (TestProcessor& p, float range)
{
    p.performEdit ([&] { setVaryRange (p, "cutoff", range); });
}

/** A preset file beside the user's others, its sound another Vary range. */
juce::File writePreset (TestProcessor& p, const juce::String& name)
{
    // The state is captured while the range is 0.4 and the range then goes back to 0, so the file
    // differs from the processor it came from. If no XML can be made, nothing is written but the
    // path is still returned.
    setRangeInAnEdit (p, 0.4f);
    const auto file = ombrel::userPresetFolder().getChildFile (name + ".rvpreset");
    file.getParentDirectory().createDirectory();
    if (const auto xml = p.captureState().createXml())
        xml->writeTo (file);
    setRangeInAnEdit (p, 0.0f);
    return file;
}

// The order matters. Messages left over from the earlier step are delivered before the counter
// exists, so they are not counted. The counter is in place before the change, and the second drain
// delivers what the change posted to the message thread, which would otherwise be missed.
int countOf (TestProcessor& p, const Step& before, const Step& change)
{
    before (p);
    testsupport::drainMessages();
    SessionChangeCounter told (p);
    change (p);
    testsupport::drainMessages();
    return told.count.load();
}

// GoogleTest builds a new fixture for each test, so the home is shared by the cases within one
// test but not between tests.
class SessionChanges : public ::testing::Test
{
protected:
    testsupport::TemporaryHome home;
};

TEST_F (SessionChanges, EachChangeBesidesTheParametersTellsTheHost)
{
    // Cases that clear, undo or redo something need it set beforehand; on a new processor there
    // would be nothing to change.
    const SessionCase cases[] = {
        { "a Vary range set", nothing, [] (TestProcessor& p) { setRangeInAnEdit (p, 0.25f); } },
        { "a Vary range cleared", [] (TestProcessor& p) { setRangeInAnEdit (p, 0.25f); },
          [] (TestProcessor& p) { setRangeInAnEdit (p, 0.0f); } },
        { "the Vary rate", nothing, [] (TestProcessor& p) { p.performEdit ([&] { p.varyState.rate.store (4); }); } },
        { "the effect's own state", nothing, [] (TestProcessor& p) { p.performEdit ([&] { p.sample = "/samples/loop.wav"; }); } },
        { "the Random amount", nothing, [] (TestProcessor& p) { p.setRandomAmount (0.75f); } },
        { "a user preset loaded", nothing, [] (TestProcessor& p) { p.loadUserPreset (writePreset (p, "Wide")); } },
        { "a user preset saved under a new name", nothing, [] (TestProcessor& p) { ombrel::saveUserPreset (p, "Mine", ""); } },
        { "a program that clears a Vary range", [] (TestProcessor& p) { setRangeInAnEdit (p, 0.25f); },
          [] (TestProcessor& p) { p.setCurrentProgram (1); } },
        { "Undo of a Vary range", [] (TestProcessor& p) { setRangeInAnEdit (p, 0.25f); }, [] (TestProcessor& p) { p.undo(); } },
        { "Redo of a Vary range", [] (TestProcessor& p) { setRangeInAnEdit (p, 0.25f); p.undo(); },
          [] (TestProcessor& p) { p.redo(); } },
        { "Undo of a sample", [] (TestProcessor& p) { p.performEdit ([&] { p.sample = "/samples/loop.wav"; }); },
          [] (TestProcessor& p) { p.undo(); } },
    };

    for (const auto& c : cases)
    {
        // A new processor for each case keeps ranges, samples and undo steps from carrying over
        // into the next.
        TestProcessor p;
        // One change may be told more than once, so only a count of zero fails.
        EXPECT_GE (countOf (p, c.before, c.change), 1) << c.what;
    }
}

TEST_F (SessionChanges, WhatTheUserDidNotChangeBesidesTheParametersTellsNothing)
{
    // A state that differs from a new processor's in everything it holds besides the parameters.
    const auto other = []
    {
        // This processor is gone before the cases run; only its saved state is kept. Because that
        // state differs, a count of 0 after restoring it cannot come from there having been
        // nothing to change.
        TestProcessor p;
        setRangeInAnEdit (p, 0.3f);
        p.performEdit ([&] { p.varyState.rate.store (2); p.sample = "/samples/other.wav"; });
        p.setRandomAmount (0.9f);
        p.setPresetName ("Elsewhere");
        return save (p);
    }();

    // The parameter edit uses the same performEdit as the edits that are told, so what counts is
    // what changed, not that an edit ran. Steps on a host thread join it before returning, so
    // their work is finished when countOf drains the messages and reads the count.
    const SessionCase cases[] = {
        { "a restore", nothing, [&] (TestProcessor& p) { restore (p, other); } },
        { "a restore on a host thread", nothing, [&] (TestProcessor& p) { std::thread ([&] { restore (p, other); }).join(); } },
        { "a save", nothing, [] (TestProcessor& p) { save (p); } },
        { "an edit of parameters only", nothing, [] (TestProcessor& p) { p.performEdit ([&] { p.set ("level", 0.9f); }); } },
        { "Random", nothing, [] (TestProcessor& p) { p.randomize(); } },
        { "the same Random amount", nothing, [] (TestProcessor& p) { p.setRandomAmount (p.getRandomAmount()); } },
        { "Undo of a parameter", [] (TestProcessor& p) { p.performEdit ([&] { p.set ("level", 0.9f); }); },
          [] (TestProcessor& p) { p.undo(); } },
        { "Undo with nothing to undo", nothing, [] (TestProcessor& p) { p.undo(); } },
        { "a program change from a host thread", nothing,
          [] (TestProcessor& p) { std::thread ([&] { p.setCurrentProgram (2); }).join(); } },
    };

    for (const auto& c : cases)
    {
        TestProcessor p;
        // Here the count must be exactly 0, since a single notice would already report a change to
        // the host.
        EXPECT_EQ (countOf (p, c.before, c.change), 0) << c.what;
    }
}
} // namespace
