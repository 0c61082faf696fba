#include "Signals.h"

#include "CommandLine.h"
#include "Report.h"
#include "Resampler.h"

#include <cmath>

namespace jhost
{
bool InputSignal::parse (const juce::String& description, double sampleRate, juce::String& error)
{
    rate = sampleRate;
    source = description;
    fileRate = 0.0;

    const auto parts = juce::StringArray::fromTokens (description, ":", "");
    const auto name = parts[0].trim().toLowerCase();
    auto numbers = [&] (int most, std::initializer_list<double*> out)
    {
        if (parts.size() > most)
        {
            error = "--input " + name + " takes at most " + juce::String (most - 1) + " values, got \"" + description + "\"";
            return false;
        }
        int index = 1;
        for (auto* value : out)
        {
            if (parts.size() > index && ! parseNumber (parts[index], *value))
            {
                error = "--input: not a number: \"" + parts[index] + "\" in \"" + description + "\"";
                return false;
            }
            ++index;
        }
        return true;
    };

    double db = 0.0;
    if (name == "silence")
    {
        kind = Kind::silence;
        return numbers (1, {});
    }
    if (name == "sine")
    {
        kind = Kind::sine;
        frequency = 440.0;
        db = -6.0;
        if (! numbers (3, { &frequency, &db }))
            return false;
        if (! (frequency > 0.0 && frequency < sampleRate * 0.5))
        {
            error = "--input sine: the frequency must be above 0 and below half the rate (" + juce::String (sampleRate * 0.5) + " Hz)";
            return false;
        }
        gain = juce::Decibels::decibelsToGain (db, -1000.0);
        return true;
    }
    if (name == "noise")
    {
        kind = Kind::noise;
        db = -12.0;
        if (! numbers (2, { &db }))
            return false;
        gain = juce::Decibels::decibelsToGain (db, -1000.0);
        return true;
    }
    if (name == "impulse")
    {
        kind = Kind::impulse;
        interval = 0.0;
        if (! numbers (2, { &interval }))
            return false;
        if (! (interval >= 0.0))
        {
            error = "--input impulse: the interval must be 0 or more seconds";
            return false;
        }
        return true;
    }

    const juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile (description);
    double readRate = 0.0;
    if (! readAudioFile (file, fileData, readRate, error))
    {
        error = "--input: " + error
                + (file.existsAsFile() ? juce::String() : " (silence, sine[:HZ[:DB]], noise[:DB], impulse[:SECONDS] or an audio file)");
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
        fileData = std::move (converted);
        fileRate = readRate;
    }
    kind = Kind::file;
    return true;
}

void InputSignal::fill (juce::AudioBuffer<float>& buffer, int channels, juce::int64 start, int n)
{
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
            case Kind::noise: value = (float) (gain * (random.nextFloat() * 2.0f - 1.0f)); break;
            case Kind::impulse:
            {
                const auto period = (juce::int64) std::llround (interval * rate);
                value = (t == 0 || (period > 0 && t % period == 0)) ? 1.0f : 0.0f;
                break;
            }
            case Kind::file:
                for (int ch = 0; ch < channels; ++ch)
                {
                    const int fileChannel = juce::jmin (ch, fileData.getNumChannels() - 1);
                    if (fileChannel >= 0 && fileData.getNumSamples() > 0)
                        buffer.setSample (ch, i, fileData.getSample (fileChannel, (int) (t % fileData.getNumSamples())));
                }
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
    jhost::report (prefix + ".peak", peak);
    jhost::report (prefix + ".peak_db", juce::Decibels::gainToDecibels (peak, -200.0));
    jhost::report (prefix + ".rms", rms);
    jhost::report (prefix + ".nan", nan);
    jhost::report (prefix + ".inf", inf);
    jhost::report (prefix + ".subnormal", subnormal);
}

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate, juce::String& error)
{
    file.deleteFile();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
    {
        error = "cannot write " + file.getFullPathName();
        return false;
    }

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, (unsigned int) buffer.getNumChannels(), 32, {}, 0));
    if (writer == nullptr)
    {
        error = "cannot make a WAV writer for " + file.getFullPathName();
        return false;
    }
    stream.release(); // the writer owns it now

    if (! writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples()))
    {
        error = "writing failed: " + file.getFullPathName();
        return false;
    }
    return true;
}

std::unique_ptr<juce::AudioFormatReader> openAudioFile (const juce::File& file, juce::String& error)
{
    if (! file.existsAsFile())
    {
        error = "no such file: " + file.getFullPathName();
        return nullptr;
    }

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr || reader->sampleRate <= 0.0 || reader->numChannels < 1)
    {
        error = "not an audio file that can be read: " + file.getFullPathName();
        return nullptr;
    }
    if (reader->lengthInSamples <= 0)
    {
        error = "the file holds no audio: " + file.getFullPathName();
        return nullptr;
    }
    return reader;
}

bool audioFileSeconds (const juce::File& file, double& seconds, juce::String& error)
{
    const auto reader = openAudioFile (file, error);
    if (reader == nullptr)
        return false;
    seconds = (double) reader->lengthInSamples / reader->sampleRate;
    return true;
}

bool readAudioFile (const juce::File& file, juce::AudioBuffer<float>& buffer, double& sampleRate, juce::String& error)
{
    const auto reader = openAudioFile (file, error);
    if (reader == nullptr)
        return false;

    const auto length = (int) juce::jmin<juce::int64> (reader->lengthInSamples, 1 << 26);
    buffer.setSize ((int) reader->numChannels, length);
    reader->read (&buffer, 0, length, 0, true, true);
    sampleRate = reader->sampleRate;
    return true;
}
} // namespace jhost
