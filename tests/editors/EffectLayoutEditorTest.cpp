// The layout-driven editor on small descriptions: which control a parameter cell gets, tags,
// help and captions, registered components, knob scale and placement, what it paints, and
// descriptions and parameters no product should give it.
#include "editors/EffectLayoutEditor.h"
#include "editors/Knob.h"
#include "editors/ParamButton.h"
#include "engine/VantrelProcessor.h"
#include "framework/HelpText.h"
#include "kit/ChoiceButtons.h"
#include "kit/ComponentProperties.h"
#include "kit/layout/PaintResult.h"
#include "kit/layout/Solver.h"
#include "tests/editors/EditorTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>

namespace
{
using rv::layout::Cell;
using rv::layout::Row;
using rv::layout::Section;
using rv::layout::Spec;

/** One grid section "s" per row, one under the other. */
Spec describe (std::vector<Row> rows)
{
    Spec spec;
    spec.title = "Test";
    // Sections are numbered in row order: the first row lands in section "s0" titled "Section s0",
    // the second in "s1". Each section holds exactly one row, so a test can mix row kinds and
    // densities freely.
    int n = 0;
    for (auto& row : rows)
    {
        const auto id = "s" + juce::String (n++);
        spec.sections.push_back (Section (id, "Section " + id, {}));
        spec.sections.back().rows.push_back (std::move (row));
    }
    return spec;
}

/** The cell's rectangle at the scale, each edge rounded to the nearest pixel, ties to even. */
juce::Rectangle<int> pixelsOf (const rv::layout::CellRect& c, float scale, int* ties = nullptr)
{
    // Scales one edge from layout units to pixels. An edge of 11 units at scale 1.5 is 16.5 and
    // goes to 16, one of 13 units is 19.5 and goes to 20. Such exact halves are counted in ties
    // when the caller passes a counter.
    const auto edge = [&] (float units) {
        const float pixels = units * scale;
        if (ties != nullptr && pixels - std::floor (pixels) == 0.5f)
            ++*ties;
        return (int) std::nearbyint (pixels);
    };
    // The far edges are rounded as positions, not the width and height as lengths. A cell from 1
    // to 2 units at scale 1.5 spans 1.5 to 3, so pixels 2 to 3 and one pixel wide, while its
    // length 1.5 alone would round to 2. Cells that share an edge therefore share its pixel too.
    return juce::Rectangle<int>::leftTopRightBottom (edge (c.x), edge (c.y), edge (c.x + c.w), edge (c.y + c.h));
}

/** The editor with its layout header, as a derived editor sets it up. */
struct LaidOut : effect_layout::Editor
{
    LaidOut (ombrel::BaseProcessor& p, Spec spec, const Labels& labels = {}) : Editor (p, std::move (spec), labels)
    {
        // The base constructor has to finish first, because the header is set up from the result
        // of the description it was given.
        initialiseLayout (layoutResult());
    }

    /** The first cell of the name. */
    const rv::layout::CellRect* cell (const juce::String& name) const
    {
        // Searches in the order of the solved cells, so a name used twice yields the earlier cell.
        // The pointer leads into the editor's own result and must not be used after the editor is
        // gone.
        for (const auto& c : layoutResult().cells)
            if (c.name == name)
                return &c;
        return nullptr;
    }

    using Editor::paintContent;
};

// The sorts of control a parameter cell can get, as controlOf() tells them apart.
enum class Control
{
    button,
    row,
    box,
    knob
};

// Sorts a component by its dynamic type. Whatever is neither button, row nor box has to be a knob:
// a null pointer or another type records a test failure and still returns knob, so callers check
// for null first.
Control controlOf (juce::Component* component)
{
    if (dynamic_cast<ombrel::ParamButton*> (component) != nullptr)
        return Control::button;
    if (dynamic_cast<rv::ChoiceButtons*> (component) != nullptr)
        return Control::row;
    if (dynamic_cast<juce::ComboBox*> (component) != nullptr)
        return Control::box;
    EXPECT_NE (dynamic_cast<ombrel::Knob*> (component), nullptr);
    return Control::knob;
}

/** Parameters no product has: names longer than 64 characters, a choice of one choice. */
std::unique_ptr<testsupport::TestProcessor> oddProcessor()
{
    const juce::String longName ("A float parameter with a name far longer than any caption or help title holds");
    ombrel::ParameterLayout layout;
    ombrel::addFloat (layout, "long", longName.toRawUTF8(), 0.0f, 1.0f, 0.5f, "", -1.0f);
    // The prefix keeps this name distinct from the float's and takes six of the 32 characters a
    // caption keeps, which leaves "Flag: A float parameter with a n".
    ombrel::addBool (layout, "flag", ("Flag: " + longName).toRawUTF8(), false);
    ombrel::addChoice (layout, "single", "Single", { "Only" }, 0);
    return std::make_unique<testsupport::TestProcessor> (std::move (layout), std::vector<ombrel::BaseProcessor::Program> {}, 0.0,
                                                         "test effect", juce::Colour (0xFFFFC24Au));
}

// Builds a one-cell editor per case and checks the type of the control, then the state it shows.
// The choice parameters are moved before any editor exists, so a row or box must pick up the
// current value while it is being built.
TEST (LayoutEditor, ControlsFollowTheParameterTypeAndTheCell)
{
    vantrel::VantrelProcessor product;
    testsupport::FrameProcessor frame;
    product.getParameter ("fmode")->setValueNotifyingHost (1.0f);
    // convertTo0to1 turns choice index 3 into the normalised value the host call takes; the box
    // below must then show item 3. For the two choices of "fmode", 1.0 is already the last index,
    // 1.
    product.getParameter ("l1shape")->setValueNotifyingHost (product.getParameter ("l1shape")->convertTo0to1 (3.0f));
    frame.set ("mode", 2.0f);

    struct Case
    {
        const char* what;
        ombrel::BaseProcessor& processor;
        const char* id;
        int rowKind, cellKind, density;
        Control control;
        // Ignored for a button, whose cases carry 0.
        int roleOrValue; // the knob's role, or the value a row or box shows
    };
    // The same parameter appears in several cell kinds: "fmode" is a row in kinds 0 and 5 but a
    // box in kind 1, and eight choices are a box even in kind 5. In the knob cases the role equals
    // the row kind for 0 to 2, while row kind 3 at density 1 gives role 1.
    const Case cases[] = {
        { "a Bool", product, "manual", 2, 2, 2, Control::button, 0 },
        { "two choices in a knob cell", product, "fmode", 2, 0, 2, Control::row, 1 },
        { "two choices in a row cell", product, "fmode", 3, 5, 2, Control::row, 1 },
        { "two choices in a combo cell", product, "fmode", 3, 1, 2, Control::box, 1 },
        { "eight choices in a row cell", product, "l1shape", 3, 5, 2, Control::box, 3 },
        { "seventeen choices", product, "l1div", 2, 0, 2, Control::box, 13 },
        { "three choices", frame, "mode", 3, 5, 1, Control::row, 2 },
        { "a knob in row kind 0", product, "cutoff", 0, 0, 0, Control::knob, 0 },
        { "a knob in row kind 1", product, "cutoff", 1, 0, 1, Control::knob, 1 },
        { "a knob in row kind 2", product, "cutoff", 2, 0, 2, Control::knob, 2 },
        { "a knob in row kind 3", product, "cutoff", 3, 0, 1, Control::knob, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        effect_layout::Editor editor (c.processor, describe ({ Row { c.rowKind, { Cell { c.id, 1, c.cellKind } }, c.density } }), {});
        auto* control = editor.findComponent (c.id);
        // The checks below dereference the control, so a missing one ends the test here.
        ASSERT_NE (control, nullptr);
        EXPECT_EQ (control->getParentComponent(), &editor);
        EXPECT_TRUE (control->isVisible());
        ASSERT_EQ (controlOf (control), c.control);
        if (auto* knob = dynamic_cast<ombrel::Knob*> (control))
        {
            // The role is stored as a property of the slider inside the knob, not of the knob
            // itself.
            EXPECT_EQ ((int) knob->getSlider().getProperties()[rv::property::knobRole], c.roleOrValue);
        }
        if (auto* row = dynamic_cast<rv::ChoiceButtons*> (control))
        {
            // For a choice parameter the number of steps is the number of choices, so there must
            // be one button for each.
            EXPECT_EQ (row->getNumButtons(), c.processor.getParameter (c.id)->getNumSteps());
            EXPECT_EQ (row->getSelectedIndex(), c.roleOrValue);
        }
        if (auto* box = dynamic_cast<juce::ComboBox*> (control))
        {
            EXPECT_EQ (box->getNumItems(), c.processor.getParameter (c.id)->getNumSteps());
            EXPECT_EQ (box->getSelectedItemIndex(), c.roleOrValue);
            EXPECT_TRUE ((bool) box->getProperties()[rv::property::boxed]);
            // The control was found by its cell name, yet the box's own component name stays
            // empty: the editor's lookup does not depend on component names.
            EXPECT_TRUE (box->getName().isEmpty());
        }
    }
}

// Pins the limit between row and box from both sides, in cell kinds 0 and 5 alike. Each parameter
// defaults to its last choice, so a control that simply showed its first item would fail.
TEST (LayoutEditor, FiveChoicesMakeARowAndSixABox)
{
    ombrel::ParameterLayout layout;
    ombrel::addChoice (layout, "five", "Five", { "A", "B", "C", "D", "E" }, 4);
    ombrel::addChoice (layout, "six", "Six", { "A", "B", "C", "D", "E", "F" }, 5);
    testsupport::TestProcessor processor (std::move (layout));

    struct Case
    {
        const char* id;
        int cellKind;
        Control control;
    };
    const Case cases[] = {
        { "five", 0, Control::row }, { "five", 5, Control::row }, { "six", 0, Control::box }, { "six", 5, Control::box },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " in a cell of kind " + juce::String (c.cellKind));
        effect_layout::Editor editor (processor, describe ({ Row { 3, { Cell { c.id, 2, c.cellKind } }, 2 } }), {});
        auto* control = editor.findComponent (c.id);
        ASSERT_NE (control, nullptr);
        EXPECT_EQ (controlOf (control), c.control);
        if (auto* row = dynamic_cast<rv::ChoiceButtons*> (control))
        {
            EXPECT_EQ (row->getNumButtons(), 5);
            EXPECT_EQ (row->getSelectedIndex(), 4) << "the last choice, the parameter's";
        }
        if (auto* box = dynamic_cast<juce::ComboBox*> (control))
        {
            EXPECT_EQ (box->getNumItems(), 6);
            EXPECT_EQ (box->getSelectedItemIndex(), 5);
        }
    }
}

// Three of the four cells name a parameter, but "cutoff" comes twice, which leaves two knobs. The
// name without a parameter gets no control and no entry among the components.
TEST (LayoutEditor, AParameterGetsOneControlAtItsFirstCellAndOtherCellsNone)
{
    vantrel::VantrelProcessor product;
    LaidOut editor (product, describe ({ Row { 2, { Cell { "cutoff" }, Cell { "no-parameter" } }, 2 },
                                         Row { 0, { Cell { "cutoff" }, Cell { "reso" } }, 0 } }));
    int knobs = 0;
    for (auto* child : editor.getChildren())
        knobs += dynamic_cast<ombrel::Knob*> (child) != nullptr ? 1 : 0;
    EXPECT_EQ (knobs, 2) << "cutoff once, reso";
    EXPECT_EQ (editor.findComponent ("no-parameter"), nullptr);
    EXPECT_EQ (editor.findComponent ("s0$dice"), nullptr);
    EXPECT_EQ (editor.getComponents().size(), 2u);

    // The two "cutoff" cells differ in row kind, 2 and then 0, so bounds and role together show
    // which of them the knob was made for.
    const auto* first = editor.cell ("cutoff");
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->rowKind, 2);
    EXPECT_EQ (editor.findComponent ("cutoff")->getBounds(), pixelsOf (*first, 1.0f));
    EXPECT_EQ ((int) dynamic_cast<ombrel::Knob*> (editor.findComponent ("cutoff"))->getSlider().getProperties()[rv::property::knobRole], 2);
}

// Checks the properties attached to each control and the text it displays. Captions are cut to 32
// characters and help names to 64; a label given for the parameter replaces the caption but not
// the help name.
TEST (LayoutEditor, ControlsAreTaggedAndHelpedAndCaptioned)
{
    auto processor = oddProcessor();
    vantrel::VantrelProcessor product;
    // The argument is a maximum length, here far above the real one, so the whole name comes back.
    // The assertion after it makes sure that the cut at 64 characters is really exercised.
    const juce::String longName = processor->getParameter ("long")->getName (1000);
    ASSERT_GT (longName.length(), 64);

    struct Case
    {
        ombrel::BaseProcessor& processor;
        const char* id;
        int cellKind;
        effect_layout::Editor::Labels labels;
        juce::String caption; // the knob's or the button's
        // Set for the knob cases alone: their help text ends with the hint about Alt+drag, which
        // buttons, rows and boxes do not carry.
        bool varySuffix;
    };
    // The label in the "cutoff" case belongs to "reso", so the caption must stay the parameter's
    // own name. Rows and boxes leave the caption empty because it is not compared for them.
    const Case cases[] = {
        { *processor, "long", 0, {}, longName.substring (0, 32), true },
        { *processor, "long", 0, { { "long", "Short" } }, "Short", true },
        { *processor, "flag", 2, {}, ("Flag: " + longName).substring (0, 32), false },
        { *processor, "flag", 2, { { "flag", "On" } }, "On", false },
        { *processor, "single", 5, {}, {}, false },
        { product, "cutoff", 0, { { "reso", "Q" } }, "Cutoff", true },
        { product, "fmode", 5, {}, {}, false },
        { product, "l1shape", 1, {}, {}, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        effect_layout::Editor editor (c.processor, describe ({ Row { 2, { Cell { c.id, 1, c.cellKind } }, 2 } }), c.labels);
        auto& control = *editor.findComponent (c.id);
        const auto& properties = control.getProperties();
        EXPECT_EQ (properties[rv::property::parameterID].toString(), c.id);
        EXPECT_EQ (properties[rv::property::layoutCell].toString(), c.id);
        EXPECT_FALSE (properties.contains (rv::property::parameterIDs));

        const auto name = c.processor.getParameter (c.id)->getName (1000);
        // Names of up to 64 characters pass through substring unchanged, so one expectation serves
        // both the long and the ordinary names.
        EXPECT_EQ (properties[rv::property::helpName].toString(), name.substring (0, 64));
        EXPECT_EQ (properties[rv::property::helpText].toString(),
                   ombrel::helpText ("Vantrel", c.id) + (c.varySuffix ? " (Alt+drag: random range)" : ""));

        if (auto* knob = dynamic_cast<ombrel::Knob*> (&control))
        {
            EXPECT_EQ (knob->getCaption(), c.caption);
        }
        if (auto* button = dynamic_cast<ombrel::ParamButton*> (&control))
        {
            EXPECT_EQ (button->getButtonText(), c.caption);
        }
    }
}

// Registering a name again redirects lookup and placement to the newer component, while the older
// one stays a visible child of the editor and keeps whatever bounds it has.
TEST (LayoutEditor, ASecondComponentUnderANameTakesThePlaceAndBothStay)
{
    vantrel::VantrelProcessor product;
    Spec spec = describe ({ Row { 2, { Cell { "cutoff" } }, 2 } });
    spec.workspaceHeight = 100;
    spec.workspaceItems = { { 0, "wave view", 0.0f }, { 0, juce::CharPointer_UTF8 ("\xc3\xbc bersicht"), 120.0f } };
    LaidOut editor (product, std::move (spec));

    auto* older = editor.addComponent ("wave view", std::make_unique<juce::Component>());
    auto* other = editor.addComponent (juce::CharPointer_UTF8 ("\xc3\xbc bersicht"), std::make_unique<juce::Label>());
    // Called directly because the editor's size does not change here, and setting the same size
    // again would not lead to a new placement.
    editor.resized();
    EXPECT_EQ (older->getBounds(), pixelsOf (*editor.cell ("wave view"), 1.0f));
    EXPECT_EQ (other->getBounds(), pixelsOf (*editor.cell (juce::CharPointer_UTF8 ("\xc3\xbc bersicht")), 1.0f));
    EXPECT_FALSE (older->getBounds().isEmpty());
    EXPECT_FALSE (other->getBounds().isEmpty());

    auto* newer = editor.addComponent ("wave view", std::make_unique<juce::Component>());
    // Marker bounds that no cell has: had the next resized() still placed the older component,
    // they would be overwritten.
    older->setBounds (1, 2, 3, 4);
    editor.resized();
    EXPECT_EQ (editor.findComponent ("wave view"), newer);
    EXPECT_EQ (newer->getBounds(), pixelsOf (*editor.cell ("wave view"), 1.0f));
    EXPECT_EQ (older->getBounds(), juce::Rectangle<int> (1, 2, 3, 4)) << "no longer placed";
    EXPECT_EQ (older->getParentComponent(), &editor);
    EXPECT_TRUE (older->isVisible());
    EXPECT_EQ (newer->getParentComponent(), &editor);
    EXPECT_EQ (editor.findComponent ("unknown"), nullptr);
    EXPECT_EQ (editor.findComponent ({}), nullptr);
    // A null component is refused: the call returns null, and the name stays unknown to the lookup
    // after it.
    EXPECT_EQ (editor.addComponent ("nothing", std::unique_ptr<juce::Component>()), nullptr);
    EXPECT_EQ (editor.findComponent ("nothing"), nullptr);
}

// Each row pairs a row kind with a density that brings another cell width, and the knob must still
// scale by the editor's scale and not by the ratio between the two widths.
TEST (LayoutEditor, AKnobsScaleIsTheEditorsForAnyCellWidth)
{
    vantrel::VantrelProcessor product;
    // Cell widths of another role's style: 64 for a large knob, 112 for a medium, 84 for a small.
    LaidOut editor (product, describe ({ Row { 0, { Cell { "cutoff" } }, 2 }, Row { 1, { Cell { "reso" } }, 0 },
                                         Row { 2, { Cell { "volume" } }, 1 } }));
    for (const float scale : { 1.0f, 1.5f, 2.5f })
    {
        editor.setSize (juce::roundToInt ((float) editor.layoutResult().width * scale), juce::roundToInt ((float) editor.layoutResult().height * scale));
        for (const auto& [id, width] : { std::pair { "cutoff", 64.0f }, std::pair { "reso", 112.0f }, std::pair { "volume", 84.0f } })
        {
            SCOPED_TRACE (juce::String (id) + " at " + juce::String (scale));
            auto& knob = dynamic_cast<ombrel::Knob&> (*editor.findComponent (id));
            EXPECT_EQ (knob.getStyle().cellWidth, width);
            // Rounding both edges can change the width by up to one pixel, hence a tolerance of
            // one pixel over the cell width. A 64 unit cell at scale 1.5 is 96 pixels wide; 97
            // would give 1.516, off by 1/64.
            EXPECT_NEAR ((float) knob.getWidth() / knob.getStyle().cellWidth, editor.getScale(), 1.0f / width);
            // The knob inside follows the same scale.
            EXPECT_NEAR ((float) knob.getSlider().getWidth(), knob.getStyle().diameter * editor.getScale(), 1.0f);
        }
    }
}

// Compares each placed component with its cell at three scales. The cells span different numbers
// of columns, and scales 1.5 and 2.5 turn odd whole units into half pixels.
TEST (LayoutEditor, PlacingRoundsEveryEdgeTiesToEven)
{
    vantrel::VantrelProcessor product;
    LaidOut editor (product, describe ({ Row { 3, { Cell { "manual", 1, 2 }, Cell { "cutoff", 2, 0 }, Cell { "fmode", 1, 5 } }, 2 },
                                         Row { 2, { Cell { "reso" }, Cell { "l1shape", 2, 1, "Shape", true } }, 2 } }));
    const auto& result = editor.layoutResult();
    int ties = 0;
    for (const float scale : { 1.0f, 1.5f, 2.5f })
    {
        editor.setSize (juce::roundToInt ((float) result.width * scale), juce::roundToInt ((float) result.height * scale));
        // The expected rectangles use the nominal scale, so the one the editor derived has to
        // agree before they mean anything.
        ASSERT_FLOAT_EQ (editor.getScale(), scale);
        for (const auto& [name, component] : editor.getComponents())
        {
            SCOPED_TRACE (name + " at " + juce::String (scale));
            EXPECT_EQ (component->getBounds(), pixelsOf (*editor.cell (name), scale, &ties));
        }
    }
    // Ties are the only place where rounding to even differs from rounding halves up, 16.5 giving
    // 16 and not 17. Without one, the loop above would pass under either rule.
    EXPECT_GT (ties, 0) << "the description should put some edge on a half pixel";
}

/** The pixels of the editor at the pixel scale. */
juce::Image snapshot (juce::Component& editor, float pixelScale)
{
    // The image measures the editor's size times the pixel scale, and visible children are painted
    // into it. Tests that look at the editor's own painting hide the children first.
    return editor.createComponentSnapshot (editor.getLocalBounds(), true, pixelScale);
}

/** A bare shell beside the editor: the backdrop and header alone, at the editor's layout. */
struct Bare : ombrel::EditorBase
{
    // Takes the result of another editor, so that both have the same size and header and their
    // snapshots can be compared pixel by pixel. Children are hidden last, which also covers those
    // the layout setup may add.
    Bare (ombrel::BaseProcessor& p, const rv::layout::Result& result) : EditorBase (p)
    {
        initialiseLayout (result);
        hideChildren (*this);
    }
    void layoutContent (juce::Rectangle<int>) override {}

    /** Leaves the painting of the editor itself. */
    static void hideChildren (juce::Component& editor)
    {
        for (auto* child : editor.getChildren())
            child->setVisible (false);
    }
};

// Compares the editor with the bare shell at single points: a difference inside the frame proves
// the panel was painted, equality beside it proves that nothing spilled out.
TEST (LayoutEditor, PaintsTheFramesAndTitlesOfTheResult)
{
    vantrel::VantrelProcessor product;
    LaidOut editor (product, describe ({ Row { 2, { Cell { "cutoff" }, Cell { "reso" } }, 2 } }));
    Bare::hideChildren (editor);
    Bare bare (product, editor.layoutResult());
    const auto& frame = editor.layoutResult().frames.front();

    for (const float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        editor.setSize (juce::roundToInt (scale * (float) editor.layoutResult().width), juce::roundToInt (scale * (float) editor.layoutResult().height));
        bare.setSize (editor.getWidth(), editor.getHeight());
        const auto with = snapshot (editor, 1.0f), without = snapshot (bare, 1.0f);
        // Takes layout units and reads the pixel they fall on. The snapshots use pixel scale 1, so
        // only the editor's scale applies: unit 20 is pixel 40 at scale 2.
        const auto at = [&] (const juce::Image& image, float x, float y) {
            return image.getPixelAt (juce::roundToInt (x * scale), juce::roundToInt (y * scale)).getARGB();
        };

        // The panel lies over the backdrop inside the frame, and nothing outside it.
        const float cx = frame.x + frame.w / 2.0f, cy = frame.y + frame.h - 10.0f;
        EXPECT_NE (at (with, cx, cy), at (without, cx, cy));
        EXPECT_EQ (at (with, frame.x - 6.0f, cy), at (without, frame.x - 6.0f, cy)) << "beyond the shadow";

        // The title's letters: somewhere in the title box a pixel is far brighter than the panel.
        int brightest = 0;
        // Half-unit steps reach each pixel of the title area at scale 2. The loop needs only one
        // bright pixel, so it does not depend on the font or the exact place of the letters.
        for (float x = frame.x + 12.0f; x < frame.x + 80.0f; x += 0.5f)
            for (float y = frame.y + 6.0f; y < frame.y + 18.0f; y += 0.5f)
                brightest = juce::jmax (brightest, (int) juce::Colour (at (with, x, y)).getRed());
        // The red channel stands in for brightness. The margin of 80 out of 255 keeps slight
        // shading of the panel from passing as text.
        EXPECT_GT (brightest, (int) juce::Colour (at (with, cx, cy)).getRed() + 80);
    }
}

// The reference is painted anew on each comparison: the bare shell's snapshot with the layout
// result drawn over it. The editor's snapshot must match it in all pixels, whatever it kept from
// earlier paints.
TEST (LayoutEditor, KeptFramesHaveThePixelsOfAFreshPaint)
{
    vantrel::VantrelProcessor product;
    Section columns ("cols", "Columns", {});
    columns.columns = { { "c1", "One", { Row { 2, { Cell { "cutoff" }, Cell { "reso", 1, 1, "Reso", true } }, 2 } } },
                        { "c2", "Two", { Row { 2, { Cell { "volume" } }, 2 } } } };
    Spec spec = describe ({ Row { 2, { Cell { "l1shape", 2, 1, "Shape", true }, Cell { "l1rate" } }, 2 } });
    spec.sections.push_back (std::move (columns));
    LaidOut editor (product, std::move (spec));
    Bare::hideChildren (editor);
    Bare bare (product, editor.layoutResult());
    const auto& result = editor.layoutResult();
    // Guards the description itself: without column heads and labels the comparisons below would
    // pass without covering them.
    ASSERT_EQ (result.columnHeads.size(), 2u);
    ASSERT_FALSE (result.labels.empty());

    /** Pixels of the editor that differ from the bare shell with the result painted over it. */
    const auto differing = [&] (float pixelScale) {
        // The shell follows the editor's current size, otherwise the two images would differ in
        // size as well.
        bare.setSize (editor.getWidth(), editor.getHeight());
        const auto with = snapshot (editor, pixelScale);
        auto reference = snapshot (bare, pixelScale);
        {
            // The image is in physical pixels but the result is drawn in component coordinates, so
            // the context is scaled first. Its scope ends before the pixels are read, which
            // finishes the drawing.
            juce::Graphics g (reference);
            g.addTransform (juce::AffineTransform::scale (pixelScale));
            // Gets the editor's own scale and headActive callback, so the reference shows the same
            // active heads that the editor should.
            rv::layout::paintResult (result, g, editor.getScale(), editor.headActive);
        }
        int count = 0;
        for (int y = 0; y < with.getHeight(); ++y)
            for (int x = 0; x < with.getWidth(); ++x)
                count += with.getPixelAt (x, y) != reference.getPixelAt (x, y) ? 1 : 0;
        return count;
    };

    // Each size and pixel scale, and back: a kept layer of another size or scale would show.
    for (const float zoom : { 1.0f, 1.5f, 1.0f })
        for (const float pixelScale : { 1.0f, 2.0f, 1.0f })
        {
            SCOPED_TRACE (juce::String (zoom) + " at pixel scale " + juce::String (pixelScale));
            // Within one zoom only the pixel scale changes, and from one zoom to the next only the
            // size, as both runs start and end at pixel scale 1. A layer kept on the wrong one of
            // the two would show as differing pixels.
            editor.setSize (juce::roundToInt (zoom * (float) result.width), juce::roundToInt (zoom * (float) result.height));
            EXPECT_EQ (differing (pixelScale), 0);
        }

    // Heads that change after the first paint: the kept heads go at the editor's next tick.
    editor.startTimer (33);
    const auto nextTick = [&editor] {
        // The count is read before pumping, so the wait ends only with a tick that comes after the
        // change to headActive. If none arrives in time, the result is false and the assertion
        // stops the test.
        const int ticks = editor.getTicks();
        return testsupport::pumpUntil ([&] { return editor.getTicks() > ticks; }, 5000);
    };
    editor.headActive = [] (const juce::String& id) { return id == "c2"; };
    ASSERT_TRUE (nextTick());
    EXPECT_EQ (differing (1.0f), 0);
    // An empty callback is a change too: the heads painted with "c2" active must give way to those
    // without a callback.
    editor.headActive = {};
    ASSERT_TRUE (nextTick());
    EXPECT_EQ (differing (1.0f), 0);
}
} // namespace

namespace
{
// Runs unusual descriptions through building, placing, painting and a timer tick. Beyond surviving
// that, the processor's state must be the same at the end as before the first editor.
TEST (LayoutEditor, OddDescriptionsBuildAndPaintAndChangeNothing)
{
    vantrel::VantrelProcessor product;
    const auto state = product.captureState();

    Spec zeroSize = describe ({ Row { 3, { Cell { "cutoff", 0 }, Cell { "manual", 0, 2 }, Cell { "fmode", 0, 5 } }, 2 } });
    zeroSize.workspaceHeight = 1;
    zeroSize.workspaceItems = { { 0, "zone-wave", 0.0f, false, 3 } };
    Spec outside = describe ({ Row { 3, { Cell { "cutoff", 3 }, Cell { "reso", -2 }, Cell { "l1shape", 1, 1 } }, 2 },
                               Row { 3, { Cell { "volume", 1 }, Cell { "manual", -1, 2 } }, 2 } });
    // Cell names match parameter ids exactly. "cut off" and " cutoff" with its leading blank get
    // no control, so of the five cells only the last one does.
    Spec names = describe ({ Row { 2, { Cell { "cut off" }, Cell { juce::CharPointer_UTF8 ("r\xc3\xa9so") }, Cell { juce::CharPointer_UTF8 ("\xe9\x9f\xb3\xe9\x87\x8f") }, Cell { " cutoff" }, Cell { "cutoff" } }, 2 } });
    names.sections.front().id = juce::CharPointer_UTF8 ("s \xc3\xa9 1");

    using Check = std::function<bool (const rv::layout::CellRect&, const rv::layout::Result&)>;
    // The description is held by value and not const, because the loop moves it into the editor.
    struct Case
    {
        const char* what;
        Spec spec;
        int controls;
        Check shows; // some cell of the solved description is of that sort
    };
    // The expected counts show that size and position do not matter: the three cells of width 0
    // still get their controls, and so do all five of the description that reaches outside the
    // window.
    Case cases[] = {
        { "zero-size cells", std::move (zeroSize), 3, [] (auto& c, auto&) { return c.w <= 0.0f || c.h <= 0.0f; } },
        { "cells outside the window", std::move (outside), 5, [] (auto& c, auto& r) { return c.x + c.w > (float) r.width; } },
        { "names with blanks and other letters", std::move (names), 1, [] (auto& c, auto&) { return c.name == juce::CharPointer_UTF8 ("r\xc3\xa9so"); } },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Solved separately and before the description is moved away. The check after it confirms
        // that the description really produces the odd cell it is meant to, so the case cannot
        // quietly become an ordinary one.
        const auto solved = rv::layout::solve (c.spec);
        EXPECT_TRUE (std::any_of (solved.cells.begin(), solved.cells.end(), [&] (auto& cell) { return c.shows (cell, solved); }));
        LaidOut editor (product, std::move (c.spec));
        EXPECT_EQ ((int) editor.getComponents().size(), c.controls);
        editor.addComponent ("zone-wave", std::make_unique<juce::Component>());
        // None of the three descriptions has a cell of this name, and "zone-wave" has one only in
        // the first. A registered component without a cell must do no harm when the editor is
        // resized.
        editor.addComponent (juce::CharPointer_UTF8 ("\xc3\xbc bersicht"), std::make_unique<juce::Component>());
        // Starts with an empty editor and one of a single pixel, where scaled sizes collapse, then
        // returns to a usual size.
        for (const auto& [w, h] : { std::pair { 0, 0 }, std::pair { 1, 1 }, std::pair { 1000, 800 } })
        {
            editor.setSize (w, h);
            for (const float scale : { 1.0f, 2.0f })
                snapshot (editor, scale);
            editor.timerCallback();
        }
    }
    EXPECT_TRUE (ombrel::BaseProcessor::statesEqual (product.captureState(), state));
}
} // namespace

namespace
{
// A second thread changes three parameters while this one runs the message loop. What counts is
// the final state: knob, row and box must each show the last value written, and no controls may
// have been added on the way.
TEST (LayoutEditor, AutomationFromTheAudioThreadShowsItsLastValueOnTheTimer)
{
    vantrel::VantrelProcessor product;
    struct Counting : LaidOut
    {
        using LaidOut::LaidOut;
        // Counts the calls that the editor's timer brings, which shows both that nothing runs
        // before startTimer() and that ticks go on during the automation.
        void refresh() override { ++refreshes; }
        int refreshes = 0;
    };
    Counting editor (product, describe ({ Row { 2, { Cell { "cutoff" }, Cell { "fmode", 1, 5 }, Cell { "l1shape", 2, 1 } }, 2 } }));
    const int children = editor.getNumChildComponents();
    testsupport::pumpMessages (80);
    EXPECT_EQ (editor.refreshes, 0) << "the derived editor starts the timer";
    editor.startTimer (33);

    // Looked up here before the thread starts, so that the thread does nothing but set values.
    auto& cutoff = *product.getParameter ("cutoff");
    auto& fmode = *product.getParameter ("fmode");
    auto& shape = *product.getParameter ("l1shape");
    std::atomic<bool> done { false };
    std::thread audio ([&] {
        // A thousand changes in about a second, the last of each parameter known.
        for (int i = 0; i < 999; ++i)
        {
            auto& parameter = i % 3 == 0 ? cutoff : (i % 3 == 1 ? fmode : shape);
            // The remainder runs from 0 to 99, so the value covers 0 to 1 with both ends: i = 1
            // gives 37 / 99, about 0.37, and i = 27 gives 99 / 99. Neighbouring steps lie far
            // apart, which keeps the controls changing.
            parameter.setValueNotifyingHost ((float) ((i * 37) % 100) / 99.0f);
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
        cutoff.setValueNotifyingHost (0.25f);
        fmode.setValueNotifyingHost (1.0f);
        // Choice index 5 in normalised form, the item the box is expected to show at the end.
        shape.setValueNotifyingHost (shape.convertTo0to1 (5.0f));
        done = true;
    });
    // Pumps instead of joining at once: the timer fires on this thread, and a blocking join would
    // hold back all ticks until the automation was over.
    while (! done)
        testsupport::pumpMessages (10);
    audio.join();
    // More than two timer periods of 33 ms, so a tick can still pick up values set just before the
    // thread ended.
    testsupport::pumpMessages (80);

    // About a second of changes leaves room for some 30 ticks; asking for more than 10 allows for
    // a slow machine.
    EXPECT_GT (editor.refreshes, 10);
    EXPECT_NEAR (dynamic_cast<ombrel::Knob&> (*editor.findComponent ("cutoff")).getSlider().getValue(), cutoff.convertFrom0to1 (0.25f), 0.01);
    auto& row = dynamic_cast<rv::ChoiceButtons&> (*editor.findComponent ("fmode"));
    EXPECT_EQ (row.getSelectedIndex(), 1);
    // The index alone could be right while the buttons lag behind, so the toggle state of both is
    // checked as well.
    EXPECT_TRUE (row.getButton (1)->getToggleState());
    EXPECT_FALSE (row.getButton (0)->getToggleState());
    EXPECT_EQ (dynamic_cast<juce::ComboBox&> (*editor.findComponent ("l1shape")).getSelectedItemIndex(), 5);
    EXPECT_EQ (editor.getNumChildComponents(), children);
    EXPECT_EQ (editor.getComponents().size(), 3u);
    editor.stopTimer();
}
} // namespace
