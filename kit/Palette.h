#pragma once

#include <juce_graphics/juce_graphics.h>

// The kit's colours: every painter of the kit and of the editors takes its colours from here.
namespace rv::palette
{
inline const juce::Colour background { 0xFF0C0D10u };   // window background, backdrop overlay
inline const juce::Colour well { 0xFF0F1013u };         // sunken areas
inline const juce::Colour panel { 0xFF17181Cu };        // widget, alert and list backgrounds
inline const juce::Colour popup { 0xFF18191Du };        // popup menus
inline const juce::Colour raised { 0xFF24252Bu };       // buttons, thumbs, text editors
inline const juce::Colour tooltip { 0xFF131418u };
inline const juce::Colour ink { 0xFF0B0C0Fu };          // darkest ink
inline const juce::Colour text { 0xFFF3E7D8u };         // primary text and glyphs
inline const juce::Colour textSoft { 0xFFD0BFA6u };     // secondary text, idle icons on light areas
inline const juce::Colour textMuted { 0xFFA09689u };    // captions, section headers
inline const juce::Colour textDim { 0xFFA29684u };      // tagline, help sentence, disabled icons on dark
inline const juce::Colour textDisabled { 0xFF6D665Eu };
inline const juce::Colour amber { 0xFFC9783Fu };        // the warm accent
inline const juce::Colour amberLight { 0xFFE6A56Eu };   // glows and highlights
inline const juce::Colour logo { 0xFFD9A679u };         // the brand logo's strokes
inline const juce::Colour amberShade { 0xFF1C1510u };
inline const juce::Colour outline { 0xFF2D2E33u };
inline const juce::Colour outlineSoft { 0xFF2A2B31u };
inline const juce::Colour outlineHot { 0xFF6A5D50u };   // outlines under the pointer
inline const juce::Colour shadow { 0xFF000000u };       // always with a reduced alpha
inline const juce::Colour white { 0xFFFFFFFFu };

// The six accents, in the order rv::accentColour counts them.
inline const juce::Colour lavender { 0xFFA596D6u };
inline const juce::Colour slateBlue { 0xFF79A8B8u };
inline const juce::Colour sageGreen { 0xFF8FB88Du };
inline const juce::Colour amberAccent { 0xFFEAA964u };
inline const juce::Colour rose { 0xFFDC8A88u };
inline const juce::Colour sand { 0xFFD2C08Au };
} // namespace rv::palette

namespace rv
{
/** The accent at index ((index mod 6) + 6) mod 6: -1 is the sixth, 6 the first. Any thread. */
juce::Colour accentColour (int index);

/** The colour with its alpha set to the fraction (clamped to 0..1) of full, rounded to a step of
    255. Any thread. */
juce::Colour withOpacity (juce::Colour colour, float fraction);
} // namespace rv
