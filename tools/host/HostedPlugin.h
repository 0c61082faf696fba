#pragma once

#include "SessionChanges.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace jhost
{
/** Runs the host's message loop for about ms milliseconds. Message thread only. */
void pumpMessages (int milliseconds);

/** The VST 3 parameter id that JUCE's wrapper derives from a parameter's string id. */
juce::String vst3ParamIdFor (const juce::String& parameterId);

/** A host parameter and the normalised value that an "id=value" text gives it. */
struct ParameterAssignment
{
    juce::AudioProcessorParameter* parameter = nullptr;
    float normalised = 0.0f;

    /** Whether the text is "id=value" with neither side empty. */
    static bool checkForm (const juce::String& text, juce::String& error);

    /** Sets the value as an edit from the host's message thread (gesture, notify). */
    void apply() const;
};

/** One plug-in instance loaded from a .vst3 bundle through JUCE's VST 3 hosting. */
class HostedPlugin
{
public:
    ~HostedPlugin();

    /** Loads the bundle's first class and lets the plug-in settle. Message thread. */
    static std::unique_ptr<HostedPlugin> load (const juce::File& bundle, double sampleRate, int blockSize,
                                               juce::String& error);

    juce::AudioPluginInstance& processor() const { return *instance; }
    const juce::PluginDescription& description() const { return desc; }

    /** A host parameter by the plug-in's id ("cutoff"), its host name ("Cutoff") or "#index". */
    juce::AudioProcessorParameter* findParameter (const juce::String& key) const;

    /** The parameter and value of "key=value": the key as findParameter takes it, the value as
        normalisedFromText does. False, with one line, when either is not there, or when #index
        reaches one of the wrapper's MIDI CC stand-ins. */
    bool resolveAssignment (const juce::String& text, ParameterAssignment& result, juce::String& error) const;

    /** A program by index or by name (case-insensitive); -1 when there is none. */
    int findProgram (const juce::String& nameOrIndex) const;

    /** Every program as "index name", for messages. */
    juce::String programList() const;

    /** JUCE's host keeps no track of values the plug-in changes itself (a program, a restored
        state): restoring the instance's own state makes it read them all back. Message thread. */
    void refreshHostValues();

    /** Main buses: 0 channels means the bus is disabled. Call while released. */
    bool setMainLayout (int inputChannels, int outputChannels);

    /** How often the plug-in has told the host that the session changed besides its parameters,
        once the messages on their way have arrived. Message thread. */
    int sessionChangesTold() const;

private:
    HostedPlugin() = default;

    juce::PluginDescription desc;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::unique_ptr<SessionChanges> sessionChanges;
};

/** Whether the parameter is one of the "MIDI CC ch|cc" stand-ins through which JUCE's wrapper
    takes controllers from a host, not one of the plug-in's own. */
bool isMidiControllerStandIn (const juce::AudioProcessorParameter& parameter);

/** The channel set for a channel count: 0 disabled, 1 mono, 2 stereo, else discrete. */
juce::AudioChannelSet channelSetFor (int channels);
} // namespace jhost
