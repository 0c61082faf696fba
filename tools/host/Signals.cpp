/*
 * Produces the test input for renders, measures buffers, and reads and writes audio files. A
 * description is first checked for its form alone, then parsed against a sample rate, which may
 * load and resample a file; filling blocks relies on that parse. File reading goes through a
 * stream wrapper that notes seeks and short reads, so that lengths rest on the bytes present and
 * not just on the header. The same opening routine serves full reads and the quick duration query.
 */
#include "Signals.h"

#include "CommandLine.h"
#include "OutputFile.h"
#include "Report.h"
#include "Resampler.h"

#include <cmath>

namespace jhost
{
// Splits "sine:440:-6" into a name and positional values, and writes them over defaults. Returns
// an empty string on success, otherwise the message to show. It needs neither a sample rate nor
// the disk, so it can run before anything is loaded.
juce::String InputSignal::readForm (const juce::String& description, Kind& kind, double& frequency, double& db,
                                   double& interval)
{
    const auto parts = juce::StringArray::fromTokens (description, ":", "");
    const auto name = parts[0].trim().toLowerCase();
    const std::pair<const char*, Kind> kinds[] = {
        { "silence", Kind::silence }, { "sine", Kind::sine }, { "noise", Kind::noise }, { "impulse", Kind::impulse }
    };
    // A name that matches no signal is taken for a file, so a typing error here surfaces only when
    // the file is opened. A file that is itself called "noise" needs a path such as ./noise to be
    // read.
    kind = Kind::file;
    for (const auto& [known, k] : kinds)
        if (name == known)
            kind = k;

    frequency = sineHz;
    db = kind == Kind::noise ? noiseDb : sineDb;
    interval = 0.0;
    // Points to the outputs in the order their values are written, so one loop can parse each
    // kind. Part 1 goes to values[0], which is the frequency for sine but the level for noise.
    std::vector<double*> values;
    if (kind == Kind::sine)
        values = { &frequency, &db };
    else if (kind == Kind::noise)
        values = { &db };
    else if (kind == Kind::impulse)
        values = { &interval };
    else if (kind == Kind::file)
        return {};

    // The name takes one part: sine allows 3 in all, so "sine:440:-6:1" with 4 is refused. This
    // check also keeps the index in the loop below within the vector.
    if (parts.size() > (int) values.size() + 1)
        return "--input " + name + " takes at most " + juce::String ((int) values.size()) + " values, got \"" + description + "\"";
    for (int index = 1; index < parts.size(); ++index)
        if (! parseNumber (parts[index], *values[(size_t) index - 1]))
            return "--input: not a number: \"" + parts[index] + "\" in \"" + description + "\"";

    // Written as a negated range so that NaN, which fails both comparisons, is refused too. The
    // level is part 2 for sine, after the frequency, and part 1 for noise.
    if ((kind == Kind::sine || kind == Kind::noise) && ! (db >= lowestDb && db <= highestDb))
        return "--input " + name + ": the level must be " + juce::String ((int) lowestDb) + " .. " + juce::String ((int) highestDb)
               + " dB, got " + parts[kind == Kind::sine ? 2 : 1];
    if (kind == Kind::impulse && ! (interval >= 0.0 && interval <= longestInterval))
        return "--input impulse: the interval must be 0 .. " + juce::String ((int) longestInterval) + " seconds, got " + parts[1];
    return {};
}

// Discards the parsed values and keeps the message. Limits that depend on the sample rate, and
// whether a file exists, are left to parse.
juce::String InputSignal::checkForm (const juce::String& description)
{
    Kind kind;
    double frequency = 0.0, db = 0.0, interval = 0.0;
    return readForm (description, kind, frequency, db, interval);
}

// Gives an empty File for generated signals, so callers can tell that no file is involved.
juce::File InputSignal::fileOf (const juce::String& description)
{
    Kind kind;
    double frequency = 0.0, db = 0.0, interval = 0.0;
    readForm (description, kind, frequency, db, interval);
    return kind == Kind::file ? juce::File::getCurrentWorkingDirectory().getChildFile (description) : juce::File();
}

// Must succeed before fill is used, since it sets the kind, rate, gain and file data that fill
// works from.
bool InputSignal::parse (const juce::String& description, double sampleRate, juce::String& error)
{
    rate = sampleRate;
    source = description;
    // Stays 0 unless the file's audio had to be converted, and then holds the rate it was stored
    // at.
    fileRate = 0.0;

    double db = 0.0;
    if (error = readForm (description, kind, frequency, db, interval); error.isNotEmpty())
        return false;
    // -20 dB gives a gain of 0.1. The floor of -1000 replaces JUCE's default of -100, below which
    // a very low level would become exact silence.
    gain = juce::Decibels::decibelsToGain (db, -1000.0);
    // This limit needs the sample rate, so readForm cannot check it: at 48000 Hz the frequency
    // must stay below 24000.
    if (kind == Kind::sine && ! (frequency > 0.0 && frequency < sampleRate * 0.5))
    {
        error = "--input sine: the frequency must be above 0 and below half the rate (" + juce::String (sampleRate * 0.5) + " Hz)";
        return false;
    }
    if (kind != Kind::file)
        return true;

    const juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile (description);
    double readRate = 0.0;
    if (! readAudioFile (file, fileData, readRate, error))
    {
        // The list of accepted forms is added only when no such file exists, because the text may
        // then have been meant as a signal name. For an existing file the reader's own message is
        // enough.
        error = "--input: " + error
                + (file.exists() ? juce::String() : " (silence, sine[:HZ[:DB]], noise[:DB], impulse[:SECONDS] or an audio file)");
        return false;
    }
    if (readRate != sampleRate)
    {
        juce::AudioBuffer<float> converted;
        if (! resampleLooped (fileData, readRate, sampleRate, converted, error))
        {
            error = "--input: " + error;
            return false;
        }
        // From here on the data is at the render's rate, so fill can index it directly by sample
        // position.
        fileData = std::move (converted);
        fileRate = readRate;
    }
    return true;
}

// Writes n samples for the stretch that begins at the absolute position start. Sine, impulse and
// file depend only on that position, so splitting a render into other block sizes gives the same
// signal. Noise draws from a running generator instead, so it depends on how many samples were
// asked for before.
void InputSignal::fill (juce::AudioBuffer<float>& buffer, int channels, juce::int64 start, int n)
{
    // Channels of the buffer beyond this count keep whatever they held.
    channels = juce::jmin (channels, buffer.getNumChannels());
    for (int ch = 0; ch < channels; ++ch)
        buffer.clear (ch, 0, n);

    for (int i = 0; i < n; ++i)
    {
        const auto t = start + i;
        float value = 0.0f;

        switch (kind)
        {
            case Kind::silence: break;
            case Kind::sine:
                value = (float) (gain * std::sin (juce::MathConstants<double>::twoPi * frequency * (double) t / rate));
                break;
            // nextFloat gives 0 up to but not including 1, which is stretched to -1 .. 1 before
            // the gain. One draw is made per sample, so all the filled channels carry the same
            // noise.
            case Kind::noise: value = (float) (gain * (random.nextFloat() * 2.0f - 1.0f)); break;
            case Kind::impulse:
            {
                // An interval of 0.5 at 48000 Hz puts a 1.0 at samples 0, 24000, 48000 and so on.
                // An interval of 0, or one that rounds to no samples, gives the single impulse at
                // 0 and keeps the modulo from dividing by zero.
                const auto period = (juce::int64) std::llround (interval * rate);
                value = (t == 0 || (period > 0 && t % period == 0)) ? 1.0f : 0.0f;
                break;
            }
            case Kind::file:
                for (int ch = 0; ch < channels; ++ch)
                {
                    // Channels past the file's last repeat that last one, so a mono file feeds
                    // each of them. The modulo below loops the file.
                    const int fileChannel = juce::jmin (ch, fileData.getNumChannels() - 1);
                    if (fileChannel >= 0 && fileData.getNumSamples() > 0)
                        buffer.setSample (ch, i, fileData.getSample (fileChannel, (int) (t % fileData.getNumSamples())));
                }
                // Moves on to the next sample, because the shared write below would replace the
                // file's samples with the unused value 0.
                continue;
        }

        for (int ch = 0; ch < channels; ++ch)
            buffer.setSample (ch, i, value);
    }
}

juce::String InputSignal::describe() const
{
    return source.isEmpty() ? juce::String ("silence") : source;
}

// A negative channel measures all of them together. A channel past the end gives an empty range
// and so zeros throughout.
SampleStats SampleStats::of (const juce::AudioBuffer<float>& buffer, int channel)
{
    SampleStats s;
    double sumSquares = 0.0;
    const int first = channel < 0 ? 0 : channel;
    const int last = channel < 0 ? buffer.getNumChannels() : juce::jmin (channel + 1, buffer.getNumChannels());

    for (int ch = first; ch < last; ++ch)
    {
        const float* data = buffer.getReadPointer (ch);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const float x = data[i];
            ++s.samples;
            switch (std::fpclassify (x))
            {
                // NaN and infinity skip the rest of the loop body, since either would spoil the
                // peak and the sum for good. They still count as samples. A subnormal is counted
                // and measured like an ordinary value.
                case FP_NAN: ++s.nan; continue;
                case FP_INFINITE: ++s.inf; continue;
                case FP_SUBNORMAL: ++s.subnormal; break;
                default: break;
            }
            s.peak = juce::jmax (s.peak, (double) std::abs (x));
            sumSquares += (double) x * (double) x;
        }
    }

    s.rms = s.samples > 0 ? std::sqrt (sumSquares / (double) s.samples) : 0.0;
    return s;
}

void SampleStats::report (const juce::String& prefix) const
{
    // The namespace is spelt out because this member function hides the free functions of the same
    // name.
    jhost::report (prefix + ".peak", peak);
    // A peak of 0 is reported as -200 instead of minus infinity, which keeps the line a plain
    // number.
    jhost::report (prefix + ".peak_db", juce::Decibels::gainToDecibels (peak, -200.0));
    jhost::report (prefix + ".rms", rms);
    jhost::report (prefix + ".nan", nan);
    jhost::report (prefix + ".inf", inf);
    jhost::report (prefix + ".subnormal", subnormal);
}

namespace
{
/** Writes through to another stream that it does not own: a format writer deletes its stream. */
class BorrowedStream : public juce::OutputStream
{
public:
    explicit BorrowedStream (juce::OutputStream& s) : target (s) {}
    void flush() override { target.flush(); }
    bool setPosition (juce::int64 position) override { return target.setPosition (position); }
    juce::int64 getPosition() override { return target.getPosition(); }
    bool write (const void* data, size_t bytes) override { return target.write (data, bytes); }

private:
    juce::OutputStream& target;
};
} // namespace

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate, juce::String& error)
{
    return writeWhole (file, [&] (juce::OutputStream& stream)
    {
        juce::WavAudioFormat wav;
        auto borrowed = std::make_unique<BorrowedStream> (stream);
        // The writer deletes the stream it was given, while the one behind it belongs to
        // writeWhole; the wrapper is what gets deleted. If no writer is made, the unique_ptr still
        // owns the wrapper and frees it. A depth of 32 bits makes JUCE write floating-point
        // samples, so values above 1.0 are not clipped.
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (borrowed.get(), sampleRate, (unsigned int) buffer.getNumChannels(), 32, {}, 0));
        if (writer == nullptr)
            return false;
        borrowed.release(); // the writer's now
        // The writer completes the header as it goes, at the end of this write.
        return writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
    }, error);
}

namespace
{
/** A file's stream that remembers where its reader last moved to and whether a read found the
    end: what a reader takes from the file, whatever its header claims. */
class WatchedStream : public juce::InputStream
{
public:
    explicit WatchedStream (std::unique_ptr<juce::InputStream> s) : source (std::move (s)) {}

    juce::int64 getTotalLength() override { return source->getTotalLength(); }
    juce::int64 getPosition() override { return source->getPosition(); }
    bool isExhausted() override { return source->isExhausted(); }
    bool setPosition (juce::int64 position) override
    {
        // Records the position asked for; framesHeld later takes it as the place where the audio
        // data begins.
        lastMove = position;
        return source->setPosition (position);
    }
    int read (void* destination, int bytes) override
    {
        const int got = source->read (destination, bytes);
        // Once set, the flag stays set until a caller clears it, so a short read anywhere within a
        // larger decode is still seen afterwards.
        ranDry = ranDry || (bytes > 0 && got < bytes);
        return got;
    }

    juce::int64 lastMove = -1;
    bool ranDry = false;

private:
    std::unique_ptr<juce::InputStream> source;
};

struct OpenedFile
{
    std::unique_ptr<juce::AudioFormatReader> reader;
    // A plain pointer into what the reader owns, so it is valid only as long as the reader lives.
    WatchedStream* stream = nullptr; // the reader's
};

OpenedFile openWatched (const juce::File& file, juce::String& error)
{
    if (! file.existsAsFile())
    {
        error = notAFile (file);
        return {};
    }

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    OpenedFile opened;
    // Tries the formats that accept the file's extension until one produces a reader. Each attempt
    // opens a new stream, because a failed one may have moved its position.
    for (int i = 0; i < formats.getNumKnownFormats() && opened.reader == nullptr; ++i)
    {
        auto* format = formats.getKnownFormat (i);
        if (! format->canHandleFile (file))
            continue;
        auto in = file.createInputStream();
        if (in == nullptr)
            continue;
        auto stream = std::make_unique<WatchedStream> (std::move (in));
        // On success the reader owns the stream; on failure it is left to us.
        opened.reader.reset (format->createReaderFor (stream.get(), false));
        if (opened.reader != nullptr)
            opened.stream = stream.release(); // the reader's now
    }

    // One message covers both an unknown format and a header with no usable rate or channels.
    // Later code divides by the rate, so a reader with a rate of 0 must not get out of here.
    if (opened.reader == nullptr || opened.reader->sampleRate <= 0.0 || opened.reader->numChannels < 1)
    {
        error = "not an audio file that can be read: " + file.getFullPathName();
        return {};
    }
    if (opened.reader->lengthInSamples <= 0)
    {
        error = "the file holds no audio: " + file.getFullPathName();
        return {};
    }
    return opened;
}

/** The frames an uncompressed file holds past the point its reader reads frame 0 from; the
    claimed length for any other kind (its decoder finds the end itself). */
juce::int64 framesHeld (const OpenedFile& opened)
{
    auto& reader = *opened.reader;
    // Stereo at 16 bits gives 2 * 2 = 4 bytes. A depth below 8 bits gives 0, which the test below
    // turns away before it could become a divisor.
    const auto bytesPerFrame = (juce::int64) reader.numChannels * (juce::int64) (reader.bitsPerSample / 8);
    const bool uncompressed = reader.getFormatName() == "WAV file" || reader.getFormatName() == "AIFF file";
    if (! uncompressed || bytesPerFrame <= 0)
        return reader.lengthInSamples;

    juce::AudioBuffer<float> first ((int) reader.numChannels, 1);
    // Reading one frame is done for its side effect: the reader seeks to the start of its audio
    // data, and the stream remembers where that was.
    reader.read (&first, 0, 1, 0, true, true);
    const auto dataStart = opened.stream->lastMove;
    if (dataStart < 0)
        return reader.lengthInSamples;
    // A file of 1044 bytes whose data starts at 44 holds (1044 - 44) / 4 = 250 frames at 4 bytes
    // each. Chunks after the audio are counted too, so this is an upper bound, which readAudioFile
    // combines with the header's length.
    return juce::jmax<juce::int64> (0, (opened.stream->getTotalLength() - dataStart) / bytesPerFrame);
}
} // namespace

// Hands over the reader alone; it keeps owning the watched stream, so nothing else has to be kept
// alive.
std::unique_ptr<juce::AudioFormatReader> openAudioFile (const juce::File& file, juce::String& error)
{
    return std::move (openWatched (file, error).reader);
}

bool audioFileSeconds (const juce::File& file, double& seconds, juce::String& error)
{
    const auto reader = openAudioFile (file, error);
    if (reader == nullptr)
        return false;
    // Uses the length the reader states, without decoding the audio, so it can differ from what
    // readAudioFile finally delivers.
    seconds = (double) reader->lengthInSamples / reader->sampleRate;
    return true;
}

bool readAudioFile (const juce::File& file, juce::AudioBuffer<float>& buffer, double& sampleRate, juce::String& error)
{
    const auto opened = openWatched (file, error);
    if (opened.reader == nullptr)
        return false;
    auto& reader = *opened.reader;

    // What the file holds, not what its header claims: an uncompressed file as far as its bytes
    // go; any other read in chunks until its decoder runs dry, its silence after that cut off.
    const auto length = (int) juce::jmin (reader.lengthInSamples, framesHeld (opened), (juce::int64) 1 << 26);
    if (length <= 0)
    {
        error = "the file holds no audio: " + file.getFullPathName();
        return false;
    }
    buffer.setSize ((int) reader.numChannels, length);
    buffer.clear();
    constexpr int chunk = 1 << 16;
    int done = 0, dryFrom = -1;
    // Opening the file and probing its first frame may already have met the end of the stream, so
    // the flag is cleared before the reads that matter.
    opened.stream->ranDry = false;
    // dryFrom is the start of the chunk in which the bytes first ran out. That chunk and one more
    // are read, as a decoder may still hold frames from bytes it fetched earlier; with dryFrom at
    // 65536, reading stops at 196608 or at the length, whichever comes first.
    while (done < length && (dryFrom < 0 || done < dryFrom + 2 * chunk))
    {
        const int n = juce::jmin (chunk, length - done);
        reader.read (&buffer, done, n, done, true, true);
        if (dryFrom < 0 && opened.stream->ranDry)
            dryFrom = done;
        done += n;
    }
    // Trimming applies only when reading stopped before the stated length. Otherwise silence at
    // the end is kept as part of the audio.
    if (dryFrom >= 0 && done < length)
    {
        auto end = done;
        auto silentAt = [&buffer] (int i)
        {
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                if (buffer.getSample (ch, i) != 0.0f)
                    return false;
            return true;
        };
        // Goes back no further than dryFrom, so silence from before the stream ran out is
        // preserved.
        while (end > dryFrom && silentAt (end - 1))
            --end;
        // At least one frame is kept, so success never comes with an empty buffer. The last
        // argument keeps the samples already read while the buffer shrinks.
        buffer.setSize (buffer.getNumChannels(), juce::jmax (1, end), true);
    }
    sampleRate = reader.sampleRate;
    return true;
}
} // namespace jhost
