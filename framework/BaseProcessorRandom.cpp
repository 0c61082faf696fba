// Random and the section dice: one undoable edit each.
#include "framework/BaseProcessor.h"

namespace ombrel
{
void randomizeParameter (juce::RangedAudioParameter& parameter, float amount, juce::Random& random)
{
    // One draw in 0..1, with 1 excluded, serves each kind of parameter: as the chance for choices
    // and switches, as the distance for the rest.
    const float r = random.nextFloat();
    float newValue = 0.0f;

    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter))
    {
        // The amount is the probability of a new pick: 0 never picks, 1 always does. The pick may
        // land on the current choice.
        if (! (amount > r))
            return;
        const int i = random.nextInt (choice->choices.size());
        const auto& range = parameter.getNormalisableRange();
        newValue = range.convertTo0to1 (range.snapToLegalValue ((float) i));
    }
    else if (dynamic_cast<juce::AudioParameterBool*> (&parameter) != nullptr)
    {
        // Halved, so that even at amount 1 a switch flips only about half the time.
        if (! (amount * 0.5f > r))
            return;
        newValue = parameter.getValue() > 0.5f ? 0.0f : 1.0f;
    }
    else
    {
        // Works on the normalised value: r = 0.75 with amount 0.4 moves it up by 0.2, and the
        // result is held in 0..1.
        newValue = juce::jlimit (0.0f, 1.0f, parameter.getValue() + (2.0f * r - 1.0f) * amount);
    }

    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (newValue);
    parameter.endChangeGesture();
}

void BaseProcessor::randomize()
{
    const float amount = getRandomAmount();
    performEdit ([this, amount]
    {
        for (auto* p : getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                if (isRandomizable (ranged->getParameterID()))
                    randomizeParameter (*ranged, amount, random);
    });
}

void BaseProcessor::randomizeSection (const juce::StringArray& ids)
{
    const float amount = getRandomAmount();
    performEdit ([this, amount, ids]
    {
        // An excluded parameter stays untouched even when the section lists it.
        for (auto* p : getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                if (ids.contains (ranged->getParameterID()) && isRandomizable (ranged->getParameterID()))
                    randomizeParameter (*ranged, amount, random);
    });
}
} // namespace ombrel
