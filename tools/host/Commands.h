#pragma once

#include "CommandLine.h"

namespace jhost
{
/** Exit codes of every command. */
enum ExitCode
{
    exitOk = 0,
    exitFailed = 1,     // a check failed or the output is not clean
    exitUsage = 2,      // bad command line
    exitLoadFailed = 3  // the bundle did not load
};

int runInfo (const CommandLine& args);
int runRender (const CommandLine& args);
int runState (const CommandLine& args);
int runLifecycle (const CommandLine& args);
int runValidate (const CommandLine& args);
int runEditor (const CommandLine& args);

/** A command, every option it takes and the rules between them: the parser reads them and
    --help prints them. */
struct Command
{
    const char* name;
    const char* summary;
    int (*run) (const CommandLine&);
    std::vector<OptionSpec> options;
    std::vector<OptionRule> rules;
    const char* notes; // printed under the options by --help; may be empty
};

/** The command of that name, or null. */
const Command* findCommand (const juce::String& name);

/** --help: every command with its options, or only the one given. */
juce::String usageText (const Command* only = nullptr);
} // namespace jhost
