#include "engine/VantrelProcessor.h"

namespace vantrel
{
VantrelProcessor::VantrelProcessor()
    : ombrel::BaseProcessor (createParameterLayout(), "random-playhead sampler", juce::Colour (0xFFFFC24Au),
                             createFactoryPrograms(), 25.0)
{
    addRandomExclusions ({ "manual", "source", "freerun" });
}

VantrelProcessor::~VantrelProcessor() = default;

void VantrelProcessor::prepareToPlay (double, int) {}

void VantrelProcessor::process (juce::AudioBuffer<float>&, juce::MidiBuffer& midi)
{
    midi.clear();
}
} // namespace vantrel
