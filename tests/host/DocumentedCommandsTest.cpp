// The commands the documents give a user, exactly as they write them: the README's host-tool
// section and docs/benchmarks.md (but for the benchmarks that run for minutes). They run one after
// another in one shell, from the top of a scratch copy of the clone's layout whose build/ leads to
// this build's programs. Each must exit 0, every render must make sound, and nothing may be
// written outside build/.
#include "HostTool.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
/** One command of a document: its first line there and its text (continuation lines kept). */
struct DocumentedCommand
{
    int line = 0;
    std::string text;
};

int headingLevel (const juce::String& line) { return line.initialSectionContainingOnly ("#").length(); }

/** The commands of the code blocks (fenced, or indented by four spaces after a blank line) of a
    Markdown file: all of them, or those of the section whose heading is given, up to the next
    heading of its level or above. A line that ends in a backslash goes on in the next; blank
    lines and whole-line comments are left out. */
std::vector<DocumentedCommand> commandsOf (const juce::File& file, const juce::String& section)
{
    const auto lines = juce::StringArray::fromLines (file.loadFileAsString());
    std::vector<DocumentedCommand> commands;
    bool inSection = section.isEmpty(), fenced = false, indented = false, continues = false;

    for (int i = 0; i < lines.size(); ++i)
    {
        const auto& line = lines[i];
        const bool blank = line.trim().isEmpty();
        bool code = false;
        if (fenced)
        {
            fenced = ! line.trimStart().startsWith ("```");
            code = fenced;
        }
        else if (line.trimStart().startsWith ("```"))
        {
            fenced = true;
        }
        else if (line.startsWith ("    ") && (indented || i == 0 || lines[i - 1].trim().isEmpty()))
        {
            indented = code = true;
        }
        else if (! blank)
        {
            indented = false;
            if (headingLevel (line) > 0 && section.isNotEmpty())
                inSection = line.trimEnd() == section || (inSection && headingLevel (line) > headingLevel (section));
        }

        if (! code || ! inSection)
            continue;
        const auto text = line.trim();
        if (continues)
            commands.back().text += "\n" + line.toStdString();
        else if (! blank && ! text.startsWithChar ('#'))
            commands.push_back ({ i + 1, text.toStdString() });
        continues = text.endsWithChar ('\\') && ! commands.empty();
    }
    return commands;
}

juce::File sourceFile (const char* path) { return juce::File (JOSTREL_SOURCE_DIR).getChildFile (path); }

void linkInto (const juce::File& target, const juce::File& link)
{
    link.getParentDirectory().createDirectory();
    ASSERT_TRUE (target.exists()) << target.getFullPathName();
    ASSERT_TRUE (target.createSymbolicLink (link, true)) << link.getFullPathName();
}

/** Every file below a folder, by its path from there. */
std::set<std::string> filesBelow (const juce::File& folder)
{
    std::set<std::string> files;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles, juce::File::FollowSymlinks::no))
        files.insert (entry.getFile().getRelativePathFrom (folder).toStdString());
    return files;
}

/** The top of a clone as a user has it after ./scripts/install.sh, in a folder of its own: the
    build's programs and bundle linked where the build puts them, the scripts and test data copied. */
class ScratchClone
{
public:
    ScratchClone()
    {
        root.createDirectory();
        const juce::File build (JOSTREL_BUILD_DIR);
        const auto toolPath = hosttest::hostTool().getRelativePathFrom (build);
        const auto bundlePath = hosttest::builtBundle().getRelativePathFrom (build);
        linkInto (hosttest::hostTool(), root.getChildFile ("build").getChildFile (toolPath));
        linkInto (hosttest::builtBundle(), root.getChildFile ("build").getChildFile (bundlePath));
        for (const auto& bench : build.getChildFile ("tools/bench").findChildFiles (juce::File::findFiles, false, "jostrel_bench_*"))
            linkInto (bench, root.getChildFile ("build/tools/bench").getChildFile (bench.getFileName()));

        for (const char* folder : { "tools", "tests/data" })
            for (const auto& file : sourceFile (folder).findChildFiles (juce::File::findFiles, true, "*.sh;*.py;*.wav;*.mp3;*.txt"))
            {
                const auto copy = root.getChildFile (folder).getChildFile (file.getRelativePathFrom (sourceFile (folder)));
                copy.getParentDirectory().createDirectory();
                file.copyFileTo (copy);
                if (file.hasFileExtension ("sh;py"))
                    copy.setExecutePermission (true);
            }
        home.getChildFile ("Documents").createDirectory();
    }

    ~ScratchClone() { root.deleteRecursively(); }

    const juce::File root = hosttest::scratchDirectory().getNonexistentChildFile ("clone", "");
    const juce::File home = root.getChildFile ("home");
};

struct Document
{
    const char* name;
    const char* file;
    const char* section;
    // Commands that name one of these run for minutes; the benchmarks' own document says so.
    std::vector<std::string> tooLong;
};

void PrintTo (const Document& d, std::ostream* os) { *os << d.file; }

class DocumentedCommands : public ::testing::TestWithParam<Document>
{
};

TEST_P (DocumentedCommands, RunAsWrittenAndExitZero)
{
    const auto& document = GetParam();
    const auto file = sourceFile (document.file);
    std::vector<DocumentedCommand> commands;
    for (auto& command : commandsOf (file, document.section))
    {
        bool skipped = false;
        for (const auto& name : document.tooLong)
            skipped = skipped || command.text.find (name) != std::string::npos;
        if (! skipped)
            commands.push_back (std::move (command));
    }
    ASSERT_FALSE (commands.empty()) << "no commands found in " << document.file << " " << document.section;

    ScratchClone clone;
    const auto before = filesBelow (clone.root);

    // One shell for the whole document, as a user pastes it: a variable set by one command
    // reaches the next. Each command is followed by a line with its exit code.
    juce::String script;
    script << "cd " << clone.root.getFullPathName().quoted ('\'') << " || exit 99\n"
           << "export HOME=" << clone.home.getFullPathName().quoted ('\'') << "\n"
           << "export XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n";
    for (size_t i = 0; i < commands.size(); ++i)
        script << "echo '@@begin " << (int) i << "'\n"
               << juce::String (commands[i].text) << "\n"
               << "echo \"@@end " << (int) i << " $?\"\n";
    const auto scriptFile = hosttest::scratchDirectory().getNonexistentChildFile ("commands", ".sh");
    ASSERT_TRUE (scriptFile.replaceWithText (script, false, false, "\n"));

    const auto run = hosttest::runProcess ({ "/bin/bash", scriptFile.getFullPathName().toStdString() }, 1500);
    ASSERT_FALSE (run.timedOut) << run.output;

    const auto output = juce::StringArray::fromLines (juce::String (juce::CharPointer_UTF8 (run.output.c_str())));
    for (size_t i = 0; i < commands.size(); ++i)
    {
        const auto& c = commands[i];
        const int begin = output.indexOf ("@@begin " + juce::String ((int) i));
        int end = -1, exitCode = -1;
        for (int k = juce::jmax (0, begin); begin >= 0 && k < output.size() && end < 0; ++k)
            if (output[k].startsWith ("@@end " + juce::String ((int) i) + " "))
            {
                end = k;
                exitCode = output[k].fromLastOccurrenceOf (" ", false, false).getIntValue();
            }

        juce::StringArray printed;
        for (int k = begin + 1; begin >= 0 && k < (end >= 0 ? end : output.size()); ++k)
            printed.add (output[k]);
        const auto where = std::string (document.file) + ":" + std::to_string (c.line) + ": " + c.text + "\n"
                           + printed.joinIntoString ("\n").toStdString();

        ASSERT_GE (end, 0) << "the shell stopped in " << where;
        EXPECT_NE (exitCode, 127) << "no such command: " << where;
        EXPECT_EQ (exitCode, 0) << where;
        EXPECT_FALSE (printed.contains ("output.silent: 1")) << "a silent render: " << where;
    }

    std::vector<std::string> strays;
    for (const auto& path : filesBelow (clone.root))
        if (before.count (path) == 0 && path.rfind ("build/", 0) != 0 && path.rfind ("home/", 0) != 0)
            strays.push_back (path);
    EXPECT_TRUE (strays.empty()) << "written outside build/: " << ::testing::PrintToString (strays);
}

INSTANTIATE_TEST_SUITE_P (
    Documents, DocumentedCommands,
    ::testing::Values (Document { "Readme", "README.md", "## The host tool", {} },
                       Document { "Benchmarks", "docs/benchmarks.md", "",
                                  { "jostrel_bench_engine", "jostrel_bench_views", "editor-cpu.sh", "instructions.sh" } }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });
} // namespace
