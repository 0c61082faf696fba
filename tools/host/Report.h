#pragma once

#include <juce_core/juce_core.h>

#include <cstdio>

namespace jhost
{
/** One fact per line, "key: value", on stdout. Keys are stable: tests parse them. */
inline void report (const juce::String& key, const juce::String& value)
{
    // Values stay on one line whatever the plug-in returns.
    const auto flat = value.replaceCharacters ("\r\n", "  ");
    std::printf ("%s: %s\n", key.toRawUTF8(), flat.toRawUTF8());
}

inline void report (const juce::String& key, bool value) { report (key, juce::String (value ? "true" : "false")); }
inline void report (const juce::String& key, int value) { report (key, juce::String (value)); }
inline void report (const juce::String& key, juce::int64 value) { report (key, juce::String (value)); }
inline juce::String formatNumber (double value)
{
    char text[64];
    std::snprintf (text, sizeof (text), "%.9g", value);
    return text;
}

inline void report (const juce::String& key, double value) { report (key, formatNumber (value)); }
inline void report (const juce::String& key, const char* value) { report (key, juce::String (juce::CharPointer_UTF8 (value))); }

/** The command that runs, named in front of every complaint; empty until one is known. */
inline juce::String& commandName()
{
    static juce::String name;
    return name;
}

/** Problems go to stderr so that stdout stays parseable: "jostrel-host: render: ...". */
inline void complain (const juce::String& text)
{
    const auto line = commandName().isEmpty() ? text : commandName() + ": " + text;
    std::fprintf (stderr, "jostrel-host: %s\n", line.toRawUTF8());
}

/** Complains and gives false, for checks that end in a refusal. */
inline bool fail (const juce::String& problem)
{
    complain (problem);
    return false;
}
} // namespace jhost
