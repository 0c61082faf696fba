/*
 * Declares the host-visible parameters and the factory presets that set them. The layout fixes
 * each parameter's id, range and default in user units (percent, ms, Hz, s, choice index).
 * readParameters and updateEffects turn those units into fractions, samples or table entries on
 * the audio side, so a changed range or choice order here must still suit the clamps and tables
 * there. The presets name parameters by the same id strings.
 */
#include "engine/VantrelProcessor.h"

#include "engine/Divisions.h"
#include "framework/ParameterLayout.h"

namespace vantrel
{
juce::AudioProcessorValueTreeState::ParameterLayout VantrelProcessor::createParameterLayout()
{
    using namespace ombrel;
    ParameterLayout layout;
    // Passed as the last addFloat argument in place of a point inside the range, such as 1000 for
    // 20..20000. Pitch and Volume span -1 themselves, so there it could not serve as such a point.
    constexpr float linear = -1.0f;
    // Gate Rate and Delay Time store an index into these names, which the engine looks up in
    // stepDivisions(): both lists must keep the same order. For Gate Rate the lookup clamps to 16,
    // so a later entry would play as entry 16.
    const auto steps = stepDivisionNames();
    const auto lfoDivs = noteDivisionNames();
    const auto shapes = lfoShapeNames();

    addChoice (layout, "source", "Source", { "Sample", "Live" }, 0);
    // Start may lie above End: readParameters swaps them and keeps the zone at least 0.002 of the
    // sample wide. Start and End both at 100 give 0.998..1.
    addFloat (layout, "start", "Start", 0.0f, 100.0f, 0.0f, "%", linear);
    addFloat (layout, "end", "End", 0.0f, 100.0f, 100.0f, "%", linear);
    addFloat (layout, "pitch", "Pitch", -24.0f, 24.0f, 0.0f, "st", linear);
    addChoice (layout, "rate", "Gate Rate", steps, 9);
    addFloat (layout, "length", "Gate Length", 1.0f, 100.0f, 80.0f, "%", linear);
    addFloat (layout, "attack", "Attack", 1.0f, 500.0f, 4.0f, "ms", 40.0f);
    addFloat (layout, "release", "Release", 1.0f, 500.0f, 30.0f, "ms", 40.0f);
    addFloat (layout, "octchance", "Octave Chance", 0.0f, 100.0f, 0.0f, "%", linear);
    // The literals are split after \xb1 because a hex escape takes in every hex digit that
    // follows, so the 1 or 2 would become part of it.
    addChoice (layout, "octrange", "Octave Range",
               { juce::String (juce::CharPointer_UTF8 ("\xc2\xb1" "1 oct")), juce::String (juce::CharPointer_UTF8 ("\xc2\xb1" "2 oct")) }, 0);
    addBool (layout, "manual", "Manual", false);
    addChoice (layout, "fmode", "Filter Mode", { "Low-pass", "High-pass" }, 0);
    addFloat (layout, "cutoff", "Cutoff", 20.0f, 20000.0f, 20000.0f, "Hz", 1000.0f);
    // Damping is 1 / resonance: 0.5 gives 2, 10 gives 0.1, and the default 0.707 gives the
    // 1.4144272 that Svf::reset starts from.
    addFloat (layout, "reso", "Resonance", 0.5f, 10.0f, 0.707f, "", 2.0f);
    addBool (layout, "l1sync", "LFO 1 Sync", true);
    addFloat (layout, "l1rate", "LFO 1 Rate", 0.02f, 20.0f, 0.5f, "Hz", 1.0f);
    addChoice (layout, "l1div", "LFO 1 Division", lfoDivs, 13);
    addFloat (layout, "l1depth", "LFO 1 Depth", 0.0f, 100.0f, 0.0f, "%", linear);
    addChoice (layout, "l1shape", "LFO 1 Shape", shapes, 0);
    addBool (layout, "l2sync", "LFO 2 Sync", true);
    addFloat (layout, "l2rate", "LFO 2 Rate", 0.02f, 20.0f, 2.0f, "Hz", 1.0f);
    addChoice (layout, "l2div", "LFO 2 Division", lfoDivs, 10);
    addFloat (layout, "l2depth", "LFO 2 Depth", 0.0f, 100.0f, 0.0f, "%", linear);
    addChoice (layout, "l2shape", "LFO 2 Shape", shapes, 1);
    addChoice (layout, "dtime", "Delay Time", steps, 7);
    addFloat (layout, "dfb", "Delay Feedback", 0.0f, 95.0f, 35.0f, "%", linear);
    addFloat (layout, "dmix", "Delay Mix", 0.0f, 100.0f, 0.0f, "%", linear);
    // The reverb receives size x 0.0265 + 0.35: 0 gives 0.35, 65 gives 2.0725 and 100 gives 3.
    addFloat (layout, "rsize", "Reverb Size", 0.0f, 100.0f, 65.0f, "%", linear);
    addFloat (layout, "rdecay", "Reverb Decay", 0.3f, 20.0f, 4.0f, "s", 3.0f);
    addFloat (layout, "rmix", "Reverb Mix", 0.0f, 100.0f, 0.0f, "%", linear);
    addFloat (layout, "volume", "Volume", -24.0f, 24.0f, 0.0f, "dB", linear);
    addFloat (layout, "jump", "Jump Chance", 0.0f, 100.0f, 100.0f, "%", linear);
    addFloat (layout, "reverse", "Reverse Chance", 0.0f, 100.0f, 0.0f, "%", linear);
    addFloat (layout, "xfade", "Crossfade", 2.0f, 50.0f, 10.0f, "ms", 12.0f);
    addBool (layout, "keytrack", "Key Track", true);
    addBool (layout, "freerun", "Free Run", false);
    // Raising the maximum here alone has no effect: readParameters clamps to 0.5..20 s, and
    // renderChunk relies on a ring of at least 21 s.
    addFloat (layout, "history", "Live History", 0.5f, 20.0f, 4.0f, "s", 4.0f);
    addFloat (layout, "mix", "Live Mix", 0.0f, 100.0f, 100.0f, "%", linear);
    return layout;
}

std::vector<ombrel::BaseProcessor::Program> VantrelProcessor::createFactoryPrograms()
{
    // Values are in the layout's units, not normalised, and choices are indices: "octrange" 1
    // picks the second entry, two octaves. Inserting a division or shape before a used index would
    // silently change these presets.
    return {
        { "Glass Shards", { { "rate", 12 }, { "length", 55 }, { "attack", 2 }, { "release", 25 }, { "octchance", 35 },
                            { "cutoff", 9000 }, { "dmix", 18 }, { "dtime", 7 }, { "rmix", 35 }, { "rsize", 70 }, { "rdecay", 5 } } },
        { "Tape Confetti", { { "rate", 9 }, { "length", 85 }, { "reverse", 35 }, { "cutoff", 3500 }, { "reso", 1.5f },
                             { "l1depth", 40 }, { "l1shape", 6 }, { "l1div", 7 }, { "dmix", 25 }, { "dfb", 45 }, { "rmix", 15 } } },
        { "Slow Kaleidoscope", { { "rate", 3 }, { "length", 100 }, { "attack", 180 }, { "release", 400 }, { "octchance", 20 },
                                 { "octrange", 1 }, { "cutoff", 2500 }, { "l1depth", 35 }, { "l1div", 14 }, { "rmix", 55 },
                                 { "rsize", 95 }, { "rdecay", 12 }, { "xfade", 40 } } },
        { "Puppet Strings", { { "manual", 1 }, { "attack", 3 }, { "release", 120 }, { "dmix", 30 }, { "dtime", 7 },
                              { "dfb", 40 }, { "rmix", 25 } } },
        { "Octave Rain", { { "rate", 14 }, { "length", 40 }, { "release", 60 }, { "octchance", 70 }, { "octrange", 1 },
                           { "fmode", 1 }, { "cutoff", 300 }, { "dmix", 20 }, { "rmix", 45 } } },
        { "Live Shuffle", { { "source", 1 }, { "rate", 9 }, { "length", 100 }, { "history", 4 }, { "jump", 70 } } },
        { "Live Stutter Gate", { { "source", 1 }, { "rate", 12 }, { "length", 45 }, { "attack", 2 }, { "release", 15 },
                                 { "history", 2 }, { "dmix", 20 }, { "dtime", 10 } } },
        { "Live Cathedral", { { "source", 1 }, { "rate", 6 }, { "length", 100 }, { "attack", 60 }, { "release", 300 },
                              { "octchance", 25 }, { "fmode", 1 }, { "cutoff", 180 }, { "l2depth", 30 }, { "l2div", 7 },
                              { "rmix", 60 }, { "rsize", 100 }, { "rdecay", 14 }, { "xfade", 30 } } },
        { "Live Keys", { { "source", 1 }, { "manual", 1 }, { "attack", 4 }, { "release", 80 }, { "history", 6 }, { "dmix", 15 } } },
    };
}
} // namespace vantrel
