#include "HostedPlugin.h"

#include "BundleProbe.h"
#include "CommandLine.h"
#include "ParameterText.h"

#include <atomic>
#include <cmath>
#include <map>
#include <thread>

namespace juce
{
// JUCE's own dispatch step (juce_linux_Messaging.cpp): JUCE is built without modal loops, as for
// the plug-in, so MessageManager::runDispatchLoopUntil is not there.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace jhost
{
namespace
{
juce::AudioPluginFormatManager& formatManager()
{
    static auto manager = []
    {
        auto m = std::make_unique<juce::AudioPluginFormatManager>();
        m->addFormat (new juce::VST3PluginFormat());
        return m;
    }();
    return *manager;
}

// Scanning loads the module; many instances of one bundle share the scan.
bool describe (const juce::File& bundle, juce::PluginDescription& result, juce::String& error)
{
    static std::map<juce::String, juce::PluginDescription> cache;

    const auto path = bundle.getFullPathName();
    if (const auto it = cache.find (path); it != cache.end())
    {
        result = it->second;
        return true;
    }

    // JUCE's scan tells no reason: the probe finds it first, or after a scan that found nothing.
    BundleProbe probe;
    if (error = probe.open (bundle); error.isNotEmpty())
        return false;

    juce::OwnedArray<juce::PluginDescription> found;
    for (auto* format : formatManager().getFormats())
        format->findAllTypesForFile (found, path);

    if (found.isEmpty())
    {
        error = probe.whyNoEffectClass();
        return false;
    }

    result = *found.getFirst();
    cache[path] = result;
    return true;
}
} // namespace

void pumpMessages (int milliseconds)
{
    // Every waiting message first, as runDispatchLoopUntil does.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    while (juce::dispatchNextMessageOnSystemQueue (true))
        if (juce::Time::getMillisecondCounterHiRes() - start >= (double) milliseconds)
            return;

    if (milliseconds <= 0)
        return;

    // Then sleep in the loop's own wait (poll on its sockets and the plug-in's) until the time is
    // up. A thread of its own posts a message at the end, so the wait ends on time without a
    // timer, which may be the very callback this pump runs inside.
    const auto end = start + (double) milliseconds;
    std::atomic<bool> done { false };
    juce::WaitableEvent finished;
    std::thread waker ([&]
    {
        for (;;)
        {
            const auto left = end - juce::Time::getMillisecondCounterHiRes();
            if (left <= 0.0 || done.load())
                break;
            finished.wait (juce::jmax (1.0, left));
        }
        if (! done.load())
            juce::MessageManager::callAsync ([] {});
    });

    while (juce::Time::getMillisecondCounterHiRes() < end)
        juce::dispatchNextMessageOnSystemQueue (false);

    done = true;
    finished.signal();
    waker.join();
}

juce::String vst3ParamIdFor (const juce::String& parameterId)
{
    // JUCE's wrapper: the string id's hash with the top bit cleared (its Studio One setting).
    auto hash = (juce::uint32) parameterId.hashCode();
    hash &= 0x7fffffffu;
    return juce::String (hash);
}

bool isMidiControllerStandIn (const juce::AudioProcessorParameter& parameter)
{
    return ! parameter.isAutomatable() && parameter.getName (1024).startsWith ("MIDI CC ");
}

juce::AudioChannelSet channelSetFor (int channels)
{
    if (channels <= 0)
        return juce::AudioChannelSet::disabled();
    if (channels == 1)
        return juce::AudioChannelSet::mono();
    if (channels == 2)
        return juce::AudioChannelSet::stereo();
    return juce::AudioChannelSet::discreteChannels (channels);
}

HostedPlugin::~HostedPlugin()
{
    sessionChanges.reset();
    if (instance != nullptr)
    {
        instance->releaseResources();
        instance.reset();
    }
}

std::unique_ptr<HostedPlugin> HostedPlugin::load (const juce::File& bundle, double sampleRate, int blockSize,
                                                  juce::String& error)
{
    std::unique_ptr<HostedPlugin> plugin (new HostedPlugin());
    if (! describe (bundle, plugin->desc, error))
        return nullptr;

    plugin->instance = formatManager().createPluginInstance (plugin->desc, sampleRate, blockSize, error);
    if (plugin->instance == nullptr)
    {
        if (error.isEmpty())
            error = "the plug-in could not be created";
        return nullptr;
    }

    plugin->sessionChanges = std::make_unique<SessionChanges> (*plugin->instance);
    // The wrapper reports latency and parameter changes through messages.
    pumpMessages (20);
    return plugin;
}

juce::AudioProcessorParameter* HostedPlugin::findParameter (const juce::String& key) const
{
    const auto& params = instance->getParameters();

    if (key.startsWithChar ('#'))
    {
        int index = -1;
        return parseInteger (key.substring (1), index) && index >= 0 && index < params.size() ? params[index] : nullptr;
    }

    const auto vstId = vst3ParamIdFor (key);
    for (auto* p : params)
        if (auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
            if (withId->getParameterID() == vstId)
                return p;

    for (auto* p : params)
        if (p->getName (1024).equalsIgnoreCase (key))
            return p;

    return nullptr;
}

bool ParameterAssignment::checkForm (const juce::String& text, juce::String& error)
{
    if (! text.containsChar ('=') || text.upToFirstOccurrenceOf ("=", false, false).trim().isEmpty()
        || text.fromFirstOccurrenceOf ("=", false, false).trim().isEmpty())
    {
        error = "takes ID=VALUE, got \"" + text + "\"";
        return false;
    }
    return true;
}

void ParameterAssignment::apply() const
{
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (normalised);
    parameter->endChangeGesture();
}

bool HostedPlugin::resolveAssignment (const juce::String& text, ParameterAssignment& result, juce::String& error) const
{
    if (! ParameterAssignment::checkForm (text, error))
        return false;

    const auto key = text.upToFirstOccurrenceOf ("=", false, false).trim();
    result.parameter = findParameter (key);
    if (result.parameter == nullptr)
    {
        error = "no parameter \"" + key + "\" (jostrel-host info lists them)";
        return false;
    }
    // The listing counts the plug-in's parameters first; past them an index reaches a stand-in.
    if (key.startsWithChar ('#') && isMidiControllerStandIn (*result.parameter))
    {
        error = key + " is the wrapper's stand-in for " + result.parameter->getName (1024)
                + ", not a parameter (info --no-midi-cc lists the parameters)";
        return false;
    }
    return normalisedFromText (*result.parameter, text.fromFirstOccurrenceOf ("=", false, false), result.normalised, error);
}

int HostedPlugin::findProgram (const juce::String& nameOrIndex) const
{
    int index = -1;
    if (parseInteger (nameOrIndex, index))
        return index >= 0 && index < instance->getNumPrograms() ? index : -1;

    for (int i = 0; i < instance->getNumPrograms(); ++i)
        if (instance->getProgramName (i).equalsIgnoreCase (nameOrIndex.trim()))
            return i;

    return -1;
}

juce::String HostedPlugin::programList() const
{
    juce::StringArray programs;
    for (int i = 0; i < instance->getNumPrograms(); ++i)
        programs.add (juce::String (i) + " " + instance->getProgramName (i));
    return programs.joinIntoString (", ");
}

void HostedPlugin::refreshHostValues()
{
    juce::MemoryBlock state;
    instance->getStateInformation (state);
    instance->setStateInformation (state.getData(), (int) state.getSize());
    pumpMessages (20);
}

int HostedPlugin::sessionChangesTold() const
{
    // The wrapper gathers what it tells into one message of the plug-in's message thread.
    pumpMessages (50);
    return sessionChanges->count();
}

bool HostedPlugin::setMainLayout (int inputChannels, int outputChannels)
{
    auto layout = instance->getBusesLayout();
    if (layout.inputBuses.isEmpty() || layout.outputBuses.isEmpty())
        return false;

    layout.inputBuses.getReference (0) = channelSetFor (inputChannels);
    layout.outputBuses.getReference (0) = channelSetFor (outputChannels);
    return instance->setBusesLayout (layout);
}
} // namespace jhost
