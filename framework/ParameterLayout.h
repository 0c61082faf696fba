#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace ombrel
{
using ParameterLayout = juce::AudioProcessorValueTreeState::ParameterLayout;

/** Adds a float parameter; centre is the value at the middle of the travel, -1 for linear. */
void addFloat (ParameterLayout& layout, const char* id, const char* name, float min, float max,
               float defaultValue, const char* unit, float centre);
void addChoice (ParameterLayout& layout, const char* id, const char* name, juce::StringArray choices, int defaultIndex);
void addBool (ParameterLayout& layout, const char* id, const char* name, bool defaultValue);

/** The value text of a float parameter with the given unit ("Hz" switches to kHz at 1000). */
juce::String formatValue (float value, const juce::String& unit);
/** Reads a value text back; "kHz" texts of an "Hz" parameter are multiplied by 1000. */
float parseValue (const juce::String& text, const juce::String& unit);

juce::StringArray noteDivisionNames();
juce::StringArray lfoShapeNames();
} // namespace ombrel
