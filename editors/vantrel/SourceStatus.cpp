/*
 * Condenses the processor's state into the source bar's texts, where the order of the tests
 * decides which message wins when several apply.
 */
#include "editors/vantrel/SourceStatus.h"

#include "editors/vantrel/ViewValues.h"
#include "engine/SamplePaths.h"

namespace vantrel
{
namespace
{
bool isOn (const VantrelProcessor& processor, juce::StringRef id)
{
    return views::effectiveValue (processor, id).load (std::memory_order_relaxed) > 0.5f;
}
} // namespace

bool isLiveSource (const VantrelProcessor& processor)
{
    return isOn (processor, "source");
}

juce::String sampleInfoText (const ombrel::SampleData& sample)
{
    const double rate = sample.sampleRate;
    // An unset rate gives a length of 0 instead of a division by zero; 110250 samples at 44100 Hz
    // give 2.50 s.
    const double seconds = rate > 0.0 ? sample.buffer.getNumSamples() / rate : 0.0;
    return juce::String (rate / 1000.0, 1) + " kHz / " + juce::String (seconds, 2) + " s";
}

SourceStatus sourceStatus (const VantrelProcessor& processor)
{
    SourceStatus status;
    status.live = isLiveSource (processor);
    // Fetched once, so the info and the hint below judge the same sample even if another is loaded
    // meanwhile.
    const auto sample = processor.getCurrentSample();

    const auto path = processor.getSamplePath();
    status.name = path.isNotEmpty() ? sampleDisplayName (path) : juce::String ("Sample library");

    // Loading hides an earlier error, and an error hides the details of a sample that is still
    // present.
    if (processor.isLoading())
        status.info = "Loading...";
    else if (processor.getLoadError().isNotEmpty())
        status.info = processor.getLoadError();
    else if (sample != nullptr)
        status.info = sampleInfoText (*sample);

    // Manual outranks Live, and Live outranks free run.
    if (! status.live && sample == nullptr)
        status.hint = {};
    else if (isOn (processor, "manual"))
        status.hint = "Manual: MIDI notes move heads";
    else if (status.live)
        status.hint = "Live input history";
    else if (isOn (processor, "freerun"))
        status.hint = "Free run";
    else
        status.hint = "MIDI notes trigger the heads";
    return status;
}
} // namespace vantrel
