// The views' frames allocate nothing once warm: ticks, the source's callbacks and the geometry
// the painters draw (paths and rectangle lists are members that are cleared). Painting itself is
// not counted: JUCE's software renderer allocates edge and gradient tables there.
#include "tests/support/AllocationCounter.h"
#include "tests/support/ParameterEdits.h"

#include "editors/vantrel/LfoScope.h"
#include "editors/vantrel/StepRing.h"
#include "editors/vantrel/ZoneWave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace testsupport::allocation;

namespace
{
struct Views
{
    explicit Views (vantrel::VantrelProcessor& p) : zone (p), steps (p), scope1 (p, 1), scope2 (p, 2)
    {
        zone.setSize (756, 164);
        steps.setSize (164, 164);
        scope1.setSize (200, 48);
        scope2.setSize (200, 48);
        for (rv::AnimatedComponent* v : { (rv::AnimatedComponent*) &zone, (rv::AnimatedComponent*) &steps,
                                          (rv::AnimatedComponent*) &scope1, (rv::AnimatedComponent*) &scope2 })
            v->scale = 1.0f;
        peaks.resize (4096);
    }

    /** One frame without paint: the ticks, then what the painters would ask for. */
    void frame (double dt)
    {
        zone.tick (dt);
        steps.tick (dt);
        scope1.tick (dt);
        scope2.tick (dt);

        zone.source.peaks (0, peaks.data(), 752);
        zone.laneBars (0, 1);
        zone.currentMarkers();
        zone.source.range();
        for (const auto& trail : zone.getTrails())
            zone.trailArc (trail);
        for (int i = 0; i < steps.getStepCount(); ++i)
            steps.stepArc (i, 60.0f);
        scope1.curve();
        scope2.curve();
    }

    vantrel::ZoneWave zone;
    vantrel::StepRing steps;
    vantrel::LfoScope scope1, scope2;
    std::vector<float> peaks;
};

/** The audio thread's part, written by the test: moving heads, jumps, steps, LFOs, the ring. */
void publish (vantrel::VantrelProcessor& p, int frame)
{
    auto& d = p.display;
    for (int h = 0; h < vantrel::DisplayState::numHeads; ++h)
        d.headPosition[(size_t) h].store (std::fmod (0.013f * (float) (frame + h * 7), 1.0f));
    for (int j = 0; j < 3; ++j)
        d.jumps.push ({ (frame + j) % 9, 0.2f, std::fmod (0.037f * (float) (frame * 3 + j), 1.0f) });
    d.stepIndex.store (frame / 6);
    d.triggerCount.store (frame / 9);
    d.stepProgress.store ((float) (frame % 6) / 6.0f);
    d.gateLevel.store (frame % 5 == 0 ? 0.0f : 0.8f);
    d.stepsPerBar.store (frame % 200 < 100 ? 16.0 : 12.0);
    for (int i = 0; i < 2; ++i)
    {
        d.lfoPhase[(size_t) i].store (std::fmod (0.021f * (float) frame, 1.0f));
        d.lfoValue[(size_t) i].store (std::sin (0.1f * (float) frame));
    }
    const int w = (frame * 2) % vantrel::DisplayState::scopeSize;
    d.scopeLow[(size_t) w].store (-0.3f);
    d.scopeHigh[(size_t) w].store (0.5f);
    d.scopeWriteIndex.store (w);
}

struct ModeCase
{
    const char* name;
    float source;
    float shape1, shape2;
    int replaceEvery; ///< frames between replacements of the sample (0: never)
};

class ViewFrames : public ::testing::TestWithParam<ModeCase> {};

TEST_P (ViewFrames, AllocateNothingAfterAWarmUpFrame)
{
    vantrel::VantrelProcessor processor;
    processor.sampleHolder.publish (std::make_shared<ombrel::SampleData>());
    testsupport::setParam (processor, "source", GetParam().source);
    testsupport::setParam (processor, "l1depth", 100.0f);
    testsupport::setParam (processor, "l1shape", GetParam().shape1);
    testsupport::setParam (processor, "l2shape", GetParam().shape2);
    Views views (processor);

    // Warm up: the largest lists and paths once; the step count's both values.
    for (int f = 0; f < 300; f += 100)
    {
        publish (processor, f);
        views.frame (1.0 / 60.0);
    }
    // Samples of other lengths to replace the shown one with, made beforehand.
    std::vector<std::shared_ptr<ombrel::SampleData>> samples;
    for (int i = 0; i < 8; ++i)
    {
        samples.push_back (std::make_shared<ombrel::SampleData>());
        samples.back()->buffer.setSize (2, 64 * (i + 1));
        samples.back()->overview[(size_t) (i * 100)] = { -0.5f, 0.5f };
    }
    allocations = 0;
    frees = 0;
    {
        CountingScope counting;
        for (int f = 0; f < 1000; ++f)
        {
            if (GetParam().replaceEvery > 0 && f % GetParam().replaceEvery == 0)
            {
                // The processor's part, not the views': the holder keeps the replaced one.
                countingThisThread = false;
                processor.sampleHolder.publish (samples[(size_t) (f / GetParam().replaceEvery) % samples.size()]);
                countingThisThread = true;
            }
            publish (processor, f);
            views.frame (1.0 / 60.0);
        }
    }
    EXPECT_EQ (allocations.load(), 0);
    EXPECT_EQ (frees.load(), 0);
}

INSTANTIATE_TEST_SUITE_P (Modes, ViewFrames,
                          ::testing::Values (ModeCase { "sampleSine", 0.0f, 0.0f, 4.0f, 0 }, ModeCase { "liveRandom", 1.0f, 6.0f, 7.0f, 0 },
                                             ModeCase { "sampleReplaced", 0.0f, 0.0f, 6.0f, 40 }),
                          [] (const auto& p) { return std::string (p.param.name); });

TEST (ViewFrames, TheCounterSeesAnAllocation)
{
    allocations = 0;
    {
        CountingScope counting;
        juce::Path path;
        path.lineTo (1.0f, 2.0f);
    }
    EXPECT_GE (allocations.load(), 1);
    allocations = 0;
}
} // namespace
