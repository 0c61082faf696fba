#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace rv::layout
{
/** A component that shows one or more parameters. Message thread. */
class ParameterView
{
public:
    virtual ~ParameterView() = default;

    /** The value of the parameter as the view shows it; nothing when it does not show it. */
    virtual std::optional<float> valueOf (const juce::String& parameterID) const = 0;
};
} // namespace rv::layout
