// Through the built bundle, as a host sees it: a user's change besides the parameters (the sample
// cleared, a knob's Vary range), made with the pointer in the open editor, marks the session
// changed (VST 3's setDirty); an editor opened and left alone, and a restored state, do not.
#include "HostTool.h"
#include "PrivateDisplay.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace
{
using hosttest::HostRun;
using hosttest::PrivateDisplay;

// Where the editor shows them at window scale 1 (docs/editor.png): the source bar's "×" and the
// Output section's Volume knob.
constexpr int clearX = 484, clearY = 68;
constexpr int volumeX = 871, volumeY = 667;

/** Opens the editor with a sample named, on a display of the test's own, does what the user does
    once the window is there, and gives the tool's report. */
HostRun openTheEditorAndDo (const std::function<void (const PrivateDisplay&, int, int)>& user)
{
    static const auto sample = hosttest::writeSineWav (hosttest::scratchDirectory().getChildFile ("session-loop.wav"), 48000.0,
                                                       277.0, 2.0);
    const PrivateDisplay screen;
    EXPECT_TRUE (screen.isOpen());
    if (! screen.isOpen())
        return {};

    const hosttest::ScopedEnvironment display ("DISPLAY", screen.name().c_str());
    HostRun run;
    std::thread tool ([&] {
        run = hosttest::runHost ({ "editor", "--sample", sample.getFullPathName().toStdString(), "--settle", "0.5", "--seconds", "3" }, 120);
    });
    int x = 0, y = 0;
    const bool shown = screen.waitForWindow (952, 776, 60000, x, y);
    if (shown)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (800)); // painted, the sample decoded
        user (screen, x, y);
    }
    tool.join();
    EXPECT_TRUE (shown) << run.output;
    return run;
}

struct UserCase
{
    const char* what;
    std::function<void (const PrivateDisplay&, int, int)> user;
    bool marksChanged;
};

TEST (HostSessionChanges, AUsersChangeInTheEditorMarksTheSessionChangedAndNothingElseDoes)
{
    const UserCase cases[] = {
        { "the sample cleared with the source bar's x",
          [] (const PrivateDisplay& screen, int x, int y) { screen.click (x + clearX, y + clearY); }, true },
        { "an Alt-drag on the Volume knob",
          [] (const PrivateDisplay& screen, int x, int y) { screen.altDrag (x + volumeX, y + volumeY, -60); }, true },
        { "the pointer moved over the editor, nothing changed",
          [] (const PrivateDisplay& screen, int x, int y) { screen.moveTo (x + volumeX, y + volumeY); }, false },
    };
    for (const auto& c : cases)
    {
        const auto run = openTheEditorAndDo (c.user);
        ASSERT_TRUE (run.passed()) << c.what << "\n" << run.output;
        ASSERT_TRUE (run.has ("plugin.session_changes")) << run.output;
        if (c.marksChanged)
            EXPECT_GE (run.number ("plugin.session_changes"), 1.0) << c.what;
        else
            EXPECT_EQ (run.number ("plugin.session_changes"), 0.0) << c.what;
    }
}

TEST (HostSessionChanges, ARestoredStateMarksNothing)
{
    const auto dir = hosttest::scratchDirectory();
    const auto sample = hosttest::writeSineWav (dir.getChildFile ("session-restored.wav"), 44100.0, 415.0, 1.0);
    const auto state = dir.getChildFile ("session.state");
    const auto saved = hosttest::runHost ({ "state", "--program", "Octave Rain", "--sample", sample.getFullPathName().toStdString(),
                                            "--out", state.getFullPathName().toStdString() });
    ASSERT_TRUE (saved.passed()) << saved.output;

    const auto run = hosttest::runHost ({ "render", "--state", state.getFullPathName().toStdString(), "--note", "60:100:0:1",
                                          "--seconds", "1" });
    ASSERT_TRUE (run.passed()) << run.output;
    EXPECT_EQ (run.get ("output.silent"), "0");
    EXPECT_EQ (run.get ("plugin.session_changes"), "0");
}
} // namespace
