#pragma once

#include <juce_core/juce_core.h>

#include <array>

namespace rv
{
/** A row of the help bar's dictionary: a lower-case keyword and its sentence. */
struct HelpKeyword
{
    const char* keyword;
    const char* sentence;
};

/** The dictionary in search order: a name takes the sentence of the first keyword it contains,
    so every keyword comes before the shorter ones it contains. Any thread. */
const std::array<HelpKeyword, 90>& helpDictionary();

/** The sentence of the first keyword that occurs in the name in lower case; empty for none. */
juce::String dictionarySentence (const juce::String& name);
} // namespace rv
