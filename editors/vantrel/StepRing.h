#pragma once

#include "engine/VantrelProcessor.h"
#include "kit/scope/AnimatedComponent.h"

#include <array>

namespace vantrel
{
/** The bar's gate steps as a ring: a fading memory of the gate on each step, the current step,
    an inner arc for the progress through it and the step number in the centre. Repaints only
    when the display values change, and once when it falls idle. Message thread only. */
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

    int getStepCount() const noexcept { return stepCount; }
    int getCurrentStep() const noexcept { return currentStep; }
    bool isRunning() const noexcept { return running; }
    float levelOf (int step) const noexcept { return levels[(size_t) juce::jlimit (0, mostSteps - 1, step)]; }
    /** The cached picture of the static ring (null before the first paint). */
    const juce::Image& getRingImage() const noexcept { return ringImage; }

    /** The arc of step i at radius r around the centre, in the member path. */
    const juce::Path& stepArc (int step, float radius);

private:
    float unit() const;
    void paintRingImage (float width, float height, float s);

    VantrelProcessor& processor;
    const std::atomic<float>& manual;
    std::array<float, mostSteps> levels {};
    juce::Image ringImage;
    int stepCount = 16;
    int currentStep = 0;
    int imageStepCount = -1;
    float lastProgress = 0.0f;
    float lastGate = -1.0f;
    bool running = false;
    double idleTime = 0.0;
    juce::Path arc;
};
} // namespace vantrel
