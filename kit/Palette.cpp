/*
 * Picks accents by a wrapping index and sets a colour's opacity from a fraction.
 */
#include "kit/Palette.h"

#include <array>

namespace rv
{
juce::Colour accentColour (int index)
{
    static const std::array<juce::Colour, 6> accents { palette::lavender, palette::slateBlue, palette::sageGreen,
                                                       palette::amberAccent, palette::rose, palette::sand };
    // The remainder of a negative int can be negative, hence the second step: -7 gives -1, then 5.
    return accents[(size_t) (((index % 6) + 6) % 6)];
}

juce::Colour withOpacity (juce::Colour colour, float fraction)
{
    return colour.withAlpha ((juce::uint8) juce::roundToInt (juce::jlimit (0.0f, 1.0f, fraction) * 255.0f));
}
} // namespace rv
