#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstevents.h>
#include <pluginterfaces/vst/vstspeaker.h>

namespace jhost
{
/** The plug-in's own IComponent, as JUCE's VST 3 host holds it (no reference added); null for
    an instance of another format. */
Steinberg::Vst::IComponent* componentOf (juce::AudioPluginInstance& instance);

/** The component's IAudioProcessor, with a reference the caller releases; null when it has none. */
Steinberg::Vst::IAudioProcessor* audioProcessorOf (Steinberg::Vst::IComponent& component);

/** 0 = an empty arrangement, 1 mono, 2 stereo; other counts give an empty arrangement. */
Steinberg::Vst::SpeakerArrangement arrangementFor (int channels);
} // namespace jhost
