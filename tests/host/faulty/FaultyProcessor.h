#pragma once

#include "Fault.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace faulty
{
/** An effect for the host tool's tests: a 330 Hz sine at "gain" x 0.25 on both channels (plus the
    input in the mode "Tone and input"), wrong in the way its state's "fault" says. */
class FaultyProcessor : public juce::AudioProcessor
{
public:
    FaultyProcessor();
    ~FaultyProcessor() override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    /** Audio thread. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }

    const juce::String getName() const override { return JucePlugin_Name; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return "Init"; }
    void changeProgramName (int, const juce::String&) override {}

    /** Message thread. */
    void getStateInformation (juce::MemoryBlock& destData) override;
    /** Takes the fault and the values, and keeps the tree's other children. A blob that is no
        "PARAMS" tree chooses no fault and changes nothing else; noRestore keeps every value as it
        was. Any thread but the audio thread. */
    void setStateInformation (const void* data, int sizeInBytes) override;

private:
    bool silentNow (const FaultChoice& choice) const;

    juce::AudioProcessorValueTreeState parameters;
    std::atomic<float>& gain;
    std::atomic<float>& mode;
    Fault fault;

    const int number;                  // creation number in this process, from 1
    std::atomic<bool> used { false };  // asked for its state, restored or prepared
    std::atomic<bool> prepared { false }, reprepared { false };
    std::atomic<double> preparedRate { 0.0 };
    std::atomic<int> preparedBlock { 0 };
    double phase = 0.0, phaseStep = 0.0;
};
} // namespace faulty
