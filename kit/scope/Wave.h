#pragma once

#include "kit/scope/AnimatedComponent.h"
#include "kit/scope/WaveSource.h"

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
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    /** The unit: scale when above 0, else height / 48. */
    float unit() const;

    /** The bars of lane k of lanes, from the peaks callback, in the member list (rebuilt). */
    const juce::RectangleList<float>& laneBars (int lane, int lanes);

    /** Fills the member list of markers from the callback. */
    const std::vector<float>& currentMarkers();

    WaveSource source;
    juce::Colour colour { 0xFFC9A0D8u };

protected:
    /** The background, lanes, markers and range. */
    void paintWave (juce::Graphics& g);

    int dragHandle = -1;

private:
    bool rangeShown() const;

    std::vector<float> peakBuffer;
    std::vector<float> markerBuffer;
    juce::RectangleList<float> bars;
};
} // namespace rv::scope
