// Where the animated views repaint: only what changed, and the picture that those partial repaints
// build up on screen is the one a full paint makes. The tests write the display state themselves.
#include "ViewFixtures.h"

#include "editors/vantrel/LfoScope.h"
#include "editors/vantrel/StepRing.h"
#include "editors/vantrel/ZoneWave.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using testsupport::setParam;
using viewtesting::pushJump;
using viewtesting::Screen;

namespace
{
//==============================================================================
struct ViewFixture : ::testing::Test
{
    // A fixture that overrides SetUp has to call this one first, as ZonePictures and ZoneRegions
    // do; otherwise its view has no sample to draw.
    void SetUp() override { processor.sampleHolder.publish (viewtesting::flatSample()); }

    // Declared ahead of the views that derived fixtures add, since those hold on to the processor
    // and the clock: bases are built first and destroyed last.
    vantrel::VantrelProcessor processor;
    viewtesting::ManualClock time;
};


// The float parameter is the device scale handed to the Screen. The view's own scale stays 1, so
// positions and sizes are the same in both runs.
struct ZonePictures : ViewFixture, ::testing::WithParamInterface<float>
{
    // Built with the fixture, before SetUp publishes the sample, so the sample reaches the view
    // through a later tick.
    vantrel::ZoneWave zone { processor, time.clock() };
    void SetUp() override
    {
        ViewFixture::SetUp();
        zone.scale = 1.0f;
        zone.setSize (406, 64);
    }
    // Writes the first two sample heads and leaves the other entries of the array as they were.
    void heads (float a, float b)
    {
        processor.display.headPosition[0].store (a);
        processor.display.headPosition[1].store (b);
    }
};

TEST_P (ZonePictures, WhatTheRepaintsBuildIsAFullPaint)
{
    // One Screen lasts for the whole test, so an area that some tick forgot to repaint stays stale
    // in it and fails a later comparison. A new Screen per frame would hide such leftovers.
    Screen screen (zone, GetParam());
    int step = 0;
    // The tick comes first because it takes the display state and asks for the repaints; the
    // comparison then shows them and checks the picture.
    const auto frame = [&] (double dt) {
        zone.tick (dt);
        return screen.matchesAFullPaint();
    };
    // A negative position stands for a head that is not there. The loop covers the sample heads 0
    // to 7; entry 8 belongs to the live head.
    for (int i = 0; i < 8; ++i)
        processor.display.headPosition[(size_t) i].store (-1.0f);
    heads (0.3f, 0.6f);
    ASSERT_TRUE (frame (0.016)) << "first frame";

    // Trails are born and fade while the heads move and the zone's edges are automated.
    pushJump (processor, 0, -1.0f, 0.3f);
    // This jump has a start inside the plot while the one before starts at -1, so trails with and
    // without an origin are both born in the next tick.
    pushJump (processor, 1, 0.2f, 0.6f);
    ASSERT_TRUE (frame (0.016)) << "trails born";
    // Twelve ticks of 0.1 s outlast the trails. The jump pushed at step 3 ages in the tick that
    // takes it, so by step 11 it has had nine ticks, 0.9 s, and is gone when the loop ends.
    for (step = 0; step < 12; ++step)
    {
        // Head 0 moves by 0.02 a step, from 0.3 to 0.52, while head 1 rests at 0.6; a moving and a
        // still marker share the picture with the fading trails.
        heads (0.3f + 0.02f * (float) step, 0.6f);
        if (step == 3)
            pushJump (processor, 2, 0.9f, 0.45f);
        if (step == 5)
        {
            // Both edges move between the same two ticks, so one frame has to cover the old and
            // the new place of each.
            setParam (processor, "start", 12.0f);
            setParam (processor, "end", 71.0f);
        }
        ASSERT_TRUE (frame (0.1)) << "fading, step " << step;
    }
    ASSERT_TRUE (zone.getTrails().empty());
    ASSERT_TRUE (frame (0.1)) << "all trails gone";

    // The sample goes and comes back, once between a tick and the frame that shows it.
    processor.sampleHolder.publish (nullptr);
    ASSERT_TRUE (frame (0.016)) << "sample gone";
    // The bins' upper values cycle through 0, 1/7 up to 6/7, a shape unlike the earlier sample's,
    // so pixels left over from that one would show.
    processor.sampleHolder.publish (viewtesting::sampleWithBins ([] (int i) { return ombrel::SampleData::Bin { -0.1f, (float) (i % 7) / 7.0f }; }));
    ASSERT_TRUE (frame (0.016)) << "another sample";
    heads (0.5f, 0.55f);
    // The tick takes the state with the sample still there, and the sample is gone by the time
    // present() paints. That frame is not compared; the one after it must have put the picture
    // right.
    zone.tick (0.016);
    processor.sampleHolder.publish (nullptr);
    screen.present();
    ASSERT_TRUE (frame (0.016)) << "the frame after a sample went between a tick and its paint";
    processor.sampleHolder.publish (viewtesting::flatSample());
    ASSERT_TRUE (frame (0.016)) << "and came back";

    // Live mode: the history scrolls and the live head's trails move left.
    setParam (processor, "source", 1.0f);
    // The write index is one past the newest entry, so step 0 fills entry 0 and stores index 1.
    // The entry is written before the index that makes it part of the history.
    for (step = 0; step < 6; ++step)
    {
        auto& d = processor.display;
        d.scopeHigh[(size_t) step].store (0.6f);
        d.scopeWriteIndex.store (step + 1);
        d.headPosition[8].store (0.2f + 0.1f * (float) step);
        pushJump (processor, 8, 0.7f, 0.2f + 0.1f * (float) step);
        ASSERT_TRUE (frame (0.05)) << "live, step " << step;
    }
}

// Many trails born in one tick are the hard case for the repaint areas: they overlap, and the list
// is cut to 48 before the first picture.
TEST_P (ZonePictures, AFullQueueAtTheFirstTickIsPaintedWhole)
{
    Screen screen (zone, GetParam());
    // Taking i % 8 keeps to heads 0 to 7, whose jumps count in Sample mode; a jump of head 8 would
    // be dropped there and the count of 48 would rest on fewer candidates.
    for (int i = 0; i < 255; ++i)
        pushJump (processor, i % 8, (float) (i % 5) / 5.0f, (float) i / 255.0f);
    zone.tick (0.016);
    ASSERT_EQ (zone.getTrails().size(), 48u);
    EXPECT_TRUE (screen.matchesAFullPaint());
    // The trails are about 0.32 s old after this tick, well short of their 0.9 s end, so the
    // second picture checks fading and not removal.
    zone.tick (0.3);
    EXPECT_TRUE (screen.matchesAFullPaint());
}

INSTANTIATE_TEST_SUITE_P (DeviceScales, ZonePictures, ::testing::Values (1.0f, 2.0f));

//==============================================================================
struct RingPictures : ViewFixture, ::testing::WithParamInterface<float>
{
    vantrel::StepRing ring { processor, time.clock() };
};

TEST_P (RingPictures, WhatTheRepaintsBuildIsAFullPaint)
{
    ring.scale = 1.0f;
    ring.setSize (164, 164);
    Screen screen (ring, GetParam());
    auto& d = processor.display;
    d.stepsPerBar.store (16.0);
    // A step of the ring lasts three ticks, with progress 0, 1/3 and 2/3. After the bar shrinks to
    // 12 steps at tick 30, the index reaches 12 at tick 36 and so passes the end of the shorter
    // bar.
    for (int step = 0; step < 40; ++step)
    {
        d.stepIndex.store (step / 3);
        d.stepProgress.store ((float) (step % 3) / 3.0f);
        // The gate closes on ticks 0, 7, 14 and so on. Seven and three share no factor, so the
        // closings fall on different progress values.
        d.gateLevel.store (step % 7 == 0 ? 0.0f : 0.9f);
        if (step == 30)
            d.stepsPerBar.store (12.0);
        // The inner parentheses make this one macro argument; the comma operator then runs the
        // tick before the comparison.
        ASSERT_TRUE ((ring.tick (0.05), screen.matchesAFullPaint())) << "step " << step;
    }
    // The state no longer changes for 1.2 s. The frames in which the ring comes to rest are
    // compared too, and by the end it must have stopped running.
    for (int idle = 0; idle < 12; ++idle)
        ASSERT_TRUE ((ring.tick (0.1), screen.matchesAFullPaint())) << "falling idle, " << idle;
    ASSERT_FALSE (ring.isRunning());
}

INSTANTIATE_TEST_SUITE_P (DeviceScales, RingPictures, ::testing::Values (1.0f, 2.0f));

//==============================================================================
struct ScopeCase
{
    const char* name;
    float shape;
    float depth;
};

struct ScopePictures : ViewFixture, ::testing::WithParamInterface<std::tuple<ScopeCase, float>>
{
    // LFO numbers count from 1 and the display arrays from 0, so scope 1 follows lfoPhase[0] and
    // lfoValue[0].
    vantrel::LfoScope scope { processor, 1, time.clock() };
};

TEST_P (ScopePictures, WhatTheRepaintsBuildIsAFullPaint)
{
    const auto& [c, deviceScale] = GetParam();
    setParam (processor, "l1shape", c.shape);
    setParam (processor, "l1depth", c.depth);
    scope.scale = 1.0f;
    scope.setSize (180, 48);
    Screen screen (scope, deviceScale);
    auto& d = processor.display;
    // The phase starts at 0.5 and advances by 0.07: step 7 gives 0.99 and step 8 gives 0.06, the
    // first of four wraps in the 60 ticks.
    for (int step = 0; step < 60; ++step)
    {
        // Across a wrap of the phase, with the value held in steps.
        d.lfoPhase[0].store (std::fmod (0.07f * (float) step + 0.5f, 1.0f));
        // The value goes through -0.8, -0.4, 0, 0.4 and 0.8 and stays on each for four ticks, so
        // the phase moves both with and without a change of value.
        d.lfoValue[0].store ((float) ((step / 4) % 5) / 2.5f - 0.8f);
        ASSERT_TRUE ((scope.tick (1.0 / 60.0), screen.matchesAFullPaint())) << "step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P (Shapes, ScopePictures,
                          ::testing::Combine (::testing::Values (ScopeCase { "sine", 0.0f, 100.0f }, ScopeCase { "sampleAndHold", 6.0f, 100.0f },
                                                                 ScopeCase { "smoothRandomAtDepth0", 7.0f, 0.0f }),
                                              ::testing::Values (1.0f, 2.0f)),
                          [] (const auto& p) {
                              // GoogleTest wants unique names of letters and digits, so the scale
                              // becomes a suffix, as in sineScale1 and sineScale2.
                              return std::string (std::get<0> (p.param).name) + (std::get<1> (p.param) > 1.0f ? "Scale2" : "Scale1");
                          });

//==============================================================================
struct ZoneRegions : ViewFixture
{
    // The Counted wrapper records the areas the view asks to repaint, which tickArea reads.
    kit_testing::Counted<vantrel::ZoneWave> zone { processor, time.clock() };

    void SetUp() override
    {
        ViewFixture::SetUp();
        zone.scale = 1.0f;
        zone.setSize (406, 64); // plot from x 3, 400 wide
        zone.setVisible (true);
        // Clears the live head's entry 8 as well, so that the single visible head is number 0 at
        // 0.5.
        for (int i = 0; i < 9; ++i)
            processor.display.headPosition[(size_t) i].store (-1.0f);
        processor.display.headPosition[0].store (0.5f);
        // This tick takes the sample, the size and the heads. Without it the first tickArea of a
        // test would report those as well as the change under test.
        zone.tick (0.016);
    }

    /** The repaints of one tick: their union, or empty when none; without the top-right pixel
        a partial repaint asks for too (it keeps the clip's right edge at the view's). */
    juce::Rectangle<int> tickArea (double dt = 0.016)
    {
        // Drops the areas of earlier ticks, so the result belongs to this tick alone.
        zone.repaintAreas.clear();
        zone.tick (dt);
        juce::Rectangle<int> all;
        // The union also spans the gap between separate areas, so an upper limit on it is a limit
        // on each of them, while a column inside it may lie between two.
        for (const auto& r : zone.repaintAreas)
            if (r != juce::Rectangle<int> (zone.getWidth() - 1, 0, 1, 1))
                all = all.isEmpty() ? r : all.getUnion (r);
        return all;
    }

    // Maps a position to its column in the plot: 0.5 gives 3 + 200 = 203, and 1.0 gives 403.
    static int xAt (float p) { return 3 + juce::roundToInt (p * 400.0f); }
};

TEST_F (ZoneRegions, AStillViewRepaintsNothing)
{
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE (tickArea().isEmpty()) << "tick " << i;
}

TEST_F (ZoneRegions, AFadingTrailRepaintsItsBoundsOnly)
{
    // The trail runs from x 83 to x 163. The unmeasured tick after this takes the jump, so the
    // loop sees fading and not birth.
    pushJump (processor, 1, 0.2f, 0.4f);
    tickArea();
    for (int i = 0; i < 5; ++i)
    {
        // The left side must lie from 77 to 83 and the right side from 165 to 169: wide enough for
        // the arc and its marker, and no more than 6 pixels beyond the ends.
        const auto area = tickArea (0.1);
        ASSERT_FALSE (area.isEmpty());
        EXPECT_LE (xAt (0.2f) - 6, area.getX());
        EXPECT_GE (xAt (0.4f) + 6, area.getRight());
        EXPECT_GE (xAt (0.2f), area.getX()) << "the arc's start";
        EXPECT_LE (xAt (0.4f) + 2, area.getRight()) << "the marker";
        EXPECT_LT (area.getBottom(), zone.getHeight()) << "the marker stops short of the bottom";
    }
    // Its last frame is cleared when it goes, and then nothing is repainted.
    EXPECT_FALSE (tickArea (0.5).isEmpty());
    EXPECT_TRUE (zone.getTrails().empty());
    EXPECT_TRUE (tickArea().isEmpty());
}

// The change is applied after SetUp's tick. The covered positions set the least that must be
// repainted, from and to the most, give or take 6 pixels.
struct MoveCase
{
    const char* name;
    std::function<void (vantrel::VantrelProcessor&)> change;
    std::vector<float> covered; // positions 0..1 whose column is repainted
    float from, to;             // the repainted columns lie within
};

class ZoneMoves : public ZoneRegions, public ::testing::WithParamInterface<MoveCase> {};

TEST_P (ZoneMoves, RepaintOnlyTheColumnsThatChanged)
{
    GetParam().change (processor);
    const auto area = tickArea();
    for (const float p : GetParam().covered)
        EXPECT_TRUE (area.getX() <= xAt (p) && xAt (p) < area.getRight()) << p;
    // For aHeadMoves the limits are 203 - 6 = 197 and 243 + 6 = 249, so both the old and the new
    // column fit and the rest of the plot is left alone.
    EXPECT_LE (xAt (GetParam().from) - 6, area.getX());
    EXPECT_GE (xAt (GetParam().to) + 6, area.getRight());
}

INSTANTIATE_TEST_SUITE_P (
    Changes, ZoneMoves,
    ::testing::Values (MoveCase { "aHeadMoves", [] (vantrel::VantrelProcessor& p) { p.display.headPosition[0].store (0.6f); }, { 0.5f, 0.6f }, 0.5f, 0.6f },
                       MoveCase { "aHeadAppears", [] (vantrel::VantrelProcessor& p) { p.display.headPosition[3].store (0.1f); }, { 0.1f }, 0.1f, 0.1f },
                       MoveCase { "theEndMovesWithAHead",
                                  [] (vantrel::VantrelProcessor& p) {
                                      // The parameter is in percent, so 80 puts the edge at 0.8.
                                      // The strip from there to 1.0 changes its look, hence 0.9
                                      // among the covered positions.
                                      setParam (p, "end", 80.0f);
                                      p.display.headPosition[0].store (0.6f);
                                  },
                                  { 0.5f, 0.6f, 0.8f, 0.9f, 1.0f },
                                  0.5f,
                                  1.0f }),
    [] (const auto& p) { return std::string (p.param.name); });

// The steps build on each other: each tickArea consumes one change, so the next one measures its
// own.
TEST_F (ZoneRegions, NewPeaksASampleGoingOrAnotherModeRepaintTheWholeView)
{
    const auto whole = zone.getLocalBounds();
    processor.sampleHolder.publish (nullptr);
    EXPECT_EQ (tickArea(), whole) << "the sample went";
    processor.sampleHolder.publish (viewtesting::flatSample());
    EXPECT_EQ (tickArea(), whole) << "a sample came";
    setParam (processor, "source", 1.0f);
    EXPECT_EQ (tickArea(), whole) << "live mode";
    // Entry 4 is filled before the index moves to 5, which makes it the newest entry of the
    // history.
    processor.display.scopeHigh[4].store (0.5f);
    processor.display.scopeWriteIndex.store (5);
    EXPECT_EQ (tickArea(), whole) << "the live history moved on";
}

//==============================================================================
TEST_F (ViewFixture, TheStepRingRepaintsItsOverlaysNotItsCorners)
{
    kit_testing::Counted<vantrel::StepRing> ring { processor, time.clock() };
    ring.scale = 1.0f;
    ring.setSize (164, 164);
    ring.setVisible (true);
    auto& d = processor.display;
    d.stepsPerBar.store (16.0);
    d.gateLevel.store (0.9f);
    ring.tick (0.016);
    // A second tick with another step settles the ring before the areas are cleared, so what is
    // measured below comes from the progress alone.
    d.stepIndex.store (1);
    ring.tick (0.016);
    ring.repaintAreas.clear();
    d.stepProgress.store (0.5f);
    ring.tick (0.016);
    ASSERT_FALSE (ring.repaintAreas.empty());
    // The points lie 2 pixels in from each corner of the 164 pixel square (163 - 2 = 161). A
    // repaint of the full bounds would contain all four.
    for (const auto& area : ring.repaintAreas)
        for (const auto corner : { juce::Point<int> (2, 2), juce::Point<int> (161, 2), juce::Point<int> (2, 161), juce::Point<int> (161, 161) })
            EXPECT_FALSE (area.contains (corner)) << area.toString();

    ring.repaintAreas.clear();
    ring.tick (0.016);
    EXPECT_TRUE (ring.repaintAreas.empty()) << "nothing changed";
}

TEST_F (ViewFixture, AnLfoScopeRepaintsFromTheCursorOfATableShapeOn)
{
    setParam (processor, "l1depth", 100.0f);
    kit_testing::Counted<vantrel::LfoScope> scope { processor, 1, time.clock() };
    scope.scale = 1.0f;
    scope.setSize (180, 48);
    scope.setVisible (true);
    // The first tick puts the cursor at this phase and its areas are dropped; the move to 0.3 is
    // what gets measured.
    processor.display.lfoPhase[0].store (0.25f);
    scope.tick (0.016);
    scope.repaintAreas.clear();
    processor.display.lfoPhase[0].store (0.3f);
    scope.tick (0.016);
    // With no areas the loop below would pass without checking anything.
    ASSERT_FALSE (scope.repaintAreas.empty());
    // The plot is 164 wide from x 8: the cursor moved from x 49 to 57; what lies left of it stays.
    for (const auto& area : scope.repaintAreas)
        EXPECT_GE (area.getX(), 49 - 8) << area.toString();
}
} // namespace
