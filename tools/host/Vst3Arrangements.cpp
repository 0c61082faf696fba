/*
 * Tries a main-bus layout on the plug-in's processor by setting it, keeps the answer and sets the
 * earlier layout again.
 */
#include "Vst3Arrangements.h"

#include "Vst3Access.h"

namespace jhost
{
bool acceptsSpeakerArrangement (juce::AudioPluginInstance& instance, int inputChannels, int outputChannels)
{
    auto* component = componentOf (instance);
    auto* processor = component != nullptr ? audioProcessorOf (*component) : nullptr;
    if (processor == nullptr)
        return false;

    Steinberg::Vst::SpeakerArrangement previousIn = 0, previousOut = 0;
    // Read before the trial, because an accepted layout replaces the one in force.
    processor->getBusArrangement (Steinberg::Vst::kInput, 0, previousIn);
    processor->getBusArrangement (Steinberg::Vst::kOutput, 0, previousOut);

    auto in = arrangementFor (inputChannels);
    auto out = arrangementFor (outputChannels);
    const bool accepted = processor->setBusArrangements (&in, 1, &out, 1) == Steinberg::kResultTrue;

    processor->setBusArrangements (&previousIn, 1, &previousOut, 1);
    // Gives back the reference audioProcessorOf added; the component was borrowed without one.
    processor->release();
    return accepted;
}
} // namespace jhost
