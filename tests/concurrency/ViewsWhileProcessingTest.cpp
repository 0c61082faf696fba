// The product's four views tick and paint on the message thread while the processor renders on
// an audio thread: what they read is published without locks, so ThreadSanitizer must see no race.
#include "tests/support/BusyProcessor.h"

#include "editors/vantrel/LfoScope.h"
#include "editors/vantrel/StepRing.h"
#include "editors/vantrel/ZoneWave.h"

#include <gtest/gtest.h>


namespace
{
void paintInto (juce::Image& image, juce::Component& view)
{
    juce::Graphics g (image);
    view.paintEntireComponent (g, true);
}

TEST (ViewsWhileProcessing, TickAndPaintWhileTheAudioThreadPublishes)
{
    testsupport::BusyProcessor busy;
    auto& processor = busy.processor;
    vantrel::ZoneWave zone (processor);
    vantrel::StepRing steps (processor);
    vantrel::LfoScope scope1 (processor, 1), scope2 (processor, 2);
    zone.setSize (756, 164);
    steps.setSize (164, 164);
    scope1.setSize (200, 48);
    scope2.setSize (200, 48);
    juce::Image zoneImage (juce::Image::ARGB, 756, 164, true), stepImage (juce::Image::ARGB, 164, 164, true),
        scopeImage (juce::Image::ARGB, 200, 48, true);

    testsupport::BusyAudioThread audio (busy);

    int frames = 0;
    size_t mostTrails = 0;
    // Two seconds, and at least ten frames however slow a checking build on a busy machine paints.
    const auto end = juce::Time::getMillisecondCounterHiRes() + 2000.0;
    while (juce::Time::getMillisecondCounterHiRes() < end || frames < 10)
    {
        for (rv::AnimatedComponent* view : { (rv::AnimatedComponent*) &zone, (rv::AnimatedComponent*) &steps,
                                             (rv::AnimatedComponent*) &scope1, (rv::AnimatedComponent*) &scope2 })
            view->tick (1.0 / 60.0);
        mostTrails = juce::jmax (mostTrails, zone.getTrails().size());
        paintInto (zoneImage, zone);
        paintInto (stepImage, steps);
        paintInto (scopeImage, scope1);
        paintInto (scopeImage, scope2);
        ++frames;
        // Switch the source now and then, so both kinds of peaks and jumps are read.
        if (frames % 40 == 0)
            processor.getParameter ("source")->setValueNotifyingHost (frames % 80 == 0 ? 0.0f : 1.0f);
    }
    const int blocks = audio.stop();

    EXPECT_GT (blocks, 10);
    EXPECT_GT (frames, 5);
    EXPECT_GT (mostTrails, 0u) << "the jumps reached the zone waveform";
}
} // namespace
