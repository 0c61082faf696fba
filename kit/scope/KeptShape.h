#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace rv::scope
{
/** A path's coverage kept in device pixels, so that filling the same path again under the same
    transform, moved by whole device pixels, scans no outline: the software renderer's edge
    table of the path, made over the path's own bounds, clipped and filled as g.fillPath fills
    it (the same pixels; a clip edge that cuts the path does not trim it). Other contexts fill
    the path within its bounds. The owner calls reset when the path changes. Message thread. */
class KeptShape
{
public:
    /** Fills the path (the one the kept coverage was made from, unless reset since) in the
        context's current fill. */
    void fill (juce::Graphics& g, const juce::Path& path);
    /** Forgets the coverage: the path changed. */
    void reset() noexcept { table.reset(); }

private:
    std::optional<juce::EdgeTable> table;
    juce::AffineTransform madeFor;
};
} // namespace rv::scope
