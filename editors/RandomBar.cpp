/*
 * Forwards the controls' actions to the processor and copies the processor's state back into the
 * controls. Both directions meet in refresh(), which writes with dontSendNotification so that
 * showing a value does not run the handler that sets it. The compact arrangement holds until
 * useLayout() swaps the amount slider for an editable label; refresh() and resized() branch on
 * that switch.
 */
#include "editors/RandomBar.h"

#include "framework/BaseProcessor.h"
#include "framework/NoteDivisions.h"
#include "kit/ComponentProperties.h"
#include "kit/Fonts.h"
#include "kit/HelpBar.h"
#include "kit/Palette.h"

#include <cmath>

namespace ombrel
{
RandomBar::RandomBar (BaseProcessor& processorToUse) : processor (processorToUse)
{
    rv::setHelp (undo, "Undo", "Go back to the previous settings");
    rv::setHelp (redo, "Redo", "Go forward again");
    rv::setHelp (random, "Random", "Randomize around the current settings");
    addAndMakeVisible (undo);
    addAndMakeVisible (redo);
    addAndMakeVisible (random);
    undo.onClick = [this] { processor.undo(); };
    redo.onClick = [this] { processor.redo(); };
    random.onClick = [this] { processor.randomize(); };

    amountSlider.setSliderStyle (juce::Slider::LinearBar);
    amountSlider.setRange (0.0, 100.0, 1.0);
    amountSlider.setTextValueSuffix (" %");
    amountSlider.setValue (processor.getRandomAmount() * 100.0, juce::dontSendNotification);
    rv::setHelp (amountSlider, "Random amount", "How far each control can move from its current value");
    amountSlider.onValueChange = [this] { processor.setRandomAmount ((float) (amountSlider.getValue() * 0.01)); };
    amountSlider.setColour (juce::Slider::trackColourId, rv::accentColour (2).withAlpha (0.45f));
    amountSlider.setColour (juce::Slider::textBoxTextColourId, rv::palette::text);
    addAndMakeVisible (amountSlider);

    // An item's id is its index in the divisions plus 1, since id 0 means no selection in a
    // ComboBox. A division without a name gets no item but still uses up its id: if index 2 has no
    // name, index 3 keeps id 4.
    const auto& divisions = noteDivisions();
    for (size_t i = 0; i < divisions.size(); ++i)
        if (const juce::String division (divisions[i].name); division.isNotEmpty())
            rateMenu.addItem ("Vary " + division, (int) i + 1);
    rateMenu.getProperties().set (rv::property::boxed, true);
    rateMenu.setJustificationType (juce::Justification::centred);
    rv::setHelp (rateMenu, "Vary rate",
                 "How often the random range of each knob (Alt+drag on a knob) picks a new value, in time with the song");
    rateMenu.onChange = [this] { rateChosen(); };
    addAndMakeVisible (rateMenu);

    processor.addChangeListener (this);
    startTimer (250);
    refresh();
}

RandomBar::~RandomBar()
{
    stopTimer();
    processor.removeChangeListener (this);
}

void RandomBar::rateChosen()
{
    const int id = rateMenu.getSelectedId();
    // An empty selection (id 0) and the rate already set are ignored, so choosing the same item
    // again makes no edit.
    if (id - 1 < 0 || id == processor.varyState.rate.load() + 1)
        return;
    processor.performEdit ([this, id] { processor.varyState.rate.store (id - 1); });
}

// Scales the typed percentage to 0..1 and limits it: "45 %" gives 0.45, "250" gives 1.
void RandomBar::amountTyped()
{
    // "nan", "inf" and numbers too large for a float keep the amount; the refresh shows it again.
    const float typed = amountLabel.getText().getFloatValue() * 0.01f;
    if (std::isfinite (typed))
        processor.setRandomAmount (juce::jlimit (0.0f, 1.0f, typed));
    refresh();
}

void RandomBar::useLayout()
{
    layoutMode = true;
    amountSlider.setVisible (false);
    amountLabel.setEditable (false, true, false);
    amountLabel.setJustificationType (juce::Justification::centred);
    amountLabel.setBorderSize ({});
    amountLabel.onTextChange = [this] { amountTyped(); };
    rv::setHelp (amountLabel, "Random amount",
                 juce::String (juce::CharPointer_UTF8 ("Double-click to set how far Random can move each control (0\xe2\x80\x93" "100 %)")));
    addAndMakeVisible (amountLabel);
    refresh();
    // Called directly because the switch does not change the bounds, so JUCE would not call it.
    resized();
}

void RandomBar::refresh()
{
    undo.setEnabled (processor.canUndo());
    redo.setEnabled (processor.canRedo());

    const float amount = processor.getRandomAmount();
    // The slider rounds to whole percents; without a notification an amount of 0.334 shows as 33
    // and is not overwritten with 0.33.
    amountSlider.setValue (amount * 100.0, juce::dontSendNotification);

    const int rateId = processor.varyState.rate.load() + 1;
    if (rateMenu.isVisible() && rateMenu.getSelectedId() != rateId)
        rateMenu.setSelectedId (rateId, juce::dontSendNotification);

    // Label::setText closes an open editor, so a timer refresh during typing would discard the
    // entry.
    if (layoutMode && ! amountLabel.isBeingEdited())
        amountLabel.setText (juce::String (juce::roundToInt (amount * 100.0f)) + " %", juce::dontSendNotification);
}

void RandomBar::resized()
{
    const int w = getWidth(), h = getHeight();
    // Each width is limited to what remains, so a narrow bar shrinks the later controls first. At
    // 300 x 24, undo and redo take 24 each, then come a gap of 12, Random with 72, a gap of 8 and
    // the slider with 160.
    if (! layoutMode)
    {
        const int uw = juce::jmin (w, h);
        undo.setBounds (0, 0, uw, h);
        const int rw = juce::jmin (w - uw, h);
        redo.setBounds (uw, 0, rw, h);
        int c = w - uw - rw;
        const int g1 = juce::jmin (c, h / 2);
        const int bw = juce::jmin (c - g1, 3 * h);
        random.setBounds (uw + rw + g1, 0, bw, h);
        c -= g1 + bw;
        const int g2 = juce::jmin (c, h / 3);
        amountSlider.setBounds (uw + rw + g1 + bw + g2, 0, c - g2, h);
        return;
    }

    // Sizes are given for a height of 22 and scale with it. At 300 x 22 with the menu visible:
    // menu 88, gap 4, undo and redo 22 each, label 36 at the right end, and Random fills 139 to
    // 261, 3 clear on both sides.
    const auto units = [h] (float u) { return juce::roundToInt (u * (float) h / 22.0f); };
    int x = 0, rest = w;
    if (rateMenu.isVisible())
    {
        const int mw = juce::jmin (rest, units (88.0f));
        rateMenu.setBounds (0, 0, mw, h);
        rest -= mw;
        const int gap = juce::jmin (rest, units (4.0f));
        x = mw + gap;
        rest -= gap;
    }
    const int uw = juce::jmin (rest, h);
    undo.setBounds (x, 0, uw, h);
    const int rw = juce::jmin (rest - uw, h);
    redo.setBounds (x + uw, 0, rw, h);
    const int d = rest - uw - rw;
    const int lw = juce::jmin (d, units (36.0f));
    amountLabel.setBounds (x + rest - lw, 0, lw, h);
    const int g = units (3.0f);
    random.setBounds (x + uw + rw + g, 0, juce::jmax (0, d - lw - 2 * g), juce::jmax (0, h));
    amountLabel.setFont (rv::makeFont (rv::regularTypeface(), 12.0f * (float) h / 22.0f, juce::Font::plain));
}
} // namespace ombrel
