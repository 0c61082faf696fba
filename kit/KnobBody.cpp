/*
 * Paints a knob's body around a centre point and supplies the square bitmaps for it. A bitmap
 * starts from one of two embedded PNGs, is halved until it is less than twice the wanted size,
 * then resampled once more to the exact size; if neither PNG decodes, the body is drawn from
 * shapes. Finished sizes sit in one cache and the halving steps in a separate map, both function
 * statics without a lock. Painting lays shadow, bitmap, rim strokes, shading and cap over each
 * other, so the order of the calls decides what shows.
 */
#include "kit/KnobBody.h"

#include "kit/DevicePixels.h"
#include "kit/KeptImages.h"
#include "kit/Palette.h"

#include <KitData.h>

#include <cmath>
#include <map>

namespace rv
{
namespace
{
constexpr int smallestBody = 8, largestBody = 1024;
constexpr size_t cachedSizesBeforeClear = 48;

int clampSize (int size)
{
    return juce::jlimit (smallestBody, largestBody, size);
}

juce::Rectangle<float> disc (juce::Point<float> centre, float radius)
{
    return { centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius };
}

juce::Path discPath (juce::Point<float> centre, float radius)
{
    juce::Path path;
    path.addEllipse (disc (centre, radius));
    return path;
}

// Decoded on the first call and kept. A failed decode is kept too, as an invalid image, and is not
// tried again, so callers test isValid().
const juce::Image& smallSource()
{
    static const auto image = juce::ImageFileFormat::loadFrom (kitdata::knobbodysmall_png, (size_t) kitdata::knobbodysmall_pngSize);
    return image;
}

const juce::Image& largeSource()
{
    static const auto image = juce::ImageFileFormat::loadFrom (kitdata::knobbody_png, (size_t) kitdata::knobbody_pngSize);
    return image;
}

struct BodyEntry
{
    int size = 0;
    juce::Image image;
};

KeptImages<BodyEntry>& bodyCache()
{
    static KeptImages<BodyEntry> cache ((size_t) -1, keptImageBudget);
    return cache;
}
} // namespace

// With an original 1024 pixels wide and a size of 100, the widths go 1024, 512, 256, 128 and stop
// there, since 128 is less than 200. Nothing is enlarged here: an original already narrower than
// the size comes back as it is, and the caller stretches it.
juce::Image knobBodySource (int size)
{
    size = clampSize (size);
    // Sizes up to 96 prefer the small PNG. Whichever is preferred, the other stands in when it
    // does not decode.
    auto source = size <= 96 && smallSource().isValid() ? smallSource() : largeSource();
    if (! source.isValid())
        source = smallSource();
    if (! source.isValid())
        return {};

    // Each halving step is made once per module.
    static std::map<std::pair<const void*, int>, juce::Image> halved;
    // The address of the original's pixels keeps the steps of the two PNGs apart even where their
    // widths coincide. It stays usable as a key because the static originals go on holding those
    // pixels.
    const void* const original = source.getPixelData();
    while (source.getWidth() >= 2 * size)
    {
        auto& half = halved[{ original, source.getWidth() / 2 }];
        if (! half.isValid())
            half = source.rescaled (source.getWidth() / 2, source.getHeight() / 2, juce::Graphics::highResamplingQuality);
        source = half;
    }
    return source;
}

juce::Image knobBodyImage (int size)
{
    size = clampSize (size);
    auto& cache = bodyCache();
    if (const auto* found = cache.find ([size] (const BodyEntry& e) { return e.size == size; }))
        return found->image;

    // Reached after a miss, so asking again for a held size never empties the cache. The test
    // comes before the add, so the count can reach 49; the next new size clears them and starts
    // again at one.
    if (cache.entries().size() > cachedSizesBeforeClear)
        cache.clear();
    // Then one high-quality resample (bilinear in JUCE's software renderer).
    auto body = knobBodySource (size);
    // makeKnobBody already delivers the exact size, so the resample is for embedded sources.
    // Comparing both sides also catches a source that is not square.
    if (! body.isValid())
        body = makeKnobBody (size);
    else if (body.getWidth() != size || body.getHeight() != size)
        body = body.rescaled (size, size, juce::Graphics::highResamplingQuality);
    return cache.add ({ size, body }).image;
}

int knobBodyCacheSize()
{
    return (int) bodyCache().entries().size();
}

size_t knobBodyCacheBytes()
{
    return bodyCache().bytes();
}

juce::Image makeKnobBody (int size)
{
    const int n = clampSize (size);
    juce::Image image (juce::Image::ARGB, n, n, true);
    juce::Graphics g (image);

    // The proportions match paintKnobBody: for n = 60, b is 22.5 and g92 is 20.7, the same as its
    // 22.5 u and 20.7 u at u = 1. Change one without the other and the rims painted later no
    // longer land on the drawn ones.
    const float b = 0.375f * (float) n, g92 = 0.92f * b;
    const juce::Point<float> c ((float) n / 2.0f, (float) n / 2.0f);

    // Four faint discs, the largest and lowest first, add up to a soft shadow: each has alpha
    // 0x12, about 7 %, so where all four overlap the cover reaches about 25 %.
    for (int k = 4; k >= 1; --k)
    {
        g.setColour (juce::Colour (0xFF2A1C12u).withAlpha ((juce::uint8) 0x12));
        g.fillEllipse (disc (c.translated (0.0f, 0.07f * b * (float) k), b + 0.035f * b * (float) k));
    }

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF4A4A4Fu), 0.0f, c.y - b, juce::Colour (0xFF131417u), 0.0f, c.y + b, false));
    g.fillEllipse (disc (c, b));

    // The gradient falls to zero alpha at the height of the centre, so this ring lights the upper
    // half of the rim and fades out before the lower half.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha ((juce::uint8) 0x47), 0.0f, c.y - b,
                                             juce::Colours::white.withAlpha ((juce::uint8) 0), 0.0f, c.y, false));
    g.drawEllipse (disc (c, b - 0.03f * b), 0.05f * b);

    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x38));
    g.fillEllipse (disc (c.translated (0.0f, 0.03f * b), g92 + 0.025f * b));

    juce::ColourGradient cap (juce::Colour (0xFF2B2C31u), c.x - 0.35f * g92, c.y - 0.45f * g92,
                              juce::Colour (0xFF111215u), c.x + 0.6f * g92, c.y + 0.9f * g92, true);
    cap.addColour (0.55, juce::Colour (0xFF1C1D21u));
    g.setGradientFill (cap);
    g.fillEllipse (disc (c, g92));

    g.setColour (juce::Colour (0xFF8E7E71u).withAlpha ((juce::uint8) 0x8C));
    // The stroke stays at least one pixel wide; 0.016 b passes 1 from about n = 167 upwards.
    g.drawEllipse (disc (c, g92 - 0.008f * b), juce::jmax (0.016f * b, 1.0f));
    return image;
}

namespace
{
/** The body image over the square: copied onto the device pixels where the square covers
    whole ones at the image's size, else resampled once from the halved source straight onto
    them (a kept image drawn between pixels would be resampled a second time). */
void paintBodyImage (juce::Graphics& g, juce::Rectangle<float> square, int size)
{
    // Images are drawn with the context's current opacity, and the shadow painted before this left
    // a translucent colour set.
    g.setOpacity (1.0f);
    const int n = clampSize (size);
    if (const auto device = DevicePixels::of (g))
    {
        const auto pixels = device->toDevice (square);
        // The plain copy needs a corner on whole pixels and sides equal to n within 1/256 pixel. A
        // square 59.6 pixels wide rounds to n = 60 but misses by 0.4, so it takes the resampling
        // path below.
        if (DevicePixels::isWhole (pixels.getX()) && DevicePixels::isWhole (pixels.getY())
            && std::abs (pixels.getWidth() - (float) n) < 1.0f / 256.0f && std::abs (pixels.getHeight() - (float) n) < 1.0f / 256.0f)
        {
            const auto body = knobBodyImage (n);
            if (body.isValid())
                drawOnDevicePixels (g, *device, body, pixels.getTopLeft().roundToInt());
            return;
        }
    }
    auto source = knobBodySource (n);
    // Without an embedded source, knobBodyImage supplies the body drawn from shapes.
    if (! source.isValid())
        source = knobBodyImage (n);
    if (source.isValid())
    {
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImage (source, square, juce::RectanglePlacement::stretchToFit);
    }
}
} // namespace

void paintKnobBody (juce::Graphics& g, juce::Point<float> centre, float u, bool lit)
{
    if (! std::isfinite (u) || u <= 0.0f || ! std::isfinite (centre.x) || ! std::isfinite (centre.y))
        return;

    const float e = 22.5f * u;
    // True for u below about 0.58, a knob less than about 35 units across; it selects stronger
    // tints and the extra highlight arc.
    const bool small = e < 13.0f;
    const float cx = centre.x, cy = centre.y;
    const auto transparentBlack = juce::Colours::black.withAlpha ((juce::uint8) 0);
    const auto transparentWhite = juce::Colours::white.withAlpha ((juce::uint8) 0);

    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0xA6));
    g.fillEllipse (disc (centre.translated (0.0f, 1.3f * u), 0.9f * u + e));

    const float pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // The product is limited while it is still a float, so a very large scale cannot overflow the
    // conversion to int. The lower bound of 8 is applied afterwards by clampSize.
    paintBodyImage (g, disc (centre, 30.0f * u), juce::roundToInt (juce::jlimit (0.0f, (float) largestBody, 60.0f * u * pixelScale)));

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF6A625Au).withAlpha ((juce::uint8) 0xE6), cx - 0.7f * e, cy - 0.7f * e,
                                             juce::Colours::black.withAlpha ((juce::uint8) 0xCC), cx + 0.7f * e, cy + 0.7f * e, false));
    g.drawEllipse (disc (centre, e - 0.6f * u), juce::jmax (1.3f * u, 0.9f));

    g.setGradientFill (juce::ColourGradient (transparentBlack, cx - 0.2f * e, cy - 0.2f * e,
                                             juce::Colours::black.withAlpha ((juce::uint8) 0xEB), cx + 0.6f * e, cy + 0.6f * e, false));
    g.drawEllipse (disc (centre, e - 0.9f * u), juce::jmax (1.8f * u, 1.0f));

    const juce::PathStrokeType shading (juce::jmax (2.4f * u, 1.2f), juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    // Twelve short arcs run clockwise from 0.4 to 1.45 half turns (72° to 261° from the top), the
    // lower side of the rim. Each takes its opacity from the sine at its own middle, so the shade
    // swells from about 0.43 at the ends to about 0.95 halfway. Butt ends keep the translucent
    // pieces from overlapping and showing seams.
    for (int j = 0; j < 12; ++j)
    {
        constexpr float halfTurn = juce::MathConstants<float>::pi;
        juce::Path arc;
        arc.addCentredArc (cx, cy, 21.6f * u, 21.6f * u, 0.0f, (0.4f + 1.05f * (float) j / 12.0f) * halfTurn,
                           (0.4f + 1.05f * (float) (j + 1) / 12.0f) * halfTurn, true);
        g.setColour (withOpacity (juce::Colours::black, 0.35f + 0.6f * std::sin (((float) j + 0.5f) * halfTurn / 12.0f)));
        g.strokePath (arc, shading);
    }

    const auto warm = withOpacity (juce::Colour (0xFFE6A56Eu).interpolatedWith (juce::Colours::white, 0.4f), small ? 0.85f : 0.7f);
    g.setGradientFill (juce::ColourGradient (warm, cx - 0.7f * e, cy - 0.7f * e, transparentWhite, cx + 0.15f * e, cy + 0.15f * e, false));
    g.drawEllipse (disc (centre, e - 0.3f * u), juce::jmax (0.7f * u, 0.7f));

    {
        const float r = 20.7f * u;
        // The clip holds the cap's shading inside its disc and is undone at the closing brace,
        // before the lit overlay.
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (discPath (centre, r));

        juce::ColourGradient shade (withOpacity (juce::Colour (0xFF3D3A37u), small ? 0.95f : 0.85f), cx - 0.4f * r, cy - 0.5f * r,
                                    juce::Colour (0x000E0D0Du), cx - 0.4f * r + 1.45f * r, cy - 0.5f * r, true);
        shade.addColour (0.45, juce::Colour (0xFF2A2826u).withAlpha ((juce::uint8) 0x73));
        g.setGradientFill (shade);
        g.fillEllipse (disc (centre, r));

        g.setGradientFill (juce::ColourGradient (transparentBlack, cx, cy, juce::Colours::black.withAlpha ((juce::uint8) 0x8C),
                                                 cx + 0.35f * r, cy + r, false));
        g.fillEllipse (disc (centre, r));

        if (small)
        {
            juce::Path arc;
            arc.addCentredArc (cx, cy, 0.82f * r, 0.82f * r, 0.0f, -2.3f, -0.35f, true);
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x40));
            g.strokePath (arc, juce::PathStrokeType (juce::jmax (0.16f * r, 0.8f), juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }
    }

    if (lit)
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x0D));
        g.fillEllipse (disc (centre, 20.7f * u));
    }
}
} // namespace rv
