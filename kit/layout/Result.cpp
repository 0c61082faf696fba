/*
 * Looks a cell up by name, scales and rounds its edges to pixels, passes its accent to a slider
 * and moves the bounds from editor to parent coordinates.
 */
#include "kit/layout/Result.h"

#include "kit/ComponentProperties.h"
#include "kit/Palette.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

namespace rv::layout
{
namespace
{
/** An edge in pixels, to the nearest integer with ties to even; 0 for what is not finite. */
int edge (float units, float scale)
{
    // At scale 1, 10.5 gives 10 and 11.5 gives 12.
    const double pixels = std::nearbyint ((double) (units * scale));
    if (! std::isfinite (pixels))
        return 0;
    // The limit keeps the cast in range, and the difference of two edges, at most 2e9, still fits
    // an int.
    return (int) juce::jlimit (-1.0e9, 1.0e9, pixels);
}

juce::Slider* sliderOf (juce::Component& component)
{
    if (auto* slider = dynamic_cast<juce::Slider*> (&component))
        return slider;
    for (auto* child : component.getChildren())
        if (auto* slider = dynamic_cast<juce::Slider*> (child))
            return slider;
    return nullptr;
}
} // namespace

void Result::place (juce::Component& component, const juce::String& cellName, float scale) const
{
    juce::Rectangle<int> bounds;
    for (const auto& cell : cells)
    {
        if (cell.name == cellName)
        {
            const int left = edge (cell.x, scale), top = edge (cell.y, scale);
            // The size is the difference of rounded edges, so neighbours meet without a gap: at
            // scale 1.25 a cell from 10 to 20 covers pixels 12 to 25, and the next starts at 25.
            bounds = { left, top, edge (cell.x + cell.w, scale) - left, edge (cell.y + cell.h, scale) - top };
            break;
        }
    }

    // A separate search, because the first cell of that name with an accent may be a later one
    // than the cell that gave the bounds.
    for (const auto& cell : cells)
    {
        if (cell.name == cellName && cell.accent >= 0)
        {
            if (auto* slider = sliderOf (component))
                slider->getProperties().set (property::arcColour, (int) accentColour (cell.accent).getARGB());
            break;
        }
    }

    auto* editor = component.findParentComponentOfClass<juce::AudioProcessorEditor>();
    auto* parent = component.getParentComponent();
    // Directly inside the editor the bounds already fit.
    if (editor != nullptr && editor != parent && parent != nullptr)
        bounds = parent->getLocalArea (editor, bounds);
    component.setBounds (bounds);
}
} // namespace rv::layout
