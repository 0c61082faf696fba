#pragma once

// What the editors' tests share: finding controls by component name, processors with a chosen
// number of parameters, and clicks delivered as JUCE delivers them.
#include "tests/MessagePump.h"
#include "tests/support/TestProcessor.h"

#include "framework/ParameterLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace editor_testing
{
/** The first component of type T with the component name, searched depth first; null if none. */
template <typename T = juce::Component>
T* findChild (juce::Component& parent, const juce::String& name)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* match = dynamic_cast<T*> (child); match != nullptr && child->getName() == name)
            return match;
        if (auto* inner = findChild<T> (*child, name))
            return inner;
    }
    return nullptr;
}

/** A click as a user's reaches the button: posted, then delivered. Message thread. */
inline void click (juce::Button& button)
{
    button.triggerClick();
    testsupport::drainMessages();
}

/** An effect of n float parameters "p0" ... named "Param 0" ... (0 to 1, default 0.5). */
inline std::unique_ptr<testsupport::TestProcessor> floatProcessor (int n)
{
    ombrel::ParameterLayout layout;
    for (int i = 0; i < n; ++i)
    {
        const auto id = "p" + juce::String (i);
        ombrel::addFloat (layout, id.toRawUTF8(), ("Param " + juce::String (i)).toRawUTF8(), 0.0f, 1.0f, 0.5f, "", -1.0f);
    }
    return std::make_unique<testsupport::TestProcessor> (std::move (layout), std::vector<ombrel::BaseProcessor::Program> {}, 0.0,
                                                         "test effect", juce::Colour (0xFFFFC24Au));
}
/** An effect of one float parameter "p0" with factory programs of the given names after "Init". */
inline std::unique_ptr<testsupport::TestProcessor> programProcessor (std::initializer_list<const char*> names)
{
    ombrel::ParameterLayout layout;
    ombrel::addFloat (layout, "p0", "Param 0", 0.0f, 1.0f, 0.5f, "", -1.0f);
    std::vector<ombrel::BaseProcessor::Program> programs;
    float value = 0.0f;
    for (const auto* name : names)
        programs.push_back ({ name, { { "p0", value += 0.1f } } });
    return std::make_unique<testsupport::TestProcessor> (std::move (layout), std::move (programs), 0.0, "test effect",
                                                         juce::Colour (0xFFFFC24Au));
}
} // namespace editor_testing
