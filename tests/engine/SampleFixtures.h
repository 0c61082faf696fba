#pragma once

#include "tests/MessagePump.h"

#include "engine/VantrelProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <memory>

namespace samplefixtures
{
/** Writes a 16-bit WAV of a sine at hz (channel 1 at twice the frequency when stereo) whose
    amplitude at t seconds is envelope (t). */
template <typename Envelope>
bool writeShapedTone (const juce::File& file, int frames, double rate, double hz, int channels, Envelope&& envelope)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    std::unique_ptr<juce::OutputStream> out (file.createOutputStream().release());
    if (out == nullptr)
        return false;

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (out.get(), rate, (unsigned int) channels, 16, {}, 0));
    if (writer == nullptr)
        return false;
    out.release(); // the writer owns the stream now

    juce::AudioBuffer<float> buffer (channels, frames);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < frames; ++i)
            buffer.setSample (ch, i, (float) envelope (i / rate) * (float) std::sin (juce::MathConstants<double>::twoPi * hz * (ch + 1) * i / rate));
    return writer->writeFromAudioSampleBuffer (buffer, 0, frames);
}

/** Writes a 16-bit WAV of a sine at hz at half scale (channel 1 at twice the frequency when stereo). */
inline bool writeTone (const juce::File& file, int frames, double rate = 48000.0, double hz = 440.0, int channels = 2)
{
    return writeShapedTone (file, frames, rate, hz, channels, [] (double) { return 0.5; });
}

/** Runs the message loop until every queued decode has finished and its completion was
    delivered; false after timeoutMs. Message thread. */
inline bool waitForLoader (int timeoutMs = 20000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (juce::Time::getMillisecondCounter() < end)
    {
        testsupport::drainMessages();
        // A job posts its completion before it counts as finished.
        if (vantrel::VantrelProcessor::loaderPool().getNumJobs() == 0)
        {
            testsupport::drainMessages();
            return true;
        }
        juce::Thread::sleep (1);
    }
    return false;
}

/** The sample path that a host blob's "EXTRA" names. */
inline juce::String samplePathIn (const juce::MemoryBlock& blob)
{
    const auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    const auto* extra = xml != nullptr ? xml->getChildByName ("EXTRA") : nullptr;
    return extra != nullptr ? extra->getStringAttribute ("sample") : juce::String ("(no EXTRA)");
}
} // namespace samplefixtures
