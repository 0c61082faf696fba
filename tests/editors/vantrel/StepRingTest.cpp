// The step ring on a product processor: its step count, current step, gate memory, idle state,
// cached ring image and pixels. The tests write the display state themselves.
#include "ViewFixtures.h"

#include "tests/kit/Render.h"

#include "editors/vantrel/StepRing.h"
#include "kit/Fonts.h"

#include <gtest/gtest.h>

#include <cmath>

using kit_testing::Render;
using testsupport::setParam;
using vantrel::StepRing;

namespace
{
// Drives the ring by hand: a test stores values in the processor's display state, then ticks with
// a time step of its own, so the timings below are exact and need no waiting.
struct RingFixture : ::testing::Test
{
    RingFixture()
    {
        ring.scale = 1.0f;
        ring.setSize (164, 164); // centre 82, 82; R = 66
        processor.display.stepsPerBar.store (16.0);
    }

    /** A tick after the display shows the step at gate g and progress p. */
    void show (int step, float gate, float progress, double dt = 0.016)
    {
        // All three are stored before the tick, which then sees them as one change.
        processor.display.stepIndex.store (step);
        processor.display.gateLevel.store (gate);
        processor.display.stepProgress.store (progress);
        ring.tick (dt);
    }

    // The ring is built from the processor and the clock, so both are declared before it and
    // destroyed after it.
    vantrel::VantrelProcessor processor;
    viewtesting::ManualClock time;
    kit_testing::Counted<StepRing> ring { processor, time.clock() };
};

// A steps-per-bar value from the display and the number of segments the ring should show for it.
struct CountCase
{
    double stepsPerBar;
    int shown;
};

class RingCounts : public RingFixture, public ::testing::WithParamInterface<CountCase> {};

TEST_P (RingCounts, FoldTheStepsPerBarInto8To32)
{
    processor.display.stepsPerBar.store (GetParam().stepsPerBar);
    ring.tick (0.016);
    EXPECT_EQ (ring.getStepCount(), GetParam().shown);
}

// Small counts are doubled up to at least 8 and large ones halved down to at most 32: 4 gives 8,
// 48 gives 24, 33 gives 16. The value is made whole first: 2.5 becomes 2, 4, 8 and not 5, 10, and
// 16/3 becomes 5, then 10. Zero, negative, NaN, infinite and absurdly large values fall back to
// 16.
INSTANTIATE_TEST_SUITE_P (StepsPerBar, RingCounts,
                          ::testing::Values (CountCase { 16.0, 16 }, CountCase { 4.0, 8 }, CountCase { 48.0, 24 },
                                             CountCase { 16.0 / 3.0, 10 }, CountCase { 64.0, 32 }, CountCase { 0.0, 16 },
                                             CountCase { 33.0, 16 }, CountCase { -4.0, 16 }, CountCase { std::nan (""), 16 },
                                             CountCase { HUGE_VAL, 16 }, CountCase { 1.0e300, 16 }, CountCase { 2.5, 8 }));

// The trigger count and the clock's step index are both set, and the mode decides which one
// becomes the shown step.
struct RingStepCase
{
    bool manual;
    int triggers, index, shown;
};

class RingSteps : public RingFixture, public ::testing::WithParamInterface<RingStepCase> {};

TEST_P (RingSteps, FollowTheTriggersInManualModeAndTheClockElse)
{
    setParam (processor, "manual", GetParam().manual ? 1.0f : 0.0f);
    processor.display.triggerCount.store (GetParam().triggers);
    show (GetParam().index, 0.5f, 0.2f);
    EXPECT_EQ (ring.getCurrentStep(), GetParam().shown);
}

// Both sources wrap into the 16 steps: 21 triggers show step 5. Negative values wrap upwards, so
// -3 shows 13 and -1 shows 15, where a plain remainder would give a negative step.
INSTANTIATE_TEST_SUITE_P (Modes, RingSteps,
                          ::testing::Values (RingStepCase { true, 5, 2, 5 }, RingStepCase { false, 5, 2, 2 }, RingStepCase { true, 21, 2, 5 },
                                             RingStepCase { false, 0, -3, 13 }, RingStepCase { true, -1, 0, 15 }));

TEST_F (RingFixture, TheGateMemoryDecaysByEInOnePointSixSeconds)
{
    show (3, 1.0f, 0.0f);
    // Sixteen ticks of 0.1 s make the 1.6 s. The step moves on to 4 at the eighth tick and to 5 at
    // the last, so step 3 has to go on fading after it stops being current. The progress changes
    // at each tick, which keeps the display from counting as stopped.
    for (int i = 1; i <= 16; ++i)
        show (3 + i / 8, 0.0f, 0.01f * (float) i, 0.1);
    EXPECT_NEAR (ring.levelOf (3), std::exp (-1.0f), 1e-5);
    EXPECT_NEAR (ring.levelOf (4), 0.0f, 1e-6) << "a closed gate leaves no memory";
}

TEST_F (RingFixture, FallsIdleHalfASecondAfterTheValuesStop)
{
    show (0, 0.8f, 0.1f);
    show (1, 0.8f, 0.2f);
    ASSERT_TRUE (ring.isRunning());
    // 0.125 has an exact binary form, so four ticks add up to exactly 0.5 s and test the limit
    // itself; the fifth goes past it.
    for (int i = 0; i < 4; ++i)
        ring.tick (0.125);
    EXPECT_TRUE (ring.isRunning()) << "0.5 s is not yet idle";
    ring.tick (0.125);
    EXPECT_FALSE (ring.isRunning());
}

TEST_F (RingFixture, RepaintsOnceWhenItFallsIdle)
{
    if (! kit_testing::hasDisplay())
        GTEST_SKIP() << "needs an X display";
    kit_testing::DesktopWindow window (ring, { 1800, 1500, 164, 164 });
    // Painting only happens for a component on screen, and the window's first frames must be over
    // before repaints are counted.
    ASSERT_TRUE (viewtesting::waitForStillFrames (ring));
    show (0, 0.8f, 0.1f);
    show (1, 0.8f, 0.2f);
    // Delivers the repaints that the two changes asked for, so they aren't counted after the reset
    // below.
    testsupport::pumpMessages (40);
    ring.repaints = 0;
    // 0.3 s without a change is under the half second, so nothing is painted; the next tick makes
    // it 0.6 s and brings the one repaint that shows the idle look.
    ring.tick (0.3);
    testsupport::pumpMessages (40);
    EXPECT_EQ (ring.repaints, 0);
    ring.tick (0.3);
    testsupport::pumpMessages (40);
    EXPECT_EQ (ring.repaints, 1);
    // Further ticks while idle must not ask for another paint.
    for (int i = 0; i < 3; ++i)
        ring.tick (0.3);
    testsupport::pumpMessages (40);
    EXPECT_EQ (ring.repaints, 1);
    EXPECT_FALSE (ring.isRunning());
}

TEST_F (RingFixture, RebuildsItsImageOnlyForANewCountSizeOrPixelScale)
{
    // The image's pixels and how often the ring was painted into them: a repaint may reuse them.
    const auto picture = [this] { return std::pair (ring.getRingImage().getPixelData(), ring.getRingRedraws()); };
    Render::snapshot (ring, 1.0f);
    const auto first = picture();
    show (2, 0.5f, 0.3f);
    Render::snapshot (ring, 1.0f);
    EXPECT_EQ (picture(), first) << "a new step";

    // 12 lies within 8 to 32 and is shown as it is, so the count really changes from 16.
    processor.display.stepsPerBar.store (12.0);
    ring.tick (0.016);
    Render::snapshot (ring, 1.0f);
    const auto recounted = picture();
    EXPECT_NE (recounted, first);

    Render::snapshot (ring, 2.0f);
    const auto doubled = picture();
    EXPECT_NE (doubled, recounted);
    // 164 wide at two pixels per unit.
    EXPECT_EQ (ring.getRingImage().getWidth(), 328);
    Render::snapshot (ring, 2.0f);
    EXPECT_EQ (picture(), doubled);

    // The pixel scale stays at 2, so the new width alone has to cause the rebuild.
    ring.setSize (150, 164);
    Render::snapshot (ring, 2.0f);
    EXPECT_NE (picture(), doubled);
}

/** The pixel on radius r at angle a (0 up, clockwise) around the centre. */
juce::Colour onRing (const Render& render, float r, float a)
{
    // The cosine is subtracted because y grows downwards: angle 0 gives (82, 82 - r), the top, and
    // a quarter turn gives (82 + r, 82), the right.
    return render.at (82.0f + r * std::sin (a), 82.0f - r * std::cos (a));
}

TEST_F (RingFixture, SegmentsShowEveryFourthStepStronger)
{
    const auto render = Render::snapshot (ring, 2.0f);
    kit_testing::KeepIfFailed keep (render, "segments");
    const float theta = juce::MathConstants<float>::twoPi / 16.0f;
    // Step n covers the angles from n to n + 1 times theta, so 4 theta is a boundary and shows the
    // background with no segment on it.
    const auto gap = onRing (render, 66.0f, 4.0f * theta); // between steps 3 and 4
    // Samples the middle of a step and gives its red as a share of the way from the gap's red to
    // 230, which is roughly the opacity the segment was drawn with.
    const auto strength = [&] (int step) {
        const auto c = onRing (render, 66.0f, ((float) step + 0.5f) * theta);
        return ((float) c.getRed() - (float) gap.getRed()) / (230.0f - (float) gap.getRed());
    };
    // Steps 0 and 4 start a group of four and are drawn at about 0.36, the others at about 0.24.
    EXPECT_NEAR (strength (4), 0.36f, 0.04f);
    EXPECT_NEAR (strength (3), 0.24f, 0.04f);
    EXPECT_NEAR (strength (0), 0.36f, 0.06f);
}

TEST_F (RingFixture, TheCurrentStepWithAClosedGateIsOutlinedByTwoThinArcs)
{
    show (0, 1.0f, 0.1f);
    show (1, 1.0f, 0.2f);
    // The gate closes on the step under test, while the earlier changes keep the ring running.
    show (2, 0.0f, 0.3f);
    ASSERT_TRUE (ring.isRunning());
    const auto render = Render::snapshot (ring, 2.0f);
    kit_testing::KeepIfFailed keep (render, "closed");
    // The middle of step 2, at 56.25 degrees.
    const float a = 2.5f * juce::MathConstants<float>::twoPi / 16.0f;
    // The arcs lie 4 either side of the ring's radius of 66. The points 9 away, at 75 and 57, must
    // stay dark, which bounds how thick or blurred the arcs may be.
    EXPECT_GT (onRing (render, 70.0f, a).getGreen(), 100) << "R + 4";
    EXPECT_GT (onRing (render, 62.0f, a).getGreen(), 100) << "R - 4";
    EXPECT_LT (onRing (render, 75.0f, a).getGreen(), 60);
    EXPECT_LT (onRing (render, 57.0f, a).getGreen(), 60);
}

// The two centre lines expected in one state; the name labels the test and its saved picture.
struct TextCase
{
    const char* name;
    bool running;
    const char* number;
    const char* below;
};

class RingText : public RingFixture, public ::testing::WithParamInterface<TextCase> {};

TEST_P (RingText, ShowsTheCountAtRestAndTheStepWhileRunning)
{
    if (GetParam().running)
    {
        show (3, 0.8f, 0.1f);
        // Step 4 is shown as "5", since the display counts from one.
        show (4, 0.8f, 0.2f);
    }
    ASSERT_EQ (ring.isRunning(), GetParam().running);
    const auto render = Render::snapshot (ring, 2.0f);
    kit_testing::KeepIfFailed keep (render, GetParam().name);
    // Counts only light pixels as text, leaving out the dark background.
    const auto bright = [] (juce::Colour c) { return c.getRed() > 110; };
    // Lines in a box 1.3 R wide from (164 - 34) / 2 = 65: 20 high, then 14.
    const auto first = render.ink ({ 39.0f, 65.0f, 86.0f, 20.0f }, bright);
    const auto second = render.ink ({ 39.0f, 85.0f, 86.0f, 14.0f }, bright);
    const float numberWidth = rv::monoFont (16.0f, true).getStringWidthFloat (GetParam().number);
    const float belowWidth = rv::makeFont (rv::regularTypeface(), 10.5f, juce::Font::plain).getStringWidthFloat (GetParam().below);
    // The drawn ink is compared with the string's measured width. It may be a few pixels narrower,
    // because the measure includes the blank space beside the outer characters, but hardly wider.
    EXPECT_LE (first.bounds.getWidth(), numberWidth + 1.0f);
    EXPECT_GE (first.bounds.getWidth(), numberWidth - 5.0f);
    EXPECT_NEAR (first.bounds.getCentreX(), 82.0f, 2.0f);
    EXPECT_LE (second.bounds.getWidth(), belowWidth + 1.0f);
    EXPECT_GE (second.bounds.getWidth(), belowWidth - 4.0f);
    EXPECT_NEAR (second.bounds.getCentreX(), 82.0f, 2.0f);
}

// The name becomes part of the test's name, where googletest takes only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P (States, RingText,
                          ::testing::Values (TextCase { "idle", false, "16", "steps" }, TextCase { "running", true, "5", "of 16" }),
                          [] (const auto& p) { return std::string (p.param.name); });
} // namespace
