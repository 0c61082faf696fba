// Values that are not numbers, sent by the host in the middle of a render: the output stays
// clean, and the next finite value takes over at once.
#include "HostTool.h"

#include <gtest/gtest.h>

using hosttest::runHost;

namespace
{
class HostNonFinite : public ::testing::TestWithParam<const char*>
{
};

TEST_P (HostNonFinite, ANanBlockThenAFiniteValueGivesCleanOutput)
{
    const std::string id = GetParam();
    for (const char* source : { "Live", "Sample" })
    {
        const auto run = runHost ({ "render", "--seconds", "1", "--input", "noise:-12", "--note", "60:100:0:1",
                                    "--param", std::string ("source=") + source, "--param", "dmix=50", "--param", "rmix=40",
                                    "--param", "l1depth=50", "--param", "l2depth=50",
                                    "--automate", id + "=@nan@0.25", "--automate", id + "=@0.7@0.5" });
        EXPECT_EQ (run.exitCode, 0) << source << "\n" << run.output;
        EXPECT_EQ (run.get ("render.automation"), "2 of 2") << source;
        EXPECT_EQ (run.get ("output.nan"), "0") << source;
        EXPECT_EQ (run.get ("output.inf"), "0") << source;
        if (std::string (source) == "Live")
        {
            EXPECT_GT (run.number ("output.peak"), 0.001) << "it still sounds";
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Parameters, HostNonFinite,
                          ::testing::Values ("cutoff", "reso", "l1depth", "l2depth", "dfb", "dmix", "start", "end",
                                             "pitch", "volume", "rmix", "rsize", "rdecay", "l1rate", "source", "rate"));
} // namespace
