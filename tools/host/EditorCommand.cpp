// editor: opens the plug-in's editor as a host does, in a window at the top left of the screen,
// lets it paint, measures the message thread's CPU time, reads the window back from X and closes
// it again; optionally again and again while an audio thread renders in real time.
#include "Commands.h"
#include "OutputFile.h"
#include "Report.h"
#include "Setup.h"
#include "SetupSteps.h"
#include "WindowCapture.h"

#include <atomic>
#include <ctime>
#include <unordered_set>
#include <vector>

namespace jhost
{
namespace
{
double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
}

double wallSeconds()
{
    return juce::Time::getMillisecondCounterHiRes() * 0.001;
}

/** How many different colours the picture holds (a blank window has one). */
int distinctColours (const juce::Image& picture)
{
    std::unordered_set<juce::uint32> colours;
    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            colours.insert (pixels.getPixelColour (x, y).getARGB());
    return (int) colours.size();
}

/** Whether two pictures have the same size and pixels. */
bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds())
        return false;
    const juce::Image::BitmapData p (a, juce::Image::BitmapData::readOnly), q (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (p.getPixelColour (x, y) != q.getPixelColour (x, y))
                return false;
    return true;
}

bool parseSize (const juce::String& text, juce::Point<int>& size)
{
    const auto parts = juce::StringArray::fromTokens (text.toLowerCase(), "x", "");
    int w = 0, h = 0;
    if (parts.size() != 2 || ! parseInteger (parts[0], w) || ! parseInteger (parts[1], h) || w < 1 || h < 1 || w > 16384
        || h > 16384)
        return false;
    size = { w, h };
    return true;
}

/** Renders the instance on a thread of its own, paced to real time, until told to stop. */
class AudioThread : public juce::Thread
{
public:
    AudioThread (Renderer& rendererToRun, double sampleRate) : juce::Thread ("audio"), renderer (rendererToRun), rate (sampleRate) {}

    void run() override
    {
        const double start = wallSeconds();
        output = renderer.run ([this, start] (int) {
            if (finish.load() || threadShouldExit())
                return false;
            const double ahead = start + (double) renderer.samplesRendered() / rate - wallSeconds();
            if (ahead > 0.001)
                juce::Thread::sleep ((int) (ahead * 1000.0));
            return true;
        });
    }

    std::atomic<bool> finish { false };
    juce::AudioBuffer<float> output;

private:
    Renderer& renderer;
    const double rate;
};

struct EditorOptions
{
    double scale = 1.0, settleSeconds = 0.5, seconds = 1.0;
    int cycles = 1;
    bool hasSize = false;
    juce::Point<int> size;
    std::vector<juce::Point<int>> sweep; // sizes the window is resized through, each opening
};

/** The resident memory of this process in kB (VmRSS), 0 when it cannot be read. */
juce::int64 residentKilobytes()
{
    const auto lines = juce::StringArray::fromLines (juce::File ("/proc/self/status").loadFileAsString());
    for (const auto& line : lines)
        if (line.startsWith ("VmRSS:"))
            return line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue();
    return 0;
}

bool optionsFrom (const CommandLine& args, EditorOptions& o)
{
    // The ranges are the option table's, checked with the command line.
    o.scale = args.getDouble ("scale");
    o.settleSeconds = args.getDouble ("settle");
    o.seconds = args.getDouble ("seconds");
    o.cycles = args.getInt ("cycles");
    o.hasSize = args.has ("size");
    if (o.hasSize && ! parseSize (args.get ("size"), o.size))
        return fail ("--size takes WxH, each 1 .. 16384, got \"" + args.get ("size") + "\"");
    if (args.has ("sizes"))
        for (const auto& text : juce::StringArray::fromTokens (args.get ("sizes"), ",", ""))
        {
            juce::Point<int> size;
            if (! parseSize (text, size))
                return fail ("--sizes takes a list WxH,WxH,..., each 1 .. 16384, got \"" + args.get ("sizes") + "\"");
            o.sweep.push_back (size);
        }
    return true;
}
} // namespace

int runEditor (const CommandLine& args)
{
    EditorOptions options;
    RenderSettings settings;
    std::vector<Note> notes;
    SetupSteps setup;
    const auto outFile = args.outputFile ("out");
    if (! optionsFrom (args, options) || ! renderSettingsFrom (args, settings) || ! notesFrom (args, notes)
        || ! setup.read (args))
        return exitUsage;
    const bool process = args.has ("process");

    InputSignal input;
    juce::String error;
    if (! input.parse (args.get ("input"), settings.sampleRate, error))
    {
        complain (error);
        return exitUsage;
    }

    auto plugin = loadPlugin (args, settings.sampleRate, settings.blockSize);
    if (plugin == nullptr)
        return exitLoadFailed;
    if (! setup.resolve (*plugin))
        return exitUsage;
    if (! setup.apply (*plugin))
    {
        report ("result", "fail");
        return exitFailed;
    }
    pumpMessages ((int) (SetupSteps::sampleWait (*plugin) * 1000.0));
    auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    if (display == nullptr)
    {
        complain ("no display to open the editor on");
        return exitFailed;
    }

    auto& processor = plugin->processor();
    if (! processor.hasEditor())
    {
        complain ("the plug-in has no editor");
        return exitFailed;
    }

    // The audio runs through every cycle, with room to spare for opening and closing windows.
    settings.seconds = options.cycles * (options.settleSeconds + options.seconds + 1.0) + 2.0;
    Renderer renderer (processor, settings, input, notes);
    AudioThread audio (renderer, settings.sampleRate);
    if (process)
    {
        renderer.prepare();
        audio.startThread (juce::Thread::Priority::high);
    }

    int width = 0, height = 0;
    double cpuPercent = 0.0;
    juce::Image picture;
    bool opened = true;
    for (int cycle = 0; cycle < options.cycles && opened; ++cycle)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        if (editor == nullptr)
        {
            opened = false;
            break;
        }
        if (options.scale != 1.0)
            editor->setScaleFactor ((float) options.scale);
        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        const bool pictureWanted = cycle == options.cycles - 1 && outFile != juce::File();
        std::unique_ptr<WindowCapture> capture;
        if (pictureWanted)
            capture = std::make_unique<WindowCapture> (*editor);
        editor->setVisible (true);
        // The host window proposes the size; the view's size constraint answers it.
        if (options.hasSize)
            editor->setSize (options.size.x, options.size.y);
        pumpMessages ((int) (options.settleSeconds * 1000.0));
        // A drag-resize: each proposed size in turn, painted before the next.
        for (const auto size : options.sweep)
        {
            editor->setSize (size.x, size.y);
            pumpMessages (60);
        }

        const double cpu = threadCpuSeconds(), wall = wallSeconds();
        pumpMessages ((int) (options.seconds * 1000.0));
        const double elapsed = wallSeconds() - wall;
        cpuPercent = elapsed > 0.0 ? 100.0 * (threadCpuSeconds() - cpu) / elapsed : 0.0;

        width = editor->getWidth();
        height = editor->getHeight();
        if (pictureWanted)
        {
            // The plug-in paints its view on the run loop the host lends it, in its own time: a
            // busy machine may still show the empty or a half-painted window. Wait up to 5 s for
            // two reads 100 ms apart that show the same painted picture (a view that moves all the
            // time gives the last read).
            picture = capture->read();
            for (int wait = 0; wait < 50; ++wait)
            {
                pumpMessages (100);
                auto again = capture->read();
                const bool settled = again.isValid() && distinctColours (again) >= 2 && samePixels (again, picture);
                picture = std::move (again);
                if (settled)
                    break;
            }
        }

        capture.reset();
        editor->removeFromDesktop();
        editor.reset();
        pumpMessages (20);
    }

    juce::AudioBuffer<float> output;
    if (process)
    {
        audio.finish = true;
        audio.stopThread (10000);
        output = std::move (audio.output);
        output.setSize (output.getNumChannels(), (int) renderer.samplesRendered(), true);
        processor.releaseResources();
    }

    if (! opened)
    {
        complain ("the plug-in made no editor");
        return exitFailed;
    }

    report ("editor.cycles", options.cycles);
    report ("editor.scale", options.scale);
    report ("editor.width", width);
    report ("editor.height", height);
    report ("editor.display_hz", display->verticalFrequencyHz.value_or (0.0));
    report ("editor.message_cpu_percent", cpuPercent);
    report ("editor.resident_kb", residentKilobytes()); // after every window has closed
    report ("plugin.session_changes", plugin->sessionChangesTold());

    bool pass = true;
    if (outFile != juce::File())
    {
        if (! picture.isValid())
        {
            complain ("could not read the window back for " + outFile.getFullPathName());
            return exitFailed;
        }
        juce::PNGImageFormat png;
        if (! writeWhole (outFile, [&] (juce::OutputStream& stream) { return png.writeImageToStream (picture, stream); }, error))
        {
            complain (error);
            return exitFailed;
        }
        report ("editor.image", outFile.getFullPathName());
        report ("editor.image_width", picture.getWidth());
        report ("editor.image_height", picture.getHeight());
        report ("editor.image_colours", distinctColours (picture));
    }
    else
    {
        report ("editor.image", "none");
    }

    // What played meanwhile must sound: the views move with the audio.
    if (process)
    {
        report ("render.seconds", (double) renderer.samplesRendered() / settings.sampleRate);
        const auto stats = SampleStats::of (output);
        stats.report ("output");
        const bool silent = reportSilence (*plugin, stats, notes);
        pass = stats.clean() && ! silent;
    }

    report ("result", juce::String (pass ? "pass" : "fail"));
    return pass ? exitOk : exitFailed;
}
} // namespace jhost
