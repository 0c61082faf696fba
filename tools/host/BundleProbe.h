#pragma once

#include <juce_core/juce_core.h>

namespace jhost
{
/** Why a .vst3 bundle does not load, where JUCE's scan only finds no class: a folder that is no
    bundle, a library the system's loader refuses (in the loader's words: a library it needs that
    is not installed), a library with no VST 3 entry point, a factory with no audio effect class.
    It holds the library open while JUCE scans it, so that both load it once. Message thread. */
class BundleProbe
{
public:
    BundleProbe() = default;
    ~BundleProbe();

    /** Why JUCE cannot load the bundle, found before it tries; empty when nothing stands in the way. */
    juce::String open (const juce::File& bundle);

    /** After JUCE's scan found no class in the opened bundle: what the library's factory lists. */
    juce::String whyNoEffectClass() const;

private:
    juce::File library;
    void* handle = nullptr;

    JUCE_DECLARE_NON_COPYABLE (BundleProbe)
};
} // namespace jhost
