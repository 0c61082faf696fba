#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow")
#include <pluginterfaces/vst/ivstaudioprocessor.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <array>
#include <atomic>

namespace ombrel
{
/** The IAudioProcessor that VST 3 hosts get from the plug-in in place of the one of JUCE's
    wrapper. Every call goes on to the wrapper's, whose object also counts the references. The
    one change: when a process call carries more channels on an input bus than the bus was
    arranged with (Ardour 7.3 keeps sending 2 after it arranged a mono input), the wrapper gets
    the arranged count, the host's first channels, where it would otherwise process silence.
    Calls that match the arrangement, or carry fewer channels, pass on untouched. JUCE's wrapper
    prefers this answer to its own; its debug build notes the override with an assertion. */
class Vst3InputProxy final : public Steinberg::Vst::IAudioProcessor
{
public:
    /** processor: the plug-in processor whose buses give the arranged channel counts. */
    explicit Vst3InputProxy (const juce::AudioProcessor& processor) noexcept : owner (processor) {}

    /** The answer to juce::VST3ClientExtensions::queryIAudioProcessor: this proxy, with a
        reference added, when targetIid is IAudioProcessor and the wrapper is known; otherwise no
        interface, so that the wrapper answers alone. The wrapper is the processor's play head,
        which JUCE's VST 3 component sets to itself. Any thread. */
    Steinberg::tresult query (const Steinberg::TUID targetIid, void** obj);

    // FUnknown: queries and references go to the wrapper's component.
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID targetIid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

    // IAudioProcessor: message thread, but process (audio thread).
    Steinberg::tresult PLUGIN_API setBusArrangements (Steinberg::Vst::SpeakerArrangement* inputs, Steinberg::int32 numIns,
                                                      Steinberg::Vst::SpeakerArrangement* outputs, Steinberg::int32 numOuts) override;
    Steinberg::tresult PLUGIN_API getBusArrangement (Steinberg::Vst::BusDirection dir, Steinberg::int32 index,
                                                     Steinberg::Vst::SpeakerArrangement& arr) override;
    Steinberg::tresult PLUGIN_API canProcessSampleSize (Steinberg::int32 symbolicSampleSize) override;
    Steinberg::uint32 PLUGIN_API getLatencySamples() override;
    Steinberg::tresult PLUGIN_API setupProcessing (Steinberg::Vst::ProcessSetup& setup) override;
    Steinberg::tresult PLUGIN_API setProcessing (Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API process (Steinberg::Vst::ProcessData& data) override;
    Steinberg::uint32 PLUGIN_API getTailSamples() override;

    /** Input buses beyond this many reach the wrapper untouched. */
    static constexpr int maxInputBuses = 16;

private:
    const juce::AudioProcessor& owner;
    std::atomic<Steinberg::Vst::IAudioProcessor*> wrapped { nullptr };
    // The input buses of the call being fitted; audio thread.
    std::array<Steinberg::Vst::AudioBusBuffers, maxInputBuses> fittedInputs {};

    JUCE_DECLARE_NON_COPYABLE (Vst3InputProxy)
};
} // namespace ombrel
