#include "Vst3Arrangements.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/vstspeaker.h>

namespace jhost
{
namespace
{
Steinberg::Vst::SpeakerArrangement arrangementFor (int channels)
{
    using namespace Steinberg::Vst::SpeakerArr;
    switch (channels)
    {
        case 0: return kEmpty;
        case 1: return kMono;
        case 2: return kStereo;
        default: return kEmpty;
    }
}
} // namespace

bool acceptsSpeakerArrangement (juce::AudioPluginInstance& instance, int inputChannels, int outputChannels)
{
    // JUCE's VST 3 host hands out the plug-in's IComponent through its extensions visitor.
    struct ComponentFinder : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { found = client.getIComponentPtr(); }
        void* found = nullptr;
    } finder;
    instance.getExtensions (finder);

    auto* component = static_cast<Steinberg::Vst::IComponent*> (finder.found);
    if (component == nullptr)
        return false;

    // IAudioProcessor's interface id, spelt out so that this file needs no SDK definitions.
    const Steinberg::TUID audioProcessorIid = INLINE_UID (0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);
    Steinberg::Vst::IAudioProcessor* processor = nullptr;
    if (component->queryInterface (audioProcessorIid, reinterpret_cast<void**> (&processor)) != Steinberg::kResultOk
        || processor == nullptr)
        return false;

    Steinberg::Vst::SpeakerArrangement previousIn = 0, previousOut = 0;
    processor->getBusArrangement (Steinberg::Vst::kInput, 0, previousIn);
    processor->getBusArrangement (Steinberg::Vst::kOutput, 0, previousOut);

    auto in = arrangementFor (inputChannels);
    auto out = arrangementFor (outputChannels);
    const bool accepted = processor->setBusArrangements (&in, 1, &out, 1) == Steinberg::kResultTrue;

    processor->setBusArrangements (&previousIn, 1, &previousOut, 1);
    processor->release();
    return accepted;
}
} // namespace jhost
