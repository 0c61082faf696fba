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

// The stream a reader decodes from, remembering when the reader asked for data past the end
// once decoding began. A reader that ran into the end while opening and never moved back
// (nothing follows its header) has run dry from the start; readers that look at the end while
// opening (the last Ogg page) seek back before they decode.
class EndWatchingStream final : public juce::InputStream
{
public:
    explicit EndWatchingStream (std::unique_ptr<juce::InputStream> s) : source (std::move (s)) {}

    void startDecoding() noexcept
    {
        decoding = true;
        ranDry = atEnd;
    }

    bool hasRunDry() const noexcept { return ranDry; }

    juce::int64 getTotalLength() override { return source->getTotalLength(); }
    juce::int64 getPosition() override { return source->getPosition(); }

    bool isExhausted() override
    {
        const bool exhausted = source->isExhausted();
        if (exhausted)
            reachedEnd();
        return exhausted;
    }

    int read (void* destBuffer, int maxBytesToRead) override
    {
        const int got = source->read (destBuffer, maxBytesToRead);
        if (maxBytesToRead > 0 && got <= 0)
            reachedEnd();
        return got;
    }

    bool setPosition (juce::int64 newPosition) override
    {
        atEnd = false;
        return source->setPosition (newPosition);
    }

private:
    void reachedEnd() noexcept
    {
        atEnd = true;
        ranDry = ranDry || decoding;
    }

    std::unique_ptr<juce::InputStream> source;
    bool atEnd = false, decoding = false, ranDry = false;
};

struct OpenedReader
{
    std::unique_ptr<juce::AudioFormatReader> reader;
    EndWatchingStream* stream = nullptr; // owned by the reader
};

// Same search as AudioFormatManager::createReaderFor (file): the formats in order, by extension.
OpenedReader openReader (const juce::File& file, const SampleLoadOptions& options)
{
    if (! isRegularFile (file))
        return {};

    auto& formats = audioFormats();

    for (int i = 0; i < formats.getNumKnownFormats(); ++i)
    {
        auto* format = formats.getKnownFormat (i);

        if (! format->canHandleFile (file))
            continue;

        auto in = options.openStream ? options.openStream (file) : file.createInputStream();
        if (in == nullptr)
            continue;

        auto* stream = new EndWatchingStream (std::move (in));
        if (auto* reader = format->createReaderFor (stream, true))
            return { std::unique_ptr<juce::AudioFormatReader> (reader), stream };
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

int framesToLoad (const juce::AudioFormatReader& reader, double maxSeconds, juce::int64 framesTheFileHolds)
{
    const auto cut = maxSeconds * reader.sampleRate;
    const auto intMax = (double) std::numeric_limits<int>::max();
    const auto cutFrames = cut >= intMax ? (juce::int64) intMax
                                         : (cut > 0.0 ? (juce::int64) cut : (juce::int64) 0);

    auto length = juce::jmin (reader.lengthInSamples, cutFrames, framesTheFileHolds);
    return (int) juce::jmax ((juce::int64) 0, length);
}

// Frames per read: a decode stops between chunks when asked to.
constexpr int chunkFrames = 1 << 16;
// A compressed file's buffer starts at this many frames (or fewer, as its header claims) and
// doubles as frames arrive, up to the claimed length.
constexpr int firstCapacity = 1 << 20;

// A fresh buffer of frames, or the first frames of buffer moved into a fresh one of that size.
bool allocate (juce::AudioBuffer<float>& buffer, int frames, int framesToKeep = 0)
{
    try
    {
        // Cleared (free for a fresh large block), so nothing a reader leaves unwritten is garbage;
        // advised before the kept frames are copied in.
        juce::AudioBuffer<float> fresh;
        fresh.setSize (2, frames, false, true, false);
        adviseHugePages (fresh);
        for (int channel = 0; channel < 2 && framesToKeep > 0; ++channel)
            fresh.copyFrom (channel, 0, buffer, channel, 0, framesToKeep);
        buffer = std::move (fresh);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

// JUCE skips the mono copy and the integer conversion of a read that its reader reports as
// failed (MP3 at its end): float data get the copy, anything else is cleared.
void completeFailedRead (const juce::AudioFormatReader& reader, juce::AudioBuffer<float>& buffer, int start, int frames)
{
    if (! reader.usesFloatingPointData)
        buffer.clear (start, frames);
    else if (reader.numChannels == 1)
        buffer.copyFrom (1, start, buffer, 0, start, frames);
}

// The end of the last frame in [from, to) that is not silent in either channel; from if none.
int endOfSound (const juce::AudioBuffer<float>& buffer, int from, int to)
{
    const float* left = buffer.getReadPointer (0);
    const float* right = buffer.getReadPointer (1);
    while (to > from && left[to - 1] == 0.0f && right[to - 1] == 0.0f)
        --to;
    return to;
}

struct Decoded
{
    int frames = 0;
    bool stopped = false;
    bool outOfMemory = false;
};

// Reads frames [0, length) into buffer chunk by chunk. A length the file's size bounds is
// allocated at once; any other buffer grows as frames arrive and the decode ends soon after
// the reader ran out of data: what it returns then is its silence, not the file's.
Decoded decode (const OpenedReader& opened, juce::AudioBuffer<float>& buffer, int length, bool lengthIsBounded,
                const std::function<bool()>& shouldStop)
{
    Decoded result;
    auto& reader = *opened.reader;
    int capacity = lengthIsBounded ? length : juce::jmin (length, firstCapacity);

    if (! allocate (buffer, capacity))
    {
        result.outOfMemory = true;
        return result;
    }

    opened.stream->startDecoding();
    int done = 0;
    int dryFrom = -1; // the start of the chunk in which the reader first ran out of data

    while (done < length)
    {
        if (shouldStop && shouldStop())
        {
            result.stopped = true;
            return result;
        }

        // One chunk after the one in which it ran dry covers what the reader still held (a
        // reservoir it filled in part).
        if (dryFrom >= 0 && done >= dryFrom + 2 * chunkFrames)
            break;

        const int n = juce::jmin (chunkFrames, length - done);

        if (done + n > capacity)
        {
            capacity = (int) juce::jmin ((juce::int64) length, juce::jmax (2 * (juce::int64) capacity, (juce::int64) (done + n)));

            if (! allocate (buffer, capacity, done))
            {
                result.outOfMemory = true;
                return result;
            }
        }

        const bool read = reader.read (&buffer, done, n, done, true, true);

        if (! read)
            completeFailedRead (reader, buffer, done, n);

        if (! lengthIsBounded && dryFrom < 0 && (! read || opened.stream->hasRunDry()))
            dryFrom = done;

        done += n;
    }

    result.frames = done < length ? endOfSound (buffer, dryFrom, done) : done;
    return result;
}
} // namespace

void prepareSampleFormats()
{
    audioFormats();
}

std::shared_ptr<SampleData> loadSampleData (const juce::File& file, double maxSeconds, juce::String* error,
                                            const SampleLoadOptions& options)
{
    auto fail = [error] (const juce::String& text)
    {
        if (error != nullptr)
            *error = text;
        return std::shared_ptr<SampleData>();
    };

    const auto opened = openReader (file, options);
    const auto* reader = opened.reader.get();

    if (reader == nullptr || reader->numChannels == 0
        || ! std::isfinite (reader->sampleRate) || reader->sampleRate <= 0.0 || reader->sampleRate > maxSampleRate)
        return fail (unreadableText);

    if (! hasConvertibleDepth (*reader))
        return fail (unreadableText);

    const auto framesTheFileHolds = framesTheFileCanHold (*reader, file.getSize());
    const auto length = framesToLoad (*reader, maxSeconds, framesTheFileHolds);

    if (length < 4)
        return fail (emptyText);

    std::shared_ptr<SampleData> sample;

    try
    {
        sample = std::make_shared<SampleData>();
    }
    catch (const std::bad_alloc&)
    {
        return fail (unreadableText);
    }

    // Reads the first two channels; a mono file fills channel 1 with a copy of channel 0.
    const bool lengthIsBounded = framesTheFileHolds != std::numeric_limits<juce::int64>::max();
    const auto decoded = decode (opened, sample->buffer, length, lengthIsBounded, options.shouldStop);

    if (decoded.stopped)
        return {};

    // A file whose header claims frames that never decode is no sample.
    if (decoded.outOfMemory || decoded.frames == 0)
        return fail (unreadableText);

    if (decoded.frames < 4)
        return fail (emptyText);

    if (decoded.frames != sample->buffer.getNumSamples() && ! allocate (sample->buffer, decoded.frames, decoded.frames))
        return fail (unreadableText);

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
