#pragma once

#include "framework/BaseProcessor.h"

namespace vantrel
{
/** The product's processor: the step sampler engine on the framework base. */
class VantrelProcessor : public ombrel::BaseProcessor
{
public:
    VantrelProcessor();
    ~VantrelProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    static std::vector<ombrel::BaseProcessor::Program> createFactoryPrograms();

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantrelProcessor)
};
} // namespace vantrel
