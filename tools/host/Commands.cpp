/*
 * Holds the table of commands from which both the parsing and the help text are made. Small
 * builder functions give the option and rule lists that commands share, and makeCommands joins
 * them with each command's own options, its run function and its notes. The table is built on
 * first use and kept, so findCommand can hand out pointers into it and usageText can recognise a
 * command by its address. The help reads ranges, defaults and rules from the same specs the parser
 * checks, so a limit changed in a builder changes in both.
 */
#include "Commands.h"

#include "Signals.h"

namespace jhost
{
namespace
{
using Options = std::vector<OptionSpec>;
using Rules = std::vector<OptionRule>;

// The left list is taken by value and extended, so a chain of sums keeps its order. That order is
// also the one in which the help lists the options.
Options operator+ (Options a, const Options& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

Rules operator+ (Rules a, const Rules& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

OptionSpec pluginOption()
{
    // Marked as a folder that is read whole, so no output may lie anywhere inside the bundle. The
    // default bundle is guarded in the same way.
    return text ("plugin", "PATH", "the .vst3 bundle")
        .byDefault (JOSTREL_HOST_DEFAULT_BUNDLE)
        .readsFile (true);
}

OptionSpec stateOption (const char* help)
{
    // Takes one mention as it stands; setupOptions makes its own copy repeatable.
    return text ("state", "FILE", help).readsFile();
}

/** --input: the form of a signal the tool makes is checked with the command line, a file is read. */
OptionSpec inputOption (const juce::String& help, const char* fallback)
{
    // The default passes through fileOf as well when outputs are checked. The help is set
    // afterwards because text takes a plain C string, while this one is put together at run time.
    auto spec = text ("input", "SIGNAL", "").byDefault (fallback).checkedBy (InputSignal::checkForm).readsFile (false, InputSignal::fileOf);
    spec.help = help;
    return spec;
}

juce::String signalHelp()
{
    using S = InputSignal;
    // The limits and defaults come from InputSignal's constants, so the help follows when those
    // change.
    const auto levels = juce::String ((int) S::lowestDb) + " .. " + juce::String ((int) S::highestDb);
    return "silence; sine[:HZ[:DB]], HZ above 0 and below half the rate (default " + juce::String ((int) S::sineHz) + "), DB "
           + levels + " dB of full scale (default " + juce::String ((int) S::sineDb) + "); noise[:DB], DB " + levels + " (default "
           + juce::String ((int) S::noiseDb) + "); impulse[:SECONDS], one impulse at "
           + "the start and then every SECONDS, 0 .. " + juce::String ((int) S::longestInterval)
           + " (default 0: only the first); or an audio file (looped; a file at another rate is resampled: "
           + "setup.input_resampled)";
}

// --state, --program, --param and --sample apply in the order given.
Options setupOptions()
{
    // All but --plugin repeat, so a set-up can restore a state, change a parameter and then
    // restore another. The parser keeps the mentions in one list across options, and that is what
    // makes their order available.
    return {
        pluginOption(),
        stateOption ("restore a state: a host state (state --out) or the plug-in's own blob (state --plugin-out); "
                     "a file of neither form is refused, a state the plug-in does not restore fails")
            .repeatable(),
        text ("program", "P", "a program by index or name (any case)").repeatable(),
        text ("param", "ID=VALUE",
              "ID is the plug-in's id, the host name or #index (info lists them); VALUE is a number in plain units inside "
              "the range, with or without the unit (\"300\", \"2 kHz\"); for choices and switches the full text of a choice "
              "in any case (\"High-pass\", \"on\") or its step index; or @x, a normalised value 0 .. 1 (@nan, @inf, @-inf "
              "are sent as they are, as a faulty host sends them)")
            .repeatable(),
        text ("sample", "FILE", "name a sample in the plug-in's state, by its absolute path").repeatable().readsFile(),
    };
}

OptionSpec settleOption()
{
    // Has no byDefault, since the default depends on the sample. getDouble gives 0 when the option
    // is absent, so only has tells that apart from --settle 0.
    return number ("settle", "SECONDS",
                   "run the message loop this long after the set-up (default: long enough for a named sample to decode: "
                   "0.25 s and 1 s more for every 250 s of audio, at most 10 s)")
        .between (0.0, 600.0);
}

// How the audio is rendered: render, and editor --process.
Options renderSettings (const char* defaultInput)
{
    // The default input is a parameter because the commands differ: render starts from silence,
    // while the editor uses noise, as its rendering must sound. --input-seconds has no default
    // value, so its absence has to be asked for with has. The top of the seed's range is the
    // largest int, which is also the most parseInteger takes.
    return {
        whole ("rate", "HZ", "the sample rate").between (1000, 768000).byDefault ("48000"),
        whole ("block", "N", "the block size; with --random-blocks the largest").between (1, 65536).byDefault ("512"),
        flag ("random-blocks", "blocks of random sizes from 0 to --block, an empty and a one-sample block first"),
        whole ("seed", "N", "the seed of --random-blocks' sizes").between (0, 2147483647).byDefault ("1"),
        number ("tempo", "BPM", "the host's tempo").between (1.0, 999.0).byDefault ("120"),
        flag ("no-tempo", "the play head gives a position without a tempo"),
        flag ("no-position", "the play head gives no position at all"),
        flag ("stopped", "the transport is stopped"),
        number ("ppq", "START", "the song position at the start, in quarter notes").byDefault ("0"),
        inputOption (signalHelp(), defaultInput),
        number ("input-seconds", "S", "the input falls silent after S seconds (default: it never ends)").between (0.0, 3600.0),
        text ("note", "NOTE[:VELOCITY[:START[:LENGTH]]]",
              "a MIDI note on channel 1: NOTE 0 .. 127; VELOCITY 1 .. 127 (default 100); START in seconds 0 .. 3600 (default 0; "
              "render refuses a note at or after its end); LENGTH in seconds 0 .. 3600 (default 0.5)")
            .repeatable(),
        whole ("in-channels", "N", "input channels (0: the input bus disabled)").between (0, 8).byDefault ("2"),
        whole ("out-channels", "N", "output channels").between (1, 8).byDefault ("2"),
    };
}

Rules renderRules()
{
    // The rules look at what is typed, not at defaults. The default tempo of 120 therefore does
    // not clash with --no-tempo, and --input-seconds needs an --input on the command line even
    // where the command has a default signal.
    return {
        onlyWith ("seed", "random-blocks", "it seeds the random block sizes"),
        notWith ("tempo", "no-tempo", "the play head gives no tempo"),
        notWith ("tempo", "no-position", "the play head gives no position, so no tempo"),
        notWith ("no-tempo", "no-position", "the play head gives no position at all"),
        notWith ("stopped", "no-position", "the play head gives no transport"),
        notWith ("ppq", "no-position", "the play head gives no position"),
        onlyWith ("input-seconds", "input", "it ends the --input"),
    };
}

/** Every render setting of the editor means something only while it renders. */
Rules onlyWhileProcessing()
{
    // Built from the names in renderSettings, so a setting added there gets its rule without a
    // change here. The empty default input has no effect, as only the names are used. The raw
    // pointer is good for the call, and the rule keeps its own copy of the text.
    Rules rules;
    for (const auto& option : renderSettings (""))
        rules.push_back (onlyWith (option.name.toRawUTF8(), "process", "the editor renders only with --process"));
    return rules;
}

std::vector<Command> makeCommands()
{
    // Each entry gives, in order, the name, the summary, the function that runs it, the options,
    // the rules and the closing notes.
    std::vector<Command> commands;
    commands.push_back ({ "info", "name, vendor, version, buses and accepted layouts, latency, tail, every parameter, programs", runInfo,
                          setupOptions() + Options { settleOption(),
                                                     flag ("no-midi-cc", "leave out the wrapper's MIDI CC stand-ins") },
                          {}, "" });

    // --vst3-input-channels has no default on purpose: leaving it out selects JUCE's own calls,
    // which no channel count could express. --automate is plain text to the parser, which checks
    // only that it is not blank.
    commands.push_back (
        { "render", "render audio through the plug-in and report peak, RMS and NaN, Inf and subnormal counts", runRender,
          setupOptions() + Options { settleOption() } + renderSettings ("silence")
              + Options {
                  number ("seconds", "S", "how much to render").between (0.0, 3600.0).byDefault ("2"),
                  text ("automate", "ID=VALUE@SECONDS",
                        "set a parameter (as --param) from the first block that starts at or after that time; SECONDS from "
                        "0 to before the end of --seconds")
                      .repeatable(),
                  output ("out", ".wav", "write the output (32-bit float WAV)"),
                  whole ("vst3-input-channels", "N",
                         "call the plug-in's VST 3 IAudioProcessor directly, as a host does: setBusArrangements for "
                         "--in-channels and --out-channels, then N channels on the input bus in every process call "
                         "(channels past --in-channels silent; Ardour 7.3 sends 2 on a mono track); by default JUCE's "
                         "host makes the calls, with --in-channels channels")
                      .between (1, 8),
              },
          renderRules(),
          "render reports output.silent (nothing above -120 dBFS) and, when the plug-in's state tells, "
          "output.silent_reason; silence alone does not fail a render." });

    // Both outputs take any file name, as their extension is empty. They may not name the same
    // file: --out a --plugin-out a is refused before anything runs.
    commands.push_back ({ "state", "save after the set-up, restore into a fresh instance, compare every value and the blobs",
                          runState,
                          setupOptions() + Options { settleOption(),
                                                     output ("out", "", "write the host state"),
                                                     output ("plugin-out", "", "write the plug-in's own blob") },
                          {}, "" });

    // The two LIST options are text, and the parser does not split them: get returns the whole
    // list, such as 44100,48000,96000. --state does not repeat here, so a second one is refused as
    // given twice.
    commands.push_back (
        { "lifecycle", "create, prepare at changing rates and blocks, process, release, destroy, again", runLifecycle,
          Options {
              pluginOption(),
              stateOption ("restore this state into every instance first (as --state of render)"),
              whole ("cycles", "N", "instances created one after another").between (1, 1000).byDefault ("3"),
              text ("rates", "LIST", "sample rates, whole numbers 1000 .. 768000").byDefault ("44100,48000,96000"),
              text ("blocks", "LIST", "block sizes, whole numbers 1 .. 65536").byDefault ("64,512,1024"),
              number ("seconds", "S", "each render's length").between (0.0, 60.0).byDefault ("0.25"),
              inputOption ("the input, as render's: " + signalHelp() + "; a file is resampled to each rate", "noise"),
          },
          {},
          "Each render walks on to the next program, with a sample named (a generated one when the state names none), "
          "notes and the input: every render must be clean and sound." });

    // --seconds uses above rather than between: 0 is refused, and the help prints the range as
    // "above 0 and at most 600".
    commands.push_back (
        { "validate", "the validator sequences: rates, random, reprepare, threads, state, restore, instances", runValidate,
          Options {
              pluginOption(),
              stateOption ("restore this state into every instance first (as --state of render)"),
              text ("checks", "LIST", "the checks to run: rates, random, reprepare, threads, state, restore, instances or all")
                  .byDefault ("all"),
              number ("seconds", "S", "each render's length").above (0.0, 600.0).byDefault ("1"),
              whole ("instances", "N", "instances of the instances check").between (1, 256).byDefault ("16"),
          },
          {},
          "Every render has a sample named, notes and input: each must be clean and sound, or its check fails with its "
          "name." });

    // Has a --settle of its own, with a fixed default and applied after each opening. Adding
    // settleOption as well would give two specs of one name, of which the parser finds only the
    // first. renderRules comes before onlyWhileProcessing, and the first broken rule is the one
    // reported: --seed 3 alone is told that it needs --random-blocks, not --process.
    commands.push_back (
        { "editor", "open the editor in a window, let it paint, measure the message thread, read the window back", runEditor,
          setupOptions()
              + Options {
                  number ("settle", "S", "run the message loop this long after each opening").between (0.0, 600.0).byDefault ("0.5"),
                  number ("scale", "S", "the hosted window's scale factor").above (0.0, 4.0).byDefault ("1"),
                  text ("size", "WxH", "the size the host window proposes (the view's size constraint answers); W and H "
                                       "whole numbers 1 .. 16384"),
                  text ("sizes", "WxH,WxH,...", "resize the window through these after each opening; each as --size"),
                  whole ("cycles", "N", "open and close the editor N times").between (1, 1000).byDefault ("1"),
                  number ("seconds", "S", "how long the message thread is measured").between (0.0, 600.0).byDefault ("1"),
                  output ("out", ".png", "write the window as read back from X (the last opening)"),
                  flag ("process", "render on an audio thread in real time meanwhile, with the options below; it must sound"),
              }
              + renderSettings ("noise"),
          renderRules() + onlyWhileProcessing(),
          "The options from --rate on mean something only with --process. Needs an X display with room for the window "
          "at the top left." });
    return commands;
}

const std::vector<Command>& commands()
{
    // Built once, on the first call. The vector must not change afterwards, because findCommand
    // returns pointers to its elements.
    static const auto all = makeCommands();
    return all;
}

/** Words of text in lines of at most width characters, each after indent. */
juce::String wrapped (const juce::String& text, int indent, int width)
{
    // Fills each line with as many words as fit: at width 10, "alpha beta gamma" breaks after
    // beta, which ends exactly at 10. The first line gets no indent, since the caller has already
    // written up to that column. The indent does not count towards width, and a word longer than
    // width is left whole on a line of its own.
    juce::String result, line;
    for (const auto& word : juce::StringArray::fromTokens (text, " ", ""))
    {
        if (line.isNotEmpty() && line.length() + 1 + word.length() > width)
        {
            result << line << "\n" << juce::String::repeatedString (" ", indent);
            line.clear();
        }
        line << (line.isEmpty() ? "" : " ") << word;
    }
    return result + line;
}

juce::String optionHelp (const Command& command, const OptionSpec& o)
{
    // Exclusions are gathered apart so that they end up in one note. For --tempo the result is "1
    // .. 999; default 120; not with --no-tempo or --no-position".
    juce::StringArray notes, without;
    if (o.hasRange())
        notes.add (o.rangeText());
    if (o.fallback.isNotEmpty())
        notes.add ("default " + o.fallback);
    if (o.repeats)
        notes.add ("repeatable");
    // A rule shows only under the option it starts from, so --no-tempo does not mention --tempo.
    // Rules about process are left out, as they would repeat under each render setting of the
    // editor; that command's notes say it once.
    for (const auto& rule : command.rules)
        if (rule.option == o.name && rule.other != "process")
            (rule.needsOther ? notes : without).add ((rule.needsOther ? "only with --" : "--") + rule.other);
    if (! without.isEmpty())
        notes.add ("not with " + without.joinIntoString (" or "));
    return notes.isEmpty() ? o.help : o.help + " (" + notes.joinIntoString ("; ") + ")";
}

juce::String commandText (const Command& command)
{
    constexpr int column = 28, width = 100;
    juce::String text;
    text << command.name << ": " << command.summary << "\n";
    for (const auto& o : command.options)
    {
        auto head = "  --" + o.name + (o.value.isNotEmpty() ? " " + o.value : juce::String());
        // Keeps at least two spaces between an option and its help. "  --rate HZ" has 11
        // characters and is padded to 28; a head of more than 26 gets a line to itself, and the
        // help starts at column 28 on the next.
        head = head.length() + 2 > column ? head + "\n" + juce::String::repeatedString (" ", column)
                                          : head.paddedRight (' ', column);
        text << head << wrapped (optionHelp (command, o), column, width - column) << "\n";
    }
    if (juce::String (command.notes).isNotEmpty())
        text << "  " << wrapped (command.notes, 2, width - 2) << "\n";
    return text;
}
} // namespace

const Command* findCommand (const juce::String& name)
{
    // The name must match exactly, case included; null means there is no such command.
    for (const auto& command : commands())
        if (name == command.name)
            return &command;
    return nullptr;
}

// With null it prints the list of commands and then the options of each; with a command, that
// one's options alone. The opening usage line and the closing text on order and exit codes are
// printed either way.
juce::String usageText (const Command* only)
{
    juce::String text ("usage: jostrel-host <command> [options]   (jostrel-host <command> --help: that command only)\n\n");
    if (only == nullptr)
    {
        text << "commands:\n";
        for (const auto& command : commands())
            text << "  " << juce::String (command.name).paddedRight (' ', 12) << command.summary << "\n";
        text << "\n";
    }
    for (const auto& command : commands())
        if (only == nullptr || only == &command)
            text << commandText (command) << "\n";

    text << wrapped ("--state, --program, --param and --sample apply in the order given. An option that takes one value is "
                     "given once. The whole command line is checked before the bundle loads: a mistake (an unknown option, a "
                     "value out of range, a file that is not what it should be, an output that cannot be written) is one line "
                     "on stderr and exit code 2, with nothing rendered or written.",
                     0, 100)
         << "\n"
         << "Output is one \"key: value\" line per fact; exit code 0 pass, 1 fail, 2 usage, 3 load failure.\n";
    return text;
}
} // namespace jhost
