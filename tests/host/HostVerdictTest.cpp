// The host tool's own verdicts, against the plug-in that fails on purpose: each check of render,
// state, validate and lifecycle fails on its fault, exit code 1, naming the case that showed it,
// while the cases the fault does not touch stay clean. Without a fault every check passes.
#include "HostTool.h"

#include <gtest/gtest.h>

using hosttest::runHost;

namespace
{
struct Verdict
{
    const char* label;
    std::vector<std::string> args; // the command and its options, without --plugin and --state
    const char* fault;
    double at;
    double gain;                   // the state's value; the faulty plug-in's default is 0.5
    const char* key;               // the fact that names the case
    const char* value;             // what it starts with
    const char* cleanKey;          // a case the fault leaves alone ("" for none)
};

void PrintTo (const Verdict& c, std::ostream* os) { *os << c.label; }

class HostVerdict : public ::testing::TestWithParam<Verdict>
{
};

TEST_P (HostVerdict, FailsOnTheFaultAndNamesTheCase)
{
    const auto& c = GetParam();
    const auto state = hosttest::writeFaultState (hosttest::scratchDirectory().getChildFile (juce::String ("verdict-") + c.label + ".state"),
                                                  c.fault, c.at, c.gain);
    ASSERT_TRUE (state.existsAsFile());
    auto args = c.args;
    args.insert (args.begin() + 1, { "--plugin", hosttest::faultyBundle().getFullPathName().toStdString(), "--state",
                                     state.getFullPathName().toStdString() });

    const auto run = runHost (args);
    EXPECT_EQ (run.exitCode, 1) << run.output;
    EXPECT_EQ (run.get ("result"), "fail") << run.output;
    EXPECT_EQ (run.get (c.key).rfind (c.value, 0), 0u) << c.key << ": " << run.get (c.key) << "\n" << run.output;
    if (*c.cleanKey != '\0')
    {
        EXPECT_EQ (run.get (c.cleanKey).rfind ("clean", 0), 0u) << c.cleanKey << ": " << run.get (c.cleanKey);
    }
}

using Args = std::vector<std::string>;
const Args render { "render", "--seconds", "0.5", "--input", "noise:-12" };

const Verdict verdicts[] = {
    // render: unclean output, and a state the plug-in does not take.
    { "renderNan", render, "nan", 0, 0.5, "output.nan", "", "" },
    { "renderInf", render, "inf", 0, 0.5, "output.inf", "", "" },
    { "renderSubnormal", render, "subnormal", 0, 0.5, "output.subnormal", "", "" },
    { "renderStateNotRestored", render, "noRestore", 0, 0.2, "setup.state_not_restored", "gain: 0.2 -> 0.5", "" },
    { "stateNotRestored", { "state" }, "noRestore", 0, 0.2, "setup.state_not_restored", "gain: 0.2 -> 0.5", "" },

    // validate, check by check.
    { "ratesSilentAtOneRate", { "validate", "--checks", "rates" }, "silentRate", 88200, 0.5, "validate.rates.88200.64.program0",
      "silent", "validate.rates.96000.64.program0" },
    { "ratesSilentAtOneBlockSize", { "validate", "--checks", "rates" }, "silentBlock", 128, 0.5,
      "validate.rates.48000.128.program0", "silent", "validate.rates.48000.256.program0" },
    { "ratesNan", { "validate", "--checks", "rates" }, "nan", 0, 0.5, "validate.rates.44100.64.program0", "dirty", "" },
    { "randomInf", { "validate", "--checks", "random" }, "inf", 0, 0.5, "validate.random.48000.program0", "dirty", "" },
    { "randomSilentAtOneRate", { "validate", "--checks", "random" }, "silentRate", 44100, 0.5, "validate.random.44100.program0",
      "silent", "validate.random.48000.program0" },
    { "reprepareSilentAfterIt", { "validate", "--checks", "reprepare" }, "silentAfterReprepare", 0, 0.5,
      "validate.reprepare.96000.256", "silent", "validate.reprepare.44100.512" },
    { "reprepareSubnormal", { "validate", "--checks", "reprepare" }, "subnormal", 0, 0.5, "validate.reprepare.44100.512", "dirty",
      "" },
    { "threadsSilent", { "validate", "--checks", "threads", "--seconds", "0.5" }, "silent", 0, 0.5, "validate.threads.output.silent",
      "1", "" },
    { "threadsNan", { "validate", "--checks", "threads", "--seconds", "0.5" }, "nan", 0, 0.5, "validate.threads", "fail", "" },
    // With the values it has already, so that the instance takes the state and the check meets the fault.
    { "stateRoundTripNotRestored", { "validate", "--checks", "state" }, "noRestore", 0, 0.5, "validate.state", "fail", "" },
    { "restoreNotRestored", { "validate", "--checks", "restore" }, "noRestore", 0, 0.5, "validate.restore", "fail", "" },
    { "instancesOneOfThemSilent", { "validate", "--checks", "instances", "--instances", "8" }, "silentInstance", 5, 0.5,
      "validate.instances.sequential.4.program0", "silent", "validate.instances.sequential.5.program0" },
    { "instancesOneAliveTogetherSilent", { "validate", "--checks", "instances", "--instances", "8" }, "silentInstance", 10, 0.5,
      "validate.instances.together.1.program0", "silent", "validate.instances.together.0.program0" },

    // lifecycle.
    { "lifecycleNan", { "lifecycle", "--cycles", "1" }, "nan", 0, 0.5, "lifecycle.cycle1.44100.64.program0", "dirty", "" },
    { "lifecycleOneCycleSilent", { "lifecycle", "--cycles", "3" }, "silentInstance", 2, 0.5, "lifecycle.cycle2.44100.64.program0",
      "silent", "lifecycle.cycle3.44100.64.program0" },
    { "lifecycleSilentAtOneRate", { "lifecycle", "--cycles", "1" }, "silentRate", 96000, 0.5, "lifecycle.cycle1.96000.512.program0",
      "silent", "lifecycle.cycle1.48000.512.program0" },
    { "lifecycleSilentAfterAReprepare", { "lifecycle", "--cycles", "1" }, "silentAfterReprepare", 0, 0.5,
      "lifecycle.cycle1.again.48000.512.program0", "silent", "lifecycle.cycle1.again.44100.64.program0" },
    { "lifecycleNotRestored", { "lifecycle", "--cycles", "1" }, "noRestore", 0, 0.2, "setup.state_not_restored",
      "gain: 0.2 -> 0.5", "" },
};

INSTANTIATE_TEST_SUITE_P (Faults, HostVerdict, ::testing::ValuesIn (verdicts),
                          [] (const auto& testInfo) { return std::string (testInfo.param.label); });

// The same checks pass on the plug-in without a fault: what fails above is the fault.
TEST (HostVerdict, EveryCheckPassesWithoutAFault)
{
    const auto bundle = hosttest::faultyBundle().getFullPathName().toStdString();
    for (const auto& args : { Args { "validate", "--plugin", bundle, "--seconds", "0.5", "--instances", "8" },
                              Args { "lifecycle", "--plugin", bundle, "--cycles", "3" } })
    {
        const auto run = runHost (args);
        EXPECT_EQ (run.exitCode, 0) << args[0] << "\n" << run.output;
        EXPECT_EQ (run.get ("result"), "pass") << args[0];
    }
}
} // namespace
