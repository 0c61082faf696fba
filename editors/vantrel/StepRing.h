#pragma once

#include "editors/vantrel/RepaintRegion.h"
#include "engine/VantrelProcessor.h"
#include "kit/LayerCache.h"
#include "kit/scope/AnimatedComponent.h"
#include "kit/scope/KeptShape.h"

#include <array>
#include <tuple>

namespace vantrel
{
/** The bar's gate steps as a ring: a fading memory of the gate on each step, the current step,
    an inner arc for the progress through it and the step number in the centre. Repaints only
    when the display values change, and once when it falls idle, and then only the overlays
    that changed. Message thread only. */
class StepRing : public rv::AnimatedComponent
{
public:
    static constexpr int mostSteps = 32;

    explicit StepRing (VantrelProcessor& processorToShow);
    /** The same with the animation timed by the given clock (for tests). */
    StepRing (VantrelProcessor& processorToShow, Clock clockToUse);

    void tick (double dt) override;
    void paint (juce::Graphics& g) override;

    /** The steps on the ring for a steps-per-bar value: folded into 8..32, 16 when it cannot be. */
    static int stepsOnRing (double stepsPerBar);

    int getStepCount() const noexcept { return shown.stepCount; }
    int getCurrentStep() const noexcept { return shown.currentStep; }
    bool isRunning() const noexcept { return shown.running; }
    float levelOf (int step) const noexcept { return shown.levels[(size_t) juce::jlimit (0, mostSteps - 1, step)]; }
    /** The cached picture of the static ring (null before the first paint). */
    const juce::Image& getRingImage() const noexcept { return ring.getImage(); }
    /** How often the static ring was painted into its image. */
    int getRingRedraws() const noexcept { return ring.redraws; }

    /** The arc of step i at radius r around the centre, in the member path. */
    const juce::Path& stepArc (int step, float radius);

private:
    /** Everything the ring draws, as the last tick left it; a paint draws only this. */
    struct Shown
    {
        int stepCount = 16;      ///< N
        int currentStep = 0;     ///< 0..N - 1
        float progress = 0.0f;   ///< through the current step
        float gate = -1.0f;      ///< the gate level (-1: none seen yet, drawn as closed)
        bool running = false;    ///< the current step, its progress and number show
        std::array<float, mostSteps> levels {}; ///< each step's gate memory

        /** What step i's arcs show: its memory where lit, and whether (and how) it is the
            current step; equal when the arcs look alike. */
        std::tuple<float, bool, float> arcLook (int step) const;
        /** What the centre shows: the number and its line, and the progress arc. */
        std::tuple<bool, int, float, float> centreLook() const;
    };

    /** The outlines strokePath fills for a step's arcs, kept while the ring's geometry stays. */
    enum Outline
    {
        levelGlow,
        core,
        currentGlow,
        outerEdge,
        innerEdge,
        numOutlines
    };

    float unit() const;
    /** Repaints what differs between what was shown and what is: each step's arcs and the
        centre, or the whole view for another step count; then shows it. */
    void show (const Shown& now);
    /** The pixels of step i's overlay arcs. */
    juce::Rectangle<int> arcBounds (int step);
    /** The arc of step i of the step count at radius r around the centre, in the member path. */
    const juce::Path& stepArc (int step, int steps, float radius);
    /** The pixels of the progress arc and the centre text. */
    juce::Rectangle<int> centreBounds() const;
    /** The kept outline of a step, made on first use for this geometry. */
    const juce::Path& outline (int step, int steps, Outline kind, float radius, float s, float pixelScale);
    /** Fills the kept outline of a step in the colour. */
    void fillOutline (juce::Graphics& g, int step, int steps, Outline kind, float radius, float s, float pixelScale, juce::Colour colour);
    void paintRing (juce::Graphics& g, int steps, float width, float height, float s);

    VantrelProcessor& processor;
    const std::atomic<float>& manual;
    Shown shown;
    // The static ring, kept for its step count and unit.
    rv::LayerCache<std::pair<int, float>> ring { [this] { repaint(); }, false, rv::LayerCache<std::pair<int, float>>::Keep::atOnce };
    double idleTime = 0.0;
    RepaintRegion region;
    juce::Path arc;
    juce::Path progressOutline;
    std::array<std::array<juce::Path, numOutlines>, mostSteps> outlines;
    std::array<std::array<bool, numOutlines>, mostSteps> outlineMade {};
    std::array<std::array<rv::scope::KeptShape, numOutlines>, mostSteps> outlineFills;
    // steps, radius, unit, width, height, pixel scale the outlines were made for
    std::array<float, 6> outlineGeometry {};
};
} // namespace vantrel
