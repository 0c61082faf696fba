#include "DirectProcessor.h"

#include <pluginterfaces/vst/ivstprocesscontext.h>

namespace jhost
{
namespace
{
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
    if (processor.getBusArrangement (input ? Steinberg::Vst::kInput : Steinberg::Vst::kOutput, 0, arrangement) != Steinberg::kResultTrue)
        return -1;
    return Steinberg::Vst::SpeakerArr::getChannelCount (arrangement);
}

bool DirectProcessor::start (double sampleRate, int maxBlockSize, int processInputs, int processOutputs)
{
    stop();
    rate = sampleRate;
    inputs = processInputs;
    outputs = processOutputs;
    failures = 0;
    outputBuffer.setSize (juce::jmax (1, outputs), juce::jmax (1, maxBlockSize));
    inputPointers.assign ((size_t) juce::jmax (1, inputs), nullptr);
    outputPointers.assign ((size_t) juce::jmax (1, outputs), nullptr);

    Steinberg::Vst::ProcessSetup setup {};
    setup.processMode = Steinberg::Vst::kRealtime;
    setup.symbolicSampleSize = Steinberg::Vst::kSample32;
    setup.maxSamplesPerBlock = maxBlockSize;
    setup.sampleRate = sampleRate;
    if (processor.setupProcessing (setup) != Steinberg::kResultOk)
        return false;

    component.activateBus (Steinberg::Vst::kAudio, Steinberg::Vst::kInput, 0, true);
    component.activateBus (Steinberg::Vst::kAudio, Steinberg::Vst::kOutput, 0, true);
    if (component.setActive (true) != Steinberg::kResultOk)
        return false;
    running = true;
    processor.setProcessing (true);
    return true;
}

void DirectProcessor::process (juce::AudioBuffer<float>& block, const juce::Optional<juce::AudioPlayHead::PositionInfo>& position)
{
    const int n = block.getNumSamples();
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

    if (processor.process (data) != Steinberg::kResultOk)
        ++failures;

    for (int ch = 0; ch < outputs; ++ch)
        block.copyFrom (ch, 0, outputBuffer, ch, 0, n);
}

void DirectProcessor::stop()
{
    if (! running)
        return;
    processor.setProcessing (false);
    component.setActive (false);
    running = false;
}
} // namespace jhost
