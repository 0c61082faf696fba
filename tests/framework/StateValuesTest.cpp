// Numbers read from state properties: JUCE's reading, without its overflows.
#include "framework/StateValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
struct DoubleCase
{
    // A string literal here makes a string var, so most cases go through text parsing; the last
    // ones hold nothing, a double or an int.
    juce::var value;
    double expected;
};

class ReadDoubleValue : public ::testing::TestWithParam<DoubleCase> {};

TEST_P (ReadDoubleValue, ReadsLikeJuceAndCapsHugeExponents)
{
    // -42 is the fallback, expected just for the empty var. Unreadable text gives 0 instead.
    const double got = ombrel::readDoubleValue (GetParam().value, -42.0);
    // NaN compares unequal to itself, so it needs its own check.
    if (std::isnan (GetParam().expected))
        EXPECT_TRUE (std::isnan (got));
    else
        EXPECT_EQ (got, GetParam().expected) << GetParam().value.toString();
}

constexpr double infinity = std::numeric_limits<double>::infinity();

// The exponent 5829825401306 does not fit in 32 bits. It must still end as infinity with the sign
// of the number, and a huge negative exponent as 0.
INSTANTIATE_TEST_SUITE_P (
    Cases, ReadDoubleValue,
    ::testing::Values (DoubleCase { "0.5", 0.5 }, DoubleCase { " 12 ", 12.0 }, DoubleCase { "1e3", 1000.0 },
                       DoubleCase { "2E+000000000000003", 2000.0 }, DoubleCase { "1.5e5829825401306", infinity },
                       DoubleCase { "-1.5e5829825401306", -infinity }, DoubleCase { "1e-99999999999", 0.0 },
                       DoubleCase { "1e999", infinity }, DoubleCase { "abc", 0.0 }, DoubleCase { "", 0.0 },
                       DoubleCase { "12abc", 12.0 }, DoubleCase { "nan", std::numeric_limits<double>::quiet_NaN() },
                       DoubleCase { juce::var(), -42.0 }, DoubleCase { juce::var (3.25), 3.25 }, DoubleCase { juce::var (7), 7.0 }));

struct IntCase
{
    juce::var value;
    int expected;
};

class ReadIntValue : public ::testing::TestWithParam<IntCase> {};

TEST_P (ReadIntValue, ReadsLikeJuceAndSaturates)
{
    // The fallback is expected for an empty var and also for a NaN, which has no integer to
    // saturate to.
    EXPECT_EQ (ombrel::readIntValue (GetParam().value, -42), GetParam().expected) << GetParam().value.toString();
}

constexpr int intMax = std::numeric_limits<int>::max();
constexpr int intMin = std::numeric_limits<int>::min();

// Text is read as an integer up to the first character that does not fit, so "1e3" gives 1 and
// "4.9" gives 4. "2147483648" is one above the maximum and saturates, while "-2147483648" is
// exactly the minimum. A double is cut towards zero: -2.5 gives -2.
INSTANTIATE_TEST_SUITE_P (
    Cases, ReadIntValue,
    ::testing::Values (IntCase { "12", 12 }, IntCase { " 7", 7 }, IntCase { "-3", -3 }, IntCase { "1e3", 1 }, IntCase { "4.9", 4 },
                       IntCase { "abc", 0 }, IntCase { "-2147483648", intMin }, IntCase { "2147483648", intMax },
                       IntCase { "99999999999999999999", intMax }, IntCase { "-99999999999", intMin }, IntCase { juce::var(), -42 },
                       IntCase { juce::var (5), 5 }, IntCase { juce::var (1.0e300), intMax }, IntCase { juce::var (-2.5), -2 },
                       IntCase { juce::var (std::numeric_limits<double>::quiet_NaN()), -42 }));
} // namespace
