/*
 * Carries what sits between the host and the signal processing: buses, parameters, tempo and a
 * slow random variation of parameter values. Each block first moves the variation offsets, then
 * combines them with the raw parameter values into effective values, and only then calls process.
 * The effective values are atomics indexed like the host's parameter list, and a parameter change
 * also updates its own entry at once between blocks. Tempo and position from the host are checked
 * for finite numbers before use.
 */
#include "framework/BaseProcessor.h"

#include "framework/NoteDivisions.h"
#include "framework/ProductConstants.h"
#include "framework/StateIds.h"
#include "framework/Vst3InputProxy.h"
#include "framework/Xorshift.h"

#include <atomic>
#include <cmath>

namespace ombrel
{
namespace
{
using namespace ids;

/** The installed editor factory: the plug-in's entry installs it on the thread that creates a
    processor, while another host thread may open an editor. */
std::atomic<BaseProcessor::EditorFactory> installedEditorFactory { nullptr };

juce::uint32 initialVarySeed()
{
    // Any high-resolution counter serves; each instance gets its own sequence.
    auto s = (juce::uint32) (juce::Time::getHighResolutionTicks() & 0xffffffff) ^ 0x5bd1e995u;
    // An xorshift generator never leaves 0, so a zero seed is replaced.
    return s == 0 ? 0x9e3779b9u : s;
}
} // namespace

BaseProcessor::BaseProcessor (juce::AudioProcessorValueTreeState::ParameterLayout layout,
                              const juce::String& subtitleText,
                              juce::Colour accent,
                              const std::vector<Program>& factoryPrograms,
                              double tailLengthSeconds)
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, paramsType, std::move (layout)),
      subtitle (subtitleText),
      accentColour (accent),
      tailSeconds (tailLengthSeconds),
      vst3InputProxy (std::make_unique<Vst3InputProxy> (*this))
{
    varyState.clear();
    for (auto& offset : varyOffsets)
        offset.store (0.0f);
    varySeed = initialVarySeed();

    // "Init" always takes index 0, and the factory programs follow from index 1.
    programs.push_back ({ "Init", {} });
    programs.insert (programs.end(), factoryPrograms.begin(), factoryPrograms.end());

    addRandomExclusions ({ "output", "gain", "volume", "mix" });

    parameters.state.setProperty (randomAmountProperty, (double) 0.3f, nullptr);

    varyState.bindParameters (*this);

    // Both vectors get one entry per parameter, even for one that is not ranged, so that a
    // parameter index fits them directly. Such an entry has a null raw pointer and is skipped
    // later.
    for (auto* p : getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        auto* raw = ranged != nullptr ? parameters.getRawParameterValue (ranged->getParameterID()) : nullptr;
        rawValues.push_back (raw);
        effectiveValues.push_back (std::make_unique<std::atomic<float>> (raw != nullptr ? raw->load() : 0.0f));
        if (ranged != nullptr)
            ranged->addListener (this);
    }
}

BaseProcessor::~BaseProcessor()
{
    // The parameters outlive this destructor body and must not call back into an object that is
    // being destroyed.
    for (auto* p : getParameters())
        p->removeListener (this);
    masterReference.clear();
}

void BaseProcessor::setEditorFactory (EditorFactory factory)
{
    installedEditorFactory.store (factory);
}

bool BaseProcessor::hasEditor() const
{
    return installedEditorFactory.load() != nullptr;
}

juce::AudioProcessorEditor* BaseProcessor::createEditor()
{
    // Loaded once, so the pointer that is tested is the one that is called even if another thread
    // installs a factory in between.
    const auto factory = installedEditorFactory.load();
    return factory != nullptr ? factory (*this) : nullptr;
}

const juce::String BaseProcessor::getName() const
{
    return product::pluginName;
}

bool BaseProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // Mono input is accepted because processBlock copies it to the second channel; the output has
    // to be stereo.
    const auto in = layouts.getMainInputChannelSet();
    return layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo()
        && (in == juce::AudioChannelSet::stereo() || in == juce::AudioChannelSet::mono());
}

//==============================================================================
void BaseProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;

    const int n = buffer.getNumSamples();
    const int ins = getTotalNumInputChannels();
    // Mono input feeds both sides. Otherwise output channels without an input are cleared, since a
    // host may leave old data in them.
    if (ins == 1 && buffer.getNumChannels() > 1)
        buffer.copyFrom (1, 0, buffer, 0, 0, n);
    else
        for (int ch = ins; ch < juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels()); ++ch)
            buffer.clear (ch, 0, n);

    // process is called only with at least two channels; a narrower buffer does not move the
    // variation clock either.
    if (buffer.getNumChannels() < 2)
        return;

    // The offsets have to move first, because writeEffectiveValues reads them for this same block.
    stepVary (n);
    writeEffectiveValues();
    process (buffer, midi);
}

void BaseProcessor::writeEffectiveValues() noexcept
{
    // A value that is not a number (a host may send one, and so may a damaged state) never
    // reaches the signal processing: the effective value keeps the last finite one.
    for (size_t i = 0; i < rawValues.size(); ++i)
        if (rawValues[i] != nullptr)
            if (const float raw = rawValues[i]->load (std::memory_order_relaxed); std::isfinite (raw))
                effectiveValues[i]->store (varyState.modulate ((int) i, raw, varyOffsets.data()), std::memory_order_relaxed);
}

float BaseProcessor::nextVaryOffset() noexcept
{
    const auto x = xorshift32 (varySeed);
    // 24 random bits scaled to 0..2 and shifted down give [-1, 1): a shifted value of 12582912
    // becomes 1.5 - 1 = 0.5.
    return (float) (x >> 8) * (1.0f / 8388608.0f) - 1.0f;
}

void BaseProcessor::stepVary (int numSamples)
{
    // A rate that is not a finite number counts as none: NaN would reset the clock on every
    // block, infinity would freeze the glide.
    const double reportedRate = getSampleRate();
    const double hostRate = std::isfinite (reportedRate) ? reportedRate : 0.0;
    // A new rate restarts the clock and the step count, since varyClock counts samples of the old
    // rate. Without a usable rate 48000 stands in, which keeps the divisions below valid.
    if (hostRate != lastHostSampleRate)
    {
        lastHostSampleRate = hostRate;
        varySampleRate = hostRate > 0.0 ? hostRate : 48000.0;
        varyClock = 0.0;
        varyStep = -1;
        varyProgress = 1.0f;
    }

    const int count = juce::jmin ((int) varyState.entries.size(), VaryState::maxEntries);

    // With no range active the offsets drop to 0 at once and the glide counts as finished, so
    // nothing old is left to glide from later.
    if (varyState.activeCount.load (std::memory_order_relaxed) <= 0)
    {
        for (int i = 0; i < VaryState::maxEntries; ++i)
        {
            varyOffsets[(size_t) i].store (0.0f, std::memory_order_relaxed);
            varyPrevious[(size_t) i] = 0.0f;
            varyTarget[(size_t) i] = 0.0f;
        }
        varyProgress = 1.0f;
        return;
    }

    const auto position = getHostPosition();
    const auto& divisions = noteDivisions();
    const int rateIndex = juce::jlimit (0, (int) divisions.size() - 1, varyState.rate.load (std::memory_order_relaxed));
    const double q = divisions[(size_t) rateIndex].quarterNotes;

    // While the host plays, steps follow its song position; while it is stopped, the sample clock
    // replaces it. 48000 samples at 48000 Hz and 120 bpm make 2 beats.
    const double beats = position.playing ? position.ppq : varyClock / varySampleRate * position.bpm / 60.0;
    varyClock += numSamples;

    // Beat 2.6 with a division of 0.5 quarter notes is step 5. Any change of step, a jump
    // backwards included, starts a new glide.
    const double stepIndex = std::floor (beats / q);
    // A position the host cannot express as a step keeps the current step.
    const auto step = std::isfinite (stepIndex) ? (juce::int64) juce::jlimit (-9.0e18, 9.0e18, stepIndex) : varyStep;

    if (step != varyStep)
    {
        varyStep = step;
        // The glide starts from where the offsets are now, even in the middle of the last one, so
        // a new step causes no jump.
        for (int i = 0; i < VaryState::maxEntries; ++i)
            varyPrevious[(size_t) i] = varyOffsets[(size_t) i].load (std::memory_order_relaxed);
        // An entry whose range is 0 draws nothing and glides back to 0.
        for (int i = 0; i < count; ++i)
            varyTarget[(size_t) i] = varyState.ranges[(size_t) i].load (std::memory_order_relaxed) > 0.0f ? nextVaryOffset() : 0.0f;
        varyProgress = 0.0f;
    }

    // The glide lasts 30 ms, or 1440 samples at 48000 Hz, so a block of 480 moves it on by a
    // third.
    if (varyProgress < 1.0f)
        varyProgress = juce::jmin (1.0f, varyProgress + (float) ((double) numSamples / (varySampleRate * 0.03)));

    for (int i = 0; i < count; ++i)
    {
        const float current = varyPrevious[(size_t) i] + (varyTarget[(size_t) i] - varyPrevious[(size_t) i]) * varyProgress;
        varyOffsets[(size_t) i].store (current, std::memory_order_relaxed);
        // A second copy, kept in varyState apart from the offsets that modulate the values.
        varyState.shownOffsets[(size_t) i].store (current, std::memory_order_relaxed);
    }
}

//==============================================================================
int32_t BaseProcessor::queryIAudioProcessor (const Steinberg::TUID iid, void** obj)
{
    return vst3InputProxy->query (iid, obj);
}

//==============================================================================
void BaseProcessor::parameterValueChanged (int parameterIndex, float newValue)
{
    if (parameterIndex < 0 || parameterIndex >= (int) effectiveValues.size())
        return;

    // newValue is normalised and is converted to the parameter's own range first. A result that is
    // not finite leaves the last effective value in place.
    if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (getParameters()[parameterIndex]))
        if (const float value = ranged->convertFrom0to1 (newValue); std::isfinite (value))
            effectiveValues[(size_t) parameterIndex]->store (varyState.modulate (parameterIndex, value, varyOffsets.data()),
                                                             std::memory_order_relaxed);
}

const std::atomic<float>* BaseProcessor::getEffectiveValuePointer (juce::StringRef id) const
{
    for (size_t i = 0; i < varyState.entries.size(); ++i)
    {
        auto* entry = varyState.entries[i];
        // The position in varyState.entries doubles as the index into effectiveValues. Each atomic
        // has its own allocation, so the pointer stays good even if the vector's storage moves. An
        // id without an entry gets the raw value, which carries no variation.
        if (entry != nullptr && entry->getParameterID() == id)
            return i < effectiveValues.size() ? effectiveValues[i].get() : parameters.getRawParameterValue (id);
    }
    return parameters.getRawParameterValue (id);
}

juce::RangedAudioParameter* BaseProcessor::getParameter (juce::StringRef id) const
{
    return parameters.getParameter (id);
}

HostPosition BaseProcessor::getHostPosition() const
{
    HostPosition result;
    auto* head = getPlayHead();
    // Without a playhead the defaults of HostPosition stand, as they do below for each value the
    // host leaves out.
    if (head == nullptr)
        return result;

    if (const auto position = head->getPosition())
    {
        if (const auto bpm = position->getBpm())
        {
            // A tempo that is not a finite number counts as no tempo.
            if (std::isfinite (*bpm))
                result.bpm = *bpm < 20.0 ? 20.0 : juce::jmin (*bpm, 999.0);
        }
    }

    if (const auto position = head->getPosition())
    {
        result.playing = position->getIsPlaying();
        if (const auto ppq = position->getPpqPosition())
            if (std::isfinite (*ppq))
                result.ppq = *ppq;
    }
    return result;
}

void BaseProcessor::addRandomExclusions (std::initializer_list<const char*> ids)
{
    for (auto* id : ids)
        randomExclusions.insert (juce::String (id));
}

juce::String BaseProcessor::getPresetName() const
{
    // The name is copied while the lock is held, so a caller never sees a string that
    // setPresetName is replacing.
    const juce::ScopedLock lock (presetNameLock);
    return presetName;
}

void BaseProcessor::setPresetName (const juce::String& name)
{
    const juce::ScopedLock lock (presetNameLock);
    presetName = name;
}

bool BaseProcessor::isRandomizable (const juce::String& id) const
{
    return randomExclusions.find (id) == randomExclusions.end();
}
} // namespace ombrel
