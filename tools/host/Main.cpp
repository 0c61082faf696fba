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

const char* const usage = R"(usage: jostrel-host <command> [options]

commands:
  info        class, buses and accepted layouts, latency, tail, every parameter, programs
  render      render audio through the plug-in and print peak, RMS, NaN, Inf, subnormal counts
  state       save, restore into a fresh instance, compare values and blobs
  lifecycle   create, prepare at changing rates and blocks, process, release, destroy, again
  validate    the validator sequences (rates, random, reprepare, threads, state, restore, instances)
  editor      open the editor in a window, let it paint, measure the message thread, read it back

common options (info, render, state, editor):
  --plugin PATH         the .vst3 bundle, for every command (default: the bundle of this build)
  --state FILE          restore a state (a host state, or the plug-in's own blob)
  --program P           a program by index or name (any case)
  --param ID=VALUE      repeatable; ID is the plug-in's id, the host name or #index; VALUE is
                        a number in plain units inside the range, with or without the unit
                        ("300", "2 kHz"); for choices and switches the full text of a choice in
                        any case ("High-pass", "on") or its step index; or @x, a normalised
                        value 0 .. 1 (@nan, @inf, @-inf are sent as they are)
  --sample FILE         name a sample in the plug-in's state, by its absolute path
  --settle SECONDS      run the message loop this long after the set-up (default: long enough
                        for a named sample to decode)
                        (--state, --program, --param and --sample apply in the order given)

render:
  --rate HZ (48000)  --block N (512)  --random-blocks [--seed N]  --seconds S (2)
  --tempo BPM (120)  --no-tempo  --no-position  --stopped  --ppq START
  --input silence | sine[:HZ[:DB]] | noise[:DB] | impulse[:SECONDS] | FILE (looped; a file at
                        another rate is resampled to --rate: setup.input_resampled)
  --input-seconds S     the input falls silent after S seconds (default: it never ends)
  --note NOTE[:VELOCITY[:START[:LENGTH]]]   repeatable, seconds
  --automate ID=VALUE@SECONDS   repeatable; sets a parameter (as --param) from the first block
                        that starts at or after that time
  --in-channels N (2)  --out-channels N (2)  --out FILE.wav (32-bit float)
  --vst3-input-channels N   call the plug-in's VST 3 IAudioProcessor directly, as a host does:
                        setBusArrangements for --in-channels and --out-channels, then N channels
                        on the input bus in every process call (channels past --in-channels
                        silent; Ardour 7.3 sends 2 on a mono track); --note is not sent

info:       --no-midi-cc (leave out the wrapper's MIDI CC parameters)
state:      --out FILE (host state)  --plugin-out FILE (the plug-in's own bytes)
lifecycle:  --cycles N (3)  --rates LIST  --blocks LIST  --seconds S (0.25)
validate:   --checks LIST (all)  --seconds S (1)  --instances N (16)
editor:     --scale S (1: the hosted window's scale factor)  --size WxH (the size the host
            window proposes; the view's size constraint answers)  --settle S (0.5, after each
            opening)  --seconds S (1, the message thread measured)  --out F.png (the window read
            back from X)  --sizes WxH,WxH,... (resize the window through these after each
            opening)  --cycles N (1, open and close N times)  --process (render on an audio
            thread in real time meanwhile, with the render options; --input noise by default)
            Needs an X display with room for the window at the top left.

The whole command line is checked before the bundle loads: a mistake is one line on stderr and
exit code 2, with nothing rendered or written. render reports output.silent (and, when the
plug-in's state tells, output.silent_reason).
Output is one "key: value" line per fact; exit code 0 pass, 1 fail, 2 usage, 3 load failure.
)";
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

    if (arguments.contains ("--help") || arguments.contains ("-h"))
    {
        std::fputs (usage, stdout);
        return jhost::exitOk;
    }

    const auto* command = jhost::findCommand (arguments[0]);
    if (command == nullptr)
    {
        if (arguments.isEmpty())
            std::fputs (usage, stderr);
        else
            jhost::complain ("unknown command \"" + arguments[0] + "\" (info, render, state, lifecycle, validate, editor; --help)");
        return jhost::exitUsage;
    }

    // The whole line is checked before anything loads.
    jhost::CommandLine args;
    juce::String error;
    arguments.remove (0);
    if (! args.parse (arguments, command->options, error))
    {
        jhost::complain (juce::String (command->name) + ": " + error);
        return jhost::exitUsage;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    return command->run (args);
}
