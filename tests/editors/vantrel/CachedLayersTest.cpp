// The views keep their static layers as images and their arcs as stroke outlines: a frame
// drawn over kept layers and outlines must equal the same frame of a fresh view, so nothing kept
// goes stale and nothing changes a pixel. (Trails are compared with a view that saw the same
// jumps, and the step ring's kept arc outlines with a ring that saw the same steps; the random
// shapes' history depends on what a view has seen, so it is left out.)
#include "ViewFixtures.h"

#include "tests/kit/Render.h"

#include "editors/vantrel/LfoScope.h"
#include "editors/vantrel/StepRing.h"
#include "editors/vantrel/ZoneWave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using kit_testing::Render;
using testsupport::setParam;

namespace
{
// Paints views that have already drawn against counterparts that have not, and demands identical
// pixels. CachedLayers changes the state between the kept view's frames and builds the fresh view
// afterwards. KeptTrails and KeptRingArcs run a second view in step with the first, because the
// picture depends on earlier ticks, and leave it unpainted until the end. TrailEnd instead
// compares a view holding one trail with a view holding none, late in the trail's life. Each
// change of processor state is followed by a tick before the next snapshot.
struct CacheCase
{
    const char* name;
    // Called twice for each device scale, with the same processor and clock, so both views must
    // come out with the same size and scale.
    std::function<std::unique_ptr<rv::AnimatedComponent> (vantrel::VantrelProcessor&, viewtesting::ManualClock&)> make;
    // The first sets up what the kept view draws and stores; the second makes the change that has
    // to show in its next frame.
    std::function<void (vantrel::VantrelProcessor&)> before, after;
};

class CachedLayers : public ::testing::TestWithParam<CacheCase> {};

TEST_P (CachedLayers, DrawTheFrameAFreshViewDraws)
{
    for (const float device : { 1.0f, 2.0f })
    {
        vantrel::VantrelProcessor processor;
        viewtesting::ManualClock time;
        GetParam().before (processor);
        auto kept = GetParam().make (processor, time);
        kept->tick (0.016);
        // Twice: a layer that held still since the previous frame goes into its image.
        Render::snapshot (*kept, device);
        // Without this second frame the layer might not be in its image yet, and the comparison
        // would miss a stale one.
        Render::snapshot (*kept, device);

        GetParam().after (processor);
        kept->tick (0.016);
        // Built after the change, so it has no layer from the earlier state and its frame serves
        // as the reference.
        auto fresh = GetParam().make (processor, time);
        fresh->tick (0.016);
        const auto keptFrame = Render::snapshot (*kept, device);
        // Declared before the check so that it is still in scope when the comparison fails.
        kit_testing::KeepIfFailed keep (keptFrame, "kept");
        EXPECT_EQ (keptFrame.difference (Render::snapshot (*fresh, device), 0).pixels, 0) << device;
    }
}

std::unique_ptr<rv::AnimatedComponent> zone (vantrel::VantrelProcessor& p, viewtesting::ManualClock& time)
{
    auto view = std::make_unique<vantrel::ZoneWave> (p, time.clock());
    view->scale = 1.0f;
    view->setSize (406, 60);
    return view;
}

// The scope is built with LFO number 1, while lfoAt writes index 0 of the display arrays; the
// cases pair these with the l1 parameters.
std::unique_ptr<rv::AnimatedComponent> scope (vantrel::VantrelProcessor& p, viewtesting::ManualClock& time)
{
    auto view = std::make_unique<vantrel::LfoScope> (p, 1, time.clock());
    view->scale = 1.0f;
    view->setSize (216, 48);
    return view;
}

void liveRing (vantrel::VantrelProcessor& p, float level)
{
    setParam (p, "source", 1.0f);
    // Fills the history with a sawtooth that repeats every 17 entries and peaks at 16/17 of the
    // level, about 0.47 for a level of 0.5. The uneven shape makes a shifted or outdated history
    // visible.
    for (int i = 0; i < vantrel::DisplayState::scopeSize; ++i)
        p.display.scopeHigh[(size_t) i].store (level * (float) (i % 17) / 17.0f);
    // The write index moves with the level too, to 500 for 0.5 and 900 for 0.9, so
    // liveHistoryMoves changes both the contents and the position.
    p.display.scopeWriteIndex.store ((int) (level * 1000.0f));
}

void lfoAt (vantrel::VantrelProcessor& p, float phase, float value)
{
    p.display.lfoPhase[0].store (phase);
    p.display.lfoValue[0].store (value);
}

INSTANTIATE_TEST_SUITE_P (
    Views, CachedLayers,
    ::testing::Values (
        CacheCase { "sampleReplaced", zone, [] (auto& p) { p.sampleHolder.publish (viewtesting::flatSample()); },
                    [] (auto& p) {
                        // Bin tops climb from 0 to 0.98 over 50 bins and start again, unlike the
                        // flat sample they replace.
                        p.sampleHolder.publish (viewtesting::sampleWithBins ([] (int i) { return ombrel::SampleData::Bin { -0.1f, (float) (i % 50) / 50.0f }; }));
                    } },
        CacheCase { "headsMove", zone, [] (auto& p) { p.sampleHolder.publish (viewtesting::flatSample()); },
                    [] (auto& p) { p.display.headPosition[2].store (0.4f); } },
        CacheCase { "fullBarsReachTheCorners", zone,
                    [] (auto& p) { p.sampleHolder.publish (viewtesting::sampleWithBins ([] (int) { return ombrel::SampleData::Bin { -1.0f, 1.0f }; })); },
                    [] (auto& p) { p.display.headPosition[2].store (0.4f); } },
        CacheCase { "liveHistoryMoves", zone, [] (auto& p) { liveRing (p, 0.5f); }, [] (auto& p) { liveRing (p, 0.9f); } },
        CacheCase { "zoneDragged", zone, [] (auto& p) { p.sampleHolder.publish (viewtesting::flatSample()); },
                    [] (auto& p) { setParam (p, "start", 40.0f); } },
        CacheCase { "cursorMoves", scope, [] (auto& p) { setParam (p, "l1depth", 50.0f); lfoAt (p, 0.1f, 0.2f); },
                    [] (auto& p) { lfoAt (p, 0.6f, -0.7f); } },
        CacheCase { "shapeChanges", scope, [] (auto& p) { setParam (p, "l1depth", 50.0f); },
                    [] (auto& p) { setParam (p, "l1shape", 3.0f); } },
        CacheCase { "depthGoes", scope, [] (auto& p) { setParam (p, "l1depth", 50.0f); }, [] (auto& p) { setParam (p, "l1depth", 0.0f); } }),
    [] (const auto& p) { return std::string (p.param.name); });

struct TrailCase
{
    const char* name;
    bool live;
    // The device scale of the kept view's first picture and that of the compared one; when they
    // differ, whatever was kept at the first scale no longer fits.
    float firstDevice, device;
    bool resized;
};

class KeptTrails : public ::testing::TestWithParam<TrailCase> {};

TEST_P (KeptTrails, DrawTheFrameOfAViewThatSawTheSameJumps)
{
    const auto& c = GetParam();
    // Each view has a processor of its own, so one view taking in its jumps cannot affect what the
    // other sees. Both must be given the same state and jumps throughout.
    vantrel::VantrelProcessor keptProcessor, freshProcessor;
    viewtesting::ManualClock time;
    for (auto* p : { &keptProcessor, &freshProcessor })
    {
        if (c.live)
            liveRing (*p, 0.5f);
        else
            p->sampleHolder.publish (viewtesting::flatSample());
    }
    const int head = c.live ? vantrel::VantrelProcessor::liveHead : 1;
    // Twelve jumps spread over the width, wrapped into 0 to 1. With an offset of 0.1 the first
    // goes from 0.1 to 0.15, the second from 0.47 to 0.76, and the third wraps to end at 0.37.
    const auto jumps = [head] (vantrel::VantrelProcessor& p, float offset) {
        for (int i = 0; i < 12; ++i)
            viewtesting::pushJump (p, head, std::fmod (offset + 0.37f * (float) i, 1.0f), std::fmod (offset + 0.61f * (float) i + 0.05f, 1.0f));
    };
    auto kept = zone (keptProcessor, time);
    auto fresh = zone (freshProcessor, time);

    jumps (keptProcessor, 0.1f);
    jumps (freshProcessor, 0.1f);
    kept->tick (0.016);
    fresh->tick (0.016);
    // The fresh view is left out here on purpose: having painted nothing before the final frame,
    // it has no picture of the older trails to reuse.
    Render::snapshot (*kept, c.firstDevice);

    jumps (keptProcessor, 0.55f);
    jumps (freshProcessor, 0.55f);
    // The longer tick ages the first batch while the second arrives, so the final frame mixes
    // trails that were drawn before with new ones.
    kept->tick (0.2);
    fresh->tick (0.2);
    if (c.resized)
    {
        // No tick follows the resize, so the snapshot itself has to cope with trails first drawn
        // at 406 x 60.
        kept->setSize (300, 90);
        fresh->setSize (300, 90);
    }
    const auto keptFrame = Render::snapshot (*kept, c.device);
    kit_testing::KeepIfFailed keep (keptFrame, "kept trails");
    // Guards against two views that agree because neither has a trail. The cast holds because
    // zone() builds a ZoneWave.
    ASSERT_FALSE (static_cast<vantrel::ZoneWave&> (*kept).getTrails().empty());
    EXPECT_EQ (keptFrame.difference (Render::snapshot (*fresh, c.device), 0).pixels, 0);
}

INSTANTIATE_TEST_SUITE_P (Views, KeptTrails,
                          ::testing::Values (TrailCase { "sample", false, 1.0f, 1.0f, false }, TrailCase { "sampleHiDpi", false, 2.0f, 2.0f, false },
                                             TrailCase { "liveShifting", true, 1.0f, 1.0f, false },
                                             TrailCase { "deviceScaleChanges", false, 1.0f, 2.0f, false },
                                             TrailCase { "resized", false, 1.0f, 1.0f, true }),
                          [] (const auto& p) { return std::string (p.param.name); });

struct EndCase
{
    const char* name;
    // The share of life left: 0.01 is a trail at 99 % of its life, 0.0005 one at 99.95 %.
    float v; // 1 - age / life
    bool drawn;
};

class TrailEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P (TrailEnd, DrawsUntilItsLastAlphaRoundsToZero)
{
    for (const float device : { 1.0f, 2.0f })
    {
        vantrel::VantrelProcessor withTrail, without;
        viewtesting::ManualClock time;
        withTrail.sampleHolder.publish (viewtesting::flatSample());
        // The same sample without the jump, so any differing pixel belongs to the trail.
        without.sampleHolder.publish (viewtesting::flatSample());
        viewtesting::pushJump (withTrail, 1, 0.2f, 0.7f);
        auto a = zone (withTrail, time), b = zone (without, time);
        const double age = (double) vantrel::ZoneWave::trailLife * (1.0 - (double) GetParam().v);
        a->tick (age);
        b->tick (age);
        // The trail must still be in the list even in the case expected to draw nothing; otherwise
        // that case would pass by removal instead of by fading.
        ASSERT_EQ (static_cast<vantrel::ZoneWave&> (*a).getTrails().size(), 1u);
        const int differing = Render::snapshot (*a, device).difference (Render::snapshot (*b, device), 0).pixels;
        EXPECT_EQ (differing > 0, GetParam().drawn) << device;
    }
}

INSTANTIATE_TEST_SUITE_P (Views, TrailEnd,
                          ::testing::Values (EndCase { "faintMarker", 0.01f, true }, EndCase { "lastMoment", 0.0005f, false }),
                          [] (const auto& p) { return std::string (p.param.name); });

struct RingCase
{
    const char* name;
    // Receives the processor, the kept ring and the fresh ring. A change to a ring's geometry has
    // to be made to both, or the pictures would differ for that reason alone.
    std::function<void (vantrel::VantrelProcessor&, vantrel::StepRing&, vantrel::StepRing&)> change;
    float firstDevice, device;
};

class KeptRingArcs : public ::testing::TestWithParam<RingCase> {};

TEST_P (KeptRingArcs, DrawTheFrameOfARingThatSawTheSameSteps)
{
    vantrel::VantrelProcessor processor;
    viewtesting::ManualClock time;
    // Both rings read one processor, and show ticks both after each change, so they go through the
    // same steps.
    vantrel::StepRing kept (processor, time.clock()), fresh (processor, time.clock());
    for (auto* ring : { &kept, &fresh })
    {
        ring->scale = 1.0f;
        ring->setSize (164, 164);
    }
    processor.display.stepsPerBar.store (16.0);
    // Lit steps, the current one with and without a gate, and the progress arc.
    const auto show = [&] (int step, float gate, float progress) {
        processor.display.stepIndex.store (step);
        processor.display.gateLevel.store (gate);
        processor.display.stepProgress.store (progress);
        kept.tick (0.016);
        fresh.tick (0.016);
    };
    for (int step = 0; step < 6; ++step)
    {
        // Steps 2 and 5 have no gate, the others 0.9, while progress grows from 0.3 to 0.8. This
        // gives the kept ring differing arcs to store as it paints each step.
        show (step, step % 3 == 2 ? 0.0f : 0.9f, 0.3f + 0.1f * (float) step);
        Render::snapshot (kept, GetParam().firstDevice);
    }
    GetParam().change (processor, kept, fresh);
    // Two more steps pass after the change without a picture. Both numbers stay below 12, so they
    // are still within the bar when stepStepCountChanges lowers it from 16.
    show (7, 0.8f, 0.6f);
    show (8, 0.0f, 0.2f);
    const auto keptFrame = Render::snapshot (kept, GetParam().device);
    kit_testing::KeepIfFailed keep (keptFrame, "kept ring arcs");
    EXPECT_EQ (keptFrame.difference (Render::snapshot (fresh, GetParam().device), 0).pixels, 0);
}

INSTANTIATE_TEST_SUITE_P (
    Views, KeptRingArcs,
    ::testing::Values (RingCase { "sameGeometry", [] (auto&, auto&, auto&) {}, 1.0f, 1.0f },
                       RingCase { "hiDpi", [] (auto&, auto&, auto&) {}, 2.0f, 2.0f },
                       RingCase { "deviceScaleChanges", [] (auto&, auto&, auto&) {}, 1.0f, 2.0f },
                       RingCase { "stepCountChanges", [] (auto& p, auto&, auto&) { p.display.stepsPerBar.store (12.0); }, 1.0f, 1.0f },
                       RingCase { "resized",
                                  [] (auto&, auto& a, auto& b) {
                                      a.setSize (120, 120);
                                      b.setSize (120, 120);
                                  },
                                  1.0f, 1.0f },
                       RingCase { "unitChanges",
                                  [] (auto&, auto& a, auto& b) {
                                      a.scale = 1.25f;
                                      b.scale = 1.25f;
                                  },
                                  1.0f, 1.0f }),
    [] (const auto& p) { return std::string (p.param.name); });
} // namespace
