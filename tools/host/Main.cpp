// jostrel-host: a console VST 3 host for the tests and for people who want to hear a render.
#include "Commands.h"
#include "Report.h"

#include <juce_events/juce_events.h>

#include <X11/Xlib.h>

#include <csignal>
#include <cstdio>

namespace
{
// Without a window manager (Xvfb) harmless errors such as BadAtom arrive; Xlib's default
// handler would end the process.
int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}

} // namespace

int main (int argc, char* argv[])
{
    // As in a host, a write to a closed pipe or socket fails instead of ending the process: JUCE
    // wakes a message loop by writing to a socket pair, which a plug-in's thread can still do while
    // the module shuts its loop down.
    std::signal (SIGPIPE, SIG_IGN);
    XInitThreads();
    XSetErrorHandler (ignoreXError);
    std::setvbuf (stdout, nullptr, _IOLBF, 0);

    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String (juce::CharPointer_UTF8 (argv[i])));

    const auto* command = jhost::findCommand (arguments[0]);
    if (arguments.contains ("--help") || arguments.contains ("-h"))
    {
        std::fputs (jhost::usageText (command).toRawUTF8(), stdout);
        return jhost::exitOk;
    }

    if (command == nullptr)
    {
        if (arguments.isEmpty())
            std::fputs (jhost::usageText().toRawUTF8(), stderr);
        else
            jhost::complain ("unknown command \"" + arguments[0] + "\" (info, render, state, lifecycle, validate, editor; --help)");
        return jhost::exitUsage;
    }

    // The whole line is checked before anything loads.
    jhost::commandName() = command->name;
    jhost::CommandLine args;
    juce::String error;
    arguments.remove (0);
    if (! args.parse (arguments, command->options, command->rules, error))
    {
        jhost::complain (error);
        return jhost::exitUsage;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    return command->run (args);
}
