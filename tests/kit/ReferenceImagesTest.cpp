/*
 * Checks the image comparison that other picture tests depend on, through its result, its message
 * and the files it leaves in the failure folder. One small striped picture serves as the matching
 * render, and altered copies of it as the strays. In writing mode the tests skip the steps that
 * could store a wrong reference.
 */
#include "tests/support/ReferenceImages.h"

#include <gtest/gtest.h>

namespace
{
using testsupport::ReferenceImages;

// Transparent except for orange at x 0, 2 and 4 of row 1, so each stripe has an empty neighbour.
// Each call returns a separate image that a test can alter.
juce::Image stripes()
{
    juce::Image image (juce::Image::ARGB, 6, 4, true);
    for (int x = 0; x < 6; x += 2)
        image.setPixelAt (x, 1, juce::Colours::orange);
    return image;
}

juce::Image readBack (const juce::File& file) { return juce::ImageFileFormat::loadFrom (file).convertedToFormat (juce::Image::ARGB); }

TEST (ReferenceImages, AMissingReferenceFailsAndKeepsTheRenderAndADifferenceWhereTheMessageSays)
{
    if (ReferenceImages::writing())
        GTEST_SKIP() << "writes no reference for a missing one here";
    const auto render = ReferenceImages::failureFolder().getChildFile ("no-such-reference.png");
    const auto difference = ReferenceImages::failureFolder().getChildFile ("no-such-reference-difference.png");
    // Files from an earlier run would satisfy the checks below even if this call wrote nothing.
    render.deleteFile();
    difference.deleteFile();

    const auto result = ReferenceImages::matches (stripes(), "no-such-reference");

    ASSERT_FALSE (result);
    const juce::String message (result.message());
    EXPECT_TRUE (message.contains (ReferenceImages::referenceFolder().getChildFile ("no-such-reference.png").getFullPathName())) << message;
    EXPECT_TRUE (message.contains (render.getFullPathName())) << message;
    EXPECT_TRUE (message.contains (difference.getFullPathName())) << message;
    EXPECT_FALSE (ReferenceImages::referenceFolder().getChildFile ("no-such-reference.png").exists());
    const auto kept = readBack (render);
    ASSERT_EQ (kept.getBounds(), stripes().getBounds());
    // One pixel on a stripe and one between stripes show that both colour and transparency survive
    // in the kept file.
    EXPECT_EQ (kept.getPixelAt (2, 1), juce::Colours::orange);
    EXPECT_EQ (kept.getPixelAt (1, 1).getAlpha(), 0);
    EXPECT_TRUE (readBack (difference).isValid());
}

TEST (ReferenceImages, APictureMatchesItsReferenceAndOneThatStraysBeyondTheToleranceFails)
{
    ASSERT_TRUE (ReferenceImages::matches (stripes(), "reference-images-stripes"));
    if (ReferenceImages::writing())
        GTEST_SKIP() << "the strays below must not become the reference";

    auto faint = stripes();
    faint.setPixelAt (5, 3, juce::Colour (0x02000000)); // within 2 of transparent
    EXPECT_TRUE (ReferenceImages::matches (faint, "reference-images-stripes"));

    // Both added pixels are transparent in the reference, so exactly two differ, the number the
    // message must give.
    auto moved = stripes();
    moved.setPixelAt (1, 1, juce::Colours::orange);
    moved.setPixelAt (3, 2, juce::Colours::orange);
    const auto result = ReferenceImages::matches (moved, "reference-images-stripes");
    ASSERT_FALSE (result);
    EXPECT_TRUE (juce::String (result.message()).contains ("2 pixels (0 allowed)")) << result.message();
    EXPECT_TRUE (ReferenceImages::matches (moved, "reference-images-stripes", { 2, 2 }));

    const auto difference = readBack (ReferenceImages::failureFolder().getChildFile ("reference-images-stripes-difference.png"));
    ASSERT_EQ (difference.getBounds(), stripes().getBounds());
    // A changed pixel is marked in strong red without green, while the unchanged stripe at (2, 1),
    // whose own red is 255, appears dimmed.
    EXPECT_GT (difference.getPixelAt (1, 1).getRed(), 128);
    EXPECT_EQ (difference.getPixelAt (1, 1).getGreen(), 0);
    EXPECT_LT (difference.getPixelAt (2, 1).getRed(), 128);

    // One column wider than the reference, so the sizes disagree.
    juce::Image wider (juce::Image::ARGB, 7, 4, true);
    EXPECT_FALSE (ReferenceImages::matches (wider, "reference-images-stripes"));
}

TEST (ReferenceImages, NamesThatCouldLeaveTheReferenceFolderAreRefused)
{
    for (const auto* name : { "", "../escape", "a/b", "with space" })
    {
        const auto result = ReferenceImages::matches (stripes(), name);
        EXPECT_FALSE (result) << name;
        // A missing reference fails as well, so the wording is what shows that the name itself was
        // refused.
        EXPECT_TRUE (juce::String (result.message()).contains ("must be")) << name;
    }
}
} // namespace
