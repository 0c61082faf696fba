/*
 * Renders a set length of audio through one plug-in instance, block by block, and collects the
 * output in one buffer. Each pass picks a size, fills the input, places the MIDI events, calls the
 * caller's hook, moves the play head and processes, either with the instance or with a replacement
 * set beforehand. One sample position drives all of it, so input, notes, transport and output stay
 * aligned. The instance has to be prepared, or the replacement started, before the run.
 */
#include "Renderer.h"

#include "CommandLine.h"
#include "HostedPlugin.h"

#include <cmath>

namespace jhost
{
bool Note::parse (const juce::String& text, Note& result, juce::String& error)
{
    const auto parts = juce::StringArray::fromTokens (text, ":", "");
    double values[4] = { 60.0, 100.0, 0.0, 0.5 };

    bool ok = parts.size() <= 4;
    for (int i = 0; ok && i < parts.size(); ++i)
        ok = parseNumber (parts[i], values[i]);
    if (! ok)
    {
        error = "takes NOTE[:VELOCITY[:START[:LENGTH]]]";
        return false;
    }

    if (! (values[0] >= 0.0 && values[0] <= 127.0 && values[0] == std::floor (values[0])))
        error = "note " + parts[0] + " is not one of 0 .. 127";
    else if (! (values[1] >= 1.0 && values[1] <= 127.0 && values[1] == std::floor (values[1])))
        error = "velocity " + parts[1] + " is not one of 1 .. 127";
    else if (! (values[2] >= 0.0 && values[2] <= 3600.0) || ! (values[3] >= 0.0 && values[3] <= 3600.0))
        error = "start and length are seconds, 0 .. 3600";
    if (error.isNotEmpty())
        return false;

    result.note = (int) values[0];
    result.velocity = (int) values[1];
    result.start = values[2];
    result.length = values[3];
    return true;
}

// While stopped, time stays at 0 and ppq at startPpq. bpm moves ppq even when the tempo is
// withheld: at 120 bpm and 48000 Hz, sample 72000 is 1.5 s and 3 quarters past startPpq.
juce::Optional<juce::AudioPlayHead::PositionInfo> HostPlayHead::getPosition() const
{
    if (! settings.position)
        return {};

    PositionInfo info;
    const auto samples = settings.playing ? position : (juce::int64) 0;
    const double seconds = (double) samples / settings.sampleRate;
    const double ppq = settings.startPpq + seconds * settings.bpm / 60.0;

    info.setIsPlaying (settings.playing);
    info.setTimeInSamples (samples);
    info.setTimeInSeconds (seconds);
    info.setPpqPosition (ppq);
    info.setPpqPositionOfLastBarStart (std::floor (ppq / 4.0) * 4.0);
    info.setTimeSignature (TimeSignature { 4, 4 });
    if (settings.tempo)
        info.setBpm (settings.bpm);
    return info;
}

// playHead refers to the member copy of settings and the instance points to playHead, so a
// Renderer must stay in place while in use.
Renderer::Renderer (juce::AudioPluginInstance& inst, RenderSettings s, InputSignal& in, std::vector<Note> n)
    : instance (inst), settings (s), input (in), notes (std::move (n)), playHead (settings),
      random (settings.seed)
{
    instance.setPlayHead (&playHead);
}

Renderer::~Renderer()
{
    instance.setPlayHead (nullptr);
}

void Renderer::prepare()
{
    instance.prepareToPlay (settings.sampleRate, settings.blockSize);
    pumpMessages (20);
}

int Renderer::nextBlockSize()
{
    if (! settings.randomBlocks)
        return settings.blockSize;

    // The sizes hosts get wrong first: empty and single-sample blocks, then anything.
    if (blocks == 0) return 0;
    if (blocks == 1) return 1;
    const int pick = random.nextInt (10);
    if (pick == 0) return 0;
    if (pick == 1) return 1;
    // nextInt leaves out its limit, so the + 1 makes the full block size possible.
    return random.nextInt (settings.blockSize + 1);
}

juce::AudioBuffer<float> Renderer::run (const std::function<bool (int)>& beforeBlock)
{
    const auto total = (juce::int64) std::llround (settings.seconds * settings.sampleRate);
    const int channels = juce::jmax (settings.inputChannels, settings.outputChannels, settings.processInputChannels, 1);
    const bool onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
    // 0.05 s at 48000 Hz is 2400 samples, so with blocks of 512 the pump comes after every fifth.
    const auto pumpEvery = (juce::int64) std::llround (settings.pumpInterval * settings.sampleRate);

    juce::AudioBuffer<float> output (juce::jmax (1, settings.outputChannels), (int) total);
    output.clear();
    juce::AudioBuffer<float> block (channels, juce::jmax (1, settings.blockSize));
    juce::MidiBuffer midi;

    juce::int64 position = 0, lastPump = 0;
    blocks = 0;
    rendered = 0;
    smallest = settings.blockSize;
    largest = 0;

    while (position < total)
    {
        const int n = (int) juce::jmin<juce::int64> (nextBlockSize(), total - position);
        // Resizes within the space allocated above and keeps no contents, so the fill and the
        // clears below must cover every channel.
        block.setSize (channels, n, false, false, true);
        input.fill (block, settings.inputChannels, position, n);
        if (settings.inputSeconds >= 0.0)
        {
            const auto end = (juce::int64) std::llround (settings.inputSeconds * settings.sampleRate);
            // With input ending at sample 48000, a block of 512 at 47616 keeps 384 samples and
            // clears 128; earlier blocks clear nothing, later ones everything.
            const int from = (int) juce::jlimit<juce::int64> (0, n, end - position);
            for (int ch = 0; ch < settings.inputChannels; ++ch)
                block.clear (ch, from, n - from);
        }
        for (int ch = settings.inputChannels; ch < channels; ++ch)
            block.clear (ch, 0, n);

        midi.clear();
        for (const auto& note : notes)
        {
            const auto on = (juce::int64) std::llround (note.start * settings.sampleRate);
            const auto off = (juce::int64) std::llround ((note.start + note.length) * settings.sampleRate);
            // The half-open window puts an event in one block only, and never in an empty one: a
            // start at sample 24000 lands at offset 448 of the block at 23552.
            if (on >= position && on < position + n)
                midi.addEvent (juce::MidiMessage::noteOn (1, note.note, (juce::uint8) note.velocity), (int) (on - position));
            if (off >= position && off < position + n)
                midi.addEvent (juce::MidiMessage::noteOff (1, note.note), (int) (off - position));
        }

        // rendered still equals position here, which lets the hook ask where the block starts.
        // Stopping early leaves the rest of the buffer silent, at its full length.
        if (beforeBlock && ! beforeBlock (blocks))
            break;

        playHead.setSamplePosition (position);
        if (blockProcessor)
            blockProcessor (block, midi, playHead.getPosition());
        else
            instance.processBlock (block, midi);

        for (int ch = 0; ch < output.getNumChannels() && ch < block.getNumChannels(); ++ch)
            output.copyFrom (ch, (int) position, block, ch, 0, n);

        ++blocks;
        smallest = juce::jmin (smallest, n);
        largest = juce::jmax (largest, n);
        position += n;
        rendered = position;

        // Posted completions (a restored sample, parameter echoes) run between blocks.
        if (onMessageThread && pumpEvery > 0 && position - lastPump >= pumpEvery)
        {
            pumpMessages (1);
            lastPump = position;
        }
    }

    return output;
}
} // namespace jhost
