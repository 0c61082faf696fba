// Draws the kit's images: the knob bodies (PNG, 8-bit RGBA) and the backdrop (PNG, made a
// progressive JPEG by make-assets.sh). Every pixel comes from the formulas below and a seeded
// hash, so a run gives the same files every time.
//
//     jostrel_make_assets <images folder> <backdrop png>
#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace
{
constexpr double pi = 3.14159265358979323846;

/** A repeatable value in [0, 1) for an integer lattice point. */
double hash01 (std::int64_t x, std::int64_t y, std::uint32_t seed)
{
    auto h = static_cast<std::uint64_t> (x) * 0x9E3779B97F4A7C15ull
             ^ static_cast<std::uint64_t> (y) * 0xC2B2AE3D27D4EB4Full ^ seed * 0x165667B19E3779F9ull;
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 27;
    h *= 0x94D049BB133111EBull;
    h ^= h >> 33;
    return static_cast<double> (h >> 11) * (1.0 / 9007199254740992.0);
}

/** Smooth one-dimensional value noise in [0, 1). */
double noise1 (double t, std::uint32_t seed)
{
    const auto i = static_cast<std::int64_t> (std::floor (t));
    const double f = t - std::floor (t);
    const double s = f * f * (3.0 - 2.0 * f);
    return hash01 (i, 0, seed) * (1.0 - s) + hash01 (i + 1, 0, seed) * s;
}

double smoothstep (double edge0, double edge1, double x)
{
    const double t = std::clamp ((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

struct Rgba
{
    double r = 0, g = 0, b = 0, a = 0;
};

/** The knob seen from above at one point; p and q are offsets from the centre in image sides. */
Rgba knobSample (double p, double q)
{
    constexpr double bodyRadius = 0.375;
    constexpr double capRadius = 0.345;
    const double r = std::sqrt (p * p + q * q);
    const double angle = std::atan2 (q, p); // 0 to the right, growing clockwise on screen
    const double lightAngle = -0.75 * pi;   // the light comes from the upper left

    if (r > bodyRadius)
    {
        // Soft contact shadow, a little below the body.
        const double dq = q - 0.012;
        const double rs = std::sqrt (p * p + dq * dq);
        const double alpha = 0.6 * (1.0 - smoothstep (bodyRadius - 0.01, bodyRadius + 0.07, rs));
        return { 0.0, 0.0, 0.0, alpha };
    }

    const double facing = std::cos (angle - lightAngle); // 1 towards the light, -1 away
    double level;

    if (r > capRadius)
    {
        // Knurled skirt: fine ridges, lit on the side that faces the light, darker at the edge.
        const double across = (r - capRadius) / (bodyRadius - capRadius);
        const double ridge = 0.5 + 0.5 * std::cos (angle * 96.0);
        level = 0.105 + 0.075 * std::max (facing, 0.0) + 0.035 * ridge - 0.05 * across * across;
        level += 0.02 * (noise1 (angle * 300.0, 7) - 0.5);
    }
    else
    {
        // Brushed cap: concentric grain, two anisotropic highlights across the light's axis.
        const double grain = noise1 (r * 1400.0, 11) - 0.5;
        const double fine = noise1 (r * 5200.0 + angle * 3.0, 13) - 0.5;
        const double lobe = std::abs (std::sin (angle - lightAngle + pi / 2.0));
        const double highlight = std::pow (lobe, 14.0) * (0.6 + 0.4 * std::max (facing, 0.0));
        const double dome = 1.0 - (r / capRadius) * (r / capRadius);
        level = 0.112 + 0.02 * dome - 0.018 * q / capRadius + 0.085 * highlight + 0.03 * grain + 0.012 * fine;

        // Chamfer at the cap's edge: bright towards the light, dark away from it.
        const double chamfer = smoothstep (capRadius - 0.008, capRadius - 0.002, r);
        level += chamfer * (0.09 * facing - 0.02);
    }

    level = std::clamp (level, 0.0, 1.0);
    return { level * 1.0, level * 0.955, level * 0.9, 1.0 };
}

juce::Image drawKnobBody (int size)
{
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    constexpr int grid = 4; // supersampling per axis

    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            Rgba sum;
            for (int sy = 0; sy < grid; ++sy)
            {
                for (int sx = 0; sx < grid; ++sx)
                {
                    const double p = (x + (sx + 0.5) / grid) / size - 0.5;
                    const double q = (y + (sy + 0.5) / grid) / size - 0.5;
                    const auto s = knobSample (p, q);
                    sum.r += s.r * s.a;
                    sum.g += s.g * s.a;
                    sum.b += s.b * s.a;
                    sum.a += s.a;
                }
            }
            const double count = grid * grid;
            const double alpha = sum.a / count;
            const auto channel = [alpha] (double premultiplied) {
                return alpha > 0.0 ? static_cast<juce::uint8> (std::lround (std::clamp (premultiplied / alpha, 0.0, 1.0) * 255.0))
                                   : static_cast<juce::uint8> (0);
            };
            pixels.setPixelColour (x, y, juce::Colour (channel (sum.r / count), channel (sum.g / count), channel (sum.b / count),
                                                       static_cast<juce::uint8> (std::lround (alpha * 255.0))));
        }
    }
    return image;
}

/** The editor background: warm dark ground, two soft glows, a bundle of faint waves, grain. */
juce::Image drawBackdrop (int width, int height)
{
    juce::Image image (juce::Image::RGB, width, height, false);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    const double aspect = static_cast<double> (width) / height;

    for (int y = 0; y < height; ++y)
    {
        const double v = (y + 0.5) / height;
        for (int x = 0; x < width; ++x)
        {
            const double u = (x + 0.5) / width;
            double r = 15, g = 15, b = 18;

            const double amber = 0.26 * std::exp (-(std::pow ((u - 0.24) * aspect, 2.0) / 0.22 + std::pow (v - 0.2, 2.0) / 0.07));
            r += 230 * amber;
            g += 165 * amber;
            b += 110 * amber;

            const double slate = 0.12 * std::exp (-(std::pow ((u - 0.8) * aspect, 2.0) / 0.3 + std::pow (v - 0.8, 2.0) / 0.1));
            r += 121 * slate;
            g += 168 * slate;
            b += 184 * slate;

            double wave = 0.0;
            for (int k = 0; k < 7; ++k)
            {
                const double t = k / 6.0 - 0.5;
                const double centre = 0.58 + 0.09 * std::sin (2.0 * pi * (0.8 * u + 0.1)) * (1.0 - 0.6 * std::abs (t))
                                      + 0.05 * std::sin (2.0 * pi * (2.1 * u + 0.35)) + 0.045 * t;
                const double d = (v - centre) * height;
                wave += (1.0 - 1.2 * std::abs (t)) * (std::exp (-d * d / 2.2) * 0.09 + std::exp (-d * d / 900.0) * 0.025);
            }
            wave *= smoothstep (0.0, 0.35, u) * (1.0 - 0.5 * smoothstep (0.6, 1.0, u));
            r += 230 * wave;
            g += 170 * wave;
            b += 120 * wave;

            const double du = u - 0.5, dv = v - 0.48;
            const double vignette = std::clamp (1.0 - 1.1 * (du * du * 1.1 + dv * dv * 1.7), 0.0, 1.0);
            const double grain = (hash01 (x, y, 23) - 0.5) * 3.0;
            const auto channel = [&] (double value) {
                return static_cast<juce::uint8> (std::lround (std::clamp (value * vignette + grain, 0.0, 255.0)));
            };
            pixels.setPixelColour (x, y, juce::Colour (channel (r), channel (g), channel (b)));
        }
    }
    return image;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf (stderr, "usage: jostrel_make_assets <images folder> <backdrop png>\n");
        return 2;
    }
    const juce::File images (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const juce::File backdrop (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));
    images.createDirectory();

    const bool ok = writePng (drawKnobBody (512), images.getChildFile ("knob-body.png"))
                    && writePng (drawKnobBody (256), images.getChildFile ("knob-body-small.png"))
                    && writePng (drawBackdrop (1536, 1024), backdrop);
    if (! ok)
        std::fprintf (stderr, "jostrel_make_assets: could not write the images\n");
    return ok ? 0 : 1;
}
