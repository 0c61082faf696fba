/*
 * Checks the randomising of parameters on a small processor that has floats, an integer, choices
 * and switches. The tests press randomize or randomizeSection many times, since single results are
 * random, and compare normalised values taken before and after. They pin how far the amount lets a
 * value move, which ids stay out of it, how many gestures and undo entries a press makes, and that
 * the vary settings are left alone. The amount has to be set before the press, as it is part of
 * the processor's state.
 */
#include "tests/support/Counters.h"
#include "tests/support/TestProcessor.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{
enum class Kind { floating, choice, boolean };

// Whatever is neither a choice nor a switch counts as floating, so the integer "steps" is held to
// the same rules as the true floats.
Kind kindOf (const juce::RangedAudioParameter& p)
{
    if (dynamic_cast<const juce::AudioParameterChoice*> (&p) != nullptr)
        return Kind::choice;
    if (dynamic_cast<const juce::AudioParameterBool*> (&p) != nullptr)
        return Kind::boolean;
    return Kind::floating;
}

/** Floats (one skewed), an integer, choices of two, two and eight entries and three switches;
    the effect keeps "source", "manual" and "freerun" from Random, the base "volume" and "mix". */
struct RandomTestProcessor : testsupport::TestProcessor
{
    // makeLayout is static because it runs before the base class exists; the exclusions can be
    // added only after that.
    RandomTestProcessor() : TestProcessor (makeLayout()) { addRandomExclusions ({ "source", "manual", "freerun" }); }

    static Layout makeLayout()
    {
        ombrel::ParameterLayout layout;
        ombrel::addChoice (layout, "source", "Source", { "Sample", "Live" }, 0);
        ombrel::addFloat (layout, "pitch", "Pitch", -24.0f, 24.0f, 0.0f, "st", -1.0f);
        ombrel::addBool (layout, "manual", "Manual", false);
        ombrel::addChoice (layout, "fmode", "Filter Mode", { "Low-pass", "High-pass" }, 0);
        ombrel::addFloat (layout, "cutoff", "Cutoff", 20.0f, 20000.0f, 20000.0f, "Hz", 1000.0f);
        ombrel::addBool (layout, "l2sync", "LFO 2 Sync", true);
        ombrel::addChoice (layout, "shape", "Shape", ombrel::lfoShapeNames(), 0);
        layout.add (std::make_unique<juce::AudioParameterInt> (juce::ParameterID { "steps", 1 }, "Steps", 0, 10, 5));
        ombrel::addFloat (layout, "volume", "Volume", -24.0f, 24.0f, 0.0f, "dB", -1.0f);
        ombrel::addFloat (layout, "mix", "Mix", 0.0f, 100.0f, 50.0f, "%", -1.0f);
        ombrel::addBool (layout, "freerun", "Free Run", false);
        return layout;
    }
};

const char* const excludedIds[] = { "source", "manual", "freerun", "volume", "mix" };

class Random : public ::testing::Test
{
protected:
    std::vector<juce::RangedAudioParameter*> ranged()
    {
        std::vector<juce::RangedAudioParameter*> result;
        for (auto* p : processor.getParameters())
            if (auto* r = dynamic_cast<juce::RangedAudioParameter*> (p))
                result.push_back (r);
        return result;
    }

    // A snapshot by id of normalised values, 0..1 whatever the real range, so one tolerance fits
    // all parameters.
    std::map<juce::String, float> values()
    {
        std::map<juce::String, float> result;
        for (auto* p : ranged())
            result[p->getParameterID()] = p->getValue();
        return result;
    }

    void setNormalised (const juce::String& id, float value)
    {
        // Goes through the host notification, as a move from the outside would. The id must be one
        // that makeLayout adds, since the pointer is used unchecked.
        processor.getParameter (id)->setValueNotifyingHost (value);
    }

    /** Non-default values for the excluded parameters. */
    void moveExcluded()
    {
        // Volume and mix both rest at 0.5, so 0.8 and 0.4 would reveal a reset to the default as
        // well as a random move.
        setNormalised ("source", 1.0f);
        setNormalised ("manual", 1.0f);
        setNormalised ("freerun", 1.0f);
        setNormalised ("volume", 0.8f);
        setNormalised ("mix", 0.4f);
    }

    juce::StringArray allIds()
    {
        juce::StringArray ids;
        for (auto* p : ranged())
            ids.add (p->getParameterID());
        return ids;
    }

    RandomTestProcessor processor;
};

TEST_F (Random, AmountZeroMovesNothingButStillSetsEveryFloat)
{
    setNormalised ("cutoff", 0.37f);
    setNormalised ("fmode", 1.0f);
    setNormalised ("l2sync", 0.0f);
    processor.setRandomAmount (0.0f);
    const auto before = values();

    // Created after the values are set up, so that it counts the presses alone.
    testsupport::GestureCounter gestures (processor);
    for (int i = 0; i < 50; ++i)
        processor.randomize();

    int randomizableFloats = 0;
    for (auto* p : ranged())
    {
        EXPECT_NEAR (p->getValue(), before.at (p->getParameterID()), 1.0e-6f) << p->getParameterID();
        if (kindOf (*p) == Kind::floating && processor.isRandomizable (p->getParameterID()))
            ++randomizableFloats;
    }
    // Each randomizable float gets one gesture per press even when it does not move, while choices
    // and switches get none at amount 0. With pitch, cutoff and steps taking part, 50 presses give
    // 150.
    EXPECT_EQ (gestures.beginCount, 50 * randomizableFloats);
    EXPECT_EQ (gestures.endCount, gestures.beginCount);
}

TEST_F (Random, AmountOneReachesEveryChoiceFlipsBooleansAboutHalfAndSpansFloats)
{
    processor.setRandomAmount (1.0f);
    std::map<juce::String, std::set<int>> seenIndices;
    std::map<juce::String, int> flips;
    std::map<juce::String, std::pair<float, float>> span;

    const int presses = 400;
    for (int i = 0; i < presses; ++i)
    {
        const auto before = values();
        processor.randomize();
        for (auto* p : ranged())
        {
            const auto id = p->getParameterID();
            if (! processor.isRandomizable (id))
                continue;
            switch (kindOf (*p))
            {
                case Kind::choice:
                    seenIndices[id].insert (juce::roundToInt (p->convertFrom0to1 (p->getValue())));
                    break;
                case Kind::boolean:
                    // Compared with the snapshot from just before this press, so the count is of
                    // flips and not of how often the switch is on.
                    flips[id] += p->getValue() != before.at (id) ? 1 : 0;
                    break;
                case Kind::floating:
                {
                    // Starts as an inverted span, lowest 1 and highest 0, so the first value seen
                    // replaces both.
                    auto& s = span.try_emplace (id, 1.0f, 0.0f).first->second;
                    s.first = juce::jmin (s.first, p->getValue());
                    s.second = juce::jmax (s.second, p->getValue());
                    break;
                }
            }
        }
    }

    for (auto* p : ranged())
    {
        const auto id = p->getParameterID();
        if (! processor.isRandomizable (id))
            continue;
        // The list length is the target, so each entry must have come up at least once. For
        // switches the allowance is 400 * 0.15 = 60 around 200; fair flips have a standard
        // deviation of 10, so a chance failure is very unlikely.
        if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (p))
            EXPECT_EQ ((int) seenIndices[id].size(), choice->choices.size()) << id;
        else if (kindOf (*p) == Kind::boolean)
            EXPECT_NEAR (flips[id], presses / 2, presses * 0.15) << id;
        else
        {
            // Strict limits matter for "steps": its normalised values lie 0.1 apart, so it has to
            // reach both 0 and 10 to pass.
            EXPECT_LT (span[id].first, 0.1f) << id;
            EXPECT_GT (span[id].second, 0.9f) << id;
        }
    }
}

TEST_F (Random, AFloatAtItsMaximumStaysInTheTopThirtyPercentAtAmountPointThree)
{
    processor.setRandomAmount (0.3f);
    for (int i = 0; i < 100; ++i)
    {
        // Back to the top before each press, as moves would otherwise add up and leave the allowed
        // band.
        for (auto* p : ranged())
            if (kindOf (*p) == Kind::floating)
                p->setValueNotifyingHost (1.0f);

        processor.randomize();

        for (auto* p : ranged())
            if (kindOf (*p) == Kind::floating && processor.isRandomizable (p->getParameterID()))
            {
                // The amount is a distance on the normalised scale: from 1.0 a move of at most 0.3
                // ends at 0.7 or above. For "steps" that is 7 out of 10.
                EXPECT_GE (p->getValue(), 0.7f - 1.0e-5f) << p->getParameterID();
                EXPECT_LE (p->getValue(), 1.0f) << p->getParameterID();
            }
    }
}

TEST_F (Random, ExcludedParametersNeverChange)
{
    for (auto* id : excludedIds)
        EXPECT_FALSE (processor.isRandomizable (id)) << id;

    moveExcluded();
    const auto before = values();
    processor.setRandomAmount (1.0f);

    for (int i = 0; i < 100; ++i)
    {
        processor.randomize();
        // Naming an excluded id in a section must not override its exclusion. Equality is exact
        // below because these values must not even be rewritten with a rounded copy.
        processor.randomizeSection (allIds());
        processor.randomizeSection ({ "source", "manual", "freerun", "volume", "mix", "cutoff" });
    }

    for (auto* id : excludedIds)
        EXPECT_EQ (processor.getParameter (id)->getValue(), before.at (id)) << id;
}

TEST_F (Random, ASectionMovesOnlyItsOwnParameters)
{
    processor.setRandomAmount (1.0f);
    const auto before = values();
    bool cutoffMoved = false;
    for (int i = 0; i < 20; ++i)
    {
        // An unknown id in the list is skipped. Movement of the cutoff is gathered over 20
        // presses, not demanded of a single one.
        processor.randomizeSection ({ "cutoff", "fmode", "nosuchid" });
        cutoffMoved = cutoffMoved || processor.getParameter ("cutoff")->getValue() != before.at ("cutoff");
    }
    EXPECT_TRUE (cutoffMoved);

    for (const auto& [id, value] : values())
    {
        if (id != "cutoff" && id != "fmode")
        {
            EXPECT_EQ (value, before.at (id)) << id;
        }
    }
}

TEST_F (Random, OnePressIsOneUndoStep)
{
    processor.setRandomAmount (1.0f);
    setNormalised ("cutoff", 0.25f);
    const auto before = values();

    processor.randomize();
    // The first press makes two entries, the state before it and the state after it. The hand-set
    // cutoff of 0.25 was never recorded by the test, yet has to be in the first of them.
    EXPECT_EQ (processor.getHistorySize(), 2);
    EXPECT_NE (values(), before);

    processor.randomize();
    EXPECT_EQ (processor.getHistorySize(), 3);

    // Two steps back from three entries reach the oldest, so nothing is left to undo.
    processor.undo();
    processor.undo();
    for (const auto& [id, value] : values())
        EXPECT_NEAR (value, before.at (id), 1.0e-6f) << id;
    EXPECT_FALSE (processor.canUndo());
}

TEST_F (Random, AnAllExcludedSectionAddsNoUndoEntry)
{
    moveExcluded();
    processor.setRandomAmount (1.0f);
    // Records the moved values first, so that an entry added later could come from the section
    // press alone.
    processor.recordHistory();
    const auto before = values();
    const int history = processor.getHistorySize();

    processor.randomizeSection ({ "source", "manual", "freerun", "volume", "mix", "nosuchid" });
    EXPECT_EQ (processor.getHistorySize(), history);
    EXPECT_EQ (values(), before);
    EXPECT_FALSE (processor.canUndo());
}

TEST_F (Random, LeavesVaryRangesAndRateAlone)
{
    const int cutoff = processor.varyState.indexOf ("cutoff");
    const int pitch = processor.varyState.indexOf ("pitch");
    ASSERT_GE (cutoff, 0);
    ASSERT_GE (pitch, 0);
    // Two parameters get a range other than 0, which is why the active count has to be 2 at the
    // end.
    testsupport::setVaryRange (processor, cutoff, 0.3f);
    testsupport::setVaryRange (processor, pitch, 0.5f);
    processor.varyState.rate.store (5);
    processor.setRandomAmount (1.0f);

    processor.randomize();
    processor.randomizeSection (allIds());

    EXPECT_EQ (processor.varyState.ranges[(size_t) cutoff].load(), 0.3f);
    EXPECT_EQ (processor.varyState.ranges[(size_t) pitch].load(), 0.5f);
    EXPECT_EQ (processor.varyState.rate.load(), 5);
    EXPECT_EQ (processor.varyState.activeCount.load(), 2);
}
} // namespace
