// A kept shape fills the pixels g.fillPath fills, the first time and again after the origin moved
// by whole pixels or by a fraction of one; where a clip cuts the shape, inside the clip it fills
// what an uncut fill leaves there. Device scales 1 and 2, zero tolerance.
#include "tests/kit/Render.h"

#include "kit/scope/BoundedFill.h"
#include "kit/scope/KeptShape.h"

#include <gtest/gtest.h>

using kit_testing::Render;

namespace
{
const juce::Colour shapeBackdrop { 0xFF2A2230u };

juce::Path arcOutline (float pixelScale)
{
    juce::Path arc, outline;
    arc.startNewSubPath (10.3f, 9.0f);
    arc.quadraticTo (54.0f, 53.2f, 97.7f, 9.0f);
    rv::scope::strokeOutline (outline, arc, juce::PathStrokeType (3.0f), pixelScale);
    return outline;
}

struct ShapeCase
{
    const char* name;
    juce::Point<float> moveTo; // the origin of the second fill
    juce::Rectangle<int> clip; // of the second fill; empty: none
};

class KeptShapeFill : public ::testing::TestWithParam<ShapeCase> {};

TEST_P (KeptShapeFill, FillsWhatFillPathFillsWhereverTheOriginMoves)
{
    const auto& c = GetParam();
    for (const float device : { 1.0f, 2.0f })
    {
        const auto outline = arcOutline (device);
        rv::scope::KeptShape kept;
        const auto fill = [&] (juce::Point<float> origin, juce::Rectangle<int> clip, bool keep) {
            return Render::paint (
                130.0f, 70.0f, device,
                [&] (juce::Graphics& g) {
                    g.addTransform (juce::AffineTransform::translation (origin));
                    if (! clip.isEmpty())
                        g.reduceClipRegion (clip);
                    g.setColour (juce::Colour (0xFFC9A0D8u).withAlpha (0.43f));
                    if (keep)
                        kept.fill (g, outline);
                    else
                        g.fillPath (outline);
                },
                shapeBackdrop);
        };
        const auto first = fill ({}, {}, true);
        EXPECT_EQ (first.difference (fill ({}, {}, false), 0).pixels, 0) << device << ": the first fill";

        const auto again = fill (c.moveTo, c.clip, true);
        kit_testing::KeepIfFailed keep (again, juce::String ("kept-shape-") + c.name);
        const auto uncut = fill (c.moveTo, {}, false);
        const auto inside = c.clip.isEmpty() ? again.logicalBounds() : c.clip.toFloat() + c.moveTo;
        EXPECT_EQ (again.difference (uncut, inside, 0).pixels, 0) << device << ": filled again";
        if (! c.clip.isEmpty())
        {
            const auto bare = Render::paint (130.0f, 70.0f, device, [] (juce::Graphics&) {}, shapeBackdrop);
            EXPECT_EQ (again.difference (bare, { 0.0f, 0.0f, inside.getX(), 70.0f }, 0).pixels, 0) << device << ": left of the clip";
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Origins, KeptShapeFill,
                          ::testing::Values (ShapeCase { "inPlace", { 0.0f, 0.0f }, {} }, ShapeCase { "wholePixels", { 17.0f, 9.0f }, {} },
                                             ShapeCase { "aFraction", { 3.25f, 1.5f }, {} },
                                             ShapeCase { "cutByAClip", { 6.0f, 2.0f }, { 30, 0, 41, 40 } }),
                          [] (const auto& p) { return std::string (p.param.name); });
} // namespace
