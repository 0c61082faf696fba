// What the product editor's 33 ms tick repaints: nothing while nothing changes, and only the
// controls whose shown state a change reaches, counted from the repaints they ask for.
#include "editors/vantrel/VantrelEditor.h"
#include "tests/MessagePump.h"
#include "tests/editors/vantrel/ProductFixture.h"
#include "tests/support/RepaintWatch.h"

#include <algorithm>
#include <map>

namespace
{
class TickRepaints : public producttesting::ProductFixture
{
protected:
    void SetUp() override
    {
        ProductFixture::SetUp();
        editor = std::make_unique<vantrel::VantrelEditor> (*processor);
        for (const auto& [name, component] : editor->getComponents())
            if (! isView (name))
            {
                counters[name] = &testsupport::RepaintWatch::attach (*component).areas;
            }
        ticks (3);
    }

    void TearDown() override
    {
        for (const auto& [name, component] : editor->getComponents())
            if (! isView (name))
                component->setCachedComponentImage (nullptr);
        editor.reset();
        ProductFixture::TearDown();
    }

    static bool isView (const juce::String& name)
    {
        return name == "zone-wave" || name == "steps" || name == "scope1" || name == "scope2";
    }

    /** Lets the editor's timer run the given number of ticks. */
    void ticks (int n)
    {
        const int from = editor->getTicks();
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return editor->getTicks() >= from + n; }, 10000));
    }

    /** The names of the controls that asked for a repaint since the last call. */
    juce::StringArray repainted()
    {
        juce::StringArray names;
        for (auto& [name, counter] : counters)
        {
            if (! counter->empty())
                names.add (name);
            counter->clear();
        }
        return names;
    }

    std::unique_ptr<vantrel::VantrelEditor> editor;
    std::map<juce::String, std::vector<juce::Rectangle<int>>*> counters;
};

TEST_F (TickRepaints, NothingRepaintsWhileNothingChanges)
{
    repainted();
    ticks (10);
    EXPECT_EQ (repainted().joinIntoString (" "), "");
}

TEST_F (TickRepaints, AChangeRepaintsTheControlsItReachesOnly)
{
    struct Case
    {
        const char* id;
        float value;        ///< normalised
        const char* shown;  ///< the controls that repaint, in name order
    };
    const Case cases[] = {
        // Sync on: the rate knob greys out, the division box lights (JUCE repaints the switch).
        { "l1sync", 0.0f, "l1div l1rate l1sync" },
        // Depth: its own knob and the filter knob's modulation ring.
        { "l1depth", 0.5f, "cutoff l1depth" },
        { "l2depth", 0.5f, "l2depth volume" },
        // Live: the live knobs light; the source bar's buttons grey out and its hint changes.
        { "source", 1.0f, "$source history mix" },
        // A knob's value: that knob alone.
        { "reso", 0.8f, "reso" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        repainted();
        testsupport::setParam (*processor, c.id, processor->getParameterTree().getParameter (c.id)->convertFrom0to1 (c.value));
        ticks (3);
        EXPECT_EQ (repainted().joinIntoString (" "), c.shown);
    }
}
TEST_F (TickRepaints, TheWindowIsAskedForNothingAtRestAndForTheEditorsCornerWithAChange)
{
    for (const float windowScale : { 1.0f, 1.5f })
    {
        SCOPED_TRACE (windowScale);
        // The host's window around the editor, which gets every area the editor asks for.
        juce::Component window;
        auto* asked = &testsupport::RepaintWatch::attach (window);
        window.addAndMakeVisible (*editor);
        editor->setScaleFactor (windowScale);
        editor->setTopLeftPosition (0, 0);
        window.setSize (editor->getBoundsInParent().getRight(), editor->getBoundsInParent().getBottom());
        window.setVisible (true);
        ticks (3);
        asked->areas.clear();

        ticks (10);
        EXPECT_EQ (asked->areas.size(), 0u);

        testsupport::setParam (*processor, "reso", processor->getParameterTree().getParameter ("reso")->convertFrom0to1 (windowScale > 1.0f ? 0.27f : 0.81f));
        ticks (3);
        // The knob's own area and the editor's top-left pixel, which is the window's.
        ASSERT_FALSE (asked->areas.empty());
        const bool corner = std::any_of (asked->areas.begin(), asked->areas.end(), [] (auto a) { return a.contains (0, 0); });
        const bool knob = std::any_of (asked->areas.begin(), asked->areas.end(), [&] (auto a) {
            return a.intersects (editor->findComponent ("reso")->getBoundsInParent().transformedBy (editor->getTransform()));
        });
        EXPECT_TRUE (corner);
        EXPECT_TRUE (knob);
        window.removeChildComponent (editor.get());
    }
}
} // namespace
