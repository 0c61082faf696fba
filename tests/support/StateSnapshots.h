#pragma once

#include "framework/BaseProcessor.h"

#include <vector>

namespace testsupport
{
/** The host blob of a processor. */
inline juce::MemoryBlock save (juce::AudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

/** Restores a host blob, as a host does. */
inline void restore (juce::AudioProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), (int) block.getSize());
}

/** A host blob around XML text, as copyXmlToBinary writes it. */
inline juce::MemoryBlock blobFromXml (const juce::String& xmlText)
{
    juce::MemoryBlock block;
    if (auto xml = juce::parseXML (xmlText))
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
    return block;
}

/** Every observable piece of a processor's state, for "nothing changed" checks: the parameter
    values, the Vary ranges and rate, the program, the preset name and the Random amount. */
struct Observed
{
    std::vector<float> values;
    std::vector<float> ranges;
    int rate = 0;
    int program = 0;
    juce::String presetName;
    float randomAmount = 0.0f;

    static Observed of (ombrel::BaseProcessor& p)
    {
        Observed o;
        for (auto* param : p.getParameters())
            o.values.push_back (param->getValue());
        for (size_t i = 0; i < p.varyState.entries.size(); ++i)
            o.ranges.push_back (p.varyState.ranges[i].load());
        o.rate = p.varyState.rate.load();
        o.program = p.getCurrentProgram();
        o.presetName = p.getPresetName();
        o.randomAmount = p.getRandomAmount();
        return o;
    }

    bool operator== (const Observed& other) const
    {
        return values == other.values && ranges == other.ranges && rate == other.rate && program == other.program
            && presetName == other.presetName && randomAmount == other.randomAmount;
    }
};
} // namespace testsupport
