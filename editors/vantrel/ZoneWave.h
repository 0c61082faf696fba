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

    /** Draws what the last tick (or drag) took, never the processor's values of now. */
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    /** Takes the waiting jumps as trails and ages them, then takes what the view shows now and
        repaints what differs from what it showed: the trails' bounds, the markers and zone edges
        that moved, or the whole view for other peaks, another sample, the empty or loading state
        or the other mode. */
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
    /** Everything the view draws besides its trails, taken at once; a paint draws only this.
        Two values a user can tell apart never compare equal (field by field, below). */
    struct Shown
    {
        bool taken = false;   ///< a tick or a drag took it (before that a paint takes its own)
        bool live = false;    ///< the live history, not the sample
        bool empty = true;    ///< Sample mode without a sample: the invitation instead
        bool loading = false; ///< the invitation reads "Loading..." (drawn only when empty)
        /** Sample mode: the sample whose overview is drawn (held, so no other has its address). */
        std::shared_ptr<const ombrel::SampleData> sample;
        /** Live mode: the magnitudes of the ring entries the history spans, oldest first. */
        int liveEntries = 0;
        std::array<float, DisplayState::scopeSize> livePeaks {};
        /** The zone's edges, normalised. */
        float start = 0.0f, end = 0.0f;
        /** The markers: each head of the mode that has a position, else -1. */
        std::array<float, DisplayState::numHeads> heads {};

        /** The wave itself (its peaks) differs. */
        bool sameWave (const Shown& other) const;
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
    /** The wave's peaks and markers from what the view shows; its range from the parameters
        (the handles follow the pointer from the edges of now). */
    static rv::scope::WaveSource makeSource (VantrelProcessor& processor, const Shown& shown);
    /** What the view would show now: each value read once. */
    void take (Shown& now) const;
    /** Takes what the view shows now, repaints what differs from what it showed (with the
        trails' bounds before and after, when given) and keeps it. */
    void update (const std::vector<Trail>* trailsBefore);
    /** The pixels a trail covers, empty when it lies outside the plot. */
    juce::Rectangle<int> trailBounds (const Trail& trail) const;
    /** The pixels of a marker at position p (none when p is negative). */
    juce::Rectangle<int> markerBounds (float p) const;
    /** The columns between zone edges at a and b (0..1) with their handles. */
    juce::Rectangle<int> edgeBounds (float a, float b) const;
    bool isLive() const;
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
    Shown shown, next;
    RepaintRegion region;
    VantrelProcessor& processor;
    const std::atomic<float>& sourceValue;
    const std::atomic<float>& historyValue;
    juce::RangedAudioParameter& startParameter;
    juce::RangedAudioParameter& endParameter;
    bool draggingZone = false;
    float grabOffset = 0.0f;
    float zoneLength = 1.0f;
    juce::Path arc;
    juce::Path iconWave;
    std::vector<TrailStroke> strokes;
    juce::uint32 paintCount = 0;
};
} // namespace vantrel
