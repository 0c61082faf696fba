#pragma once

#include "Signals.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <vector>

namespace jhost
{
/** A MIDI note: "note[:velocity[:start[:length]]]", times in seconds, channel 1. */
struct Note
{
    int note = 60, velocity = 100;
    double start = 0.0, length = 0.5;

    static bool parse (const juce::String& text, Note& result, juce::String& error);
};

struct RenderSettings
{
    double sampleRate = 48000.0;
    int blockSize = 512;          // the largest block; every block when sizes are fixed
    bool randomBlocks = false;    // sizes drawn from 0 .. blockSize, with 0 and 1 first
    juce::int64 seed = 1;
    double seconds = 2.0;
    double bpm = 120.0;
    bool tempo = true;            // false: the position carries no tempo
    bool position = true;         // false: the play head gives no position at all
    bool playing = true;
    double startPpq = 0.0;
    int inputChannels = 2, outputChannels = 2;
    int processInputChannels = 0; // > 0: the input bus's channel count in every VST 3 process call
    double inputSeconds = -1.0;   // the input is silent from here on; negative: it never ends
    double pumpInterval = 0.05;   // seconds of audio between message-loop pumps; 0 never
};

/** The host's play head: ppq advances with the rendered samples while playing. */
class HostPlayHead : public juce::AudioPlayHead
{
public:
    explicit HostPlayHead (const RenderSettings& s) : settings (s) {}

    juce::Optional<PositionInfo> getPosition() const override;
    void setSamplePosition (juce::int64 samples) { position = samples; }

private:
    const RenderSettings& settings;
    juce::int64 position = 0;
};

/** Drives one instance through a render: blocks, input, MIDI notes, play head, message pumps. */
class Renderer
{
public:
    Renderer (juce::AudioPluginInstance& instance, RenderSettings settings, InputSignal& input,
              std::vector<Note> notes);
    ~Renderer();

    /** prepareToPlay at the settings' rate and largest block. Message thread. */
    void prepare();

    /** Takes the place of the instance's processBlock for every block: the block (every channel
        the input and output need), its MIDI and the play head's position. */
    using BlockProcessor = std::function<void (juce::AudioBuffer<float>&, juce::MidiBuffer&,
                                               const juce::Optional<juce::AudioPlayHead::PositionInfo>&)>;
    void processWith (BlockProcessor processor) { blockProcessor = std::move (processor); }

    /** Renders settings.seconds of audio; beforeBlock (optional) runs before each block on the
        rendering thread and ends the render early by returning false. Pumps the message loop
        only when called on the message thread. */
    juce::AudioBuffer<float> run (const std::function<bool (int blockIndex)>& beforeBlock = {});

    /** Samples rendered by the last run. */
    juce::int64 samplesRendered() const { return rendered; }

    int blocksRendered() const { return blocks; }
    int smallestBlock() const { return smallest; }
    int largestBlock() const { return largest; }

private:
    int nextBlockSize();

    juce::AudioPluginInstance& instance;
    RenderSettings settings;
    InputSignal& input;
    std::vector<Note> notes;
    HostPlayHead playHead;
    BlockProcessor blockProcessor;
    juce::Random random;
    int blocks = 0, smallest = 0, largest = 0;
    juce::int64 rendered = 0;
};
} // namespace jhost
