// A bundle that does not load says why in one line, with exit code 3, whatever the command: a
// library that needs one the system does not have (in the loader's own words), a folder that is no
// bundle, a library with no VST 3 entry point, a VST 3 with no audio effect class. The bundles are
// tests/host/unloadable's and folders made here.
#include "HostTool.h"

#include <gtest/gtest.h>

#include <functional>

using hosttest::runHost;

namespace
{
/** The bundle around a library at Contents/<machine>-linux/NAME.so. */
juce::File bundleOf (const char* library) { return juce::File (library).getParentDirectory().getParentDirectory().getParentDirectory(); }

/** A folder in the scratch directory holding the given files (paths inside it). */
juce::File folderWith (const char* name, const std::vector<const char*>& files)
{
    const auto folder = hosttest::scratchDirectory().getChildFile (name);
    folder.createDirectory();
    for (const auto* path : files)
    {
        folder.getChildFile (path).getParentDirectory().createDirectory();
        folder.getChildFile (path).replaceWithText ("no library");
    }
    return folder;
}

struct Unloadable
{
    const char* label;
    std::function<juce::File()> bundle;
    const char* cause; // a part of the one line
};

void PrintTo (const Unloadable& c, std::ostream* os) { *os << c.label; }

class HostBundleLoad : public ::testing::TestWithParam<Unloadable>
{
};

TEST_P (HostBundleLoad, SaysWhyInOneLineAndExitsThree)
{
    const auto& c = GetParam();
    const auto bundle = c.bundle().getFullPathName().toStdString();
    const std::vector<std::string> commands[] = {
        { "info", "--settle", "0" },
        { "render", "--seconds", "0.1", "--settle", "0" },
        { "state", "--settle", "0" },
        { "lifecycle", "--cycles", "1", "--seconds", "0.1" },
        { "validate", "--checks", "state" },
        { "editor", "--seconds", "0", "--settle", "0" },
    };
    for (auto args : commands)
    {
        args.insert (args.end(), { "--plugin", bundle });
        const auto run = runHost (args, 60);
        EXPECT_EQ (run.exitCode, 3) << args[0] << "\n" << run.output;
        const auto lines = juce::StringArray::fromLines (juce::String (juce::CharPointer_UTF8 (run.output.c_str())).trimEnd());
        ASSERT_EQ (lines.size(), 1) << args[0] << "\n" << run.output;
        EXPECT_TRUE (lines[0].startsWith ("jostrel-host: " + juce::String (args[0]) + ": cannot load the plug-in: ")) << run.output;
        EXPECT_TRUE (lines[0].contains (c.cause)) << args[0] << "\n" << run.output;
    }
}

const Unloadable unloadables[] = {
    { "needsALibraryThatIsNotInstalled", [] { return bundleOf (JOSTREL_TEST_NEEDS_ABSENT_LIBRARY); },
      "libjostrel-absent.so.1: cannot open shared object file" },
    { "noEntryPoint", [] { return bundleOf (JOSTREL_TEST_NO_ENTRY_LIBRARY); }, "has no VST 3 entry point (GetPluginFactory)" },
    { "noAudioEffectClass", [] { return bundleOf (JOSTREL_TEST_NO_EFFECT_LIBRARY); },
      "holds no VST 3 audio effect class; its factory lists \"Jostrel Panel\" (Component Controller Class)" },
    { "anEmptyFolder", [] { return folderWith ("Empty.vst3", {}); }, "Empty.vst3 is no VST 3 bundle: it has no Contents/x86_64-linux/Empty.so" },
    { "aLibraryNamedOtherwise", [] { return folderWith ("Named.vst3", { "Contents/x86_64-linux/Other.so" }); },
      "its library must be named after the bundle; there is Other.so" },
    { "aLibraryThatIsNoLibrary", [] { return folderWith ("Text.vst3", { "Contents/x86_64-linux/Text.so" }); },
      "the system cannot load" },
    { "aFolderNotNamedVst3", [] { return folderWith ("Plain", {}); }, "Plain is no VST 3 bundle: its name must end in .vst3" },
    { "nothingThere", [] { return hosttest::scratchDirectory().getChildFile ("Gone.vst3"); }, "no plug-in at" },
};

INSTANTIATE_TEST_SUITE_P (Bundles, HostBundleLoad, ::testing::ValuesIn (unloadables),
                          [] (const auto& testInfo) { return std::string (testInfo.param.label); });
} // namespace
