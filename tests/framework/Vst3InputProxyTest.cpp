// The IAudioProcessor that VST 3 hosts get: found through the processor's play head, passing
// every call on, fitting an input bus that carries more channels than arranged.
#include "framework/Vst3InputProxy.h"

#include "tests/support/FakePlayHead.h"
#include "tests/support/TestProcessor.h"

#include <gtest/gtest.h>

// The -Wshadow warning is off only up to the matching END macro, so it still applies to the test
// code below.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow")
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

namespace
{
using namespace Steinberg;
using testsupport::FrameProcessor;

/** Stands in for JUCE's VST 3 component: the processor's play head and an IAudioProcessor that
    records what reaches it. */
struct FakeComponent : juce::AudioPlayHead, Vst::IAudioProcessor
{
    juce::Optional<PositionInfo> getPosition() const override { return {}; }

    // Refuses each interface and counts the request, so a test can tell whether a query reached
    // the component at all.
    tresult PLUGIN_API queryInterface (const TUID, void** obj) override
    {
        ++queries;
        *obj = nullptr;
        return kNoInterface;
    }
    // The count is only recorded and nothing is deleted at zero, because the fixture holds the
    // component as a plain member.
    uint32 PLUGIN_API addRef() override { return (uint32) ++references; }
    uint32 PLUGIN_API release() override { return (uint32) --references; }

    tresult PLUGIN_API setBusArrangements (Vst::SpeakerArrangement*, int32, Vst::SpeakerArrangement*, int32) override { return kResultTrue; }
    tresult PLUGIN_API getBusArrangement (Vst::BusDirection, int32, Vst::SpeakerArrangement&) override { return kResultTrue; }
    tresult PLUGIN_API canProcessSampleSize (int32) override { return kResultTrue; }
    uint32 PLUGIN_API getLatencySamples() override { return 0; }
    tresult PLUGIN_API setupProcessing (Vst::ProcessSetup&) override { return kResultTrue; }
    tresult PLUGIN_API setProcessing (TBool) override { return kResultTrue; }
    uint32 PLUGIN_API getTailSamples() override { return 0; }

    tresult PLUGIN_API process (Vst::ProcessData& data) override
    {
        // The address is kept for comparison only: it tells whether the component got the host's
        // own ProcessData or another one.
        seen = &data;
        // This copy is shallow: its inputs and outputs still point at the caller's buses.
        seenData = data;
        // Read out during the call, so the checks on count and pointers do not depend on the bus
        // afterwards. A call without input buses gives -1, which stays distinct from a bus with 0
        // channels.
        seenChannels = data.inputs != nullptr ? data.inputs[0].numChannels : -1;
        seenPointers = data.inputs != nullptr ? data.inputs[0].channelBuffers32 : nullptr;
        return kResultTrue;
    }

    // The count starts at 1 for the component itself, so a single proxy reference makes it 2.
    int queries = 0, references = 1;
    const Vst::ProcessData* seen = nullptr;
    Vst::ProcessData seenData;
    int32 seenChannels = -1;
    Vst::Sample32** seenPointers = nullptr;
};

struct ProxyFixture
{
    explicit ProxyFixture (int inputChannels)
    {
        // The component has to be the play head before a test calls audioProcessor(), since the
        // processor finds it that way.
        processor.setPlayHead (&component);
        // Any count but 1 arranges a stereo input; the output is stereo in either case.
        processor.setBusesLayout ({ { inputChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo() },
                                    { juce::AudioChannelSet::stereo() } });
    }

    ~ProxyFixture() { processor.setPlayHead (nullptr); }

    /** The processor's answer for IAudioProcessor, as JUCE's wrapper asks for it. */
    Vst::IAudioProcessor* audioProcessor()
    {
        void* obj = nullptr;
        // Success adds a reference to the component, so a test that gets a proxy also releases it.
        if (processor.queryIAudioProcessor (Vst::IAudioProcessor_iid, &obj) != kResultOk)
            return nullptr;
        return static_cast<Vst::IAudioProcessor*> (obj);
    }

    // Declared before the processor and therefore destroyed after it, so the play head outlives
    // the processor that points to it.
    FakeComponent component;
    FrameProcessor processor;
};

TEST (Vst3InputProxy, AnswersOnlyForIAudioProcessorAndCountsOnTheComponent)
{
    ProxyFixture f (2);
    // Starts as a non-null pointer, so the null check below proves that the refused query wrote to
    // it.
    void* obj = &f;
    EXPECT_EQ (f.processor.queryIAudioProcessor (Vst::IComponent_iid, &obj), kNoInterface);
    EXPECT_EQ (obj, nullptr);
    EXPECT_EQ (f.component.references, 1);

    // The proxy is an object of its own but counts on the component: the first request takes the
    // count from 1 to 2, the second returns the same pointer and makes it 3, and two releases
    // bring it back to 1.
    auto* proxy = f.audioProcessor();
    ASSERT_NE (proxy, nullptr);
    EXPECT_NE (proxy, static_cast<Vst::IAudioProcessor*> (&f.component));
    EXPECT_EQ (f.component.references, 2);
    EXPECT_EQ (f.audioProcessor(), proxy);
    EXPECT_EQ (f.component.references, 3);
    proxy->release();
    proxy->release();
    EXPECT_EQ (f.component.references, 1);

    // Every other interface is the component's.
    proxy->queryInterface (Vst::IComponent_iid, &obj);
    // Exactly 1 also shows that the earlier requests to the processor were answered without asking
    // the component.
    EXPECT_EQ (f.component.queries, 1);
}

TEST (Vst3InputProxy, LeavesTheAnswerToJuceWithoutItsComponent)
{
    ProxyFixture f (1);
    f.processor.setPlayHead (nullptr);
    EXPECT_EQ (f.audioProcessor(), nullptr);

    // A play head that is present but is not the component must be turned down as well, so a null
    // check alone would not pass.
    testsupport::FakePlayHead otherPlayHead;
    f.processor.setPlayHead (&otherPlayHead);
    EXPECT_EQ (f.audioProcessor(), nullptr);
    // This play head is declared after the fixture and dies first, so the processor must let go of
    // it here.
    f.processor.setPlayHead (nullptr);
}

struct ArrangementCase
{
    const char* label;
    int arranged;     // the processor's input channels
    int32 sent;       // channels on the input bus of the host's call
    // In each case this is the smaller of arranged and sent: 1 arranged and 3 sent gives 1, while
    // 2 arranged and 1 sent stays 1.
    int32 reaching;   // channels on the input bus of the call the component gets
};

void PrintTo (const ArrangementCase& c, std::ostream* os)
{
    *os << c.label;
}

class Vst3InputProxyChannels : public ::testing::TestWithParam<ArrangementCase>
{
};

TEST_P (Vst3InputProxyChannels, FitsOnlyAnInputBusThatCarriesMoreThanArranged)
{
    const auto& c = GetParam();
    ProxyFixture f (c.arranged);
    auto* proxy = f.audioProcessor();
    ASSERT_NE (proxy, nullptr);

    float left[8] {}, right[8] {}, third[8] {};
    // Three pointers cover the largest count sent. The first two are also the output channels, as
    // in a host that processes in place.
    float* inputChannels[] { left, right, third };
    float* outputChannels[] { left, right };
    Vst::AudioBusBuffers in, out;
    in.numChannels = c.sent;
    // A non-zero value, so the check after the call can tell that the flags were carried over and
    // not left at their default.
    in.silenceFlags = 2;
    in.channelBuffers32 = inputChannels;
    out.numChannels = 2;
    out.channelBuffers32 = outputChannels;
    Vst::ProcessContext context {};

    Vst::ProcessData data;
    data.numSamples = 8;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &in;
    data.outputs = &out;
    data.processContext = &context;

    EXPECT_EQ (proxy->process (data), kResultTrue);
    EXPECT_EQ (f.component.seenChannels, c.reaching);
    // The same pointer array must arrive even when the count is cut, so fitting changes the number
    // of channels and copies no audio.
    EXPECT_EQ (f.component.seenPointers, inputChannels);
    // An untouched call is the host's own; a fitted one differs in nothing else.
    EXPECT_EQ (f.component.seen == &data, c.reaching == c.sent);
    EXPECT_EQ (f.component.seenData.numSamples, 8);
    EXPECT_EQ (f.component.seenData.outputs, &out);
    EXPECT_EQ (f.component.seenData.processContext, &context);
    EXPECT_EQ (f.component.seenData.inputs[0].silenceFlags, 2u);
    EXPECT_EQ (in.numChannels, c.sent) << "the host's buffers are not written";
    proxy->release();
}

const ArrangementCase channelCases[] = {
    { "MonoArrangedMonoSent", 1, 1, 1 },
    { "MonoArrangedStereoSent", 1, 2, 1 },
    { "MonoArrangedThreeSent", 1, 3, 1 },
    { "MonoArrangedNoneSent", 1, 0, 0 },
    { "StereoArrangedStereoSent", 2, 2, 2 },
    { "StereoArrangedThreeSent", 2, 3, 2 },
    { "StereoArrangedMonoSent", 2, 1, 1 },
};

// The label becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P (Cases, Vst3InputProxyChannels, ::testing::ValuesIn (channelCases),
                          [] (const auto& testInfo) { return std::string (testInfo.param.label); });

TEST (Vst3InputProxy, PassesACallWithoutInputsUntouched)
{
    ProxyFixture f (1);
    auto* proxy = f.audioProcessor();
    ASSERT_NE (proxy, nullptr);
    // A default ProcessData has no buses and a null inputs pointer, which the proxy must not
    // follow.
    Vst::ProcessData data;
    EXPECT_EQ (proxy->process (data), kResultTrue);
    EXPECT_EQ (f.component.seen, &data);
    proxy->release();
}
} // namespace
