// libFuzzer target: arbitrary bytes as a host state for the product's processor. A restore
// either applies or changes nothing; it never crashes, hangs or leaves a parameter, a Vary
// range or the Random amount outside its range, and what it leaves saves as a blob that a
// second processor restores as it is.
#include "tests/MessagePump.h"

#include "engine/VantrelProcessor.h"

#include <cmath>
#include <cstdint>
#include <limits>

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

namespace
{
vantrel::VantrelProcessor* processor = nullptr;
vantrel::VantrelProcessor* mirror = nullptr;

void require (bool condition)
{
    if (! condition)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // The message manager and the processor live until the process ends (libFuzzer leaves by
    // exit(), and JUCE's own statics may be gone by the time static destructors ran); this
    // thread is the message thread.
    static auto* juceInit = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juceInit);
    processor = new vantrel::VantrelProcessor();
    mirror = new vantrel::VantrelProcessor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > (size_t) std::numeric_limits<int>::max())
        return 0;

    auto& p = *processor;
    p.setStateInformation (data, (int) size);

    for (auto* param : p.getParameters())
    {
        const float v = param->getValue();
        require (std::isfinite (v) && v >= 0.0f && v <= 1.0f);
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param))
            require (std::isfinite (p.getEffectiveValuePointer (ranged->getParameterID())->load()));
    }
    for (size_t i = 0; i < p.varyState.entries.size(); ++i)
    {
        const float r = p.varyState.ranges[i].load();
        require (r >= 0.0f && r <= 0.5f);
    }
    require (p.varyState.rate.load() >= 0 && p.varyState.rate.load() <= 16);
    const float amount = p.getRandomAmount();
    require (amount >= 0.0f && amount <= 1.0f);

    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    require (xml != nullptr && xml->hasTagName ("PARAMS"));

    // The mirror takes the save as it is (values to float precision: the parameter tree's
    // normalising round trip may move the last digit).
    auto& m = *mirror;
    m.setPresetName ("(not restored)");
    m.setStateInformation (saved.getData(), (int) saved.getSize());
    require (m.getPresetName() == p.getPresetName() && m.getCurrentProgram() == p.getCurrentProgram()
             && m.getSamplePath() == p.getSamplePath() && m.getRandomAmount() == p.getRandomAmount()
             && m.varyState.rate.load() == p.varyState.rate.load());
    for (size_t i = 0; i < p.varyState.entries.size(); ++i)
        require (m.varyState.ranges[i].load() == p.varyState.ranges[i].load());
    for (int i = 0; i < p.getParameters().size(); ++i)
    {
        auto* a = dynamic_cast<juce::RangedAudioParameter*> (p.getParameters()[i]);
        auto* b = dynamic_cast<juce::RangedAudioParameter*> (m.getParameters()[i]);
        const auto& range = a->getNormalisableRange();
        require (std::abs (a->convertFrom0to1 (a->getValue()) - b->convertFrom0to1 (b->getValue()))
                 <= 1.0e-6f * (range.end - range.start));
    }

    // Run the posted history restart now: what one input allocates it also frees, so
    // libFuzzer's leak check stays quiet and cheap.
    testsupport::drainMessages();
    return 0;
}
