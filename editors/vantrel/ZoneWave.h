#pragma once

#include "engine/VantrelProcessor.h"
#include "kit/layout/ParameterView.h"
#include "kit/scope/Wave.h"

#include <functional>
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
    /** Takes the waiting jumps as trails, ages them and repaints when anything visible changed. */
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
    static rv::scope::WaveSource makeSource (VantrelProcessor& processor);
    bool isLive() const;
    bool isEmpty() const;
    void paintTrails (juce::Graphics& g);
    void paintEmptyState (juce::Graphics& g);

    std::vector<Trail> trails;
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
};
} // namespace vantrel
