// A write that fails after its file is opened leaves nothing behind: under a file-size limit of
// 512 bytes (SIGXFSZ ignored, so a write past it fails with EFBIG) every output fails with exit
// code 1 and the reason, no file at its path, an older file there as it was, and no temporary
// file beside it.
#include "HostTool.h"

#include <gtest/gtest.h>

namespace
{
struct FailedWrite
{
    const char* label;
    std::vector<std::string> args; // "{out}" the output
    const char* name;               // the output's file name
};

void PrintTo (const FailedWrite& c, std::ostream* os) { *os << c.label; }

class HostFailedWrite : public ::testing::TestWithParam<FailedWrite>
{
};

/** The names of the files in a folder, hidden ones too. */
std::vector<std::string> namesIn (const juce::File& folder)
{
    std::vector<std::string> names;
    for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
        names.push_back (f.getFileName().toStdString());
    return names;
}

TEST_P (HostFailedWrite, LeavesNoFileAndAnOlderOneAsItWas)
{
    const auto& c = GetParam();
    for (const bool older : { false, true })
    {
        const auto folder = hosttest::scratchDirectory().getChildFile (juce::String (c.label) + (older ? " older" : " new"));
        folder.createDirectory();
        const auto out = folder.getChildFile (c.name);
        if (older)
        {
            ASSERT_TRUE (out.replaceWithText ("the older file"));
        }

        std::vector<std::string> command { "/bin/sh", "-c", "trap '' XFSZ; ulimit -f 1; exec \"$@\"", "sh",
                                           hosttest::hostTool().getFullPathName().toStdString() };
        for (const auto& a : c.args)
            command.push_back (a == "{out}" ? out.getFullPathName().toStdString() : a);
        command.insert (command.end(), { "--plugin", hosttest::builtBundle().getFullPathName().toStdString() });
        const auto run = hosttest::runProcess (command, 120);

        EXPECT_EQ (run.exitCode, 1) << run.output;
        EXPECT_NE (run.output.find ("cannot write " + out.getFullPathName().toStdString() + " (File too large)"), std::string::npos)
            << run.output;
        EXPECT_EQ (namesIn (folder), older ? std::vector<std::string> { c.name } : std::vector<std::string> {}) << run.output;
        if (older)
        {
            EXPECT_EQ (out.loadFileAsString(), "the older file");
        }
    }
}

const FailedWrite failedWrites[] = {
    { "renderOut", { "render", "--seconds", "0.1", "--settle", "0", "--out", "{out}" }, "take.wav" },
    { "stateOut", { "state", "--settle", "0", "--out", "{out}" }, "saved.state" },
    { "statePluginOut", { "state", "--settle", "0", "--plugin-out", "{out}" }, "saved.blob" },
    { "editorOut", { "editor", "--settle", "0", "--seconds", "0.1", "--out", "{out}" }, "editor.png" },
};

INSTANTIATE_TEST_SUITE_P (Outputs, HostFailedWrite, ::testing::ValuesIn (failedWrites),
                          [] (const auto& testInfo) { return std::string (testInfo.param.label); });
} // namespace
