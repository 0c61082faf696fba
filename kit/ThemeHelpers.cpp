/*
 * Turns capitalised control names into display words and fits line widths to the pixel grid.
 */
#include "kit/ThemeHelpers.h"

#include <cmath>

namespace rv
{
juce::String prettifyName (const juce::String& name)
{
    // One lower-case letter anywhere is enough to keep the name as it is.
    if (name.isEmpty() || name != name.toUpperCase())
        return name;

    static const juce::StringArray abbreviations { "lfo", "lp", "hp", "bp", "fx", "daw", "bpm", "adsr" };
    juce::StringArray pieces;
    // Two blanks in a row give an empty piece, which the join turns back into both blanks.
    pieces.addTokens (name.toLowerCase(), " ", "");
    for (auto& piece : pieces)
    {
        if (piece.isEmpty() || ! juce::CharacterFunctions::isLetter (piece[0]))
            continue;
        // "LFO RATE 2ND" becomes "LFO Rate 2nd".
        piece = abbreviations.contains (piece) ? piece.toUpperCase()
                                               : piece.substring (0, 1).toUpperCase() + piece.substring (1);
    }
    return pieces.joinIntoString (" ");
}

float snapToPixel (juce::Graphics& g, float width)
{
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // At scale 2, a width of 2.7 gives 2 and 0.4 gives 0.5, one device pixel.
    return juce::jmax (std::floor (width), 1.0f / juce::jmax (scale, 1.0f));
}
} // namespace rv
