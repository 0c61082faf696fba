// Reference pictures of the kit's painters and controls, each in the states a user sees, at device
// scales 1 and 2, compared with the PNGs in tests/kit/references (scripts/make-references.sh).
#include "DesktopWindow.h"
#include "MouseGestures.h"
#include "Render.h"
#include "editors/vantrel/VantrelLayout.h"
#include "kit/BrandHeader.h"
#include "kit/ChoiceButtons.h"
#include "kit/ComponentProperties.h"
#include "kit/Fonts.h"
#include "kit/HelpBar.h"
#include "kit/IconButton.h"
#include "kit/KnobCaption.h"
#include "kit/KnobStyle.h"
#include "kit/LookAndFeel.h"
#include "kit/SourceBar.h"
#include "kit/VarySlider.h"
#include "kit/layout/PaintResult.h"
#include "kit/scope/Wave.h"
#include "tests/MessagePump.h"
#include "tests/support/ReferenceImages.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kit_references
{
using kit_testing::Render;
using testsupport::ReferenceImages;

/** JUCE's default look-and-feel while a picture is made: a font that names none of the kit's
    typefaces is resolved through it (JUCE 7.0.5), so every system font a painter asks for is
    noted here. */
struct SystemFontWatch : juce::LookAndFeel_V4
{
    // Emptying the typeface cache makes JUCE resolve fonts again. Without it, a system font
    // already resolved for an earlier picture would come from the cache and never reach
    // getTypefaceForFont.
    SystemFontWatch()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (this);
        juce::Typeface::clearTypefaceCache();
    }

    // Passing null gives JUCE its own default back before this object goes, and the second
    // clearing drops the typefaces that were resolved while it was installed.
    ~SystemFontWatch() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        juce::Typeface::clearTypefaceCache();
    }

    // Notes the name and style once each, then resolves the font as JUCE would, so the picture is
    // still completed and can be compared as well.
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override
    {
        asked.addIfNotAlreadyThere (font.getTypefaceName() + " " + font.getTypefaceStyle());
        return juce::LookAndFeel_V4::getTypefaceForFont (font);
    }

    juce::StringArray asked;
};

/** A parent with the kit's look holding the control, as a bar or editor holds it. */
struct Stage
{
    // The look is set on the parent and not on the control, which finds it through its parent
    // chain.
    Stage() : parent (std::make_unique<juce::Component>()) { parent->setLookAndFeel (&look); }

    // The parent lets go of the look first, because JUCE asserts when a look-and-feel is destroyed
    // while a component still uses it. Then the control goes, then its parent, and the look goes
    // last as the first member declared.
    ~Stage()
    {
        parent->setLookAndFeel (nullptr);
        owned.reset();
        parent.reset();
    }

    // Builds the control, places it and gives it to the stage, which keeps one control at a time:
    // a second call would destroy the first and leave its reference dangling. The returned
    // reference stays valid after the move because the component itself remains where it is on the
    // heap.
    template <typename ComponentType, typename... Args>
    ComponentType& add (juce::Rectangle<int> bounds, Args&&... args)
    {
        auto made = std::make_unique<ComponentType> (std::forward<Args> (args)...);
        auto& component = *made;
        // The parent reaches 10 units past the control on the right and below. A button at 5, 5 of
        // 80 by 24 gets a parent of 95 by 39.
        parent->setBounds (0, 0, bounds.getRight() + 10, bounds.getBottom() + 10);
        component.setBounds (bounds);
        parent->addAndMakeVisible (component);
        owned = std::move (made);
        return component;
    }

    rv::LookAndFeel look;
    std::unique_ptr<juce::Component> parent;
    std::unique_ptr<juce::Component> owned;
};

using Picture = std::function<juce::Image (float deviceScale)>;

// A picture is a function, not a finished image, so listing the cases draws nothing. The test
// calls it once for each device scale, while the font watch is in place.
struct Case
{
    // The test adds the scale to this name to find the reference, so it has to be unique among all
    // the groups of cases.
    juce::String name;
    Picture picture;
};

juce::Image snapshot (juce::Component& component, float scale)
{
    return Render::snapshot (component, scale).image;
}

/** The snapshot over the dark band's colour, as a control on a dark area is seen. */
juce::Image onDarkBand (juce::Component& component, float scale)
{
    // The control's snapshot is already in device pixels. The new image takes the same pixel size
    // and the snapshot is drawn one to one, without a second scaling that would blur it.
    const auto control = snapshot (component, scale);
    juce::Image image (juce::Image::ARGB, control.getWidth(), control.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xFF0C0D10u));
    g.drawImageAt (control, 0, 0);
    return image;
}

juce::Image painted (float width, float height, float scale, const std::function<void (juce::Graphics&)>& painter,
                     juce::Colour background = juce::Colours::transparentBlack)
{
    return Render::paint (width, height, scale, painter, background).image;
}

/** The header band of that design width over the window's background, as the editor shell
    paints it at scale 1. */
Picture header (float width, float compact)
{
    // Captures by value, as the other picture makers do: the function runs long after the
    // arguments of this call are gone. The design scale passed to the painter stays 1; the device
    // scale acts through the graphics context.
    return [=] (float scale) {
        return painted (width, 44.0f, scale, [=] (juce::Graphics& g) { rv::paintBrandHeader (g, { width, 44.0f }, 1.0f, compact); },
                        juce::Colour (0xFF0C0D10u));
    };
}

//==============================================================================
// Knobs: a Vary slider as the knob control sets it up, with the kit's rotary painter.
struct KnobSetup
{
    // The cases fill these fields by position, as minimum, maximum, value, default, role and
    // extra. Reordering them would still compile in many cases and change the pictures.
    double minimum = 0.0, maximum = 1.0, value = 0.35, defaultValue = 0.5;
    int role = 0;
    // Runs after the rest of the setup and just before the snapshot, so it can override what was
    // set. It gets the stage too, for states that belong to the parent.
    std::function<void (rv::VarySlider&, Stage&)> extra {};
};

Picture knob (KnobSetup setup)
{
    return [setup] (float scale) {
        Stage stage;
        // The role decides the knob's size, so the pictures for roles 0, 1 and 2 can differ in
        // their dimensions too.
        const int side = juce::roundToInt (rv::knobStyle (setup.role).diameter);
        auto& slider = stage.add<rv::VarySlider> ({ 5, 5, side, side });
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider.setRange (setup.minimum, setup.maximum, 0.0);
        // The default value reaches the slider as its double-click value, the one place this setup
        // states it. The case knob-at-default sets it equal to the value, and knob-bipolar puts it
        // in the middle of -1 to 1.
        slider.setDoubleClickReturnValue (true, setup.defaultValue);
        slider.setValue (setup.value, juce::dontSendNotification);
        slider.getProperties().set (rv::property::knobRole, setup.role);
        if (setup.extra)
            setup.extra (slider, stage);
        return snapshot (slider, scale);
    };
}

/** A knob whose owner gives it a Vary range and offset and runs its property timer. */
void withVary (rv::VarySlider& slider, float range, float offset)
{
    slider.getVaryRange = [range] { return range; };
    // Takes a new range and drops it: the range in these pictures is fixed by the getter above.
    slider.setVaryRange = [] (float) {};
    slider.getVaryOffset = [offset] { return offset; };
    // The live offset arrives through the slider's timer, so the message loop has to run until the
    // property holds it, for at most 5000 ms. Stopping the timer afterwards keeps it from changing
    // the slider before the snapshot. The exact comparison works because a float widened to a
    // double and cast back is unchanged.
    slider.startTimer (5);
    testsupport::pumpUntil ([&] { return (float) slider.getProperties()[rv::property::varyLive] == offset; }, 5000);
    slider.stopTimer();
}

std::vector<Case> knobCases()
{
    // Forces a state through a property, 1 for hot, 2 for dragged and 3 for focused, so these
    // pictures need no pointer, drag or window. The number is captured by value because the inner
    // function outlives this call.
    const auto preview = [] (int state) {
        return [state] (rv::VarySlider& s, Stage&) { s.getProperties().set (rv::property::knobPreviewState, state); };
    };
    return {
        { "knob-plain", knob ({}) },
        { "knob-at-default", knob ({ 0.0, 1.0, 0.5, 0.5 }) },
        { "knob-bipolar", knob ({ -1.0, 1.0, 0.5, 0.0 }) },
        { "knob-modulated", knob ({ 0.0, 1.0, 0.35, 0.5, 0, [] (rv::VarySlider& s, Stage&) {
              s.getProperties().set (rv::property::modDepth, 0.3);
              s.getProperties().set (rv::property::modValue, 0.5);
          } }) },
        { "knob-modulated-readable", knob ({ 0.0, 1.0, 0.6, 0.5, 0, [] (rv::VarySlider& s, Stage&) {
              // A depth of a thousandth, where the case before has 0.3, and a negative one: the
              // picture is about what the readable property makes of modulation this small.
              s.getProperties().set (rv::property::modDepth, -0.001);
              s.getProperties().set (rv::property::modValue, 1.0);
              s.getProperties().set (rv::property::readableModulation, true);
          } }) },
        { "knob-vary", knob ({ 0.0, 1.0, 0.4, 0.5, 0, [] (rv::VarySlider& s, Stage&) { withVary (s, 0.2f, 0.6f); } }) },
        { "knob-disabled", knob ({ 0.0, 1.0, 0.35, 0.5, 0, [] (rv::VarySlider& s, Stage& stage) {
              withVary (s, 0.2f, -0.5f);
              // Disabling the parent disables the slider with it, as when a whole bar is switched
              // off. The slider's own flag stays true.
              stage.parent->setEnabled (false);
          } }) },
        { "knob-hot", knob ({ 0.0, 1.0, 0.35, 0.5, 0, preview (1) }) },
        { "knob-dragged", knob ({ 0.0, 1.0, 0.35, 0.5, 0, preview (2) }) },
        { "knob-focused", knob ({ 0.0, 1.0, 0.35, 0.5, 0, preview (3) }) },
        { "knob-alt-drag", knob ({ 0.0, 1.0, 0.7, 0.5, 0, [] (rv::VarySlider& s, Stage&) {
              // Shared between the two callbacks, which are still called after this function has
              // returned, when the knob is painted. A local float would be gone by then.
              auto range = std::make_shared<float> (0.0f);
              s.getVaryRange = [range] { return *range; };
              s.setVaryRange = [range] (float r) { *range = r; };
              kit_testing::MouseGestures gestures (s);
              gestures.press ({ 30.0f, 30.0f }, juce::ModifierKeys::altModifier);
              // Dragging up widens the range: 60 units give 0.15, or 0.0025 for each unit. The
              // range starts at 0, so the whole arc in the picture comes from the gesture.
              gestures.dragBy (0.0f, -60.0f, juce::ModifierKeys::altModifier); // range 0.15
          } }) },
        { "knob-medium-accent", knob ({ 0.0, 1.0, 0.8, 0.0, 1, [] (rv::VarySlider& s, Stage&) {
              // juce::var has no unsigned 32-bit form, and this colour with its full alpha does
              // not fit a signed int. The 64-bit integer keeps the value positive and whole.
              s.getProperties().set (rv::property::arcColour, (juce::int64) 0xFF79A8B8u);
          } }) },
        { "knob-small", knob ({ 0.0, 1.0, 0.8, 0.0, 2 }) },
    };
}

//==============================================================================
// Text buttons and switches.
struct ButtonSetup
{
    juce::String text = "Save";
    int width = 80, height = 24;
    // Applied once the button is in its stage, so a state can change the button, its parent or
    // both; left empty, the button is shown as made.
    std::function<void (juce::TextButton&, Stage&)> state {};
};

Picture textButton (ButtonSetup setup)
{
    return [setup] (float scale) {
        Stage stage;
        auto& button = stage.add<juce::TextButton> ({ 5, 5, setup.width, setup.height }, setup.text);
        if (setup.state)
            setup.state (button, stage);
        // Asked after the state function has run, since that is where a case marks the parent as
        // dark. A dark button is then shown over the band's colour, any other on a transparent
        // ground.
        return rv::isOnDark (&button) ? onDarkBand (button, scale) : snapshot (button, scale);
    };
}

/** A switch; with focus it sits in a window of its own, the only way to hold the keyboard focus. */
Picture toggleSwitch (bool on, bool enabled, bool focused, const juce::String& text = "Free Run")
{
    return [=] (float scale) {
        Stage stage;
        // A switch without text gets 40 units, enough for the switch itself; one with text gets
        // 110.
        auto& button = stage.add<juce::ToggleButton> ({ 5, 5, text.isEmpty() ? 40 : 110, 22 }, text);
        button.setToggleState (on, juce::dontSendNotification);
        stage.parent->setEnabled (enabled);
        if (! focused)
            return snapshot (button, scale);
        // Made after the stage, so the window is destroyed first, while the parent it shows still
        // exists. The expectation on the focus does not end the function, so a picture is returned
        // for comparison even when the focus fails.
        kit_testing::DesktopWindow window (*stage.parent, { 100, 100, 130, 40 });
        EXPECT_TRUE (kit_testing::DesktopWindow::focus (button));
        return snapshot (button, scale);
    };
}

std::vector<Case> buttonCases()
{
    const auto on = [] (juce::TextButton& b, Stage&) { b.setToggleState (true, juce::dontSendNotification); };
    // Joined on both sides, as a button in the middle of a row.
    const auto connected = juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight;
    return {
        { "button-off", textButton ({}) },
        { "button-on", textButton ({ "Save", 80, 24, on }) },
        { "button-on-hot", textButton ({ "Save", 80, 24, [on] (juce::TextButton& b, Stage& s) {
              on (b, s);
              b.setState (juce::Button::buttonOver);
          } }) },
        { "button-hot", textButton ({ "Save", 80, 24, [] (juce::TextButton& b, Stage&) { b.setState (juce::Button::buttonOver); } }) },
        { "button-pressed", textButton ({ "Save", 80, 24, [] (juce::TextButton& b, Stage&) { b.setState (juce::Button::buttonDown); } }) },
        { "button-disabled", textButton ({ "Save", 80, 24, [] (juce::TextButton&, Stage& s) { s.parent->setEnabled (false); } }) },
        { "button-on-disabled", textButton ({ "Save", 80, 24, [on] (juce::TextButton& b, Stage& s) {
              on (b, s);
              s.parent->setEnabled (false);
          } }) },
        { "button-dark", textButton ({ "LOAD", 80, 24, [] (juce::TextButton&, Stage& s) { rv::setOnDark (*s.parent); } }) },
        { "button-dark-on", textButton ({ "LOAD", 80, 24, [on] (juce::TextButton& b, Stage& s) {
              rv::setOnDark (*s.parent);
              on (b, s);
          } }) },
        { "button-compact-off", textButton ({ "Sample", 70, 22, [connected] (juce::TextButton& b, Stage&) {
              b.getProperties().set (rv::property::compactChoice, true);
              b.setConnectedEdges (connected);
          } }) },
        { "button-compact-on", textButton ({ "Sample", 70, 22, [connected, on] (juce::TextButton& b, Stage& s) {
              // The compact look comes from the property and the joined edges from JUCE's own
              // setting; the two compact cases differ only in the toggle state.
              b.getProperties().set (rv::property::compactChoice, true);
              b.setConnectedEdges (connected);
              on (b, s);
          } }) },
        { "button-chevron-left", textButton ({ "<", 28, 24 }) },
        { "button-chevron-right-pressed", textButton ({ ">", 28, 24, [] (juce::TextButton& b, Stage&) { b.setState (juce::Button::buttonDown); } }) },
        { "switch-off", toggleSwitch (false, true, false) },
        { "switch-on", toggleSwitch (true, true, false) },
        { "switch-disabled", toggleSwitch (true, false, false) },
        { "switch-focused", toggleSwitch (false, true, true) },
    };
}

//==============================================================================
// The caption and the readout pill under a knob.
Picture underKnob (bool readout, int preview, bool enabled, double value, juce::String text)
{
    // The slider itself is never painted here. The caption and readout painters take it as an
    // argument, and it supplies their value, enablement and preview state.
    return [=] (float scale) {
        Stage stage;
        auto& slider = stage.add<juce::Slider> ({ 0, 0, 60, 60 });
        slider.setRange (0.0, 100.0, 0.0);
        slider.setValue (value, juce::dontSendNotification);
        slider.textFromValueFunction = [text] (double) { return text; };
        slider.getProperties().set (rv::property::knobPreviewState, preview);
        stage.parent->setEnabled (enabled);
        const float s = 1.0f;
        return painted (112.0f, 22.0f, scale, [&] (juce::Graphics& g) {
            // Both boxes start 3 units from the top of the 22-unit picture; the readout's ends at
            // 20 and the caption's at 17.
            const juce::Rectangle<float> box (0.0f, 3.0f, 112.0f, readout ? 17.0f : 14.0f);
            if (readout)
                rv::drawKnobReadout (g, box, s, slider, text);
            else
                rv::drawKnobCaption (g, box, s, slider, "Cutoff");
        });
    };
}

// A value of 0.0 is the minimum of the 0 to 100 range, which sets readout-at-minimum apart from
// the idle case at 40. The caption cases pass a readout text as well, but paint the word Cutoff.
std::vector<Case> readoutCases()
{
    return {
        { "readout-idle", underKnob (true, 0, true, 40.0, "12.5 ms") },
        { "readout-hot", underKnob (true, 1, true, 40.0, "12.5 ms") },
        { "readout-active", underKnob (true, 2, true, 40.0, "12.5 ms") },
        { "readout-at-minimum", underKnob (true, 0, true, 0.0, "0.0 dB") },
        { "readout-disabled", underKnob (true, 0, false, 40.0, "12.5 ms") },
        { "readout-wide", underKnob (true, 0, true, 40.0, "12400 Hz") },
        { "caption-idle", underKnob (false, 0, true, 40.0, "12.5 ms") },
        { "caption-hot", underKnob (false, 1, true, 40.0, "12.5 ms") },
        { "caption-active", underKnob (false, 2, true, 40.0, "12.5 ms") },
        { "caption-disabled", underKnob (false, 0, false, 40.0, "12.5 ms") },
    };
}

//==============================================================================
// Icon buttons: every glyph on its pill, and the states of one.
Picture icon (int kind, std::function<void (rv::IconButton&, Stage&)> state = {}, int side = 28)
{
    // The default side of 28 is large enough for the pill on a light area. The dark cases use 22,
    // and icon-dice-no-pill uses 20, the size at which the pill is gone.
    return [=] (float scale) {
        Stage stage;
        auto& button = stage.add<rv::IconButton> ({ 5, 5, side, side }, "icon", (rv::IconButton::Icon) kind);
        if (state)
            state (button, stage);
        return rv::isOnDark (&button) ? onDarkBand (button, scale) : snapshot (button, scale);
    };
}

std::vector<Case> iconCases()
{
    // The index in this list is cast to the icon, so the names must follow the order of the enum.
    // A name in the wrong place would compare a glyph with another glyph's reference.
    const char* names[] = { "undo", "redo", "up", "down", "left", "right", "save", "dice", "info", "power", "folder", "plus", "close" };
    std::vector<Case> cases;
    for (int kind = 0; kind < (int) std::size (names); ++kind)
        cases.push_back ({ juce::String ("icon-") + names[kind], icon (kind) });
    const auto dark = [] (rv::IconButton&, Stage& s) { rv::setOnDark (*s.parent); };
    cases.push_back ({ "icon-save-hot", icon (rv::IconButton::save, [] (rv::IconButton& b, Stage&) { b.setState (juce::Button::buttonOver); }) });
    cases.push_back ({ "icon-save-pressed", icon (rv::IconButton::save, [] (rv::IconButton& b, Stage&) { b.setState (juce::Button::buttonDown); }) });
    cases.push_back ({ "icon-save-disabled", icon (rv::IconButton::save, [] (rv::IconButton&, Stage& s) { s.parent->setEnabled (false); }) });
    cases.push_back ({ "icon-undo-dark", icon (rv::IconButton::undo, dark, 22) });
    // The shared dark function runs first and the hover state is added to it, so this picture
    // differs from icon-undo-dark by the state alone.
    cases.push_back ({ "icon-undo-dark-hot", icon (rv::IconButton::undo, [dark] (rv::IconButton& b, Stage& s) {
                           dark (b, s);
                           b.setState (juce::Button::buttonOver);
                       }, 22) });
    cases.push_back ({ "icon-undo-dark-disabled", icon (rv::IconButton::undo, [dark] (rv::IconButton& b, Stage& s) {
                           dark (b, s);
                           s.parent->setEnabled (false);
                       }, 22) });
    cases.push_back ({ "icon-dice-no-pill", icon (rv::IconButton::dice, {}, 20) });
    return cases;
}

//==============================================================================
// Choice rows, the source bar, the help bar.
Picture choiceRow (bool manual, std::function<void (rv::ChoiceButtons&)> state)
{
    // In a manual row the case turns on the third button directly; in the others setSelected(1)
    // picks the middle choice. The state runs once the row has its bounds and its parent.
    return [=] (float scale) {
        Stage stage;
        auto& row = stage.add<rv::ChoiceButtons> ({ 5, 5, 180, 22 }, juce::StringArray { "Sample", "Live", "Both" }, manual);
        state (row);
        return snapshot (row, scale);
    };
}

Picture sourceBar (bool dragOver)
{
    return [=] (float scale) {
        Stage stage;
        auto& bar = stage.add<rv::SourceBar> ({ 0, 0, 928, 40 }, vantrel::sourceItems());
        // An owner that takes files, though nothing is dropped in these pictures.
        bar.onFilesDropped = [] (const juce::StringArray&, const juce::String&) {};
        // Calls the drag handler directly with a position inside the bar. No exit or drop follows,
        // so the snapshot catches the bar while the drag is over it.
        if (dragOver)
            bar.fileDragEnter ({ "/tmp/a.wav" }, 300, 20);
        return snapshot (bar, scale);
    };
}

Picture helpBar (rv::HelpContent content)
{
    return [=] (float scale) {
        Stage stage;
        auto& bar = stage.add<rv::HelpBar> ({ 0, 0, 520, 26 });
        // Shown when the content is empty, as in help-bar-idle. The other cases fill the content
        // by position with a title, a description and a value, and leave the missing parts as
        // empty strings.
        bar.idleText = "random-playhead sampler";
        bar.show (content);
        return snapshot (bar, scale);
    };
}

std::vector<Case> barCases()
{
    return {
        { "choice-row", choiceRow (false, [] (rv::ChoiceButtons& r) { r.setSelected (1); }) },
        { "choice-row-manual", choiceRow (true, [] (rv::ChoiceButtons& r) { r.getButton (2)->setToggleState (true, juce::dontSendNotification); }) },
        { "choice-row-disabled", choiceRow (false, [] (rv::ChoiceButtons& r) { r.setEnabled (false); }) },
        { "source-bar", sourceBar (false) },
        { "source-bar-drag-over", sourceBar (true) },
        { "help-bar-idle", helpBar ({}) },
        { "help-bar-control", helpBar ({ "Cutoff", "Filter cutoff frequency", "1.20 kHz" }) },
        { "help-bar-no-value", helpBar ({ "Save", "", "" }) },
    };
}

//==============================================================================
// The random bar's amount bar and the preset bar's combo box, as the look-and-feel draws them.
Picture amountBar (bool dark, bool enabled)
{
    return [=] (float scale) {
        Stage stage;
        auto& slider = stage.add<juce::Slider> ({ 5, 5, 90, 18 });
        slider.setSliderStyle (juce::Slider::LinearBar);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider.setRange (0.0, 1.0, 0.0);
        // The bar is filled to 0.6 of its range without telling listeners. Dark and disabled are
        // set on the parent afterwards and reach the slider through it.
        slider.setValue (0.6, juce::dontSendNotification);
        if (dark)
            rv::setOnDark (*stage.parent);
        stage.parent->setEnabled (enabled);
        return dark ? onDarkBand (slider, scale) : snapshot (slider, scale);
    };
}

Picture comboBox (bool dark, bool enabled, int width)
{
    return [=] (float scale) {
        Stage stage;
        auto& combo = stage.add<juce::ComboBox> ({ 5, 5, width, 24 });
        // Item ids start at 1 because JUCE keeps 0 for no selection, so the id 2 chosen next is
        // Stutter.
        combo.addItemList ({ "Init", "Stutter" }, 1);
        combo.setSelectedId (2, juce::dontSendNotification);
        if (dark)
            rv::setOnDark (*stage.parent);
        stage.parent->setEnabled (enabled);
        return dark ? onDarkBand (combo, scale) : snapshot (combo, scale);
    };
}

/** JUCE's own controls that paint with the look-and-feel's colours: a label, a text editor and
    a linear slider with its value box, in a panel that carries the look before they are made, as
    an editor does. */
struct ControlsPanel : juce::Component
{
    // The look is set before the children are added, so each label, editor and slider meets it as
    // soon as it joins the panel.
    explicit ControlsPanel (juce::LookAndFeel& look)
    {
        setLookAndFeel (&look);
        for (auto* c : std::initializer_list<juce::Component*> { &label, &editor, &slider })
            addAndMakeVisible (c);
        label.setText ("Cutoff", juce::dontSendNotification);
        // The font comes before the text: in a JUCE text editor setFont applies to text added
        // later and leaves what is already there in its old font.
        editor.setFont (rv::makeFont (rv::regularTypeface(), 13.0f, juce::Font::plain));
        editor.setText ("Init", false);
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 44, 20);
        slider.setRange (0.0, 1.0, 0.01);
        slider.setValue (0.4, juce::dontSendNotification);
        label.setBounds (4, 4, 60, 20);
        editor.setBounds (70, 4, 80, 22);
        slider.setBounds (4, 32, 146, 22);
        // The slider ends at 150 by 54, which leaves the same 4 units on the right and below as at
        // the left and top.
        setSize (154, 58);
    }

    // The stage clears the look from its own parent, not from this panel, so the panel has to let
    // go of it here, before the stage's look is destroyed.
    ~ControlsPanel() override { setLookAndFeel (nullptr); }

    juce::Label label;
    juce::TextEditor editor;
    juce::Slider slider;
};

Picture controls()
{
    return [] (float scale) {
        Stage stage;
        auto& panel = stage.add<ControlsPanel> ({ 0, 0, 154, 58 }, stage.look);
        return painted (154.0f, 58.0f, scale, [&] (juce::Graphics& g) {
            g.fillAll (juce::Colour (0xFF17181Cu));
            // The snapshot holds device pixels and the context is scaled, so drawing it into the
            // rectangle of 154 by 58 units puts the pixels back one to one at either scale.
            g.drawImage (snapshot (panel, scale), { 0.0f, 0.0f, 154.0f, 58.0f });
        });
    };
}

/** A popup menu as the look-and-feel draws it: its frame, a section header and items ticked,
    highlighted and inactive. */
Picture popupMenu()
{
    // Calls the look-and-feel's menu painters one after another, background first, with no menu
    // window opened. The positions are therefore laid out by hand.
    return [] (float scale) {
        rv::LookAndFeel look;
        return painted (140.0f, 106.0f, scale, [&] (juce::Graphics& g) {
            look.drawPopupMenuBackground (g, 140, 106);
            look.drawPopupMenuSectionHeader (g, { 1, 4, 138, 22 }, "Factory");
            const std::tuple<const char*, bool, bool, bool> items[] = { { "Init", true, false, true },
                                                                        { "Stutter", true, true, false },
                                                                        { "Glitch", false, false, false } };
            // The header ends at 4 + 22 = 26 and the items begin 2 units below it. At steps of 25
            // they lie at 28, 53 and 78, and the last ends at 102, inside the frame's 106.
            int y = 28;
            for (const auto& [text, active, highlighted, ticked] : items)
            {
                // The false before active says the item is no separator, and the one after ticked
                // that it has no submenu. Shortcut text, icon and text colour are left out.
                look.drawPopupMenuItem (g, { 1, y, 138, 24 }, false, active, highlighted, ticked, false, text, {}, nullptr, nullptr);
                y += 25;
            }
        });
    };
}

// The combo box is drawn at 140 units in three states and once at 56, the width for the picture
// without an arrow.
std::vector<Case> lookCases()
{
    return {
        { "controls", controls() },
        { "popup-menu", popupMenu() },
        { "amount-bar", amountBar (false, true) },
        { "amount-bar-dark", amountBar (true, true) },
        { "amount-bar-disabled", amountBar (false, false) },
        { "combo", comboBox (false, true, 140) },
        { "combo-dark", comboBox (true, true, 140) },
        { "combo-disabled", comboBox (false, false, 140) },
        { "combo-no-arrow", comboBox (false, true, 56) },
    };
}

//==============================================================================
// The waveform scope with three lanes, the playhead on the middle one, markers and a range.
Picture wave (bool withRange)
{
    return [=] (float scale) {
        rv::scope::WaveSource source;
        source.laneCount = [] { return 3; };
        // Lanes count from 0, so 1 is the middle one of the three.
        source.activeLane = [] { return 1; };
        source.playhead = [] { return 0.4f; };
        source.peaks = [] (int lane, float* dest, int count) {
            // The peaks swing between 0.05 and 0.95 and are computed, not random, so each run
            // draws the same wave. Adding the lane number shifts the sine by one radian a lane,
            // which makes the lanes tell apart.
            for (int i = 0; i < count; ++i)
                dest[i] = 0.5f + 0.45f * std::sin ((float) i * 0.35f + (float) lane);
        };
        if (withRange)
        {
            // Markers at 0.1 and 0.75 lie outside the range of 0.25 to 0.6, one on each side, so
            // neither is hidden by the range's edges.
            source.markers = [] (std::vector<float>& dest) { dest = { 0.1f, 0.75f }; };
            source.range = [] { return std::pair (0.25f, 0.6f); };
            source.setRange = [] (float, float) {};
        }
        Stage stage;
        // The last argument is a function that returns 0.0 each time, so nothing drawn from it can
        // vary between runs.
        auto& scope = stage.add<rv::scope::Wave> ({ 0, 0, 300, 64 }, std::move (source), [] { return 0.0; });
        // The design scale stays at 1 while the device scale goes to the snapshot, so the 2x
        // picture shows the same layout in more pixels.
        scope.scale = 1.0f;
        return snapshot (scope, scale);
    };
}

//==============================================================================
// Layout painting: panels with titles (one shrunk to its floor), grooves between columns (one
// found from the columns' cells, one between the heads themselves), round and square heads, and
// captions.
rv::layout::Result layoutResult()
{
    rv::layout::Result result;
    result.width = 400;
    result.height = 180;
    // The frame names cells a1, b1 and c1, but no cell is added for c1 below. Column c can then be
    // placed by its head alone.
    rv::layout::SectionFrame columns { "filter", "Filter", 10.0f, 10.0f, 280.0f, 160.0f, 160.0f, { "a1", "b1", "c1" }, "filter$dice" };
    result.frames.push_back (columns);
    // A long title in a frame of 90 units, for the title that has to shrink.
    result.frames.push_back ({ "narrow", "Reverb pre-delay and size", 300.0f, 10.0f, 90.0f, 160.0f, 160.0f, {}, {} });
    result.cells.push_back ({ "filter$dice", 262.0f, 13.0f, 18.0f, 18.0f, 3, 3, -1 });
    // The cells of columns a and b lie apart, so their groove lies in the gap between them (97);
    // column b's wide cell reaches under column c's head, so the groove between b and c falls
    // back to the middle between the two heads (185).
    result.cells.push_back ({ "a1", 24.0f, 70.0f, 60.0f, 60.0f, 1, 1, 0 });
    result.cells.push_back ({ "b1", 110.0f, 70.0f, 120.0f, 60.0f, 1, 1, 1 });
    result.columnHeads.push_back ({ "a", "LFO", 20.0f, 40.0f, 70.0f, 20.0f, 0, true });
    result.columnHeads.push_back ({ "b", "Amp", 104.0f, 40.0f, 70.0f, 20.0f, 1, false });
    result.columnHeads.push_back ({ "c", "Delay", 196.0f, 40.0f, 80.0f, 20.0f, 3, true });
    result.labels.push_back ({ "Rate", 24.0f, 132.0f, 60.0f, 14.0f });
    result.labels.push_back ({ "Depth", 110.0f, 132.0f, 60.0f, 14.0f });
    return result;
}

Picture layoutPainting (bool withPredicate)
{
    return [=] (float scale) {
        const auto result = layoutResult();
        return painted ((float) result.width, (float) result.height, scale, [&] (juce::Graphics& g) {
            g.fillAll (juce::Colour (0xFF0C0D10u));
            // The predicate is asked about a column head's id and answers true for b alone, the
            // square head between the two round ones. The other picture uses the overload without
            // a predicate.
            if (withPredicate)
                rv::layout::paintResult (result, g, 1.0f, [] (const juce::String& id) { return id == "b"; });
            else
                rv::layout::paintResult (result, g, 1.0f);
        });
    };
}

std::vector<Case> viewCases()
{
    return {
        { "wave-lanes", wave (false) },
        { "wave-range", wave (true) },
        { "layout", layoutPainting (false) },
        { "layout-one-head-active", layoutPainting (true) },
        // The full header from 900 design units; the brand mark alone from 680; the bare logo below.
        { "header-full", header (920.0f, 0.0f) },
        { "header-brand-mark", header (700.0f, 0.0f) },
        { "header-logo", header (600.0f, 0.0f) },
        { "header-compact", header (600.0f, 1.0f) },
    };
}

// Joins the groups in a fixed order. The cases are cheap to copy because they hold functions and
// not images.
std::vector<Case> allCases()
{
    std::vector<Case> cases;
    for (auto&& group : { knobCases(), buttonCases(), readoutCases(), iconCases(), barCases(), lookCases(), viewCases() })
        cases.insert (cases.end(), group.begin(), group.end());
    return cases;
}

TEST (KitReferences, EachPainterAndControlLooksAsItsReferenceAtDeviceScalesOneAndTwo)
{
    // Ends the test at once without a display, before any picture is made.
    ASSERT_TRUE (kit_testing::hasDisplay()) << "run under an X display (xvfb-run): the focused switch needs a window";
    for (const auto& c : allCases())
    {
        // An integer, so that the name reads knob-plain@2x; a float would put its decimals into
        // it.
        for (const int scale : { 1, 2 })
        {
            const auto name = c.name + "@" + juce::String (scale) + "x";
            SCOPED_TRACE (name);
            // Made anew for each picture and before it is drawn, so the fonts it notes belong to
            // that picture alone.
            SystemFontWatch fonts;
            const auto image = c.picture ((float) scale);
            // Both checks let the loop go on, so one run reports each picture that differs and
            // each that used a system font.
            EXPECT_TRUE (ReferenceImages::matches (image, name));
            EXPECT_TRUE (fonts.asked.isEmpty()) << "drawn with a system font: " << fonts.asked.joinIntoString (", ");
        }
    }
}
} // namespace kit_references
