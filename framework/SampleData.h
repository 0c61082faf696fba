#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <array>
#include <functional>
#include <memory>

namespace ombrel
{
/** A decoded sample: two channels, never changed after loadSampleData returns it. */
struct SampleData
{
    struct Bin
    {
        float min = 0.0f;
        float max = 0.0f;
    };
    static constexpr int overviewSize = 2048;

    juce::AudioBuffer<float> buffer;
    double sampleRate = 44100.0;
    juce::String path;
    juce::String name;
    std::array<Bin, overviewSize> overview {};

    /** Fills overview from buffer: min/max of the mono sum per bin. */
    void buildOverview();

    /** Catmull-Rom read at a fractional frame, wrapped into [start, end); 0 for regions under
        4 frames. Any thread; no allocation. */
    float readCubic (int channel, double position, int start, int end) const noexcept;
};

/** The four frame indices around a position a in [0, m) of an m-frame region, wrapped, and
    the fraction between the middle two. */
struct CubicTap
{
    int i0, i1, i2, i3;
    float t;
};

inline CubicTap cubicTap (double a, int m) noexcept
{
    const int i = (int) a;
    const int i2 = i + 1 == m ? 0 : i + 1;
    return { i == 0 ? m - 1 : i - 1, i, i2, i2 + 1 == m ? 0 : i2 + 1, (float) (a - (double) i) };
}

/** The Catmull-Rom value between x1 and x2 at t (0..1), single precision. */
inline float catmullRom (float x0, float x1, float x2, float x3, float t) noexcept
{
    return x1 + t * (0.5f * (x2 - x0)
                     + t * ((x0 - 2.5f * x1 + 2.0f * x2 - 0.5f * x3)
                            + t * (1.5f * (x1 - x2) + 0.5f * (x3 - x0))));
}

/** How loadSampleData reads. */
struct SampleLoadOptions
{
    /** Asked between chunks of the decode; true stops it (the result is empty, no reason given). */
    std::function<bool()> shouldStop;
    /** Opens the file's bytes; the file's own stream when empty (tests put slow streams here). */
    std::function<std::unique_ptr<juce::InputStream> (const juce::File&)> openStream;
};

/** Decodes at most maxSeconds of file, chunk by chunk: memory follows the frames that decode,
    whatever length the file's header claims. Empty on failure, with the reason in *error.
    Any thread. */
std::shared_ptr<SampleData> loadSampleData (const juce::File& file, double maxSeconds, juce::String* error,
                                            const SampleLoadOptions& options = {});

/** Builds the module-wide list of audio formats now; any thread. A function-level static whose
    destructor may wait for a decode calls this before it is built, so the list outlives it. */
void prepareSampleFormats();
} // namespace ombrel
