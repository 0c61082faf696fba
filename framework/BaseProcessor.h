#pragma once

#include "framework/HostPosition.h"
#include "framework/VaryState.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace ombrel
{
class Vst3InputProxy;

/** The processor every effect of the framework derives from. Owns the parameter tree, the
    factory programs, Random, the undo history and the Vary state, and runs a fixed frame around
    every audio block before handing it to the effect's `process` hook. */
class BaseProcessor : public juce::AudioProcessor,
                      public juce::ChangeBroadcaster,
                      public juce::AudioProcessorParameter::Listener,
                      public juce::VST3ClientExtensions
{
public:
    /** A factory program: (parameter id, real value) pairs; unlisted parameters take defaults. */
    struct Program
    {
        juce::String name;
        std::vector<std::pair<juce::String, float>> values;
    };

    BaseProcessor (juce::AudioProcessorValueTreeState::ParameterLayout layout,
                   const juce::String& subtitle,
                   juce::Colour accent,
                   const std::vector<Program>& factoryPrograms,
                   double tailLengthSeconds);
    ~BaseProcessor() override;

    //==============================================================================
    // juce::AudioProcessor
    const juce::String getName() const override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return tailSeconds; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    /** A new editor from the installed editor factory; null while none is installed. */
    juce::AudioProcessorEditor* createEditor() override;
    /** Whether an editor factory is installed, so that createEditor gives an editor. */
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    /** Builds the editor createEditor returns: the effect's own, or the generic editor for an
        effect without one. The framework builds no editor itself: the editors sit in a layer
        above it, and the plug-in's entry installs their factory before it creates a processor.
        A null factory removes it. Any thread. */
    using EditorFactory = juce::AudioProcessorEditor* (*) (BaseProcessor&);
    static void setEditorFactory (EditorFactory factory);

    //==============================================================================
    // Hooks for the effect.

    /** Audio thread, once per block with at least two channels, after the effective values. */
    virtual void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) = 0;
    /** Fills the fresh "EXTRA" child; message thread (capture) or a host thread (save). */
    virtual void writeExtraState (juce::ValueTree& extra) { juce::ignoreUnused (extra); }
    /** Takes the "EXTRA" child, or an invalid tree; message thread or a host thread (restore). */
    virtual void readExtraState (const juce::ValueTree& extra) { juce::ignoreUnused (extra); }
    /** Inside the program edit, after the parameters are set. */
    virtual void programLoaded (int index) { juce::ignoreUnused (index); }

    //==============================================================================
    // juce::AudioProcessorParameter::Listener: any thread.
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int, bool) override {}

    //==============================================================================
    /** juce::VST3ClientExtensions: hosts get a Vst3InputProxy as the component's
        IAudioProcessor. Any thread that queries the component. */
    int32_t queryIAudioProcessor (const Steinberg::TUID iid, void** obj) override;

    //==============================================================================
    /** The value the signal processing reads for id: the Vary-modulated effective value for
        float and integer parameters, the tree's raw value otherwise; null for an unknown id.
        Valid for the processor's lifetime. */
    const std::atomic<float>* getEffectiveValuePointer (juce::StringRef id) const;
    juce::RangedAudioParameter* getParameter (juce::StringRef id) const;
    /** Audio thread, inside a block. */
    HostPosition getHostPosition() const;

    const juce::String& getSubtitle() const noexcept { return subtitle; }
    juce::Colour getAccentColour() const noexcept { return accentColour; }

    void addRandomExclusions (std::initializer_list<const char*> ids);
    bool isRandomizable (const juce::String& id) const;

    //==============================================================================
    // State (host blob, snapshots). The host calls get/setStateInformation on any thread;
    // captureState and applyState run on the message thread.
    juce::ValueTree captureState();
    void applyState (const juce::ValueTree& state);
    /** The Random amount, 0..1; any thread. */
    float getRandomAmount() const;
    /** Clamps amount to 0..1 and keeps it beside the live tree and in it; a new amount tells the
        host. Message thread. */
    void setRandomAmount (float amount);

    /** Tells the host that the state changed besides its parameters (the sample, a Vary range
        or rate, the Random amount, the preset name), so that it asks to save the session before
        closing it. A user's change only, never a restore. Message thread. */
    void tellHostStateChanged();

    // Undo history: message thread. An edit, Undo or Redo that changes the state besides the
    // parameters tells the host.
    void performEdit (const std::function<void()>& edit);
    void recordHistory();
    static bool statesEqual (const juce::ValueTree& a, const juce::ValueTree& b);
    void undo();
    void redo();
    bool canUndo();
    bool canRedo() const;

    // Random: message thread.
    void randomize();
    void randomizeSection (const juce::StringArray& ids);

    // User presets: message thread.
    bool loadUserPreset (const juce::File& file);

    /** Name of the loaded program or preset; any thread (a host may restore while the editor reads). */
    juce::String getPresetName() const;
    void setPresetName (const juce::String& name);
    const std::vector<Program>& getPrograms() const noexcept { return programs; }
    int getHistorySize() const noexcept { return (int) history.size(); }
    int getHistoryIndex() const noexcept { return historyIndex; }

    juce::AudioProcessorValueTreeState& getParameterTree() noexcept { return parameters; }

    VaryState varyState;

protected:
    /** Current Vary offsets, -1..1, indexed like the parameters. */
    const std::array<std::atomic<float>, VaryState::maxEntries>& getVaryOffsets() const noexcept { return varyOffsets; }

private:
    void stepVary (int numSamples);
    float nextVaryOffset() noexcept;
    void writeEffectiveValues() noexcept;
    void loadProgram (int index);
    void replaceExtraAndVary (juce::ValueTree& state);
    /** What the host blob holds besides the parameters and the program: the "EXTRA" and "VARY"
        children, the Random amount and the preset name; an invalid tree off the message thread. */
    juce::ValueTree stateBesidesParameters();
    void tellHostIfChangedSince (const juce::ValueTree& before);
    /** A copy of the live tree with the current parameter values; any thread. */
    juce::ValueTree copyLiveTree();

    // The Vary clock; audio thread, but for the offsets, which the listener reads.
    std::array<std::atomic<float>, VaryState::maxEntries> varyOffsets {};
    std::array<float, VaryState::maxEntries> varyPrevious {};
    std::array<float, VaryState::maxEntries> varyTarget {};
    juce::uint32 varySeed = 0;
    double varySampleRate = 48000.0;
    double varyClock = 0.0;
    juce::int64 varyStep = -1;
    float varyProgress = 1.0f;
    double lastHostSampleRate = 0.0;

    std::vector<std::atomic<float>*> rawValues;
    std::vector<std::unique_ptr<std::atomic<float>>> effectiveValues;

    juce::AudioProcessorValueTreeState parameters;
    /** Held where the live tree is replaced or copied, and where the Random amount is written
        into it: the parameter tree's own lock is private to JUCE. */
    juce::CriticalSection liveTreeLock;
    juce::String subtitle;
    juce::Colour accentColour;
    std::vector<Program> programs;
    std::atomic<int> currentProgram { 0 };
    std::atomic<float> randomAmount { 0.3f };
    juce::CriticalSection presetNameLock;
    juce::String presetName { "Init" };
    double tailSeconds = 0.0;
    std::set<juce::String> randomExclusions;
    std::vector<juce::ValueTree> history;
    int historyIndex = -1;
    juce::Random random;
    std::unique_ptr<Vst3InputProxy> vst3InputProxy;

    JUCE_DECLARE_WEAK_REFERENCEABLE (BaseProcessor)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BaseProcessor)
};

/** Moves one parameter by a random amount around its current value (Random and the dice). */
void randomizeParameter (juce::RangedAudioParameter& parameter, float amount, juce::Random& random);
} // namespace ombrel
