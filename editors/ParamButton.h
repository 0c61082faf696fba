#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace ombrel
{
class BaseProcessor;

/** A toggle button bound to a Bool parameter; a click is a parameter change inside a change
    gesture. Message thread. */
class ParamButton : public juce::TextButton
{
public:
    /** An empty label takes the parameter's name (32 characters); an id the processor has no
        parameter for binds nothing. */
    ParamButton (BaseProcessor& processor, const juce::String& parameterID, const juce::String& label = {});
    ~ParamButton() override;

    bool isBound() const noexcept { return attachment != nullptr; }

private:
    std::unique_ptr<juce::ButtonParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParamButton)
};
} // namespace ombrel
