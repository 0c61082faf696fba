#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_formats/juce_audio_formats.h>

namespace jhost
{
/** The input fed to the plug-in: silence, sine, noise, impulse or a WAV file (looped). */
class InputSignal
{
public:
    /** The levels the sine and the noise take, in dB of full scale, and the longest interval of
        the impulses in seconds: every signal the tool makes stays finite. */
    static constexpr double lowestDb = -120.0, highestDb = 24.0, longestInterval = 3600.0;
    /** What "sine" and "noise" alone make. */
    static constexpr double sineHz = 440.0, sineDb = -6.0, noiseDb = -12.0;

    /** "silence", "sine[:freq[:dB]]", "noise[:dB]", "impulse[:interval seconds]" or a file path;
        a file at another rate is resampled to sampleRate. */
    bool parse (const juce::String& description, double sampleRate, juce::String& error);

    /** Why a description of a signal the tool makes is refused (too many values, a value that is
        not a number or outside its range), without the rate: the sine's frequency against it is
        parse's. Empty when it is taken, and for a file, which parse reads. */
    static juce::String checkForm (const juce::String& description);

    /** The file a description names; File() for a signal the tool makes. */
    static juce::File fileOf (const juce::String& description);

    /** Writes samples [start, start + n) of every channel into the buffer at offset 0. */
    void fill (juce::AudioBuffer<float>& buffer, int channels, juce::int64 start, int n);

    juce::String describe() const;

    /** The rate of a file that was resampled to the render's rate; 0 when none was. */
    double resampledFrom() const { return fileRate; }

private:
    enum class Kind { silence, sine, noise, impulse, file };

    /** The kind and values of a description; why it is refused, empty when it is taken. */
    static juce::String readForm (const juce::String& description, Kind& kind, double& frequency, double& db,
                                  double& interval);

    Kind kind = Kind::silence;
    double rate = 48000.0, frequency = 440.0, gain = 0.5, interval = 0.0, fileRate = 0.0;
    juce::AudioBuffer<float> fileData;
    juce::String source;
    juce::Random random { 0x1234 };
};

/** What the output contains: peak, RMS and the count of bad samples. */
struct SampleStats
{
    double peak = 0.0, rms = 0.0;
    juce::int64 nan = 0, inf = 0, subnormal = 0, samples = 0;

    bool clean() const { return nan == 0 && inf == 0 && subnormal == 0; }
    /** Nothing above -120 dBFS (and nothing that is not a number). */
    bool silent() const { return clean() && peak < 1.0e-6; }
    static SampleStats of (const juce::AudioBuffer<float>& buffer, int channel = -1);
    /** Prints the stats under prefix ("output" gives output.peak, output.rms ...). */
    void report (const juce::String& prefix) const;
};

/** Writes a 32-bit float WAV. */
bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate, juce::String& error);

/** A reader for a file JUCE's basic formats read; null, with the reason, for a file that is
    missing, is not audio or holds none. */
std::unique_ptr<juce::AudioFormatReader> openAudioFile (const juce::File& file, juce::String& error);

/** The length of such a file in seconds; false, with the reason, as openAudioFile. */
bool audioFileSeconds (const juce::File& file, double& seconds, juce::String& error);

/** Reads such a file, at its own rate; false, with the reason, as openAudioFile. */
bool readAudioFile (const juce::File& file, juce::AudioBuffer<float>& buffer, double& sampleRate, juce::String& error);
} // namespace jhost
