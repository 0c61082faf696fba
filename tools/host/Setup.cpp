#include "Setup.h"

#include "Report.h"

namespace jhost
{
juce::File bundleFrom (const CommandLine& args)
{
    const auto path = args.get ("plugin", JOSTREL_HOST_DEFAULT_BUNDLE);
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

std::unique_ptr<HostedPlugin> loadPlugin (const CommandLine& args, double sampleRate, int blockSize)
{
    juce::String error;
    auto plugin = HostedPlugin::load (bundleFrom (args), sampleRate, blockSize, error);
    if (plugin == nullptr)
        complain ("cannot load the plug-in: " + error);
    return plugin;
}

bool renderSettingsFrom (const CommandLine& args, RenderSettings& s)
{
    s.sampleRate = args.getDouble ("rate", s.sampleRate);
    s.blockSize = args.getInt ("block", s.blockSize);
    s.randomBlocks = args.has ("random-blocks");
    s.seed = args.getInt ("seed", (int) s.seed);
    s.seconds = args.getDouble ("seconds", s.seconds);
    s.bpm = args.getDouble ("tempo", s.bpm);
    s.tempo = ! args.has ("no-tempo");
    s.position = ! args.has ("no-position");
    s.playing = ! args.has ("stopped");
    s.startPpq = args.getDouble ("ppq", s.startPpq);
    s.inputChannels = args.getInt ("in-channels", s.inputChannels);
    s.outputChannels = args.getInt ("out-channels", s.outputChannels);
    s.inputSeconds = args.getDouble ("input-seconds", s.inputSeconds);
    s.processInputChannels = args.getInt ("vst3-input-channels", s.processInputChannels);

    if (! (s.sampleRate >= 1000.0 && s.sampleRate <= 768000.0))
        return fail ("--rate must be 1000 .. 768000");
    if (s.blockSize < 1 || s.blockSize > 65536)
        return fail ("--block must be 1 .. 65536");
    if (! (s.seconds >= 0.0 && s.seconds <= 3600.0))
        return fail ("--seconds must be 0 .. 3600");
    if (! (s.bpm >= 1.0 && s.bpm <= 999.0))
        return fail ("--tempo must be 1 .. 999");
    if (args.has ("input-seconds") && ! (s.inputSeconds >= 0.0 && s.inputSeconds <= 3600.0))
        return fail ("--input-seconds must be 0 .. 3600");
    if (s.inputChannels < 0 || s.inputChannels > 8 || s.outputChannels < 1 || s.outputChannels > 8)
        return fail ("--in-channels must be 0 .. 8, --out-channels 1 .. 8");
    if (args.has ("vst3-input-channels") && (s.processInputChannels < 1 || s.processInputChannels > 8))
        return fail ("--vst3-input-channels must be 1 .. 8");
    return true;
}

bool notesFrom (const CommandLine& args, std::vector<Note>& notes)
{
    for (const auto& text : args.getAll ("note"))
    {
        Note note;
        juce::String error;
        if (! Note::parse (text, note, error))
            return fail ("--note " + error);
        notes.push_back (note);
    }
    return true;
}

bool outputFileFrom (const CommandLine& args, const juce::String& option, juce::File& file)
{
    file = juce::File();
    if (! args.has (option))
        return true;
    file = juce::File::getCurrentWorkingDirectory().getChildFile (args.get (option));
    if (file.isDirectory())
        return fail ("--" + option + " names a folder: " + file.getFullPathName());
    if (! file.getParentDirectory().isDirectory())
        return fail ("--" + option + ": no folder " + file.getParentDirectory().getFullPathName());
    return true;
}
} // namespace jhost
