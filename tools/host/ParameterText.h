#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace jhost
{
/** The normalised value of a parameter for a value as people write it:
    - "@x": a normalised value, 0 .. 1; "@nan", "@inf" and "@-inf" as they are, as a faulty host
      sends them;
    - for a choice or switch: its step index ("14") or the full text of a choice, in any case
      ("High-pass", "on");
    - for a continuous parameter: a number in its plain units, with or without the unit its own
      texts use ("300", "2 kHz", "45 %"), inside its range.
    Anything else is refused with one line that says what the parameter takes. */
bool normalisedFromText (const juce::AudioProcessorParameter& param, const juce::String& text, float& normalised,
                         juce::String& error);

/** The texts of a choice or switch, one per step; empty for a continuous parameter. */
juce::StringArray choiceTexts (const juce::AudioProcessorParameter& param);
} // namespace jhost
