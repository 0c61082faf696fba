/*
 * Adds a second value, the random range, to a slider and edits it with Alt gestures. Mouse events
 * go either to the range or to juce::Slider, and the dragging flag set on mouse down keeps a whole
 * drag on the side where it began. The range itself lives behind the owner's callbacks; the
 * component properties hold a copy for painting, refreshed by the gestures and by
 * syncVaryProperties(), which the timer calls.
 */
#include "kit/VarySlider.h"

#include "kit/ComponentProperties.h"

#include <cmath>

namespace rv
{
namespace
{
constexpr float maxRange = 0.5f;

float rangeFrom (float value)
{
    return std::isfinite (value) ? juce::jlimit (0.0f, maxRange, value) : 0.0f;
}

float floatProperty (const juce::Component& component, const juce::Identifier& key)
{
    return (float) numberProperty (component, key).value_or (0.0);
}
} // namespace

// Stops the timer and drops the callbacks before the base classes are torn down, so none can run
// from there.
VarySlider::~VarySlider()
{
    stopTimer();
    getVaryRange = nullptr;
    setVaryRange = nullptr;
    onVaryDragStart = nullptr;
    onVaryDragEnd = nullptr;
    getVaryOffset = nullptr;
}

float VarySlider::currentRange() const
{
    return hasRangeCallbacks() ? rangeFrom (getVaryRange()) : 0.0f;
}

void VarySlider::repaintWithParent()
{
    repaint();
    if (auto* parent = getParentComponent())
        parent->repaint();
}

juce::String VarySlider::getVaryText() const
{
    // The sign is given as UTF-8 and needs the explicit wrapper, since a juce::String made from a
    // plain char pointer expects ASCII.
    return juce::String (juce::CharPointer_UTF8 ("Vary \xc2\xb1")) + juce::String (juce::roundToInt (currentRange() * 100.0f)) + " %";
}

void VarySlider::syncVaryProperties()
{
    if (! hasRangeCallbacks())
        return;

    const float range = currentRange();
    float offset = getVaryOffset != nullptr ? getVaryOffset() : 0.0f;
    if (! std::isfinite (offset))
        offset = 0.0f;

    // Exact comparison works here: a float stored as a double converts back unchanged. A property
    // not yet set reads as 0, so a first sync with both values at 0 does not repaint.
    if (range == floatProperty (*this, property::varyRange) && offset == floatProperty (*this, property::varyLive))
        return;
    getProperties().set (property::varyRange, (double) range);
    getProperties().set (property::varyLive, (double) offset);
    repaint();
}

void VarySlider::mouseDown (const juce::MouseEvent& e)
{
    if (! (e.mods.isAltDown() && hasRangeCallbacks() && isEnabled()))
    {
        juce::Slider::mouseDown (e);
        return;
    }

    // From here on the drag belongs to the range, even if Alt is released before the button.
    dragging = true;
    startRange = currentRange();
    startY = e.position.y;
    if (onVaryDragStart != nullptr)
        onVaryDragStart();
    repaint();
}

void VarySlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
    {
        if (isEnabled())
            juce::Slider::mouseDrag (e);
        return;
    }

    // Measured from the start of the drag, not from the last event. From 0.1, moving up 100 pixels
    // gives 0.1 + 0.25 = 0.35, or 0.1 + 0.05 = 0.15 with Shift. Pressing Shift midway rescales the
    // whole distance.
    const float range = rangeFrom (startRange + (startY - e.position.y) / 400.0f * (e.mods.isShiftDown() ? 0.2f : 1.0f));
    // The callbacks may have been cleared while the drag ran.
    if (setVaryRange != nullptr)
        setVaryRange (range);
    getProperties().set (property::varyRange, (double) range);
    repaintWithParent();
}

void VarySlider::mouseUp (const juce::MouseEvent& e)
{
    if (! dragging)
    {
        juce::Slider::mouseUp (e);
        return;
    }

    // Cleared first, so that the end callback already sees isDraggingVaryRange() as false.
    dragging = false;
    if (onVaryDragEnd != nullptr)
        onVaryDragEnd();
    repaintWithParent();
}

void VarySlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! (e.mods.isAltDown() && hasRangeCallbacks()))
    {
        if (isEnabled())
            juce::Slider::mouseDoubleClick (e);
        return;
    }

    // The reset is wrapped in a start and an end of its own, so the owner sees it as one complete
    // gesture.
    if (onVaryDragStart != nullptr)
        onVaryDragStart();
    setVaryRange (0.0f);
    getProperties().set (property::varyRange, 0.0);
    if (onVaryDragEnd != nullptr)
        onVaryDragEnd();
    repaint();
}

void VarySlider::timerCallback()
{
    syncVaryProperties();
}
} // namespace rv
