/*
 * Runs a plug-in through its own VST 3 interfaces: it negotiates channel counts, switches the
 * component on and off, and turns each JUCE block into one ProcessData call. start stores the
 * channel counts before setUp sizes the buffers from them, and process relies on both, so start
 * has to succeed before the first block. Input is read straight from the caller's block, while
 * output lands in outputBuffer and is copied back afterwards. The running flag decides whether
 * prepareAgain and stop act at all.
 */
#include "DirectProcessor.h"

#include <pluginterfaces/vst/ivstprocesscontext.h>

namespace jhost
{
namespace
{
// Each optional value is written together with its state flag, so the plug-in can tell a missing
// tempo from a tempo of 0. Without a position it gets the sample rate alone, with the transport
// stopped at sample 0.
Steinberg::Vst::ProcessContext contextFor (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position, double rate)
{
    using Context = Steinberg::Vst::ProcessContext;
    Context c {};
    c.sampleRate = rate;
    if (! position.hasValue())
        return c;

    c.projectTimeSamples = position->getTimeInSamples().orFallback (0);
    if (position->getIsPlaying())
        c.state |= Context::kPlaying;
    if (const auto ppq = position->getPpqPosition())
    {
        c.projectTimeMusic = *ppq;
        c.state |= Context::kProjectTimeMusicValid;
    }
    if (const auto barStart = position->getPpqPositionOfLastBarStart())
    {
        c.barPositionMusic = *barStart;
        c.state |= Context::kBarPositionValid;
    }
    if (const auto bpm = position->getBpm())
    {
        c.tempo = *bpm;
        c.state |= Context::kTempoValid;
    }
    if (const auto signature = position->getTimeSignature())
    {
        c.timeSigNumerator = signature->numerator;
        c.timeSigDenominator = signature->denominator;
        c.state |= Context::kTimeSigValid;
    }
    return c;
}
} // namespace

void DirectProcessor::NoteEvents::fill (const juce::MidiBuffer& midi)
{
    events.clear();
    for (const auto metadata : midi)
    {
        const auto message = metadata.getMessage();
        // The cap matches the capacity reserved in the constructor, and clear keeps that capacity,
        // so push_back never reallocates while rendering. Notes past the cap are dropped.
        if (! message.isNoteOnOrOff() || events.size() >= (size_t) maxEvents)
            continue;

        Steinberg::Vst::Event e {};
        e.busIndex = 0;
        e.sampleOffset = metadata.samplePosition;
        // JUCE counts channels from 1 and VST 3 from 0, so channel 10 goes out as 9.
        const auto channel = (Steinberg::int16) (message.getChannel() - 1);
        const auto pitch = (Steinberg::int16) message.getNoteNumber();
        // A note-on with velocity 0 counts as a note-off in JUCE, so it takes the else branch.
        if (message.isNoteOn())
        {
            e.type = Steinberg::Vst::Event::kNoteOnEvent;
            // The id -1 means the note has none, which leaves channel and pitch to pair it with
            // its note-off. The two event structs order their fields differently.
            e.noteOn = { channel, pitch, 0.0f, message.getFloatVelocity(), 0, -1 };
        }
        else
        {
            e.type = Steinberg::Vst::Event::kNoteOffEvent;
            e.noteOff = { channel, pitch, message.getFloatVelocity(), -1, 0.0f };
        }
        events.push_back (e);
    }
}

Steinberg::tresult PLUGIN_API DirectProcessor::NoteEvents::getEvent (Steinberg::int32 index, Steinberg::Vst::Event& e)
{
    if (index < 0 || index >= (Steinberg::int32) events.size())
        return Steinberg::kInvalidArgument;
    e = events[(size_t) index];
    return Steinberg::kResultOk;
}

Steinberg::tresult PLUGIN_API DirectProcessor::NoteEvents::queryInterface (const Steinberg::TUID, void** object)
{
    // The plug-in reads the list it is given; it asks it for nothing else.
    *object = nullptr;
    return Steinberg::kNoInterface;
}

DirectProcessor::DirectProcessor (Steinberg::Vst::IComponent& c, Steinberg::Vst::IAudioProcessor& p) : component (c), processor (p)
{
}

std::unique_ptr<DirectProcessor> DirectProcessor::open (juce::AudioPluginInstance& instance)
{
    auto* component = componentOf (instance);
    auto* processor = component != nullptr ? audioProcessorOf (*component) : nullptr;
    if (processor == nullptr)
        return nullptr;
    return std::unique_ptr<DirectProcessor> (new DirectProcessor (*component, *processor));
}

DirectProcessor::~DirectProcessor()
{
    // Must come before the release, because stop still calls the processor.
    stop();
    processor.release();
}

bool DirectProcessor::arrange (int inputChannels, int outputChannels)
{
    auto in = arrangementFor (inputChannels);
    auto out = arrangementFor (outputChannels);
    return processor.setBusArrangements (&in, 1, &out, 1) == Steinberg::kResultTrue;
}

int DirectProcessor::arrangedChannels (bool input) const
{
    Steinberg::Vst::SpeakerArrangement arrangement = 0;
    // A failed query gives -1, which stays distinct from an arrangement of 0 channels.
    if (processor.getBusArrangement (input ? Steinberg::Vst::kInput : Steinberg::Vst::kOutput, 0, arrangement) != Steinberg::kResultTrue)
        return -1;
    return Steinberg::Vst::SpeakerArr::getChannelCount (arrangement);
}

bool DirectProcessor::setUp (double sampleRate, int maxBlockSize)
{
    rate = sampleRate;
    // Sized for the largest block a later process call may bring. This can reallocate, so process
    // must not run at the same time.
    outputBuffer.setSize (juce::jmax (1, outputs), juce::jmax (1, maxBlockSize));
    inputPointers.assign ((size_t) juce::jmax (1, inputs), nullptr);
    outputPointers.assign ((size_t) juce::jmax (1, outputs), nullptr);

    Steinberg::Vst::ProcessSetup setup {};
    setup.processMode = Steinberg::Vst::kRealtime;
    setup.symbolicSampleSize = Steinberg::Vst::kSample32;
    setup.maxSamplesPerBlock = maxBlockSize;
    setup.sampleRate = sampleRate;
    return processor.setupProcessing (setup) == Steinberg::kResultOk;
}

bool DirectProcessor::start (double sampleRate, int maxBlockSize, int processInputs, int processOutputs)
{
    // Brings a running component down first, so that setupProcessing meets an inactive one.
    stop();
    inputs = processInputs;
    outputs = processOutputs;
    failures = 0;
    if (! setUp (sampleRate, maxBlockSize))
        return false;

    component.activateBus (Steinberg::Vst::kAudio, Steinberg::Vst::kInput, 0, true);
    component.activateBus (Steinberg::Vst::kAudio, Steinberg::Vst::kOutput, 0, true);
    component.activateBus (Steinberg::Vst::kEvent, Steinberg::Vst::kInput, 0, true);
    if (component.setActive (true) != Steinberg::kResultOk)
        return false;
    running = true;
    processor.setProcessing (true);
    return true;
}

bool DirectProcessor::prepareAgain (double sampleRate, int maxBlockSize)
{
    // The channel counts and the failure count carry over from start; only the rate and the block
    // size change.
    if (! running || ! setUp (sampleRate, maxBlockSize))
        return false;
    return component.setActive (true) == Steinberg::kResultOk;
}

void DirectProcessor::process (juce::AudioBuffer<float>& block, const juce::MidiBuffer& midi,
                               const juce::Optional<juce::AudioPlayHead::PositionInfo>& position)
{
    const int n = block.getNumSamples();
    // The block serves both directions, so it needs the wider count: 1 input and 2 outputs take a
    // block of 2 channels. More samples than maxBlockSize would run past the end of outputBuffer.
    jassert (n <= outputBuffer.getNumSamples() && block.getNumChannels() >= juce::jmax (inputs, outputs));

    for (int ch = 0; ch < inputs; ++ch)
        inputPointers[(size_t) ch] = block.getWritePointer (ch);
    for (int ch = 0; ch < outputs; ++ch)
        outputPointers[(size_t) ch] = outputBuffer.getWritePointer (ch);

    Steinberg::Vst::AudioBusBuffers in, out;
    in.numChannels = inputs;
    in.channelBuffers32 = inputPointers.data();
    out.numChannels = outputs;
    out.channelBuffers32 = outputPointers.data();

    auto context = contextFor (position, rate);

    Steinberg::Vst::ProcessData data;
    data.processMode = Steinberg::Vst::kRealtime;
    data.symbolicSampleSize = Steinberg::Vst::kSample32;
    data.numSamples = n;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &in;
    data.outputs = &out;
    data.processContext = &context;
    noteEvents.fill (midi);
    data.inputEvents = &noteEvents;

    if (processor.process (data) != Steinberg::kResultOk)
        ++failures;

    // Block channels beyond the output count keep their contents: with 2 inputs and 1 output,
    // channel 1 still holds the input.
    for (int ch = 0; ch < outputs; ++ch)
        block.copyFrom (ch, 0, outputBuffer, ch, 0, n);
}

void DirectProcessor::stop()
{
    if (! running)
        return;
    // Undoes start in reverse order: processing ends before the component is deactivated.
    processor.setProcessing (false);
    component.setActive (false);
    running = false;
}
} // namespace jhost
