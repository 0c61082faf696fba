#include "framework/ParameterLayout.h"

#include <gtest/gtest.h>

namespace
{
struct TextCase
{
    float value;
    const char* unit;
    const char* text;
};

class ValueText : public ::testing::TestWithParam<TextCase> {};

TEST_P (ValueText, MatchesTheTable)
{
    const auto& c = GetParam();
    EXPECT_EQ (ombrel::formatValue (c.value, c.unit), juce::String (c.text));
}

INSTANTIATE_TEST_SUITE_P (Table, ValueText, ::testing::Values (
    TextCase { 20.0f, "Hz", "20.0 Hz" },
    TextCase { 440.0f, "Hz", "440 Hz" },
    TextCase { 999.5f, "Hz", "999.5 Hz" },
    TextCase { 1000.0f, "Hz", "1.00 kHz" },
    TextCase { 20000.0f, "Hz", "20.00 kHz" },
    TextCase { 0.707f, "", "0.71" },
    TextCase { -12.0f, "st", "-12.0 st" },
    TextCase { -0.004f, "dB", "0.00 dB" },
    TextCase { 4.0f, "ms", "4.00 ms" },
    TextCase { 123.4567f, "ms", "123.457 ms" },
    TextCase { 100.0f, "%", "100 %" }));
} // namespace
