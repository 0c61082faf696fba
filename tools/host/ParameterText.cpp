#include "ParameterText.h"

#include "CommandLine.h"

#include <cmath>
#include <limits>

namespace jhost
{
namespace
{
// Choices past this many steps are not listed one by one.
constexpr int maxListedSteps = 256;

bool isStepped (const juce::AudioProcessorParameter& p)
{
    return p.isDiscrete() && p.getNumSteps() > 1 && p.getNumSteps() <= maxListedSteps;
}

/** A text split into its leading plain decimal number and the unit after it ("2 kHz" -> 2, "kHz";
    "300" -> 300, ""); false when it does not start with a number, is hex ("0x100") or has space
    around it. */
bool splitNumber (const juce::String& text, double& number, juce::String& unit)
{
    const int length = decimalLength (text);
    const auto rest = text.substring (length);
    unit = rest.trimStart();
    return length > 0 && parseNumber (text.substring (0, length), number) && (rest.isEmpty() || unit.isNotEmpty())
           && unit == unit.trimEnd() && ! rest.startsWithIgnoreCase ("x");
}

/** The units a continuous parameter's own texts carry ("Hz" and "kHz"; "" for a bare number). */
juce::StringArray unitsOf (const juce::AudioProcessorParameter& p)
{
    juce::StringArray units;
    for (const float v : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
    {
        double number = 0.0;
        juce::String unit;
        if (splitNumber (p.getText (v, 1024).trim(), number, unit))
            units.addIfNotAlreadyThere (unit);
    }
    return units;
}

/** A plain value from a number and a unit; "k" before another of the units is a thousand. */
double plainValue (double number, const juce::String& unit, const juce::StringArray& units)
{
    const bool kilo = unit.startsWithIgnoreCase ("k") && unit.length() > 1 && units.contains (unit.substring (1), true);
    return kilo ? number * 1000.0 : number;
}

juce::String describeRange (const juce::AudioProcessorParameter& p)
{
    return p.getText (0.0f, 1024) + " .. " + p.getText (1.0f, 1024);
}

bool steppedValue (const juce::AudioProcessorParameter& p, const juce::String& text, float& normalised, juce::String& error)
{
    const int steps = p.getNumSteps();
    int index = -1;
    const auto choices = choiceTexts (p);

    if (parseInteger (text, index))
    {
        if (index < 0 || index >= steps)
        {
            error = "step " + text + " is not one of 0 .. " + juce::String (steps - 1);
            return false;
        }
    }
    else
    {
        for (int i = 0; i < choices.size() && index < 0; ++i)
            if (choices[i].equalsIgnoreCase (text))
                index = i;
        if (index < 0)
        {
            error = "no choice \"" + text + "\" (" + choices.joinIntoString (", ") + "; or the step 0 .. "
                    + juce::String (steps - 1) + ", or @x)";
            return false;
        }
    }

    normalised = (float) index / (float) (steps - 1);
    return true;
}

bool continuousValue (const juce::AudioProcessorParameter& p, const juce::String& text, float& normalised,
                      juce::String& error)
{
    const auto units = unitsOf (p);
    double number = 0.0;
    juce::String unit;
    if (! splitNumber (text, number, unit))
    {
        error = "not a number: \"" + text + "\" (" + describeRange (p) + ", or @x)";
        return false;
    }

    const int known = units.indexOf (unit, true);
    if (unit.isNotEmpty() && known < 0)
    {
        error = "no unit \"" + unit + "\" here (" + describeRange (p) + ")";
        return false;
    }

    // The range as the parameter's own texts give it, to their precision.
    double low = 0.0, high = 0.0;
    juce::String lowUnit, highUnit;
    if (splitNumber (p.getText (0.0f, 1024).trim(), low, lowUnit) && splitNumber (p.getText (1.0f, 1024).trim(), high, highUnit))
    {
        const double value = plainValue (number, unit, units);
        const double a = plainValue (low, lowUnit, units), b = plainValue (high, highUnit, units);
        const double tolerance = 0.005 + 1.0e-6 * juce::jmax (std::abs (a), std::abs (b));
        if (value < juce::jmin (a, b) - tolerance || value > juce::jmax (a, b) + tolerance)
        {
            error = "\"" + text + "\" is outside " + describeRange (p);
            return false;
        }
    }

    // The plug-in reads its own texts: the unit goes in as its texts write it.
    const auto canonical = known >= 0 && unit.isNotEmpty() ? juce::String (number, 10) + " " + units[known] : text;
    normalised = juce::jlimit (0.0f, 1.0f, p.getValueForText (canonical));
    return true;
}
} // namespace

juce::StringArray choiceTexts (const juce::AudioProcessorParameter& p)
{
    juce::StringArray texts;
    if (isStepped (p))
        for (int s = 0; s < p.getNumSteps(); ++s)
            texts.add (p.getText ((float) s / (float) (p.getNumSteps() - 1), 1024));
    return texts;
}

bool normalisedFromText (const juce::AudioProcessorParameter& p, const juce::String& value, float& normalised,
                         juce::String& error)
{
    const auto& text = value; // as given: " 300" is no number
    if (text.isEmpty())
    {
        error = "no value";
        return false;
    }

    if (text.startsWithChar ('@'))
    {
        // What a faulty host sends, on purpose.
        const auto special = text.substring (1).toLowerCase();
        if (special == "nan" || special == "inf" || special == "-inf")
        {
            normalised = special == "nan" ? std::numeric_limits<float>::quiet_NaN()
                                          : (special == "inf" ? 1.0f : -1.0f) * std::numeric_limits<float>::infinity();
            return true;
        }

        double x = 0.0;
        if (! parseNumber (text.substring (1), x) || x < 0.0 || x > 1.0)
        {
            error = "a normalised value is @0 .. @1, got \"" + text + "\"";
            return false;
        }
        normalised = (float) x;
        return true;
    }

    return isStepped (p) ? steppedValue (p, text, normalised, error) : continuousValue (p, text, normalised, error);
}
} // namespace jhost
