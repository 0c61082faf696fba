// The views with display values no engine should publish, at sizes and scales no layout should
// give: no crash, and nothing drawn outside the view.
#include "ViewFixtures.h"

#include "tests/kit/Render.h"

#include "editors/vantrel/LfoScope.h"
#include "editors/vantrel/StepRing.h"
#include "editors/vantrel/ZoneWave.h"
#include "kit/PaintHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

using kit_testing::Render;
using viewtesting::pushJump;

namespace
{
// Feeds non-finite and far out-of-range values into a processor's display state, lets four views
// tick and paint from it at a table of sizes and scales, and looks for ink around them. A case
// pairs one entry of abuses() with the sample or the live source; the entry writes the state once,
// before the views are built. paintLoose renders a view with a margin around it, and inkOutside
// inspects that margin. A separate test compares pictures before and after jumps with bad ends or
// starts, to pin which of them leave a mark.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

struct Abuse
{
    // Becomes part of the GoogleTest case name, so it must be unique and hold nothing but letters,
    // digits and underscores.
    const char* name;
    std::function<void (vantrel::DisplayState&)> write;
};

// The list is a local static, built on the first call, so the order in which globals are
// initialised does not matter to its callers. BadCase::abuse is an index into it: reordering the
// entries changes what a case writes, and an added entry is not run until the Values list names
// its index.
const std::vector<Abuse>& abuses()
{
    static const std::vector<Abuse> list {
        { "notANumber", [] (vantrel::DisplayState& d) {
             for (auto& h : d.headPosition)
                 h.store (nan);
             d.stepProgress.store (nan);
             d.gateLevel.store (nan);
             d.stepsPerBar.store (std::nan (""));
             for (int i = 0; i < 2; ++i)
             {
                 d.lfoPhase[(size_t) i].store (nan);
                 d.lfoValue[(size_t) i].store (nan);
             }
             for (auto& v : d.scopeHigh)
                 v.store (nan);
         } },
        { "infinite", [] (vantrel::DisplayState& d) {
             for (auto& h : d.headPosition)
                 h.store (inf);
             d.stepProgress.store (-inf);
             d.gateLevel.store (inf);
             d.stepsPerBar.store (-HUGE_VAL);
             d.lfoPhase[0].store (inf);
             d.lfoValue[0].store (-inf);
             for (auto& v : d.scopeLow)
                 v.store (-inf);
         } },
        { "outOfRange", [] (vantrel::DisplayState& d) {
             d.headPosition[0].store (-5.0f);
             d.headPosition[1].store (7.5f);
             d.headPosition[2].store (1.02f); // just past the edge: a marker would land in the margin
             d.headPosition[8].store (1.02f);
             // The lowest int breaks index arithmetic that assumes a count from zero: negating it
             // overflows, and with a 32-bit int its remainder by 12 is -8, not a valid slot.
             d.stepIndex.store (std::numeric_limits<int>::min());
             // Adding one to this count would overflow a signed int.
             d.triggerCount.store (std::numeric_limits<int>::max());
             d.stepProgress.store (40.0f);
             d.gateLevel.store (-3.0f);
             d.stepsPerBar.store (1.0e12);
             d.lfoPhase[0].store (7.5f);
             d.lfoPhase[1].store (1.03f);
             d.lfoValue[0].store (12.0f);
             d.scopeWriteIndex.store (std::numeric_limits<int>::min());
             for (auto& v : d.scopeHigh)
                 v.store (50.0f);
         } },
    };
    return list;
}

struct Size
{
    int width, height;
    // Zero, negative and NaN stand for no usable scale; the test then works out the unit from the
    // height.
    float scale;
};

struct BadCase
{
    // Index into abuses(), 0 to 2.
    size_t abuse;
    bool live;
};

class BadDisplay : public ::testing::TestWithParam<BadCase> {};

/** Paints the view 20 pixels in from the edges of a transparent image without a clip. */
juce::Image paintLoose (juce::Component& view)
{
    // The last argument clears the image, which inkOutside relies on: it takes a non-zero alpha as
    // ink. The 40 extra pixels are 20 on each side, and they keep the image valid for a view of
    // size 0 x 0.
    juce::Image image (juce::Image::ARGB, view.getWidth() + 40, view.getHeight() + 40, true);
    juce::Graphics g (image);
    g.setOrigin ({ 20, 20 });
    view.paintEntireComponent (g, true);
    return image;
}

/** Whether the view drew outside itself other than its scope background (whose border and
    reflection reach a little beyond the view). */
bool inkOutside (const juce::Image& image, int width, int height, float unit)
{
    // The background is painted alone at the same offset and unit, so the ink it is allowed to
    // leave in the margin can be told from anything else there.
    juce::Image background (juce::Image::ARGB, image.getWidth(), image.getHeight(), true);
    {
        juce::Graphics g (background);
        g.setOrigin ({ 20, 20 });
        rv::paintScopeBackground (g, { 0.0f, 0.0f, (float) width, (float) height }, unit);
    }
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const bool inside = x >= 20 && x < 20 + width && y >= 20 && y < 20 + height;
            const auto pixel = image.getPixelAt (x, y);
            // A margin pixel counts when it has ink that differs from the background's own. For a
            // view 200 wide the columns 20 to 219 are inside, and column 220 is the first one
            // checked on the right.
            if (! inside && pixel.getAlpha() != 0 && pixel != background.getPixelAt (x, y))
                return true;
        }
    return false;
}

TEST_P (BadDisplay, NeitherCrashesNorDrawsOutsideTheViews)
{
    vantrel::VantrelProcessor processor;
    processor.sampleHolder.publish (viewtesting::flatSample());
    testsupport::setParam (processor, "source", GetParam().live ? 1.0f : 0.0f);
    testsupport::setParam (processor, "l1depth", 100.0f);
    testsupport::setParam (processor, "l2depth", 100.0f);
    testsupport::setParam (processor, "l2shape", 6.0f);
    abuses()[GetParam().abuse].write (processor.display);

    viewtesting::ManualClock time;
    // Declared after the processor and the clock they are built from, so they are destroyed before
    // them.
    vantrel::ZoneWave zone (processor, time.clock());
    vantrel::StepRing ring (processor, time.clock());
    vantrel::LfoScope scope1 (processor, 1, time.clock()), scope2 (processor, 2, time.clock());
    rv::AnimatedComponent* views[] = { &zone, &ring, &scope1, &scope2 };
    zone.setName ("zone");
    ring.setName ("ring");
    scope1.setName ("scope1");
    scope2.setName ("scope2");

    // The first three sizes are less than 48 high and just have to survive ticking and painting;
    // the other six are also checked for ink outside.
    const Size sizes[] = { { 0, 0, 0.0f }, { 1, 1, 0.0f }, { 1, 1, -1.0f }, { 4000, 200, 0.0f }, { 4000, 200, 1.0f },
                           { 756, 164, nan }, { 756, 164, 1.0f }, { 164, 164, -2.0f }, { 200, 48, 1.0f } };
    for (const auto& size : sizes)
        for (auto* view : views)
        {
            // Pushed again for each view and size, so there are new jumps before each paint: a bad
            // start, a bad end, both bad, and one sound jump. Live cases put all four on head 8,
            // sample cases on heads 1 to 4.
            pushJump (processor, GetParam().live ? 8 : 1, nan, 0.5f);
            pushJump (processor, GetParam().live ? 8 : 2, 0.3f, nan);
            pushJump (processor, GetParam().live ? 8 : 3, inf, -inf);
            pushJump (processor, GetParam().live ? 8 : 4, 0.2f, 0.7f);
            view->setSize (size.width, size.height);
            view->scale = size.scale;
            for (int i = 0; i < 3; ++i)
                view->tick (i == 0 ? 0.1 : 0.016);
            const auto image = paintLoose (*view);
            // A unit given for a larger view may reach past a tiny one; the views' own clip
            // holds it in a window.
            const bool fits = size.scale <= (float) size.height / 48.0f || ! (size.scale > 0.0f);
            // NaN fails every ordered comparison, so testing for greater than zero sends it to the
            // fallback along with zero and negative scales. A height of 164 then gives a unit of
            // about 3.42.
            const float unit = size.scale > 0.0f ? size.scale : (float) size.height / 48.0f;
            if (fits && size.height >= 48)
            {
                EXPECT_FALSE (inkOutside (image, size.width, size.height, unit))
                    << size.width << " x " << size.height << " at " << size.scale << ", view " << view->getName();
            }
        }
}

INSTANTIATE_TEST_SUITE_P (Values, BadDisplay,
                          ::testing::Values (BadCase { 0, false }, BadCase { 0, true }, BadCase { 1, false }, BadCase { 1, true },
                                             BadCase { 2, false }, BadCase { 2, true }),
                          [] (const auto& p) {
                              return std::string (abuses()[p.param.abuse].name) + (p.param.live ? "_Live" : "_Sample");
                          });

TEST (BadJumps, WithPositionsThatAreNotNumbersDrawNoTrail)
{
    vantrel::VantrelProcessor processor;
    processor.sampleHolder.publish (viewtesting::flatSample());
    viewtesting::ManualClock time;
    vantrel::ZoneWave wave (processor, time.clock());
    wave.scale = 1.0f;
    wave.setSize (406, 48);
    wave.tick (0.016);
    // Taken after a tick and before any jump, so later differences come from the jumps.
    const auto clean = Render::snapshot (wave, 1.0f);

    pushJump (processor, 1, 0.2f, nan);
    pushJump (processor, 2, 0.2f, inf);
    pushJump (processor, 3, 0.2f, -0.5f);
    wave.tick (0.016);
    // The trails must exist for the next check to mean anything: they are kept but leave no pixel
    // changed.
    ASSERT_EQ (wave.getTrails().size(), 3u);
    EXPECT_EQ (Render::snapshot (wave, 1.0f).difference (clean, 0).pixels, 0);

    pushJump (processor, 4, nan, 0.5f);
    wave.tick (0.016);
    EXPECT_GT (Render::snapshot (wave, 1.0f).difference (clean, 0).pixels, 0) << "the marker of a jump without a start";
    // The newest trail is expected last in the list; with no start there is nothing to draw an arc
    // from, although its end still gets a marker.
    EXPECT_TRUE (wave.trailArc (wave.getTrails().back()).isEmpty());
}
} // namespace
