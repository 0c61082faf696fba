// The generic editor of the product as its snapshots show it at device scales 1 and 2: the header
// band, the help bar, a knob body, and the preset menu's section headers.
#include "editors/GenericEditor.h"
#include "editors/Knob.h"
#include "engine/VantrelProcessor.h"
#include "framework/UserPresets.h"
#include "tests/editors/EditorTesting.h"
#include "tests/kit/DesktopWindow.h"
#include "tests/kit/MouseGestures.h"
#include "tests/kit/Render.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace
{
using kit_testing::KeepIfFailed;
using kit_testing::Render;

float brightness (juce::Colour c)
{
    return c.getPerceivedBrightness();
}

ombrel::Knob* knobFor (ombrel::GenericEditor& editor, vantrel::VantrelProcessor& processor, const char* id)
{
    const auto& params = processor.getParameters();
    for (int i = 0; i < params.size(); ++i)
        if (dynamic_cast<juce::RangedAudioParameter*> (params[i])->getParameterID() == id)
            return dynamic_cast<ombrel::Knob*> (editor.getControls()[(size_t) i].get());
    return nullptr;
}

TEST (EditorPixels, HeaderHelpBarAndKnobBodyAtBothScales)
{
    testsupport::TemporaryHome home;
    vantrel::VantrelProcessor processor;
    ombrel::GenericEditor editor (processor);
    auto* start = knobFor (editor, processor, "start");
    ASSERT_NE (start, nullptr);

    for (const float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        const auto render = Render::snapshot (editor, scale);
        const KeepIfFailed keep (render, "generic-editor-" + juce::String (scale));
        ASSERT_EQ (render.image.getWidth(), juce::roundToInt (900 * scale));

        // The header band carries the brand texts: bright ink on the dark band at its left.
        const auto headerText = render.ink ({ 0.0f, 0.0f, 200.0f, 36.0f }, [] (juce::Colour c) { return brightness (c) > 0.5f; });
        EXPECT_GT (headerText.pixels, 30);
        EXPECT_LT (brightness (render.at (450.0f, 40.0f)), 0.3f) << "below the band the backdrop is dark";

        // The help bar along the bottom shows the subtitle as its idle text.
        const auto helpText = render.ink ({ 0.0f, 930.0f, 900.0f, 26.0f }, [] (juce::Colour c) { return brightness (c) > 0.35f; });
        EXPECT_GT (helpText.pixels, 20);
        EXPECT_GE (helpText.bounds.getY(), 930.0f);

        // The knob body of "start" (its slider at 259, 80, 70 × 70) covers the centre.
        start->setVisible (false);
        const auto without = Render::snapshot (editor, scale);
        start->setVisible (true);
        // The body is dark like the backdrop behind it; it differs over the whole knob.
        EXPECT_GT (Render::channelDistance (render.at (294.0f, 115.0f), without.at (294.0f, 115.0f)), 4);
        const auto knob = render.difference (without, 6);
        EXPECT_TRUE (knob.bounds.contains (294.0f, 115.0f));
        EXPECT_NEAR (knob.bounds.getCentreX(), 294.0f, 4.0f);
        EXPECT_GT (knob.bounds.getWidth(), 60.0f);
        EXPECT_LT (knob.bounds.getWidth(), 80.0f);
    }
}

TEST (EditorPixels, TheCornerShowsTheHelpBarsGripOnceAtEveryScale)
{
    const auto processor = editor_testing::floatProcessor (3); // design size 900 x 224
    for (const float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        ombrel::GenericEditor editor (*processor);
        editor.setSize (juce::roundToInt (900 * scale), juce::roundToInt (224 * scale));
        ASSERT_FLOAT_EQ (editor.getScale(), scale);
        auto* resizer = editor.resizableCorner.get();
        ASSERT_NE (resizer, nullptr);
        ASSERT_TRUE (resizer->isVisible());

        const float W = (float) editor.getWidth(), H = (float) editor.getHeight(), s = scale;
        const juce::Rectangle<float> corner (W - 20.0f * s, H - 20.0f * s, 20.0f * s, 20.0f * s);
        for (const float device : { 1.0f, 2.0f })
        {
            SCOPED_TRACE (device);
            const auto picture = Render::snapshot (editor, device);
            const KeepIfFailed keep (picture, "editor-corner-" + juce::String (scale) + "-" + juce::String (device));
            // The help bar's own paint of its grip: the editor without JUCE's resizer.
            resizer->setVisible (false);
            const auto gripAlone = Render::snapshot (editor, device);
            resizer->setVisible (true);
            EXPECT_EQ (picture.difference (gripAlone, corner, 0).pixels, 0);

            // And the grip shows: its middle line is brighter than the bar just below it.
            EXPECT_GT (brightness (picture.at (W - 6.0f * s, H - 6.0f * s)), brightness (picture.at (W - 6.0f * s, H - 1.0f * s)) + 0.1f);
        }
    }
}

struct CornerDrag
{
    const char* what;
    int dx, dy;
    int width, height; // the editor's size after the drag
};

TEST (EditorPixels, ADragOnTheCornerResizesTheEditorWithinItsLimits)
{
    // Design size 900 x 224: limits 540 x 134 to 2250 x 560, at its aspect.
    const CornerDrag drags[] = {
        { "larger", 180, 45, 1080, 269 },
        { "smaller than the least size", -600, -150, 540, 134 },
        { "larger than the largest size", 3000, 3000, 2250, 560 },
    };
    const auto processor = editor_testing::floatProcessor (3);
    for (const auto& d : drags)
    {
        SCOPED_TRACE (d.what);
        ombrel::GenericEditor editor (*processor);
        ASSERT_NE (editor.resizableCorner, nullptr);
        kit_testing::MouseGestures gesture (*editor.resizableCorner);
        gesture.press ({ 12.0f, 12.0f }, juce::ModifierKeys::noModifiers);
        gesture.dragBy ((float) d.dx, (float) d.dy, juce::ModifierKeys::noModifiers);
        gesture.release (juce::ModifierKeys::noModifiers);
        EXPECT_NEAR (editor.getWidth(), d.width, 1);
        EXPECT_NEAR (editor.getHeight(), d.height, 1);
        EXPECT_EQ (editor.resizableCorner->getBounds().getBottomRight(), editor.getLocalBounds().getBottomRight())
            << "the corner follows the editor's";
    }
}

TEST (EditorPixels, ThePresetMenuDrawsItsFactoryAndUserHeaders)
{
    ASSERT_TRUE (kit_testing::hasDisplay()) << "run under an X display (xvfb-run)";
    testsupport::TemporaryHome home;
    vantrel::VantrelProcessor processor;
    ASSERT_TRUE (ombrel::saveUserPreset (processor, "Mine", "User"));
    ombrel::GenericEditor editor (processor);
    kit_testing::DesktopWindow window (editor, { 0, 0, 900, 956 });

    auto* name = editor_testing::findChild<juce::Button> (editor.getPresetBar(), "preset");
    ASSERT_NE (name, nullptr);
    auto* menu = kit_testing::DesktopWindow::openMenu (editor, [&] { editor_testing::click (*name); });
    ASSERT_NE (menu, nullptr) << "the menu's window";
    EXPECT_EQ (&menu->getLookAndFeel(), &editor.getLookAndFeel());

    for (const float scale : { 1.0f, 2.0f })
    {
        const auto render = Render::snapshot (*menu, scale);
        const KeepIfFailed keep (render, "preset-menu-" + juce::String (scale));
        // Rows drawn in the header colour: two separate bands, "Factory" above "User".
        std::set<int> rows;
        for (int y = 0; y < render.image.getHeight(); ++y)
        {
            int inked = 0;
            for (int x = 0; x < render.image.getWidth(); ++x)
                if (Render::channelDistance (render.image.getPixelAt (x, y), juce::Colour (0xFFA09689u)) <= 6)
                    ++inked;
            if (inked >= juce::roundToInt (4 * scale))
                rows.insert (y);
        }
        // Bands of text rows; a line such as the separator is one row and no text.
        std::vector<std::vector<int>> bands;
        for (const int y : rows)
        {
            if (bands.empty() || y > bands.back().back() + juce::roundToInt (8 * scale))
                bands.emplace_back();
            bands.back().push_back (y);
        }
        bands.erase (std::remove_if (bands.begin(), bands.end(), [] (const auto& b) { return b.size() < 3; }), bands.end());
        ASSERT_EQ (bands.size(), 2u) << scale;
        EXPECT_LT (bands[0].front(), juce::roundToInt (30 * scale)) << "the first band is the top row";
    }
    juce::PopupMenu::dismissAllActiveMenus();
    testsupport::pumpMessages (50);
}
} // namespace
