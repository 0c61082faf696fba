#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace ombrel
{
class BaseProcessor;

/** A combo box with a caption above it, bound to a Choice parameter. Message thread. */
class ParamChoice : public juce::Component
{
public:
    /** An empty label takes the parameter's name (32 characters); an id the processor has no
        parameter for binds nothing and offers no items. */
    ParamChoice (BaseProcessor& processor, const juce::String& parameterID, const juce::String& label = {});
    ~ParamChoice() override;

    void resized() override;

    juce::ComboBox& getComboBox() noexcept { return combo; }
    const juce::Label& getCaption() const noexcept { return caption; }
    bool isBound() const noexcept { return attachment != nullptr; }

private:
    juce::ComboBox combo;
    juce::Label caption;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParamChoice)
};
} // namespace ombrel
