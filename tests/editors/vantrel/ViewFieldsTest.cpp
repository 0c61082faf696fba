// What each animated view shows after each kind of change to what it draws: the change shows (a
// fresh paint differs from the one before it), and the picture its repaints build up equals a
// fresh paint, at device scales 1 and 2. And a change that comes and goes between a tick and the
// paint of what that tick repainted (or the paint that keeps a layer) leaves nothing behind, in
// the picture nor in the kept layers. The tests write the display state.
#include "ViewFixtures.h"

#include "tests/engine/SampleFixtures.h"
#include "tests/support/TemporaryFolder.h"

#include "editors/vantrel/LfoScope.h"
#include "editors/vantrel/StepRing.h"
#include "editors/vantrel/ZoneWave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

using testsupport::setParam;
using viewtesting::pushJump;
using viewtesting::Screen;

namespace
{
using Step = std::function<void (vantrel::VantrelProcessor&)>;

/** One kind of change: the state it starts from, the change, and the tick that follows it. */
struct FieldCase
{
    const char* name;
    Step before;
    Step change;
    double dt = 0.016;
};

void PrintTo (const FieldCase& c, std::ostream* os)
{
    *os << c.name;
}

void nothing (vantrel::VantrelProcessor&) {}

/** Pixels of two pictures of one size more than 2 apart in a channel. */
int differing (const juce::Image& a, const juce::Image& b)
{
    int count = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            count += juce::jmax (std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                 std::abs (p.getBlue() - q.getBlue()), std::abs (p.getAlpha() - q.getAlpha()))
                             > 2
                         ? 1
                         : 0;
        }
    return count;
}

/** A processor with a file the loader can take (and the loader's jobs waited for at the end). */
struct Scene
{
    Scene()
    {
        for (int i = 0; i < vantrel::DisplayState::numHeads; ++i)
            processor.display.headPosition[(size_t) i].store (-1.0f);
    }
    ~Scene() { samplefixtures::waitForLoader(); }

    testsupport::TempFolder folder;
    vantrel::VantrelProcessor processor;
    viewtesting::ManualClock time;
};

/** Moves the view through the case: its state before, a tick and a look at the picture, the
    change, a tick, and the picture again. The picture is looked at before any fresh paint of
    the changed view: a fresh paint may ask for repaints of its own (a kept layer that meets
    another key) and so mend what the view's own repaints missed. */
template <typename View>
void expectTheChangeShows (Scene& scene, View& view, const FieldCase& c, float deviceScale)
{
    SCOPED_TRACE (c.name);
    Screen screen (view, deviceScale);
    c.before (scene.processor);
    view.tick (0.016);
    view.tick (0.016);
    ASSERT_TRUE (screen.matchesAFullPaint()) << "before the change";
    const auto before = viewtesting::freshPaint (view, deviceScale);
    screen.settle();
    c.change (scene.processor);
    view.tick (c.dt);
    EXPECT_TRUE (screen.matchesAFullPaint()) << "after the change";
    EXPECT_GT (differing (viewtesting::freshPaint (view, deviceScale), before), 0) << "the change does not show";
}

std::string caseName (const ::testing::TestParamInfo<std::tuple<FieldCase, float>>& p)
{
    return std::string (std::get<0> (p.param).name) + (std::get<1> (p.param) > 1.0f ? "AtScale2" : "AtScale1");
}

//==============================================================================
std::shared_ptr<ombrel::SampleData> flat()
{
    return viewtesting::flatSample();
}

std::shared_ptr<ombrel::SampleData> ramp()
{
    return viewtesting::sampleWithBins ([] (int i) { return ombrel::SampleData::Bin { -0.1f, (float) (i % 300) / 300.0f }; });
}

std::shared_ptr<ombrel::SampleData> silent()
{
    return viewtesting::sampleWithBins ([] (int) { return ombrel::SampleData::Bin { 0.0f, 0.0f }; });
}

void withSample (vantrel::VantrelProcessor& p)
{
    p.sampleHolder.publish (flat());
    p.display.headPosition[0].store (0.3f);
    setParam (p, "start", 20.0f);
    setParam (p, "end", 70.0f);
}

void live (vantrel::VantrelProcessor& p)
{
    setParam (p, "source", 1.0f);
    setParam (p, "history", 2.0f); // 200 ring entries
    for (int j = 0; j < vantrel::DisplayState::scopeSize; ++j)
        p.display.scopeHigh[(size_t) j].store (0.2f + 0.5f * (float) ((j * 7) % 13) / 13.0f);
    p.display.scopeWriteIndex.store (600);
    p.display.headPosition[8].store (0.5f);
}

struct ZoneFields : ::testing::TestWithParam<std::tuple<FieldCase, float>>
{
};

TEST_P (ZoneFields, EachChangeShowsAsAFreshPaintShowsIt)
{
    Scene scene;
    vantrel::ZoneWave zone { scene.processor, scene.time.clock() };
    zone.scale = 1.0f;
    zone.setSize (406, 64);
    expectTheChangeShows (scene, zone, std::get<0> (GetParam()), std::get<1> (GetParam()));
}

INSTANTIATE_TEST_SUITE_P (
    Changes, ZoneFields,
    ::testing::Combine (
        ::testing::Values (
            FieldCase { "anotherSample", withSample, [] (auto& p) { p.sampleHolder.publish (ramp()); } },
            FieldCase { "aSilentSample", withSample, [] (auto& p) { p.sampleHolder.publish (silent()); } },
            FieldCase { "theSampleCleared", withSample, [] (auto& p) { p.sampleHolder.publish (nullptr); } },
            FieldCase { "aSampleComing", nothing, withSample },
            FieldCase { "theZoneStart", withSample, [] (auto& p) { setParam (p, "start", 45.0f); } },
            FieldCase { "theZoneEnd", withSample, [] (auto& p) { setParam (p, "end", 95.0f); } },
            FieldCase { "aHeadMoving", withSample, [] (auto& p) { p.display.headPosition[0].store (0.6f); } },
            FieldCase { "aHeadComing", withSample, [] (auto& p) { p.display.headPosition[5].store (0.8f); } },
            FieldCase { "aHeadGoing", withSample, [] (auto& p) { p.display.headPosition[0].store (-1.0f); } },
            FieldCase { "aTrailBorn", withSample, [] (auto& p) { pushJump (p, 1, 0.1f, 0.5f); } },
            FieldCase { "aTrailFading",
                        [] (auto& p) {
                            withSample (p);
                            pushJump (p, 1, 0.1f, 0.5f);
                        },
                        nothing, 0.3 },
            FieldCase { "aTrailEnding",
                        [] (auto& p) {
                            withSample (p);
                            pushJump (p, 1, 0.1f, 0.5f);
                        },
                        nothing, 0.1 * 9 },
            FieldCase { "theLiveMode", withSample, live },
            FieldCase { "theSampleMode", live, [] (auto& p) { setParam (p, "source", 0.0f); } },
            FieldCase { "theLiveHistoryMovingOn", live,
                        [] (auto& p) {
                            p.display.scopeHigh[600].store (0.95f);
                            p.display.scopeWriteIndex.store (601);
                        } },
            FieldCase { "theLiveHistoryLength", live, [] (auto& p) { setParam (p, "history", 4.0f); } },
            FieldCase { "theLiveHeadMoving", live, [] (auto& p) { p.display.headPosition[8].store (0.7f); } },
            FieldCase { "theLiveZone", live, [] (auto& p) { setParam (p, "end", 40.0f); } }),
        ::testing::Values (1.0f, 2.0f)),
    caseName);

/** The invitation's text: "Loading..." while a load runs, back when it fails. */
TEST (ZoneFieldsLoading, TheInvitationFollowsTheLoadingState)
{
    for (const float deviceScale : { 1.0f, 2.0f })
    {
        Scene scene;
        vantrel::ZoneWave zone { scene.processor, scene.time.clock() };
        zone.scale = 1.0f;
        zone.setSize (406, 64);
        const auto file = scene.folder.file ("notes.wav");
        ASSERT_TRUE (file.replaceWithText ("not audio"));
        expectTheChangeShows (scene, zone, { "loadingStarts", nothing, [&file] (auto& p) {
                                                p.loadSampleFile (file, false);
                                                ASSERT_TRUE (p.isLoading());
                                            } },
                              deviceScale);
        // The decode fails: the loader's result clears the flag and sets the status text.
        expectTheChangeShows (scene, zone, { "loadingFails", nothing, [] (auto&) { ASSERT_TRUE (samplefixtures::waitForLoader()); } },
                              deviceScale);
        EXPECT_FALSE (scene.processor.isLoading());
        EXPECT_EQ (scene.processor.getLoadError(), "Unsupported or unreadable file");
    }
}

//==============================================================================
/** The step a ring's case starts on: the 4th of 16; of more, the 7th from the end, past the
    16th, so that the steps a case moves on to (up to 6 on) lie past it too. */
int firstStep (const vantrel::VantrelProcessor& p)
{
    const int n = vantrel::StepRing::stepsOnRing (p.display.stepsPerBar.load());
    return n > 16 ? n - 7 : 3;
}

/** The ring of the display's step count running on its first step with the gate open. */
void running (vantrel::VantrelProcessor& p)
{
    auto& d = p.display;
    d.stepIndex.store (firstStep (p));
    d.stepProgress.store (0.25f);
    d.gateLevel.store (0.9f);
}

/** The ring's step a number of steps on from its first. */
void stepOn (vantrel::VantrelProcessor& p, int by)
{
    p.display.stepIndex.store (firstStep (p) + by);
}

/** A step count, a ring's case and a device scale. */
using RingParam = std::tuple<FieldCase, int, float>;

struct RingFields : ::testing::TestWithParam<RingParam>
{
};

TEST_P (RingFields, EachChangeShowsAsAFreshPaintShowsIt)
{
    const auto& [c, steps, deviceScale] = GetParam();
    Scene scene;
    vantrel::StepRing ring { scene.processor, scene.time.clock() };
    ring.scale = 1.0f;
    ring.setSize (164, 164);
    scene.processor.display.stepsPerBar.store ((double) steps);
    // Two changes first: the ring runs from the second on.
    running (scene.processor);
    ring.tick (0.016);
    scene.processor.display.stepProgress.store (0.2f);
    ring.tick (0.016);
    expectTheChangeShows (scene, ring, c, deviceScale);
}

// At 24 and 32 steps ("1/16 T", "1/32") the cases run on the steps past the 16th.
INSTANTIATE_TEST_SUITE_P (
    Changes, RingFields,
    ::testing::Combine (::testing::Values (FieldCase { "theStepCount", running, [] (auto& p) { p.display.stepsPerBar.store (12.0); } },
                                           FieldCase { "theStepWithTheGateOpen", running, [] (auto& p) { stepOn (p, 1); } },
                                           FieldCase { "theProgress", running, [] (auto& p) { p.display.stepProgress.store (0.75f); } },
                                           FieldCase { "theGateClosing", running, [] (auto& p) { p.display.gateLevel.store (0.0f); } },
                                           FieldCase { "theGateHalfOpen", running, [] (auto& p) { p.display.gateLevel.store (0.4f); } },
                                           FieldCase { "theManualStep", running,
                                                       [] (auto& p) {
                                                           setParam (p, "manual", 1.0f);
                                                           p.display.triggerCount.store (firstStep (p) + 6);
                                                       } },
                                           FieldCase { "fallingIdle", running, nothing, 0.6 },
                                           FieldCase { "theMemoryFading", running,
                                                       [] (auto& p) {
                                                           p.display.gateLevel.store (0.0f);
                                                           stepOn (p, 6);
                                                       },
                                                       0.1 },
                                           // Only the memory of the step left behind changes on its arcs.
                                           FieldCase { "theMemoryFadingBehindTheStep",
                                                       [] (auto& p) {
                                                           running (p);
                                                           p.display.gateLevel.store (0.0f);
                                                           stepOn (p, 1);
                                                       },
                                                       [] (auto& p) { p.display.stepProgress.store (0.5f); }, 0.1 }),
                        ::testing::Values (16, 24, 32), ::testing::Values (1.0f, 2.0f)),
    [] (const ::testing::TestParamInfo<RingParam>& p) {
        return std::string (std::get<0> (p.param).name) + "On" + std::to_string (std::get<1> (p.param)) + "Steps"
               + (std::get<2> (p.param) > 1.0f ? "AtScale2" : "AtScale1");
    });

//==============================================================================
Step lfo (float shape, float depth)
{
    return [shape, depth] (vantrel::VantrelProcessor& p) {
        setParam (p, "l1shape", shape);
        setParam (p, "l1depth", depth);
        p.display.lfoPhase[0].store (0.3f);
        p.display.lfoValue[0].store (0.4f);
    };
}

struct ScopeFields : ::testing::TestWithParam<std::tuple<FieldCase, float>>
{
};

TEST_P (ScopeFields, EachChangeShowsAsAFreshPaintShowsIt)
{
    Scene scene;
    vantrel::LfoScope scope { scene.processor, 1, scene.time.clock() };
    scope.scale = 1.0f;
    scope.setSize (180, 48);
    expectTheChangeShows (scene, scope, std::get<0> (GetParam()), std::get<1> (GetParam()));
}

INSTANTIATE_TEST_SUITE_P (
    Changes, ScopeFields,
    ::testing::Combine (::testing::Values (FieldCase { "theShape", lfo (0.0f, 50.0f), [] (auto& p) { setParam (p, "l1shape", 1.0f); } },
                                           FieldCase { "theDepthComing", lfo (0.0f, 0.0f), [] (auto& p) { setParam (p, "l1depth", 50.0f); } },
                                           FieldCase { "theDepthGoing", lfo (0.0f, 50.0f), [] (auto& p) { setParam (p, "l1depth", 0.0f); } },
                                           FieldCase { "thePhase", lfo (0.0f, 50.0f), [] (auto& p) { p.display.lfoPhase[0].store (0.6f); } },
                                           FieldCase { "theValue", lfo (0.0f, 50.0f), [] (auto& p) { p.display.lfoValue[0].store (-0.7f); } },
                                           FieldCase { "theHeldValues", lfo (6.0f, 0.0f),
                                                       [] (auto& p) {
                                                           p.display.lfoPhase[0].store (0.5f);
                                                           p.display.lfoValue[0].store (-0.6f);
                                                       } },
                                           FieldCase { "theHeldValuesAcrossTheWrap", lfo (7.0f, 50.0f),
                                                       [] (auto& p) {
                                                           p.display.lfoPhase[0].store (0.1f);
                                                           p.display.lfoValue[0].store (0.9f);
                                                       } }),
                        ::testing::Values (1.0f, 2.0f)),
    caseName);

//==============================================================================
/** A change that comes after a tick and goes again before the next, while the areas that tick
    asked to repaint are painted: what shows must be what the tick took, and what a new view of
    the values the tick took paints. */
struct PassingCase
{
    const char* name;
    int view; ///< 0 zone waveform, 1 step ring, 2 LFO scope
    Step before;
    Step repaintSome; ///< a change the next tick repaints (part of) the view for
    Step passing;     ///< set before that part is painted, and taken back after
    Step back;
    /** The frames painted after that tick before the passing change: a kept layer of a new
        key is painted straight at the first and goes into its image at the second. */
    int framesFirst = 0;
};

void PrintTo (const PassingCase& c, std::ostream* os)
{
    *os << c.name;
}

class PassingChanges : public ::testing::TestWithParam<std::tuple<PassingCase, float>>
{
};

std::unique_ptr<rv::AnimatedComponent> makeView (Scene& scene, int kind)
{
    std::unique_ptr<rv::AnimatedComponent> view;
    if (kind == 0)
        view = std::make_unique<vantrel::ZoneWave> (scene.processor, scene.time.clock());
    else if (kind == 1)
        view = std::make_unique<vantrel::StepRing> (scene.processor, scene.time.clock());
    else
        view = std::make_unique<vantrel::LfoScope> (scene.processor, 1, scene.time.clock());
    view->scale = 1.0f;
    view->setSize (kind == 0 ? 406 : kind == 1 ? 164 : 180, kind == 0 ? 64 : kind == 1 ? 164 : 48);
    return view;
}

TEST_P (PassingChanges, LeaveNothingBehind)
{
    const auto& [c, deviceScale] = GetParam();
    Scene scene;
    auto view = makeView (scene, c.view);
    Screen screen (*view, deviceScale);
    c.before (scene.processor);
    for (int i = 0; i < 3; ++i)
        view->tick (0.016);
    ASSERT_TRUE (screen.matchesAFullPaint());
    screen.settle();

    c.repaintSome (scene.processor);
    view->tick (0.016);
    for (int frame = 0; frame < c.framesFirst; ++frame)
        screen.present();
    c.passing (scene.processor);
    screen.present();
    c.back (scene.processor);
    view->tick (0.016);
    EXPECT_TRUE (screen.matchesAFullPaint());

    // A full paint draws the same kept layers: a new view's are painted from the values. The
    // ring is left out: it draws the gate memory of what it saw.
    if (c.view == 1)
        return;
    auto fresh = makeView (scene, c.view);
    fresh->tick (0.016);
    juce::Image anew;
    for (int paint = 0; paint < 3; ++paint) // its layers kept once their keys held still
        anew = viewtesting::freshPaint (*fresh, deviceScale);
    int worst = 0;
    const auto where = viewtesting::largestDifference (screen.present(), anew, worst);
    EXPECT_LE (worst, 2) << "a new view's paint differs " << where;
}

INSTANTIATE_TEST_SUITE_P (
    Cases, PassingChanges,
    ::testing::Combine (
        ::testing::Values (
            // A head moves over where the start goes for a moment.
            PassingCase { "theZoneStart", 0, withSample, [] (auto& p) { p.display.headPosition[0].store (0.5f); },
                          [] (auto& p) { setParam (p, "start", 50.0f); }, [] (auto& p) { setParam (p, "start", 20.0f); } },
            PassingCase { "theZoneEnd", 0, withSample, [] (auto& p) { p.display.headPosition[0].store (0.9f); },
                          [] (auto& p) { setParam (p, "end", 90.0f); }, [] (auto& p) { setParam (p, "end", 70.0f); } },
            PassingCase { "anotherSample", 0, withSample, [] (auto& p) { p.display.headPosition[0].store (0.5f); },
                          [] (auto& p) { p.sampleHolder.publish (ramp()); }, [] (auto& p) { p.sampleHolder.publish (flat()); } },
            PassingCase { "theMode", 0, withSample, [] (auto& p) { p.display.headPosition[0].store (0.5f); },
                          [] (auto& p) { setParam (p, "source", 1.0f); }, [] (auto& p) { setParam (p, "source", 0.0f); } },
            PassingCase { "theGate", 1,
                          [] (auto& p) {
                              p.display.stepsPerBar.store (16.0);
                              running (p);
                          },
                          [] (auto& p) { p.display.stepIndex.store (5); },
                          [] (auto& p) { p.display.gateLevel.store (0.0f); }, [] (auto& p) { p.display.gateLevel.store (0.9f); } },
            PassingCase { "theShape", 2, lfo (0.0f, 50.0f), [] (auto& p) { p.display.lfoPhase[0].store (0.5f); },
                          [] (auto& p) { setParam (p, "l1shape", 3.0f); }, [] (auto& p) { setParam (p, "l1shape", 0.0f); } },
            PassingCase { "theDepth", 2, lfo (0.0f, 50.0f), [] (auto& p) { p.display.lfoPhase[0].store (0.5f); },
                          [] (auto& p) { setParam (p, "l1depth", 0.0f); }, [] (auto& p) { setParam (p, "l1depth", 50.0f); } },
            // The shape or depth passes between the straight paint of a new one and the paint
            // that keeps its layer.
            PassingCase { "theShapeBeforeItsLayerIsKept", 2, lfo (0.0f, 50.0f), [] (auto& p) { setParam (p, "l1shape", 1.0f); },
                          [] (auto& p) { setParam (p, "l1shape", 3.0f); }, [] (auto& p) { setParam (p, "l1shape", 1.0f); }, 1 },
            PassingCase { "theDepthBeforeItsLayerIsKept", 2, lfo (0.0f, 50.0f), [] (auto& p) { setParam (p, "l1depth", 0.0f); },
                          [] (auto& p) { setParam (p, "l1depth", 50.0f); }, [] (auto& p) { setParam (p, "l1depth", 0.0f); }, 1 }),
        // At 1.5 the kept layers lie off the device pixels and are painted straight.
        ::testing::Values (1.0f, 1.5f, 2.0f)),
    [] (const auto& p) {
        const float scale = std::get<1> (p.param);
        return std::string (std::get<0> (p.param).name) + (scale > 1.75f ? "AtScale2" : scale > 1.0f ? "AtScale1half" : "AtScale1");
    });
} // namespace

namespace
{
/** The views' parent in the editor: a backdrop of its own under the view. */
struct Backdrop : juce::Component
{
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xFF101418u)); }
};

/** Jumps and heads round the zone's end, whose handle is drawn from paths, with the view at a
    place and unit of the editor's (fractional in device pixels at some scales): what the partial
    repaints build stays a fresh paint of the whole, frame after frame. */
class ZoneInTheEditor : public ::testing::TestWithParam<float>
{
};

TEST_P (ZoneInTheEditor, TrailsOverTheHandlesRepaintAsAFullPaintPaints)
{
    Scene scene;
    Backdrop parent;
    vantrel::ZoneWave zone { scene.processor, scene.time.clock() };
    parent.setSize (440, 90);
    parent.addAndMakeVisible (zone);
    zone.scale = 1.333f;
    zone.setBounds (17, 9, 406, 64);
    withSample (scene.processor);
    setParam (scene.processor, "end", 100.0f);
    Screen screen (parent, GetParam());
    juce::Random random (7);
    for (int frame = 0; frame < 120; ++frame)
    {
        for (int h = 0; h < 8; ++h)
            scene.processor.display.headPosition[(size_t) h].store (random.nextFloat() < 0.3f ? 0.85f + 0.15f * random.nextFloat() : -1.0f);
        if (frame % 3 == 0)
            pushJump (scene.processor, frame % 8, 0.7f + 0.3f * random.nextFloat(), 0.8f + 0.2f * random.nextFloat());
        zone.tick (0.016);
        ASSERT_TRUE (screen.matchesAFullPaint()) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P (DeviceScales, ZoneInTheEditor, ::testing::Values (1.0f, 1.25f, 1.5f, 2.0f));
} // namespace
