// The product editor built, run for a while and deleted again and again while the processor
// renders on an audio thread, as a host opens and closes its window during playback.
#include "tests/MessagePump.h"
#include "tests/support/BusyProcessor.h"
#include "tests/support/TemporaryFolder.h"

#include "editors/vantrel/VantrelEditor.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
TEST (EditorWhileProcessing, OpensRefreshesAndClosesFiftyTimes)
{
    testsupport::TemporaryHome home;
    testsupport::BusyProcessor busy;

    testsupport::BusyAudioThread audio (busy);

    for (int cycle = 0; cycle < 50; ++cycle)
    {
        auto editor = std::make_unique<vantrel::VantrelEditor> (busy.processor);
        testsupport::pumpMessages (100); // its 33 ms refreshes and the views' fallback ticks
        if (cycle % 10 == 0)
        {
            // A paint reads what the audio thread publishes too (slow under ThreadSanitizer: not every time).
            juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
            juce::Graphics g (image);
            editor->paintEntireComponent (g, true);
        }
        editor.reset();
    }
    const int blocks = audio.stop();
    EXPECT_GT (blocks, 50);
}
} // namespace
