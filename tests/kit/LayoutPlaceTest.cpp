// Placing components on the cells of a solved layout: edges rounded one by one with ties to even,
// the column accent on knobs, coordinates relative to the component's container in its editor.
#include "kit/ComponentProperties.h"
#include "kit/Palette.h"
#include "kit/layout/Result.h"
#include "tests/support/TestProcessor.h"

#include <gtest/gtest.h>

namespace
{
using rv::layout::CellRect;
using rv::layout::Result;

// Places components by cell name and checks the whole-pixel bounds they receive. Tests wrap
// hand-made cells in a result here, call place and read the component back, including its
// properties where a column accent is involved. Only the cells are filled in; their order matters,
// because names may repeat.
Result resultWith (std::vector<CellRect> cells)
{
    Result result;
    result.cells = std::move (cells);
    return result;
}

// Gives place a real editor to find among a component's ancestors, which sets the origin of the
// coordinates.
struct TestEditor : juce::AudioProcessorEditor
{
    explicit TestEditor (juce::AudioProcessor& owner) : juce::AudioProcessorEditor (owner) { setSize (800, 600); }
};

TEST (LayoutPlace, EdgesRoundOneByOneWithTiesToEven)
{
    struct Case
    {
        const char* what;
        CellRect cell;
        float scale;
        juce::Rectangle<int> bounds;
    };
    // Width and height follow from the rounded edges. In the third row x 2.5 becomes 2 and the
    // right edge 3.5 becomes 4, so a cell one unit wide is two pixels wide. At scale 2, y 7.5
    // becomes 8 and the bottom 27.5 becomes 28, which keeps the height at 20.
    const Case cases[] = {
        { "2.5 rounds down to even", { "c", 2.5f, 10.0f, 100.0f, 20.0f }, 1.0f, { 2, 10, 100, 20 } },
        { "3.5 rounds up to even", { "c", 3.5f, 10.0f, 100.0f, 20.0f }, 1.0f, { 4, 10, 100, 20 } },
        { "each edge on its own: 2.5 + 1 ends at 3.5", { "c", 2.5f, 0.5f, 1.0f, 2.0f }, 1.0f, { 2, 0, 2, 2 } },
        { "scale 2", { "c", 1.25f, 3.75f, 50.0f, 10.0f }, 2.0f, { 2, 8, 100, 20 } },
        { "scale 1.5 of a cell at 33.33", { "c", 33.333f, 0.0f, 66.667f, 14.0f }, 1.5f, { 50, 0, 100, 21 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::Component component;
        resultWith ({ c.cell }).place (component, "c", c.scale);
        EXPECT_EQ (component.getBounds(), c.bounds);
    }

    // Two cells that touch in units touch in pixels too.
    const auto result = resultWith ({ { "a", 0.0f, 0.0f, 93.333f, 10.0f }, { "b", 93.333f, 0.0f, 186.667f, 10.0f } });
    // Both cells compute the shared edge from 93.333, for example 139.9995 at scale 1.5, which
    // rounds to 140 for each. Rounding widths separately could open a gap or an overlap.
    for (const float scale : { 1.0f, 1.5f, 2.0f, 0.6f })
    {
        juce::Component a, b;
        result.place (a, "a", scale);
        result.place (b, "b", scale);
        EXPECT_EQ (a.getRight(), b.getX()) << scale;
    }
}

TEST (LayoutPlace, FirstCellOfTheNameWinsAndAnUnknownNameGivesEmptyBounds)
{
    const auto result = resultWith ({ { "x", 10.0f, 10.0f, 20.0f, 20.0f }, { "x", 50.0f, 50.0f, 5.0f, 5.0f } });
    juce::Component component;
    // Starts with bounds of its own, so that empty bounds later prove a reset and not an untouched
    // component.
    component.setBounds (5, 5, 40, 40);
    result.place (component, "x", 1.0f);
    EXPECT_EQ (component.getBounds(), juce::Rectangle<int> (10, 10, 20, 20));
    result.place (component, "missing", 1.0f);
    EXPECT_EQ (component.getBounds(), juce::Rectangle<int>());
    result.place (component, "X", 1.0f);
    EXPECT_EQ (component.getBounds(), juce::Rectangle<int>()) << "names match exactly";
}

TEST (LayoutPlace, ColumnAccentBecomesTheArcColourOfTheKnobOnly)
{
    const auto result = resultWith ({
        { "plain", 0.0f, 0.0f, 60.0f, 60.0f, 0, 0, -1 },
        { "knob", 0.0f, 0.0f, 60.0f, 60.0f, 2, 0, -1 }, // the bounds come from here
        { "knob", 90.0f, 0.0f, 60.0f, 60.0f, 2, 0, 4 }, // the accent from here
    });

    struct Case
    {
        const char* what;
        const char* cell;
        bool sliderIsChild;
        std::optional<juce::Colour> arc;
    };
    // An accent of -1 means none, so the second "knob" supplies the colour even though the first
    // supplies the bounds.
    const Case cases[] = {
        { "a slider on a column cell", "knob", false, rv::accentColour (4) },
        { "a control holding a slider", "knob", true, rv::accentColour (4) },
        { "a slider on a plain cell", "plain", false, std::nullopt },
        { "an unknown cell", "none", false, std::nullopt },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::Component control;
        juce::Label notASlider;
        juce::Slider slider;
        // The label is added before the slider, so the search has to pass over a child that is not
        // a slider.
        control.addChildComponent (notASlider);
        control.addChildComponent (slider);
        // When the slider itself is placed it still sits in control, whose position is 0, 0, so
        // its coordinates are not shifted.
        juce::Component& placed = c.sliderIsChild ? control : slider;
        result.place (placed, c.cell, 1.0f);
        const auto* arc = slider.getProperties().getVarPointer (rv::property::arcColour);
        ASSERT_EQ (arc != nullptr, c.arc.has_value());
        if (c.arc)
        {
            // The property holds the colour as a signed int; going through int to uint32 restores
            // the same 32 bits.
            EXPECT_EQ ((juce::uint32) (int) *arc, c.arc->getARGB());
            EXPECT_EQ (placed.getX(), 0) << "bounds of the first cell of the name";
        }
        EXPECT_FALSE (notASlider.getProperties().contains (rv::property::arcColour));
    }
}

TEST (LayoutPlace, BoundsAreRelativeToTheContainerInsideTheEditor)
{
    // Declared before the editor, which refers to it, and therefore destroyed after it.
    testsupport::FrameProcessor processor;
    TestEditor editor (processor);
    juce::Component outer, inner, loose;
    outer.setBounds (30, 40, 400, 300);
    inner.setBounds (7, 9, 200, 200);
    editor.addAndMakeVisible (outer);
    outer.addAndMakeVisible (inner);
    const auto result = resultWith ({ { "c", 50.0f, 60.0f, 20.0f, 10.0f } });

    struct Case
    {
        const char* what;
        juce::Component* parent;
        juce::Rectangle<int> bounds;
    };
    // Offsets of the containers add up: two deep they are 30 + 7 and 40 + 9, so 50, 60 becomes 13,
    // 11. With no editor above, the cell's coordinates are used as they are.
    const Case cases[] = {
        { "directly in the editor", &editor, { 50, 60, 20, 10 } },
        { "in a container", &outer, { 20, 20, 20, 10 } },
        { "two containers deep", &inner, { 13, 11, 20, 10 } },
        { "outside any editor", &loose, { 50, 60, 20, 10 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::Component component;
        // The parent has to be set before place, which works out the offset from the ancestors
        // present at that moment.
        c.parent->addAndMakeVisible (component);
        result.place (component, "c", 1.0f);
        EXPECT_EQ (component.getBounds(), c.bounds);
        c.parent->removeChildComponent (&component);
    }

    // At scale 2 the container's offset is in pixels: the cell is scaled first.
    juce::Component component;
    outer.addAndMakeVisible (component);
    result.place (component, "c", 2.0f);
    // 50 * 2 - 30 = 70 and 60 * 2 - 40 = 80; subtracting before scaling would give 40, 40.
    EXPECT_EQ (component.getBounds(), juce::Rectangle<int> (70, 80, 40, 20));
    outer.removeChildComponent (&component);
}

TEST (LayoutPlace, CellsThatAreNotNumbersGiveNoBoundsOfThatEdge)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // The NaN x falls back to 0 without disturbing y. The bottom edge is 5 - 10 = -5, above the
    // top, so the height becomes 0. The width, from an infinite value, is not checked.
    const auto result = resultWith ({ { "c", nan, 5.0f, inf, -10.0f } });
    juce::Component component;
    result.place (component, "c", 1.0f);
    EXPECT_EQ (component.getX(), 0);
    EXPECT_EQ (component.getY(), 5);
    EXPECT_EQ (component.getHeight(), 0) << "a negative height is no height";
}
} // namespace
