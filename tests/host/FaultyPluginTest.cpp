// The plug-in that fails on purpose, through the host tool: each fault its state chooses shows
// where it should, and nowhere else, so that tests of the tool's verdicts can rely on it.
#include "HostTool.h"

#include <gtest/gtest.h>

using hosttest::faultyBundle;
using hosttest::runHost;
using hosttest::scratchDirectory;
using hosttest::writeFaultState;

namespace
{
constexpr int anyExit = -1;

struct FaultyRender
{
    const char* name;
    const char* fault; // "" with the default gain: no state file, the plug-in as it loads
    double at;
    double gain;
    std::vector<std::string> args;
    int exitCode;      // anyExit: not checked (silence may pass or fail)
    const char* key;
    double low, high;
};

// What ctest and the test's name show of a case.
void PrintTo (const FaultyRender& c, std::ostream* out)
{
    *out << c.name;
}

constexpr double many = 1.0e9;

const FaultyRender renders[] = {
    { "NoState", "", 0, 0.5, {}, 0, "output.peak", 0.124, 0.126 },
    { "StateGain", "", 0, 0.2, {}, 0, "output.peak", 0.0495, 0.0505 },
    { "Nan", "nan", 0, 0.5, {}, 1, "output.nan", 1, many },
    { "Inf", "inf", 0, 0.5, {}, 1, "output.inf", 1, many },
    { "Subnormal", "subnormal", 0, 0.5, {}, 1, "output.subnormal", 1, many },
    { "Silent", "silent", 0, 0.5, {}, anyExit, "output.peak", 0, 0 },
    { "SilentRateAtItsRate", "silentRate", 88200, 0.5, { "--rate", "88200" }, anyExit, "output.peak", 0, 0 },
    { "SilentRateAtAnother", "silentRate", 88200, 0.5, { "--rate", "48000" }, 0, "output.peak", 0.124, 0.126 },
    { "SilentBlockAtItsBlock", "silentBlock", 128, 0.5, { "--block", "128" }, anyExit, "output.peak", 0, 0 },
    { "SilentBlockAtAnother", "silentBlock", 128, 0.5, { "--block", "256" }, 0, "output.peak", 0.124, 0.126 },
    // A render's instance is the first one the process creates (the scan's takes no number); it
    // is prepared once; the restore keeps the gain it had.
    { "SilentInstanceFirst", "silentInstance", 1, 0.5, {}, anyExit, "output.peak", 0, 0 },
    { "SilentInstanceSecond", "silentInstance", 2, 0.5, {}, 0, "output.peak", 0.124, 0.126 },
    { "SilentAfterReprepare", "silentAfterReprepare", 0, 0.5, {}, 0, "output.peak", 0.124, 0.126 },
    // It takes values that are its own already, as it would any state.
    { "NoRestoreOfItsDefaults", "noRestore", 0, 0.5, {}, 0, "output.peak", 0.124, 0.126 },
};

class FaultyPluginRender : public ::testing::TestWithParam<FaultyRender>
{
};

TEST_P (FaultyPluginRender, ShowsTheFaultWhereItBelongs)
{
    const auto& c = GetParam();
    std::vector<std::string> args { "render", "--plugin", faultyBundle().getFullPathName().toStdString(),
                                    "--seconds", "0.5", "--input", "noise:-12" };
    if (*c.fault != '\0' || c.gain != 0.5)
    {
        const auto file = writeFaultState (scratchDirectory().getChildFile (juce::String (c.name) + ".state"), c.fault, c.at, c.gain);
        ASSERT_TRUE (file.existsAsFile());
        args.insert (args.end(), { "--state", file.getFullPathName().toStdString() });
    }
    args.insert (args.end(), c.args.begin(), c.args.end());

    const auto run = runHost (args);
    if (c.exitCode != anyExit)
    {
        EXPECT_EQ (run.exitCode, c.exitCode) << run.output;
    }
    const double value = run.number (c.key);
    EXPECT_TRUE (value >= c.low && value <= c.high) << c.key << " " << value << "\n" << run.output;
}

INSTANTIATE_TEST_SUITE_P (Faults, FaultyPluginRender, ::testing::ValuesIn (renders),
                          [] (const ::testing::TestParamInfo<FaultyRender>& row) { return std::string (row.param.name); });

struct FaultyState
{
    const char* fault;
    double at;
    double gain;
};

// The state command restores the file into one instance and that instance's save into another:
// the fault goes along both times. (noRestore with values of its own fails the restore: the
// tool's verdict tests.)
TEST (FaultyPlugin, StateKeepsTheFault)
{
    const FaultyState cases[] = { { "silentRate", 88200, 0.2 }, { "noRestore", 0, 0.5 } };
    for (const auto& c : cases)
    {
        const auto file = writeFaultState (scratchDirectory().getChildFile (juce::String (c.fault) + ".state"), c.fault, c.at, c.gain);
        ASSERT_TRUE (file.existsAsFile()) << c.fault;
        const auto run = runHost ({ "state", "--plugin", faultyBundle().getFullPathName().toStdString(), "--state",
                                    file.getFullPathName().toStdString() });
        EXPECT_EQ (run.get ("state.root"), "PARAMS") << run.output;
        EXPECT_EQ (run.get ("state.property.fault"), c.fault) << run.output;
        if (c.at != 0)
        {
            EXPECT_EQ (run.number ("state.property.at"), c.at) << run.output;
        }
        else
        {
            EXPECT_FALSE (run.has ("state.property.at")) << run.output;
        }
        EXPECT_NEAR (run.number ("state.value.gain"), c.gain, 1.0e-6) << run.output;
        EXPECT_EQ (run.number ("state.value.mode"), 0.0) << run.output;
    }
}
} // namespace
