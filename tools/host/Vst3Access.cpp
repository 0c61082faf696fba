#include "Vst3Access.h"

namespace jhost
{
Steinberg::Vst::IComponent* componentOf (juce::AudioPluginInstance& instance)
{
    // JUCE's VST 3 host hands out the plug-in's IComponent through its extensions visitor.
    struct ComponentFinder : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { found = client.getIComponentPtr(); }
        void* found = nullptr;
    } finder;
    instance.getExtensions (finder);
    return static_cast<Steinberg::Vst::IComponent*> (finder.found);
}

Steinberg::Vst::IAudioProcessor* audioProcessorOf (Steinberg::Vst::IComponent& component)
{
    // IAudioProcessor's interface id, spelt out so that this file needs no SDK definitions.
    const Steinberg::TUID audioProcessorIid = INLINE_UID (0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);
    Steinberg::Vst::IAudioProcessor* processor = nullptr;
    if (component.queryInterface (audioProcessorIid, reinterpret_cast<void**> (&processor)) != Steinberg::kResultOk)
        return nullptr;
    return processor;
}

Steinberg::Vst::SpeakerArrangement arrangementFor (int channels)
{
    using namespace Steinberg::Vst::SpeakerArr;
    switch (channels)
    {
        case 1: return kMono;
        case 2: return kStereo;
        default: return kEmpty;
    }
}
} // namespace jhost
