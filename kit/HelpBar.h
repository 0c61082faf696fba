#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace rv
{
/** Gives the component a help title and sentence for the help bar ("rvHelpName" and
    "rvHelpText"). No repaint. Message thread. */
void setHelp (juce::Component& component, const juce::String& name, const juce::String& text);

/** The help bar's grip: three diagonal lines towards the lower-right corner (right, bottom), in
    the dim text colour, at the scale s. A corner resizer over the bar draws it the same. */
void paintGrip (juce::Graphics& g, float right, float bottom, float s);

/** What the help bar shows for a component. */
struct HelpContent
{
    juce::String title, text, value;

    bool operator== (const HelpContent& other) const
    {
        return title == other.title && text == other.text && value == other.value;
    }
    bool operator!= (const HelpContent& other) const { return ! operator== (other); }
};

/** The help of the component under the pointer inside the parent: the explicit help or tooltip
    of it or its nearest ancestor below the parent, the value of a slider or combo box among
    them, else a button's or combo box's name; the title in display words, the sentence from
    the dictionary when there is none. Empty when either is null or the component lies outside
    the parent. Message thread. */
HelpContent helpFor (juce::Component* underPointer, juce::Component* parent);

/** The strip along the bottom of an editor that explains what the pointer is over: the title,
    the value and the help sentence of the control, or the idle text. It looks every 50 ms from
    its construction and repaints only when what it shows changes; it never takes the mouse.
    Where a visible corner resizer of its parent lies over it, the resizer draws the grip, so
    the grip shows once. Message thread. */
class HelpBar : public juce::Component, public juce::Timer
{
public:
    HelpBar();
    ~HelpBar() override;

    void paint (juce::Graphics& g) override;

    /** Shows the content, repainting only when it differs from what is shown. */
    void show (const HelpContent& content);

    const juce::String& getTitle() const noexcept { return shown.title; }
    const juce::String& getText() const noexcept { return shown.text; }
    const juce::String& getValue() const noexcept { return shown.value; }

    juce::String idleText; // shown when there is no title; set by the owner
    float scale = 1.0f;    // the editor's pixels per design unit; set by the owner

    /** Looks at the component under the main mouse input source. */
    void timerCallback() override;

private:

    HelpContent shown;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelpBar)
};
} // namespace rv
