#include "editors/PaintOrigin.h"

namespace ombrel
{
bool PaintOrigin::invalidate (const juce::Rectangle<int>& area)
{
    // The corner's own repaint passes through here again on its way to the window.
    if (! askingForCorner && ! area.contains (0, 0))
    {
        const juce::ScopedValueSetter<bool> inside (askingForCorner, true);
        owner.repaint (0, 0, 1, 1);
    }
    return true;
}
} // namespace ombrel
