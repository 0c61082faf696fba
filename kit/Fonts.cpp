/*
 * Builds each embedded face on its first request, in a function-local static, and turns faces into
 * fonts through makeFont. The Sora, italic, title and mono faces take an Archivo face as their
 * fallback, so asking for one of them builds that Archivo face first. The two Archivo faces have
 * no fallback of their own, so the chain ends there and the statics cannot wait on one another in
 * a circle.
 */
#include "kit/Fonts.h"

#include "kit/EmbeddedTypeface.h"

#include <KitData.h>

#include <array>
#include <cmath>

namespace rv
{
namespace
{
EmbeddedTypeface::Ptr build (const char* data, int size, EmbeddedTypeface::Ptr fallback = {})
{
    return EmbeddedTypeface::create (data, (size_t) size, std::move (fallback));
}

// Characters a face lacks come from Archivo: Medium for Medium and heavier faces, else Regular.
const EmbeddedTypeface::Ptr& archivoRegular()
{
    static const auto face = build (kitdata::ArchivoRegular_ttf, kitdata::ArchivoRegular_ttfSize);
    return face;
}

const EmbeddedTypeface::Ptr& archivoMedium()
{
    static const auto face = build (kitdata::ArchivoMedium_ttf, kitdata::ArchivoMedium_ttfSize);
    return face;
}

// The order is the weight index that displayFont uses, so a face moved here changes what callers
// get for the same number.
const std::array<EmbeddedTypeface::Ptr, 4>& soraFaces()
{
    // The first call builds all four faces, whichever weight was asked for, and both Archivo faces
    // with them.
    static const std::array<EmbeddedTypeface::Ptr, 4> faces {
        build (kitdata::SoraLight_ttf, kitdata::SoraLight_ttfSize, archivoRegular()),
        build (kitdata::SoraRegular_ttf, kitdata::SoraRegular_ttfSize, archivoRegular()),
        build (kitdata::SoraMedium_ttf, kitdata::SoraMedium_ttfSize, archivoMedium()),
        build (kitdata::SoraSemiBold_ttf, kitdata::SoraSemiBold_ttfSize, archivoMedium()),
    };
    return faces;
}
} // namespace

juce::Font makeFont (const juce::Typeface::Ptr& typeface, float height, int styleFlags)
{
    // NaN needs the finite test, since it compares false with 0 and would pass the second
    // condition.
    if (! std::isfinite (height) || height < 0.0f)
        height = 0.0f;
    if (typeface != nullptr)
        return juce::Font (typeface).withHeight (height);
    return juce::Font (height, styleFlags);
}

juce::Font displayFont (float height, int weight)
{
    // The clamp keeps the index inside the array: weight 7 gives face 3 and weight -2 gives face
    // 0.
    return makeFont (soraFaces()[(size_t) juce::jlimit (0, 3, weight)].get(), height, juce::Font::plain);
}

juce::Typeface::Ptr regularTypeface()
{
    // The returned pointer takes its own reference, while the static keeps the face alive for
    // later calls.
    return archivoRegular().get();
}

juce::Typeface::Ptr archivoFaceFor (const juce::Font& font)
{
    return font.isItalic() ? italicTypeface() : font.isBold() ? mediumTypeface() : regularTypeface();
}

juce::Font regularFont (float height)
{
    return makeFont (regularTypeface(), height, juce::Font::plain);
}

juce::Typeface::Ptr mediumTypeface()
{
    return archivoMedium().get();
}

juce::Typeface::Ptr italicTypeface()
{
    static const auto face = build (kitdata::ArchivoItalic_ttf, kitdata::ArchivoItalic_ttfSize, archivoRegular());
    return face.get();
}

juce::Typeface::Ptr titleTypeface()
{
    static const auto face = build (kitdata::ArchivoExpandedSemiBold_ttf, kitdata::ArchivoExpandedSemiBold_ttfSize,
                                    archivoMedium());
    return face.get();
}

juce::Typeface::Ptr monoTypeface()
{
    static const auto face = build (kitdata::JetBrainsMonoRegular_ttf, kitdata::JetBrainsMonoRegular_ttfSize,
                                    archivoRegular());
    return face.get();
}

juce::Typeface::Ptr monoMediumTypeface()
{
    static const auto face = build (kitdata::JetBrainsMonoMedium_ttf, kitdata::JetBrainsMonoMedium_ttfSize,
                                    archivoMedium());
    return face.get();
}

juce::Font titleFont (float height)
{
    return titleFont (height, titleTypeface());
}

juce::Font titleFont (float height, const juce::Typeface::Ptr& face)
{
    return makeFont (face, height, juce::Font::bold);
}

juce::Font monoFont (float height, bool medium)
{
    // The flag goes along with the face because a null face leaves only the flag to choose between
    // bold and plain.
    return monoFont (height, medium, medium ? monoMediumTypeface() : monoTypeface());
}

juce::Font monoFont (float height, bool medium, const juce::Typeface::Ptr& face)
{
    return makeFont (face, height, medium ? juce::Font::bold : juce::Font::plain);
}
} // namespace rv
