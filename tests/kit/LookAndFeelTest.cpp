// The kit's look-and-feel on JUCE's own controls: colour order, combo boxes, rotary sliders
// without a role, the slider's value box and a popup menu's section header in a real window.
#include "DesktopWindow.h"
#include "Render.h"
#include "kit/Fonts.h"
#include "kit/LookAndFeel.h"
#include "kit/Palette.h"

#include <gtest/gtest.h>

namespace
{
using kit_testing::coloursNear;
using kit_testing::KeepIfFailed;
using kit_testing::Render;

TEST (KitLookAndFeel, ItsOwnColoursWinOverTheColourScheme)
{
    rv::LookAndFeel look;
    struct Case
    {
        int id;
        juce::Colour colour;
    };
    // The first two entries are close in tone but must not be swapped: the menu background differs
    // from the button colour, which is also the scheme's menu background.
    const Case cases[] = {
        { juce::PopupMenu::backgroundColourId, juce::Colour (0xFF18191Du) },
        { juce::TextButton::buttonColourId, juce::Colour (0xFF24252Bu) },
        { juce::Label::textColourId, juce::Colour (0xFFD0BFA6u) },
        { juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000u) },
        { juce::ComboBox::backgroundColourId, juce::Colour (0x00000000u) },
    };
    for (const auto& c : cases)
        EXPECT_EQ (look.findColour (c.id), c.colour) << juce::String::toHexString (c.id);
    // JUCE's V4 look fills its colour table from the scheme, and the scheme's menu colour differs
    // from the one findCode gives for menus. Applying the scheme after the kit's own colours would
    // overwrite them and fail the first entry above.
    EXPECT_EQ (look.getCurrentColourScheme().getUIColour (juce::LookAndFeel_V4::ColourScheme::menuBackground), juce::Colour (0xFF24252Bu));
}

TEST (KitLookAndFeel, FontsWithoutAFaceTakeArchivoWhileTheKitIsTheDefault)
{
    rv::LookAndFeel look;
    struct Case
    {
        int styleFlags;
        juce::Typeface::Ptr face;
    };
    // Bold maps to the medium face, and italic wins when both flags are set, so there is no
    // separate bold italic.
    const Case cases[] = { { juce::Font::plain, rv::regularTypeface() },
                           { juce::Font::bold, rv::mediumTypeface() },
                           { juce::Font::italic, rv::italicTypeface() },
                           { juce::Font::bold | juce::Font::italic, rv::italicTypeface() } };
    // The raw pointers are compared, so the look has to hand out the very same typeface object as
    // the font functions, not an equal copy.
    for (const auto& c : cases)
        EXPECT_EQ (look.getTypefaceForFont (juce::Font (14.0f, c.styleFlags)).get(), c.face.get()) << c.styleFlags;

    const juce::Font named ("DejaVu Sans", 14.0f, juce::Font::plain);
    EXPECT_NE (look.getTypefaceForFont (named).get(), rv::regularTypeface().get()) << "a named family stays JUCE's choice";
}

TEST (KitLookAndFeel, ComboBoxTextLeavesRoomForTheArrowOnlyWhenThereIsOne)
{
    struct Case
    {
        int width, height;
        juce::Justification justification;
        juce::Rectangle<int> label;
    };
    // At 60 x 30 there is no arrow, and the label keeps 6 units free on both sides. At 100 x 30
    // the arrow takes space on the right: left-aligned text gets 8 to 72, while centred text keeps
    // the width of 64 but moves to 18, so that it is centred in the whole box. A width of 72 is
    // exactly 2.4 times the height and already makes room.
    const Case cases[] = {
        { 60, 30, juce::Justification::centredLeft, { 6, 0, 48, 30 } },
        { 60, 30, juce::Justification::centred, { 6, 0, 48, 30 } },
        { 100, 30, juce::Justification::centredLeft, { 8, 0, 64, 30 } },
        { 100, 30, juce::Justification::centred, { 18, 0, 64, 30 } },
        { 72, 30, juce::Justification::centredLeft, { 7, 0, 38, 30 } },
        { 200, 12, juce::Justification::centredLeft, { 8, 0, 170, 12 } },
    };
    rv::LookAndFeel look;
    for (const auto& c : cases)
    {
        juce::ComboBox combo;
        combo.setLookAndFeel (&look);
        combo.setJustificationType (c.justification);
        // Sizing the box makes JUCE ask the look to place the text, so the look and the
        // justification have to be set before this.
        combo.setBounds (0, 0, c.width, c.height);
        auto* label = dynamic_cast<juce::Label*> (combo.getChildComponent (0));
        ASSERT_NE (label, nullptr);
        EXPECT_EQ (label->getBounds(), c.label) << c.width << " x " << c.height;
        EXPECT_EQ (label->getBorderSize(), juce::BorderSize<int>());
        EXPECT_EQ (label->findColour (juce::Label::textColourId), rv::palette::text);
        combo.setLookAndFeel (nullptr);
    }
}

TEST (KitLookAndFeel, AComboBoxDrawsItsArrowFrom2Point4TimesItsHeight)
{
    rv::LookAndFeel look;
    // The limit for a height of 30 is 2.4 x 30 = 72, so 72 and 71 stand on either side of it.
    for (const auto& [width, arrow] : { std::pair (72, true), std::pair (71, false), std::pair (60, false), std::pair (120, true) })
    {
        for (const float scale : { 1.0f, 2.0f })
        {
            SCOPED_TRACE (juce::String (width) + " x 30 at scale " + juce::String (scale));
            juce::ComboBox combo;
            combo.setLookAndFeel (&look);
            combo.setBounds (0, 0, width, 30);
            const auto render = Render::snapshot (combo, scale);
            const KeepIfFailed keep (render, juce::String (width) + "-" + juce::String (scale));
            // Looks only at the right end of the box, from 24 to 4 units before the edge, and
            // counts only bright pixels, so that the outline and the background do not pass for an
            // arrow.
            const auto glyph = render.ink ({ (float) width - 24.0f, 6.0f, 20.0f, 18.0f }, [] (juce::Colour p) { return Render::brightness (p) > 0x80; });
            EXPECT_EQ (glyph.pixels > 0, arrow);
            if (arrow)
            {
                EXPECT_NEAR (glyph.centre.x, (float) width - 8.0f - 6.0f, 1.0f);
                EXPECT_NEAR (glyph.centre.y, 15.0f, 1.5f);
            }
            combo.setLookAndFeel (nullptr);
        }
    }
}

TEST (KitLookAndFeel, ARotarySliderWithoutARoleDrawsALargeKnobInTheCentredSquare)
{
    struct Case
    {
        int width, height;
        bool drawn;
    };
    // The smaller side decides: 8 units still give a knob and 7 do not, even when the other side
    // is 40.
    const Case cases[] = { { 100, 40, true }, { 40, 100, true }, { 8, 8, true }, { 6, 6, false }, { 7, 40, false } };
    rv::LookAndFeel look;
    for (const auto& c : cases)
    {
        for (const float scale : { 1.0f, 2.0f })
        {
            SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height) + " at scale " + juce::String (scale));
            juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
            slider.setLookAndFeel (&look);
            slider.setBounds (0, 0, c.width, c.height);
            slider.setRange (0.0, 1.0);
            slider.setValue (0.5, juce::dontSendNotification);
            const auto render = Render::snapshot (slider, scale);
            const KeepIfFailed keep (render, juce::String (c.width) + "x" + juce::String (c.height) + "-" + juce::String (scale));
            const auto ink = render.ink();
            EXPECT_EQ (ink.pixels > 0, c.drawn);
            if (c.drawn)
            {
                const float side = (float) juce::jmin (c.width, c.height);
                // The knob has to stay within the largest centred square. For 100 x 40 that is 40
                // x 40 from x 30, so a knob stretched to the full width would fail.
                const auto square = juce::Rectangle<float> (side, side).withCentre ({ c.width / 2.0f, c.height / 2.0f });
                EXPECT_TRUE (square.contains (ink.bounds)) << ink.bounds.toString();
                EXPECT_GT (ink.bounds.getWidth(), 0.8f * side);
                // The pointer, straight up at 0.5, in the middle of the square.
                const float d = side / 60.0f;
                // Of the sizes above, only those with a side of 40 drawn at scale 2 get here, 40 x
                // 2 = 80. On smaller ones the pointer's edge pixels blend with what lies beneath,
                // and the colour would not match.
                if (side * scale >= 80.0f) // a pointer at least 2.6 device pixels wide covers its middle
                {
                    EXPECT_TRUE (coloursNear (render.at (square.getCentreX() - 0.25f * d, square.getCentreY() - 12.8f * d),
                                              juce::Colour (0xFFECCFA6u), 3));
                }
            }
            slider.setLookAndFeel (nullptr);
        }
    }
}

TEST (KitLookAndFeel, TheSlidersValueBoxIsDrawnInJetBrainsMono)
{
    rv::LookAndFeel look;
    for (const float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE ("scale " + juce::String (scale));
        juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::TextBoxBelow);
        // The letter i is narrow in a proportional face but takes a full cell in a monospaced one,
        // so the width of the drawn text tells the two fonts apart.
        slider.textFromValueFunction = [] (double) { return juce::String ("iiiiiiii"); };
        slider.setLookAndFeel (&look);
        slider.setTextBoxStyle (juce::Slider::TextBoxBelow, true, 160, 20);
        slider.setBounds (0, 0, 200, 60);
        // Assigning the function does not refresh the text by itself, so the box has to be told to
        // fetch it.
        slider.updateText();

        juce::Label* box = nullptr;
        // The text box is a private child of the slider and can be found only by its type. The
        // search comes after the look and the style are set, because JUCE may rebuild the box on
        // either change.
        for (auto* child : slider.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                box = label;
        ASSERT_NE (box, nullptr);
        const auto render = Render::snapshot (*box, scale);
        const KeepIfFailed keep (render, juce::String (scale));
        const float height = look.getLabelFont (*box).getHeight();
        const float mono = rv::monoFont (height, false).getStringWidthFloat ("iiiiiiii");
        const float archivo = rv::makeFont (rv::regularTypeface(), height, 0).getStringWidthFloat ("iiiiiiii");
        // A guard for the check below: Archivo is at most 1 / 1.6 = 0.625 of the mono width, well
        // outside the 15 percent allowed, so text in the wrong face cannot pass.
        ASSERT_GT (mono, 1.6f * archivo);
        EXPECT_NEAR (render.ink().bounds.getWidth(), mono, 0.15f * mono);
        slider.setLookAndFeel (nullptr);
    }
}

TEST (KitLookAndFeel, APopupMenuShownWithTheKitsLookDrawsItsSectionHeader)
{
    ASSERT_TRUE (kit_testing::hasDisplay()) << "run under an X display (xvfb-run)";

    // The menu's owner in a focused window, as an editor is: JUCE dismisses menus of a process
    // that holds no focus.
    rv::LookAndFeel look;
    juce::Component owner;
    owner.setLookAndFeel (&look);
    kit_testing::DesktopWindow ownerWindow (owner, { 100, 100, 300, 60 });

    juce::PopupMenu menu;
    menu.addSectionHeader ("FACTORY");
    menu.addItem (1, "Init");
    menu.addItem (2, "Octave Rain");
    // The menu needs the look before it is shown, since its window is built and measured with it.
    rv::giveLookAndFeel (menu, owner);
    auto* window = kit_testing::DesktopWindow::openMenu (owner, [&] {
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&owner));
    });
    ASSERT_NE (window, nullptr) << "the menu's window";

    // The picture has to be taken while the menu is open; the window pointer is not used after the
    // dismissal.
    const auto render = Render::snapshot (*window, 1.0f);
    const KeepIfFailed keep (render, "menu");
    juce::PopupMenu::dismissAllActiveMenus();
    // Dismissal finishes through the message queue. Running it for a moment lets the menu go
    // before its owner loses the look.
    testsupport::pumpMessages (50);
    owner.setLookAndFeel (nullptr);

    // The header is the top row: ink in the header colour on the menu's background, as wide as
    // Archivo Medium draws it at the menu font's height.
    const juce::Rectangle<float> top (2.0f, 2.0f, render.logicalBounds().getWidth() - 4.0f, 22.0f);
    // Two measurements of the same strip: the first counts pixels close to the header colour and
    // proves the colour, the second takes everything that stands out from the background, so the
    // blended edges of the letters count towards the text's width.
    const auto header = render.ink (top, [] (juce::Colour p) { return Render::channelDistance (p, juce::Colour (0xFFA09689u)) <= 12; });
    const auto text = render.ink (top, [] (juce::Colour p) { return Render::channelDistance (p, juce::Colour (0xFF18191Du)) > 24; });
    const float width = rv::makeFont (rv::mediumTypeface(), look.getPopupMenuFont().getHeight(), 0).getStringWidthFloat ("FACTORY");
    EXPECT_GT (header.pixels, 20);
    EXPECT_GE (text.bounds.getX(), 12.0f);
    EXPECT_NEAR (text.bounds.getWidth(), width, 0.08f * width);
}
} // namespace
