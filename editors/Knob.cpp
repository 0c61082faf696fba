/*
 * Binds a slider to one parameter and shows its caption, value and random range. Slider callbacks,
 * mouse events and a timer meet in repaintIfChanged, which refreshes the label, takes a snapshot
 * and compares it with the one kept in shown, to repaint as little as possible. The label's text
 * stays the source of the caption even while the label is hidden. Once a style is set, resized and
 * paint switch from the plain label layout to one scaled from the style's cell.
 */
#include "editors/Knob.h"

#include "editors/ControlText.h"
#include "framework/BaseProcessor.h"
#include "kit/ComponentProperties.h"
#include "kit/Fonts.h"
#include "kit/HelpBar.h"
#include "kit/KnobCaption.h"
#include "kit/Palette.h"

namespace ombrel
{
Knob::Knob (BaseProcessor& processor, const juce::String& parameterID, const juce::String& labelText)
{
    auto* parameter = processor.getParameter (parameterID);
    name = controlCaption (parameter, labelText, parameterID);

    label.setText (name, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setInterceptsMouseClicks (false, false);
    label.setColour (juce::Label::textColourId, rv::palette::textSoft);

    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setName (name);

    // A negative index leaves the Vary hooks unassigned and the timer stopped, and altShowsVary
    // then answers false.
    const int index = parameter != nullptr ? processor.varyState.indexOf (parameterID) : -1;
    if (parameter != nullptr)
    {
        attachment = std::make_unique<juce::SliderParameterAttachment> (*parameter, slider, nullptr);
        slider.setDoubleClickReturnValue (true, parameter->convertFrom0to1 (parameter->getDefaultValue()));
    }

    slider.addListener (this);
    // The slider covers part of the knob and takes the pointer there; listening to its mouse
    // events lets mouseEnter, mouseExit and mouseUp run for it too.
    slider.addMouseListener (this, false);

    if (index >= 0)
    {
        auto& vary = processor.varyState;
        const auto entry = (size_t) index;
        // An entry at or past maxEntries has no slot in the range and offset arrays: reading it
        // gives 0 and writing it does nothing.
        const bool listed = index < VaryState::maxEntries;
        slider.getVaryRange = [&vary, entry, listed] { return listed ? vary.ranges[entry].load() : 0.0f; };
        slider.setVaryRange = [&vary, entry, listed] (float range) {
            if (! listed || entry >= vary.entries.size() || vary.entries[entry] == nullptr)
                return;
            // exchange hands back the old range, so the active entries are counted again only when
            // the range crosses zero: 0 to 0.2 counts, 0.2 to 0.3 does not.
            const float old = vary.ranges[entry].exchange (juce::jlimit (0.0f, 0.5f, range));
            if ((old > 0.0f) != (vary.ranges[entry].load() > 0.0f))
                vary.countActive();
        };
        slider.onVaryDragStart = [this, &processor] {
            rangeAtDragStart = slider.getVaryRange();
            processor.recordHistory();
        };
        slider.onVaryDragEnd = [this, &processor] {
            processor.recordHistory();
            // The history is recorded at both ends of the drag in any case, but the host hears of
            // a new state only when the range ended somewhere else than it began.
            if (slider.getVaryRange() != rangeAtDragStart)
                processor.tellHostStateChanged();
            processor.sendChangeMessage();
            repaintIfChanged();
        };
        slider.getVaryOffset = [&vary, entry, listed] { return listed ? vary.shownOffsets[entry].load (std::memory_order_relaxed) : 0.0f; };
        startTimer (66);
    }

    rv::setHelp (*this, name, controlHelp (parameterID) + (index >= 0 ? " (Alt+drag: random range)" : ""));

    addAndMakeVisible (label);
    addAndMakeVisible (slider);
}

Knob::~Knob()
{
    stopTimer();
    slider.removeListener (this);
    slider.removeMouseListener (this);
    // The attachment listens to the slider, so it goes while the slider still exists.
    attachment.reset();
}

bool Knob::altShowsVary() const
{
    return slider.getVaryRange != nullptr && slider.setVaryRange != nullptr && slider.getVaryRange() > 0.0f
           && juce::ModifierKeys::currentModifiers.isAltDown();
}

bool Knob::showsVaryText() const
{
    return slider.isDraggingVaryRange() || (slider.isMouseOverOrDragging() && altShowsVary());
}

juce::String Knob::valueText()
{
    // A value's text stays the same: it is formatted again only when the value moves.
    const double value = slider.getValue();
    // hasValueText covers the first call: a slider at 0.0 equals the initial valueOfText and would
    // otherwise get the empty text.
    if (! hasValueText || value != valueOfText)
    {
        valueOfText = value;
        textOfValue = slider.getTextFromValue (value);
        hasValueText = true;
    }
    return textOfValue;
}

float Knob::knobScale() const
{
    // A style 80 wide on a knob 120 wide gives 1.5; a style without a cell width counts as scale
    // 1.
    return style.cellWidth > 0.0f ? (float) getWidth() / style.cellWidth : 1.0f;
}

void Knob::updateLabelText()
{
    const bool over = slider.isMouseOverOrDragging();
    juce::String text = name;
    // A range drag comes before the hover test, so its text stays up when the pointer leaves the
    // slider in mid-drag.
    if (slider.isDraggingVaryRange())
        text = slider.getVaryText();
    else if (over)
        text = altShowsVary() ? slider.getVaryText() : valueText();

    label.setText (text, juce::dontSendNotification);
    // labelColourSet forces the colour on the first call, when labelLit does not yet describe the
    // label.
    if (! labelColourSet || over != labelLit)
    {
        label.setColour (juce::Label::textColourId, over ? rv::palette::text : rv::palette::textSoft);
        labelLit = over;
        labelColourSet = true;
    }
}

Knob::Shown Knob::shownNow()
{
    Shown now;
    now.enabled = isEnabled();
    now.over = slider.isMouseOverOrDragging();
    now.down = slider.isMouseButtonDown();
    now.focused = slider.hasKeyboardFocus (true);
    now.atBottom = slider.valueToProportionOfLength (slider.getValue()) < 0.002;
    const bool vary = showsVaryText();
    now.readout = vary ? slider.getVaryText() : valueText();
    // The caption is read back from the label, so updateLabelText has to run before this, as it
    // does in repaintIfChanged.
    now.caption = label.getText();
    return now;
}

juce::Rectangle<int> Knob::textArea() const
{
    // The caption and readout boxes grow past their cells' height at small scales; their tops
    // stay within 3 pixels above the caption's cell.
    const float k = knobScale();
    const float top = juce::jmax (0.0f, k * style.labelTop - 3.0f);
    // The slider's bottom caps the top edge, so a caption placed lower still leaves no gap between
    // the slider and the area.
    return getLocalBounds().withTop (juce::jmin ((int) top, slider.getBottom()));
}

void Knob::repaintIfChanged()
{
    updateLabelText();
    // Without a style the label draws the caption itself and paint does nothing, so there is no
    // snapshot to compare.
    if (! styled)
        return;

    const auto now = shownNow();
    // The enabled state changes the look of the caption and the slider together, hence the full
    // repaint; focus touches the slider alone and the texts only the area below it.
    if (now.enabled != shown.enabled)
        repaint();
    else
    {
        if (now.focused != shown.focused)
            slider.repaint();
        if (! now.sameText (shown))
            repaint (textArea());
    }
    shown = now;
}

void Knob::sliderDragStarted (juce::Slider*)
{
    if (styled)
        repaintIfChanged();
}

void Knob::timerCallback()
{
    // The slider's Vary properties are polled here. The hook that stores a new range asks for no
    // repaint, so during a range drag the readout also follows from this tick.
    slider.syncVaryProperties();
    if (slider.isDraggingVaryRange())
        repaintIfChanged();
}

void Knob::setRole (int role)
{
    style = rv::knobStyle (role);
    styled = true;
    slider.getProperties().set (rv::property::knobRole, role);
    slider.setWantsKeyboardFocus (true);
    slider.setMouseClickGrabsKeyboardFocus (false);
    slider.setRepaintsOnMouseActivity (true);
    slider.repaint();
    // paint draws the caption from now on; a visible label would draw it a second time.
    label.setVisible (false);
    // The bounds may stay the same while the style changes, so the layout is redone by hand.
    resized();
    repaint();
}

void Knob::setStyle (const rv::KnobStyle& newStyle)
{
    // Only the measurements change here. The slider's role property, its focus settings and the
    // hidden label come from setRole, so call that first.
    style = newStyle;
    styled = true;
    resized();
    repaint();
}

void Knob::setModulation (float depth, float value)
{
    auto& sliderProperties = slider.getProperties();
    // set returns true only when the stored value differs, so repeated calls with the same ring
    // cost no repaint.
    const bool depthChanged = sliderProperties.set (rv::property::modDepth, (double) depth);
    const bool valueChanged = sliderProperties.set (rv::property::modValue, (double) value);
    if (depthChanged || valueChanged)
        slider.repaint();
}

void Knob::resized()
{
    const int w = getWidth(), h = getHeight();
    if (styled)
    {
        const float k = knobScale(), d = k * style.diameter;
        slider.setBounds (juce::roundToInt (((float) w - d) / 2.0f), juce::roundToInt (k * style.knobTop), juce::roundToInt (d),
                          juce::roundToInt (d));
        label.setBounds (0, juce::roundToInt (k * style.labelTop), w, juce::roundToInt (k * style.labelHeight));
        return;
    }

    // In a 94 × 112 cell the label gets 16 pixels, leaving 96; the slider is min (70, 96, 94) = 70
    // across, at x 12 and y 96 - 3 - 70 = 23.
    const int lh = juce::jmax (12, h / 7);
    const int labelHeight = juce::jmin (h, lh);
    label.setFont (rv::makeFont (rv::regularTypeface(), 0.86f * (float) lh, juce::Font::plain));
    label.setBounds (0, h - labelHeight, w, labelHeight);
    const int rest = h - labelHeight;
    const int d = juce::jmin ((int) (4.4 * lh), rest, w);
    slider.setBounds ((w - d) / 2, rest - lh / 5 - d, d, d);
}

void Knob::paint (juce::Graphics& g)
{
    if (! styled)
        return;

    const float k = knobScale(), w = (float) getWidth(), h = (float) getHeight();
    const juce::Rectangle<float> caption (0.0f, k * style.labelTop, w, k * style.labelHeight);
    // With no readout in the style, or no room for it, the caption line does both jobs and shows
    // the label's text, which turns into the value under the pointer. The half pixel forgives
    // rounding of the height.
    if (style.readoutHeight <= 0.0f || (style.readoutTop + style.readoutHeight) * k - 0.5f > h)
    {
        rv::drawKnobCaption (g, caption, k, slider, label.getText());
        return;
    }

    const bool vary = showsVaryText();
    const auto font = rv::makeFont (rv::regularTypeface(), juce::jmax (12.0f * k, 10.3f), juce::Font::plain);
    // The font stops shrinking at 10.3, so at small scales the text box has to outgrow the
    // caption's cell; it stays centred on that cell.
    const float bh = juce::jmax (1.2f * font.getHeight(), caption.getHeight());
    g.setColour (isEnabled() ? rv::palette::textSoft : rv::palette::textDisabled);
    g.setFont (font);
    g.drawText (name, caption.withY (caption.getY() + (caption.getHeight() - bh) / 2.0f).withHeight (bh),
                juce::Justification::centred, false);
    rv::drawKnobReadout (g, { 0.0f, k * style.readoutTop, w, k * style.readoutHeight }, k, slider,
                         vary ? slider.getVaryText() : valueText());
}
} // namespace ombrel
