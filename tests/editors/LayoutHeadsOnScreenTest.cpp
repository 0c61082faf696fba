// The layout-driven editor's column heads in a real window under X, read back from the X server
// once the window has settled and compared with a fresh full paint of the editor: a head whose
// predicate answers otherwise, a predicate set and one cleared, at window scales 1, 1.5 and 2.
#include "editors/EffectLayoutEditor.h"
#include "engine/VantrelProcessor.h"
#include "tests/editors/OnScreen.h"
#include "tests/kit/DesktopWindow.h"
#include "tests/kit/MovePointer.h"

#include <gtest/gtest.h>

namespace
{
using rv::layout::Cell;
using rv::layout::Row;
using rv::layout::Section;

/** Two sections, the second with two columns under heads "c1" and "c2", as a derived editor
    sets it up: the layout header and the timer. */
struct Columns : effect_layout::Editor
{
    explicit Columns (ombrel::BaseProcessor& p) : Editor (p, describe(), {})
    {
        initialiseLayout (layoutResult());
        startTimer (33);
    }

    ~Columns() override { stopTimer(); }

    static rv::layout::Spec describe()
    {
        rv::layout::Spec spec;
        spec.title = "Test";
        spec.sections.push_back (Section ("s0", "Shape", {}));
        spec.sections.back().rows.push_back (Row { 2, { Cell { "l1shape", 2, 1, "Shape", true }, Cell { "l1rate" } }, 2 });
        Section columns ("cols", "Columns", {});
        columns.columns = { { "c1", "One", { Row { 2, { Cell { "cutoff" }, Cell { "reso", 1, 1, "Reso", true } }, 2 } } },
                            { "c2", "Two", { Row { 2, { Cell { "volume" } }, 2 } } } };
        spec.sections.push_back (std::move (columns));
        return spec;
    }
};

TEST (LayoutHeadsOnScreen, AHeadWhoseAnswerChangesShowsAsAFreshPaint)
{
    ASSERT_TRUE (kit_testing::hasDisplay()) << "run under an X display (xvfb-run)";
    const kit_testing::PointerLock pointer; // a pointer another test moves over the window would light what it hovers
    vantrel::VantrelProcessor product;
    Columns editor (product);
    ASSERT_EQ (editor.layoutResult().columnHeads.size(), 2u);
    bool twoActive = false;
    const auto heads = [&twoActive] (const juce::String& id) { return id != "c2" || twoActive; };

    for (const float scale : { 1.0f, 1.5f, 2.0f })
    {
        SCOPED_TRACE ("window scale " + juce::String (scale).toStdString());
        editor.headActive = heads;
        twoActive = false;
        const auto size = (juce::Point<float> ((float) editor.getWidth(), (float) editor.getHeight()) * scale).roundToInt();
        onscreen::Screen screen (editor, scale, juce::Point<int> (2560, 2048) - size);
        ASSERT_TRUE (screen.canRead()) << "the composite extension of the X server";
        screen.expectShown ("opened", onscreen::Look::mayStay);
        for (int i = 0; i < 2; ++i)
        {
            twoActive = ! twoActive;
            screen.expectShown (twoActive ? "the second head lit" : "the second head dimmed");
        }
        editor.headActive = {};
        screen.expectShown ("the predicate cleared: every head lit");
        editor.headActive = heads;
        screen.expectShown ("the predicate set again: the second head dimmed");
    }
}
} // namespace
