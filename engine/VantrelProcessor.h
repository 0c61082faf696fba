#pragma once

#include "engine/BlockSettings.h"
#include "engine/DisplayState.h"
#include "engine/EngineRamps.h"
#include "engine/FeedbackDelay.h"
#include "engine/InputScope.h"
#include "engine/Lfo.h"
#include "engine/LiveHistory.h"
#include "engine/ParameterIds.h"
#include "engine/Reverb.h"
#include "engine/SampleLoaderPool.h"
#include "engine/StepClock.h"
#include "engine/StereoFilter.h"
#include "engine/Voice.h"
#include "framework/BaseProcessor.h"
#include "framework/SampleHolder.h"
#include "framework/SampleLibrary.h"

#include <array>
#include <atomic>
#include <memory>

namespace vantrel
{
/** The product's processor: the step sampler engine on the framework base. Constructed and
    destroyed on the message thread; prepareToPlay and process on the audio side. */
class VantrelProcessor : public ombrel::BaseProcessor
{
public:
    static constexpr int numVoices = 8;
    static constexpr int liveHead = 8; ///< head index of the live voice in jump events and the display

    VantrelProcessor();
    ~VantrelProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    static std::vector<ombrel::BaseProcessor::Program> createFactoryPrograms();

    /** Host thread, while processing is stopped. Buffers follow the sample rate only. */
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    /** Audio thread, once per block with at least two channels. */
    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** The current sample: published on the message thread, read once per block by the engine. */
    ombrel::SampleHolder sampleHolder;
    /** The sample library list; message thread. */
    ombrel::SampleLibrary library;
    /** Written by the audio thread, read by the editor (relaxed atomics, jump queue). */
    DisplayState display;

    //==============================================================================
    // Sample loading and the sample path (VantrelSampleLoading.cpp).

    /** Message thread: requests file (an empty file clears the sample) as one undoable edit;
        switchToSample also sets "source" to Sample when it is Live. */
    void loadSampleFile (const juce::File& file, bool switchToSample);
    /** Message thread: loads the previous (-1) or next (+1) file of the library, wrapping. */
    void stepSample (int delta);

    /** The requested sample's full path, empty for none; any thread. */
    juce::String getSamplePath() const;
    /** Message thread: a decode for the current path is pending. */
    bool isLoading() const noexcept { return loading; }
    /** Message thread: the status text of the last request, empty for none. */
    const juce::String& getLoadError() const noexcept { return loadError; }
    /** Message thread: a shared copy of the published sample (null for none). */
    std::shared_ptr<ombrel::SampleData> getCurrentSample() const { return sampleHolder.getCurrent(); }

    /** The module's one loader thread, built when the first file is queued; any thread. */
    static SampleLoaderPool& loaderPool();

    /** Sets "sample" to the path; message thread (capture) or a host thread (save). */
    void writeExtraState (juce::ValueTree& extra) override;
    /** Takes the state's path when it differs and loads it; off the message thread the path is
        stored at once and the load starts on the message thread. */
    void readExtraState (const juce::ValueTree& extra) override;

private:
    friend class VantrelProcessorProbe; // read-only access for the engine's tests

    //==============================================================================
    // Block frame (VantrelProcessing.cpp); audio thread.
    void readParameters() noexcept;
    void renderSegment (int start, int count) noexcept;
    void advanceClock() noexcept;
    void publishDisplay() noexcept;
    float value (param::Index index) const noexcept { return values[(size_t) index]; }
    /** The ramps' values for this block's parameter reading (the cutoff unclamped). */
    EngineRamps::Targets rampTargets() const noexcept;

    // Voices (VantrelVoices.cpp); audio thread.
    void handleMidi (const juce::MidiMessage& message) noexcept;
    int allocateVoice (int note) const noexcept;
    void triggerStep() noexcept;
    void jumpVoice (int index, Voice& voice, float u, bool hardStart) noexcept;
    void jumpLiveVoice (float u) noexcept;
    double voiceRate (const Voice& voice) const noexcept;
    double liveVoiceRate() const noexcept;
    int randomOctaveShift() noexcept;
    double randomDirection() noexcept;
    void updateRates() noexcept;
    void updateFreeRunVoice() noexcept;
    void restartVoicesForNewSample() noexcept;
    void liveZone (double& newest, double& oldest) const noexcept;
    void renderSampleVoices (float& left, float& right) noexcept;
    void renderLiveVoice (float& left, float& right) noexcept;
    float readHistory (int channel, double index) const noexcept;
    juce::uint32 nextRawRandom() noexcept;
    float nextRandom() noexcept;

    // Effect stages (VantrelEffects.cpp): filter with its LFOs, tremolo, delay, reverb.
    void prepareEffects();
    void updateEffects (const ombrel::HostPosition& position, double samplesPerQuarter) noexcept;
    void advanceLfos() noexcept;
    void filterStage (float& left, float& right) noexcept;
    void delayStage (float& left, float& right) noexcept;
    void reverbStage (float& left, float& right) noexcept;
    double lfoPhaseAt (int index) const noexcept;
    float lfoValueAt (int index) const noexcept;

    // Sample loading (VantrelSampleLoading.cpp).
    void setSamplePath (const juce::String& path); // message thread
    void startRequest (const juce::String& path); // message thread
    void startStoredRequest(); // message thread
    static void loadJob (VantrelProcessor* processor, const juce::File& file, int generation,
                         const std::weak_ptr<bool>& alive); // loader thread
    static void finishLoad (VantrelProcessor* processor, const std::weak_ptr<bool>& alive,
                            std::shared_ptr<ombrel::SampleData> sample, const juce::String& error,
                            int generation); // message thread

    //==============================================================================
    std::array<const std::atomic<float>*, param::count> params {}; ///< effective values, layout order
    std::array<float, param::count> values {}; ///< this block's reading of params

    double sampleRate = 44100.0;
    BlockSettings settings;
    StepClock clock;
    const ombrel::SampleData* currentSample = nullptr;
    const ombrel::SampleData* previousSample = nullptr;
    LiveHistory history;
    InputScope inputScope;
    EngineRamps ramps;
    bool lastManual = false;

    std::array<Voice, numVoices> voices {};
    Voice liveVoice;
    std::array<bool, 128> noteHeld {};
    int heldCount = 0;
    int lastNote = 60;
    bool sustainPedal = false;
    juce::uint64 voiceStamp = 0;
    juce::uint32 randomState = 0x6D05A1C3u;

    // Per block: the zone in frames of the current sample (valid while zoneFrames >= 4).
    int zoneFrames = 0;
    int zoneFirst = 0;
    int zoneEndFrame = 0;

    // This block's channels, rendered in place.
    float* blockLeft = nullptr;
    float* blockRight = nullptr;

    std::array<Lfo, 2> lfos {}; ///< LFO 1 on the cutoff, LFO 2 as the tremolo
    StereoFilter filter;
    FeedbackDelay delay;
    Reverb reverb;
    float lastSize = -1.0f; ///< "rsize" and "rdecay" of the last reverb update
    float lastDecay = -1.0f;

    //==============================================================================
    // Sample path and loading; message thread but for samplePath (pathLock), which a host
    // restore also writes.
    juce::CriticalSection pathLock;
    juce::String samplePath;
    juce::String requestedPath; ///< the path of the last request started
    juce::String loadError;
    bool loading = false;
    int loadGeneration = 0;
    std::shared_ptr<bool> aliveFlag;
    SampleLoaderPool::Client loaderClient;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantrelProcessor)
};
} // namespace vantrel
