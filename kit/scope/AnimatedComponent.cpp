/*
 * Drives a view's animation from two sources: display refreshes give ticks of the measured elapsed
 * time, and a repeating timer adds ticks of a fixed step once the refreshes stall.
 */
#include "kit/scope/AnimatedComponent.h"

#include <cmath>

namespace rv
{
namespace
{
constexpr double firstStep = 1.0 / 60.0;
constexpr double longestStep = 0.1;
constexpr double fallbackStep = 1.0 / 30.0;
constexpr double stallTime = 0.2;
constexpr int fallbackIntervalMs = 33;
} // namespace

double AnimatedComponent::systemClock()
{
    return juce::Time::getMillisecondCounterHiRes() * 0.001;
}

AnimatedComponent::AnimatedComponent() : AnimatedComponent (systemClock) {}

AnimatedComponent::AnimatedComponent (Clock clockToUse)
    : timeNow (std::move (clockToUse)), frameHook (this, [this] { frameArrived (timeNow()); })
{
    fallbackTimer.startTimer (fallbackIntervalMs);
}

AnimatedComponent::~AnimatedComponent()
{
    frameHook = juce::VBlankAttachment();
    fallbackTimer.stopTimer();
}

void AnimatedComponent::tick (double)
{
    repaint();
}

void AnimatedComponent::frameArrived (double t)
{
    // A lastFrameTime of 0 or less marks the first frame. After a pause from 5.0 to 5.7 s the step
    // is 0.1, not 0.7.
    const double dt = lastFrameTime <= 0.0 ? firstStep : juce::jlimit (0.0, longestStep, t - lastFrameTime);
    lastFrameTime = t;
    lastTickTime = timeNow();
    tick (std::isfinite (dt) ? dt : 0.0);
}

void AnimatedComponent::fallbackDue()
{
    // Fallback ticks leave lastTickTime alone, so they go on until a refresh arrives.
    if (timeNow() - lastTickTime > stallTime)
        tick (fallbackStep);
}
} // namespace rv
