// The theme's small helpers: accents by index, display words, pixel-snapped line widths.
#include "kit/Palette.h"
#include "kit/ThemeHelpers.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
TEST (Theme, AccentIndicesWrapBothWays)
{
    // The colours repeat with period 6, and negative indices count back from the end: -1 and -7
    // both give entry 5. INT_MIN leaves remainder -2, which wraps to entry 4, and INT_MAX leaves
    // 1, the same entry as 13.
    const std::pair<int, juce::uint32> cases[] = {
        { 0, 0xFFA596D6 }, { 3, 0xFFEAA964 }, { 5, 0xFFD2C08A }, { -1, 0xFFD2C08A }, { 6, 0xFFA596D6 },
        { 13, 0xFF79A8B8 }, { -7, 0xFFD2C08A }, { INT_MIN, 0xFFDC8A88 }, { INT_MAX, 0xFF79A8B8 },
    };
    for (const auto& [index, argb] : cases)
        EXPECT_EQ (rv::accentColour (index).getARGB(), argb) << "index " << index;
}

TEST (Theme, CapitalNamesBecomeDisplayWords)
{
    // Words split at spaces alone and must match an abbreviation whole, so the leading quote in
    // the last case stops FX from being kept. Names that already hold lower-case letters stay
    // unchanged.
    const std::pair<const char*, const char*> cases[] = {
        { "", "" },
        { "ATTACK", "Attack" },
        { "LFO DEPTH", "LFO Depth" },
        { "LFO 1 RATE", "LFO 1 Rate" },
        { "BPM SYNC", "BPM Sync" },
        { "FX  MIX", "FX  Mix" },
        { " ADSR ", " ADSR " },
        { "1/4 NOTE", "1/4 Note" },
        { "-12 DB", "-12 Db" },
        { "LP / HP", "LP / HP" },
        { "DRY/WET", "Dry/wet" },
        { "DAWS", "Daws" },
        { "Lfo rate", "Lfo rate" },
        { "Cutoff", "Cutoff" },
        { "\"FX MIX\"", "\"fx Mix\"" },
    };
    for (const auto& [name, words] : cases)
        EXPECT_EQ (rv::prettifyName (name), juce::String (words)) << "'" << name << "'";
}

TEST (Theme, LineWidthsSnapToWholePixelsButNeverBelowOneDevicePixel)
{
    struct Case
    {
        float width, scale, snapped;
    };
    // Widths round down to whole units, not device pixels: 2.7 at scale 2 gives 2.0, not 2.5. The
    // lower limit is 1 / 2 = 0.5 there, but stays 1.0 at scale 0.5.
    const Case cases[] = { { 0.3f, 1.0f, 1.0f }, { 2.7f, 1.0f, 2.0f }, { 0.3f, 2.0f, 0.5f }, { 2.7f, 2.0f, 2.0f },
                           { 0.3f, 0.5f, 1.0f }, { 1.0f, 3.0f, 1.0f } };
    for (const auto& c : cases)
    {
        juce::Image image (juce::Image::ARGB, 4, 4, true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (c.scale));
        EXPECT_FLOAT_EQ (rv::snapToPixel (g, c.width), c.snapped) << c.width << " at scale " << c.scale;
    }
}
} // namespace
