#include "kit/scope/BoundedFill.h"

namespace rv::scope
{
void strokeOutline (juce::Path& dest, const juce::Path& source, const juce::PathStrokeType& type, float pixelScale)
{
    type.createStrokedPath (dest, source, {}, pixelScale);
}

void fillWithinBounds (juce::Graphics& g, const juce::Path& path)
{
    if (path.isEmpty())
        return;
    // One pixel of margin: the clip's rounding to device pixels never cuts the path.
    const auto area = path.getBounds().getSmallestIntegerContainer().expanded (1);
    juce::Graphics::ScopedSaveState saved (g);
    if (g.reduceClipRegion (area))
        g.fillPath (path);
}
} // namespace rv::scope
