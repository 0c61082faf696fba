#include "kit/scope/KeptShape.h"

#include "kit/DevicePixels.h"
#include "kit/scope/BoundedFill.h"

#include <cmath>

namespace rv::scope
{
void KeptShape::fill (juce::Graphics& g, const juce::Path& path)
{
    if (path.isEmpty())
        return;
    auto* state = softwareRendererState (g);
    if (state == nullptr)
    {
        fillWithinBounds (g, path);
        return;
    }
    if (g.getInternalContext().isClipEmpty())
        return;

    const auto t = state->transform.getTransform();
    const float dx = t.getTranslationX() - madeFor.getTranslationX(), dy = t.getTranslationY() - madeFor.getTranslationY();
    const bool sameShape = t.mat00 == madeFor.mat00 && t.mat01 == madeFor.mat01 && t.mat10 == madeFor.mat10 && t.mat11 == madeFor.mat11;
    if (! table.has_value() || ! sameShape || ! DevicePixels::isExactlyWhole (dx) || ! DevicePixels::isExactlyWhole (dy))
    {
        const auto bounds = path.getBoundsTransformed (t).getSmallestIntegerContainer().expanded (1);
        if (bounds.isEmpty())
            return;
        table.emplace (bounds, path, t);
        // Made with room for far more edges a row than an outline leaves: kept, and read on every
        // fill, at the size it needs.
        table->optimiseTable();
        madeFor = t;
    }
    else if (dx != 0.0f || dy != 0.0f)
    {
        table->translate (dx, (int) dy);
        madeFor = t;
    }

    const auto bounds = table->getMaximumBounds();
    if (! state->clip->getClipBounds().intersects (bounds))
        return;
    // Within one of the clip's rectangles clipping trims nothing: the kept table is filled as it is.
    if (const auto* rectangles = clipRectangles (g); rectangles != nullptr && state->fillType.isColour())
        for (const auto& r : *rectangles)
            if (r.contains (bounds))
            {
                state->fillWithSolidColour (*table, state->fillType.colour.getPixelARGB(), false);
                return;
            }
    state->fillShape (*new juce::RenderingHelpers::SoftwareRendererSavedState::EdgeTableRegionType (*table), false);
}
} // namespace rv::scope
