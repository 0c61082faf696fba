#pragma once

#include "editors/vantrel/RepaintRegion.h"
#include "engine/Lfo.h"
#include "engine/VantrelProcessor.h"
#include "kit/layout/ParameterView.h"
#include "kit/scope/AnimatedComponent.h"
#include "kit/LayerCache.h"

#include <array>
#include <optional>
#include <tuple>

namespace vantrel
{
/** One cycle of an LFO's shape; with depth also the current phase and value, and for the random
    shapes the values the LFO produced. A click selects the next shape, a right click opens a menu
    of all eight. Tagged as a second view of its shape parameter in the cell "scope" + index.
    Message thread only. */
class LfoScope : public rv::AnimatedComponent, public rv::layout::ParameterView
{
public:
    static constexpr int slots = 96;

    /** The view of LFO 1 or 2. */
    LfoScope (VantrelProcessor& processorToShow, int lfoIndex);
    /** The same with the animation timed by the given clock (for tests). */
    LfoScope (VantrelProcessor& processorToShow, int lfoIndex, Clock clockToUse);

    /** Follows the display values; repaints only while something visible moves, and only the
        cursor and the part of the curve that moved. */
    void tick (double dt) override;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

    /** The effective value of a parameter; nothing for an id of no parameter. */
    std::optional<float> valueOf (const juce::String& parameterID) const override;

    float depth() const;
    /** The shape index 0..7 of the effective value. */
    int shape() const;
    /** Sets the shape as one host gesture. */
    void setShape (int k);

    /** The menu of the eight shapes with the current one ticked (ids 1..8). */
    static juce::PopupMenu shapeMenu (int current);
    /** The menu's result: a shape when r > 0 and the view still exists. */
    static void menuChosen (juce::Component::SafePointer<LfoScope> view, int r);

    float historyAt (int slot) const noexcept { return shown.history[(size_t) juce::jlimit (0, slots - 1, slot)]; }

    /** The curve of the shape shown across the plot, in the member path. */
    const juce::Path& curve();

private:
    /** Everything the scope draws, as the last tick left it; a paint draws only this. */
    struct Shown
    {
        bool taken = false;  ///< a tick took it (before that a paint takes the shape and depth of now)
        int shape = -1;
        float depth = -1.0f; ///< above 0: filled, with the cursor and its tip
        float phase = 0.0f, value = 0.0f; ///< the cursor
        std::array<float, slots> history {}; ///< the values seen at each phase slot (the random shapes' curve)
    };

    /** Repaints what differs between what was shown and what is (the whole view for another
        shape or depth state, the cursor, the random shapes' slots that changed); then shows it. */
    void show (const Shown& now);
    /** What a paint draws: the tick's value, or before the first tick the shape and depth of now. */
    const Shown& drawn();

    /** The plot area in pixels and where a value lies in it. */
    struct Plot
    {
        float x0, y0, width, height, yc;
        float y (float v) const;
    };

    float unit() const;
    Plot plot() const;
    /** The columns of the cursor and its tip at a phase. */
    juce::Rectangle<int> cursorBounds (float phase) const;
    /** The columns whose curve slots first..last (from 0..95) change. */
    juce::Rectangle<int> slotBounds (int first, int last) const;
    /** Adds the curve of shape k (a random one's from the history) to the path. */
    void addCurve (juce::Path& path, int k, const std::array<float, slots>& history, const Plot& area);
    /** The background and the grid. */
    void paintGrid (juce::Graphics& g);
    /** The curve of the shape shown, v (filled when the LFO has depth). */
    void paintCurve (juce::Graphics& g, const Shown& v);

    VantrelProcessor& processor;
    const int index;
    const juce::String prefix;
    const std::atomic<float>& depthValue;
    const std::atomic<float>& shapeValue;
    juce::RangedAudioParameter& shapeParameter;
    Shown shown;
    RepaintRegion region;
    Lfo preview;
    juce::Path curvePath;
    juce::Path areaPath;
    // The shapes drawn from the LFO's own table stand still: shape, depth above 0, unit.
    rv::LayerCache<std::tuple<int, bool, float>> layer { [this] { repaint(); } };
};
} // namespace vantrel
