// The LFO scope on a product processor: its history, repaints, curve, clicks and menu. The tests
// write the display state themselves.
#include "ViewFixtures.h"

#include "tests/kit/MouseGestures.h"
#include "tests/support/Counters.h"

#include "editors/vantrel/LfoScope.h"
#include "engine/Lfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using testsupport::realValue;
using testsupport::setParam;
using vantrel::LfoScope;

namespace
{
// Drives one LFO scope by storing a phase and a value in the processor's display state and ticking
// by hand, then checks the history it recorded, the paints it caused or the path it draws. The
// scope is number 1, so show() writes entry 0 while the parameters start with l1. Tests that need
// real paints or a menu window put the same scope on the desktop and skip without a display. The
// scope is declared last because it is built from the processor and the clock.
struct ScopeFixture : ::testing::Test
{
    ScopeFixture()
    {
        scope.scale = 1.0f;
        scope.setSize (216, 48); // plot from x 8, 200 wide; y 7 to 41
    }

    // Both values are stored before the tick, so the scope reads them as a pair. The order of
    // calls matters, since a tick fills the slots from the previous phase to this one.
    void show (float phase, float value)
    {
        processor.display.lfoPhase[0].store (phase);
        processor.display.lfoValue[0].store (value);
        scope.tick (0.016);
    }

    vantrel::VantrelProcessor processor;
    viewtesting::ManualClock time;
    kit_testing::Counted<LfoScope> scope { processor, 1, time.clock() };
};

TEST_F (ScopeFixture, HistoryFillsAcrossTheWrapAndRefillsOnAShapeChange)
{
    setParam (processor, "l1shape", 6.0f);
    show (0.9f, 0.5f); // the first tick fills every slot
    show (0.1f, -0.25f); // back across the wrap: slots 85..95 and 0..9
    // The bounds follow from 0.9 × 95 = 85.5 and 0.1 × 95 = 9.5. The values are exact in binary,
    // so plain equality works.
    for (int i = 0; i < LfoScope::slots; ++i)
        ASSERT_EQ (scope.historyAt (i), (i >= 85 || i <= 9) ? -0.25f : 0.5f) << "slot " << i;

    // After a shape change the next tick fills every slot, as a first tick does, and not just the
    // stretch since phase 0.1.
    setParam (processor, "l1shape", 7.0f);
    show (0.2f, 0.75f);
    for (int i = 0; i < LfoScope::slots; ++i)
        ASSERT_EQ (scope.historyAt (i), 0.75f) << "slot " << i;
}

struct StillCase
{
    const char* name;
    float shape, depth;
    bool repaints;
};

class ScopeRepaints : public ScopeFixture, public ::testing::WithParamInterface<StillCase> {};

// The two random shapes must repaint even at depth 0, where the sine must stay still although its
// phase and value move.
TEST_P (ScopeRepaints, OnlyWhileSomethingVisibleMoves)
{
    if (! kit_testing::hasDisplay())
        GTEST_SKIP() << "needs an X display";
    setParam (processor, "l1shape", GetParam().shape);
    setParam (processor, "l1depth", GetParam().depth);
    kit_testing::DesktopWindow window (scope, { 1300, 1600, 216, 48 });
    ASSERT_TRUE (viewtesting::waitForStillFrames (scope));
    show (0.1f, 0.2f);
    testsupport::pumpMessages (40);
    // The opening paints and the one from the first show() are let through before counting starts;
    // counted, they would fail the still case.
    scope.repaints = 0;
    for (int i = 1; i <= 4; ++i)
    {
        show (0.1f + 0.1f * (float) i, 0.2f + 0.1f * (float) i);
        testsupport::pumpMessages (20);
    }
    EXPECT_EQ (scope.repaints > 0, GetParam().repaints);
}

INSTANTIATE_TEST_SUITE_P (Shapes, ScopeRepaints,
                          ::testing::Values (StillCase { "sineAtDepth0", 0.0f, 0.0f, false }, StillCase { "sampleHoldAtDepth0", 6.0f, 0.0f, true },
                                             StillCase { "smoothRandomAtDepth0", 7.0f, 0.0f, true },
                                             StillCase { "sineWithDepth", 0.0f, 50.0f, true }),
                          [] (const auto& p) { return std::string (p.param.name); });

// Takes one point per path element from x1 and y1, the end point of a move or line. A curve
// element would give a control point instead, so this suits straight segments only.
std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator it (path); it.next();)
        points.emplace_back (it.x1, it.y1);
    return points;
}

TEST_F (ScopeFixture, TheCurveOfAShapeIsItsValueAcrossOneCycle)
{
    for (int shape = vantrel::Lfo::sine; shape <= vantrel::Lfo::pulse; ++shape)
    {
        setParam (processor, "l1shape", (float) shape);
        vantrel::Lfo lfo;
        lfo.shape = shape;
        const auto points = pointsOf (scope.curve());
        const bool stepped = shape >= vantrel::Lfo::square;
        ASSERT_EQ (points.size(), (size_t) (stepped ? 1 + 2 * 95 : 96)) << shape;
        for (int i = 0; i < 96; ++i)
        {
            // A stepped curve has one first point, then two per later sample, the second of them
            // at the new level. Sample i is therefore at index 2i, up to 190 for i = 95.
            const auto& p = points[(size_t) (stepped && i > 0 ? 2 * i : i)];
            const double a = i / 95.0;
            EXPECT_NEAR (p.x, 8.0f + (float) a * 200.0f, 1e-3) << shape << " point " << i;
            // At i = 95 the position 1.0 folds back to 0, so the curve ends on its starting value.
            // A value of +1 lies at y = 24 - 15.64 = 8.36 and -1 at 39.64.
            EXPECT_NEAR (p.y, 24.0f - 34.0f * lfo.valueAt (a - std::floor (a)) * 0.46f, 1e-3) << shape << " point " << i;
        }
    }
}

struct StepCase
{
    const char* name;
    float shape, at; // where the drop from +1 to -1 lies, as a fraction of the plot
};

class ScopeSteps : public ScopeFixture, public ::testing::WithParamInterface<StepCase> {};

TEST_P (ScopeSteps, DropAtTheirEdge)
{
    setParam (processor, "l1shape", GetParam().shape);
    const auto points = pointsOf (scope.curve());
    int drops = 0;
    // y grows downwards, so a drop is a vertical segment whose y increases; +1 to -1 spans 31.28
    // pixels, well over 20. A return to +1 goes the other way and is not counted. The tolerance is
    // one sample spacing, about 2.1 pixels.
    for (size_t i = 1; i < points.size(); ++i)
        if (points[i].x == points[i - 1].x && points[i].y > points[i - 1].y + 20.0f)
        {
            ++drops;
            EXPECT_NEAR (points[i].x, 8.0f + GetParam().at * 200.0f, 200.0f / 95.0f);
        }
    EXPECT_EQ (drops, 1);
}

INSTANTIATE_TEST_SUITE_P (Shapes, ScopeSteps,
                          ::testing::Values (StepCase { "square", 4.0f, 0.5f }, StepCase { "pulse", 5.0f, 0.25f }),
                          [] (const auto& p) { return std::string (p.param.name); });

struct ClickCase
{
    float from, to;
};

class ScopeClicks : public ScopeFixture, public ::testing::WithParamInterface<ClickCase> {};

TEST_P (ScopeClicks, SelectTheNextShapeInOneGesture)
{
    setParam (processor, "l1shape", GetParam().from);
    // Created after the starting shape is set, so it counts the click's gesture alone.
    testsupport::GestureCounter gestures (processor);
    kit_testing::MouseGestures mouse (scope);
    mouse.press ({ 50.0f, 20.0f }, juce::ModifierKeys::noModifiers);
    mouse.release (juce::ModifierKeys::noModifiers);
    EXPECT_EQ (realValue (processor, "l1shape"), GetParam().to);
    EXPECT_EQ (gestures.beginCount, 1);
    EXPECT_EQ (gestures.endCount, 1);
}

INSTANTIATE_TEST_SUITE_P (Shapes, ScopeClicks, ::testing::Values (ClickCase { 7.0f, 0.0f }, ClickCase { 2.0f, 3.0f }));

TEST (LfoScopeMenu, ListsTheEightShapesWithTheCurrentOneTicked)
{
    const char* names[] = { "Sine", "Triangle", "Saw Up", "Saw Down", "Square", "Pulse", "S&H", "Smooth Random" };
    for (int current = 0; current < 8; ++current)
    {
        const auto menu = LfoScope::shapeMenu (current);
        int n = 0;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next(); ++n)
        {
            const auto& item = it.getItem();
            // IDs start at 1 because JUCE reports 0 for a dismissed menu.
            EXPECT_EQ (item.itemID, n + 1);
            EXPECT_EQ (item.text, names[n]);
            EXPECT_EQ (item.isTicked, n == current) << current;
        }
        EXPECT_EQ (n, 8);
    }
}

TEST (LfoScopeMenu, AResultChangesTheShapeOnlyWhileTheViewLives)
{
    vantrel::VantrelProcessor processor;
    auto scope = std::make_unique<LfoScope> (processor, 2);
    juce::Component::SafePointer<LfoScope> view (scope.get());

    const float initial = realValue (processor, "l2shape");
    LfoScope::menuChosen (view, 0);
    EXPECT_EQ (realValue (processor, "l2shape"), initial) << "dismissed";
    LfoScope::menuChosen (view, 7);
    EXPECT_EQ (realValue (processor, "l2shape"), 6.0f);

    // Deleting the view clears the safe pointer, so result 3, which would otherwise select shape
    // 2, must leave 6 in place.
    scope.reset();
    LfoScope::menuChosen (view, 3);
    EXPECT_EQ (realValue (processor, "l2shape"), 6.0f) << "a late result";
}

TEST_F (ScopeFixture, ARightClickOpensTheMenu)
{
    if (! kit_testing::hasDisplay())
        GTEST_SKIP() << "needs an X display";
    // A focused window, as an editor's: JUCE dismisses menus of a process that holds no focus.
    kit_testing::DesktopWindow window (scope, { 30, 30, 216, 48 });
    const auto e = juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 50.0f, 20.0f },
                                     juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                     &scope, &scope, juce::Time::getCurrentTime(), { 50.0f, 20.0f }, juce::Time::getCurrentTime(), 1, false);
    EXPECT_NE (kit_testing::DesktopWindow::openMenu (scope, [&] { scope.mouseDown (e); }), nullptr) << "the menu's window";
    EXPECT_EQ (realValue (processor, "l1shape"), 0.0f) << "no shape chosen yet";
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    // The menu's result arrives through the message queue, so it is delivered before the last
    // check.
    testsupport::drainMessages();
    EXPECT_EQ (realValue (processor, "l1shape"), 0.0f) << "dismissing changes nothing";
}
} // namespace
