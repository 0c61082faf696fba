#pragma once

#include "kit/LookAndFeel.h"

namespace ombrel
{
/** The look-and-feel the editor shell installs on itself: the kit's, with fonts that follow the
    editor's scale. Message thread. */
class LookAndFeel : public rv::LookAndFeel
{
public:
    explicit LookAndFeel (juce::Colour accent);

    /** A slider's value box: Archivo Regular at 0.78 of its height for rotary sliders, else 0.5,
        within 9..40. Other labels keep a font of their own; one without a typeface of its own
        gets the Archivo face of its style (Italic, Medium for bold, else Regular) at its height. */
    juce::Font getLabelFont (juce::Label& label) override;
    /** In layout mode Archivo Regular at 11.5 × uiScale; otherwise 0.46 of the height within
        9..36, shrunk to fit 0.86 of the width but not below 9. */
    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;
    /** In layout mode Archivo Regular at 12 × uiScale; otherwise 0.46 of the height within 9..36. */
    juce::Font getComboBoxFont (juce::ComboBox& combo) override;
    juce::Font getPopupMenuFont() override;
    /** The help bar's grip at uiScale, in the corner's lower right (in place of JUCE's stripes). */
    void drawCornerResizer (juce::Graphics& g, int width, int height, bool isMouseOver, bool isMouseDragging) override;

    juce::Colour accent;
    float uiScale = 1.0f;    // the editor's scale, set by its resized
    bool layoutMode = false; // the editor runs the layout-driven header
};
} // namespace ombrel
