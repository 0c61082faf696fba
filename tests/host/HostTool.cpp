/*
 * Runs a program as a child process, gathers its output and exit status into a HostRun, and writes
 * and reads the state and audio files that tests hand to it. runHost completes the command line
 * and passes it to runProcess, which spawns, reads, reaps and then parses the text into lines and
 * facts. The children and the tests share one scratch directory, created on first use. Creating it
 * changes this process's own environment, so it has to happen before a spawn.
 */
#include "HostTool.h"

#include "../support/TemporaryFolder.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program. posix_spawn gets it below, so children see every
// setenv made in this process, those of ScopedEnvironment included.
extern char** environ;

namespace hosttest
{
namespace
{
struct Scratch
{
    Scratch()
    {
        // The plug-in must never see the real documents folder.
        const auto home = dir.getChildFile ("home");
        // Creates home as well, since createDirectory makes missing parents.
        home.getChildFile ("Documents").createDirectory();
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_DOCUMENTS_DIR", home.getChildFile ("Documents").getFullPathName().toRawUTF8(), 1);
    }

    // Must stay declared before dir: members are initialised in this order, and dir refers into
    // folder. The constructor body already uses dir.
    testsupport::TempFolder folder;
    const juce::File& dir = folder.get();
};

Scratch& scratch()
{
    // Built on the first call and kept until the process exits, so all runs share one directory.
    static Scratch s;
    return s;
}

// Needs run.output to be filled first. Splits at the first ": " only, so
// "setup.state_not_restored: gain: 0.2 -> 0.5" gives the value "gain: 0.2 -> 0.5".
void parseLines (HostRun& run)
{
    for (const auto& line : juce::StringArray::fromLines (juce::String (juce::CharPointer_UTF8 (run.output.c_str()))))
    {
        if (line.startsWith ("jostrel-host: "))
            continue; // a complaint on stderr
        const int colon = line.indexOf (": ");
        // Drops lines with no separator (-1) or an empty key (0), and prose, whose part before the
        // colon contains a blank.
        if (colon <= 0 || line.substring (0, colon).containsAnyOf (" \t"))
            continue;
        const auto key = line.substring (0, colon).toStdString();
        const auto value = line.substring (colon + 2).toStdString();
        run.lines.emplace_back (key, value);
        // A repeated key overwrites its earlier value here, while lines keeps both.
        run.facts[key] = value;
    }
}
} // namespace

std::string HostRun::get (const std::string& key) const
{
    const auto it = facts.find (key);
    return it != facts.end() ? it->second : std::string();
}

double HostRun::number (const std::string& key) const
{
    const auto it = facts.find (key);
    // An empty value needs its own test: strtod would stop at once on the terminator, and the
    // check below would accept it as 0.
    if (it == facts.end() || it->second.empty())
        return std::numeric_limits<double>::quiet_NaN();
    char* end = nullptr;
    const double v = std::strtod (it->second.c_str(), &end);
    // The whole value has to be numeric: "12.5" gives 12.5, but "12.5 dB" leaves end at the blank
    // and gives NaN.
    return end != nullptr && *end == '\0' ? v : std::numeric_limits<double>::quiet_NaN();
}

std::vector<std::string> HostRun::all (const std::string& key) const
{
    std::vector<std::string> values;
    for (const auto& [k, v] : lines)
        if (k == key)
            values.push_back (v);
    return values;
}

std::vector<std::string> HostRun::keysStartingWith (const std::string& prefix) const
{
    std::vector<std::string> keys;
    // facts is a sorted map, so the keys come out in alphabetical order, once each, not in the
    // order printed.
    for (const auto& [k, v] : facts)
        if (k.compare (0, prefix.size(), prefix) == 0)
            keys.push_back (k);
    return keys;
}

juce::File builtBundle() { return juce::File (JOSTREL_TEST_BUNDLE); }
juce::File hostTool() { return juce::File (JOSTREL_TEST_HOST_TOOL); }
juce::File faultyBundle() { return juce::File (JOSTREL_TEST_FAULTY_BUNDLE); }
juce::File scratchDirectory() { return scratch().dir; }

std::vector<char*> argvOf (std::vector<std::string>& args)
{
    std::vector<char*> argv;
    // The pointers go stale if args grows or one of its strings is changed afterwards.
    for (auto& a : args)
        argv.push_back (a.data());
    argv.push_back (nullptr);
    return argv;
}

ScopedEnvironment::ScopedEnvironment (const char* variable, const char* value) : name (variable)
{
    if (const auto* now = std::getenv (variable))
    {
        // Copied, because the setenv below may invalidate the pointer from getenv. wasSet tells a
        // variable set to "" from one that was not set.
        saved = now;
        wasSet = true;
    }
    if (value != nullptr)
        setenv (variable, value, 1);
    else
        unsetenv (variable);
}

ScopedEnvironment::~ScopedEnvironment()
{
    if (wasSet)
        setenv (name.c_str(), saved.c_str(), 1);
    else
        unsetenv (name.c_str());
}

HostRun runHost (const std::vector<std::string>& args, int timeoutSeconds)
{
    std::vector<std::string> command { hostTool().getFullPathName().toStdString() };
    bool namesPlugin = false;
    for (const auto& a : args)
    {
        command.push_back (a);
        // Accepts both "--plugin path" and "--plugin=path"; rfind from position 0 is a prefix
        // test.
        namesPlugin = namesPlugin || a == "--plugin" || a.rfind ("--plugin=", 0) == 0;
    }
    if (! namesPlugin)
    {
        command.push_back ("--plugin");
        command.push_back (builtBundle().getFullPathName().toStdString());
    }
    return runProcess (command, timeoutSeconds);
}

HostRun runProcess (const std::vector<std::string>& command, int timeoutSeconds)
{
    // Called for its side effect: HOME and XDG_DOCUMENTS_DIR must point into the scratch directory
    // before the child copies the environment.
    scratch();
    HostRun run;

    // posix_spawn rather than juce::ChildProcess, which reports a child killed by a signal
    // (a crash) as exit code 0.
    int pipeEnds[2];
    // On this early return, as on a failed spawn, exitCode keeps its initial -1, so passed() is
    // false and output holds the reason.
    if (pipe (pipeEnds) != 0)
    {
        run.output = "pipe failed";
        return run;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    // The child carries these out in the order added: the write end is duplicated onto stdout and
    // stderr before the original descriptor is closed.
    posix_spawn_file_actions_addclose (&actions, pipeEnds[0]);
    posix_spawn_file_actions_adddup2 (&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_adddup2 (&actions, pipeEnds[1], 2);
    posix_spawn_file_actions_addclose (&actions, pipeEnds[1]);
    posix_spawn_file_actions_addopen (&actions, 0, "/dev/null", O_RDONLY, 0);

    std::vector<std::string> args (command);
    auto argv = argvOf (args);

    // A group of its own, so that a child that hangs goes with whatever it started.
    posix_spawnattr_t attributes;
    posix_spawnattr_init (&attributes);
    posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group whose id is the child's pid, which is what lets kill (-pid) reach
    // the whole group.
    posix_spawnattr_setpgroup (&attributes, 0);

    pid_t pid = 0;
    const int spawned = posix_spawn (&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy (&actions);
    posix_spawnattr_destroy (&attributes);
    // The parent's copy of the write end has to go, or read would never report end of file.
    close (pipeEnds[1]);
    if (spawned != 0)
    {
        close (pipeEnds[0]);
        run.output = "could not start " + args[0];
        return run;
    }

    // Read until the child closes its output; a child that hangs is killed at the deadline.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (timeoutSeconds);
    juce::MemoryOutputStream collected;
    char buffer[8192];
    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
        {
            kill (-pid, SIGKILL);
            run.timedOut = true;
            break;
        }
        pollfd fd { pipeEnds[0], POLLIN, 0 };
        // Waits at most a second at a time, which also keeps the value within int. With 250 ms
        // left it waits 250; a wait that ends with nothing ready goes round to check the deadline
        // again.
        const int ready = poll (&fd, 1, (int) juce::jmin<long long> (left, 1000));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
            continue;
        const auto n = read (pipeEnds[0], buffer, sizeof (buffer));
        if (n < 0 && errno == EINTR)
            continue;
        // Zero is end of file: every process holding the write end, including any the child
        // started, has closed it.
        if (n <= 0)
            break;
        collected.write (buffer, (size_t) n);
    }
    close (pipeEnds[0]);

    int status = 0;
    // Reaps the child, killed or not, so that no zombie stays behind; a signal only restarts the
    // wait.
    while (waitpid (pid, &status, 0) < 0 && errno == EINTR) {}
    // Tested first, so a run killed at the deadline reports -1 and not 128 + 9 = 137. A crash by
    // SIGSEGV (11) reports 139.
    if (run.timedOut)
        run.exitCode = -1;
    else if (WIFEXITED (status))
        run.exitCode = WEXITSTATUS (status);
    else if (WIFSIGNALED (status))
        run.exitCode = 128 + WTERMSIG (status);

    run.output = collected.toString().toStdString();
    parseLines (run);
    return run;
}

juce::File writeFaultState (const juce::File& file, const std::string& fault, double at, double gain)
{
    juce::XmlElement state ("PARAMS");
    if (! fault.empty())
        state.setAttribute ("fault", juce::String (fault));
    if (at != 0.0)
        state.setAttribute ("at", at);
    for (const auto& [id, value] : { std::pair { "gain", gain }, std::pair { "mode", 0.0 } })
    {
        auto* param = state.createNewChildElement ("PARAM");
        param->setAttribute ("id", id);
        param->setAttribute ("value", value);
    }
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (state, blob);
    return file.replaceWithData (blob.getData(), blob.getSize()) ? file : juce::File();
}

juce::AudioBuffer<float> readAudio (const juce::File& file, double* sampleRate)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    juce::AudioBuffer<float> buffer;
    if (reader == nullptr)
        return buffer;

    // The buffer takes the file's own channel count and length. When no reader was made, the
    // function has already returned and *sampleRate is untouched.
    buffer.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
    if (sampleRate != nullptr)
        *sampleRate = reader->sampleRate;
    return buffer;
}

juce::MemoryBlock pluginBlob (const juce::String& xmlText)
{
    juce::MemoryOutputStream out;
    // writeInt is little-endian, so the bytes land in the file as 56 43 32 21, the characters
    // "VC2!".
    out.writeInt (0x21324356);
    // Counts UTF-8 bytes, not characters, and leaves out the closing zero. The text is not parsed,
    // so malformed XML can be wrapped too.
    out.writeInt ((int) xmlText.getNumBytesAsUTF8());
    out << xmlText;
    out.writeByte (0);
    return out.getMemoryBlock();
}

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate, int bitsPerSample)
{
    // An output stream on an existing file starts at its end, so without this the new WAV would be
    // appended to the old one.
    file.deleteFile();
    auto out = file.createOutputStream();
    if (out == nullptr)
        return false;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (out.get(), sampleRate, (unsigned int) audio.getNumChannels(), bitsPerSample, {}, 0));
    if (writer == nullptr)
        return false;
    // The writer owns the stream once it exists, so out must let go to avoid a double delete. When
    // creation failed, out still owns it.
    out.release();
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

juce::AudioBuffer<float> sineTone (double sampleRate, double hz, int samples)
{
    juce::AudioBuffer<float> tone (1, samples);
    // The phase is computed afresh from i in double, so no error builds up. At 48000 Hz and 1000
    // Hz, sample 12 is a quarter period in and reaches 0.5.
    for (int i = 0; i < samples; ++i)
        tone.setSample (0, i, 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * hz * i / sampleRate));
    return tone;
}

juce::File writeSineWav (const juce::File& file, double sampleRate, double hz, double seconds, int bitsPerSample)
{
    // Rounds, because a product that lands just below a whole number would lose a sample in a
    // plain cast.
    const auto tone = sineTone (sampleRate, hz, (int) std::lround (seconds * sampleRate));
    return writeWav (file, tone, sampleRate, bitsPerSample) ? file : juce::File();
}
} // namespace hosttest
