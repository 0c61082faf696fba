// The kit's look-and-feel: colours, fonts, sliders, labels, combo boxes and popup menus. The
// button painters are in LookAndFeelButtons.cpp.
#include "kit/LookAndFeel.h"

#include "kit/ComponentProperties.h"
#include "kit/Fonts.h"
#include "kit/KnobPainter.h"
#include "kit/Palette.h"

namespace rv
{
namespace
{
using juce::Colour;

const Colour transparent { 0x00000000u };

void setColours (juce::LookAndFeel& look)
{
    using namespace juce;
    // Values are written as alpha, red, green, blue. The text box highlight 0x59C9783F is thus the
    // accent 0xFFC9783F at 89 / 255, about 35 % opacity.
    const std::pair<int, Colour> colours[] = {
        { ResizableWindow::backgroundColourId, Colour (0xFF0C0D10u) },
        { DocumentWindow::textColourId, Colour (0xFFEFE5D8u) },
        { Label::textColourId, Colour (0xFFD0BFA6u) },
        { Label::backgroundWhenEditingColourId, Colour (0xFF24252Bu) },
        { Label::textWhenEditingColourId, Colour (0xFFEFE5D8u) },
        { Label::outlineWhenEditingColourId, Colour (0xFFC9783Fu) },
        { Slider::rotarySliderFillColourId, Colour (0xFFC9783Fu) },
        { Slider::rotarySliderOutlineColourId, Colour (0xFF2A2B31u) },
        { Slider::trackColourId, Colour (0xFFC9783Fu) },
        { Slider::backgroundColourId, Colour (0xFF0F1013u) },
        { Slider::thumbColourId, Colour (0xFF24252Bu) },
        { Slider::textBoxTextColourId, Colour (0xFFD0BFA6u) },
        { Slider::textBoxOutlineColourId, transparent },
        { Slider::textBoxBackgroundColourId, transparent },
        { Slider::textBoxHighlightColourId, Colour (0x59C9783Fu) },
        { TextButton::buttonColourId, Colour (0xFF24252Bu) },
        { TextButton::buttonOnColourId, Colour (0xFFC9783Fu) },
        { TextButton::textColourOffId, Colour (0xFFF3E7D8u) },
        { TextButton::textColourOnId, Colour (0xFFF3E7D8u) },
        { ToggleButton::textColourId, Colour (0xFFD0BFA6u) },
        { ToggleButton::tickColourId, Colour (0xFFC9783Fu) },
        { ToggleButton::tickDisabledColourId, Colour (0xFF6D665Eu) },
        { ComboBox::backgroundColourId, transparent },
        { ComboBox::outlineColourId, transparent },
        { ComboBox::textColourId, Colour (0xFFF3E7D8u) },
        { ComboBox::arrowColourId, Colour (0xFFD0BFA6u) },
        { ComboBox::buttonColourId, Colour (0xFF24252Bu) },
        { PopupMenu::backgroundColourId, Colour (0xFF18191Du) },
        { PopupMenu::textColourId, Colour (0xFFF3E7D8u) },
        { PopupMenu::highlightedTextColourId, Colour (0xFFF3E7D8u) },
        { PopupMenu::headerTextColourId, Colour (0xFFA09689u) },
        { PopupMenu::highlightedBackgroundColourId, Colour (0xFFC9783Fu) },
        { TextEditor::backgroundColourId, Colour (0xFF24252Bu) },
        { TextEditor::textColourId, Colour (0xFFEFE5D8u) },
        { CaretComponent::caretColourId, Colour (0xFFEFE5D8u) },
        { TextEditor::outlineColourId, Colour (0xFF2D2E33u) },
        { TextEditor::focusedOutlineColourId, Colour (0xFFC9783Fu) },
        { TextEditor::highlightColourId, Colour (0x4CC9783Fu) },
        { AlertWindow::backgroundColourId, Colour (0xFF17181Cu) },
        { AlertWindow::textColourId, Colour (0xFFEFE5D8u) },
        { AlertWindow::outlineColourId, Colour (0xFF2D2E33u) },
        { TooltipWindow::backgroundColourId, Colour (0xFF131418u) },
        { TooltipWindow::textColourId, Colour (0xFFF3E7D8u) },
        { TooltipWindow::outlineColourId, Colour (0xFF0B0C0Fu) },
        { ScrollBar::thumbColourId, Colour (0x996A5D50u) },
        { ListBox::backgroundColourId, Colour (0xFF17181Cu) },
        { ListBox::outlineColourId, transparent },
        { TabbedButtonBar::tabTextColourId, Colour (0xFFA09689u) },
        { TabbedButtonBar::frontTextColourId, Colour (0xFFEFE5D8u) },
        { TabbedComponent::outlineColourId, Colour (0xFF2D2E33u) },
        { GroupComponent::outlineColourId, Colour (0xFF2D2E33u) },
        { GroupComponent::textColourId, Colour (0xFFA09689u) },
    };
    // These are defaults of the look-and-feel: a colour set on a component itself still wins in
    // findColour. drawValueBar and drawLabel ask isColourSpecified to tell such an own colour from
    // a default.
    for (const auto& [id, colour] : colours)
        look.setColour (id, colour);
}

juce::Path roundedBar (float x, float y, float w, float h, float corner)
{
    juce::Path bar;
    bar.addRoundedRectangle (x, y, w, h, corner);
    return bar;
}

// Paints the slider as a filled bar. The same rounded path is filled twice, first as the
// background and then as the value under a clip, so the value keeps the bar's rounded ends and has
// a straight edge where it stops.
void drawValueBar (juce::Graphics& g, int x, int y, int width, int height, float position, juce::Slider::SliderStyle style,
                   juce::Slider& slider)
{
    const bool dark = isOnDark (&slider);
    const float fx = (float) x, fy = (float) y, w = (float) width, h = (float) height;
    const auto bar = roundedBar (fx, fy, w, h, 4.0f);
    g.setColour (dark ? palette::raised : palette::well);
    g.fillPath (bar);

    // A horizontal bar fills from the left to the position, a vertical one from the position down
    // to the bottom, as y grows downwards: with y 0, height 100 and position 30 it covers 30 to
    // 100. A position beyond the starting end gives an empty area, never a negative size.
    const auto value = style == juce::Slider::LinearBar
                           ? juce::Rectangle<float> (juce::jmin (fx, position), fy, juce::jmax (position - fx, 0.0f), h)
                           : juce::Rectangle<float> (fx, position, w, juce::jmax (fy + h - position, 0.0f));
    {
        juce::Graphics::ScopedSaveState saved (g);
        // The clip is widened to whole pixels, so a value ending at 30.4 is filled up to 31 and
        // its edge stays sharp at scale 1.
        g.reduceClipRegion (value.getSmallestIntegerContainer());
        // Only a track colour set on this slider is used; the default from setColours is passed
        // over for a translucent amber, 0x8C being about 55 %.
        auto fill = slider.isColourSpecified (juce::Slider::trackColourId) ? slider.findColour (juce::Slider::trackColourId)
                                                                           : palette::amber.withAlpha ((juce::uint8) 0x8C);
        if (! slider.isEnabled())
            fill = fill.withMultipliedAlpha (0.5f);
        g.setColour (fill);
        g.fillPath (bar);
    }

    g.setColour (dark ? juce::Colours::black.withAlpha ((juce::uint8) 0x4C) : palette::outline);
    // The inset of half a pixel keeps the 1 pixel stroke inside the bounds. The size is held at 0
    // or more for bars narrower than the stroke.
    g.strokePath (roundedBar (fx + 0.5f, fy + 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), 4.0f),
                  juce::PathStrokeType (1.0f));
}

// Paints a slider with one thumb: a track 4 units thick along the middle, the value part over it,
// then the thumb. The track runs the full length given, and the position is a coordinate in the
// same space, not a proportion.
void drawPlainLinear (juce::Graphics& g, int x, int y, int width, int height, float position, juce::Slider& slider)
{
    const bool horizontal = slider.isHorizontal();
    const float fx = (float) x, fy = (float) y, w = (float) width, h = (float) height;
    const auto track = horizontal ? juce::Rectangle<float> (fx, fy + h / 2.0f - 2.0f, w, 4.0f)
                                  : juce::Rectangle<float> (fx + w / 2.0f - 2.0f, fy, 4.0f, h);
    g.setColour (palette::outlineSoft);
    g.fillRoundedRectangle (track, 2.0f);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x40));
    g.drawRoundedRectangle (track, 2.0f, 0.75f);

    // The value part starts at zero for a bipolar slider, else at the left or bottom end. On an
    // unskewed -10 to 10 slider with x 0 and width 100, a value of 5 fills from 50 to 75.
    const float origin = isBipolar (slider) ? slider.getPositionOfValue (0.0) : (horizontal ? fx : fy + h);
    // Sorting the two ends keeps the length from going negative when the value lies below zero or
    // the slider is vertical.
    const float low = juce::jmin (origin, position), high = juce::jmax (origin, position);
    g.setColour (slider.findColour (juce::Slider::trackColourId));
    g.fillRoundedRectangle (horizontal ? track.withX (low).withWidth (high - low) : track.withY (low).withHeight (high - low), 2.0f);

    const auto thumb = juce::Rectangle<float> (9.0f, 9.0f).withCentre (horizontal ? juce::Point<float> (position, track.getCentreY())
                                                                                   : juce::Point<float> (track.getCentreX(), position));
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x66));
    g.fillEllipse (thumb.translated (0.0f, 1.0f));
    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    g.fillEllipse (thumb);
    // Reduced by half the stroke width, so the ring stays within the 9 unit thumb.
    g.setColour (palette::outlineHot);
    g.drawEllipse (thumb.reduced (0.5f), 1.0f);
}
} // namespace

LookAndFeel::LookAndFeel()
{
    setDefaultSansSerifTypeface (regularTypeface());
    // The scheme has to come before setColours: setting it makes LookAndFeel_V4 fill in its own
    // colour table again, which would overwrite the kit's colours.
    setColourScheme ({ Colour (0xFF0C0D10u), Colour (0xFF17181Cu), Colour (0xFF24252Bu), Colour (0xFF2E2F35u), Colour (0xFFEFE5D8u),
                       Colour (0xFFC9783Fu), Colour (0xFFEFE5D8u), Colour (0xFF1C1510u), Colour (0xFFEFE5D8u) });
    setColours (*this);
}

juce::Typeface::Ptr LookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    // Only fonts that ask for the default sans-serif name are redirected; a font naming another
    // typeface goes to JUCE. When no face is found, the base class answers with the regular
    // typeface set in the constructor.
    if (font.getTypefaceName() == juce::Font::getDefaultSansSerifFontName())
    {
        if (const auto face = archivoFaceFor (font); face != nullptr)
            return face;
    }
    return juce::LookAndFeel_V4::getTypefaceForFont (font);
}

// Shrinks the font until the text fits 86 % of the button's width, but not below the floor. It
// measures once and scales in proportion: at size 13, text 104 wide in a button 100 wide gets 13 *
// 86 / 104 = 10.75. At the floor the text may still be wider than the room. Empty text or a button
// without width keeps the size.
juce::Font LookAndFeel::fittedButtonFont (juce::TextButton& button, float size, float floor)
{
    const auto text = button.getButtonText();
    const float room = 0.86f * (float) button.getWidth();
    if (text.isNotEmpty() && room > 0.0f)
    {
        const float width = regularFont (size).getStringWidthFloat (text);
        if (width > room)
            size = juce::jmax (room * size / width, floor);
    }
    return regularFont (size);
}

juce::Font LookAndFeel::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    // A height of 20 gives 10.4; from 25 up the size stays at 13, and below about 17 at 9. The
    // start is thus above the floor of 8, so fitting can only make the font smaller.
    return fittedButtonFont (button, juce::jlimit (9.0f, 13.0f, (float) buttonHeight * 0.52f), 8.0f);
}

juce::Font LookAndFeel::getAlertWindowTitleFont()
{
    return makeFont (mediumTypeface(), 15.0f, juce::Font::bold);
}

juce::Font LookAndFeel::getAlertWindowMessageFont()
{
    return regularFont (12.5f);
}

juce::Font LookAndFeel::getAlertWindowFont()
{
    return regularFont (12.5f);
}

void LookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
    g.setColour (palette::outline);
    g.drawRect (0, 0, width, height, 1);
}

void LookAndFeel::drawPopupMenuSectionHeaderWithOptions (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                         const juce::String& sectionName, const juce::PopupMenu::Options&)
{
    g.setFont (makeFont (mediumTypeface(), getPopupMenuFont().getHeight(), juce::Font::bold));
    g.setColour (findColour (juce::PopupMenu::headerTextColourId));
    // The text sits at the bottom of the upper 80 % of the area: in a header 30 high it ends at
    // 24, leaving a gap before the first item. The width is cut by 16 for an indent of 12, which
    // leaves 4 free at the right.
    g.drawFittedText (sectionName, area.getX() + 12, area.getY(), area.getWidth() - 16, (int) ((float) area.getHeight() * 0.8f),
                      juce::Justification::bottomLeft, 1);
}

void LookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area, const juce::String& sectionName)
{
    // The painting ignores its options, so default ones serve here and both forms of the call give
    // the same header.
    drawPopupMenuSectionHeaderWithOptions (g, area, sectionName, juce::PopupMenu::Options());
}

juce::Font LookAndFeel::getPopupMenuFont()
{
    return regularFont (13.5f);
}

// Paints the box from back to front: body, arrow, then the focus ring. Off dark surfaces the body
// has a shadow, a gradient and an outline; on them it is a flat fill. The text is not painted here
// but by the combo's label, which positionComboBoxText sets up.
void LookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool down, int, int, int, int, juce::ComboBox& combo)
{
    const float w = (float) width, h = (float) height;
    // The factor a dims the body, shadow, outline and arrow of a disabled box to 45 %. The focus
    // ring is drawn without it.
    const float r = juce::jmin (0.3f * h, 5.0f), a = combo.isEnabled() ? 1.0f : 0.45f;
    const bool dark = isOnDark (&combo);

    if (! dark)
    {
        // The body is 2 units shorter than the box, which leaves room for the shadow: in a height
        // of 20 the body spans 0.5 to 18.5 and the shadow 1.5 to 19.5.
        const float w1 = juce::jmax (w - 1.0f, 0.0f), h2 = juce::jmax (h - 2.0f, 0.0f);
        g.setColour (juce::Colours::black.withAlpha (0.32f * a));
        g.fillRoundedRectangle (0.5f, 1.5f, w1, h2, r);
        g.setGradientFill (juce::ColourGradient (Colour (down ? 0xFF131417u : 0xFF24252Bu).withMultipliedAlpha (a), 0.0f, 0.5f,
                                                 Colour (down ? 0xFF1A1B1Fu : 0xFF18191Du).withMultipliedAlpha (a), 0.0f, h2 + 0.5f, false));
        g.fillRoundedRectangle (0.5f, 0.5f, w1, h2, r);
        g.setColour ((combo.isMouseOver (true) ? palette::outlineHot.withAlpha ((juce::uint8) 0xB2) : Colour (0xFF3A3A3Du)).withMultipliedAlpha (a));
        g.drawRoundedRectangle (1.0f, 1.0f, juce::jmax (w1 - 1.0f, 0.0f), juce::jmax (h2 - 1.0f, 0.0f), r, 1.0f);
    }
    else
    {
        // Pressed is tested before hovered, since a pressed box usually has the mouse over it as
        // well and would otherwise get the weaker lift.
        const float lift = down ? 0.1f : combo.isMouseOver (true) ? 0.06f : 0.0f;
        g.setColour (palette::raised.brighter (lift).withMultipliedAlpha (a));
        g.fillRoundedRectangle (0.0f, 0.0f, w, h, r);
    }

    // Narrow boxes have no arrow. positionComboBoxText makes the same 2.4 comparison to reserve
    // its room, so the two must change together, or text would run under the arrow or leave an
    // empty gap.
    if (w >= 2.4f * h)
    {
        // For a box of 100 by 20, s is 6 and the tip lies at x 88, with the arms reaching from
        // about 85.5 to 90.5.
        const float s = juce::jmin (0.3f * h, 8.0f), ax = w - s - 6.0f;
        juce::Path arrow;
        arrow.startNewSubPath (ax - 0.42f * s, h / 2.0f - 0.2f * s);
        arrow.lineTo (ax, h / 2.0f + 0.22f * s);
        arrow.lineTo (ax + 0.42f * s, h / 2.0f - 0.2f * s);
        g.setColour ((dark ? palette::text : palette::textSoft).withMultipliedAlpha (a));
        g.strokePath (arrow, juce::PathStrokeType (1.25f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    // Focus in a child counts too, so the ring also shows while the text of an editable box has
    // the keyboard.
    if (combo.hasKeyboardFocus (true))
    {
        g.setColour (palette::amber);
        g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), r, 1.2f);
    }
}

juce::Font LookAndFeel::getComboBoxFont (juce::ComboBox& combo)
{
    // The same size rule as getTextButtonFont, but without shrinking to the text's width.
    return regularFont (juce::jlimit (9.0f, 13.0f, (float) combo.getHeight() * 0.52f));
}

void LookAndFeel::positionComboBoxText (juce::ComboBox& combo, juce::Label& label)
{
    const int w = combo.getWidth(), h = combo.getHeight();
    // In a box of 100 by 20 the arrow takes 20 and each margin 8, so the text runs from 8 to 72.
    const int arrowZone = (float) w >= 2.4f * (float) h ? juce::jmin (h + 2, 20) : 0;
    const int margin = juce::jmin (w / 10, 8);
    auto bounds = juce::Rectangle<int> (margin, 0, w - 2 * margin - arrowZone, h);
    // Centred text moves right by half the arrow's zone to sit in the middle of the whole box: 8
    // to 72 becomes 18 to 82, centred on 50.
    if (label.getJustificationType().testFlags (juce::Justification::horizontallyCentred))
        bounds.translate (arrowZone / 2, 0);
    label.setBounds (bounds);
    label.setFont (getComboBoxFont (combo));
    // A colour set on the label itself also keeps it out of drawLabel's branch for plain labels on
    // dark, so LookAndFeel_V2 paints it.
    label.setColour (juce::Label::textColourId, palette::text);
    // With the border gone, the margin worked out above is the only inset. The comparison avoids a
    // repaint each time the text is positioned again.
    if (label.getBorderSize() != juce::BorderSize<int>())
    {
        label.setBorderSize ({});
        label.repaint();
    }
}

// Chooses between three ways of painting. A slider's value box gets the mono font, a plain label
// on a dark surface gets the palette's text colour, and the rest go to LookAndFeel_V2. Labels
// being edited also take that last way.
void LookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // A value box is recognised by its direct parent being a slider, so a label nested deeper
    // inside one does not count.
    const bool valueBox = dynamic_cast<juce::Slider*> (label.getParentComponent()) != nullptr && ! label.isBeingEdited();
    // A label with its own text colour is left out, as this branch would replace that colour.
    const bool plainOnDark = ! valueBox && isOnDark (&label) && ! label.isBeingEdited()
                             && ! label.isColourSpecified (juce::Label::textColourId);
    if (! valueBox && ! plainOnDark)
    {
        juce::LookAndFeel_V2::drawLabel (g, label);
        return;
    }

    const float a = label.isEnabled() ? 1.0f : 0.5f;
    const auto area = label.getBorderSize().subtractedFrom (label.getLocalBounds());
    if (valueBox)
    {
        const auto font = monoFont (getLabelFont (label).getHeight(), false);
        g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (a));
        g.setFont (font);
        // Allows as many lines as fit the height, but at least one: an area 40 high with a font
        // 12.5 high gives 3.
        g.drawFittedText (label.getText(), area, label.getJustificationType(),
                          juce::jmax (1, (int) ((float) area.getHeight() / font.getHeight())), label.getMinimumHorizontalScale());
        return;
    }

    g.setColour (palette::text.withMultipliedAlpha (a));
    g.setFont (getLabelFont (label));
    g.drawFittedText (label.getText(), area, label.getJustificationType(), 1, label.getMinimumHorizontalScale());
}

juce::Font LookAndFeel::getLabelFont (juce::Label& label)
{
    // Only the height of the label's font is kept; its typeface and style give way to the regular
    // font. Labels painted here or by LookAndFeel_V2 both go through this.
    return regularFont (label.getFont().getHeight());
}

void LookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float position, float minPosition,
                                    float maxPosition, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // The bar styles are tested first, then sliders with two or three values go to JUCE, since
    // drawPlainLinear knows a single thumb only. The minimum and maximum positions matter just for
    // those.
    if (style == juce::Slider::LinearBar || style == juce::Slider::LinearBarVertical)
        drawValueBar (g, x, y, width, height, position, style, slider);
    else if (slider.isTwoValue() || slider.isThreeValue())
        juce::LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, position, minPosition, maxPosition, style, slider);
    else
        drawPlainLinear (g, x, y, width, height, position, slider);
}

void LookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float position, float startAngle,
                                    float endAngle, juce::Slider& slider)
{
    // A slider without the property gets -1, which takes the path for unassigned knobs below: a
    // centred square drawn as role 0.
    const int role = (int) slider.getProperties().getWithDefault (property::knobRole, -1);
    const auto state = KnobState::fromSlider (slider, position, startAngle, endAngle);
    if (role >= 0 && role <= 2)
    {
        paintKnob (g, juce::Rectangle<int> (x, y, width, height).toFloat(), state, role);
        return;
    }

    const int side = juce::jmin (width, height);
    if (side < 8)
        return;
    // Centres the square in the area: 60 by 40 gives a side of 40, moved right by 10. Sides under
    // 8 have already returned without drawing.
    paintKnob (g, juce::Rectangle<float> ((float) x + (float) (width - side) / 2.0f, (float) y + (float) (height - side) / 2.0f,
                                          (float) side, (float) side),
               state, 0);
}

juce::Label* LookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    auto* label = juce::LookAndFeel_V4::createSliderTextBox (slider);
    // These settings follow the base call because it gives the label colours of its own, which
    // they replace. The height of 12.5 carries through to painting, where drawLabel takes it from
    // getLabelFont and builds the mono font again.
    label->setFont (monoFont (12.5f, false));
    label->setColour (juce::Label::outlineColourId, transparent);
    label->setColour (juce::Label::backgroundColourId, transparent);
    label->setColour (juce::Label::outlineWhenEditingColourId, palette::amber);
    return label;
}

// The menu does not take on the owner's look by itself, so call this before showing it. The look
// is found through the owner's parents at the time of the call; a later change on the owner does
// not reach the menu.
void giveLookAndFeel (juce::PopupMenu& menu, juce::Component& owner)
{
    menu.setLookAndFeel (&owner.getLookAndFeel());
}

// A window on the desktop has no parent component to inherit a look from, so it is given the
// owner's directly.
void giveLookAndFeel (juce::Component& window, juce::Component& owner)
{
    window.setLookAndFeel (&owner.getLookAndFeel());
}
} // namespace rv
