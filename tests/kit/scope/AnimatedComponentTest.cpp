// The animation base: its step from display refreshes, its fallback timer and its rate on a
// real window.
#include "tests/kit/DesktopWindow.h"
#include "tests/kit/PaintCounting.h"

#include "kit/scope/AnimatedComponent.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct Probe : kit_testing::Counted<rv::AnimatedComponent>
{
    explicit Probe (double& now) : Counted ([&now] { return now; }) {}

    void tick (double dt) override
    {
        steps.push_back (dt);
        Counted::tick (dt);
    }

    using rv::AnimatedComponent::fallbackDue;
    using rv::AnimatedComponent::frameArrived;

    std::vector<double> steps;
};

struct FrameCase
{
    const char* name;
    std::vector<double> stamps;
    double lastStep;
};

class FrameSteps : public ::testing::TestWithParam<FrameCase> {};

TEST_P (FrameSteps, AreTheTimeSinceThePreviousFrameWithinLimits)
{
    double now = 50.0;
    Probe probe (now);
    for (const double t : GetParam().stamps)
    {
        now = t;
        probe.frameArrived (t);
    }
    ASSERT_EQ (probe.steps.size(), GetParam().stamps.size());
    EXPECT_NEAR (probe.steps.back(), GetParam().lastStep, 1e-12);
}

INSTANTIATE_TEST_SUITE_P (Stamps, FrameSteps,
                          ::testing::Values (FrameCase { "first", { 1.0 }, 1.0 / 60.0 },
                                             FrameCase { "regular", { 1.0, 1.016 }, 0.016 },
                                             FrameCase { "halfSecondGap", { 1.0, 1.5 }, 0.1 },
                                             FrameCase { "earlierStamp", { 1.0, 0.9 }, 0.0 }),
                          [] (const auto& p) { return std::string (p.param.name); });

TEST (AnimatedFallback, StaysSilentWhileFramesArriveThenTicksAtAFixedStep)
{
    double now = 10.0;
    Probe probe (now);
    const int framesEnd = 1000; // ms
    int lastFrame = 0;
    for (int ms = 0; ms <= framesEnd; ++ms)
    {
        now = 10.0 + ms * 0.001;
        if (ms % 16 == 0)
        {
            probe.frameArrived (now);
            lastFrame = ms;
        }
        if (ms % 33 == 0)
            probe.fallbackDue();
    }
    const auto frameTicks = probe.steps.size();
    EXPECT_EQ (frameTicks, (size_t) (framesEnd / 16 + 1)) << "the timer ticked while frames arrived";

    std::vector<int> fallbackTimes;
    for (int ms = framesEnd + 1; ms <= framesEnd + 600; ++ms)
    {
        now = 10.0 + ms * 0.001;
        if (ms % 33 != 0)
            continue;
        const auto before = probe.steps.size();
        probe.fallbackDue();
        if (probe.steps.size() > before)
        {
            fallbackTimes.push_back (ms);
            EXPECT_DOUBLE_EQ (probe.steps.back(), 1.0 / 30.0);
        }
    }
    ASSERT_FALSE (fallbackTimes.empty());
    EXPECT_GT (fallbackTimes.front() - lastFrame, 200);
    EXPECT_LE (fallbackTimes.front() - lastFrame, 200 + 33);
    for (size_t i = 1; i < fallbackTimes.size(); ++i)
        EXPECT_EQ (fallbackTimes[i] - fallbackTimes[i - 1], 33);

    // The next frame after the pause gives a capped step.
    probe.frameArrived (now);
    EXPECT_DOUBLE_EQ (probe.steps.back(), 0.1);
}

TEST (AnimatedFallback, ItsOwnTimerTicksAView33MsApartFromItsConstructionWhileNoDisplayRefreshes)
{
    // Never shown, so no display refresh reaches it; its clock stands still, far from the 0 of the
    // last refresh.
    double now = 100.0;
    kit_testing::Counted<rv::AnimatedComponent> view ([&now] { return now; });
    // A 33 ms timer of the test's, started with the view: the view's ticks keep step with it.
    testsupport::TickCounter reference (33);
    ASSERT_TRUE (reference.waitFor (45, 10000));
    EXPECT_NEAR (view.ticks, reference.ticks, 2) << "a tick every 33 ms from the start, no call needed";
    EXPECT_DOUBLE_EQ (view.lastStep, 1.0 / 30.0);
}

TEST (AnimatedWindow, AShownViewTicksAtTheDisplayRateAndRepaints)
{
    if (! kit_testing::hasDisplay())
        GTEST_SKIP() << "needs an X display";

    kit_testing::Counted<rv::AnimatedComponent> view;
    kit_testing::DesktopWindow window (view, { 40, 40, 120, 60 });
    view.ticks = 0;
    view.paints = 0;
    testsupport::pumpMessages (1000);

    // Xvfb reports no refresh rate: JUCE's vertical blank is a 100 Hz timer there.
    EXPECT_GT (view.ticks, 70);
    EXPECT_LT (view.ticks, 130);
    EXPECT_LT (view.lastStep, 0.03) << "a frame step, not the fallback's 1/30";
    EXPECT_GT (view.paints, 10) << "the default tick repaints";
}
} // namespace
