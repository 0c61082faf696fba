#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace vantrel
{
/** The areas a view's tick found changed, merged into a few rectangles before they are asked to
    repaint: the software renderer clips every fill of a paint against each rectangle of the
    region, so many small ones cost more than the pixels they save. Allocates nothing. */
class RepaintRegion
{
public:
    static constexpr int most = 4;

    /** Adds an area (an empty one changes nothing); one that lies near another joins it. */
    void add (juce::Rectangle<int> area);
    /** Asks the component to repaint the areas, and its top-right pixel unless one reaches its
        right edge, then forgets them. */
    void repaintIn (juce::Component& component);

    bool isEmpty() const noexcept { return count == 0; }

private:
    /** Areas closer than this side by side become one. */
    static constexpr int nearby = 24;

    static bool near (juce::Rectangle<int> a, juce::Rectangle<int> b);

    std::array<juce::Rectangle<int>, most> areas;
    int count = 0;
};
} // namespace vantrel
