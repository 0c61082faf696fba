// The sequences professional validators run; every later change keeps them green.
#include "HostTool.h"

#include <gtest/gtest.h>

namespace
{
class HostValidate : public ::testing::TestWithParam<const char*>
{
};

TEST_P (HostValidate, Passes)
{
    const std::string check = GetParam();
    const auto run = hosttest::runHost ({ "validate", "--checks", check });
    EXPECT_EQ (run.exitCode, 0) << run.output;
    EXPECT_EQ (run.get ("validate." + check), "pass") << run.output;

    // No render of the check may carry a NaN, an Inf or a subnormal sample.
    for (const auto& [key, value] : run.lines)
    {
        const bool isRender = key.rfind ("validate.rates.", 0) == 0 || key.rfind ("validate.random.", 0) == 0
                              || (key.rfind ("validate.instances.", 0) == 0 && key != "validate.instances.count");
        if (isRender)
        {
            EXPECT_EQ (value.rfind ("clean", 0), 0u) << key << ": " << value;
        }
    }
}

// rates: 44.1, 48 and 96 kHz with blocks of 64 to 1024; random: random sizes with 0 and 1 under
// every program; reprepare: a new rate without releaseResources; threads: message-thread and
// audio-thread edits while processing; state: get, randomise, set, every value back; restore:
// switches and choices at values inside a step, saved, changed, restored, each back at the
// saved step; instances: many created and destroyed, some alive together.
INSTANTIATE_TEST_SUITE_P (Checks, HostValidate,
                          ::testing::Values ("rates", "random", "reprepare", "threads", "state", "restore", "instances"),
                          [] (const auto& testInfo) { return std::string (testInfo.param); });
} // namespace
