#pragma once

#include "kit/FontTables.h"

#include <juce_graphics/juce_graphics.h>

namespace rv
{
/** A typeface built from font bytes embedded in the module. A character its own face lacks is
    drawn from a fallback face at the same height, when that face has it, and counts in the
    widths; without either it draws the face's missing-glyph box. JUCE does no such fallback
    itself. Glyphs load on first use: paint on the message thread. */
class EmbeddedTypeface : public juce::CustomTypeface
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<EmbeddedTypeface>;

    /** The typeface of the bytes, null when FontTables refuses them or the
        platform's face names no family (JUCE crashes on bytes that are not a font, so they are
        checked before it sees them). Any thread. */
    static Ptr create (const void* data, size_t size, Ptr fallback = {});

    bool hasCharacter (juce::juce_wchar character) const { return tables.hasCharacter (character); }

protected:
    bool loadGlyphIfPossible (juce::juce_wchar character) override;

private:
    EmbeddedTypeface (juce::Typeface::Ptr face, FontTables tables, Ptr fallback);

    const juce::Typeface::Ptr face;
    const FontTables tables;
    const Ptr fallback;
};
} // namespace rv
