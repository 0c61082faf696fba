#pragma once

#include "engine/BlockSettings.h"
#include "engine/DisplayState.h"
#include "engine/EngineRamps.h"
#include "engine/EffectsChain.h"
#include "engine/InputScope.h"
#include "engine/LiveHistory.h"
#include "engine/ParameterIds.h"
#include "engine/SampleLoaderPool.h"
#include "engine/StepClock.h"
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
    /** Loads the effective values; a value that is not finite keeps the last finite one. */
    void loadValues() noexcept;
    void readParameters() noexcept;
    void renderSegment (int start, int count) noexcept;
    /** Renders n samples from start on, none of them but the first a clock step. */
    void renderChunk (int start, int n, bool anyVoice) noexcept;
    /** After the clock's turn on the current sample: how many samples, at most maxFrames, pass
        before its next step; moves the step phase past them. */
    int framesUntilNextStep (int maxFrames) noexcept;
    /** The input scope's running minimum and maximum over n samples. */
    void scanInput (const float* inL, const float* inR, int n) noexcept;
    void advanceClock() noexcept;
    void publishDisplay() noexcept;
    float value (param::Index index) const noexcept { return values[(size_t) index]; }
    /** The effect chain's part of this block's reading. */
    EffectsChain::Settings effectSettings() const noexcept;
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
    /** The live zone when writtenCount samples of input have been written. */
    void liveZone (juce::int64 writtenCount, double& newest, double& oldest) const noexcept;
    /** The sample voices over samples [first, first + count) of the run: their sum into
        chunk.left and chunk.right. */
    void renderSampleVoices (int first, int count) noexcept;
    struct VoiceRun;
    /** One voice's scalar chains over the samples (level, heads, fades, loop crossfades, gate):
        where each head reads, with what weight, and the voice's gain. */
    void planVoice (Voice& voice, int first, int count, bool readable) noexcept;
    /** The voice's current head over samples [from, to) of its plan: where it reads in the zone,
        its position (wrapped into the zone) and fade. It stops after the sample on which the
        loop crossfade is due, sets crossfadeDue and returns the sample after it; else it
        returns to. */
    int planHead (const Voice& voice, Head& head, VoiceRun& run, int slot, int from, int to, bool& crossfadeDue) noexcept;
    /** A head that fades out over samples [from, to): it plays on through the sample past the
        zone's edges, never wrapped, and its fade ends before it would leave the sample. */
    void planFadingHead (const Voice& voice, Head& head, VoiceRun& run, int slot, int from, int to) noexcept;
    /** The planned reads into voiceRun.left and voiceRun.right, from a zone of m frames (the
        sample's zone, or the whole history ring, which wraps the same way). The zone starts
        zoneOffset frames into a sample of frames frames, which the fading heads read. */
    void readHeads (const float* left, const float* right, int m, int first, int count, int zoneOffset = 0,
                    int frames = 0) noexcept;
    /** The live voice over samples [first, first + count) of the run: its output before the
        gain into voiceRun.left and voiceRun.right, the gain into voiceRun.gain. */
    void renderLiveVoice (int first, int count) noexcept;
    juce::uint32 nextRawRandom() noexcept;
    float nextRandom() noexcept;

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
    std::array<float, param::count> values {}; ///< this block's reading of params, always finite
    std::array<float, param::count> defaults {}; ///< each parameter's default, in its own units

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

    // Per block: the current sample's length in frames, and the zone in frames of it (valid
    // while sampleFrames >= 4).
    int sampleFrames = 0;
    int zoneFirst = 0;
    int zoneEndFrame = 0;

    // This block's channels, rendered in place.
    float* blockLeft = nullptr;
    float* blockRight = nullptr;

    EffectsChain effects;

    static constexpr int maxChunk = EffectsChain::maxFrames;
    /** One run's buffers: the voices' sum on its way through the effects and the ramps it reads. */
    struct Chunk
    {
        alignas (16) float left[maxChunk], right[maxChunk];
        alignas (16) float source[maxChunk], liveMix[maxChunk], volume[maxChunk];
    } chunk;

    /** One voice's reads over a run, planned by planVoice (or the live voice) and read by readHeads. */
    struct VoiceRun
    {
        struct Taps
        {
            alignas (16) std::int32_t index[maxChunk]; ///< frame of the second tap from the zone's start (where read)
            alignas (16) float fraction[maxChunk];
            alignas (16) float gain[maxChunk]; ///< the head's fade position (its weight is equalPowerWeight)
            alignas (16) std::int32_t read[maxChunk]; ///< 0, zoneRead or sampleRead
        };
        /** How a head is read: wrapped at the zone's ends, or (a fading head of a sample voice)
            at the sample's. Every byte of both has its top bit set. */
        static constexpr std::int32_t zoneRead = -1;
        static constexpr std::int32_t sampleRead = (std::int32_t) 0x80808080u;
        Taps heads[HeadSet::numHeads];
        alignas (16) float gain[maxChunk]; ///< the voice's output gain on each sample
        bool reading[maxChunk]; ///< the voice's heads read on this sample
        alignas (16) float left[maxChunk], right[maxChunk]; ///< its heads' weighted sum
    } voiceRun {};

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
