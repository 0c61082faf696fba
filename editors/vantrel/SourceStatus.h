#pragma once

#include "engine/VantrelProcessor.h"

// What the source bar shows of the processor's source and sample. Message thread.
namespace vantrel
{
struct SourceStatus
{
    bool live = false;   ///< the source is the live input
    juce::String name;   ///< the requested sample's name, or "Sample library" without one
    juce::String info;   ///< "Loading...", the status text, rate and length, or empty
    juce::String hint;   ///< how the heads are driven, empty without a sample in Sample mode
};

/** Whether the effective "source" is Live (above 0.5). */
bool isLiveSource (const VantrelProcessor& processor);

/** Reads the path (under the processor's path lock), the loading state, the status text and
    the current sample now. */
SourceStatus sourceStatus (const VantrelProcessor& processor);

/** "44.1 kHz / 2.50 s": the rate with one decimal and the length with two. */
juce::String sampleInfoText (const ombrel::SampleData& sample);
} // namespace vantrel
