#pragma once

// Runs the jostrel-host tool on the built bundle, as a child process, and reads its
// "key: value" lines. Host-level tests of every part use it.

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <map>
#include <string>
#include <vector>

namespace hosttest
{
/** One run of jostrel-host. */
struct HostRun
{
    int exitCode = -1;
    bool timedOut = false;
    std::string output;                                       // stdout and stderr as printed
    std::vector<std::pair<std::string, std::string>> lines;   // every key: value line, in order
    std::map<std::string, std::string> facts;                 // key -> last value

    bool has (const std::string& key) const { return facts.count (key) != 0; }
    /** The value of key, or "" when the tool printed none. */
    std::string get (const std::string& key) const;
    /** The value of key as a number; NaN when missing or not a number. */
    double number (const std::string& key) const;
    /** Every value printed for key, in order (keys that repeat, such as setup.param). */
    std::vector<std::string> all (const std::string& key) const;
    /** Every key that starts with prefix. */
    std::vector<std::string> keysStartingWith (const std::string& prefix) const;

    /** exit code 0 and the tool's "result" (when it printed one) is "pass". */
    bool passed() const { return exitCode == 0 && ! timedOut && (! has ("result") || get ("result") == "pass"); }
};

/** Runs jostrel-host with args (the command first). --plugin is the built bundle unless args
    name one. The child runs with HOME and XDG_DOCUMENTS_DIR in a temporary directory. */
HostRun runHost (const std::vector<std::string>& args, int timeoutSeconds = 600);

/** Runs a program (the command's first word, a path) as a child process, as runHost does: stdin
    from /dev/null, stdout and stderr read together, killed with what it started at the deadline. */
HostRun runProcess (const std::vector<std::string>& command, int timeoutSeconds = 600);

/** The argv of a command for exec: pointers into args, which must outlive it, then a null. */
std::vector<char*> argvOf (std::vector<std::string>& args);

/** Sets an environment variable (unsets it for a null value), as the children a test starts
    inherit it, and puts it back as it was when it goes. */
class ScopedEnvironment
{
public:
    ScopedEnvironment (const char* name, const char* value);
    ~ScopedEnvironment();

private:
    std::string name, saved;
    bool wasSet = false;

    ScopedEnvironment (const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator= (const ScopedEnvironment&) = delete;
};

/** The bundle and the tool that the build made. */
juce::File builtBundle();
juce::File hostTool();

/** The plug-in that fails on purpose (tests/host/faulty), as the build made it. */
juce::File faultyBundle();

/** Writes a state of the faulty plug-in as its own blob (what AudioProcessor::copyXmlToBinary
    makes of <PARAMS fault=".." at=".."><PARAM id="gain" value=".."/><PARAM id="mode" value="0"/>
    </PARAMS>), for --state. The faults: "nan", "inf", "subnormal", "silent", "silentRate",
    "silentBlock", "silentInstance" (these three need at: a sample rate, a largest block, an
    instance's creation number from 1), "silentAfterReprepare", "noRestore". An empty fault, and
    at 0, leave the property out. The file, or an empty File when it cannot be written. */
juce::File writeFaultState (const juce::File& file, const std::string& fault, double at = 0, double gain = 0.5);

/** A directory for this test process's files, removed when the process ends. */
juce::File scratchDirectory();

/** Reads a WAV (or any basic format) written by the tool; empty buffer when it cannot. */
juce::AudioBuffer<float> readAudio (const juce::File& file, double* sampleRate = nullptr);

/** The plug-in's own blob around XML text: "VC2!", the text's length, the text, a zero byte. */
juce::MemoryBlock pluginBlob (const juce::String& xmlText);

/** Writes audio as a WAV file of bitsPerSample (32: float), replacing the file; false when it cannot. */
bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate, int bitsPerSample);

/** A mono sine of 0.5 peak, starting at phase 0. */
juce::AudioBuffer<float> sineTone (double sampleRate, double hz, int samples);

/** Writes a mono sine of 0.5 peak and seconds (to the nearest sample) as a WAV of bitsPerSample;
    the file, or an empty File when it cannot. */
juce::File writeSineWav (const juce::File& file, double sampleRate, double hz, double seconds, int bitsPerSample = 24);
} // namespace hosttest
