// The editor shell's origin hook: every repaint inside a component reaches its window together
// with the component's top-left pixel, a repaint that holds that pixel reaches it alone, and the
// component paints as it would without the hook, moved, scaled and faded as well.
#include "editors/PaintOrigin.h"
#include "tests/support/RepaintWatch.h"

#include <gtest/gtest.h>


namespace
{
/** A diagonal stroke and a text: what the renderer shades by where it paints. */
struct SlopedPainting : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        g.setColour (juce::Colours::orange);
        g.drawLine (2.0f, 3.0f, (float) getWidth() - 4.0f, (float) getHeight() - 2.0f, 1.7f);
        g.setColour (juce::Colours::white);
        g.setFont (11.0f);
        g.drawText ("1/16", getLocalBounds(), juce::Justification::centred);
    }
};

class PaintOriginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.setBounds (0, 0, 400, 300);
        window.addAndMakeVisible (editor);
        window.addAndMakeVisible (beside);
        editor.setBounds (10, 20, 200, 150);
        beside.setBounds (300, 200, 40, 40);
        editor.addAndMakeVisible (child);
        child.setBounds (50, 60, 60, 40);
        child.addAndMakeVisible (grandchild);
        grandchild.setBounds (5, 6, 20, 10);
        window.setVisible (true);
        ombrel::PaintOrigin::attach (editor);
        // Stands for the window, which gets every area the components ask for.
        areas = &testsupport::RepaintWatch::attach (window).areas;
        areas->clear();
    }

    /** The areas that reached the window, sorted. */
    juce::StringArray reached()
    {
        juce::StringArray texts;
        for (const auto& area : *areas)
            texts.add (area.toString());
        texts.sort (false);
        areas->clear();
        return texts;
    }

    juce::Image picture() { return window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f); }

    juce::Component window, editor, beside;
    SlopedPainting child, grandchild;
    std::vector<juce::Rectangle<int>>* areas = nullptr;
};

TEST_F (PaintOriginTest, ARepaintInsideTheComponentAlsoAsksForItsCorner)
{
    struct RepaintCase
    {
        const char* what;
        juce::Component* asked; ///< none: nothing repaints
        juce::Rectangle<int> area; ///< empty: the whole component
        const char* reached; ///< the window's areas, sorted
    };
    const RepaintCase cases[] = {
        { "a child", &child, {}, "10 20 1 1, 60 80 60 40" },
        { "a child's child", &grandchild, { 2, 2, 4, 4 }, "10 20 1 1, 67 88 4 4" },
        { "a part of the component", &editor, { 100, 100, 20, 20 }, "10 20 1 1, 110 120 20 20" },
        { "a part holding the corner", &editor, { 0, 0, 5, 5 }, "10 20 5 5" },
        { "the whole component", &editor, {}, "10 20 200 150" },
        { "a component beside it", &beside, {}, "300 200 40 40" },
        { "nothing", nullptr, {}, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        if (c.asked != nullptr && c.area.isEmpty())
            c.asked->repaint();
        else if (c.asked != nullptr)
            c.asked->repaint (c.area);
        EXPECT_EQ (reached().joinIntoString (", "), juce::String (c.reached));
    }
}

TEST_F (PaintOriginTest, AHiddenComponentAsksForNothing)
{
    editor.setVisible (false);
    reached();
    child.repaint();
    editor.repaint (100, 100, 20, 20);
    EXPECT_TRUE (reached().isEmpty());
}

TEST_F (PaintOriginTest, TheComponentPaintsAsItWouldWithoutIt)
{
    struct LookCase
    {
        const char* what;
        juce::AffineTransform transform;
        float alpha;
    };
    const LookCase cases[] = {
        { "as it is", {}, 1.0f },
        { "scaled", juce::AffineTransform::scale (1.5f), 1.0f },
        { "faded", {}, 0.5f },
        { "rotated, scaled and faded", juce::AffineTransform::rotation (0.3f).scaled (1.25f).translated (30.0f, -5.0f), 0.6f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        editor.setTransform (c.transform);
        editor.setAlpha (c.alpha);
        ombrel::PaintOrigin::attach (editor);
        const auto withHook = picture();
        editor.setCachedComponentImage (nullptr);
        const auto without = picture();
        editor.setVisible (false);
        const auto hidden = picture();
        editor.setVisible (true);

        const auto differ = [] (const juce::Image& a, const juce::Image& b) {
            int count = 0;
            for (int y = 0; y < a.getHeight(); ++y)
                for (int x = 0; x < a.getWidth(); ++x)
                    count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
            return count;
        };
        EXPECT_EQ (differ (withHook, without), 0);
        EXPECT_GT (differ (withHook, hidden), 0) << "the component painted nothing";
    }
}
} // namespace
