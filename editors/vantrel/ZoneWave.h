#pragma once

#include "editors/vantrel/RepaintRegion.h"
#include "engine/VantrelProcessor.h"
#include "kit/layout/ParameterView.h"
#include "kit/scope/KeptShape.h"
#include "kit/scope/Wave.h"

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vantrel
{
/** The sample's overview or the live history with the draggable zone ("start" to "end"), the
    playheads as markers and a fading trail for every jump the audio thread reports; in Sample
    mode without a sample an invitation to drop or load one. Takes audio-file drops. The only
    reader of the processor's jump queue. Tagged as the view of "start" and "end" in the cell
    "zone-wave". Message thread only. */
class ZoneWave : public rv::scope::Wave, public rv::layout::ParameterView, public juce::FileDragAndDropTarget
{
public:
    /** A jump: old and new position 0..1 across the view (from below 0: none), seconds alive. */
    struct Trail
    {
        float from = -1.0f;
        float to = 0.0f;
        float age = 0.0f;
    };

    static constexpr int maxTrails = 48;
    static constexpr float trailLife = 0.9f;

    explicit ZoneWave (VantrelProcessor& processorToShow);
    /** The same with the animation timed by the given clock (for tests). */
    ZoneWave (VantrelProcessor& processorToShow, Clock clockToUse);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    /** Takes the waiting jumps as trails, ages them and, when anything visible changed, repaints
        what changed: the trails' bounds, the markers and zone edges that moved, or the whole
        view for new peaks, a sample coming or going or a change of mode. */
    void tick (double dt) override;

    /** The effective value of a parameter the view shows; nothing for an id of no parameter. */
    std::optional<float> valueOf (const juce::String& parameterID) const override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    /** Loads the first audio file and switches the source to Sample; the position is not used. */
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    /** The position 0..1 across the plot under x. */
    float positionAt (float x) const;

    const std::vector<Trail>& getTrails() const noexcept { return trails; }
    /** The arc of a trail in the member path (empty when it has none). */
    const juce::Path& trailArc (const Trail& trail);

    /** A click in the empty state. */
    std::function<void()> onClick;
    /** A right click anywhere. */
    std::function<void()> onMenu;

private:
    /** What the last tick saw and repainted for: the heads (the markers a paint draws are
        these), the zone's edges, the mode, the sample and what the live peaks come from. */
    struct Shown
    {
        std::array<float, DisplayState::numHeads> heads {};
        float start = 0.0f, end = 0.0f, history = 0.0f;
        int writeIndex = 0;
        /** Changes when the heads, the live peaks, the sample's presence or the mode change. */
        double signature = 0.0;
        bool live = false, empty = true, valid = false;
        std::weak_ptr<ombrel::SampleData> sample;
    };

    /** The wave's plot, and where trails and their markers go in it. */
    struct Plot : rv::scope::Wave::Plot
    {
        /** The height the trails' arcs start and end at. */
        float arcY() const noexcept { return 9.0f * s; }
        /** How far an arc from xf to xt sinks at its middle. */
        float sink (float xf, float xt) const noexcept { return juce::jmin (std::abs (xt - xf) * 0.18f + 6.0f * s, 0.42f * height); }
        /** The vertical extent of a trail's marker. */
        float markerTop() const noexcept { return 7.0f * s; }
        float markerBottom() const noexcept { return y0 + height - 4.0f * s; }
    };

    Plot plot() const;
    static rv::scope::WaveSource makeSource (VantrelProcessor& processor, const Shown& shown);
    /** Reads what a tick compares: each display value once. */
    Shown readShown() const;
    /** Repaints what differs between the shown state and now, the trails' bounds before and
        after the tick included (before: the given list's). */
    void repaintChanges (const Shown& now, const std::vector<Trail>& before);
    /** The pixels a trail covers, empty when it lies outside the plot. */
    juce::Rectangle<int> trailBounds (const Trail& trail) const;
    /** The pixels of a marker at position p (none when p is negative). */
    juce::Rectangle<int> markerBounds (float p) const;
    /** The columns between zone edges at a and b (0..1) with their handles. */
    juce::Rectangle<int> edgeBounds (float a, float b) const;
    bool isLive() const;
    bool isEmpty() const;
    /** A trail's glow and core outlines as strokePath would make them, and their coverage,
        kept while the trail, unit, size and pixel scale they were made for stay the same. */
    struct TrailStroke
    {
        float from = -1.0f, to = -1.0f, unit = 0.0f, width = 0.0f, height = 0.0f, pixelScale = 0.0f;
        juce::uint32 lastPaint = 0;
        juce::Path glow, core;
        rv::scope::KeptShape glowFill, coreFill;
    };

    void paintTrails (juce::Graphics& g);
    /** The kept outlines of the trail for this paint, made again when none fits. */
    TrailStroke& strokeOf (const Trail& trail, float pixelScale);
    void paintEmptyState (juce::Graphics& g);

    std::vector<Trail> trails;
    std::vector<Trail> previousTrails;
    Shown shown;
    RepaintRegion region;
    VantrelProcessor& processor;
    const std::atomic<float>& sourceValue;
    const std::atomic<float>& historyValue;
    juce::RangedAudioParameter& startParameter;
    juce::RangedAudioParameter& endParameter;
    bool draggingZone = false;
    float grabOffset = 0.0f;
    float zoneLength = 1.0f;
    double lastSignature = -1.0;
    juce::Path arc;
    juce::Path iconWave;
    std::vector<TrailStroke> strokes;
    juce::uint32 paintCount = 0;
};
} // namespace vantrel
