#include "CommandLine.h"

#include <cmath>
#include <cstdlib>

namespace jhost
{
CommandLine::CommandLine (int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (juce::CharPointer_UTF8 (argv[i]));

        if (! arg.startsWith ("--"))
        {
            if (commandName.isEmpty())
                commandName = arg;
            else
                options.emplace_back ("", arg);
            continue;
        }

        auto name = arg.substring (2);
        juce::String value;

        if (name.containsChar ('='))
        {
            value = name.fromFirstOccurrenceOf ("=", false, false);
            name = name.upToFirstOccurrenceOf ("=", false, false);
        }
        else if (i + 1 < argc && ! juce::String (argv[i + 1]).startsWith ("--"))
        {
            value = juce::String (juce::CharPointer_UTF8 (argv[++i]));
        }

        options.emplace_back (name, value);
    }
}

bool CommandLine::has (const juce::String& name) const
{
    asked[name] = true;
    for (const auto& o : options)
        if (o.first == name)
            return true;
    return false;
}

juce::String CommandLine::get (const juce::String& name, const juce::String& fallback) const
{
    asked[name] = true;
    for (auto it = options.rbegin(); it != options.rend(); ++it)
        if (it->first == name)
            return it->second;
    return fallback;
}

juce::StringArray CommandLine::getAll (const juce::String& name) const
{
    asked[name] = true;
    juce::StringArray values;
    for (const auto& o : options)
        if (o.first == name)
            values.add (o.second);
    return values;
}

double CommandLine::getDouble (const juce::String& name, double fallback) const
{
    double v = 0.0;
    return has (name) && parseNumber (get (name), v) ? v : fallback;
}

int CommandLine::getInt (const juce::String& name, int fallback) const
{
    double v = 0.0;
    return has (name) && parseNumber (get (name), v) ? (int) v : fallback;
}

std::vector<std::pair<juce::String, juce::String>> CommandLine::inOrder (const juce::StringArray& names) const
{
    std::vector<std::pair<juce::String, juce::String>> result;
    for (const auto& name : names)
        asked[name] = true;
    for (const auto& o : options)
        if (names.contains (o.first))
            result.push_back (o);
    return result;
}

juce::StringArray CommandLine::unusedOptions() const
{
    juce::StringArray unused;
    for (const auto& o : options)
        if (asked.find (o.first) == asked.end())
            unused.addIfNotAlreadyThere (o.first.isEmpty() ? o.second : "--" + o.first);
    return unused;
}

bool parseNumber (const juce::String& text, double& result)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty())
        return false;

    const auto utf8 = trimmed.toStdString();
    char* end = nullptr;
    const double v = std::strtod (utf8.c_str(), &end);
    if (end == nullptr || *end != '\0')
        return false;

    result = v;
    return true;
}
} // namespace jhost
