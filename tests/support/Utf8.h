#pragma once

#include <juce_core/juce_core.h>

namespace testsupport
{
/** The text of a UTF-8 literal: juce::String (const char*) takes ASCII only. */
inline juce::String utf8 (const char* text)
{
    return juce::String (juce::CharPointer_UTF8 (text));
}
} // namespace testsupport
