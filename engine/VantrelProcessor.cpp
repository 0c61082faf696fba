/*
 * Sets up and tears down the sampler engine and turns parameter values into engine inputs. The
 * constructor resolves each parameter's value pointer once, loadValues copies those atomics into
 * one array, and effectSettings and rampTargets read only that array, so both see the same
 * reading. prepareToPlay clears the playing state and then seeds the ramps from fresh values.
 */
#include "engine/VantrelProcessor.h"

#include "framework/BrandFolders.h"

#include <cmath>

namespace vantrel
{
VantrelProcessor::VantrelProcessor()
    : ombrel::BaseProcessor (createParameterLayout(), "random-playhead sampler", juce::Colour (0xFFFFC24Au),
                             createFactoryPrograms(), 25.0),
      library (ombrel::sampleLibraryFolder()),
      aliveFlag (std::make_shared<bool> (true))
{
    for (size_t i = 0; i < params.size(); ++i)
    {
        params[i] = getEffectiveValuePointer (param::ids[i]);
        jassert (params[i] != nullptr);
        const auto* parameter = getParameter (param::ids[i]);
        // getDefaultValue is normalised to 0..1, while values holds each parameter's own units.
        defaults[i] = parameter->convertFrom0to1 (parameter->getDefaultValue());
    }
    // Gives loadValues a finite fallback if the very first reading is not finite.
    values = defaults;

    addRandomExclusions ({ "manual", "source", "freerun" });
}

VantrelProcessor::~VantrelProcessor()
{
    // Work posted to the message thread holds only a weak reference to this flag.
    *aliveFlag = false;
    // finishLoad and the restore callback lock their weak pointer before touching the processor,
    // so a late decode result is dropped.
    aliveFlag.reset();
}

void VantrelProcessor::prepareToPlay (double newSampleRate, int)
{
    // A host that announces no usable rate gets the construction default.
    sampleRate = std::isfinite (newSampleRate) && newSampleRate > 0.0 ? newSampleRate : 44100.0;

    history.prepare ((int) (21.0 * sampleRate));

    inputScope.minimum = 0.0f;
    inputScope.maximum = 0.0f;
    inputScope.count = 0;
    // 10 ms, 441 samples at 44100 Hz; the floor of 1 keeps very low rates from giving 0.
    inputScope.interval = juce::jmax (1, (int) (0.01 * sampleRate));

    effects.prepare (sampleRate);

    for (auto& v : voices)
        v = Voice {};
    liveVoice = Voice {};

    noteHeld.fill (false);
    heldCount = 0;
    sustainPedal = false;

    // Must come before lastManual and rampTargets, which read values.
    loadValues();

    clock.stepPhase = 0.0;
    clock.stepCounter = 0;
    clock.wasPlaying = false;
    clock.stepPending = true;
    lastManual = value (param::manual) > 0.5f;

    ramps.reset ((int) std::floor (0.03 * sampleRate));
    // The cutoff without the 20..20000 clamp of the blocks.
    ramps.setCurrentAndTargets (rampTargets());
}

void VantrelProcessor::loadValues() noexcept
{
    // A host may send a value that is not a number; the engine plays on with the last good one.
    for (size_t i = 0; i < params.size(); ++i)
    {
        const float v = params[i]->load (std::memory_order_relaxed);
        if (std::isfinite (v))
            values[i] = v;
    }
}

EffectsChain::Settings VantrelProcessor::effectSettings() const noexcept
{
    EffectsChain::Settings s;
    // Passed on in the parameters' own units, unlike the scaled ramp targets.
    s.lfoSync = { value (param::l1sync), value (param::l2sync) };
    s.lfoRate = { value (param::l1rate), value (param::l2rate) };
    s.lfoDivision = { value (param::l1div), value (param::l2div) };
    s.lfoShape = { value (param::l1shape), value (param::l2shape) };
    s.delayTime = value (param::dtime);
    s.reverbSize = value (param::rsize);
    s.reverbDecay = value (param::rdecay);
    return s;
}

EngineRamps::Targets VantrelProcessor::rampTargets() const noexcept
{
    // Positional, so the order must match the fields of Targets. A factor of 0.01 turns 50 into
    // 0.5, switches become 0 or 1, and volume goes from decibels to gain: -20 gives 0.1.
    return { value (param::cutoff),
             value (param::reso),
             value (param::fmode) > 0.5f ? 1.0f : 0.0f,
             value (param::l1depth) * 0.01f,
             value (param::l2depth) * 0.01f,
             value (param::dfb) * 0.01f,
             value (param::dmix) * 0.01f,
             value (param::rmix) * 0.01f,
             std::pow (10.0f, value (param::volume) / 20.0f),
             value (param::mix) * 0.01f,
             value (param::source) > 0.5f ? 1.0f : 0.0f };
}
} // namespace vantrel
