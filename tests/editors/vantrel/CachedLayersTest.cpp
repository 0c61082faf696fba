// The views keep their static layers as images and the zone's trails as stroke outlines: a frame
// drawn over kept layers and outlines must equal the same frame of a fresh view, so nothing kept
// goes stale and nothing changes a pixel. (Trails are compared with a view that saw the same
// jumps; the random shapes' history depends on what a view has seen, so it is left out.)
#include "ViewFixtures.h"

#include "tests/kit/Render.h"

#include "editors/vantrel/LfoScope.h"
#include "editors/vantrel/ZoneWave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using kit_testing::Render;
using testsupport::setParam;

namespace
{
struct CacheCase
{
    const char* name;
    std::function<std::unique_ptr<rv::AnimatedComponent> (vantrel::VantrelProcessor&, viewtesting::ManualClock&)> make;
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
        Render::snapshot (*kept, device);

        GetParam().after (processor);
        kept->tick (0.016);
        auto fresh = GetParam().make (processor, time);
        fresh->tick (0.016);
        const auto keptFrame = Render::snapshot (*kept, device);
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
    for (int i = 0; i < vantrel::DisplayState::scopeSize; ++i)
        p.display.scopeHigh[(size_t) i].store (level * (float) (i % 17) / 17.0f);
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
                        p.sampleHolder.publish (viewtesting::sampleWithBins ([] (int i) { return ombrel::SampleData::Bin { -0.1f, (float) (i % 50) / 50.0f }; }));
                    } },
        CacheCase { "headsMove", zone, [] (auto& p) { p.sampleHolder.publish (viewtesting::flatSample()); },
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
    float firstDevice, device;
    bool resized;
};

class KeptTrails : public ::testing::TestWithParam<TrailCase> {};

TEST_P (KeptTrails, DrawTheFrameOfAViewThatSawTheSameJumps)
{
    const auto& c = GetParam();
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
    Render::snapshot (*kept, c.firstDevice);

    jumps (keptProcessor, 0.55f);
    jumps (freshProcessor, 0.55f);
    kept->tick (0.2);
    fresh->tick (0.2);
    if (c.resized)
    {
        kept->setSize (300, 90);
        fresh->setSize (300, 90);
    }
    const auto keptFrame = Render::snapshot (*kept, c.device);
    kit_testing::KeepIfFailed keep (keptFrame, "kept trails");
    ASSERT_FALSE (static_cast<vantrel::ZoneWave&> (*kept).getTrails().empty());
    EXPECT_EQ (keptFrame.difference (Render::snapshot (*fresh, c.device), 0).pixels, 0);
}

INSTANTIATE_TEST_SUITE_P (Views, KeptTrails,
                          ::testing::Values (TrailCase { "sample", false, 1.0f, 1.0f, false }, TrailCase { "sampleHiDpi", false, 2.0f, 2.0f, false },
                                             TrailCase { "liveShifting", true, 1.0f, 1.0f, false },
                                             TrailCase { "deviceScaleChanges", false, 1.0f, 2.0f, false },
                                             TrailCase { "resized", false, 1.0f, 1.0f, true }),
                          [] (const auto& p) { return std::string (p.param.name); });
} // namespace
