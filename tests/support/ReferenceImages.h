#pragma once

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cstdlib>

// The target's committed references and the folder that keeps renders that do not match them:
// set by jostrel_reference_images() in tests/CMakeLists.txt.
#if ! defined(JOSTREL_REFERENCE_DIR) || ! defined(JOSTREL_REFERENCE_FAILURE_DIR)
 #error "ReferenceImages.h needs the target's jostrel_reference_images() in CMake"
#endif

namespace testsupport
{
/** How far a render may stray from its reference: per premultiplied channel (alpha included),
    and how many device pixels may stray further. */
struct ReferenceTolerance
{
    int channel = 2;
    int pixels = 0;
};

/** Compares pictures with the PNGs committed under the target's reference folder. */
class ReferenceImages
{
public:
    /** Whether the render matches <reference dir>/<name>.png within the tolerance. On a mismatch or a
        missing reference the render and a difference picture are written to the failure folder as
        <name>.png and <name>-difference.png, and the message names both. With
        JOSTREL_WRITE_REFERENCES=1 in the environment (scripts/make-references.sh) the reference is
        written instead, unless the one there matches already. Names hold letters, digits, '-', '_',
        '.' and '@' only. */
    static ::testing::AssertionResult matches (const juce::Image& rendered, const juce::String& name,
                                               ReferenceTolerance tolerance = {})
    {
        if (name.isEmpty() || ! name.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_.@"))
            return ::testing::AssertionFailure() << "reference name \"" << name << "\" must be letters, digits, - _ . @";
        if (! rendered.isValid())
            return ::testing::AssertionFailure() << "nothing rendered for reference " << name;

        const auto picture = rendered.convertedToFormat (juce::Image::ARGB);
        const auto referenceFile = referenceFolder().getChildFile (name + ".png");
        const auto reference = load (referenceFile);
        const auto comparison = compare (picture, reference, tolerance.channel);
        const bool same = comparison.sameSize && comparison.strayPixels <= tolerance.pixels;

        if (writing())
        {
            if (same)
                return ::testing::AssertionSuccess();
            if (! write (picture, referenceFile))
                return ::testing::AssertionFailure() << "could not write reference " << referenceFile.getFullPathName();
            std::printf ("reference written: %s\n", referenceFile.getFullPathName().toRawUTF8());
            return ::testing::AssertionSuccess();
        }
        if (same)
            return ::testing::AssertionSuccess();

        const auto renderFile = failureFolder().getChildFile (name + ".png");
        const auto differenceFile = failureFolder().getChildFile (name + "-difference.png");
        failureFolder().createDirectory();
        write (picture, renderFile);
        write (differenceImage (picture, reference, tolerance.channel), differenceFile);

        auto failure = ::testing::AssertionFailure();
        if (! reference.isValid())
            failure << "no reference " << referenceFile.getFullPathName() << " (scripts/make-references.sh writes it)";
        else if (! comparison.sameSize)
            failure << "render is " << picture.getWidth() << "x" << picture.getHeight() << ", reference "
                    << referenceFile.getFullPathName() << " is " << reference.getWidth() << "x" << reference.getHeight();
        else
            failure << comparison.strayPixels << " pixels (" << tolerance.pixels << " allowed) differ by more than "
                    << tolerance.channel << " (largest " << comparison.largest << ", first at " << comparison.first.x
                    << "," << comparison.first.y << ") from " << referenceFile.getFullPathName();
        return failure << "\n  render: " << renderFile.getFullPathName()
                       << "\n  difference: " << differenceFile.getFullPathName();
    }

    static juce::File referenceFolder() { return juce::File (JOSTREL_REFERENCE_DIR); }
    static juce::File failureFolder() { return juce::File (JOSTREL_REFERENCE_FAILURE_DIR); }

    /** Whether this run writes the references instead of checking them. */
    static bool writing()
    {
        const char* value = std::getenv ("JOSTREL_WRITE_REFERENCES");
        return value != nullptr && juce::String (value) == "1";
    }

private:
    struct Comparison
    {
        bool sameSize = false;
        int strayPixels = 0;
        int largest = 0;
        juce::Point<int> first;
    };

    static juce::Image load (const juce::File& file)
    {
        if (! file.existsAsFile())
            return {};
        auto image = juce::ImageFileFormat::loadFrom (file);
        return image.isValid() ? image.convertedToFormat (juce::Image::ARGB) : image;
    }

    static bool write (const juce::Image& image, const juce::File& file)
    {
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        return out.openedOk() && png.writeImageToStream (image, out);
    }

    // Both images ARGB: premultiplied channels, as painted.
    static int distance (const juce::Image::BitmapData& a, const juce::Image::BitmapData& b, int x, int y)
    {
        const auto& p = *reinterpret_cast<const juce::PixelARGB*> (a.getPixelPointer (x, y));
        const auto& q = *reinterpret_cast<const juce::PixelARGB*> (b.getPixelPointer (x, y));
        return juce::jmax (std::abs ((int) p.getAlpha() - (int) q.getAlpha()), std::abs ((int) p.getRed() - (int) q.getRed()),
                           std::abs ((int) p.getGreen() - (int) q.getGreen()), std::abs ((int) p.getBlue() - (int) q.getBlue()));
    }

    static Comparison compare (const juce::Image& picture, const juce::Image& reference, int tolerance)
    {
        Comparison result;
        if (! reference.isValid() || reference.getBounds() != picture.getBounds())
            return result;
        result.sameSize = true;
        const juce::Image::BitmapData a (picture, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData b (reference, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
                if (const int d = distance (a, b, x, y); d > tolerance)
                {
                    if (result.strayPixels++ == 0)
                        result.first = { x, y };
                    result.largest = juce::jmax (result.largest, d);
                }
        return result;
    }

    /** The render dimmed to grey, with every pixel beyond the tolerance in red (brighter the
        larger the difference); where only one of the two pictures reaches, magenta. */
    static juce::Image differenceImage (const juce::Image& picture, const juce::Image& reference, int tolerance)
    {
        const auto size = reference.isValid() ? picture.getBounds().getUnion (reference.getBounds()) : picture.getBounds();
        juce::Image out (juce::Image::ARGB, size.getWidth(), size.getHeight(), true);
        for (int y = 0; y < size.getHeight(); ++y)
        {
            for (int x = 0; x < size.getWidth(); ++x)
            {
                const bool inPicture = picture.getBounds().contains (x, y);
                const bool inReference = reference.isValid() && reference.getBounds().contains (x, y);
                if (inPicture != inReference && reference.isValid())
                {
                    out.setPixelAt (x, y, juce::Colours::magenta);
                    continue;
                }
                const auto mine = picture.getPixelAt (x, y);
                const auto grey = (juce::uint8) (mine.getBrightness() * mine.getFloatAlpha() * 96.0f);
                auto colour = juce::Colour (grey, grey, grey);
                if (inReference)
                {
                    const auto theirs = reference.getPixelAt (x, y);
                    const auto a = mine.getPixelARGB(), b = theirs.getPixelARGB();
                    const int d = juce::jmax (std::abs (a.getAlpha() - b.getAlpha()), std::abs (a.getRed() - b.getRed()),
                                              std::abs (a.getGreen() - b.getGreen()), std::abs (a.getBlue() - b.getBlue()));
                    if (d > tolerance)
                        colour = juce::Colour ((juce::uint8) juce::jmin (255, 128 + d), 0, 0);
                }
                out.setPixelAt (x, y, colour);
            }
        }
        return out;
    }
};
} // namespace testsupport
