#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace rv
{
/** The kit's look for every standard JUCE control: its colour scheme, its embedded fonts, the
    knob painter for rotary sliders, and its own bars, labels, combo boxes, popup menus and
    buttons. JUCE 7.0.5 resolves a font that has no typeface through its default look-and-feel,
    never a component's, so every font given out here names its typeface itself. Message thread. */
class LookAndFeel : public juce::LookAndFeel_V4
{
public:
    LookAndFeel();

    /** Archivo Italic, Medium or Regular for fonts that ask for the default sans-serif face (in
        effect only while this is JUCE's default look-and-feel); JUCE's choice for others. */
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& colour, bool highlighted,
                               bool down) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down) override;
    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down) override;
    void changeToggleButtonWidthToFitText (juce::ToggleButton& button) override;

    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    /** The header in Archivo Medium at the popup font's height (JUCE's own boldens the popup
        font, which loses an embedded typeface and draws nothing). */
    void drawPopupMenuSectionHeaderWithOptions (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                const juce::String& sectionName, const juce::PopupMenu::Options& options) override;
    void drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area, const juce::String& sectionName) override;
    juce::Font getPopupMenuFont() override;

    void drawComboBox (juce::Graphics& g, int width, int height, bool down, int buttonX, int buttonY, int buttonW, int buttonH,
                       juce::ComboBox& combo) override;
    juce::Font getComboBoxFont (juce::ComboBox& combo) override;
    void positionComboBoxText (juce::ComboBox& combo, juce::Label& label) override;

    void drawLabel (juce::Graphics& g, juce::Label& label) override;
    juce::Font getLabelFont (juce::Label& label) override;

    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float position, float minPosition,
                           float maxPosition, juce::Slider::SliderStyle style, juce::Slider& slider) override;
    /** The knob of the slider's "rvKnobRole"; without a role, a large knob in the largest
        centred square, and nothing below 8 pixels. */
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float position, float startAngle,
                           float endAngle, juce::Slider& slider) override;
    juce::Label* createSliderTextBox (juce::Slider& slider) override;

protected:
    /** Archivo Regular at the size, shrunk so the button's text fits 0.86 of its width, but not
        below the floor. */
    static juce::Font fittedButtonFont (juce::TextButton& button, float size, float floor);
};

/** Menus shown with showMenuAsync and top-level alert windows draw with JUCE's default
    look-and-feel unless they are given one: this gives them the owner's. Message thread. */
void giveLookAndFeel (juce::PopupMenu& menu, juce::Component& owner);
void giveLookAndFeel (juce::Component& window, juce::Component& owner);
} // namespace rv
