#pragma once

#include "kit/IconButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace ombrel
{
class BaseProcessor;

/** The right-hand strip of the editor header: Undo and Redo of the processor's history, the
    "Random" command, the Random amount (a bar in the compact header, a percentage edited on
    double-click in the layout header) and the Vary rate menu. It only calls the processor and
    shows its state, on every change message and every 250 ms. Message thread. */
class RandomBar : public juce::Component,
                  public juce::ChangeListener,
                  public juce::Timer
{
public:
    explicit RandomBar (BaseProcessor& processor);
    ~RandomBar() override;

    /** Switches to the layout header's arrangement, for good. */
    void useLayout();

    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override { refresh(); }
    void timerCallback() override { refresh(); }
    void refresh();

    juce::Slider& getAmountSlider() noexcept { return amountSlider; }
    juce::Label& getAmountLabel() noexcept { return amountLabel; }
    juce::ComboBox& getRateMenu() noexcept { return rateMenu; }

private:
    void rateChosen();
    void amountTyped();

    BaseProcessor& processor;
    rv::IconButton undo { "undo", rv::IconButton::undo };
    rv::IconButton redo { "redo", rv::IconButton::redo };
    juce::TextButton random { "Random" };
    juce::Slider amountSlider;
    juce::Label amountLabel;
    juce::ComboBox rateMenu;
    bool layoutMode = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RandomBar)
};
} // namespace ombrel
