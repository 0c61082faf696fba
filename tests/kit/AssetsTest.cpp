// The embedded files: what the build compiled in is what is committed, and it decodes.
#include <Assets.h>
#include <KitData.h>

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <string>

namespace
{
// The directory is a macro set by the build, so the committed files are read from there while the
// test runs.
juce::File committed (const char* relativePath)
{
    return juce::File (JOSTREL_RESOURCES_DIR).getChildFile (relativePath);
}

/** The marker of the first start-of-frame segment (0xC0 baseline, 0xC2 progressive, ...), 0 when
    the segments run out first. */
int startOfFrameMarker (const juce::uint8* data, int size)
{
    // Starts behind the two bytes of the start-of-image marker. Each step needs four readable
    // bytes, two for the marker and two for the length.
    int at = 2;
    while (at + 4 <= size && data[at] == 0xFF)
    {
        const int marker = data[at + 1];
        // 0xC4, 0xC8 and 0xCC lie in the same range but do not start a frame: they are Huffman
        // tables, a reserved code and arithmetic coding conditions.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return marker;
        // The length is big-endian and counts its own two bytes but not the marker's, hence the
        // extra 2. A first segment of length 16 moves at from 2 to 20.
        at += 2 + ((data[at + 2] << 8) | data[at + 3]);
    }
    return 0;
}

TEST (EmbeddedAssets, BackdropIsTheCommittedProgressiveJpeg)
{
    int size = -1;
    const auto* data = static_cast<const juce::uint8*> ((const void*) assets::getNamedResource ("backdrop_jpg", size));
    ASSERT_NE (data, nullptr);

    juce::MemoryBlock file;
    ASSERT_TRUE (committed ("images/backdrop.jpg").loadFileAsData (file));
    ASSERT_EQ ((size_t) size, file.getSize());
    EXPECT_EQ (juce::MemoryBlock (data, (size_t) size), file);

    // An assertion, because the lines below read the first bytes directly.
    ASSERT_GE (size, 4);
    EXPECT_EQ (data[0], 0xFF);
    EXPECT_EQ (data[1], 0xD8);
    EXPECT_EQ (startOfFrameMarker (data, size), 0xC2);

    const auto image = juce::ImageFileFormat::loadFrom (data, (size_t) size);
    EXPECT_EQ (image.getWidth(), 1536);
    EXPECT_EQ (image.getHeight(), 1024);
}

TEST (EmbeddedAssets, NamesOtherThanTheBackdropsFindNothing)
{
    // Each name misses in its own way: null, empty, a dot for the underscore, another case, one
    // character short, one too many, bytes outside ASCII, and far too long.
    const std::string longName (10000, 'b');
    const char* const names[] = { nullptr, "", "backdrop.jpg", "Backdrop_jpg", "backdrop_jp", "backdrop_jpg_",
                                  "\x80\xff\xc3\xa9", longName.c_str() };
    for (const char* name : names)
    {
        // std::string must not be built from null, and the cut to 20 characters keeps the long
        // name out of the messages.
        SCOPED_TRACE (name == nullptr ? "null" : std::string (name).substr (0, 20));
        // Starts at 42 so that the 0 expected below shows the lookup wrote it.
        int size = 42;
        EXPECT_EQ (assets::getNamedResource (name, size), nullptr);
        EXPECT_EQ (size, 0);
    }
}

TEST (EmbeddedAssets, KnobBodiesAreSquareImagesWithAlpha)
{
    struct Case
    {
        const char* file;
        const char* data;
        int size;
        int side;
    };
    const Case cases[] = {
        { "images/knob-body.png", kitdata::knobbody_png, kitdata::knobbody_pngSize, 512 },
        { "images/knob-body-small.png", kitdata::knobbodysmall_png, kitdata::knobbodysmall_pngSize, 256 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        EXPECT_EQ ((juce::int64) c.size, committed (c.file).getSize());

        const auto image = juce::ImageFileFormat::loadFrom (c.data, (size_t) c.size);
        // Data that fails to decode gives an image of width 0, so this stops the test before
        // pixels are read.
        ASSERT_EQ (image.getWidth(), c.side);
        ASSERT_EQ (image.getHeight(), c.side);
        EXPECT_TRUE (image.hasAlphaChannel());
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "the corners lie outside the knob";
        EXPECT_EQ (image.getPixelAt (c.side / 2, c.side / 2).getAlpha(), 255) << "the body is opaque";
    }
}
} // namespace
