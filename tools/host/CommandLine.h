#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace jhost
{
/** What an option takes: nothing, any text, a number or a whole number. */
enum class OptionType { flag, text, number, integer };

struct OptionSpec
{
    const char* name; // without the leading "--"
    OptionType type;
};

/** A command's options: `--name value`, `--name=value` or a bare `--flag`, read against the
    options the command takes. */
class CommandLine
{
public:
    /** Reads the arguments after the command. False, with one line in error, for an option the
        command does not take, a value missing or where none belongs, a number that is not one,
        or a stray argument. */
    bool parse (const juce::StringArray& arguments, const std::vector<OptionSpec>& accepted, juce::String& error);

    bool has (const juce::String& name) const;
    /** The last value given for name, or fallback. */
    juce::String get (const juce::String& name, const juce::String& fallback = {}) const;
    /** Every value given for name, in order (options that may repeat: --param, --note). */
    juce::StringArray getAll (const juce::String& name) const;
    /** The last value of a number or integer option (checked by parse), or fallback. */
    double getDouble (const juce::String& name, double fallback) const;
    int getInt (const juce::String& name, int fallback) const;

    /** Every (name, value) among the given names, in command-line order. */
    std::vector<std::pair<juce::String, juce::String>> inOrder (const juce::StringArray& names) const;

private:
    std::vector<std::pair<juce::String, juce::String>> options;
};

/** Strict number parsing: the whole text must be a finite number. */
bool parseNumber (const juce::String& text, double& result);

/** A whole number within int's range. */
bool parseInteger (const juce::String& text, int& result);
} // namespace jhost
