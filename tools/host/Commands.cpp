#include "Commands.h"

namespace jhost
{
namespace
{
using T = OptionType;
using Options = std::vector<OptionSpec>;

Options operator+ (Options a, const Options& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

// --state, --program, --param and --sample apply in the order given.
const Options setupOptions { { "plugin", T::text }, { "state", T::text }, { "program", T::text },
                             { "param", T::text },  { "sample", T::text }, { "settle", T::number } };

const Options renderSettings { { "rate", T::number },          { "block", T::integer },      { "random-blocks", T::flag },
                               { "seed", T::integer },         { "seconds", T::number },     { "tempo", T::number },
                               { "no-tempo", T::flag },        { "no-position", T::flag },   { "stopped", T::flag },
                               { "ppq", T::number },           { "input", T::text },         { "input-seconds", T::number },
                               { "note", T::text },            { "in-channels", T::integer }, { "out-channels", T::integer } };
} // namespace

const Command* findCommand (const juce::String& name)
{
    static const std::vector<Command> commands {
        { "info", runInfo, setupOptions + Options { { "no-midi-cc", T::flag } } },
        { "render", runRender,
          setupOptions + renderSettings
              + Options { { "automate", T::text }, { "out", T::text }, { "vst3-input-channels", T::integer } } },
        { "state", runState, setupOptions + Options { { "out", T::text }, { "plugin-out", T::text } } },
        { "lifecycle", runLifecycle,
          { { "plugin", T::text }, { "cycles", T::integer }, { "rates", T::text }, { "blocks", T::text },
            { "seconds", T::number }, { "input", T::text } } },
        { "validate", runValidate,
          { { "plugin", T::text }, { "checks", T::text }, { "seconds", T::number }, { "instances", T::integer } } },
        { "editor", runEditor,
          setupOptions + renderSettings
              + Options { { "scale", T::number }, { "size", T::text }, { "sizes", T::text }, { "cycles", T::integer },
                          { "out", T::text }, { "process", T::flag } } },
    };

    for (const auto& command : commands)
        if (name == command.name)
            return &command;
    return nullptr;
}
} // namespace jhost
