#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace rv
{
/** The rotary slider inside every knob control, with the per-knob random range ("Vary"):
    Alt-drag sets the range (up widens it, 400 pixels per 1.0, five times finer with Shift),
    Alt+double-click clears it. The slider reaches the range only through the callbacks its owner
    sets, and publishes the range and the current offset as the properties "rvVaryRange" and
    "rvVaryLive" for the knob painter. Message thread only. */
class VarySlider : public juce::Slider,
                   public juce::Timer
{
public:
    VarySlider() = default;
    ~VarySlider() override;

    /** The current range, 0..0.5; what it returns that is not finite counts as 0. */
    std::function<float()> getVaryRange;
    std::function<void (float)> setVaryRange;
    std::function<void()> onVaryDragStart;
    std::function<void()> onVaryDragEnd;
    /** The Vary clock's offset for this parameter, -1..1, for display. */
    std::function<float()> getVaryOffset;

    /** Copies the range and offset into the properties and repaints when either changed.
        Does nothing unless both range callbacks are set. */
    void syncVaryProperties();

    /** "Vary ±" with the range in whole percent (ties to even) and " %": 0.25 gives
        "Vary ±25 %". 0 when the range callbacks are not both set. */
    juce::String getVaryText() const;

    /** Whether an Alt-drag of the range is under way. */
    bool isDraggingVaryRange() const noexcept { return dragging; }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void timerCallback() override;

private:
    bool hasRangeCallbacks() const { return getVaryRange != nullptr && setVaryRange != nullptr; }
    float currentRange() const;
    void repaintWithParent();

    bool dragging = false;
    float startRange = 0.0f;
    float startY = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VarySlider)
};
} // namespace rv
