// The generic editor: one control per ranged parameter on a centred grid, its design size and
// resize limits, and where each control lands at design size and doubled.
#include "editors/GenericEditor.h"
#include "editors/Knob.h"
#include "editors/ParamButton.h"
#include "editors/ParamChoice.h"
#include "engine/VantrelProcessor.h"
#include "tests/editors/EditorTesting.h"

#include <gtest/gtest.h>

namespace
{
using editor_testing::floatProcessor;

/** A parameter JUCE knows but that carries no range: it takes no control and no cell. */
class PlainParameter : public juce::AudioProcessorParameter
{
public:
    float getValue() const override { return 0.0f; }
    void setValue (float) override {}
    float getDefaultValue() const override { return 0.0f; }
    juce::String getName (int) const override { return "Plain"; }
    juce::String getLabel() const override { return {}; }
    float getValueForText (const juce::String&) const override { return 0.0f; }
};

// Each case holds a factory, not a processor, so the processor is built inside the loop and lives
// for that case alone.
struct SizeCase
{
    const char* what;
    std::function<std::unique_ptr<ombrel::BaseProcessor>()> make;
    // The heights follow 102 + 122 per row: 7 rows give 956. The limits are 0.6 and 2.5 times the
    // design size with fractions dropped: 346 * 0.6 = 207.6 becomes 207, and 346 * 2.5 = 865.
    // Without controls there is still one column, but no row.
    int controls, columns, rows, width, height, minWidth, minHeight, maxWidth, maxHeight;
};

TEST (GenericEditor, DesignSizeAndLimitsFollowTheGrid)
{
    const SizeCase cases[] = {
        { "no parameters", [] { return floatProcessor (0); }, 0, 1, 0, 900, 102, 540, 61, 2250, 255 },
        { "three parameters and one without a range",
          [] {
              auto p = floatProcessor (3);
              // The processor takes ownership of the raw pointer. The extra parameter must leave
              // the counts at three controls in three columns.
              p->addParameter (new PlainParameter());
              return std::unique_ptr<ombrel::BaseProcessor> (std::move (p));
          },
          3, 3, 1, 900, 224, 540, 134, 2250, 560 },
        { "five parameters", [] { return floatProcessor (5); }, 5, 4, 2, 900, 346, 540, 207, 2250, 865 },
        { "the product's 38", [] { return std::make_unique<vantrel::VantrelProcessor>(); }, 38, 6, 7, 900, 956, 540, 573, 2250, 2390 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto processor = c.make();
        // Declared after the processor it refers to, so it is destroyed first.
        ombrel::GenericEditor editor (*processor);
        EXPECT_EQ ((int) editor.getControls().size(), c.controls);
        EXPECT_EQ (editor.getColumns(), c.columns);
        EXPECT_EQ (editor.getRows(), c.rows);
        EXPECT_EQ (editor.getWidth(), c.width);
        EXPECT_EQ (editor.getHeight(), c.height);
        auto* limits = editor.getConstrainer();
        // Stops the test here, as the lines below dereference the pointer.
        ASSERT_NE (limits, nullptr);
        EXPECT_EQ (limits->getMinimumWidth(), c.minWidth);
        EXPECT_EQ (limits->getMinimumHeight(), c.minHeight);
        EXPECT_EQ (limits->getMaximumWidth(), c.maxWidth);
        EXPECT_EQ (limits->getMaximumHeight(), c.maxHeight);
        // The ratio comes from the whole-number design size, so the rounded limits need not match
        // it exactly: 540 / 573 is not quite 900 / 956.
        EXPECT_DOUBLE_EQ (limits->getFixedAspectRatio(), (double) c.width / (double) c.height);
        EXPECT_TRUE (editor.isResizable());
    }
}

TEST (GenericEditor, ControlsFollowTheParameterKinds)
{
    vantrel::VantrelProcessor processor;
    ombrel::GenericEditor editor (processor);
    const auto& params = processor.getParameters();
    // Equal counts let the loop pair parameter i with control i. This holds because none of the
    // product's parameters lacks a range.
    ASSERT_EQ ((int) editor.getControls().size(), params.size());
    for (int i = 0; i < params.size(); ++i)
    {
        auto* control = editor.getControls()[(size_t) i].get();
        SCOPED_TRACE (params[i]->getName (100));
        // Choices and switches are picked out first; any other parameter is expected to have a
        // knob.
        if (dynamic_cast<juce::AudioParameterChoice*> (params[i]) != nullptr)
            EXPECT_NE (dynamic_cast<ombrel::ParamChoice*> (control), nullptr);
        else if (dynamic_cast<juce::AudioParameterBool*> (params[i]) != nullptr)
            EXPECT_NE (dynamic_cast<ombrel::ParamButton*> (control), nullptr);
        else
            EXPECT_NE (dynamic_cast<ombrel::Knob*> (control), nullptr);
        EXPECT_EQ (control->getParentComponent(), &editor);
    }
}

// One control's expected bounds, in the editor's coordinates, once the editor has the given size.
struct PlaceCase
{
    const char* id;
    int width, height;
    juce::Rectangle<int> bounds;
};

TEST (GenericEditor, ControlsSitInTheirCells)
{
    vantrel::VantrelProcessor processor;
    ombrel::GenericEditor editor (processor);
    // Finds a control through its parameter's index, relying on both lists having the same order.
    // An unknown id gives null, which the callers assert against.
    const auto controlOf = [&] (const char* id) -> juce::Component* {
        const auto& params = processor.getParameters();
        for (int i = 0; i < params.size(); ++i)
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (params[i]); ranged->getParameterID() == id)
                return editor.getControls()[(size_t) i].get();
        return nullptr;
    };

    // Six columns of 104 make 624, so the grid starts at (900 - 624) / 2 = 138. "source" in column
    // 0 lands at 138 + 5 = 143 and "manual" in column 4 at 138 + 416 + 5 = 559. A cell's inside is
    // 94 x 112, so a switch 30 high sits (112 - 30) / 2 = 41 below the top of its cell: 179 + 41 =
    // 220. At double size all four numbers double.
    const PlaceCase cases[] = {
        { "source", 900, 956, { 143, 86, 94, 54 } },  // a choice, centred in its cell
        { "start", 900, 956, { 247, 57, 94, 112 } },  // a knob takes the cell
        { "manual", 900, 956, { 559, 220, 94, 30 } }, // a switch, centred
        { "manual", 1800, 1912, { 1118, 440, 188, 60 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " at " + juce::String (c.width));
        // The one editor is resized from case to case, so the doubled case also shows that an
        // existing layout is redone.
        editor.setSize (c.width, c.height);
        auto* control = controlOf (c.id);
        ASSERT_NE (control, nullptr);
        EXPECT_EQ (control->getBounds(), c.bounds);
    }

    // The last case left the editor at double size; the knob's inner bounds below are those at
    // design size.
    editor.setSize (900, 956);
    auto* start = dynamic_cast<ombrel::Knob*> (controlOf ("start"));
    ASSERT_NE (start, nullptr);
    // Relative to the knob: a square of 70 is centred in the width of 94, (94 - 70) / 2 = 12, and
    // the label takes the bottom 16 of 112, from 96.
    EXPECT_EQ (start->getSlider().getBounds(), juce::Rectangle<int> (12, 23, 70, 70));
    EXPECT_EQ (start->getLabel().getBounds(), juce::Rectangle<int> (0, 96, 94, 16));
}

TEST (GenericEditor, TheGridIsCentredInTheContentArea)
{
    // Three controls need three columns, so this grid is narrower than the product's and starts
    // further right, at 294 where the other starts at 138.
    auto processor = floatProcessor (3);
    ombrel::GenericEditor editor (*processor);
    // Three cells of 104 units (312) centred in 900: the first from 294, each inset by 5.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (editor.getControls()[(size_t) i]->getBounds(), juce::Rectangle<int> (294 + 104 * i + 5, 57, 94, 112)) << i;
}
} // namespace
