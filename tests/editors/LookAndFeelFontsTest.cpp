// The fonts the two look-and-feels give JUCE's controls: the kit's, and the editors', which
// follow the editor's scale. Every one names its typeface (JUCE 7.0.5 would resolve one that
// does not through its default look-and-feel, not this one).
#include "editors/LookAndFeel.h"
#include "kit/Fonts.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using Look = juce::LookAndFeel_V4;

/** What a font is asked of: a few JUCE controls in the sizes the cases need. */
struct Controls
{
    // The boxes become children of the sliders because the editors' look sizes a value box by the
    // kind of slider it belongs to: the same 20 high label gets 15.6 under the rotary one and 10.0
    // under the linear one. The plain label has no parent and keeps its own height.
    Controls()
    {
        rotary.addChildComponent (rotaryBox);
        linear.addChildComponent (linearBox);
    }

    // Made without text boxes, so the labels added in the constructor are the ones the cases
    // measure.
    juce::Slider rotary { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };
    juce::Slider linear { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
    juce::Label rotaryBox, linearBox, plain;
    juce::TextButton button;
    juce::ComboBox combo;
};

// The typefaces a case can expect. Weight and slant count as separate faces here, since the look
// picks a different typeface for them instead of styling one.
enum class Face
{
    regular,
    medium,
    italic,
    sora,
};

// Gives the typeface for comparison by identity, without ownership. This relies on the kit handing
// out the same typeface object on repeated calls.
juce::Typeface* faceOf (Face face)
{
    switch (face)
    {
        case Face::regular: return rv::regularTypeface().get();
        case Face::medium: return rv::mediumTypeface().get();
        case Face::italic: return rv::italicTypeface().get();
        // The height of 10 has no bearing on the result: the cases compare this face with fonts
        // made at 14.
        case Face::sora: return rv::displayFont (10.0f, 3).getTypefacePtr().get();
    }
    // Reached by no listed face; a null here would be caught by the assertion in the test.
    return nullptr;
}

// One row of the table: which look to ask, how to set up a control and get its font, and the face
// and height expected back.
struct Case
{
    const char* what;
    bool editors; // the editors' look (uiScale 1.5), else the kit's
    // Gets the look as its JUCE base class, so a row can serve either look; one that needs a
    // member of the editors' look has to cast.
    std::function<juce::Font (Look&, Controls&)> font;
    Face face;
    float height;
};

// Measures text as the looks are expected to, in the regular face without extra spacing, so that
// the heights of shrunk button texts can be computed instead of written down as numbers that
// depend on the font file.
float textWidth (const char* text, float height)
{
    return rv::makeFont (rv::regularTypeface(), height, 0).getStringWidthFloat (text);
}

juce::Font labelFont (Look& look, juce::Label& label, int height)
{
    // The height has to be set first, because the look reads it from the label; the width is the
    // same for all label cases.
    label.setSize (80, height);
    return look.getLabelFont (label);
}

juce::Font buttonFont (Look& look, juce::TextButton& button, const char* text, int width, int height)
{
    // Text and width are set before asking, because the look shrinks a text too wide for its
    // button. The height goes in twice: as the button's size and as the argument JUCE passes to
    // this call.
    button.setButtonText (text);
    button.setSize (width, height);
    return look.getTextButtonFont (button, height);
}

juce::Font comboFont (Look& look, juce::ComboBox& combo, int height)
{
    combo.setSize (100, height);
    return look.getComboBoxFont (combo);
}

// Wide enough to need shrinking in the buttons of 150 and 100, and to hit the smallest height in
// those of 40 and 30.
const char* const longText = "Load sample from library";

TEST (LookAndFeelFonts, EachControlGetsItsFaceAndHeight)
{
    // Heights grow with the control between two bounds. For the editors' buttons the factor is
    // 0.46: 30 gives 13.8, while 10 would give 4.6 and is held at 9.0, and 100 would give 46 and
    // is held at 36.0. A rotary value box takes 0.78 of its height up to 40.0. A long text is then
    // shrunk to fill 0.86 of the button's width, but not below 9.0, or 8.0 in the kit; a button of
    // zero width is not shrunk at all.
    const Case cases[] = {
        // Slider value boxes and other labels.
        { "rotary value box 20 high", true, [] (Look& l, Controls& c) { return labelFont (l, c.rotaryBox, 20); }, Face::regular, 15.6f },
        { "linear value box 20 high", true, [] (Look& l, Controls& c) { return labelFont (l, c.linearBox, 20); }, Face::regular, 10.0f },
        { "rotary value box 100 high", true, [] (Look& l, Controls& c) { return labelFont (l, c.rotaryBox, 100); }, Face::regular, 40.0f },
        { "linear value box 12 high", true, [] (Look& l, Controls& c) { return labelFont (l, c.linearBox, 12); }, Face::regular, 9.0f },
        { "value box 0 high: its own font's height", true, [] (Look& l, Controls& c) {
              // A box without height gives nothing to scale from, so the label's own font comes
              // back whole, face included.
              c.rotaryBox.setFont (rv::displayFont (14.0f, 3));
              return labelFont (l, c.rotaryBox, 0);
          }, Face::sora, 14.0f },
        { "a label in Sora keeps it", true, [] (Look& l, Controls& c) {
              c.plain.setFont (rv::displayFont (14.0f, 3));
              return labelFont (l, c.plain, 20);
          }, Face::sora, 14.0f },
        { "a label without a face gets Archivo", true, [] (Look& l, Controls& c) {
              // A font made from a height alone names no real typeface, just JUCE's default
              // placeholder, and that is what the look replaces. The height is kept.
              c.plain.setFont (juce::Font (17.0f));
              return labelFont (l, c.plain, 20);
          }, Face::regular, 17.0f },
        { "a bold label without a face gets Archivo Medium", true, [] (Look& l, Controls& c) {
              c.plain.setFont (juce::Font (17.0f, juce::Font::bold));
              return labelFont (l, c.plain, 20);
          }, Face::medium, 17.0f },
        { "an italic label without a face gets Archivo Italic", true, [] (Look& l, Controls& c) {
              c.plain.setFont (juce::Font (13.0f, juce::Font::italic));
              return labelFont (l, c.plain, 20);
          }, Face::italic, 13.0f },
        { "a bold italic label without a face gets Archivo Italic", true, [] (Look& l, Controls& c) {
              // Italic wins over bold: the expected face is the same as for italic alone.
              c.plain.setFont (juce::Font (13.0f, juce::Font::bold | juce::Font::italic));
              return labelFont (l, c.plain, 20);
          }, Face::italic, 13.0f },
        { "kit: any label in Archivo at its font's height", false, [] (Look& l, Controls& c) {
              // The same box in the editors' look would get 15.6 from its height of 20. The kit
              // looks at neither the box nor the face, and takes over just the 14.
              c.rotaryBox.setFont (rv::displayFont (14.0f, 3));
              return labelFont (l, c.rotaryBox, 20);
          }, Face::regular, 14.0f },

        // Text buttons.
        { "button 30 high", true, [] (Look& l, Controls& c) { return buttonFont (l, c.button, "Save", 200, 30); }, Face::regular, 13.8f },
        { "button 10 high", true, [] (Look& l, Controls& c) { return buttonFont (l, c.button, "Save", 200, 10); }, Face::regular, 9.0f },
        { "button 100 high", true, [] (Look& l, Controls& c) { return buttonFont (l, c.button, "Save", 400, 100); }, Face::regular, 36.0f },
        { "button with a long text", true, [] (Look& l, Controls& c) { return buttonFont (l, c.button, longText, 150, 30); },
          Face::regular, 0.86f * 150.0f * 13.8f / textWidth (longText, 13.8f) },
        { "button with a long text in a narrow button", true, [] (Look& l, Controls& c) { return buttonFont (l, c.button, longText, 40, 30); },
          Face::regular, 9.0f },
        { "button 0 wide", true, [] (Look& l, Controls& c) { return buttonFont (l, c.button, longText, 0, 30); }, Face::regular, 13.8f },
        { "button in layout mode", true, [] (Look& l, Controls& c) {
              // The cast throws if the row is ever pointed at the kit's look. In layout mode the
              // height follows the scale alone: neither the 100 of height nor the 40 of width, too
              // narrow for this text, changes the result.
              dynamic_cast<ombrel::LookAndFeel&> (l).layoutMode = true;
              return buttonFont (l, c.button, longText, 40, 100);
          }, Face::regular, 1.5f * 11.5f },
        { "kit: button 30 high", false, [] (Look& l, Controls& c) { return buttonFont (l, c.button, "Save", 200, 30); }, Face::regular, 13.0f },
        { "kit: button 20 high", false, [] (Look& l, Controls& c) { return buttonFont (l, c.button, "Save", 200, 20); }, Face::regular, 10.4f },
        { "kit: button with a long text", false, [] (Look& l, Controls& c) { return buttonFont (l, c.button, longText, 100, 30); },
          Face::regular, 0.86f * 100.0f * 13.0f / textWidth (longText, 13.0f) },
        { "kit: button with a long text in a narrow button", false, [] (Look& l, Controls& c) { return buttonFont (l, c.button, longText, 30, 30); },
          Face::regular, 8.0f },

        // Combo boxes, menus and alert windows.
        { "combo box 30 high", true, [] (Look& l, Controls& c) { return comboFont (l, c.combo, 30); }, Face::regular, 13.8f },
        { "combo box 100 high", true, [] (Look& l, Controls& c) { return comboFont (l, c.combo, 100); }, Face::regular, 36.0f },
        { "combo box in layout mode", true, [] (Look& l, Controls& c) {
              // 18.0 is 1.5 * 12, against 13.8 for the same box outside layout mode.
              dynamic_cast<ombrel::LookAndFeel&> (l).layoutMode = true;
              return comboFont (l, c.combo, 30);
          }, Face::regular, 18.0f },
        { "kit: combo box 30 high", false, [] (Look& l, Controls& c) { return comboFont (l, c.combo, 30); }, Face::regular, 13.0f },
        { "kit: combo box 10 high", false, [] (Look& l, Controls& c) { return comboFont (l, c.combo, 10); }, Face::regular, 9.0f },
        { "popup menu", true, [] (Look& l, Controls&) { return l.getPopupMenuFont(); }, Face::regular, 15.0f },
        { "kit: popup menu", false, [] (Look& l, Controls&) { return l.getPopupMenuFont(); }, Face::regular, 13.5f },
        { "alert title", true, [] (Look& l, Controls&) { return l.getAlertWindowTitleFont(); }, Face::medium, 15.0f },
        { "alert message", true, [] (Look& l, Controls&) { return l.getAlertWindowMessageFont(); }, Face::regular, 12.5f },
        { "alert buttons", true, [] (Look& l, Controls&) { return l.getAlertWindowFont(); }, Face::regular, 12.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Looks and controls are made anew for each case, because rows change them: a layoutMode
        // or a label font left over would alter the rows after it.
        rv::LookAndFeel kit;
        ombrel::LookAndFeel editors (juce::Colours::orange);
        // A scale other than 1 makes a height that ignores it show up, as in layout mode, where
        // 11.5 has to become 17.25.
        editors.uiScale = 1.5f;
        Controls controls;
        // Both sides are cast to the shared base, as the conditional operator needs one common
        // type.
        const auto font = c.font (c.editors ? static_cast<Look&> (editors) : static_cast<Look&> (kit), controls);
        // Without this, a typeface that failed to load could match a font that has none, null
        // against null.
        ASSERT_NE (faceOf (c.face), nullptr);
        // Compares the typeface objects, not their names, so a substitute under the same name
        // would fail; the names are printed to help with a mismatch.
        EXPECT_EQ (font.getTypefacePtr().get(), faceOf (c.face)) << font.getTypefaceName() << " " << font.getTypefaceStyle();
        // The tolerance covers float rounding in products such as 0.46 * 30, and is far below the
        // gap between any two neighbouring sizes in the table.
        EXPECT_NEAR (font.getHeight(), c.height, 0.01f);
    }
}

TEST (LookAndFeelFonts, TheEditorsLookBrightensLabelAndSwitchTexts)
{
    ombrel::LookAndFeel look (juce::Colour (0xFF79A8B8u));
    // Labels and switches share one text colour, with an alpha of 0xD9, about 85 %, so some of the
    // background shows through.
    EXPECT_EQ (look.findColour (juce::Label::textColourId), juce::Colour (0xD9F3E7D8u));
    EXPECT_EQ (look.findColour (juce::ToggleButton::textColourId), juce::Colour (0xD9F3E7D8u));
    EXPECT_EQ (look.findColour (juce::PopupMenu::headerTextColourId), juce::Colour (0xFFA09689u)) << "the kit's colours stay";
    // The constructor's colour is kept unchanged as the accent.
    EXPECT_EQ (look.accent, juce::Colour (0xFF79A8B8u));
    // Off by default, which the font cases rely on when they do not set it.
    EXPECT_FALSE (look.layoutMode);
}
} // namespace
