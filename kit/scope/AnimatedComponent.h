#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace rv
{
/** The base of every view that moves by itself: tick is called once per display refresh with the
    time since the previous call; a 33 ms timer keeps it ticking when the refreshes stop (a hidden
    window, a host that throttles them, no window at all). Message thread only. */
class AnimatedComponent : public juce::Component
{
public:
    /** Seconds on a monotonic clock. */
    using Clock = std::function<double()>;

    /** JUCE's high-resolution millisecond counter in seconds. */
    static double systemClock();

    /** Ticks timed by the system clock. */
    AnimatedComponent();
    /** Ticks timed by the given clock (for tests). */
    explicit AnimatedComponent (Clock clockToUse);
    ~AnimatedComponent() override;

    /** Advances the animation by dt seconds (at most 0.1); the default repaints the view. */
    virtual void tick (double dt);

    /** The editor's layout unit for this view in pixels; 0 or less: the view derives one from
        its size. */
    float scale = 0.0f;

protected:
    /** What a display refresh at time t (seconds) does: a tick of the time since the last one,
        1/60 for the first, clamped to 0..0.1. */
    void frameArrived (double t);
    /** What the 33 ms timer does: a tick of 1/30 when no refresh ticked for over 0.2 s. */
    void fallbackDue();

private:
    struct FallbackTimer : juce::Timer
    {
        explicit FallbackTimer (AnimatedComponent& c) : owner (c) {}
        void timerCallback() override { owner.fallbackDue(); }
        AnimatedComponent& owner;
    };

    Clock timeNow;
    double lastFrameTime = 0.0;
    double lastTickTime = 0.0;
    FallbackTimer fallbackTimer { *this };
    // Declared after the timer, so it detaches first.
    juce::VBlankAttachment frameHook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnimatedComponent)
};
} // namespace rv
