#pragma once

#include "tests/support/FakePlayHead.h"
#include "tests/support/ParameterEdits.h"

#include "engine/VantrelProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace vantrel
{
/** Read-only view of the engine's private state for the tests. */
class VantrelProcessorProbe
{
public:
    explicit VantrelProcessorProbe (const VantrelProcessor& p) : proc (p) {}

    const Voice& voice (int i) const { return proc.voices[(size_t) i]; }
    const Voice& liveVoice() const { return proc.liveVoice; }
    const StepClock& clock() const { return proc.clock; }
    const BlockSettings& settings() const { return proc.settings; }
    juce::int64 written() const { return proc.history.written; }
    int historySize() const { return proc.history.size(); }
    int heldCount() const { return proc.heldCount; }

    int activeVoices() const
    {
        int n = 0;
        for (const auto& v : proc.voices)
            n += v.active ? 1 : 0;
        return n;
    }

    void liveZone (double& newest, double& oldest) const { proc.liveZone (newest, oldest); }

    const std::atomic<float>* binding (param::Index i) const { return proc.params[(size_t) i]; }
    juce::String samplePath() const
    {
        const juce::ScopedLock lock (proc.pathLock);
        return proc.samplePath;
    }
    const juce::String& loadError() const { return proc.loadError; }
    bool loading() const { return proc.loading; }
    int loadGeneration() const { return proc.loadGeneration; }
    bool alive() const { return proc.aliveFlag != nullptr && *proc.aliveFlag; }
    double sampleRate() const { return proc.sampleRate; }
    const EffectsChain& effects() const { return proc.effects; }
    const StereoFilter& filter() const { return proc.effects.filter; }
    const FeedbackDelay& delay() const { return proc.effects.delay; }
    const Reverb& reverb() const { return proc.effects.reverb; }
    const Lfo& lfo (int i) const { return proc.effects.lfos[(size_t) i]; }
    float lastReverbSize() const { return proc.effects.lastSize; }
    float lastReverbDecay() const { return proc.effects.lastDecay; }

private:
    const VantrelProcessor& proc;
};

namespace test
{
using testsupport::FakePlayHead;
using testsupport::setParam;

/** The index of the program with the name, or -1. */
inline int programIndex (VantrelProcessor& p, const juce::String& name)
{
    for (int i = 0; i < p.getNumPrograms(); ++i)
        if (p.getProgramName (i) == name)
            return i;
    return -1;
}

/** A stereo sample whose channels follow f (frame, channel). */
inline std::shared_ptr<ombrel::SampleData> makeSample (int frames, double rate,
                                                       const std::function<float (int, int)>& f)
{
    auto s = std::make_shared<ombrel::SampleData>();
    s->buffer.setSize (2, frames);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < frames; ++i)
            s->buffer.setSample (ch, i, f (i, ch));
    s->sampleRate = rate;
    s->path = "generated";
    s->name = "generated";
    return s;
}

inline std::shared_ptr<ombrel::SampleData> makeDcSample (int frames, double rate, float level = 0.5f)
{
    return makeSample (frames, rate, [level] (int, int) { return level; });
}

/** A processor prepared like a host does it, with a stereo layout and a fake play head. */
struct Rig
{
    explicit Rig (double rate = 48000.0, int announcedBlock = 512)
    {
        proc = std::make_unique<VantrelProcessor>();
        proc->setPlayHead (&head);
        prepare (rate, announcedBlock);
    }

    void prepare (double rate, int announcedBlock)
    {
        sampleRate = rate;
        proc->setRateAndBufferSizeDetails (rate, announcedBlock);
        proc->prepareToPlay (rate, announcedBlock);
    }

    /** Processes one block of n samples; input from inputFn (sample index, channel) or silence. */
    juce::AudioBuffer<float>& block (int n, juce::MidiBuffer* midi = nullptr)
    {
        buffer.setSize (2, n, false, false, true);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
                buffer.setSample (ch, i, input ? input (position + i, ch) : 0.0f);
        juce::MidiBuffer empty;
        proc->processBlock (buffer, midi != nullptr ? *midi : empty);
        position += n;
        return buffer;
    }

    /** Runs total samples in blocks of blockSize, calling after() after each block. */
    void run (juce::int64 total, int blockSize, const std::function<void (const juce::AudioBuffer<float>&)>& after = {})
    {
        while (total > 0)
        {
            const int n = (int) juce::jmin<juce::int64> (blockSize, total);
            auto& b = block (n);
            if (after)
                after (b);
            total -= n;
        }
    }

    void noteOn (int note, int velocity = 100, int pos = 0)
    {
        juce::MidiBuffer m;
        m.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) velocity), pos);
        block (1, &m);
    }

    void noteOff (int note)
    {
        juce::MidiBuffer m;
        m.addEvent (juce::MidiMessage::noteOff (1, note), 0);
        block (1, &m);
    }

    std::vector<JumpEvent> drainJumps()
    {
        std::vector<JumpEvent> events;
        JumpEvent e;
        while (proc->display.jumps.pop (e))
            events.push_back (e);
        return events;
    }

    VantrelProcessorProbe probe() const { return VantrelProcessorProbe (*proc); }

    FakePlayHead head;
    std::unique_ptr<VantrelProcessor> proc;
    juce::AudioBuffer<float> buffer;
    std::function<float (juce::int64, int)> input;
    juce::int64 position = 0;
    double sampleRate = 48000.0;
};

/** The gain a held voice gives at full level: (velocity x 0.75 + 0.25) x 0.7. */
inline float voiceGain (int velocity)
{
    return ((float) velocity / 127.0f * 0.75f + 0.25f) * 0.7f;
}

/** A rig with one sample voice that loops nothing: jump 0, gate open, 1 ms attack, every effect
    neutral (filter open low-pass, no LFO depth, delay and reverb mix 0). */
struct VoiceRig : Rig
{
    explicit VoiceRig (std::shared_ptr<ombrel::SampleData> sample, double rate = 48000.0) : Rig (rate)
    {
        proc->sampleHolder.publish (std::move (sample));
        for (const auto& [id, v] : std::vector<std::pair<const char*, float>> {
                 { "jump", 0.0f }, { "length", 100.0f }, { "attack", 1.0f }, { "cutoff", 20000.0f },
                 { "fmode", 0.0f }, { "reso", 0.707f }, { "l1depth", 0.0f }, { "l2depth", 0.0f },
                 { "dmix", 0.0f }, { "dfb", 0.0f }, { "rmix", 0.0f }, { "volume", 0.0f } })
            setParam (*proc, id, v);
    }

    /** Renders total samples in blocks of 512 into one channel's vector, keeping the play head's
        song position in step when the host plays. */
    std::vector<float> record (juce::int64 total, int channel = 0)
    {
        std::vector<float> out;
        out.reserve ((size_t) total);
        while (total > 0)
        {
            const int n = (int) juce::jmin<juce::int64> (512, total);
            head.ppq = (double) position / (60.0 / head.bpm * sampleRate);
            const auto& b = block (n);
            for (int i = 0; i < n; ++i)
                out.push_back (b.getSample (channel, i));
            total -= n;
        }
        return out;
    }
};

inline bool allFinite (const juce::AudioBuffer<float>& b)
{
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = 0; i < b.getNumSamples(); ++i)
            if (! std::isfinite (b.getSample (ch, i)))
                return false;
    return true;
}
} // namespace test
} // namespace vantrel
