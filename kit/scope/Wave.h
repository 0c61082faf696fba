#pragma once

#include "kit/scope/AnimatedComponent.h"
#include "kit/LayerCache.h"
#include "kit/scope/WaveSource.h"

#include <optional>
#include <tuple>
#include <vector>

namespace rv::scope
{
/** A vertical marker: a faint glow of width 4 w and a line of width w, alpha a. */
void drawMarker (juce::Graphics& g, float x, float top, float bottom, juce::Colour colour, float width, float alpha);

/** The kit's waveform view: lanes of peak bars, a playhead on the active lane, markers and a
    draggable range, all from its source. It repaints on every tick. Message thread only. */
class Wave : public rv::AnimatedComponent
{
public:
    explicit Wave (WaveSource sourceToUse);
    /** The same with the animation timed by the given clock (for tests). */
    Wave (WaveSource sourceToUse, Clock clockToUse);

    void paint (juce::Graphics& g) override;
    /** Sizes the peak buffers for every lane count the width can show, and the markers' columns. */
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    /** The unit: scale when above 0, else height / 48. */
    float unit() const;

    /** The lanes drawn: the source's count, at least 1 and at most one per pixel of the plot's
        width (a narrower lane cannot show). */
    int drawnLanes() const;

    /** The bars of lane k of lanes, from the peaks callback, in the member list (rebuilt). */
    const juce::RectangleList<float>& laneBars (int lane, int lanes);

    /** Fills the member list of markers from the callback. */
    const std::vector<float>& currentMarkers();

    WaveSource source;
    juce::Colour colour { 0xFFC9A0D8u };

protected:
    /** The plot inside the view's border of 3 units: the unit, its top-left and size in pixels. */
    struct Plot
    {
        float s = 0.0f, x0 = 0.0f, y0 = 0.0f, width = 0.0f, height = 0.0f;

        /** Where position p (0 to 1) lies across the plot. */
        float xAt (float p) const noexcept { return x0 + p * width; }
    };

    Plot plot() const;
    /** Whether the source gives a range and lets it show. */
    bool rangeShown() const;
    /** The background, lanes, markers and the range given (none: no range). */
    void paintWave (juce::Graphics& g, std::optional<std::pair<float, float>> range);

    int dragHandle = -1;

private:
    /** Where lane k of lanes lies, in pixels, and how many peaks it asks for. */
    struct Lane
    {
        float s, x0, y0, plotWidth, plotHeight, width, left, middle;
        int peaks;
    };

    Lane laneAt (int lane, int lanes) const;
    /** One lane per pixel of the plot's width, at least 1. */
    int mostLanes() const;
    /** The most peaks a paint asks for at this size and unit, over every lane count drawn. */
    size_t mostFramePeaks() const;
    const juce::RectangleList<float>& buildBars (const Lane& lane, const float* values);
    /** The bars the context's clip touches. */
    const juce::RectangleList<float>& barsInClip (juce::Graphics& g, const juce::RectangleList<float>& all);
    /** The background and the lanes' bars, centre lines and separators (and the playhead when
        withPlayhead), from framePeaks. */
    void paintLanes (juce::Graphics& g, int lanes, int active, bool withPlayhead);
    void paintPlayhead (juce::Graphics& g, const Lane& lane);
    void paintMarkers (juce::Graphics& g, const std::vector<float>& markers);
    void paintRange (juce::Graphics& g, std::pair<float, float> range);
    using LanesKey = std::tuple<int, int, juce::uint32, float, bool, juce::uint32>;
    /** The lanes with the range over them from one kept layer, and under the markers, which lie
        between the two, the lanes' layer with the markers and the range painted over it. Only
        where the context's pixels are whole multiples of the view's (false: nothing painted). */
    bool paintOverRangeLayer (juce::Graphics& g, const LanesKey& key, int lanes, int active, const std::vector<float>& markers,
                              std::pair<float, float> range);

    /** Asks for every marker column again when the context's clip holds only part of them
        (their pixels depend on where the clip ends). Whole device pixels only. */
    void repaintColumnsCutBy (juce::Graphics& g, const DevicePixels& device);

    std::vector<float> peakBuffer;
    std::vector<float> framePeaks;  ///< every lane's peaks of this paint, lane after lane
    std::vector<float> layerPeaks;  ///< those the cached layer shows
    std::vector<float> markerBuffer;
    juce::RectangleList<float> bars;
    juce::RectangleList<float> clippedBars;
    juce::RectangleList<int> markerColumns;
    juce::uint32 peakGeneration = 0;
    bool askedForColumns = false; ///< the last paint of the columns asked for them again
    // lanes, active lane, colour, unit, peaks shown, peak generation
    LayerCache<LanesKey> layer { [this] { repaint(); } };
    // the same with the range's start and end
    LayerCache<std::tuple<LanesKey, float, float>> rangeLayer { [this] { repaint(); } };
};
} // namespace rv::scope
