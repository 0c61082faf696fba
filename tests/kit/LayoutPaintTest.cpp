// Painting a solved layout at editor scales 1 and 2: section panels with their titles, the
// grooves between columns, the column heads and the captions.
#include "Render.h"
#include "kit/Fonts.h"
#include "kit/PaintHelpers.h"
#include "kit/Palette.h"
#include "kit/layout/PaintResult.h"
#include "tests/support/Utf8.h"

#include <KitData.h>

#include <gtest/gtest.h>

namespace
{
using kit_testing::coloursNear;
using kit_testing::KeepIfFailed;
using kit_testing::Render;
using rv::layout::Result;

// Layout results are built by hand, painted into an image and then measured: tests look for ink of
// a given colour in a region, or for the difference from a second rendering. Results are in layout
// units and images in pixels, so positions are multiplied by the scale before they are compared.
// Most checks run at scales 1 and 2 to catch a size that is not scaled. This colour is how the
// tests tell title text from the panel beneath it.
const juce::Colour titleInk { 0xFFCBB89Fu };

using testsupport::utf8;

/** Pixels of nearly the colour at full coverage. */
Render::Predicate nearInk (juce::Colour colour, int tolerance = 10)
{
    // Both values are captured by copy, so the predicate may outlive this call. Callers raise the
    // tolerance, up to 120, to count antialiased edge pixels too.
    return [colour, tolerance] (juce::Colour pixel) { return Render::channelDistance (pixel, colour) <= tolerance; };
}

// The image grows with the scale: a result of 400 by 160 units becomes 800 by 320 pixels at scale
// 2. The scale also goes to paintResult, which does the scaling itself.
Render paint (const Result& result, float scale)
{
    return Render::paint ((float) result.width * scale, (float) result.height * scale, 1.0f,
                          [&] (juce::Graphics& g) { rv::layout::paintResult (result, g, scale); }, rv::palette::background);
}

/** A frame with a dice cell whose title, in full, would run under the dice. */
Result titledFrame (const juce::String& title)
{
    // Measured in upper case, the form in which the title is expected to be drawn.
    const float natural = rv::paintLabelFont (11.5f).getStringWidthFloat (title.toUpperCase());
    Result result;
    result.width = 400;
    result.height = 160;
    // Leaves the title 90 percent of its natural width, so it has to shrink. For a natural width
    // of 100, w is 90 + 24 + 22 = 136: 12 units of margin on each side and 22 for the dice.
    const float w = std::ceil (0.9f * natural) + 24.0f + 22.0f;
    rv::layout::SectionFrame frame { "f", title, 20.0f, 20.0f, w, 120.0f, 120.0f, {}, "f$dice" };
    // The id must equal the frame's last field, which is how the frame refers to its dice. The
    // dice starts 30 units before the frame's right edge and the title's box ends 34 before it,
    // leaving 4 units between them.
    result.cells.push_back ({ "f$dice", 20.0f + w - 30.0f, 23.0f, 18.0f, 18.0f, 3, 3, -1 });
    result.frames.push_back (frame);
    result.frames.push_back ({ "g", "Second", 20.0f + w + 8.0f, 20.0f, 100.0f, 80.0f, 80.0f, {}, {} });
    return result;
}

TEST (LayoutPaint, EachFrameGetsAPanelAndATitleThatStopsBeforeTheDice)
{
    const auto title = utf8 ("LFO 1 \xe2\x86\x92 Cutoff");
    const auto result = titledFrame (title);
    for (const float s : { 1.0f, 2.0f })
    {
        SCOPED_TRACE ("scale " + juce::String (s));
        const auto render = paint (result, s);
        // A named object, so it is destroyed only after the expectations of this iteration have
        // run; a temporary would be gone at once.
        const KeepIfFailed keep (render, "frames");

        for (const auto& frame : result.frames)
        {
            const juce::Rectangle<float> area (frame.x, frame.y, frame.w, frame.h);
            // The reference is the same panel painted alone at the same place, so the check
            // follows any change to the panel's look.
            const auto panel = Render::paint ((float) result.width * s, (float) result.height * s, 1.0f, [&] (juce::Graphics& g) {
                rv::paintPanel (g, area * s, {}, s);
            }, rv::palette::background);
            // Both points lie inside the panel and below the 24-unit title bar, where no text can
            // disturb the comparison.
            for (const auto point : { area.getCentre(), area.getBottomLeft().translated (20.0f, -10.0f) })
                EXPECT_TRUE (coloursNear (render.at (point.x * s, point.y * s), panel.at (point.x * s, point.y * s), 1))
                    << frame.id << " at " << point.toString();
        }

        const auto& frame = result.frames.front();
        const auto& dice = result.cells.front();
        const auto ink = render.ink (juce::Rectangle<float> (frame.x, frame.y, frame.w, 24.0f) * s, nearInk (titleInk));
        // Without any ink the bounds below would say nothing, so the test stops here.
        ASSERT_GT (ink.pixels, 0);
        EXPECT_NEAR (ink.bounds.getX(), (frame.x + 12.0f) * s, 1.5f * s) << "from x + 12";
        // The box ends 34 units before the frame's right edge. At its natural width the text would
        // run about a tenth further and fail, even with the extra pixel allowed.
        EXPECT_LE (ink.bounds.getRight(), (frame.x + frame.w - 12.0f - 22.0f) * s + 1.0f) << "shrunk to the box";
        // The wide tolerance makes even faint edges of a letter count as ink on the dice.
        EXPECT_EQ (render.ink (juce::Rectangle<float> (dice.x, dice.y, dice.w, dice.h) * s, nearInk (titleInk, 60)).pixels, 0);
        EXPECT_NEAR (ink.centre.y, (frame.y + 12.0f) * s, 2.0f * s) << "vertically centred in the 24-unit bar";
    }
}

TEST (LayoutPaint, TheArrowOfAnLfoTitleIsArchivosArrowNotABox)
{
    const auto title = utf8 ("LFO 1 \xe2\x86\x92 CUTOFF");
    Result result;
    result.width = 400;
    result.height = 100;
    // The frame is 380 units wide so that the title keeps its full size; a shrunken title would
    // move the arrow away from where it is computed below.
    result.frames.push_back ({ "lfo1", title, 10.0f, 10.0f, 380.0f, 80.0f, 80.0f, {}, {} });

    for (const float s : { 1.0f, 2.0f })
    {
        SCOPED_TRACE ("scale " + juce::String (s));
        const auto render = paint (result, s);
        const KeepIfFailed keep (render, "arrow");

        const auto font = rv::paintLabelFont (11.5f * s);
        // The arrow starts after the frame's x of 10, the 12-unit margin and the advance of the
        // text before it, spaces included.
        const float arrowLeft = (10.0f + 12.0f) * s + font.getStringWidthFloat ("LFO 1 ");
        const float arrowWidth = font.getStringWidthFloat (utf8 ("\xe2\x86\x92"));
        // Blanks on both sides: the search may reach two pixels past the arrow's advance.
        const auto arrow = render.ink ({ arrowLeft - 2.0f, 10.0f * s, arrowWidth + 4.0f, 24.0f * s }, nearInk (titleInk, 120));

        // The arrow alone in Archivo Medium, the face the title's Sora SemiBold falls back to.
        const auto archivo = juce::Font (rv::mediumTypeface()).withHeight (font.getHeight());
        // Drawn at an unrelated position on its own canvas, so only the size of the bounds and the
        // amount of ink can be compared, not the place.
        const auto expected = Render::paint (60.0f * s, 40.0f * s, 1.0f, [&] (juce::Graphics& g) {
            g.setColour (titleInk);
            g.setFont (archivo);
            g.drawSingleLineText (utf8 ("\xe2\x86\x92"), (int) (10.0f * s), (int) (30.0f * s));
        }, rv::palette::background).ink (nearInk (titleInk, 120));

        ASSERT_GT (expected.pixels, 0);
        EXPECT_NEAR (arrow.bounds.getWidth(), expected.bounds.getWidth(), 1.0f);
        EXPECT_NEAR (arrow.bounds.getHeight(), expected.bounds.getHeight(), 1.0f);
        // Antialiasing depends on where the glyph falls between pixels, so the count may differ by
        // a fifth plus 2: for 100 expected pixels, by 22.
        EXPECT_NEAR (arrow.pixels, expected.pixels, 0.2 * expected.pixels + 2);
    }
}

TEST (LayoutPaint, CaptionsAreCentredInSoftText)
{
    Result result;
    result.width = 300;
    result.height = 100;
    result.labels.push_back ({ "Rate", 20.0f, 30.0f, 112.0f, 14.0f });
    result.labels.push_back ({ "Division", 150.0f, 60.0f, 130.0f, 14.0f });
    for (const float s : { 1.0f, 2.0f })
    {
        SCOPED_TRACE ("scale " + juce::String (s));
        const auto render = paint (result, s);
        const KeepIfFailed keep (render, "captions");
        for (const auto& label : result.labels)
        {
            const juce::Rectangle<float> box (label.x, label.y, label.w, label.h);
            const auto ink = render.ink (box * s, nearInk (rv::palette::textSoft, 40));
            ASSERT_GT (ink.pixels, 0) << label.text;
            EXPECT_NEAR (ink.bounds.getCentreX(), box.getCentreX() * s, 1.0f * s) << label.text;
            EXPECT_NEAR (ink.bounds.getCentreY(), box.getCentreY() * s, 2.0f * s) << label.text;
            const auto width = juce::Font (rv::regularTypeface()).withHeight (12.0f * s).getStringWidthFloat (label.text);
            EXPECT_LE (ink.bounds.getWidth(), width + 1.0f) << "Archivo Regular 12: " << label.text;
            // Ink leaves out the side bearings that the advance width includes, so it may be up to
            // 3 units narrower but at most a pixel wider. Together the two limits pin the font
            // size.
            EXPECT_GE (ink.bounds.getWidth(), width - 3.0f * s) << "Archivo Regular 12: " << label.text;
        }
    }
}

/** A frame with three column heads; the third one's top is offset. Cells of the first two
    columns reach past their heads, leaving a gap whose middle is 106.5 units. */
Result columnGrid (float thirdTopOffset, float secondTopOffset = 0.0f)
{
    Result result;
    result.width = 320;
    result.height = 220;
    result.frames.push_back ({ "cols", {}, 0.0f, 0.0f, 320.0f, 200.0f, 200.0f, {}, {} });
    result.columnHeads.push_back ({ "a", "ONE", 16.0f, 26.0f, 80.0f, 16.0f, 0, false });
    result.columnHeads.push_back ({ "b", "TWO", 112.0f, 26.0f + secondTopOffset, 80.0f, 16.0f, 1, true });
    result.columnHeads.push_back ({ "c", "THREE", 212.0f, 26.0f + thirdTopOffset, 80.0f, 16.0f, 4, false });
    // k0 ends at 104 and k1 starts at 109, which gives the middle of 106.5; the heads alone,
    // ending at 96 and starting at 112, would give 104. Between the second and third columns the
    // heads reach furthest, from 192 to 212, with the middle at 202.
    result.cells.push_back ({ "k0", 14.0f, 46.0f, 90.0f, 60.0f, 2, 0, 0 });
    result.cells.push_back ({ "k1", 109.0f, 46.0f, 80.0f, 60.0f, 2, 0, 1 });
    result.cells.push_back ({ "k2", 212.0f, 46.0f, 80.0f, 60.0f, 2, 0, 4 });
    result.cells.push_back ({ "elsewhere", 400.0f, 46.0f, 80.0f, 60.0f, 2, 0, 0 }); // outside the frame: not in the extent
    return result;
}

TEST (LayoutPaint, GroovesLieBetweenColumnsWhoseHeadsLineUp)
{
    const float y = 150.0f; // below the heads, above the frame's bottom margin
    struct Case
    {
        const char* what;
        float secondTop, thirdTop;
        bool firstGroove, secondGroove;
    };
    // Heads count as in line up to a unit apart, but not at 1.5. The last row shows that
    // neighbours are compared with each other and not with the first head: the second and third
    // are both 3 lower and keep their groove.
    const Case cases[] = {
        { "heads in line", 0.0f, 0.0f, true, true },
        { "one unit apart", 0.0f, 1.0f, true, true },
        { "one and a half units apart", 0.0f, 1.5f, true, false },
        { "the middle head lower", 3.0f, 3.0f, false, true },
    };
    for (const float s : { 1.0f, 2.0f })
    {
        // The panel without heads: what the grooves are seen against.
        auto bare = columnGrid (0.0f);
        // The cells stay, so the two renderings differ only by what the heads bring with them.
        bare.columnHeads.clear();
        const auto plain = paint (bare, s);
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.what) + " at scale " + juce::String (s));
            // columnGrid takes the third head's offset first and the second's after it, the
            // reverse of the order in Case.
            const auto render = paint (columnGrid (c.thirdTop, c.secondTop), s);
            const KeepIfFailed keep (render, c.what);
            const auto changed = [&] (float x0, float x1) {
                return render.difference (plain, juce::Rectangle<float> (x0, y, x1 - x0, 4.0f) * s, 1).pixels > 0;
            };
            // The strips enclose the expected middles, 106.5 and 202, with room for the groove's
            // width.
            EXPECT_EQ (changed (100.0f, 111.0f), c.firstGroove);
            EXPECT_EQ (changed (198.0f, 206.0f), c.secondGroove);
            EXPECT_FALSE (changed (20.0f, 95.0f)) << "nothing but grooves below the heads";
        }
    }
}

TEST (LayoutPaint, AGrooveSitsInTheMiddleOfTheGapBetweenColumnsRoundedAwayFromZero)
{
    auto bare = columnGrid (0.0f);
    bare.columnHeads.clear();
    for (const float s : { 1.0f, 2.0f })
    {
        SCOPED_TRACE ("scale " + juce::String (s));
        const auto render = paint (columnGrid (0.0f), s);
        const auto plain = paint (bare, s);
        const KeepIfFailed keep (render, "groove");
        const float X = std::round (106.5f * s); // 107 at scale 1: a tie rounds away from zero
        // One pixel row at 150 units, clear of heads and margins, so the bounds give the groove's
        // horizontal extent alone.
        const auto groove = render.difference (plain, juce::Rectangle<float> (90.0f * s, 150.0f * s, 30.0f * s, 1.0f), 1);
        // A dark line centred on X and a light one a pixel of scale to its right.
        EXPECT_NEAR (groove.bounds.getX(), X - 0.5f * s, 0.51f);
        // The right end is the dark line's half width plus the light line, which is at least a
        // pixel wide: 107 + 0.5 + 1 = 108.5 at scale 1, and 213 + 1 + 1.5 = 215.5 at scale 2. The
        // tolerance of 0.51 accepts either whole pixel next to a half.
        EXPECT_NEAR (groove.bounds.getRight(), X + 0.5f * s + std::max (0.75f * s, 1.0f), 0.51f);
        // The groove starts 14 units below the heads and stops 22 above the frame's bottom, so it
        // runs from 56 to 178 units.
        const float top = (26.0f + 16.0f + 14.0f) * s, bottom = (200.0f - 22.0f) * s;
        // Two pixels wide over the full height. It stays in the space between the head pills, 96
        // to 112 units, so they add nothing to the bounds.
        const auto column = render.difference (plain, juce::Rectangle<float> (X - 1.0f, 0.0f, 2.0f, 220.0f * s), 1);
        EXPECT_NEAR (column.bounds.getY(), top, 1.0f);
        EXPECT_NEAR (column.bounds.getBottom(), bottom, 1.0f);
    }
}

TEST (LayoutPaint, ColumnHeadsArePillsInTheirAccentActiveAsThePredicateSays)
{
    const auto result = columnGrid (0.0f);
    const auto grey = juce::Colour (0xFF6D665Eu);
    for (const float s : { 1.0f, 2.0f })
    {
        for (const bool withPredicate : { false, true })
        {
            SCOPED_TRACE ("scale " + juce::String (s) + (withPredicate ? ", only head b active" : ", no predicate"));
            const auto render = Render::paint ((float) result.width * s, (float) result.height * s, 1.0f, [&] (juce::Graphics& g) {
                if (withPredicate)
                {
                    rv::layout::paintResult (result, g, s, [] (const juce::String& id) { return id == "b"; });
                }
                else
                {
                    rv::layout::paintResult (result, g, s);
                }
            }, rv::palette::background);
            const KeepIfFailed keep (render, "heads");
            for (const auto& head : result.columnHeads)
            {
                // Without a predicate each head is active; with one, its answer for the head's id
                // decides.
                const bool active = ! withPredicate || head.id == "b";
                const auto accent = rv::accentColour (head.accent);
                // The text colour tells the states apart: a brightened accent when active, this
                // grey when not.
                const auto textColour = active ? accent.brighter (0.35f) : grey;
                const juce::Rectangle<float> area (head.x, head.y, head.w, head.h);
                const auto text = render.ink (area * s, nearInk (textColour, 24));
                EXPECT_GT (text.pixels, 4) << head.id;
                EXPECT_NEAR (text.bounds.getCentreX(), area.getCentreX() * s, 1.5f * s) << head.id;
                // The body is tinted towards the accent: its hue, not another accent's.
                const auto body = render.at ((head.x + 4.0f) * s, (head.y + head.h * 0.5f) * s);
                // A reference tint at an assumed strength. Only distances to such tints are
                // compared, so the body need not match the 0.2 exactly, just lie nearest its own
                // accent.
                const auto tinted = [&] (juce::Colour c) { return rv::palette::background.overlaidWith (c.withAlpha (0.2f)); };
                for (const auto& other : result.columnHeads)
                {
                    // Inactive heads are left out of the tint check, and comparing a head's accent
                    // with itself could never come out smaller.
                    if (active && other.accent != head.accent)
                    {
                        EXPECT_LT (Render::channelDistance (body, tinted (accent)),
                                   Render::channelDistance (body, tinted (rv::accentColour (other.accent))))
                            << head.id << " against the accent of " << other.id;
                    }
                }
            }
        }
    }
}
} // namespace
