/*
 * Chooses fonts and draws the resize corner for the editor. In layout mode button and combo box
 * fonts follow uiScale alone; otherwise they follow the component's own height. The editor has to
 * keep uiScale and layoutMode current, since they are read on each call.
 */
#include "editors/LookAndFeel.h"

#include "kit/Fonts.h"
#include "kit/HelpBar.h"

namespace ombrel
{
namespace
{
juce::Font regular (float height)
{
    return rv::makeFont (rv::regularTypeface(), height, juce::Font::plain);
}

/** Whether the font names a face of its own rather than one of JUCE's placeholders, which 7.0.5
    resolves through its default look-and-feel instead of this one. */
bool namesItsFace (const juce::Font& font)
{
    const auto name = font.getTypefaceName();
    return name != juce::Font::getDefaultSansSerifFontName() && name != juce::Font::getDefaultSerifFontName()
           && name != juce::Font::getDefaultMonospacedFontName();
}
} // namespace

LookAndFeel::LookAndFeel (juce::Colour accentColour) : accent (accentColour)
{
    const juce::Colour text (0xD9F3E7D8u);
    setColour (juce::Label::textColourId, text);
    setColour (juce::ToggleButton::textColourId, text);
}

juce::Font LookAndFeel::getLabelFont (juce::Label& label)
{
    // A rotary slider's value box 20 high gets 15.6. A box without height falls through to the
    // label's own font.
    if (auto* slider = dynamic_cast<juce::Slider*> (label.getParentComponent()); slider != nullptr && label.getHeight() > 0)
        return regular (juce::jlimit (9.0f, 40.0f, (float) label.getHeight() * (slider->isRotary() ? 0.78f : 0.5f)));
    const auto font = label.getFont();
    // A font with a real typeface was chosen on purpose by its label and is kept; a placeholder is
    // swapped for the matching face below, with its height and style flags.
    if (namesItsFace (font))
        return font;
    return rv::makeFont (rv::archivoFaceFor (font), font.getHeight(), font.getStyleFlags());
}

juce::Font LookAndFeel::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    if (layoutMode)
        return regular (uiScale * 11.5f);
    return fittedButtonFont (button, juce::jlimit (9.0f, 36.0f, (float) buttonHeight * 0.46f), 9.0f);
}

juce::Font LookAndFeel::getComboBoxFont (juce::ComboBox& combo)
{
    if (layoutMode)
        return regular (uiScale * 12.0f);
    return regular (juce::jlimit (9.0f, 36.0f, (float) combo.getHeight() * 0.46f));
}

juce::Font LookAndFeel::getPopupMenuFont()
{
    return regular (15.0f);
}

void LookAndFeel::drawCornerResizer (juce::Graphics& g, int width, int height, bool, bool)
{
    // Both mouse flags are ignored: the grip looks the same when hovered or dragged.
    rv::paintGrip (g, (float) width, (float) height, uiScale);
}
} // namespace ombrel
