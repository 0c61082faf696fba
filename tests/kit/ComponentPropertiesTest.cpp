// Whether a component sits on a dark area, decided by the first property found walking up.
#include "kit/ComponentProperties.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// One component of the chain, with y relative to its parent. Values are stored as the var given,
// so text, fractions and numbers reach the lookup unconverted.
struct Level
{
    int y;
    int height;
    std::vector<std::pair<juce::Identifier, juce::var>> properties;
};

struct PropertyCase
{
    const char* what;
    // Needs at least one level, since the last one is the component asked about.
    std::vector<Level> levels; // from the top-level component down to the one asked about
    bool onDark;
};

TEST (ComponentProperties, OnDarkIsDecidedByTheFirstMarkFoundUpwards)
{
    using rv::property::darkTop;
    using rv::property::onDark;
    // The bottom edge, summed through the parents, may reach one pixel past the band: 15 + 22 = 37
    // passes for a band of 36, while 16 + 22 = 38 does not. A band of 35.9 is not rounded up to
    // 36, so 37 fails there. A mark that reads as false, such as "dark", still ends the search
    // before the band above.
    const PropertyCase cases[] = {
        { "bottom edge inside the dark band", { { 0, 400, { { darkTop, 36 } } }, { 7, 22, {} } }, true },
        { "bottom edge one pixel below the band", { { 0, 400, { { darkTop, 36 } } }, { 15, 22, {} } }, true },
        { "bottom edge two pixels below the band", { { 0, 400, { { darkTop, 36 } } }, { 16, 22, {} } }, false },
        { "offsets add up through a bar", { { 0, 400, { { darkTop, 36 } } }, { 4, 30, {} }, { 10, 22, {} } }, true },
        { "offsets add up to below the band", { { 0, 400, { { darkTop, 36 } } }, { 16, 30, {} }, { 10, 22, {} } }, false },
        { "inside a bar marked dark", { { 0, 400, { { darkTop, 36 } } }, { 200, 40, { { onDark, true } } }, { 9, 22, {} } }, true },
        { "marked light under a large band", { { 0, 400, { { darkTop, 400 } } }, { 7, 22, { { onDark, false } } } }, false },
        { "a light bar wins over the band above it", { { 0, 400, { { darkTop, 400 } } }, { 0, 40, { { onDark, false } } }, { 0, 22, {} } }, false },
        { "its own band does not count", { { 0, 400, {} }, { 7, 22, { { darkTop, 400 } } } }, false },
        { "a top-level component with no properties", { { 0, 22, {} } }, false },
        { "a band given as text", { { 0, 400, { { darkTop, "36" } } }, { 15, 22, {} } }, true },
        { "a band given as a fraction", { { 0, 400, { { darkTop, 35.9 } } }, { 15, 22, {} } }, false },
        { "a mark given as a number", { { 0, 400, {} }, { 7, 22, { { onDark, 1 } } } }, true },
        { "a mark given as text", { { 0, 400, {} }, { 7, 22, { { onDark, "yes" } } } }, true },
        { "a mark given as other text", { { 0, 400, { { darkTop, 400 } } }, { 7, 22, { { onDark, "dark" } } } }, false },
    };
    for (const auto& c : cases)
    {
        // The vector owns the components, as addChildComponent() does not take ownership. Holding
        // them by pointer keeps their addresses fixed while the vector grows.
        std::vector<std::unique_ptr<juce::Component>> chain;
        for (const auto& level : c.levels)
        {
            chain.push_back (std::make_unique<juce::Component>());
            chain.back()->setBounds (0, level.y, 300, level.height);
            for (const auto& [key, value] : level.properties)
                chain.back()->getProperties().set (key, value);
            // The first level is the top and has no parent; each later one goes into the level
            // before it.
            if (chain.size() > 1)
                chain[chain.size() - 2]->addChildComponent (*chain.back());
        }
        EXPECT_EQ (rv::isOnDark (chain.back().get()), c.onDark) << c.what;
    }
    EXPECT_FALSE (rv::isOnDark (nullptr));
}

TEST (ComponentProperties, SetOnDarkMarksEverythingInside)
{
    juce::Component editor, bar, button;
    editor.setBounds (0, 0, 400, 300);
    bar.setBounds (0, 250, 400, 40);
    button.setBounds (5, 5, 20, 20);
    editor.addChildComponent (bar);
    bar.addChildComponent (button);
    // Without a band or a mark the button is not on dark, so the result below is due to the mark
    // alone.
    ASSERT_FALSE (rv::isOnDark (&button));

    // Only the bar is marked. The button finds the mark by walking up, and the editor above the
    // bar is unaffected.
    rv::setOnDark (bar);
    EXPECT_TRUE (rv::isOnDark (&button));
    EXPECT_TRUE (rv::isOnDark (&bar));
    EXPECT_FALSE (rv::isOnDark (&editor));
}
} // namespace
