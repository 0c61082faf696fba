// An open editor following what the host and the user change: a restore, automation and a
// program change from the host's own thread, undo and redo from the random bar. What each shows
// reaches the preset bar, the random bar and the hovered knob through their own change
// listeners, timers and parameter attachments.
#include "editors/GenericEditor.h"
#include "editors/Knob.h"
#include "tests/editors/EditorTesting.h"
#include "tests/kit/DesktopWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace
{
using editor_testing::findChild;

/** What the editor shows of the processor's state. */
struct Shown
{
    juce::String presetName;
    bool undo = false, redo = false;
    double amount = 0.0; // percent
    int rateId = 0;
    juce::String knobText;

    bool operator== (const Shown& other) const
    {
        return presetName == other.presetName && undo == other.undo && redo == other.redo && amount == other.amount
               && rateId == other.rateId && knobText == other.knobText;
    }
};

std::ostream& operator<< (std::ostream& os, const Shown& s)
{
    return os << "preset \"" << s.presetName << "\", undo " << s.undo << ", redo " << s.redo << ", amount " << s.amount
              << ", rate " << s.rateId << ", knob \"" << s.knobText << "\"";
}

/** Runs the call on a thread of the host's own, as hosts restore, automate and change programs. */
void onHostThread (const std::function<void()>& call)
{
    std::thread host (call);
    host.join();
}

TEST (EditorFollowsChanges, HostAndUserChangesReachTheBarsAndTheHoveredKnob)
{
    ASSERT_TRUE (kit_testing::hasDisplay()) << "run under an X display (xvfb-run)";
    auto processor = editor_testing::programProcessor ({ "Warm", "Bright" });
    auto& p0 = *processor->getParameter ("p0");
    const auto textOf = [&p0] (float value) { return p0.getText (p0.convertTo0to1 (value), 32); };

    // A saved project: p0 at 0.7, Vary rate "1/16", Random amount 45 %, under the name "Saved".
    juce::MemoryBlock saved;
    {
        auto project = editor_testing::programProcessor ({ "Warm", "Bright" });
        project->set ("p0", 0.7f);
        project->varyState.rate.store (4);
        project->setRandomAmount (0.45f);
        project->setPresetName ("Saved");
        project->getStateInformation (saved);
    }

    ombrel::GenericEditor editor (*processor);
    // Away from the display's pointer and the windows of the other tests.
    const kit_testing::DesktopWindow window (editor, { 100, 1200, editor.getWidth(), editor.getHeight() });
    auto* knob = dynamic_cast<ombrel::Knob*> (editor.getControls().front().get());
    ASSERT_NE (knob, nullptr);
    auto& bar = editor.getRandomBar();
    auto* undo = findChild<juce::Button> (bar, "undo");
    auto* redo = findChild<juce::Button> (bar, "redo");
    ASSERT_TRUE (undo != nullptr && redo != nullptr);

    ASSERT_TRUE (kit_testing::DesktopWindow::hover (knob->getSlider(), knob->getSlider().getLocalBounds().getCentre()));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return knob->getLabel().getText() == textOf (0.5f); }, 5000)) << "the hovered knob shows its value";

    const auto shown = [&] {
        return Shown { findChild<juce::Button> (editor.getPresetBar(), "preset")->getButtonText(), undo->isEnabled(), redo->isEnabled(),
                       bar.getAmountSlider().getValue(), bar.getRateMenu().getSelectedId(), knob->getLabel().getText() };
    };

    struct Case
    {
        const char* action;
        std::function<void()> act;
        Shown expected;
    };
    const Case cases[] = {
        // The restore posts the restart of the history, then a change message.
        { "the host restores the saved project", [&] { onHostThread ([&] { processor->setStateInformation (saved.getData(), (int) saved.getSize()); }); },
          { "Saved", false, false, 45.0, 5, textOf (0.7f) } },
        // No change message: the random bar's timer finds the state apart from the history.
        { "the host automates p0", [&] { onHostThread ([&] { p0.setValueNotifyingHost (p0.convertTo0to1 (0.25f)); }); },
          { "Saved", true, false, 45.0, 5, textOf (0.25f) } },
        // From the host's thread nothing is recorded; the program's Vary rate is the default "1/1".
        { "the host changes the program to Bright", [&] { onHostThread ([&] { processor->setCurrentProgram (2); }); },
          { "Bright", true, false, 45.0, 14, textOf (0.2f) } },
        // Undo takes back the sound, not the name.
        { "the user clicks Undo", [&] { editor_testing::click (*undo); }, { "Bright", false, true, 45.0, 5, textOf (0.7f) } },
        { "the user clicks Redo", [&] { editor_testing::click (*redo); }, { "Bright", true, false, 45.0, 14, textOf (0.2f) } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.action);
        c.act();
        testsupport::pumpUntil ([&] { return shown() == c.expected; }, 5000);
        EXPECT_EQ (shown(), c.expected);
    }
}
} // namespace
