// The product's pictures against committed references, at device scales 1 and 2: the zone
// waveform, the step ring and the LFO scope, each in a window of its own and timed by the test's
// clock, with the display state the audio thread would publish written by the test; and the whole
// editor in Sample and Live mode, with and without a loaded sample.
#include "ViewFixtures.h"

#include "tests/editors/PictureOf.h"
#include "tests/editors/vantrel/ProductFixture.h"
#include "tests/support/ReferenceImages.h"

#include "editors/vantrel/LfoScope.h"
#include "editors/vantrel/StepRing.h"
#include "editors/vantrel/VantrelEditor.h"
#include "editors/vantrel/ZoneWave.h"
#include "engine/Lfo.h"
#include "kit/SourceBar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace product_references
{
using testsupport::setParam;
using viewtesting::pushJump;

/** Checks both pictures of the component against the references name@1x and name@2x. */
void expectPictures (juce::Component& component, const juce::String& name)
{
    for (const float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        const auto picture = editor_testing::pictureOf (component, scale);
        EXPECT_TRUE (picture.foreignFaces.isEmpty()) << picture.foreignFaces.joinIntoString (", ");
        EXPECT_TRUE (testsupport::ReferenceImages::matches (picture.image, name + "@" + juce::String ((int) scale) + "x"));
    }
}

/** A view on the screen, ticked by its window's display refreshes on the test's clock. */
struct ViewScene
{
    vantrel::VantrelProcessor& processor;
    viewtesting::ManualClock& time;
    std::function<int()> ticks;

    /** Waits for the next display refresh, which ticks the view by whatever the clock moved. */
    void frame()
    {
        const int before = ticks();
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return ticks() > before; }, 5000)) << "no display refresh";
    }

    /** Moves the clock on by the seconds in steps of 1/16 s (exact in binary), a refresh each. */
    void age (int sixteenths)
    {
        for (int i = 0; i < sixteenths; ++i)
        {
            time.now += 0.0625;
            frame();
        }
    }

    void show (int step, float gate, float progress)
    {
        processor.display.stepIndex.store (step);
        processor.display.gateLevel.store (gate);
        processor.display.stepProgress.store (progress);
    }

    void showLfo (int lfo, float phase, float value)
    {
        processor.display.lfoPhase[(size_t) lfo - 1].store (phase);
        processor.display.lfoValue[(size_t) lfo - 1].store (value);
    }
};

struct Shown
{
    std::unique_ptr<juce::Component> view;
    std::function<int()> ticks;
    /** viewtesting::waitForStillFrames of the view. */
    std::function<bool()> waitForStillFrames;
};

template <typename View, typename... Args>
Shown make (int width, int height, float unit, vantrel::VantrelProcessor& p, viewtesting::ManualClock& time, Args... args)
{
    auto view = std::make_unique<kit_testing::Counted<View>> (p, args..., time.clock());
    view->scale = unit;
    view->setSize (width, height);
    auto* counted = view.get();
    return { std::move (view), [counted] { return counted->ticks; }, [counted] { return viewtesting::waitForStillFrames (*counted); } };
}

struct ViewCase
{
    const char* name;
    std::function<Shown (vantrel::VantrelProcessor&, viewtesting::ManualClock&)> make;
    /** What the processor shows over time, once the view stands on the screen. */
    std::function<void (ViewScene&)> play;
};

void PrintTo (const ViewCase& c, std::ostream* os)
{
    *os << c.name;
}

class ViewPictures : public ::testing::TestWithParam<ViewCase>
{
};

TEST_P (ViewPictures, MatchTheirReferencesAtDeviceScalesOneAndTwo)
{
    if (! kit_testing::hasDisplay())
        GTEST_SKIP() << "needs an X display";
    vantrel::VantrelProcessor processor;
    viewtesting::ManualClock time;
    auto shown = GetParam().make (processor, time);
    ViewScene scene { processor, time, shown.ticks };
    {
        kit_testing::DesktopWindow window (*shown.view, { 1800, 1500, shown.view->getWidth(), shown.view->getHeight() });
        // From the first refresh on the clock stands still until the case moves it.
        ASSERT_TRUE (shown.waitForStillFrames());
        GetParam().play (scene);
        scene.frame();
        expectPictures (*shown.view, GetParam().name);
    }
    testsupport::drainMessages();
}

//==============================================================================
/** Bursts that decay, like a drum loop's overview. */
std::shared_ptr<ombrel::SampleData> loopSample()
{
    return viewtesting::sampleWithBins ([] (int i) {
        const float t = (float) (i % 512) / 512.0f;
        const float v = 0.9f * std::exp (-5.0f * t) * (0.75f + 0.25f * std::sin ((float) i * 0.05f)) + 0.03f;
        return ombrel::SampleData::Bin { -v, v * 0.9f };
    });
}

Shown zone (vantrel::VantrelProcessor& p, viewtesting::ManualClock& time)
{
    return make<vantrel::ZoneWave> (360, 96, 1.0f, p, time);
}

/** A sample, the zone from 15 % to 70 % and two playheads in it. */
void sampleWithHeads (ViewScene& s)
{
    s.processor.sampleHolder.publish (loopSample());
    setParam (s.processor, "start", 15.0f);
    setParam (s.processor, "end", 70.0f);
    s.processor.display.headPosition[0].store (0.3f);
    s.processor.display.headPosition[3].store (0.55f);
}

/** The live input of the last seconds in the display's peak ring: a swell, newest at the right. */
void liveHistory (ViewScene& s, float seconds)
{
    setParam (s.processor, "source", 1.0f);
    setParam (s.processor, "history", seconds);
    auto& d = s.processor.display;
    const int n = juce::roundToInt (seconds / 0.01f), written = 700;
    for (int j = 0; j < n; ++j)
    {
        const auto k = (size_t) ((written - n + j + 2048) % 2048);
        const float v = 0.1f + 0.7f * std::pow (std::sin (juce::MathConstants<float>::pi * (float) j / (float) n), 2.0f)
                        * (0.8f + 0.2f * std::cos ((float) j * 0.9f));
        d.scopeHigh[k].store (v);
        d.scopeLow[k].store (-0.8f * v);
    }
    d.scopeWriteIndex.store (written);
}

Shown ring (vantrel::VantrelProcessor& p, viewtesting::ManualClock& time)
{
    p.display.stepsPerBar.store (16.0);
    return make<vantrel::StepRing> (160, 160, 1.0f, p, time);
}

/** Steps one after the other, a sixteenth of a second apart, each with its gate level. */
void stepsWithGates (ViewScene& s, std::initializer_list<float> gates)
{
    int step = 0;
    for (const float gate : gates)
    {
        s.show (step++, gate, 0.9f);
        s.age (1);
    }
}

/** The scope of LFO n, with no unit of its own as in the editor: 48 pixels high is a pixel a unit. */
template <int n>
Shown scope (vantrel::VantrelProcessor& p, viewtesting::ManualClock& time)
{
    return make<vantrel::LfoScope> (216, 48, 0.0f, p, time, n);
}

float lfoValue (int shape, double phase)
{
    vantrel::Lfo lfo;
    lfo.shape = shape;
    return lfo.valueAt (phase);
}

INSTANTIATE_TEST_SUITE_P (
    Views, ViewPictures,
    ::testing::Values (
        // The overview with its zone, the handles at both edges and two playheads as markers.
        ViewCase { "zone-sample", zone, sampleWithHeads },
        // Three jumps: an arc and marker faded for 0.75 s, one for 0.25 s, and a marker alone
        // (a jump with no previous position) that just arrived.
        ViewCase { "zone-trails", zone,
                   [] (ViewScene& s) {
                       sampleWithHeads (s);
                       pushJump (s.processor, 0, 0.2f, 0.6f);
                       s.frame();
                       s.age (8);
                       pushJump (s.processor, 3, 0.65f, 0.3f);
                       s.frame();
                       s.age (4);
                       pushJump (s.processor, 5, -1.0f, 0.45f);
                   } },
        ViewCase { "zone-empty", zone, [] (ViewScene&) {} },
        // Live mode without a sample: 2 s of input history, the live head and a live jump that
        // moved left with the audio for 0.25 s (0.125 of the view).
        ViewCase { "zone-live", zone,
                   [] (ViewScene& s) {
                       liveHistory (s, 2.0f);
                       setParam (s.processor, "start", 10.0f);
                       setParam (s.processor, "end", 90.0f);
                       s.processor.display.headPosition[8].store (0.62f);
                       pushJump (s.processor, 8, 0.4f, 0.745f);
                       s.frame();
                       s.age (4);
                   } },
        // 16 steps at rest: the count and "steps".
        ViewCase { "ring-idle", ring, [] (ViewScene&) {} },
        // Running: the fading memory of four gates, the current step lit by its open gate and
        // the progress through it.
        ViewCase { "ring-running", ring,
                   [] (ViewScene& s) {
                       stepsWithGates (s, { 1.0f, 0.45f, 0.8f, 0.25f });
                       s.show (4, 0.9f, 0.4f);
                   } },
        // 4 steps a bar (shown as 8): the current step's gate closed, outlined by two thin arcs,
        // with the progress arc at its weakest.
        ViewCase { "ring-closed-gate", ring,
                   [] (ViewScene& s) {
                       s.processor.display.stepsPerBar.store (4.0);
                       stepsWithGates (s, { 0.7f, 1.0f });
                       s.show (2, 0.0f, 0.7f);
                   } },
        // Depth 0: the shape alone, a still preview without fill, cursor or tip.
        ViewCase { "lfo-sine-still", scope<1>, [] (ViewScene&) {} },
        // With depth: the filled curve, the cursor at the phase and the glowing tip at the value.
        ViewCase { "lfo-triangle-depth", scope<1>,
                   [] (ViewScene& s) {
                       setParam (s.processor, "l1shape", (float) vantrel::Lfo::triangle);
                       setParam (s.processor, "l1depth", 60.0f);
                       s.showLfo (1, 0.3f, lfoValue (vantrel::Lfo::triangle, 0.3));
                   } },
        // LFO 2's sample-and-hold: the values it held as its phase swept, drawn as steps.
        ViewCase { "lfo-sample-and-hold", scope<2>,
                   [] (ViewScene& s) {
                       setParam (s.processor, "l2shape", (float) vantrel::Lfo::sampleAndHold);
                       setParam (s.processor, "l2depth", 40.0f);
                       const std::pair<float, float> held[] = { { 0.0f, 0.6f },   { 0.24f, 0.6f },  { 0.25f, -0.4f }, { 0.49f, -0.4f },
                                                                { 0.5f, 0.15f },  { 0.74f, 0.15f }, { 0.75f, -0.8f }, { 0.9f, -0.8f } };
                       for (const auto& [phase, value] : held)
                       {
                           s.showLfo (2, phase, value);
                           s.frame();
                       }
                   } }),
    [] (const auto& p) { return juce::String (p.param.name).replaceCharacter ('-', '_').toStdString(); });

//==============================================================================
struct EditorCase
{
    const char* name;
    bool live;
    bool withSample;
};

void PrintTo (const EditorCase& c, std::ostream* os)
{
    *os << c.name;
}

class EditorPictures : public producttesting::ProductFixture, public ::testing::WithParamInterface<EditorCase>
{
};

TEST_P (EditorPictures, MatchTheirReferencesAtDeviceScalesOneAndTwo)
{
    const auto& c = GetParam();
    if (c.withSample)
        loadAndWait (libraryFile ("loop.wav"), true);
    setLive (c.live);
    auto& display = processor->display;
    display.stepsPerBar.store (16.0);
    display.stepIndex.store (5);
    display.gateLevel.store (0.6f);
    display.lfoPhase[0].store (0.25f);
    display.lfoValue[0].store (0.5f);
    display.headPosition[c.live ? 8 : 0].store (0.4f);
    if (c.live)
    {
        auto& d = processor->display;
        for (int j = 0; j < 2048; ++j)
        {
            const float v = 0.15f + 0.6f * std::abs (std::sin ((float) j * 0.021f)) * (0.7f + 0.3f * std::cos ((float) j * 0.37f));
            d.scopeHigh[(size_t) j].store (v);
            d.scopeLow[(size_t) j].store (-v);
        }
        d.scopeWriteIndex.store (1500);
    }
    // LFO 1 at half depth around a mid cutoff: the cutoff knob's modulation ring.
    setParam (*processor, "l1depth", 50.0f);
    setParam (*processor, "cutoff", 1000.0f);

    vantrel::VantrelEditor editor (*processor);
    auto* ring = dynamic_cast<vantrel::StepRing*> (editor.findComponent ("steps"));
    auto* lfo = dynamic_cast<vantrel::LfoScope*> (editor.findComponent ("scope1"));
    ASSERT_TRUE (ring != nullptr && lfo != nullptr);
    auto* load = editor.getSourceBar()->find ("load");
    ASSERT_NE (load, nullptr);
    // The views' own ticks take the display state, the editor's refresh the source.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ring->getCurrentStep() == 5 && lfo->historyAt (0) == 0.5f && load->isEnabled() != c.live; },
                                         5000));
    expectPictures (editor, c.name);
}

INSTANTIATE_TEST_SUITE_P (Modes, EditorPictures,
                          ::testing::Values (EditorCase { "editor-sample-empty", false, false }, EditorCase { "editor-sample-loaded", false, true },
                                             EditorCase { "editor-live-empty", true, false }, EditorCase { "editor-live-loaded", true, true }),
                          [] (const auto& p) { return juce::String (p.param.name).replaceCharacter ('-', '_').toStdString(); });
} // namespace product_references
