// What the scopes keep between frames draws what painting afresh draws: a kept stroke outline
// filled within its bounds equals strokePath, and a kept layer drawn over an opaque backdrop
// equals the layer painted onto it, corners included. Device scales 1 and 2, zero tolerance.
#include "tests/kit/Render.h"

#include "kit/PaintHelpers.h"
#include "kit/scope/BoundedFill.h"
#include "kit/LayerCache.h"

#include <gtest/gtest.h>

#include <functional>

using kit_testing::Render;

namespace
{
const juce::Colour backdrop { 0xFF2A2230u };

struct StrokeCase
{
    // It ends the test's name, so gtest needs it unique within the suite and made of letters,
    // digits and underscores; KeepIfFailed gets it as part of its label.
    const char* name;
    std::function<juce::Path()> path;
    float thickness;
    juce::Rectangle<int> clip; // empty: none
};

class KeptStroke : public ::testing::TestWithParam<StrokeCase> {};

TEST_P (KeptStroke, FillsWhatStrokePathFills)
{
    const auto& c = GetParam();
    const auto path = c.path();
    const juce::PathStrokeType type (c.thickness);
    for (const float device : { 1.0f, 2.0f })
    {
        // Both pictures go through this one lambda, so clip, colour and backdrop are the same and
        // only the way of filling differs.
        const auto paint = [&] (bool kept) {
            return Render::paint (
                120.0f, 60.0f, device,
                [&] (juce::Graphics& g) {
                    if (! c.clip.isEmpty())
                        g.reduceClipRegion (c.clip);
                    // At alpha 0.43 a pixel covered twice comes out in another colour; an opaque
                    // fill would hide that.
                    g.setColour (juce::Colour (0xFFC9A0D8u).withAlpha (0.43f));
                    if (! kept)
                    {
                        g.strokePath (path, type);
                        return;
                    }
                    juce::Path outline;
                    // Curves are flattened into short lines as finely as the scale asks, so the
                    // outline takes the context's own scale; one built for scale 1 could differ
                    // from strokePath at scale 2.
                    rv::scope::strokeOutline (outline, path, type, g.getInternalContext().getPhysicalPixelScaleFactor());
                    rv::scope::fillWithinBounds (g, outline);
                },
                backdrop);
        };
        const auto kept = paint (true);
        kit_testing::KeepIfFailed keep (kept, juce::String ("stroke-") + c.name);
        EXPECT_EQ (kept.difference (paint (false), 0).pixels, 0) << device;
    }
}

// The control point lies twice the depth below the ends, which puts the lowest point of the curve
// at y 9 + depth. With a depth of 20 between x 5 and 110 that is y 29 at x 57.5, below the clip of
// cutByTheClip, which ends at y 25.
juce::Path trailArc (float x0, float x1, float depth)
{
    juce::Path p;
    p.startNewSubPath (x0, 9.0f);
    p.quadraticTo ((x0 + x1) / 2.0f, 9.0f + 2.0f * depth, x1, 9.0f);
    return p;
}

// pastTheEdges runs from x -20 to 150 on a canvas 120 wide, so the outline's bounds reach beyond
// both sides; shallowThin is 0.8 thick, less than a pixel at scale 1 and 1.6 pixels at scale 2.
INSTANTIATE_TEST_SUITE_P (
    Paths, KeptStroke,
    ::testing::Values (StrokeCase { "arc", [] { return trailArc (10.3f, 97.7f, 22.1f); }, 3.0f, {} },
                       StrokeCase { "shallowThin", [] { return trailArc (2.0f, 118.0f, 2.6f); }, 0.8f, {} },
                       StrokeCase { "pastTheEdges", [] { return trailArc (-20.0f, 150.0f, 40.0f); }, 3.0f, {} },
                       StrokeCase { "cutByTheClip", [] { return trailArc (5.0f, 110.0f, 20.0f); }, 3.0f, { 30, 0, 40, 25 } }),
    [] (const auto& p) { return std::string (p.param.name); });

struct LayerCase
{
    const char* name;
    float width, height;
    float s;
};

class KeptLayer : public ::testing::TestWithParam<LayerCase> {};

TEST_P (KeptLayer, DrawsWhatPaintingLeavesOnAnOpaqueBackdrop)
{
    const auto& c = GetParam();
    const auto layerPaint = [&] (juce::Graphics& g) {
        rv::paintScopeBackground (g, { 0.0f, 0.0f, c.width, c.height }, c.s);
        g.setColour (juce::Colour (0xFF8FB88Du).withAlpha (0.5f));
        g.fillEllipse (1.0f, 1.0f, 12.0f, 10.0f); // over a corner
    };
    for (const float device : { 1.0f, 2.0f })
    {
        // A new cache for each device scale, so the three draws below start with nothing held. No
        // callback is needed: the test itself draws again.
        rv::LayerCache<int> cache { nullptr };
        const auto throughCache = [&] {
            return Render::paint (c.width, c.height, device, [&] (juce::Graphics& g) { cache.draw (g, c.width, c.height, 1, layerPaint); }, backdrop);
        };
        throughCache();
        throughCache(); // held still: painted into the image
        const auto kept = throughCache();
        // Without an image held, the third picture would be a straight paint as well and the
        // comparison would prove nothing; hence an assert, which stops here.
        ASSERT_TRUE (cache.holds (1));
        EXPECT_FALSE (cache.getCorners().isEmpty());
        kit_testing::KeepIfFailed keep (kept, juce::String ("layer-") + c.name);
        EXPECT_EQ (kept.difference (Render::paint (c.width, c.height, device, layerPaint, backdrop), 0).pixels, 0) << device;
    }
}

INSTANTIATE_TEST_SUITE_P (Sizes, KeptLayer,
                          ::testing::Values (LayerCase { "zone", 756.0f, 164.0f, 1.0f }, LayerCase { "scope", 180.0f, 48.0f, 1.0f },
                                             LayerCase { "largeUnit", 200.0f, 90.0f, 2.5f }),
                          [] (const auto& p) { return std::string (p.param.name); });

TEST (KeptLayer, ChangingKeysArePaintedStraightAndTheImageFollowsOnceStill)
{
    rv::LayerCache<int> cache { nullptr };
    int painted = 0;
    const auto draw = [&] (int key) {
        Render::paint (40.0f, 30.0f, 1.0f, [&] (juce::Graphics& g) {
            cache.draw (g, 40.0f, 30.0f, key, [&] (juce::Graphics& l) {
                ++painted;
                // Alpha stays 0xFF and the key goes into the low bits, so the layer is opaque and
                // each key has its own colour.
                l.fillAll (juce::Colour (0xFF000000u + (juce::uint32) key));
            });
        });
    };
    draw (1);
    draw (2);
    EXPECT_EQ (cache.redraws, 0);
    draw (2);
    draw (2);
    EXPECT_EQ (cache.redraws, 1);
    EXPECT_TRUE (cache.holds (2));
    // One paint for key 1, one straight for key 2, one into the image on the second draw of key 2;
    // the last draw uses the image and paints nothing.
    EXPECT_EQ (painted, 3); // an opaque layer has no corners to paint again
}
TEST (KeptLayer, AsksForOneWholeRepaintAfterAChangeOrAKeepUnderPartOfIt)
{
    struct Draw
    {
        const char* what;
        int key;
        bool partClip; ///< the clip holds only the layer's left half
        // True after a new key, and when the image is first made while the clip holds only part of
        // the layer; drawing an image already held asks for nothing, even under part of it.
        bool asks;
    };
    // In turn on one cache, as a view's paints come.
    const Draw draws[] = {
        { "first draw, straight", 1, false, true },
        { "held still, kept over the whole layer", 1, false, false },
        { "kept, drawn again", 1, true, false },
        { "a new key, straight under part of it", 2, true, true },
        { "held still, kept under part of it", 2, true, true },
        { "the kept image over the whole layer", 2, false, false },
        { "a new key, straight over all of it", 3, false, true },
        { "kept over the whole layer", 3, false, false },
    };
    bool asked = false;
    rv::LayerCache<int> cache { [&asked] { asked = true; } };
    for (const auto& d : draws)
    {
        SCOPED_TRACE (d.what);
        asked = false;
        Render::paint (40.0f, 30.0f, 1.5f, [&] (juce::Graphics& g) {
            if (d.partClip)
                g.reduceClipRegion (0, 0, 20, 30);
            cache.draw (g, 40.0f, 30.0f, d.key, [&] (juce::Graphics& l) { l.fillAll (juce::Colour (0xFF000000u + (juce::uint32) d.key)); });
        });
        EXPECT_EQ (asked, d.asks);
    }
}

} // namespace
