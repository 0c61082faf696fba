#pragma once

#include <juce_graphics/juce_graphics.h>

// The kit's embedded typefaces and the fonts made from them. Each typeface is built on first use
// and kept until the module unloads; a face the platform refuses stays null, and its fonts are
// the default sans-serif font of the same height. Heights are pixels of the component painted.
// A kit font must never be boldened or restyled: JUCE 7 then drops its typeface.
namespace rv
{
/** A font of the typeface at the height; when the typeface is null, the default sans-serif font
    of that height with the style flags (which a typeface ignores: it carries its own weight).
    Non-finite and negative heights count as 0. Any thread. */
juce::Font makeFont (const juce::Typeface::Ptr& typeface, float height, int styleFlags);

/** Sora at the weight clamp (weight, 0, 3): 0 Light, 1 Regular, 2 Medium, 3 SemiBold. */
juce::Font displayFont (float height, int weight);

juce::Typeface::Ptr regularTypeface(); // Archivo Regular
juce::Typeface::Ptr mediumTypeface();  // Archivo Medium
juce::Typeface::Ptr italicTypeface();  // Archivo Italic
juce::Typeface::Ptr titleTypeface();   // Archivo Expanded SemiBold
juce::Typeface::Ptr monoTypeface();    // JetBrains Mono Regular
juce::Typeface::Ptr monoMediumTypeface();

/** The Archivo face for the font's style: Italic for an italic font, else Medium for a bold one,
    else Regular (null when that face is missing). */
juce::Typeface::Ptr archivoFaceFor (const juce::Font& font);

/** Archivo Regular, plain when it falls back. */
juce::Font regularFont (float height);

/** Archivo Expanded SemiBold, for the effect's title; its fallback is a bold default font. */
juce::Font titleFont (float height);
juce::Font titleFont (float height, const juce::Typeface::Ptr& face);

/** JetBrains Mono Medium when medium is set, else Regular; the fallback is bold exactly when
    Medium was asked for. */
juce::Font monoFont (float height, bool medium);
juce::Font monoFont (float height, bool medium, const juce::Typeface::Ptr& face);
} // namespace rv
