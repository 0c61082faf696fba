/*
 * Turns embedded font bytes into a JUCE typeface that copies its glyph outlines on demand, with
 * FontTables both vetting the bytes before the platform parses them and deciding which face
 * supplies a character.
 */
#include "kit/EmbeddedTypeface.h"

namespace rv
{
EmbeddedTypeface::Ptr EmbeddedTypeface::create (const void* data, size_t size, Ptr fallback)
{
    auto tables = FontTables::read (data, size);
    if (! tables)
        return {};
    auto face = juce::Typeface::createSystemTypefaceFor (data, size);
    if (face == nullptr || face->getName().isEmpty())
        return {};
    return new EmbeddedTypeface (std::move (face), std::move (*tables), std::move (fallback));
}

EmbeddedTypeface::EmbeddedTypeface (juce::Typeface::Ptr faceToUse, FontTables tablesToUse, Ptr fallbackToUse)
    : face (std::move (faceToUse)), tables (std::move (tablesToUse)), fallback (std::move (fallbackToUse))
{
    setCharacteristics (face->getName(), face->getStyle(), face->getAscent(), L' ');
}

bool EmbeddedTypeface::loadGlyphIfPossible (juce::juce_wchar character)
{
    // Asks only the fallback's own tables and face, so a fallback of the fallback is not
    // consulted.
    const bool fromFallback = ! hasCharacter (character) && fallback != nullptr && fallback->hasCharacter (character);
    auto& source = *(fromFallback ? fallback->face : face);

    // Both faces measure in units of their own height, so a copied glyph keeps the font's height.
    juce::Array<int> glyphNumbers;
    juce::Array<float> offsets;
    source.getGlyphPositions (juce::String::charToString (character), glyphNumbers, offsets);
    // One character must give one glyph and two offsets, its start and its end; the second serves
    // as the advance width.
    if (glyphNumbers.size() != 1 || offsets.size() != 2)
        return false;

    juce::Path outline;
    source.getOutlineForGlyph (glyphNumbers.getFirst(), outline);
    addGlyph (character, outline, offsets[1]);
    return true;
}
} // namespace rv
