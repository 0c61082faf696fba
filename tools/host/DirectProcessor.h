#pragma once

#include "Vst3Access.h"

#include <memory>

namespace jhost
{
/** Drives the plug-in's own VST 3 IComponent and IAudioProcessor with no JUCE host in between,
    the way a host such as Ardour does, so that a process call can carry another channel count on
    the input bus than the one arranged, and a host can prepare again without releasing (JUCE's
    host always deactivates first). Message thread, except process (the rendering thread). */
class DirectProcessor
{
public:
    /** Null when the instance is not a VST 3 plug-in. Call while JUCE's host has it released. */
    static std::unique_ptr<DirectProcessor> open (juce::AudioPluginInstance& instance);
    ~DirectProcessor();

    /** setBusArrangements on the main buses (channel counts 1 or 2); true when accepted. */
    bool arrange (int inputChannels, int outputChannels);

    /** The main bus's channel count as getBusArrangement reports it. */
    int arrangedChannels (bool input) const;

    /** setupProcessing, main buses on, setActive and setProcessing; every later process call
        carries processInputs channels on the input bus and processOutputs on the output bus. */
    bool start (double sampleRate, int maxBlockSize, int processInputs, int processOutputs);

    /** Prepares again while running, as some hosts do: setupProcessing at the new rate and
        largest block, then setActive (true) with no setActive (false) before it. */
    bool prepareAgain (double sampleRate, int maxBlockSize);

    /** One process call: the input bus reads the block's first channels, the output bus's
        channels are copied back over the block's first channels; midi's notes go to the event
        bus (at most maxEvents of them a block). */
    void process (juce::AudioBuffer<float>& block, const juce::MidiBuffer& midi,
                  const juce::Optional<juce::AudioPlayHead::PositionInfo>& position);

    static constexpr int maxEvents = 256;

    /** setProcessing and setActive off; also done by the destructor. */
    void stop();

    /** Process calls that did not return kResultOk. */
    int failedCalls() const { return failures; }

private:
    DirectProcessor (Steinberg::Vst::IComponent& c, Steinberg::Vst::IAudioProcessor& p);
    bool setUp (double sampleRate, int maxBlockSize);

    /** The notes of a block, as the event list of a process call. */
    class NoteEvents : public Steinberg::Vst::IEventList
    {
    public:
        NoteEvents() { events.reserve ((size_t) maxEvents); }
        void fill (const juce::MidiBuffer& midi);

        Steinberg::int32 PLUGIN_API getEventCount() override { return (Steinberg::int32) events.size(); }
        Steinberg::tresult PLUGIN_API getEvent (Steinberg::int32 index, Steinberg::Vst::Event& e) override;
        Steinberg::tresult PLUGIN_API addEvent (Steinberg::Vst::Event&) override { return Steinberg::kResultFalse; }
        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void** object) override;
        Steinberg::uint32 PLUGIN_API addRef() override { return 1; }  // lives as long as its processor
        Steinberg::uint32 PLUGIN_API release() override { return 1; }

    private:
        std::vector<Steinberg::Vst::Event> events;
    };

    Steinberg::Vst::IComponent& component;
    Steinberg::Vst::IAudioProcessor& processor;
    double rate = 48000.0;
    int inputs = 0, outputs = 0, failures = 0;
    bool running = false;
    juce::AudioBuffer<float> outputBuffer;
    std::vector<float*> inputPointers, outputPointers;
    NoteEvents noteEvents;
};
} // namespace jhost
