/*
 * Plays a sine and spoils it in the way the restored state asks for. A restore puts the choice
 * into fault, prepareToPlay records the rate, the block size and whether it was called twice in a
 * row, and processBlock weighs one against the other on each block. Until prepareToPlay has run,
 * phaseStep is 0 and the tone is silent. Values that cross threads are atomics, while phase and
 * phaseStep are plain, so preparing must not overlap with processing.
 */
#include "FaultyProcessor.h"

#include <cmath>
#include <limits>

namespace faulty
{
namespace
{
// Shared by all instances in the process: the constructor takes the next number, and the
// destructor may hand it back.
std::atomic<int> processorsCreated { 0 };

constexpr float toneLevel = 0.25f;
constexpr double toneHz = 330.0;

juce::AudioProcessorValueTreeState::ParameterLayout createLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "gain", 1 }, "Gain",
                                                             juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f));
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "mode", 1 }, "Mode",
                                                              juce::StringArray { "Tone", "Tone and input" }, 0));
    return layout;
}

/** The value the fault writes over the first sample of each block, for the faults that do. */
bool markFor (FaultKind kind, float& mark)
{
    // The switch lists every kind and has no default, so a compiler that warns about unhandled
    // enum values points here when a kind is added.
    switch (kind)
    {
        case FaultKind::nan: mark = std::numeric_limits<float>::quiet_NaN(); return true;
        case FaultKind::inf: mark = std::numeric_limits<float>::infinity(); return true;
        // The smallest normal float is about 1.18e-38, so 1.0e-40f can only be held as a
        // subnormal.
        case FaultKind::subnormal: mark = 1.0e-40f; return true;
        case FaultKind::none:
        case FaultKind::silent:
        case FaultKind::silentRate:
        case FaultKind::silentBlock:
        case FaultKind::silentInstance:
        case FaultKind::silentAfterReprepare:
        case FaultKind::noRestore: return false;
    }
    return false;
}
} // namespace

// gain and mode are references to values that parameters owns, so parameters has to stay declared
// before them in the class. The pre-increment gives the first instance number 1.
FaultyProcessor::FaultyProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "PARAMS", createLayout()),
      gain (*parameters.getRawParameterValue ("gain")),
      mode (*parameters.getRawParameterValue ("mode")),
      number (++processorsCreated)
{
}

FaultyProcessor::~FaultyProcessor()
{
    // JUCE's host reads the state of every instance it creates, but its scan of a bundle makes a
    // processor only to read its buses. Such an unused processor gives its number back when none
    // came after it, so that the numbers count the instances a host loads.
    int newest = number;
    // The exchange succeeds only while the counter still equals this number. If an unused
    // processor 1 goes first, the counter returns to 0 and the next one is 1 again; if processor 2
    // already exists, the counter stays at 2.
    if (! used.load())
        processorsCreated.compare_exchange_strong (newest, number - 1);
}

void FaultyProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    used = true;
    // exchange returns the earlier value, so the first call leaves reprepared false and a second
    // one without a release makes it true. It then stays true until releaseResources.
    reprepared = prepared.exchange (true) || reprepared.load();
    preparedRate = sampleRate;
    preparedBlock = maximumExpectedSamplesPerBlock;
    phase = 0.0;
    // At 48000 Hz the step is about 0.0432 radians a sample. A rate of zero or less gives a step
    // of 0 and avoids the division.
    phaseStep = sampleRate > 0.0 ? juce::MathConstants<double>::twoPi * toneHz / sampleRate : 0.0;
}

void FaultyProcessor::releaseResources()
{
    prepared = false;
    reprepared = false;
}

bool FaultyProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainInputChannelSet() == juce::AudioChannelSet::stereo()
        && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

bool FaultyProcessor::silentNow (const FaultChoice& choice) const
{
    switch (choice.kind)
    {
        case FaultKind::silent: return true;
        // Exact comparison is enough here, because the rate is kept just as the host passed it:
        // 44100 matches an "at" of 44100 and nothing near it.
        case FaultKind::silentRate: return preparedRate.load() == choice.at;
        case FaultKind::silentBlock: return (double) preparedBlock.load() == choice.at;
        case FaultKind::silentInstance: return (double) number == choice.at;
        case FaultKind::silentAfterReprepare: return reprepared.load();
        case FaultKind::none:
        case FaultKind::nan:
        case FaultKind::inf:
        case FaultKind::subnormal:
        case FaultKind::noRestore: return false;
    }
    return false;
}

void FaultyProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    const int n = buffer.getNumSamples();
    // The choice is read once, so a restore halfway through a block cannot change which fault the
    // rest of it follows.
    const auto choice = fault.get();
    // Silent blocks leave phase alone, so the tone later resumes where it stopped.
    if (silentNow (choice))
    {
        buffer.clear();
        return;
    }

    // A gain from a damaged state may be anything.
    const float g = gain.load();
    // isfinite comes first because clamping does not remove a NaN. The fallback of 0.5 equals the
    // parameter's default and gives a level of 0.125.
    const float level = toneLevel * (std::isfinite (g) ? juce::jlimit (0.0f, 1.0f, g) : 0.5f);
    const bool withInput = mode.load() >= 0.5f;
    double end = phase;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        auto* samples = buffer.getWritePointer (ch);
        // Each channel starts from the same phase, so all carry the same tone. With no channels,
        // end keeps the old phase.
        double p = phase;
        for (int i = 0; i < n; ++i)
        {
            const float tone = level * (float) std::sin (p);
            samples[i] = withInput ? samples[i] + tone : tone;
            p += phaseStep;
        }
        end = p;
    }
    // Wrapping keeps phase small, so sin stays accurate however long the tone plays.
    phase = std::fmod (end, juce::MathConstants<double>::twoPi);

    // Stored, not computed: flushing denormals does not touch it.
    if (float mark = 0.0f; markFor (choice.kind, mark))
        for (int ch = 0; ch < buffer.getNumChannels() && n > 0; ++ch)
            buffer.getWritePointer (ch)[0] = mark;
}

void FaultyProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    used = true;
    auto state = parameters.copyState();
    // The fault goes into the copy only; the live tree does not carry it.
    fault.get().writeTo (state);
    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void FaultyProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    used = true;
    const auto xml = getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr || ! xml->hasTagName (parameters.state.getType()))
    {
        fault.set ({});
        return;
    }

    auto tree = juce::ValueTree::fromXml (*xml);
    const auto choice = FaultChoice::readFrom (tree);
    // Set before the early return below, so noRestore itself takes effect although the values
    // stay.
    fault.set (choice);
    if (choice.kind == FaultKind::noRestore)
        return;

    // Taken out before the tree becomes the live state, so a later save writes only what fault
    // holds then.
    FaultChoice::removeFrom (tree);
    parameters.replaceState (tree);
}
} // namespace faulty

// Called by JUCE's plug-in client for every component a host creates.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new faulty::FaultyProcessor();
}
