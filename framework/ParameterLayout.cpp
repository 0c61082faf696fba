/*
 * Builds float, choice and bool parameters and appends them to a layout the caller owns. Float
 * parameters carry their unit into two callbacks, one turning a value into text and the other
 * reading typed text back. The name lists supply the entries for choice parameters.
 */
#include "framework/ParameterLayout.h"

#include "framework/NoteDivisions.h"

#include <cmath>
#include <iomanip>
#include <sstream>

namespace ombrel
{
namespace
{
juce::ParameterID makeId (const char* id)
{
    return juce::ParameterID { id, 1 };
}
} // namespace

juce::String formatValue (float v, const juce::String& unit)
{
    if (unit == "Hz" && std::abs (v) >= 1000.0f)
        return juce::String (v / 1000.0f, 2) + " kHz";

    // Values that would round to zero become plain zero, so -0.003 shows as "0.00" and not
    // "-0.00".
    if (std::abs (v) < 0.005f)
        v = 0.0f;

    juce::String number;
    if (std::abs (v) < 10.0f)
        number = juce::String (v, 2);
    else if (std::abs (v) < 100.0f)
        number = juce::String (v, 1);
    else
    {
        // The classic locale keeps a point as the decimal separator; 440.5 gives "440.5" and 120
        // gives "120".
        std::ostringstream stream;
        stream.imbue (std::locale::classic());
        stream << std::setprecision (6) << v;
        number = stream.str();
    }

    return unit.isEmpty() ? number : number + " " + unit;
}

float parseValue (const juce::String& text, const juce::String& unit)
{
    // Reads the leading number and ignores the unit after it; text without a number gives 0.
    float value = text.getFloatValue();
    if (unit == "Hz" && text.trimEnd().endsWith ("kHz"))
        value *= 1000.0f;
    return value;
}

void addFloat (ParameterLayout& layout, const char* id, const char* name, float min, float max,
               float defaultValue, const char* unit, float centre)
{
    // The skew puts centre at half travel: for 0 to 100 with centre 25, log(0.5) / log(0.25) is
    // 0.5, and 0.25 to that power is 0.5.
    juce::NormalisableRange<float> range (min, max);
    // -1 means linear even where it lies inside the range (-24 .. 24).
    if (centre != -1.0f && min < centre && centre < max)
        range.skew = std::log (0.5f) / std::log ((centre - min) / (max - min));

    // The callbacks capture their own copy, so they don't depend on the caller's pointer.
    const juce::String unitText (unit);
    layout.add (std::make_unique<juce::AudioParameterFloat> (
        makeId (id), name, range, defaultValue,
        juce::AudioParameterFloatAttributes()
            .withStringFromValueFunction ([unitText] (float v, int) { return formatValue (v, unitText); })
            .withValueFromStringFunction ([unitText] (const juce::String& t) { return parseValue (t, unitText); })));
}

void addChoice (ParameterLayout& layout, const char* id, const char* name, juce::StringArray choices, int defaultIndex)
{
    layout.add (std::make_unique<juce::AudioParameterChoice> (makeId (id), name, choices, defaultIndex));
}

void addBool (ParameterLayout& layout, const char* id, const char* name, bool defaultValue)
{
    layout.add (std::make_unique<juce::AudioParameterBool> (makeId (id), name, defaultValue));
}

juce::StringArray noteDivisionNames()
{
    // Keeps table order, so a choice index is also an index into noteDivisions().
    juce::StringArray names;
    for (const auto& row : noteDivisions())
        names.add (row.name);
    return names;
}

juce::StringArray lfoShapeNames()
{
    return { "Sine", "Triangle", "Saw Up", "Saw Down", "Square", "Pulse", "S&H", "Smooth Random" };
}
} // namespace ombrel
