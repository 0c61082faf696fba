#pragma once

#include <juce_core/juce_core.h>

namespace ombrel
{
/** The one-sentence help text of a parameter of an effect ("Vantrel"): the row of that id, or
    else the row of the longest id of at least two characters that ends paramID; empty when
    there is none. Case-sensitive. Any thread. */
juce::String helpText (const juce::String& effect, const juce::String& paramID);
} // namespace ombrel
