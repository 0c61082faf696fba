// The waveform scope with a fake source: lanes, strengths, playhead, markers, the range and its
// handle drags, rendered at device scales 1 and 2; and repainted in part, as a window does.
#include "tests/kit/MouseGestures.h"
#include "tests/kit/Render.h"
#include "tests/support/RepaintWatch.h"

#include "kit/PaintHelpers.h"
#include "kit/scope/Wave.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <utility>
#include <vector>

using kit_testing::Render;

namespace
{
const juce::Colour markerLine = juce::Colour (0xFFE6A56Eu).brighter (0.35f);

/** What the scope asked and did through its source. */
struct FakeSource
{
    // An empty optional leaves its callback out of the source made below; a value adds one that
    // reads the field on every call.
    std::optional<int> lanes;
    std::optional<int> active;
    std::optional<float> playhead;
    float peak = -1.0f; // below 0: no peaks callback
    std::vector<float> markers;
    bool withMarkers = false;
    std::optional<std::pair<float, float>> range;
    bool editable = true;
    bool withEditable = false;

    std::vector<std::pair<int, int>> peakCalls;
    std::vector<int> begins, ends;
    std::vector<std::pair<float, float>> sets;

    // Which callbacks exist is settled here, while their values are read at each call, so a test
    // can change a field later and the next paint or drag sees it. The callbacks hold this
    // object's address: the fake must outlive the scope and stay where it is, and an optional that
    // was set must not be emptied.
    rv::scope::WaveSource make()
    {
        rv::scope::WaveSource s;
        if (lanes)
            s.laneCount = [this] { return *lanes; };
        if (active)
            s.activeLane = [this] { return *active; };
        if (playhead)
            s.playhead = [this] { return *playhead; };
        if (peak >= 0.0f)
            s.peaks = [this] (int lane, float* dest, int count) {
                peakCalls.emplace_back (lane, count);
                for (int i = 0; i < count; ++i)
                    dest[i] = peak;
            };
        if (withMarkers)
            s.markers = [this] (std::vector<float>& dest) { dest = markers; };
        if (range)
        {
            s.range = [this] { return *range; };
            s.setRange = [this] (float a, float b) {
                sets.emplace_back (a, b);
                // Written back, so the next paint or drag step reads the range the scope has just
                // set, and tests can read the outcome from the field.
                range = std::make_pair (a, b);
            };
            s.beginRangeDrag = [this] (int h) { begins.push_back (h); };
            s.endRangeDrag = [this] (int h) { ends.push_back (h); };
        }
        if (withEditable)
            s.rangeEditable = [this] { return editable; };
        return s;
    }
};

/** A scope of 412 × 96 at unit 2: plot from x 6, 400 wide, y 6 to 90. */
struct Scope
{
    explicit Scope (FakeSource& fake, float unit = 2.0f, int width = 412, int height = 96) : wave (fake.make())
    {
        wave.scale = unit;
        wave.setSize (width, height);
    }
    rv::scope::Wave wave;
};

Render backgroundOnly (int width, int height, float unit, float deviceScale)
{
    return Render::paint ((float) width, (float) height, deviceScale,
                          [&] (juce::Graphics& g) { rv::paintScopeBackground (g, { 0.0f, 0.0f, (float) width, (float) height }, unit); });
}

TEST (WaveScope, WithNoCallbacksPaintsOnlyItsBackground)
{
    FakeSource fake;
    Scope scope (fake);
    for (const float device : { 1.0f, 2.0f })
    {
        const auto render = Render::snapshot (scope.wave, device);
        EXPECT_EQ (render.difference (backgroundOnly (412, 96, 2.0f, device), 0).pixels, 0) << device;
    }
}

struct LaneCase
{
    const char* name;
    std::optional<int> lanes;
    int width;
    std::vector<std::pair<int, int>> calls; // (lane, count) asked per paint
    bool bars;
};

class WaveLanes : public ::testing::TestWithParam<LaneCase> {};

// Three lanes on a width of 206 share a plot of 200: each is 66.67 wide and asks for round (62.67)
// = 63 peaks. On a width of 10 the plot is 4, so two lanes get 2 each; L - 4 is negative, the
// count stays at its least of 2, and no bar fits.
TEST_P (WaveLanes, AskForPeaksPerLaneAndDrawBarsWhereThereIsRoom)
{
    FakeSource fake;
    fake.lanes = GetParam().lanes;
    fake.peak = 0.5f;
    Scope scope (fake, 1.0f, GetParam().width, 48);
    Render::snapshot (scope.wave, 1.0f);
    EXPECT_EQ (fake.peakCalls, GetParam().calls);
    const int lanes = juce::jmax (1, GetParam().lanes.value_or (1));
    EXPECT_EQ (scope.wave.laneBars (lanes - 1, lanes).isEmpty(), ! GetParam().bars);
}

// Unit 1: the plot is width - 6 wide; a lane of L gives round (L - 4) peaks, at least 2.
INSTANTIATE_TEST_SUITE_P (Counts, WaveLanes,
                          ::testing::Values (LaneCase { "none", std::nullopt, 206, { { 0, 196 } }, true },
                                             LaneCase { "zero", 0, 206, { { 0, 196 } }, true },
                                             LaneCase { "minusThree", -3, 206, { { 0, 196 } }, true },
                                             LaneCase { "three", 3, 206, { { 0, 63 }, { 1, 63 }, { 2, 63 } }, true },
                                             LaneCase { "zeroWidth", 2, 10, { { 0, 2 }, { 1, 2 } }, false }),
                          [] (const auto& p) { return std::string (p.param.name); });

struct ManyLanesCase
{
    const char* what;
    int reported;
    int drawn;
};

TEST (WaveScope, DrawsAtMostOneLanePerPixelWhateverTheSourceReports)
{
    // Unit 1 on 206 pixels: a plot 200 pixels wide.
    const ManyLanesCase cases[] = {
        { "one lane per pixel", 200, 200 },
        { "one lane more", 201, 200 },
        { "10^8 lanes", 100000000, 200 },
        { "the largest int", std::numeric_limits<int>::max(), 200 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FakeSource many, drawn;
        // The two fakes differ only in the lane count, and lane 2 exists in both, so active lane
        // and playhead should fall on the same pixels.
        for (auto* f : { &many, &drawn })
        {
            f->peak = 0.5f;
            f->active = 2;
            f->playhead = 0.5f;
        }
        many.lanes = c.reported;
        drawn.lanes = c.drawn;
        Scope manyScope (many, 1.0f, 206, 48), drawnScope (drawn, 1.0f, 206, 48);
        for (const float device : { 1.0f, 2.0f })
        {
            const auto picture = Render::snapshot (manyScope.wave, device);
            EXPECT_EQ (picture.difference (Render::snapshot (drawnScope.wave, device), 0).pixels, 0) << device;
        }
        // Only the drawn lanes are asked for peaks, so the buffer holds no more than theirs.
        EXPECT_EQ (many.peakCalls, drawn.peakCalls);
        // Two snapshots, one per device scale, ask each drawn lane once: 2 * 200 = 400 calls for
        // 200 lanes. Equality alone would also hold if both scopes asked for too few.
        EXPECT_EQ (many.peakCalls.size(), 2u * (size_t) c.drawn);
    }
}

/** How strongly a pixel shows over the background, as a fraction of another's showing. */
float strengthRatio (juce::Colour pixel, juce::Colour full, juce::Colour background)
{
    // Differences are summed with their sign over the three channels. A layer blended at 0.55
    // moves every channel 55 percent of the way from the background, so with sums of 100 for the
    // background, 300 at full strength and 210 for the pixel the result is 110 / 200 = 0.55. The
    // caller must pick a point where full differs from the background, or the divisor is 0.
    const float num = (float) pixel.getRed() - (float) background.getRed() + (float) pixel.getGreen() - (float) background.getGreen()
                      + (float) pixel.getBlue() - (float) background.getBlue();
    const float den = (float) full.getRed() - (float) background.getRed() + (float) full.getGreen() - (float) background.getGreen()
                      + (float) full.getBlue() - (float) background.getBlue();
    return num / den;
}

TEST (WaveScope, InactiveLanesDrawAt55PercentAndOnlyTheActiveLaneHasThePlayhead)
{
    FakeSource all, one;
    for (auto* f : { &all, &one })
    {
        f->lanes = 3;
        f->peak = 1.0f;
        f->playhead = 0.5f;
    }
    // With -1 no lane is active and each is drawn at full strength, which makes this scope the
    // reference for the strengths in the other.
    all.active = -1;
    one.active = 1;
    Scope allScope (all), oneScope (one);
    const auto background = backgroundOnly (412, 96, 2.0f, 1.0f);
    const auto full = Render::snapshot (allScope.wave, 1.0f);
    const auto mixed = Render::snapshot (oneScope.wave, 1.0f);

    // Lane k's first bar: x = floor (6 + k * 400 / 3 + 4), 2 wide; below the middle line.
    const float lane = 400.0f / 3.0f;
    for (int k = 0; k < 3; ++k)
    {
        // Lane 1 gives 6 + 133.33 + 4 = 143.33, floored to 143, and the sample is taken at 144,
        // within the bar. At peak 1 the bars reach 38.6 down from 48, so y 60 is covered.
        const float x = std::floor (6.0f + (float) k * lane + 4.0f) + 1.0f, y = 60.0f;
        const float expected = k == 1 ? 1.0f : 0.55f;
        EXPECT_NEAR (strengthRatio (mixed.at (x, y), full.at (x, y), background.at (x, y)), expected, 0.04f) << "lane " << k;
    }

    // The playhead at the middle of each lane's inner width, above the bars.
    const float inner = lane - 8.0f;
    for (int k = 0; k < 3; ++k)
    {
        const float x = 6.0f + (float) k * lane + 4.0f + 0.5f * inner;
        // The bars end at 48 - 38.6 = 9.4, so y 7 lies above them and still inside the plot, which
        // starts at 6. For lane 1, x is 139.33 + 4 + 62.67 = 206.
        EXPECT_EQ (kit_testing::coloursNear (mixed.at (x, 7.0f), markerLine, 3), k == 1) << "lane " << k;
        EXPECT_FALSE (kit_testing::coloursNear (full.at (x, 7.0f), markerLine, 3)) << "no active lane, no playhead";
    }
}

TEST (WaveScope, AReversedRangeDrawsNoZoneButBothHandles)
{
    FakeSource fake;
    fake.range = std::make_pair (0.8f, 0.2f);
    Scope scope (fake);
    const auto background = backgroundOnly (412, 96, 2.0f, 1.0f);
    const auto render = Render::snapshot (scope.wave, 1.0f);
    // Handles at 6 + 0.2 * 400 = 86 and 6 + 0.8 * 400 = 326, circles centred at y 10.
    for (const float x : { 86.0f, 326.0f })
    {
        const auto c = render.at (x, 10.0f);
        EXPECT_GT ((int) c.getBlue() - (int) c.getRed(), 30) << x;
    }
    EXPECT_TRUE (kit_testing::coloursNear (render.at (206.0f, 50.0f), background.at (206.0f, 50.0f), 0)) << "no zone";

    // The same edges in order do fill that point, which shows that the check above looked where a
    // zone would be.
    fake.range = std::make_pair (0.2f, 0.8f);
    const auto zone = Render::snapshot (scope.wave, 1.0f);
    EXPECT_FALSE (kit_testing::coloursNear (zone.at (206.0f, 50.0f), background.at (206.0f, 50.0f), 0)) << "a zone";
}

struct PressCase
{
    const char* name;
    std::pair<float, float> range;
    float x;
    int handle; // -1: none picked
};

class WavePress : public ::testing::TestWithParam<PressCase> {};

// Ten units are 20 pixels at unit 2, and the limit itself counts. At x 148 the end at 168 is 20
// away and the start at 126 is 22, so the end is picked; at 146 the distances swap. At 147, with
// the end at 366, the start is 21 pixels off, 10.5 units, and nothing is picked.
TEST_P (WavePress, PicksTheNearerHandleWithinTenUnits)
{
    FakeSource fake;
    fake.range = GetParam().range;
    Scope scope (fake);
    kit_testing::MouseGestures mouse (scope.wave);
    mouse.press ({ GetParam().x, 50.0f }, juce::ModifierKeys::noModifiers);
    if (GetParam().handle < 0)
    {
        EXPECT_TRUE (fake.begins.empty());
        EXPECT_TRUE (fake.sets.empty());
        return;
    }
    ASSERT_EQ (fake.begins, std::vector<int> { GetParam().handle });
    // The edge jumps to the pointer at once.
    ASSERT_EQ (fake.sets.size(), 1u);
    // The pointer's place in the plot as a fraction: x 148 gives 142 / 400 = 0.355, so the end
    // moves there from 0.405 without any drag.
    const float p = (GetParam().x - 6.0f) / 400.0f;
    EXPECT_FLOAT_EQ (GetParam().handle == 1 ? fake.sets[0].second : fake.sets[0].first, p);
    mouse.release (juce::ModifierKeys::noModifiers);
    EXPECT_EQ (fake.ends, std::vector<int> { GetParam().handle });
}

// Unit 2: start 0.3 lies at x 126; an end of 0.405 at 168, 21 units from it.
INSTANTIATE_TEST_SUITE_P (Presses, WavePress,
                          ::testing::Values (PressCase { "endAt10StartAt11", { 0.3f, 0.405f }, 148.0f, 1 },
                                             PressCase { "startAt10EndAt11", { 0.3f, 0.405f }, 146.0f, 0 },
                                             PressCase { "tiePicksStart", { 0.5f, 0.5f }, 206.0f, 0 },
                                             PressCase { "beyondTenUnits", { 0.3f, 0.9f }, 147.0f, -1 }),
                          [] (const auto& p) { return std::string (p.param.name); });

struct DragCase
{
    const char* name;
    float pressX, dragBy;
    std::pair<float, float> result;
};

class WaveDrag : public ::testing::TestWithParam<DragCase> {};

// The presses land on an edge itself, so the jump to the pointer changes nothing and the result
// comes from the drag. startPastEnd would reach x 326, a start of 0.8, and stops at the end's 0.6;
// endPastRight would reach 646, or 1.6, and stops at 1. The other edge stays where it was in each
// case.
TEST_P (WaveDrag, StopsAtTheOtherEdgeAndThePlot)
{
    FakeSource fake;
    fake.range = std::make_pair (0.3f, 0.6f); // edges at x 126 and 246
    Scope scope (fake);
    kit_testing::MouseGestures mouse (scope.wave);
    mouse.press ({ GetParam().pressX, 50.0f }, juce::ModifierKeys::noModifiers);
    mouse.dragBy (GetParam().dragBy, 0.0f, juce::ModifierKeys::noModifiers);
    EXPECT_FLOAT_EQ (fake.range->first, GetParam().result.first);
    EXPECT_FLOAT_EQ (fake.range->second, GetParam().result.second);
}

INSTANTIATE_TEST_SUITE_P (Drags, WaveDrag,
                          ::testing::Values (DragCase { "startPastEnd", 126.0f, 200.0f, { 0.6f, 0.6f } },
                                             DragCase { "startPastLeft", 126.0f, -300.0f, { 0.0f, 0.6f } },
                                             DragCase { "endPastRight", 246.0f, 400.0f, { 0.3f, 1.0f } },
                                             DragCase { "endPastStart", 246.0f, -300.0f, { 0.3f, 0.3f } }),
                          [] (const auto& p) { return std::string (p.param.name); });

TEST (WaveScope, ARangeThatIsNotEditableIsHiddenAndRefusesPressesButADragUnderWayGoesOn)
{
    FakeSource fake;
    fake.range = std::make_pair (0.2f, 0.8f);
    fake.withEditable = true;
    fake.editable = false;
    Scope scope (fake);
    const auto background = backgroundOnly (412, 96, 2.0f, 1.0f);
    EXPECT_EQ (Render::snapshot (scope.wave, 1.0f).difference (background, 0).pixels, 0);

    kit_testing::MouseGestures mouse (scope.wave);
    mouse.press ({ 86.0f, 50.0f }, juce::ModifierKeys::noModifiers);
    EXPECT_TRUE (fake.begins.empty());
    mouse.release (juce::ModifierKeys::noModifiers);

    fake.editable = true;
    mouse.press ({ 86.0f, 50.0f }, juce::ModifierKeys::noModifiers);
    // Permission counts at the press, not at each step of a drag: the start goes on from x 86 to
    // 126, which is 120 / 400 = 0.3.
    fake.editable = false;
    mouse.dragBy (40.0f, 0.0f, juce::ModifierKeys::noModifiers);
    EXPECT_FLOAT_EQ (fake.range->first, 0.3f);
}

TEST (WaveScope, ScaleZeroTakesItsUnitFromTheHeight)
{
    FakeSource fake;
    fake.peak = 1.0f;
    Scope scope (fake, 0.0f, 412, 96);
    // A scale of 0 makes the view find its unit itself; a height of 96 gives 2, the unit that
    // Scope sets by default.
    EXPECT_FLOAT_EQ (scope.wave.unit(), 2.0f);
    // Inset 6: the lane's bars start at x 6 + 2 * 2 and reach 0.46 of the 84-pixel plot each
    // way from its middle at 48.
    const auto bounds = scope.wave.laneBars (0, 1).getBounds();
    EXPECT_FLOAT_EQ (bounds.getX(), 10.0f);
    EXPECT_NEAR (bounds.getY(), 48.0f - 84.0f * 0.46f, 1e-4);
    EXPECT_NEAR (bounds.getBottom(), 48.0f + 84.0f * 0.46f, 1e-4);
    EXPECT_LE (bounds.getRight(), 6.0f + 400.0f - 4.0f + 2.0f);
}

TEST (WaveScope, MarkersAndBarsLieAtTheirPixelsAtDeviceScalesOneAndTwo)
{
    FakeSource fake;
    fake.withMarkers = true;
    fake.markers = { 0.25f, 1.7f, -1.0f }; // the last two clamp to the plot's edges
    Scope scope (fake);
    for (const float device : { 1.0f, 2.0f })
    {
        const auto render = Render::snapshot (scope.wave, device);
        kit_testing::KeepIfFailed keep (render, "markers");
        const auto background = backgroundOnly (412, 96, 2.0f, device);
        // Marker at 6 + 0.25 * 400 = 106: a 2-pixel line, a glow 8 wide, nothing beyond.
        EXPECT_TRUE (kit_testing::coloursNear (render.at (106.0f, 50.0f), markerLine, 3)) << device;
        EXPECT_TRUE (kit_testing::coloursNear (render.at (406.0f, 50.0f), markerLine, 3)) << device;
        // 103 lies in the glow, which runs from 102 to 110, and 111 just outside it, where the
        // background must be untouched.
        EXPECT_FALSE (kit_testing::coloursNear (render.at (103.0f, 50.0f), background.at (103.0f, 50.0f), 2)) << device;
        EXPECT_TRUE (kit_testing::coloursNear (render.at (111.0f, 50.0f), background.at (111.0f, 50.0f), 0)) << device;
    }

    FakeSource bars;
    bars.peak = 0.5f;
    Scope barScope (bars);
    for (const float device : { 1.0f, 2.0f })
    {
        const auto render = Render::snapshot (barScope.wave, device);
        const auto background = backgroundOnly (412, 96, 2.0f, device);
        // Bars every 4 pixels from x 10, 2 wide, 0.5 * 84 * 0.46 = 19.3 each way from 48.
        EXPECT_FALSE (kit_testing::coloursNear (render.at (10.5f, 60.0f), background.at (10.5f, 60.0f), 4)) << device;
        // The first bar covers x 10 to 12 and the next starts at 14, so 12.5 is in the gap; y 70
        // is below the bar's end at 67.3.
        EXPECT_TRUE (kit_testing::coloursNear (render.at (12.5f, 60.0f), background.at (12.5f, 60.0f), 0)) << device;
        EXPECT_TRUE (kit_testing::coloursNear (render.at (10.5f, 70.0f), background.at (10.5f, 70.0f), 0)) << device;
    }
}

/** A range over the whole plot of a 756 × 164 scope at unit 1 (plot from x 3, 750 wide) and a
    marker beside its end handle, at x 752.5: the marker's column, x 749 to 756, holds the
    handle's circle and the lanes' translucent right edge. */
FakeSource markerBesideTheEndHandle()
{
    FakeSource fake;
    // 0 is not below 0, so the source still has a peaks callback, one that fills in zeros.
    fake.peak = 0.0f;
    fake.withMarkers = true;
    fake.markers = { 749.5f / 750.0f };
    fake.range = std::make_pair (0.0f, 1.0f);
    // Returned before make() is called, so no callback yet points at an object that may go away.
    return fake;
}

/** Paints what the view asked for, as a window's frames do, until it asks for nothing more. */
void settle (testsupport::RepaintWatch& window)
{
    // Four frames at most: a view that asks for a repaint in every paint would otherwise never let
    // the loop end. It then leaves isWaiting() true, which the tests check.
    for (int frame = 0; frame < 4 && window.isWaiting(); ++frame)
        window.present();
}

struct ColumnCut
{
    const char* name;
    int right; ///< where the repainted area ends, within the marker's column
};

class WaveColumnCut : public ::testing::TestWithParam<std::tuple<ColumnCut, float>> {};

// A repaint that ends within the marker's column (with the view's top-right pixel, as the
// product's view asks), painted as a window paints it.
TEST_P (WaveColumnCut, ARepaintThatEndsWithinAMarkersColumnLeavesAFullPaint)
{
    const auto [cut, device] = GetParam();
    auto fake = markerBesideTheEndHandle();
    Scope scope (fake, 1.0f, 756, 164);
    // JUCE drops the repaint requests of a component that is not visible.
    scope.wave.setVisible (true);
    auto& window = testsupport::RepaintWatch::keepPicture (scope.wave, device);
    settle (window);
    // The column is x 749 to 756 and the marker lies at 752.5, so an area ending at 751, 752 or
    // 754 takes in only part of the column each time.
    scope.wave.repaint (juce::Rectangle<int>::leftTopRightBottom (500, 5, cut.right, 158));
    scope.wave.repaint (755, 0, 1, 1);
    settle (window);
    EXPECT_FALSE (window.isWaiting()) << "the frames the view asks for come to an end";

    const auto& shown = window.present();
    juce::Image full (juce::Image::ARGB, shown.getWidth(), shown.getHeight(), true);
    {
        // A fresh paint of the whole view in one go, at the same scale, is the measure. The block
        // closes the Graphics before the pixels are read.
        juce::Graphics g (full);
        g.fillAll (juce::Colours::black);
        g.addTransform (juce::AffineTransform::scale (device));
        scope.wave.paintEntireComponent (g, true);
    }
    int differing = 0;
    for (int y = 0; y < full.getHeight(); ++y)
        for (int x = 0; x < full.getWidth(); ++x)
            differing += shown.getPixelAt (x, y) != full.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (differing, 0);
    // Takes away the component's cached image, which JUCE owns and deletes; window and shown are
    // not to be used after it.
    scope.wave.setCachedComponentImage (nullptr);
}

INSTANTIATE_TEST_SUITE_P (Cuts, WaveColumnCut,
                          ::testing::Combine (::testing::Values (ColumnCut { "beforeTheMarker", 751 }, ColumnCut { "inTheMarker", 752 },
                                                                 ColumnCut { "afterTheMarker", 754 }),
                                              ::testing::Values (1.0f, 2.0f)),
                          [] (const auto& p) {
                              // gtest needs unique names, so the scale is part of each: three cuts
                              // at two scales give six tests, such as inTheMarkerAtScale2.
                              return std::string (std::get<0> (p.param).name) + (std::get<1> (p.param) == 1.0f ? "AtScale1" : "AtScale2");
                          });

TEST (WaveScope, AMarkersColumnPartlyUnderAnOpaqueSiblingIsAskedForOnceNotOnEveryFrame)
{
    struct Cover : juce::Component
    {
        // JUCE leaves the area under an opaque sibling in front out of a component's clip, so the
        // view is never given its whole column to paint.
        Cover() { setOpaque (true); }
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::grey); }
    };
    auto fake = markerBesideTheEndHandle();
    Scope scope (fake, 1.0f, 756, 164);
    juce::Component parent;
    Cover cover;
    parent.setSize (756, 164);
    parent.setVisible (true);
    parent.addAndMakeVisible (scope.wave);
    parent.addAndMakeVisible (cover);
    cover.setBounds (753, 40, 3, 20); // its paints never reach that part of the column
    // The parent is watched, not the view, since the cover cuts the view's clip only when the
    // parent paints its children.
    auto& window = testsupport::RepaintWatch::keepPicture (parent, 1.0f);
    settle (window);
    // A view that asked again after each partial paint of the column would still be waiting when
    // settle gives up after four frames.
    EXPECT_FALSE (window.isWaiting());
    parent.setCachedComponentImage (nullptr);
}
} // namespace
