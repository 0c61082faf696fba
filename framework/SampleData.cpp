#include "framework/SampleData.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <new>

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
 #include <sys/stat.h>
#endif
#if JUCE_LINUX
 #include <sys/mman.h>
#endif

namespace ombrel
{
namespace
{
const juce::String unreadableText ("Unsupported or unreadable file");
const juce::String emptyText ("File is empty");

// Rates outside (0, maxSampleRate] come only from damaged or hostile headers.
constexpr double maxSampleRate = 768000.0;

juce::AudioFormatManager& audioFormats()
{
    struct BasicFormats : juce::AudioFormatManager
    {
        BasicFormats() { registerBasicFormats(); }
    };

    static BasicFormats formats;
    return formats;
}

// Only regular files: opening a named pipe blocks, and a device such as /dev/zero never ends.
bool isRegularFile (const juce::File& file)
{
   #if JUCE_LINUX || JUCE_MAC || JUCE_BSD
    struct stat info;
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
   #else
    return file.existsAsFile();
   #endif
}

// Same search as AudioFormatManager::createReaderFor (file): the formats in order, by extension.
std::unique_ptr<juce::AudioFormatReader> openReader (const juce::File& file)
{
    if (! isRegularFile (file))
        return {};

    auto& formats = audioFormats();

    for (int i = 0; i < formats.getNumKnownFormats(); ++i)
    {
        auto* format = formats.getKnownFormat (i);

        if (! format->canHandleFile (file))
            continue;

        if (auto in = file.createInputStream())
            if (auto* reader = format->createReaderFor (in.release(), true))
                return std::unique_ptr<juce::AudioFormatReader> (reader);
    }

    return {};
}

// Uncompressed readers cannot hold more frames than the file has bytes for; their headers may
// claim any length, and the reader pads the missing part with silence.
juce::int64 framesTheFileCanHold (const juce::AudioFormatReader& reader, juce::int64 fileSize)
{
    const auto& formatName = reader.getFormatName();
    juce::int64 minimalHeader = 0;

    if (formatName == "WAV file")
        minimalHeader = 44;
    else if (formatName == "AIFF file")
        minimalHeader = 54;
    else
        return std::numeric_limits<juce::int64>::max();

    const auto bytesPerFrame = (juce::int64) reader.numChannels * (juce::int64) (reader.bitsPerSample / 8);

    if (bytesPerFrame <= 0)
        return std::numeric_limits<juce::int64>::max();

    return juce::jmax ((juce::int64) 0, fileSize - minimalHeader) / bytesPerFrame;
}

// JUCE's WAV and AIFF readers accept other depths (12, 20 bits ...) but convert only these.
bool hasConvertibleDepth (const juce::AudioFormatReader& reader)
{
    const auto& formatName = reader.getFormatName();

    if (formatName != "WAV file" && formatName != "AIFF file")
        return true;

    const auto bits = reader.bitsPerSample;
    return bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Float files may carry NaN or infinity, which would poison every filter they pass through.
void replaceNonFinite (juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        auto* data = buffer.getWritePointer (c);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (data[i]))
                data[i] = 0.0f;
    }
}

// Decoding spends most of its time faulting in the fresh pages of a large buffer; asking for
// huge pages before it is filled cuts that down. Values are unaffected.
void adviseHugePages (juce::AudioBuffer<float>& buffer)
{
   #if JUCE_LINUX
    const auto bytes = (size_t) buffer.getNumChannels() * (size_t) buffer.getNumSamples() * sizeof (float);

    if (bytes < ((size_t) 8 << 20))
        return;

    // The channels lie one after the other in one block.
    const auto page = (std::uintptr_t) 4096;
    const auto begin = reinterpret_cast<std::uintptr_t> (buffer.getReadPointer (0));
    const auto start = (begin + page - 1) & ~(page - 1);
    const auto stop = (begin + bytes) & ~(page - 1);

    if (stop > start)
        ::madvise (reinterpret_cast<void*> (start), stop - start, MADV_HUGEPAGE);
   #else
    juce::ignoreUnused (buffer);
   #endif
}

int framesToLoad (const juce::AudioFormatReader& reader, double maxSeconds, juce::int64 fileSize)
{
    const auto cut = maxSeconds * reader.sampleRate;
    const auto intMax = (double) std::numeric_limits<int>::max();
    const auto cutFrames = cut >= intMax ? (juce::int64) intMax
                                         : (cut > 0.0 ? (juce::int64) cut : (juce::int64) 0);

    auto length = juce::jmin (reader.lengthInSamples, cutFrames, framesTheFileCanHold (reader, fileSize));
    return (int) juce::jmax ((juce::int64) 0, length);
}
} // namespace

void prepareSampleFormats()
{
    audioFormats();
}

std::shared_ptr<SampleData> loadSampleData (const juce::File& file, double maxSeconds, juce::String* error)
{
    auto fail = [error] (const juce::String& text)
    {
        if (error != nullptr)
            *error = text;
        return std::shared_ptr<SampleData>();
    };

    auto reader = openReader (file);

    if (reader == nullptr || reader->numChannels == 0
        || ! std::isfinite (reader->sampleRate) || reader->sampleRate <= 0.0 || reader->sampleRate > maxSampleRate)
        return fail (unreadableText);

    if (! hasConvertibleDepth (*reader))
        return fail (unreadableText);

    const auto length = framesToLoad (*reader, maxSeconds, file.getSize());

    if (length < 4)
        return fail (emptyText);

    std::shared_ptr<SampleData> sample;

    try
    {
        sample = std::make_shared<SampleData>();
        // Cleared (free for a fresh large block), so nothing a reader leaves unwritten is garbage.
        sample->buffer.setSize (2, length, false, true, false);
        adviseHugePages (sample->buffer);
    }
    catch (const std::bad_alloc&)
    {
        return fail (unreadableText);
    }

    // Reads the first two channels; a mono file fills channel 1 with a copy of channel 0. A reader
    // that runs out of data before its stated length (MP3 estimates it) returns false and fills
    // the rest with silence: what it did decode is kept.
    reader->read (&sample->buffer, 0, length, 0, true, true);

    if (reader->usesFloatingPointData)
        replaceNonFinite (sample->buffer);

    sample->sampleRate = reader->sampleRate;
    sample->path = file.getFullPathName();
    sample->name = file.getFileNameWithoutExtension();
    sample->buildOverview();
    return sample;
}

void SampleData::buildOverview()
{
    const auto n = (juce::int64) buffer.getNumSamples();
    const auto channels = buffer.getNumChannels();

    if (channels == 0)
    {
        overview.fill ({});
        return;
    }

    const float* left = buffer.getReadPointer (0);
    const float* right = buffer.getReadPointer (channels > 1 ? 1 : 0);

    for (int i = 0; i < overviewSize; ++i)
    {
        const auto from = juce::jmin (n * i / overviewSize, n);
        const auto to = juce::jmin (juce::jmax (n * (i + 1) / overviewSize, from + 1), n);

        float lo = 0.0f, hi = 0.0f;

        for (auto j = from; j < to; ++j)
        {
            const float v = (left[j] + right[j]) * 0.5f;
            lo = juce::jmin (lo, v);
            hi = juce::jmax (hi, v);
        }

        overview[(size_t) i] = { lo, hi };
    }
}

float SampleData::readCubic (int channel, double position, int start, int end) const noexcept
{
    const int m = end - start;

    if (m < 4)
        return 0.0f;

    double a = std::fmod (position - (double) start, (double) m);

    if (a < 0.0)
        a += (double) m;

    if (! (a >= 0.0 && a < (double) m))
        a = 0.0; // not a finite position, or rounding reached m

    const auto tap = cubicTap (a, m);
    const float* data = buffer.getReadPointer (channel) + start;
    return catmullRom (data[tap.i0], data[tap.i1], data[tap.i2], data[tap.i3], tap.t);
}
} // namespace ombrel
