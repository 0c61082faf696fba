// Every layer a view or the shell keeps as an image, drawn inside a parent at an offset that
// puts it between device pixels at fractional device scales, gives what painting it straight
// gives: the kept pictures lie on whole device pixels and are never resampled.
#include "ViewFixtures.h"

#include "tests/kit/Render.h"

#include "editors/EditorBase.h"
#include "editors/vantrel/LfoScope.h"
#include "editors/vantrel/StepRing.h"
#include "editors/vantrel/ZoneWave.h"
#include "kit/KnobBody.h"
#include "kit/scope/Wave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <tuple>

using kit_testing::Render;
using testsupport::setParam;

namespace
{
// Builds each view through a factory, renders it three times so that its layers settle into
// images, then once more painting straight, and requires the last two pictures to agree. LayerCase
// supplies the factory and ScaleCase the device scale and offset, and the fixture runs over every
// pairing of the two. A factory must leave the view sized and its data fixed: nothing ticks or
// changes between the renders, so a difference can only come from how the layers are drawn.
const juce::Colour parentColour { 0xFF2A2230u };

/** The editor shell alone, with nothing in its content area. */
class ShellFrame : public ombrel::EditorBase
{
public:
    explicit ShellFrame (ombrel::BaseProcessor& p) : EditorBase (p) {}
    void layoutContent (juce::Rectangle<int>) override {}
};

/** A knob's body, as a knob 60 units across at unit u paints it. */
class KnobBodyView : public juce::Component
{
public:
    // The square is 64 units a side, rounded to whole pixels: 64 at unit 1 and 36 at unit 34/60,
    // where the product is about 36.27.
    explicit KnobBodyView (float unit) : u (unit) { setSize (juce::roundToInt (64.0f * u), juce::roundToInt (64.0f * u)); }
    void paint (juce::Graphics& g) override { rv::paintKnobBody (g, getLocalBounds().toFloat().getCentre(), u, false); }

private:
    float u;
};

using Make = std::function<std::unique_ptr<juce::Component> (vantrel::VantrelProcessor&, viewtesting::ManualClock&)>;

struct LayerCase
{
    const char* name;
    Make make;
};

// The scale multiplies the offset: 14 × 1.25 = 17.5 and 13 × 1.5 = 19.5, while at scales 1 and 2
// the view lands on whole pixels.
struct ScaleCase
{
    const char* name;
    float scale;
    juce::Point<int> offset; // lands on half device pixels at the fractional scales
};

// GoogleTest finds this overload by argument type and prints the name in a failure; without it the
// struct's bytes would be dumped.
void PrintTo (const LayerCase& c, std::ostream* os)
{
    *os << c.name;
}

void PrintTo (const ScaleCase& c, std::ostream* os)
{
    *os << c.name;
}

class KeptLayerOnDevicePixels : public ::testing::TestWithParam<std::tuple<LayerCase, ScaleCase>> {};

TEST_P (KeptLayerOnDevicePixels, DrawsWhatPaintingStraightDraws)
{
    const auto& [layer, device] = GetParam();
    // Declared ahead of the view, which is built on both, so that they are destroyed after it.
    vantrel::VantrelProcessor processor;
    viewtesting::ManualClock time;
    auto view = layer.make (processor, time);
    if (auto* animated = dynamic_cast<rv::AnimatedComponent*> (view.get()))
        animated->tick (0.016);

    // Twice first: a layer whose key held still since the previous frame goes into its image.
    Render::inParent (*view, device.scale, device.offset, parentColour, false);
    Render::inParent (*view, device.scale, device.offset, parentColour, false);
    const auto kept = Render::inParent (*view, device.scale, device.offset, parentColour, false);
    const auto straight = Render::inParent (*view, device.scale, device.offset, parentColour, true);
    kit_testing::KeepIfFailed keep (kept, "kept");
    kit_testing::KeepIfFailed keepStraight (straight, "straight");
    const auto differing = kept.difference (straight, 2);
    EXPECT_EQ (differing.pixels, 0) << "around " << differing.bounds.toString();
}

std::unique_ptr<juce::Component> shell (vantrel::VantrelProcessor& p, viewtesting::ManualClock&)
{
    auto frame = std::make_unique<ShellFrame> (p);
    frame->setSize (640, 400);
    return frame;
}

std::unique_ptr<juce::Component> waveScope (vantrel::VantrelProcessor&, viewtesting::ManualClock& time)
{
    rv::scope::WaveSource source;
    source.laneCount = [] { return 2; };
    // Peaks stay between 0.05 and 0.95, and lane 1 is shifted by one radian against lane 0. They
    // depend on lane and index alone, so repeated frames get the same data.
    source.peaks = [] (int lane, float* dest, int count) {
        for (int i = 0; i < count; ++i)
            dest[i] = 0.5f + 0.45f * std::sin (0.11f * (float) i + (float) lane);
    };
    auto wave = std::make_unique<rv::scope::Wave> (std::move (source), time.clock());
    wave->scale = 1.0f;
    wave->setSize (412, 96);
    return wave;
}

std::unique_ptr<juce::Component> zoneWave (vantrel::VantrelProcessor& p, viewtesting::ManualClock& time)
{
    // Published before the view is built. Each bin pairs -0.2 with a ramp that climbs from 0 to
    // 63/64 and restarts at every 64th bin.
    p.sampleHolder.publish (viewtesting::sampleWithBins ([] (int i) { return ombrel::SampleData::Bin { -0.2f, (float) (i % 64) / 64.0f }; }));
    auto view = std::make_unique<vantrel::ZoneWave> (p, time.clock());
    view->scale = 1.0f;
    view->setSize (412, 96);
    return view;
}

std::unique_ptr<juce::Component> stepRing (vantrel::VantrelProcessor& p, viewtesting::ManualClock& time)
{
    p.display.stepsPerBar.store (16.0);
    auto view = std::make_unique<vantrel::StepRing> (p, time.clock());
    view->scale = 1.0f;
    view->setSize (164, 164);
    return view;
}

// The returned factory captures index and depth by value, because it is stored in the test
// parameters and runs after this call has returned. Index 2 with depth 0 sets "l2depth" to 0.
Make lfoScope (int index, float depth)
{
    return [index, depth] (vantrel::VantrelProcessor& p, viewtesting::ManualClock& time) -> std::unique_ptr<juce::Component> {
        setParam (p, "l" + juce::String (index) + "depth", depth);
        auto view = std::make_unique<vantrel::LfoScope> (p, index, time.clock());
        view->scale = 1.0f;
        view->setSize (216, 48);
        return view;
    };
}

Make knobBody (float unit)
{
    return [unit] (vantrel::VantrelProcessor&, viewtesting::ManualClock&) -> std::unique_ptr<juce::Component> {
        return std::make_unique<KnobBodyView> (unit);
    };
}

// Eight layers times four scales give 32 tests, with names such as waveScope_oneAndAHalf.
// GoogleTest needs these suffixes to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P (
    Layers, KeptLayerOnDevicePixels,
    ::testing::Combine (::testing::Values (LayerCase { "shellBackdrop", shell }, LayerCase { "waveScope", waveScope },
                                           LayerCase { "zoneWave", zoneWave }, LayerCase { "stepRing", stepRing },
                                           LayerCase { "lfoScope", lfoScope (1, 50.0f) }, LayerCase { "lfoScopeAtRest", lfoScope (2, 0.0f) },
                                           LayerCase { "knobBody", knobBody (1.0f) }, LayerCase { "smallKnobBody", knobBody (34.0f / 60.0f) }),
                        ::testing::Values (ScaleCase { "one", 1.0f, { 14, 12 } }, ScaleCase { "oneAndAQuarter", 1.25f, { 14, 14 } },
                                           ScaleCase { "oneAndAHalf", 1.5f, { 13, 13 } }, ScaleCase { "two", 2.0f, { 14, 12 } })),
    [] (const auto& p) { return std::string (std::get<0> (p.param).name) + "_" + std::get<1> (p.param).name; });
} // namespace
