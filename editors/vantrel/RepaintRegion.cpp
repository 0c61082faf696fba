#include "editors/vantrel/RepaintRegion.h"

namespace vantrel
{
bool RepaintRegion::near (juce::Rectangle<int> a, juce::Rectangle<int> b)
{
    return a.expanded (nearby, nearby).intersects (b);
}

void RepaintRegion::add (juce::Rectangle<int> area)
{
    if (area.isEmpty())
        return;
    // Joins the area to any it lies near, again while the joined one reaches others.
    for (int i = 0; i < count;)
        if (near (areas[(size_t) i], area))
        {
            area = area.getUnion (areas[(size_t) i]);
            areas[(size_t) i] = areas[(size_t) --count];
            i = 0;
        }
        else
            ++i;
    if (count == most)
    {
        // Full: joined to the one it grows least.
        int best = 0;
        juce::int64 growth = -1;
        for (int i = 0; i < count; ++i)
        {
            const auto joined = areas[(size_t) i].getUnion (area);
            const auto g = (juce::int64) joined.getWidth() * joined.getHeight() - (juce::int64) areas[(size_t) i].getWidth() * areas[(size_t) i].getHeight();
            if (growth < 0 || g < growth)
            {
                growth = g;
                best = i;
            }
        }
        area = area.getUnion (areas[(size_t) best]);
        areas[(size_t) best] = areas[(size_t) --count];
        add (area);
        return;
    }
    areas[(size_t) count++] = area;
}

void RepaintRegion::repaintIn (juce::Component& component)
{
    bool reachesRight = false;
    for (int i = 0; i < count; ++i)
    {
        component.repaint (areas[(size_t) i]);
        reachesRight = reachesRight || areas[(size_t) i].getRight() >= component.getWidth();
    }
    // A paint's edge tables end at its clip's right edge, and a path crossing that edge fills the
    // clip's last column a level short of full; a full paint's clip ends at the view's own edge,
    // so a partial one reaches it too, with the view's top-right pixel.
    if (count > 0 && ! reachesRight && component.getWidth() > 0)
        component.repaint (component.getWidth() - 1, 0, 1, 1);
    count = 0;
}
} // namespace vantrel
