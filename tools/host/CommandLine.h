#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <vector>

namespace jhost
{
/** The command and its options: `--name value`, `--name=value` or a bare `--flag`. */
class CommandLine
{
public:
    CommandLine (int argc, char* argv[]);

    const juce::String& command() const { return commandName; }
    bool has (const juce::String& name) const;
    /** The last value given for name, or fallback. */
    juce::String get (const juce::String& name, const juce::String& fallback = {}) const;
    /** Every value given for name, in order (options that may repeat: --param, --note). */
    juce::StringArray getAll (const juce::String& name) const;
    double getDouble (const juce::String& name, double fallback) const;
    int getInt (const juce::String& name, int fallback) const;

    /** Every (name, value) among the given names, in command-line order. */
    std::vector<std::pair<juce::String, juce::String>> inOrder (const juce::StringArray& names) const;

    /** Options that no command asked for; reported as usage errors. */
    juce::StringArray unusedOptions() const;

private:
    juce::String commandName;
    std::vector<std::pair<juce::String, juce::String>> options;
    mutable std::map<juce::String, bool> asked;
};

/** Strict number parsing: the whole text must be a number. */
bool parseNumber (const juce::String& text, double& result);
} // namespace jhost
