#include "CommandLine.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace jhost
{
namespace
{
const OptionSpec* find (const std::vector<OptionSpec>& accepted, const juce::String& name)
{
    for (const auto& spec : accepted)
        if (name == spec.name)
            return &spec;
    return nullptr;
}

juce::String checkValue (const OptionSpec& spec, const juce::String& value)
{
    const auto option = "--" + juce::String (spec.name);
    if (value.trim().isEmpty())
        return option + " needs a value";

    double number = 0.0;
    int whole = 0;
    if (spec.type == OptionType::number && ! parseNumber (value, number))
        return option + " takes a number, got \"" + value + "\"";
    if (spec.type == OptionType::integer && ! parseInteger (value, whole))
        return option + " takes a whole number, got \"" + value + "\"";
    return {};
}
} // namespace

bool CommandLine::parse (const juce::StringArray& arguments, const std::vector<OptionSpec>& accepted, juce::String& error)
{
    options.clear();
    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& arg = arguments[i];
        if (! arg.startsWith ("--") || arg.length() < 3)
        {
            error = "unexpected argument \"" + arg + "\" (options start with --)";
            return false;
        }

        auto name = arg.substring (2);
        juce::String value;
        const bool inlineValue = name.containsChar ('=');
        if (inlineValue)
        {
            value = name.fromFirstOccurrenceOf ("=", false, false);
            name = name.upToFirstOccurrenceOf ("=", false, false);
        }

        const auto* spec = find (accepted, name);
        if (spec == nullptr)
        {
            error = "unknown option --" + name + " (--help lists every option)";
            return false;
        }

        if (spec->type == OptionType::flag)
        {
            if (inlineValue)
            {
                error = "--" + name + " takes no value";
                return false;
            }
        }
        else if (! inlineValue)
        {
            // A value never starts with "--": that is the next option, and this one has none.
            if (i + 1 >= arguments.size() || arguments[i + 1].startsWith ("--"))
            {
                error = "--" + name + " needs a value";
                return false;
            }
            value = arguments[++i];
        }

        if (spec->type != OptionType::flag)
            if (error = checkValue (*spec, value); error.isNotEmpty())
                return false;

        options.emplace_back (name, value);
    }
    return true;
}

bool CommandLine::has (const juce::String& name) const
{
    for (const auto& o : options)
        if (o.first == name)
            return true;
    return false;
}

juce::String CommandLine::get (const juce::String& name, const juce::String& fallback) const
{
    for (auto it = options.rbegin(); it != options.rend(); ++it)
        if (it->first == name)
            return it->second;
    return fallback;
}

juce::StringArray CommandLine::getAll (const juce::String& name) const
{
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
    int v = 0;
    return has (name) && parseInteger (get (name), v) ? v : fallback;
}

std::vector<std::pair<juce::String, juce::String>> CommandLine::inOrder (const juce::StringArray& names) const
{
    std::vector<std::pair<juce::String, juce::String>> result;
    for (const auto& o : options)
        if (names.contains (o.first))
            result.push_back (o);
    return result;
}

bool parseNumber (const juce::String& text, double& result)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty())
        return false;

    const auto utf8 = trimmed.toStdString();
    char* end = nullptr;
    const double v = std::strtod (utf8.c_str(), &end);
    if (end == nullptr || *end != '\0' || ! std::isfinite (v))
        return false;

    result = v;
    return true;
}

bool parseInteger (const juce::String& text, int& result)
{
    double v = 0.0;
    if (! parseNumber (text, v) || v != std::floor (v) || v < (double) std::numeric_limits<int>::min()
        || v > (double) std::numeric_limits<int>::max())
        return false;
    result = (int) v;
    return true;
}
} // namespace jhost
