/*
 * Exercises the frame that BaseProcessor puts around an effect: construction defaults, the editor
 * factory, bus layouts, the channel fix-up before process(), effective parameter values and the
 * host position. Nearly all of it runs through FrameProcessor, a small test effect that counts its
 * process calls and keeps the audio it was given. Where behaviour depends on several inputs, a
 * case table feeds one parameterised test. Each test builds its own processor, so state does not
 * carry over, except for the editor factory, which is static and has to be reset by the test that
 * installs it.
 */
#include "tests/support/FakePlayHead.h"
#include "tests/support/TestProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#if JUCE_INTEL
 #include <xmmintrin.h>
#endif
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace
{
using testsupport::FakePlayHead;
using testsupport::FrameProcessor;

// Only ever fed in as host input. NaN compares unequal to itself, so it could not serve as an
// expected value with EXPECT_EQ.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

//==============================================================================
TEST (BaseProcessorConstruction, StartsWithInitAndTheDefaults)
{
    // Two programs are passed in and three are expected below, because "Init" is put in front of
    // them.
    FrameProcessor p ({ { "One", { { "level", 10.0f } } }, { "Two", {} } });

    const auto amount = p.getParameterTree().state.getProperty ("randomAmount");
    EXPECT_TRUE (amount.isDouble());
    // This is 0.3f widened to double, so the exact comparison holds only if the default went
    // through a float; a stored double 0.3 would fail.
    EXPECT_EQ ((double) amount, 0.30000001192092896);

    const char* names[] = { "Init", "One", "Two" };
    // Both sizes are asserted before the loop, which indexes the program list and would otherwise
    // read past its end.
    ASSERT_EQ (p.getPrograms().size(), std::size (names));
    ASSERT_EQ (p.getNumPrograms(), (int) std::size (names));
    for (int i = 0; i < (int) std::size (names); ++i)
    {
        EXPECT_EQ (p.getPrograms()[(size_t) i].name, juce::String (names[i]));
        EXPECT_EQ (p.getProgramName (i), juce::String (names[i]));
    }
    // "Init" lists no values of its own, while "One" keeps the single level value it was given.
    EXPECT_TRUE (p.getPrograms()[0].values.empty());
    EXPECT_EQ (p.getPrograms()[1].values.size(), 1u);
    // Valid indices here are 0 to 2, so -1 and 3 sit just outside each end and must give an empty
    // name.
    EXPECT_EQ (p.getProgramName (-1), juce::String());
    EXPECT_EQ (p.getProgramName (3), juce::String());

    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getPresetName(), juce::String ("Init"));
    // An empty history is index -1 with size 0; an index of 0 would claim that a first entry
    // exists.
    EXPECT_EQ (p.getHistoryIndex(), -1);
    EXPECT_EQ (p.getHistorySize(), 0);

    // The name is this build's; subtitle, accent and tail are the effect's.
    EXPECT_EQ (p.getName(), juce::String ("Quillmore Jostrel"));
    EXPECT_EQ (p.getSubtitle(), juce::String ("test effect"));
    EXPECT_EQ (p.getAccentColour().getARGB(), juce::Colours::white.getARGB());
    EXPECT_EQ (p.getTailLengthSeconds(), 1.0);
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());

    EXPECT_EQ (p.getBus (true, 0)->getName(), juce::String ("Input"));
    EXPECT_EQ (p.getBus (false, 0)->getName(), juce::String ("Output"));
    EXPECT_EQ (p.getBus (true, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (p.getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());

    EXPECT_EQ (p.varyState.rate.load(), 13);
    EXPECT_EQ (p.varyState.activeCount.load(), 0);
}

TEST (BaseProcessorEditor, IsOfferedOnlyOnceAFactoryIsInstalledAndComesFromIt)
{
    FrameProcessor p, other;
    EXPECT_FALSE (p.hasEditor()) << "no factory: a host must not ask for a view";
    EXPECT_EQ (p.createEditor(), nullptr);

    // A stand-in for the editors' factory, as the plug-in installs it: a plain function.
    static std::vector<ombrel::BaseProcessor*> askedFor;
    // The list is static so that a lambda without captures can reach it. Static storage also
    // survives a repeated run in the same process, hence the clear.
    askedFor.clear();
    ombrel::BaseProcessor::setEditorFactory ([] (ombrel::BaseProcessor& processor) -> juce::AudioProcessorEditor* {
        askedFor.push_back (&processor);
        return new juce::GenericAudioProcessorEditor (processor);
    });
    for (auto* processor : { &p, &other })
    {
        EXPECT_TRUE (processor->hasEditor());
        // The caller owns the editor. Holding it in a unique_ptr destroys it at the end of each
        // pass, before the processor it refers to goes away.
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
        ASSERT_NE (dynamic_cast<juce::GenericAudioProcessorEditor*> (editor.get()), nullptr);
        EXPECT_EQ (editor->getAudioProcessor(), processor);
    }
    // Exactly one entry per createEditor() call, in call order, which also shows that hasEditor()
    // does not run the factory.
    EXPECT_EQ (askedFor, (std::vector<ombrel::BaseProcessor*> { &p, &other }));

    // The factory is shared by all processors, so leaving it installed would leak into later tests
    // and break the first expectation here on a repeated run.
    ombrel::BaseProcessor::setEditorFactory (nullptr);
    EXPECT_FALSE (p.hasEditor());
    EXPECT_EQ (p.createEditor(), nullptr);
}

TEST (BaseProcessorConstruction, ExclusionsAreExact)
{
    FrameProcessor p;
    for (auto* id : { "output", "gain", "volume", "mix" })
        EXPECT_FALSE (p.isRandomizable (id)) << id;
    // Near misses: other case, a trailing space, a plural and the empty id. They stay randomizable
    // because the whole id has to match, case included.
    for (auto* id : { "cutoff", "Mix", "mix ", "volumes", "" })
        EXPECT_TRUE (p.isRandomizable (id)) << id;
}

//==============================================================================
enum class Set { disabled, mono, stereo, surround };

juce::AudioChannelSet channelSet (Set s)
{
    switch (s)
    {
        case Set::mono: return juce::AudioChannelSet::mono();
        case Set::stereo: return juce::AudioChannelSet::stereo();
        case Set::surround: return juce::AudioChannelSet::create5point1();
        // Leaves the switch for the return below, so every path out of the function yields a set.
        case Set::disabled: break;
    }
    return juce::AudioChannelSet::disabled();
}

// Sets are named, not stored: the case table outlives JUCE's leak detector.
struct LayoutCase
{
    const char* name;
    Set input;
    Set output;
    bool supported;
};

class BusesLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P (BusesLayout, IsSupportedOnlyForStereoOrMonoInToStereoOut)
{
    const auto& c = GetParam();
    FrameProcessor p;
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (channelSet (c.input));
    layout.outputBuses.add (channelSet (c.output));
    // The layout is only asked about, not applied to the processor, so refused combinations can be
    // checked in the same way as accepted ones.
    EXPECT_EQ (p.isBusesLayoutSupported (layout), c.supported);
}

INSTANTIATE_TEST_SUITE_P (Cases, BusesLayout, ::testing::Values (
    LayoutCase { "StereoToStereo", Set::stereo, Set::stereo, true },
    LayoutCase { "MonoToStereo", Set::mono, Set::stereo, true },
    LayoutCase { "NoInputToStereo", Set::disabled, Set::stereo, false },
    LayoutCase { "StereoToMono", Set::stereo, Set::mono, false },
    LayoutCase { "MonoToMono", Set::mono, Set::mono, false },
    LayoutCase { "StereoToNothing", Set::stereo, Set::disabled, false },
    LayoutCase { "SurroundToStereo", Set::surround, Set::stereo, false },
    LayoutCase { "StereoToSurround", Set::stereo, Set::surround, false }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

//==============================================================================
enum class Input { stereo, mono, none };
// What the buffer must hold after the block, relative to its content before: channel0Copied alters
// channel 1 only, cleared zeroes every channel.
enum class Expect { untouched, channel0Copied, cleared };

struct ChannelCase
{
    const char* name;
    Input input;
    int bufferChannels;
    int samples;
    bool processCalled;
    Expect expect;
};

class BlockFrameChannels : public ::testing::TestWithParam<ChannelCase> {};

TEST_P (BlockFrameChannels, FixesUpTheChannelsBeforeTheEffect)
{
    const auto& c = GetParam();
    FrameProcessor p;
    // A layout without input is normally refused, as the table above shows, so the test effect has
    // to lift that rule before the clearing of surplus outputs can be reached.
    p.acceptAnyLayout = c.input == Input::none;
    const auto inputSet = c.input == Input::stereo ? juce::AudioChannelSet::stereo()
                        : c.input == Input::mono   ? juce::AudioChannelSet::mono()
                                                   : juce::AudioChannelSet::disabled();
    ASSERT_TRUE (p.setChannelLayoutOfBus (true, 0, inputSet));
    // Confirms that the layout really took effect; otherwise a mono case could run as stereo and
    // test the wrong path.
    ASSERT_EQ (p.getTotalNumInputChannels(), inputSet.size());
    ASSERT_EQ (p.getTotalNumOutputChannels(), 2);

    juce::AudioBuffer<float> buffer (c.bufferChannels, c.samples);
    // A ramp with no zeros and different values per channel: sample 0 is 0.25 and -0.5, sample 1
    // is 0.5 and -1.0. A copy, a clear and an untouched channel can therefore not be confused.
    for (int ch = 0; ch < c.bufferChannels; ++ch)
        for (int i = 0; i < c.samples; ++i)
            buffer.setSample (ch, i, (float) (i + 1) * (ch == 0 ? 0.25f : -0.5f));
    juce::AudioBuffer<float> original;
    // processBlock works in place, so the expected values need a separate copy of the input.
    original.makeCopyOf (buffer);

    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);

    // A buffer with fewer channels than the two outputs skips the effect and comes back unchanged,
    // while a buffer with zero samples still reaches it.
    EXPECT_EQ (p.processCalls, c.processCalled ? 1 : 0);
    ASSERT_EQ (buffer.getNumChannels(), c.bufferChannels);
    ASSERT_EQ (buffer.getNumSamples(), c.samples);

    for (int ch = 0; ch < c.bufferChannels; ++ch)
        for (int i = 0; i < c.samples; ++i)
        {
            float expected = original.getSample (ch, i);
            if (c.expect == Expect::cleared)
                expected = 0.0f;
            else if (c.expect == Expect::channel0Copied && ch == 1)
                expected = original.getSample (0, i);
            ASSERT_EQ (buffer.getSample (ch, i), expected) << "channel " << ch << " sample " << i;
            if (c.processCalled)
            {
                // Checks the effect's own copy as well as the result, which proves that the fix-up
                // came before process() and not after it. The copy means something only if
                // process() ran.
                ASSERT_EQ (p.seen.getSample (ch, i), expected) << "as the effect saw it, channel " << ch;
            }
        }
}

// In the zero-sample rows the comparison loops have nothing to compare; those rows check the
// process call and the unchanged buffer size.
INSTANTIATE_TEST_SUITE_P (Cases, BlockFrameChannels, ::testing::Values (
    ChannelCase { "StereoUntouched", Input::stereo, 2, 64, true, Expect::untouched },
    ChannelCase { "MonoInputCopiesChannel0To1", Input::mono, 2, 64, true, Expect::channel0Copied },
    ChannelCase { "MonoInputOneSample", Input::mono, 2, 1, true, Expect::channel0Copied },
    ChannelCase { "MonoInputOneChannelBuffer", Input::mono, 1, 64, false, Expect::untouched },
    ChannelCase { "StereoOneChannelBuffer", Input::stereo, 1, 64, false, Expect::untouched },
    ChannelCase { "OutputsBeyondInputsCleared", Input::none, 2, 64, true, Expect::cleared },
    ChannelCase { "StereoZeroSamples", Input::stereo, 2, 0, true, Expect::untouched },
    ChannelCase { "MonoZeroSamples", Input::mono, 2, 0, true, Expect::untouched },
    ChannelCase { "LargerThanPrepared", Input::stereo, 2, 8192, true, Expect::untouched }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

#if JUCE_INTEL
/** Records the floating-point mode the effect runs in. */
class ModeProcessor : public FrameProcessor
{
public:
    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
    {
        // Reads the SSE control register of the current thread from within the effect's call,
        // since the mode is put back before processBlock returns.
        modeInside = _mm_getcsr();
        FrameProcessor::process (buffer, midi);
    }
    unsigned int modeInside = 0;
};

TEST (BlockFrame, FlushesDenormalsInsideAndRestoresTheCallersMode)
{
    ModeProcessor p;
    const unsigned int before = _mm_getcsr();
    // The mask covers the flush-to-zero bit (0x8000) and the denormals-are-zero bit (0x0040). Both
    // must be off beforehand, or finding them set inside would prove nothing.
    ASSERT_EQ (before & 0x8040u, 0u);
    p.runBlock (64);
    EXPECT_EQ (p.modeInside & 0x8040u, 0x8040u);
    // Compares the whole register, so the rounding mode and exception flags must come back as
    // well, not just the two denormal bits.
    EXPECT_EQ (_mm_getcsr(), before);
}
#endif

//==============================================================================
TEST (EffectiveValuePointer, UnknownIdsAreNull)
{
    FrameProcessor p;
    for (auto* id : { "", "nope", "Level", "level ", "rv_rate" })
        EXPECT_EQ (p.getEffectiveValuePointer (id), nullptr) << id;
}

TEST (EffectiveValuePointer, FloatAndIntegerParametersHaveTheirOwnSlotOthersTheTreeValue)
{
    FrameProcessor p;
    for (auto* id : { "steps", "level", "freq" })
    {
        // A separate slot lets modulation change the value the effect reads while the tree keeps
        // the value that was set.
        EXPECT_NE (p.getEffectiveValuePointer (id), p.getParameterTree().getRawParameterValue (id)) << id;
        EXPECT_EQ (p.getEffectiveValuePointer (id), p.getEffectiveValuePointer (id)) << "the same address on every call: " << id;
    }
    EXPECT_EQ (p.getEffectiveValuePointer ("toggle"), p.getParameterTree().getRawParameterValue ("toggle"));
    EXPECT_EQ (p.getEffectiveValuePointer ("mode"), p.getParameterTree().getRawParameterValue ("mode"));
    // No block has run yet, so the slots must already hold the parameter defaults after
    // construction.
    EXPECT_EQ (p.effective ("steps"), 5.0f);
    EXPECT_EQ (p.effective ("level"), 50.0f);
    EXPECT_EQ (p.effective ("mode"), 1.0f);
}

TEST (EffectiveValuePointer, FollowsAParameterChangeBeforeTheNextBlock)
{
    FrameProcessor p;
    p.set ("level", 25.0f);
    // Nothing is processed between set and read, so the slot has to be refreshed by the parameter
    // change itself and cannot wait for the next block.
    EXPECT_FLOAT_EQ (p.effective ("level"), 25.0f);
    p.set ("freq", 440.0f);
    EXPECT_NEAR (p.effective ("freq"), 440.0f, 1.0e-3f);
    // The tolerance above allows for rounding on the way through normalised units; slot and tree
    // must still agree exactly with each other.
    EXPECT_EQ (p.effective ("freq"), p.raw ("freq"));
}

TEST (EffectiveValuePointer, IsModulatedWhileARangeIsActive)
{
    FrameProcessor p;
    p.setRange (FrameProcessor::level, 0.5f);
    p.setRange (FrameProcessor::freq, 0.5f);
    p.varyState.rate.store (0); // "1/64": a new step every 1500 samples at 120 bpm

    bool levelMoved = false, freqMoved = false;
    // 200 blocks of 480 samples make 96000 samples, or 64 steps of 1500, which gives both values
    // ample chance to move.
    for (int block = 0; block < 200; ++block)
    {
        p.runBlock (480);
        const float level = p.effective ("level");
        const float freq = p.effective ("freq");
        ASSERT_GE (level, 0.0f);
        ASSERT_LE (level, 100.0f);
        ASSERT_GE (freq, 20.0f);
        ASSERT_LE (freq, 20000.0f);
        levelMoved |= level != 50.0f;
        freqMoved |= std::abs (freq - 1000.0f) > 1.0f;

        // The slot holds the parameter moved by range x offset in normalised units.
        const auto& r = p.getParameter ("level")->getNormalisableRange();
        // The first 0.5 is the default level of 50 in normalised units, the second is the range.
        // An offset of -0.5 gives 0.5 - 0.25 = 0.25, a level of 25; the limit keeps larger sums
        // within the parameter's range.
        const float expected = r.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, 0.5f + 0.5f * p.offset (FrameProcessor::level)));
        ASSERT_FLOAT_EQ (level, expected);
    }
    EXPECT_TRUE (levelMoved);
    EXPECT_TRUE (freqMoved);
    EXPECT_EQ (p.raw ("level"), 50.0f) << "the parameter itself does not move";
}

//==============================================================================
TEST (BlockFrame, ValuesOutsideZeroToOneNeverGiveNaN)
{
    FrameProcessor p;
    // The test calls processBlock directly, so it sets the sample rate and block size by hand.
    p.setRateAndBufferSizeDetails (48000.0, 64);
    for (int i = 0; i < p.getParameters().size(); ++i)
        p.varyState.ranges[(size_t) i].store (0.5f);
    // The ranges were stored straight into their atomics, so the active count must be rebuilt
    // before a block relies on it.
    p.varyState.countActive();
    p.varyState.rate.store (0);

    // The valid 0.5 comes last, after both infinities, to show that no bad value lingers once a
    // normal one is set.
    const float values[] = { -1.0f, 2.0f, 1.0e9f, -1.0e9f, std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), 0.5f };
    for (const float v : values)
    {
        for (auto* param : p.getParameters())
            param->setValueNotifyingHost (v);

        for (int block = 0; block < 40; ++block)
        {
            // Blocks 0, 3, 6 and so on are empty. The other 26 give 1664 samples per value, just
            // over one 1500-sample step, so modulation moves on at least once for each.
            juce::AudioBuffer<float> buffer (2, block % 3 == 0 ? 0 : 64);
            buffer.clear();
            juce::MidiBuffer midi;
            p.processBlock (buffer, midi);

            for (auto* param : p.getParameters())
            {
                auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param);
                const auto id = ranged->getParameterID();
                // Looking up by id covers parameters with a slot of their own as well as those
                // that read the tree's value directly.
                const float e = p.getEffectiveValuePointer (id)->load();
                const auto& r = ranged->getNormalisableRange();
                ASSERT_TRUE (std::isfinite (e)) << id << " after setting " << v;
                ASSERT_GE (e, r.start) << id;
                ASSERT_LE (e, r.end) << id;
            }
        }
    }
}

//==============================================================================
struct PositionCase
{
    const char* name;
    bool hasPlayHead;
    // False stands for a host whose play head exists but reports no position, as opposed to
    // hasPlayHead, where none is installed.
    bool present;
    std::optional<double> bpm;
    bool playing;
    std::optional<double> ppq;
    // The braces in the table are in the order playing, ppq, bpm, which is not the order of the
    // inputs above.
    ombrel::HostPosition expected;
};

class HostPositionClamps : public ::testing::TestWithParam<PositionCase> {};

TEST_P (HostPositionClamps, GivesPlayingPositionAndATempoInRange)
{
    const auto& c = GetParam();
    FrameProcessor p;
    FakePlayHead head;
    head.present = c.present;
    // Filled in even when the head is not installed, so the "NoPlayHead" row shows that 90 bpm and
    // ppq 3 have no influence.
    head.set (c.bpm, c.playing, c.ppq);
    if (c.hasPlayHead)
        p.setPlayHead (&head);

    const auto position = p.getHostPosition();
    EXPECT_EQ (position.playing, c.expected.playing);
    EXPECT_EQ (position.ppq, c.expected.ppq);
    EXPECT_EQ (position.bpm, c.expected.bpm);
    // The head is declared after the processor and so is destroyed first; detaching it keeps the
    // processor from holding a dangling pointer.
    p.setPlayHead (nullptr);
}

// Finite tempos are clamped to 20..999, but a missing or non-finite one becomes 120, so infinity
// gives 120 and not 999. A ppq that is missing or non-finite becomes 0, while a negative one is
// kept.
INSTANTIATE_TEST_SUITE_P (Cases, HostPositionClamps, ::testing::Values (
    PositionCase { "Tempo10Gives20", true, true, 10.0, false, std::nullopt, { false, 0.0, 20.0 } },
    PositionCase { "Tempo2000Gives999", true, true, 2000.0, false, std::nullopt, { false, 0.0, 999.0 } },
    PositionCase { "Tempo20Stays", true, true, 20.0, false, std::nullopt, { false, 0.0, 20.0 } },
    PositionCase { "Tempo999Stays", true, true, 999.0, false, std::nullopt, { false, 0.0, 999.0 } },
    PositionCase { "Tempo133Stays", true, true, 133.25, true, 7.5, { true, 7.5, 133.25 } },
    PositionCase { "TempoZeroGives20", true, true, 0.0, false, std::nullopt, { false, 0.0, 20.0 } },
    PositionCase { "NegativeTempoGives20", true, true, -90.0, false, std::nullopt, { false, 0.0, 20.0 } },
    PositionCase { "NoTempoGives120", true, true, std::nullopt, false, std::nullopt, { false, 0.0, 120.0 } },
    PositionCase { "NaNTempoGives120", true, true, nan, false, std::nullopt, { false, 0.0, 120.0 } },
    PositionCase { "InfiniteTempoGives120", true, true, inf, false, std::nullopt, { false, 0.0, 120.0 } },
    PositionCase { "MinusInfiniteTempoGives120", true, true, -inf, false, std::nullopt, { false, 0.0, 120.0 } },
    PositionCase { "NoPlayHead", false, true, 90.0, true, 3.0, { false, 0.0, 120.0 } },
    PositionCase { "NoPosition", true, false, 90.0, true, 3.0, { false, 0.0, 120.0 } },
    PositionCase { "PlayingWithoutPpq", true, true, 90.0, true, std::nullopt, { true, 0.0, 90.0 } },
    PositionCase { "StoppedWithPpq", true, true, 90.0, false, 12.5, { false, 12.5, 90.0 } },
    PositionCase { "NegativePpq", true, true, 90.0, true, -2.0, { true, -2.0, 90.0 } },
    PositionCase { "NaNPpqGives0", true, true, 90.0, true, nan, { true, 0.0, 90.0 } },
    PositionCase { "InfinitePpqGives0", true, true, 90.0, true, inf, { true, 0.0, 90.0 } }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });
} // namespace
