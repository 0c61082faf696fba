// A host may send a normalised value that is not a number (and JUCE's parameter tree passes one
// on from a damaged state). The engine must play on as if the value had never come.
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vantrel;
using namespace vantrel::test;

namespace
{
constexpr int hostBlock = 256;
constexpr int blocks = 24;
// Eight blocks play first, so the bad value meets running voices and filled signal history rather
// than a fresh engine.
constexpr int badBlock = 8;
// The very next block, so the bad value is in force for one block only before a valid one replaces
// it.
constexpr int restoredBlock = 9;

struct BadValueCase
{
    const char* id;
    bool live;
};

void PrintTo (const BadValueCase& c, std::ostream* os)
{
    *os << c.id << (c.live ? " live" : " sample");
}

/** A rig that makes sound in either source: noise in Live mode, or two held notes on a sample. */
std::unique_ptr<Rig> soundingRig (bool live)
{
    auto rig = std::make_unique<Rig> (48000.0, hostBlock);
    // The fixed seed gives each rig the same noise; the comparison of two rigs depends on it.
    juce::Random noise (7);
    std::vector<float> input (hostBlock * blocks * 2);
    for (auto& x : input)
        x = noise.nextFloat() - 0.5f;
    // The noise is interleaved, two values per frame, and the modulo keeps the index in range past
    // the end. The lambda owns a copy of the vector because it outlives this function.
    rig->input = [input] (juce::int64 i, int ch) { return input[(size_t) ((i * 2 + ch) % (juce::int64) input.size())]; };

    setParam (*rig->proc, "source", live ? 1.0f : 0.0f);
    for (const auto& [id, v] : { std::pair { "l1depth", 60.0f }, { "l2depth", 40.0f }, { "dmix", 40.0f }, { "rmix", 30.0f }, { "dfb", 50.0f } })
        setParam (*rig->proc, id, v);
    if (! live)
    {
        // Published before the notes start, so they have a sample to play.
        rig->proc->sampleHolder.publish (makeSample (30000, 44100.0, [] (int i, int ch) {
            return 0.4f * (float) std::sin (0.013 * i * (ch + 1));
        }));
        rig->noteOn (60);
        rig->noteOn (67);
    }
    return rig;
}

// The callback runs ahead of its block, so parameter changes fall on block boundaries. Each block
// appends 512 values, the whole left channel and then the whole right.
std::vector<float> render (Rig& rig, const std::function<void (int block)>& beforeBlock)
{
    std::vector<float> out;
    for (int b = 0; b < blocks; ++b)
    {
        beforeBlock (b);
        const auto& buffer = rig.block (hostBlock);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < hostBlock; ++i)
                out.push_back (buffer.getSample (ch, i));
    }
    return out;
}

class NonFiniteValue : public ::testing::TestWithParam<BadValueCase>
{
};

TEST_P (NonFiniteValue, ANanBlockChangesNothingAndTheNextValueTakesOverAtOnce)
{
    const auto& c = GetParam();
    auto reference = soundingRig (c.live);
    auto faulty = soundingRig (c.live);
    auto* p = faulty->proc->getParameter (c.id);
    auto* q = reference->proc->getParameter (c.id);
    ASSERT_NE (p, nullptr);
    const float before = p->getValue();
    // At least 0.3 away from the old value, so a rig that missed the change would be likely to
    // sound different.
    const float after = before > 0.5f ? 0.2f : 0.8f;

    // JUCE's choice parameters take a NaN as their first choice and report that choice back to
    // the host, so there the parameter itself moves; every other kind keeps its last value.
    const bool firstChoice = dynamic_cast<juce::AudioParameterChoice*> (p) != nullptr;
    // The reference never receives a NaN. For a choice parameter it is sent 0, the first choice,
    // in the bad block, which makes both rigs follow the same path.
    const auto expected = render (*reference, [&] (int b) {
        if (b == badBlock && firstChoice)
            q->setValueNotifyingHost (0.0f);
        if (b == restoredBlock)
            q->setValueNotifyingHost (after);
    });
    const auto got = render (*faulty, [&] (int b) {
        if (b == badBlock)
            p->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
        if (b == restoredBlock)
            p->setValueNotifyingHost (after);
    });

    ASSERT_EQ (got.size(), expected.size());
    // Equality is exact. NaN compares unequal even to itself, so one that lodged in a filter or
    // echo would fail here, however late it surfaced.
    for (size_t i = 0; i < got.size(); ++i)
        ASSERT_EQ (got[i], expected[i]) << "sample " << i / 2 % hostBlock << " of block " << i / (2 * hostBlock);
}

TEST_P (NonFiniteValue, InfiniteValuesGiveFiniteOutput)
{
    const auto& c = GetParam();
    auto rig = soundingRig (c.live);
    auto* p = rig->proc->getParameter (c.id);
    const float inf = std::numeric_limits<float>::infinity();
    // No reference rig here, since an infinity may change the sound; only finite output is
    // required. Both signs are sent, in blocks 8 and 10, and after the valid value in block 13 the
    // render goes on to block 23, so lasting damage would show.
    const auto out = render (*rig, [&] (int b) {
        if (b == badBlock)
            p->setValueNotifyingHost (inf);
        if (b == badBlock + 2)
            p->setValueNotifyingHost (-inf);
        if (b == restoredBlock + 4)
            p->setValueNotifyingHost (0.5f);
    });
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_TRUE (std::isfinite (out[i])) << "sample " << i;
}

std::vector<BadValueCase> everyParameterInBothSources()
{
    std::vector<BadValueCase> cases;
    // Taken from the engine's own id list, so a parameter added there is covered in both sources
    // without a change here.
    for (const auto* id : param::ids)
        for (const bool live : { false, true })
            cases.push_back ({ id, live });
    return cases;
}

// Test names must be unique, and the suffix separates the two cases that share an id.
INSTANTIATE_TEST_SUITE_P (EveryParameter, NonFiniteValue, ::testing::ValuesIn (everyParameterInBothSources()),
                          [] (const auto& testInfo) { return std::string (testInfo.param.id) + (testInfo.param.live ? "_live" : "_sample"); });

TEST (NonFiniteValue, TheEffectiveValueKeepsTheLastFiniteValue)
{
    VantrelProcessor p;
    auto* cutoff = p.getParameter ("cutoff");
    cutoff->setValueNotifyingHost (cutoff->convertTo0to1 (1234.0f));
    const auto* effective = p.getEffectiveValuePointer ("cutoff");
    // Read back rather than assumed to be 1234, as the trip through the normalised range may round
    // it.
    const float good = effective->load();
    cutoff->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
    // Checked before any block has run, so the bad value must already be rejected when it is set;
    // the later check covers the per-block update.
    EXPECT_EQ (effective->load(), good);

    juce::AudioBuffer<float> buffer (2, 16);
    buffer.clear();
    juce::MidiBuffer midi;
    p.prepareToPlay (48000.0, 16);
    p.processBlock (buffer, midi);
    EXPECT_EQ (effective->load(), good) << "the block frame keeps it too";
}
} // namespace
