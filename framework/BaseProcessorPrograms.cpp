// Factory programs: "Init" plus the effect's programs, as JUCE programs.
#include "framework/BaseProcessor.h"

namespace ombrel
{
int BaseProcessor::getNumPrograms()
{
    return (int) programs.size();
}

int BaseProcessor::getCurrentProgram()
{
    return currentProgram.load();
}

const juce::String BaseProcessor::getProgramName (int index)
{
    return juce::isPositiveAndBelow (index, (int) programs.size()) ? programs[(size_t) index].name : juce::String();
}

void BaseProcessor::setCurrentProgram (int index)
{
    // loadProgram indexes the list without a check of its own, so an index outside it must stop
    // here.
    if (! juce::isPositiveAndBelow (index, (int) programs.size()))
        return;

    performEdit ([this, index] { loadProgram (index); });
    updateHostDisplay (juce::AudioProcessor::ChangeDetails().withProgramChanged (true));
}

void BaseProcessor::loadProgram (int index)
{
    const auto& program = programs[(size_t) index];
    currentProgram.store (index);
    setPresetName (program.name);

    for (auto* p : getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        if (ranged == nullptr)
            continue;

        // v is normalised, while the program lists real values: those are snapped to a legal value
        // first and then converted. A parameter the program doesn't list keeps the default, and if
        // an id is listed twice the last value wins.
        float v = ranged->getDefaultValue();
        const auto& range = ranged->getNormalisableRange();
        for (const auto& [id, value] : program.values)
            if (id == ranged->getParameterID())
                v = range.convertTo0to1 (range.snapToLegalValue (value));

        ranged->beginChangeGesture();
        ranged->setValueNotifyingHost (v);
        ranged->endChangeGesture();
    }

    programLoaded (index);
    // A program holds no Vary state, so this passes an invalid tree, as applyState does for a
    // state without a "VARY" child.
    varyState.read (juce::ValueTree());
}
} // namespace ombrel
