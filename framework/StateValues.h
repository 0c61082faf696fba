#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <limits>

namespace ombrel
{
/** The integer value of a state property, read the way juce::var reads it (leading digits of
    a text, the integer part of a number) but saturating at the int range instead of
    overflowing; fallback when the property is missing or not a finite number. Any thread. */
inline int readIntValue (const juce::var& value, int fallback) noexcept
{
    if (value.isVoid() || value.isUndefined())
        return fallback;

    if (value.isString())
    {
        auto text = value.toString().getCharPointer().findEndOfWhitespace();
        const bool negative = *text == '-';
        if (negative)
            ++text;

        juce::int64 v = 0;
        for (auto c = text.getAndAdvance(); c >= '0' && c <= '9'; c = text.getAndAdvance())
            v = juce::jmin ((juce::int64) std::numeric_limits<int>::max() + 1, v * 10 + (c - '0'));

        return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(),
                                   (juce::int64) std::numeric_limits<int>::max(),
                                   negative ? -v : v);
    }

    if (value.isDouble())
    {
        const double d = value;
        if (! std::isfinite (d))
            return fallback;
        return (int) juce::jlimit ((double) std::numeric_limits<int>::min(), (double) std::numeric_limits<int>::max(), d);
    }

    if (value.isInt64())
        return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(),
                                   (juce::int64) std::numeric_limits<int>::max(), (juce::int64) value);

    return (int) value;
}

/** The number of a state property, read the way juce::var reads it, fallback when missing.
    JUCE's text parser overflows on exponents of many digits: those are capped first (the
    number is then infinite or zero, as it would be). Any thread. */
inline double readDoubleValue (const juce::var& value, double fallback)
{
    if (value.isVoid() || value.isUndefined())
        return fallback;
    if (! value.isString())
        return (double) value;

    auto text = value.toString().toStdString();
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != 'e' && text[i] != 'E')
            continue;
        size_t start = i + 1;
        if (start < text.size() && (text[start] == '+' || text[start] == '-'))
            ++start;
        while (start < text.size() && text[start] == '0')
            ++start;
        size_t end = start;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
        if (end - start > 5)
            text.replace (start, end - start, "99999");
    }
    return juce::String (text).getDoubleValue();
}
} // namespace ombrel
