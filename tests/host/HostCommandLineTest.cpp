// The host tool's command line as a new user types it: every mistake is one line on stderr and
// exit code 2 before anything renders or is written; a sample named by --sample and an input
// file at another rate work as the README says; a silent render says so, and why.
#include "HostTool.h"

#include "../support/AudioMeasures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include <unistd.h>

using hosttest::runHost;

namespace
{
// This builds the path and touches nothing on disk, so the same helper can name files a test is
// about to write, files that must be missing and outputs that must not appear.
juce::File scratchFile (const char* name) { return hosttest::scratchDirectory().getChildFile (name); }

// The absolute path as UTF-8 bytes. Being absolute, it names the same file whatever folder the
// tool is started in.
std::string pathOf (const juce::File& file) { return file.getFullPathName().toStdString(); }

/** A mono sine file, 0.5 peak, at the given rate. */
juce::File writeSine (const juce::File& file, double rate, double hz, double seconds)
{
    // EXPECT and not ASSERT: a fatal assertion of gtest returns without a value, which does not
    // compile in a function that returns the file. A failed write is recorded here and the caller
    // still gets the path.
    EXPECT_TRUE (hosttest::writeSineWav (file, rate, hz, seconds).existsAsFile());
    return file;
}

/** Files that a bad command line reads and names as an output too, each with the bytes it must
    keep: "{take}" a one-second sine, reached also as "{takelink}" (a link to it), "{takehard}" (a
    hard link), "{takedotdot}" (through "sub/..") and "{takelinkedfolder}" (through a link to its
    folder); "{takepng}" a file named .png; "{fakebundle}" a folder laid out as a bundle, and
    "{fakelibrary}" the library in it. */
struct KeptFiles
{
    // Builds the whole set in one go: first the real files, then the links to them, and last the
    // snapshot of their bytes. The checks are EXPECTs, so one that fails is reported in the test
    // that first asked for the set.
    KeptFiles()
    {
        const auto folder = scratchFile ("kept");
        // Creating "sub" creates "kept" above it too, so this has to come before take.wav is
        // written there. "sub" itself stays empty, but it must exist for the system to follow
        // "sub/../take.wav".
        folder.getChildFile ("sub").createDirectory();
        const auto take = writeSine (folder.getChildFile ("take.wav"), 48000.0, 220.0, 1.0);
        const auto link = folder.getChildFile ("take link.wav");
        // In JUCE the object is the target and the argument is the link to create. The true
        // replaces a link of that name left from before.
        EXPECT_TRUE (take.createSymbolicLink (link, true));
        const auto hard = folder.getChildFile ("take hard.wav");
        // A hard link is a second name for the same file, with no target to follow, so resolving
        // paths does not show that the two are one. The call fails when the name exists already,
        // so the scratch folder must not hold one from before. The leading :: is needed because
        // the local variable link hides the function.
        EXPECT_EQ (::link (take.getFullPathName().toRawUTF8(), hard.getFullPathName().toRawUTF8()), 0);
        const auto linkedFolder = scratchFile ("kept link");
        // This link stands beside "kept" and points at the folder, so the last part of the path
        // through it is still plain take.wav and the link is in the middle of the path.
        EXPECT_TRUE (folder.createSymbolicLink (linkedFolder, true));
        const auto png = folder.getChildFile ("take.png");
        // The content need not be a picture. The refusals that use this file are about its name,
        // and the test compares its bytes and does not decode them.
        EXPECT_TRUE (png.replaceWithText ("a picture that must stay"));
        const auto bundle = folder.getChildFile ("Fake.vst3");
        // The layout of a Linux VST 3 bundle, with the library named after the folder. It is plain
        // text and could not be loaded, so a line that names it has to be refused before the tool
        // gets as far as loading.
        const auto library = bundle.getChildFile ("Contents/x86_64-linux/Fake.so");
        library.getParentDirectory().createDirectory();
        EXPECT_TRUE (library.replaceWithText ("a library that must stay"));

        // Each row is the token, the path put in its place and the file whose bytes are compared.
        // The five {take...} rows share one holder, because writing through any of those names
        // would change take.wav. For {fakebundle} the path is a folder, so the library inside
        // stands for it. The path of {takedotdot} is joined as text, so that the ".." reaches the
        // tool as it would be typed.
        const std::tuple<const char*, std::string, juce::File> named[] = {
            { "{take}", pathOf (take), take },
            { "{takelink}", pathOf (link), take },
            { "{takehard}", pathOf (hard), take },
            { "{takedotdot}", pathOf (folder) + "/sub/../take.wav", take },
            { "{takelinkedfolder}", pathOf (linkedFolder) + "/take.wav", take },
            { "{takepng}", pathOf (png), png },
            { "{fakebundle}", pathOf (bundle), library },
            { "{fakelibrary}", pathOf (library), library },
        };
        for (const auto& [token, path, holder] : named)
        {
            // The entry goes in with an empty block, which the next line fills in place. By now
            // the files and links are complete, so the snapshot holds the bytes every later
            // comparison expects.
            files.push_back ({ token, path, holder, {} });
            EXPECT_TRUE (holder.loadFileAsData (files.back().bytes)) << path;
        }
    }

    static const KeptFiles& get()
    {
        // A static inside a function is built at the first call and then kept, so the files are
        // written and read once per process. The snapshot is not taken again between cases: if one
        // case damaged take.wav, later cases in the same process that name it would fail as well.
        static const KeptFiles kept;
        return kept;
    }

    struct Kept
    {
        std::string token, path;
        juce::File holder; // the file whose bytes must stay
        // The content as it was when the set was built, before the tool was given any of these
        // paths.
        juce::MemoryBlock bytes;
    };
    std::vector<Kept> files;
};

/** The command line with its placeholders replaced by files made on first use: "{missing}" a file
    that is not there, "{text}" a text file named .wav, "{sample}" a one-second 220 Hz sine,
    "{nofolder}" a file in a folder that is not there, "{folder}" a folder, "{empty}" an empty
    file, the files of KeptFiles; "{out}", "{out2}" and "{stateout}" name outputs that must not
    appear. */
std::vector<std::string> withFiles (std::vector<std::string> args)
{
    // Each of these statics is made by the first call of withFiles and reused afterwards, so the
    // many cases of a run share one copy of each input.
    static const auto text = [] {
        const auto f = scratchFile ("not audio.wav");
        f.replaceWithText ("this is no WAV file");
        return pathOf (f);
    }();
    static const auto sample = pathOf (writeSine (scratchFile ("sine 220.wav"), 48000.0, 220.0, 1.0));
    static const auto folder = [] {
        // The folder has a name ending in .wav, so a check of the ending alone would let it
        // through and the refusal must come from seeing that it is a folder.
        const auto f = scratchFile ("a folder.wav");
        f.createDirectory();
        return pathOf (f);
    }();
    static const auto empty = [] {
        const auto f = scratchFile ("empty.state");
        f.replaceWithText ("");
        return pathOf (f);
    }();
    // The paths for {missing}, {nofolder}, {out}, {out2} and {stateout} are named here without
    // making anything. No test may create gone.wav or "no such folder", or the lines that expect
    // them to be missing stop testing that.
    const std::pair<std::string, std::string> files[] = {
        { "{missing}", pathOf (scratchFile ("gone.wav")) },
        { "{text}", text },
        { "{sample}", sample },
        { "{nofolder}", pathOf (scratchFile ("no such folder/out.wav")) },
        { "{folder}", folder },
        { "{empty}", empty },
        { "{out}", pathOf (scratchFile ("bad-line.wav")) },
        { "{out2}", pathOf (scratchFile ("bad-line-2.wav")) },
        { "{stateout}", pathOf (scratchFile ("bad-line.state")) },
    };
    // An argument is replaced when it equals a token as a whole. "--out", "{out}" works, whereas
    // "--out={out}" would reach the tool with the braces still in it.
    for (auto& a : args)
    {
        for (const auto& [token, path] : files)
            if (a == token)
                a = path;
        // The first call with at least one argument builds the kept files here, even if the line
        // uses none of them. That is before the caller starts the tool, so the snapshot precedes
        // any run that could write to them.
        for (const auto& kept : KeptFiles::get().files)
            if (a == kept.token)
                a = kept.path;
    }
    // The list came in by value, so the caller's row keeps its tokens. The bad-line test depends
    // on that: it looks up the kept files by token in c.args after the run.
    return args;
}

//==============================================================================
struct BadLine
{
    // Used as the test's name, so it must be unique in the table and made of letters, digits and
    // underscores, as gtest requires.
    const char* label;
    // The command comes first, then its options, with placeholders as whole arguments. For render
    // the test may add --seconds and --out.
    std::vector<std::string> args;
    // Compared with upper and lower case as written, and read as UTF-8, since some of the texts
    // hold a plus-minus sign.
    const char* complaint; // a part of the one line on stderr
};

// gtest finds this by the argument's type and uses it to show the parameter. Without it, a failure
// or a test list would show the raw bytes of the struct.
void PrintTo (const BadLine& c, std::ostream* os) { *os << c.label; }

// Each row holds one mistake, so its complaint can come from one cause. Where a check has a limit,
// the value often sits right next to it: 128 for a note up to 127, 999 and 768001 for rates 1000
// .. 768000, a note at 2 s in a 2 s render. The literals with the plus-minus sign are split after
// "\xb1" because a hex escape takes every hex digit that follows: joined to the "2", it would no
// longer be one byte.
const BadLine badLines[] = {
    { "unknownOption", { "render", "--bogus" }, "unknown option --bogus" },
    { "missingValue", { "render", "--rate" }, "--rate needs a value" },
    { "valueThatIsAnOption", { "render", "--input", "--stopped" }, "--input needs a value" },
    { "notANumber", { "render", "--tempo", "abc" }, "--tempo takes a number" },
    { "notAWholeNumber", { "render", "--block", "1.5" }, "--block takes a whole number" },
    { "rateZero", { "render", "--rate", "0" }, "--rate must be" },
    { "rateNotWhole", { "render", "--rate", "44100.5" }, "--rate takes a whole number, got \"44100.5\"" },
    { "negativeSeconds", { "render", "--seconds", "-1" }, "--seconds must be" },
    { "blockZero", { "render", "--block", "0" }, "--block must be" },
    { "tempoZero", { "render", "--tempo", "0" }, "--tempo must be" },
    { "stateEmpty", { "render", "--state", "{empty}" }, "is empty" },
    { "flagWithValue", { "render", "--stopped=yes" }, "--stopped takes no value" },
    { "strayArgument", { "render", "cutoff=300" }, "unexpected argument" },
    { "paramWithoutEquals", { "render", "--param", "cutoff" }, "takes ID=VALUE" },
    { "paramWithoutValue", { "render", "--param", "cutoff=" }, "takes ID=VALUE" },
    { "noSuchParameter", { "render", "--param", "nosuch=1" }, "jostrel-host: render: --param nosuch=1: no parameter \"nosuch\"" },
    { "continuousNotANumber", { "render", "--param", "cutoff=abc" }, "not a number: \"abc\"" },
    { "continuousOutOfRange", { "render", "--param", "cutoff=50000" }, "outside 20.0 Hz .. 20.00 kHz" },
    { "continuousWrongUnit", { "render", "--param", "attack=4 s" }, "no unit \"s\"" },
    { "noSuchChoice", { "render", "--param", "fmode=Band-pass" }, "no choice \"Band-pass\" (Low-pass, High-pass;" },
    { "partOfAChoice", { "render", "--param", "octrange=\xc2\xb1" "2" }, "(\xc2\xb1" "1 oct, \xc2\xb1" "2 oct;" },
    { "switchText", { "render", "--param", "manual=maybe" }, "no choice \"maybe\"" },
    { "stepOutOfRange", { "render", "--param", "fmode=2" }, "step 2 is not one of 0 .. 1" },
    { "normalisedOutOfRange", { "render", "--param", "volume=@1.5" }, "@0 .. @1" },
    { "emptyProgram", { "render", "--program", "" }, "--program needs a value" },
    { "noSuchProgram", { "render", "--program", "No Such Program" }, "no program \"No Such Program\" (0 Init, 1 Glass Shards" },
    { "programIndexOutOfRange", { "render", "--program", "10" }, "no program \"10\"" },
    { "missingInput", { "render", "--input", "{missing}" }, "no such file" },
    { "inputNotAudio", { "render", "--input", "{text}" }, "not an audio file" },
    { "unknownSignalPart", { "render", "--input", "sine:440:-6:9" }, "at most 2 values" },
    { "sineAboveNyquist", { "render", "--input", "sine:30000" }, "below half the rate" },
    { "missingSample", { "render", "--sample", "{missing}" }, "--sample: no such file" },
    { "sampleNotAudio", { "render", "--sample", "{text}" }, "--sample: not an audio file" },
    { "missingState", { "render", "--state", "{missing}" }, "--state: no such file" },
    { "noteOutOfRange", { "render", "--note", "200" }, "jostrel-host: render: --note 200: note 200 is not one of 0 .. 127" },
    { "noteAboveTop", { "render", "--note", "128" }, "note 128 is not one of 0 .. 127" },
    { "noteBelowBottom", { "render", "--note", "-1" }, "note -1 is not one of 0 .. 127" },
    { "velocityZero", { "render", "--note", "60:0" }, "velocity 0 is not one of 1 .. 127" },
    { "velocityAboveTop", { "render", "--note", "60:128" }, "velocity 128 is not one of 1 .. 127" },
    { "noteStartPastTheEnd", { "render", "--note", "60:100:3600.5" }, "start and length are seconds, 0 .. 3600" },
    { "noteLengthNegative", { "render", "--note", "60:100:0:-1" }, "start and length are seconds, 0 .. 3600" },
    { "noteNotANumber", { "render", "--note", "sixty" }, "NOTE[:VELOCITY" },
    { "automateBadValue", { "render", "--automate", "cutoff=abc@1" }, "--automate cutoff=abc@1: not a number" },
    { "automateNoTime", { "render", "--automate", "cutoff=300" }, "ID=VALUE@SECONDS" },
    { "outInMissingFolder", { "render", "--out", "{nofolder}" }, "no folder" },
    { "outIsAFolder", { "render", "--out", "{folder}" }, "--out names a folder" },
    { "outNotWav", { "render", "--out", "take.mp3" }, "--out writes a WAV file: its name must end in .wav, got take.mp3" },
    { "outInProc", { "render", "--out", "/proc/jostrel-take.wav" }, "--out: cannot write /proc/jostrel-take.wav" },
    { "stateOutsTheSameFile", { "state", "--out", "{stateout}", "--plugin-out", "{stateout}" }, "--out and --plugin-out name the same file" },
    { "stateOutIsAFolder", { "state", "--plugin-out", "{folder}" }, "--plugin-out names a folder" },
    { "editorOutNotPng", { "editor", "--out", "e.jpg" }, "--out writes a PNG file: its name must end in .png, got e.jpg" },
    { "outTwice", { "render", "--out", "{out}", "--out", "{out2}" }, "--out is given twice; it takes one value" },
    { "secondsTwice", { "render", "--seconds", "1", "--seconds", "3" }, "--seconds is given twice" },
    { "flagTwice", { "render", "--stopped", "--stopped" }, "--stopped is given twice" },
    { "validateStateTwice", { "validate", "--state", "{stateout}", "--state", "{stateout}" }, "--state is given twice" },
    { "tempoWithNoTempo", { "render", "--tempo", "140", "--no-tempo" }, "--tempo means nothing with --no-tempo" },
    { "tempoWithNoPosition", { "render", "--no-position", "--tempo", "140" }, "--tempo means nothing with --no-position" },
    { "ppqWithNoPosition", { "render", "--ppq", "4", "--no-position" }, "--ppq means nothing with --no-position" },
    { "stoppedWithNoPosition", { "render", "--stopped", "--no-position" }, "--stopped means nothing with --no-position" },
    { "seedWithoutRandomBlocks", { "render", "--seed", "3" }, "--seed means nothing without --random-blocks" },
    { "inputSecondsWithoutInput", { "render", "--input-seconds", "1" }, "--input-seconds means nothing without --input" },
    { "inputWithoutInputChannels", { "render", "--in-channels", "0", "--input", "noise" }, "--input feeds no channel" },
    { "editorRenderOptionWithoutProcess", { "editor", "--rate", "44100" }, "--rate means nothing without --process" },
    { "editorNoteWithoutProcess", { "editor", "--note", "60" }, "--note means nothing without --process" },
    { "paramReachesAStandIn", { "render", "--param", "#99=1" }, "#99 is the wrapper's stand-in for MIDI CC 0|59" },
    { "infoUnknownOption", { "info", "--out", "x" }, "info: unknown option --out" },
    { "stateBadChoice", { "state", "--param", "l1shape=Wobble" }, "no choice \"Wobble\"" },
    { "lifecycleBadList", { "lifecycle", "--rates", "44100,abc" }, "jostrel-host: lifecycle: --rates takes a list" },
    { "lifecycleRateNotWhole", { "lifecycle", "--rates", "44100,48000.5" }, "--rates takes a list of whole numbers" },
    { "lifecycleRateTooLow", { "lifecycle", "--rates", "999" }, "--rates takes a list of whole numbers 1000 .. 768000" },
    { "lifecycleRateTooHigh", { "lifecycle", "--rates", "768001" }, "--rates takes a list of whole numbers 1000 .. 768000" },
    { "lifecycleBlockZero", { "lifecycle", "--blocks", "64,0" }, "--blocks takes a list of whole numbers 1 .. 65536" },
    { "lifecycleBlockTooLarge", { "lifecycle", "--blocks", "65537" }, "--blocks takes a list of whole numbers 1 .. 65536" },
    { "lifecycleMissingState", { "lifecycle", "--state", "{missing}" }, "--state: no such file" },
    { "validateStateNotAState", { "validate", "--state", "{text}" }, "holds no plug-in state" },
    { "validateZeroSeconds", { "validate", "--seconds", "0" }, "--seconds must be" },
    { "validateUnknownCheck", { "validate", "--checks", "rates,speed" }, "jostrel-host: validate: --checks: unknown check speed" },
    { "editorBadScale", { "editor", "--scale", "big" }, "--scale takes a number" },
    { "editorBadSize", { "editor", "--size", "wide" }, "jostrel-host: editor: --size takes WxH" },
    { "unknownCommand", { "play" }, "unknown command \"play\"" },
    { "inputIsAFolder", { "render", "--input", "{folder}" }, "--input: a folder, not a file: " },
    { "sampleIsAFolder", { "render", "--sample", "{folder}" }, "--sample: a folder, not a file: " },
    { "stateIsAFolder", { "render", "--state", "{folder}" }, "--state: a folder, not a file: " },
    // An output that is a file the command reads, however it is named.
    { "outIsTheInput", { "render", "--input", "{take}", "--out", "{take}" }, "--out is the file --input reads" },
    { "outIsALinkToTheInput", { "render", "--input", "{take}", "--out", "{takelink}" }, "--out is the file --input reads" },
    { "outIsAHardLinkOfTheInput", { "render", "--input", "{takehard}", "--out", "{take}" }, "--out is the file --input reads" },
    { "outThroughDotDot", { "render", "--input", "{take}", "--out", "{takedotdot}" }, "--out is the file --input reads" },
    { "outThroughALinkedFolder", { "render", "--input", "{take}", "--out", "{takelinkedfolder}" }, "--out is the file --input reads" },
    { "outIsTheSample", { "render", "--sample", "{take}", "--out", "{takelink}" }, "--out is the file --sample reads" },
    { "outIsTheState", { "render", "--state", "{take}", "--out", "{take}" }, "--out is the file --state reads" },
    { "stateOutIsTheState", { "state", "--state", "{take}", "--out", "{takehard}" }, "--out is the file --state reads" },
    { "statePluginOutIsTheSample", { "state", "--sample", "{take}", "--plugin-out", "{take}" }, "--plugin-out is the file --sample reads" },
    { "editorOutIsTheSample", { "editor", "--sample", "{takepng}", "--out", "{takepng}" }, "--out is the file --sample reads" },
    { "editorOutIsTheInput", { "editor", "--process", "--input", "{takepng}", "--out", "{takepng}" }, "--out is the file --input reads" },
    { "outInsideTheBundle", { "state", "--plugin", "{fakebundle}", "--out", "{fakelibrary}" }, "--out lies inside the bundle --plugin loads" },
    // A note or a change at or after the end of the render would never reach the plug-in.
    { "noteAtTheEnd", { "render", "--seconds", "2", "--note", "60:100:2" }, "--note 60:100:2 starts at 2 s, at or after the end of the render (2 s" },
    { "notePastTheEnd", { "render", "--seconds", "2", "--note", "60:100:10:1" }, "--note 60:100:10:1 starts at 10 s, at or after the end" },
    { "automateAtTheEnd", { "render", "--seconds", "2", "--automate", "cutoff=300@2" }, "--automate cutoff=300@2 comes at 2 s, at or after the end of the render (2 s" },
    { "automatePastTheEnd", { "render", "--seconds", "2", "--automate", "cutoff=300@10" }, "--automate cutoff=300@10 comes at 10 s, at or after the end" },
    // The signals the tool makes stay finite.
    { "sineLevelOverflows", { "render", "--input", "sine:220:1000" }, "--input sine: the level must be -120 .. 24 dB, got 1000" },
    { "noiseLevelBelowTheRange", { "render", "--input", "noise:-200" }, "--input noise: the level must be -120 .. 24 dB, got -200" },
    { "impulseIntervalTooLong", { "render", "--input", "impulse:7200" }, "--input impulse: the interval must be 0 .. 3600 seconds" },
    { "lifecycleSineLevel", { "lifecycle", "--input", "sine:220:30" }, "--input sine: the level must be" },
    { "editorNoiseLevel", { "editor", "--process", "--input", "noise:25" }, "--input noise: the level must be" },
    // Numbers are plain decimals.
    { "rateHex", { "render", "--rate", "0x1000" }, "--rate takes a whole number, got \"0x1000\"" },
    { "secondsHex", { "render", "--seconds", "0x2" }, "--seconds takes a number, got \"0x2\"" },
    { "secondsLeadingSpace", { "render", "--seconds", " 2" }, "--seconds takes a number, got \" 2\"" },
    { "secondsTrailingSpace", { "render", "--seconds", "2 " }, "--seconds takes a number, got \"2 \"" },
    { "blockLeadingSpace", { "render", "--block", " 512" }, "--block takes a whole number, got \" 512\"" },
    { "validateSecondsHex", { "validate", "--seconds", "0x1" }, "--seconds takes a number" },
    { "noteHex", { "render", "--note", "0x3c" }, "--note 0x3c: takes NOTE[:VELOCITY" },
    { "noteVelocityWithASpace", { "render", "--note", "60: 100" }, "--note 60: 100: takes NOTE[:VELOCITY" },
    { "sineFrequencyHex", { "render", "--input", "sine:0x100" }, "--input: not a number: \"0x100\"" },
    { "paramHex", { "render", "--param", "cutoff=0x100" }, "not a number: \"0x100\"" },
    { "paramLeadingSpace", { "render", "--param", "cutoff= 300" }, "not a number: \" 300\"" },
    { "normalisedHex", { "render", "--param", "volume=@0x1" }, "@0 .. @1" },
    { "automateTimeHex", { "render", "--automate", "cutoff=300@0x1" }, "--automate takes ID=VALUE@SECONDS" },
    { "editorSizeWithASpace", { "editor", "--size", "800 x600" }, "--size takes WxH" },
    { "editorSizeNotWhole", { "editor", "--size", "800.5x600" }, "--size takes WxH" },
    { "lifecycleRateHex", { "lifecycle", "--rates", "44100,0xbb80" }, "--rates takes a list of whole numbers" },
    { "lifecycleRateWithASpace", { "lifecycle", "--rates", "44100, 48000" }, "--rates takes a list of whole numbers" },
};

class HostBadCommandLine : public ::testing::TestWithParam<BadLine>
{
};

// Looks for a whole argument. "--seconds" is found in { "--seconds", "1" } but neither in
// "--seconds=1" nor in "--input-seconds". It serves for options in the expanded line and for
// tokens in the row as written.
bool mentions (const std::vector<std::string>& args, const char* option)
{
    return std::find (args.begin(), args.end(), option) != args.end();
}

// The test clears the possible outputs, completes the line so that it would render and write if it
// were accepted, runs the tool, and then checks the exit code, the files and the text. The checks
// before the last part are EXPECTs, so a wrong exit code does not hide a file that was written.
TEST_P (HostBadCommandLine, IsOneLineAndExitTwoWithNothingRenderedOrWritten)
{
    const auto& c = GetParam();
    // The first three are what {out}, {out2} and {stateout} stand for. The last two are the
    // relative names that the rows outNotWav and editorOutNotPng pass as they are, looked up in
    // this process's working directory. A new row that names another output needs its file added
    // here, or a stray write goes unseen.
    const juce::File outputs[] = { scratchFile ("bad-line.wav"), scratchFile ("bad-line-2.wav"), scratchFile ("bad-line.state"),
                                   juce::File::getCurrentWorkingDirectory().getChildFile ("take.mp3"),
                                   juce::File::getCurrentWorkingDirectory().getChildFile ("e.jpg") };
    // With leftovers gone, a file found after the run was written by that run. Files called
    // take.mp3 and e.jpg in the working directory are deleted as well.
    for (const auto& f : outputs)
        f.deleteFile();

    // A render that ran would take seconds and leave the file; the refusal comes first.
    auto args = withFiles (c.args);
    // Inserted right after the command, so the row's own options keep their order. The check keeps
    // a row's own value alone: for { "render", "--seconds", "-1" } a second --seconds would bring
    // the complaint that it is given twice. With 5 s added, the note at 3600.5 s is past the end
    // too, yet the row expects the complaint about 0 .. 3600, so that check has to come first.
    if (args[0] == "render" && ! mentions (args, "--seconds"))
        args.insert (args.begin() + 1, { "--seconds", "5" });
    // Appended at the end, so a row that stops after an option is followed by another option: {
    // "render", "--rate" } ends in "--rate --out PATH" and must still say that --rate needs a
    // value. The file is outputs[0], which was deleted above and is checked below.
    if (args[0] == "render" && ! mentions (args, "--out"))
        args.insert (args.end(), { "--out", pathOf (outputs[0]) });

    const auto run = runHost (args, 60);
    EXPECT_EQ (run.exitCode, 2) << run.output;
    // This runs for every row, also for commands that name no output, so a file written under one
    // of these names by mistake is caught there too.
    for (const auto& f : outputs)
        EXPECT_FALSE (f.exists()) << f.getFullPathName();
    // A file the line reads and names as an output too keeps its bytes.
    for (const auto& kept : KeptFiles::get().files)
        if (mentions (c.args, kept.token.c_str()))
        {
            // The search uses c.args, which still has the tokens, since args holds paths by now.
            // The bytes are read through the holder and not through the link, so a link replaced
            // by a new file leaves the comparison to the original. A file that has gone missing
            // fails the check as well.
            juce::MemoryBlock now;
            EXPECT_TRUE (kept.holder.loadFileAsData (now) && now == kept.bytes) << kept.path << " changed";
        }

    // Trimming the end makes a final line break count for nothing, so one line with or without it
    // gives a size of 1. CharPointer_UTF8 is needed because a juce::String made from a plain char
    // pointer expects ASCII, and the complaints can hold other characters.
    const auto lines = juce::StringArray::fromLines (juce::String (juce::CharPointer_UTF8 (run.output.c_str())).trimEnd());
    // ASSERT, because the two checks below read lines[0] and mean nothing if the tool printed
    // nothing or several lines.
    ASSERT_EQ (lines.size(), 1) << run.output;
    EXPECT_TRUE (lines[0].startsWith ("jostrel-host: ")) << run.output;
    EXPECT_TRUE (lines[0].contains (juce::String (juce::CharPointer_UTF8 (c.complaint)))) << run.output;
}

// The lambda turns the label into the name of the case. Without it gtest would number the cases,
// and inserting a row would rename the ones after it.
INSTANTIATE_TEST_SUITE_P (Cases, HostBadCommandLine, ::testing::ValuesIn (badLines),
                          [] (const auto& testInfo) { return std::string (testInfo.param.label); });

//==============================================================================
/** A range an option takes; before (prefix) the options it needs. */
struct OptionRange
{
    const char* label;
    // The first entry must be the command itself, because the help test reads prefix[0] to know
    // whose --help to ask. What follows makes the option meaningful, as --process does for the
    // editor's --rate.
    std::vector<std::string> prefix; // the command and what the option needs
    // Without the leading dashes, which complaintFor, the default refusal and helpOf each add.
    const char* option;
    // Whole numbers in each row, also where the option takes fractions: the help test prints them
    // as integers, so a bound such as 0.5 would be looked up as 0.
    double low, high;
    // Chooses the step past an end, 1 or 0.001, and whether the value is written with decimals.
    bool whole;
    // True when low itself is refused, as with a scale of 0. The low end tried is then one step
    // above it.
    bool lowExcluded = false;
    // For --input the number sits inside the value: "sine:440:" and -120 make "sine:440:-120.000".
    const char* valueBefore = "";    // a value's text before the number ("sine:440:")
    // Needed where the tool names the part of the value and not just the option, as in "--input
    // sine: the level must be".
    const char* refusal = nullptr;   // the refusal of a value past an end; null: "--OPTION must be"
};

void PrintTo (const OptionRange& c, std::ostream* os) { *os << c.label; }

class HostOptionRange : public ::testing::TestWithParam<OptionRange>
{
protected:
    /** The one line of a run with value for the option, and an unknown option after it: a value
        the range takes leaves the unknown option to be refused, one it does not is refused first. */
    static std::string complaintFor (double value)
    {
        const auto& c = GetParam();
        auto args = c.prefix;
        args.push_back (std::string ("--") + c.option);
        // Three decimals are what the 0.001 step needs: 999.001 written with two would become
        // 999.00, which is inside the range, and the refusal would never come. Whole-number
        // options get an integer text, since "1000.000" would also test how the number is read.
        args.push_back (c.valueBefore
                        + (c.whole ? juce::String ((juce::int64) value).toStdString() : juce::String (value, 3).toStdString()));
        args.push_back ("--not-an-option");
        const auto run = runHost (args, 60);
        // Both outcomes end in exit code 2, so the code cannot tell a value that was taken from
        // one that was refused. The callers look at the text for that.
        EXPECT_EQ (run.exitCode, 2) << run.output;
        return run.output;
    }
};

// Both ends of every range: the end itself is taken, a step past it is refused.
TEST_P (HostOptionRange, TakesBothEndsAndRefusesAStepPastEach)
{
    const auto& c = GetParam();
    // The smallest step that the value's text can show. For whole-number options anything less
    // than 1 would be refused for not being whole, which is a different complaint.
    const double step = c.whole ? 1.0 : 0.001;
    const std::string refused = c.refusal != nullptr ? c.refusal : std::string ("--") + c.option + " must be";
    const std::string taken = "unknown option --not-an-option";

    // Each row runs the tool four times. For the tempo, 1 .. 999, the values are 1.000 and
    // 999.000, which leave the unknown option to be refused, then 0.999 and 999.001, which are
    // refused themselves. For the editor's scale, above 0 and up to 4, the low end taken is 0.001
    // and the value refused below is 0.000.
    EXPECT_NE (complaintFor (c.lowExcluded ? c.low + step : c.low).find (taken), std::string::npos) << "low end";
    EXPECT_NE (complaintFor (c.high).find (taken), std::string::npos) << "high end";
    EXPECT_NE (complaintFor (c.lowExcluded ? c.low : c.low - step).find (refused), std::string::npos) << "below";
    EXPECT_NE (complaintFor (c.high + step).find (refused), std::string::npos) << "above";
}

// Two tests read this table: the one above tries the ends on the command line, and
// HelpGivesEveryRangeTheLineChecks looks for the same numbers in --help. A changed limit must
// therefore change in the tool, in its help text and here together.
const OptionRange optionRanges[] = {
    { "renderRate", { "render" }, "rate", 1000, 768000, true },
    { "renderBlock", { "render" }, "block", 1, 65536, true },
    { "renderTempo", { "render" }, "tempo", 1, 999, false },
    { "renderSeconds", { "render" }, "seconds", 0, 3600, false },
    { "renderInputSeconds", { "render", "--input", "noise" }, "input-seconds", 0, 3600, false },
    { "renderInChannels", { "render" }, "in-channels", 0, 8, true },
    { "renderOutChannels", { "render" }, "out-channels", 1, 8, true },
    { "renderDirectChannels", { "render" }, "vst3-input-channels", 1, 8, true },
    { "renderSettle", { "render" }, "settle", 0, 600, false },
    { "infoSettle", { "info" }, "settle", 0, 600, false },
    { "stateSettle", { "state" }, "settle", 0, 600, false },
    { "lifecycleCycles", { "lifecycle" }, "cycles", 1, 1000, true },
    { "lifecycleSeconds", { "lifecycle" }, "seconds", 0, 60, false },
    { "validateSeconds", { "validate" }, "seconds", 0, 600, false, true },
    { "validateInstances", { "validate" }, "instances", 1, 256, true },
    { "editorScale", { "editor" }, "scale", 0, 4, false, true },
    { "editorSettle", { "editor" }, "settle", 0, 600, false },
    { "editorSeconds", { "editor" }, "seconds", 0, 600, false },
    { "editorCycles", { "editor" }, "cycles", 1, 1000, true },
    { "editorRate", { "editor", "--process" }, "rate", 1000, 768000, true },
    { "editorTempo", { "editor", "--process" }, "tempo", 1, 999, false },
    { "renderSineLevel", { "render" }, "input", -120, 24, false, false, "sine:440:", "--input sine: the level must be" },
    { "renderNoiseLevel", { "render" }, "input", -120, 24, false, false, "noise:", "--input noise: the level must be" },
    { "renderImpulseInterval", { "render" }, "input", 0, 3600, false, false, "impulse:", "--input impulse: the interval must be" },
    { "lifecycleSineLevel", { "lifecycle" }, "input", -120, 24, false, false, "sine:440:", "--input sine: the level must be" },
    { "editorNoiseLevel", { "editor", "--process" }, "input", -120, 24, false, false, "noise:", "--input noise: the level must be" },
};

// The labels name the cases, so two commands that share an option need different ones, such as
// renderSettle and infoSettle.
INSTANTIATE_TEST_SUITE_P (Options, HostOptionRange, ::testing::ValuesIn (optionRanges),
                          [] (const auto& testInfo) { return std::string (testInfo.param.label); });

/** What `COMMAND --help` says of an option: its lines joined into one. */
std::string helpOf (const std::string& command, const std::string& option)
{
    // Kept for the whole process, so --help runs once per command although helpOf is called for
    // each row and again while a failure message is put together.
    static std::map<std::string, juce::StringArray> helps;
    if (helps.count (command) == 0)
    {
        const auto run = runHost ({ command, "--help" }, 60);
        EXPECT_EQ (run.exitCode, 0) << run.output;
        helps[command] = juce::StringArray::fromLines (juce::String (juce::CharPointer_UTF8 (run.output.c_str())));
    }
    juce::StringArray said;
    // Tells whether the line being read belongs to the option asked for. It keeps its value over
    // lines indented by four spaces or more, which continue the entry above them.
    bool in = false;
    for (const auto& line : helps[command])
    {
        // A line with less indentation starts something new and decides again. The space after the
        // name keeps "--size" from matching the entry of "--sizes". The second form is for an
        // option that stands alone on its line with its text below.
        if (line.startsWith ("  --") || ! line.startsWith ("    "))
            in = line.startsWith ("  --" + juce::String (option) + " ") || line.trimEnd() == "  --" + juce::String (option);
        // Each line is trimmed and later joined by one space, so a phrase that the help breaks
        // over two lines, such as "0 .. 3600", is found as if it stood on one. An option that the
        // help does not list gives an empty string, in which no range is found.
        if (in)
            said.add (line.trim());
    }
    return said.joinIntoString (" ").toStdString();
}

// --help gives every range the command line checks, as the table above has it.
TEST (HostCommandLine, HelpGivesEveryRangeTheLineChecks)
{
    for (const auto& c : optionRanges)
    {
        // Help writes limits without decimals, so the cast gives "768000" where the double might
        // print otherwise. It would cut a fraction off, which is why the table holds whole limits.
        const auto number = [] (double v) { return juce::String ((juce::int64) v).toStdString(); };
        // Two wordings, by whether the low end counts: "1000 .. 768000" for a rate, "above 0 and
        // at most 4" for the editor's scale. The help text has to use these same words.
        const auto range = c.lowExcluded ? "above " + number (c.low) + " and at most " + number (c.high)
                                         : number (c.low) + " .. " + number (c.high);
        EXPECT_NE (helpOf (c.prefix[0], c.option).find (range), std::string::npos)
            << c.label << ": " << range << "\n" << helpOf (c.prefix[0], c.option);
    }
}

// The ranges and defaults of the values inside an option's value, which the README says --help gives.
TEST (HostCommandLine, HelpGivesTheRangesAndDefaultsInsideAValue)
{
    // Each phrase must appear in the joined help text of its option, in any order. Some stop
    // before the closing bracket, as "(default 0" does, which leaves room for a further remark
    // inside it.
    const std::tuple<const char*, const char*, std::vector<const char*>> said[] = {
        { "render", "note", { "NOTE 0 .. 127", "VELOCITY 1 .. 127 (default 100)", "START in seconds 0 .. 3600 (default 0",
                              "LENGTH in seconds 0 .. 3600 (default 0.5)" } },
        { "render", "input", { "HZ above 0 and below half the rate (default 440)", "DB -120 .. 24 dB of full scale (default -6)",
                               "noise[:DB], DB -120 .. 24 (default -12)", "every SECONDS, 0 .. 3600 (default 0" } },
        { "render", "vst3-input-channels", { "by default JUCE's host makes the calls" } },
        { "editor", "size", { "whole numbers 1 .. 16384" } },
        { "editor", "sizes", { "each as --size" } },
    };
    for (const auto& [command, option, parts] : said)
        for (const auto* part : parts)
            EXPECT_NE (helpOf (command, option).find (part), std::string::npos) << command << " --" << option << ": " << part << "\n"
                                                                              << helpOf (command, option);
}

// Plain decimals in the forms people write them, exponents among them, are taken wherever the tool
// reads a number: each line is refused only for the state that is not there, read after them.
TEST (HostCommandLine, PlainDecimalsAreTakenWithOrWithoutAnExponent)
{
    // No test writes gone.state, so a line that gets past its numbers fails at this file and ends
    // without rendering.
    const auto missing = pathOf (scratchFile ("gone.state"));
    // The values have to be valid together, not just readable. The render lasts 1e-1 = 0.1 s, so
    // the note at .025 s and the change at 5E-2 = 0.05 s both come before its end. The others read
    // as 44100 Hz, a 220 Hz sine, note 60 at velocity 100, a size of 1350 x 1000 and a block of
    // 512.
    const std::vector<std::string> lines[] = {
        { "render", "--seconds", "1e-1", "--tempo", "+120", "--rate", "4.41e4", "--input", "sine:2.2e2:-6.5", "--note",
          "6e1:1e2:.025:5.", "--automate", "cutoff=300@5E-2", "--state", missing },
        { "editor", "--size", "1350x1e3", "--scale", "1.5", "--state", missing },
        { "lifecycle", "--rates", "4.41e4,48000", "--blocks", "5.12e2", "--state", missing },
    };
    for (const auto& args : lines)
    {
        const auto run = runHost (args, 60);
        EXPECT_EQ (run.exitCode, 2) << run.output;
        // The exit code would be 2 for a misread number too. The complaint about the state is what
        // shows that each number before it was taken.
        EXPECT_NE (run.output.find ("--state: no such file"), std::string::npos) << args[0] << "\n" << run.output;
    }
}

// The ends of the ranges checked after the line is read: notes and lifecycle's lists. A later
// mistake (a state that is not there) is what the line is refused for. A note starts before the
// render's end: the latest start of the longest render is just before 3600 s.
TEST (HostCommandLine, NotesAndListsTakeTheEndsOfTheirRanges)
{
    const auto missing = pathOf (scratchFile ("gone.state"));
    // The first note has the lowest value in each field: note 0, velocity 1, start 0, length 0.
    // The second has the highest, except that its start is 3599.999 because 3600 would be the end
    // of the render. Its length may run past that end, as just the start is held against it.
    const std::vector<std::string> lines[] = {
        { "render", "--seconds", "3600", "--note", "0:1:0:0", "--note", "127:127:3599.999:3600", "--state", missing },
        { "lifecycle", "--rates", "1000,768000", "--blocks", "1,65536", "--state", missing },
    };
    for (const auto& args : lines)
    {
        const auto run = runHost (args, 60);
        EXPECT_EQ (run.exitCode, 2) << run.output;
        EXPECT_NE (run.output.find ("--state: no such file"), std::string::npos) << args[0] << "\n" << run.output;
    }
}

TEST (HostCommandLine, AUnitIsTakenInAnyCaseAndAChoiceByItsFullText)
{
    // One parameter for each way to write a value: a unit in another case, a choice by its text, a
    // switch, a number after #, and a normalised value after @. The literal is broken before "2
    // OCT" because the hex escape would otherwise take in the 2.
    const auto run = runHost ({ "state", "--param", "cutoff=2khz", "--param", "octrange=\xc2\xb1" "2 OCT", "--param", "keytrack=off",
                                "--param", "#7=40 ms", "--param", "reso=@0.5", "--param", "l2shape=smooth random",
                                "--param", "dtime=1/16 D", "--param", "dmix=45 %" });
    ASSERT_TRUE (run.passed()) << run.output;
    // The report gives plain values: 2khz comes back as 2000 and a choice as its step counted from
    // 0, so the second range of octaves is 1. "release" at 40 is what "#7=40 ms" has set.
    const std::pair<const char*, double> expected[] = {
        { "cutoff", 2000.0 }, { "octrange", 1.0 }, { "keytrack", 0.0 }, { "release", 40.0 },
        { "reso", 2.0 },      { "l2shape", 7.0 },  { "dtime", 10.0 },   { "dmix", 45.0 },
    };
    for (const auto& [id, value] : expected)
        EXPECT_NEAR (run.number (std::string ("state.value.") + id), value, 1.0e-3) << id;
}

//==============================================================================
// --sample: a file named as a user types it (relative, with spaces, quotes and letters beyond
// ASCII) is stored by its absolute path and plays; the render needs no --settle.
TEST (HostCommandLine, SampleNamesTheFileByItsAbsolutePathAndItPlays)
{
    const auto folder = hosttest::scratchDirectory().getChildFile ("samples");
    folder.createDirectory();
    // The name carries a space, both kinds of quotes and an o with two dots written as its two
    // UTF-8 bytes, so it would break if the shell or the tool split or re-encoded it on the way.
    const auto sample = writeSine (folder.getChildFile (juce::String (juce::CharPointer_UTF8 ("t\xc3\xb6n 'a' \"b\".wav"))), 44100.0, 330.0, 2.0);
    const auto state = scratchFile ("named.state");

    // From the sample's folder, by its bare name, as in a shell there.
    const auto script = "cd " + folder.getFullPathName().quoted ('\'') + " && exec \"$0\" \"$@\"";
    // The words after the script become $0 and "$@": $0 is the tool, the rest its arguments. They
    // are handed on as they are, so the quotes in the sample's name are not read as shell syntax.
    // This run goes through runProcess because the folder has to change first, and so it names the
    // tool and the bundle itself. The sample is given by its bare name, which can be found from
    // that folder.
    const auto run = hosttest::runProcess ({ "/bin/sh", "-c", script.toStdString(), pathOf (hosttest::hostTool()), "state",
                                             "--plugin", pathOf (hosttest::builtBundle()), "--program", "Octave Rain",
                                             "--sample", sample.getFileName().toStdString(), "--out", pathOf (state) });
    ASSERT_TRUE (run.passed()) << run.output;
    // The bare name went in, and the report must give the full path, equal to the letter.
    EXPECT_EQ (run.get ("setup.sample"), pathOf (sample));

    // The second run gets the state file and no --sample, so the sound depends on the path stored
    // in it. The note is needed because a sample does not play without one unless freerun is on.
    const auto played = runHost ({ "render", "--state", pathOf (state), "--note", "60:100:0:1", "--seconds", "1" });
    ASSERT_TRUE (played.passed()) << played.output;
    EXPECT_EQ (played.get ("output.silent"), "0") << played.output;
    EXPECT_GT (played.number ("output.peak"), 0.05);
}

// tools/sample-state.py writes the same absolute path, and refuses a file that is not there.
TEST (HostCommandLine, SampleStateScriptNamesTheAbsolutePathOrRefuses)
{
    const auto folder = hosttest::scratchDirectory().getChildFile ("script samples");
    folder.createDirectory();
    const auto sample = writeSine (folder.getChildFile ("tone 550.wav"), 48000.0, 550.0, 1.0);
    const auto script = juce::File (JOSTREL_SOURCE_DIR).getChildFile ("tools/sample-state.py");
    // Runs the script from the samples' folder, so name is resolved there. The paths of the script
    // and of the state are absolute and are not affected by the cd.
    auto write = [&] (const char* name, const juce::File& state)
    {
        const auto line = "cd " + folder.getFullPathName().quoted ('\'') + " && exec python3 \"$0\" \"$@\"";
        return hosttest::runProcess ({ "/bin/sh", "-c", line.toStdString(), pathOf (script), name, pathOf (state) });
    };

    const auto state = scratchFile ("script.state");
    ASSERT_EQ (write ("tone 550.wav", state).exitCode, 0);
    const auto played = runHost ({ "render", "--state", pathOf (state), "--note", "60:100:0:1", "--seconds", "1" });
    ASSERT_TRUE (played.passed()) << played.output;
    EXPECT_EQ (played.get ("output.silent"), "0") << played.output;

    // A name of its own, so the check that nothing was written is not confused by script.state
    // from the first half.
    const auto refused = scratchFile ("refused.state");
    const auto run = write ("no such tone.wav", refused);
    EXPECT_NE (run.exitCode, 0);
    EXPECT_NE (run.output.find ("no such file"), std::string::npos) << run.output;
    EXPECT_FALSE (refused.exists());
}

//==============================================================================
struct ResampledInput
{
    // Names the case and is part of both file names below, so cases that run side by side do not
    // write over each other's files.
    const char* label;
    double fileRate, hostRate, hz;
};

void PrintTo (const ResampledInput& c, std::ostream* os) { *os << c.label; }

class HostResampledInput : public ::testing::TestWithParam<ResampledInput>
{
};

// The input passes the plug-in dry (Live, "Live Mix" 0), so what comes out is the resampled file.
TEST_P (HostResampledInput, KeepsItsPitchAndLevelAtTheRenderRate)
{
    const auto& c = GetParam();
    // The text from c_str() belongs to a temporary string that lives to the end of this statement,
    // which is long enough because scratchFile builds its path before that.
    const auto input = writeSine (scratchFile ((std::string ("input-") + c.label + ".wav").c_str()), c.fileRate, c.hz, 1.0);
    const auto out = scratchFile ((std::string ("resampled-") + c.label + ".wav").c_str());
    const auto run = runHost ({ "render", "--input", pathOf (input), "--rate", juce::String (c.hostRate).toStdString(), "--param",
                                "source=Live", "--param", "mix=0", "--seconds", "1", "--out", pathOf (out) });
    ASSERT_TRUE (run.passed()) << run.output;
    // The entry in the report is there when a conversion took place. At equal rates it must be
    // missing, so the case same48 covers the path without resampling.
    if (c.fileRate != c.hostRate)
        EXPECT_EQ (run.get ("setup.input_resampled"), juce::String (c.fileRate).toStdString() + " -> " + juce::String (c.hostRate).toStdString());
    else
        EXPECT_FALSE (run.has ("setup.input_resampled"));

    double rate = 0.0;
    const auto audio = hosttest::readAudio (out, &rate);
    ASSERT_EQ (rate, c.hostRate);
    // One second is one sample per unit of the rate: 96000 samples at 96 kHz.
    ASSERT_EQ (audio.getNumSamples(), (int) c.hostRate);
    const auto* x = audio.getReadPointer (0);
    const long n = audio.getNumSamples();
    // The middle half is measured, so the ends of the file and the filter's run-in there do not
    // count. The tolerance of 0.5 % is far from what playing the file unconverted would give: 1000
    // Hz from 48 kHz would come out at 2000 Hz at 96 kHz, and 3000 Hz from 96 kHz at about 1378 Hz
    // at 44.1 kHz.
    EXPECT_NEAR (measure::frequency (x, n / 4, n * 3 / 4, rate), c.hz, c.hz * 0.005);
    // The file's peak is 0.5, and a sine's RMS is its peak over the square root of 2, about 0.354.
    EXPECT_NEAR (measure::rms (x, n / 4, n * 3 / 4), 0.5 / std::sqrt (2.0), 0.01);
}

INSTANTIATE_TEST_SUITE_P (Rates, HostResampledInput,
                          ::testing::Values (ResampledInput { "up48to96", 48000.0, 96000.0, 1000.0 },
                                             ResampledInput { "down96to44", 96000.0, 44100.0, 3000.0 },
                                             ResampledInput { "same48", 48000.0, 48000.0, 1000.0 }),
                          [] (const auto& testInfo) { return std::string (testInfo.param.label); });

// lifecycle renders at several rates: its input file is resampled to each of them.
TEST (HostCommandLine, LifecycleResamplesItsInputToEveryRate)
{
    const auto input = writeSine (scratchFile ("lifecycle-input 48k.wav"), 48000.0, 600.0, 0.5);
    // One cycle through three rates, with the file's own rate in the middle, so a single run
    // covers converting down, not converting and converting up.
    const auto run = runHost ({ "lifecycle", "--cycles", "1", "--rates", "44100,48000,96000", "--blocks", "512", "--seconds", "0.1",
                                "--input", pathOf (input) });
    ASSERT_TRUE (run.passed()) << run.output;
    // The key ends in the host's rate, as one run can convert the file more than once. No such key
    // is expected for 48000.
    EXPECT_EQ (run.get ("setup.input_resampled.44100"), "48000 -> 44100");
    EXPECT_FALSE (run.has ("setup.input_resampled.48000"));
    EXPECT_EQ (run.get ("setup.input_resampled.96000"), "48000 -> 96000");
}

/** Makes a WAV file's "data" chunk claim bytes the file does not hold. */
bool claimMore (const juce::File& wav, juce::uint32 claimedBytes)
{
    juce::MemoryBlock data;
    if (! wav.loadFileAsData (data))
        return false;
    auto* bytes = static_cast<char*> (data.getData());
    // Starts after the 12 bytes of "RIFF", the size and "WAVE", and goes byte by byte to the first
    // "data". The limit keeps the tag and the 4-byte size after it inside the block; adding to i
    // instead of subtracting from the size also works for a file shorter than 8 bytes.
    for (size_t i = 12; i + 8 <= data.getSize(); ++i)
        if (std::memcmp (bytes + i, "data", 4) == 0)
        {
            // Sizes in a WAV file are little-endian, so the bytes are swapped on a big-endian
            // machine and stay as they are on others.
            const auto size = juce::ByteOrder::swapIfBigEndian (claimedBytes);
            // Overwrites the chunk's size field alone. The block keeps its length, so the audio
            // after it is unchanged and the claim is the one thing that is wrong.
            std::memcpy (bytes + i + 4, &size, 4);
            return wav.replaceWithData (data.getData(), data.getSize());
        }
    // No "data" chunk was found: the file is left as it was, and the caller's ASSERT stops the
    // test.
    return false;
}

// A header that claims ten seconds over half a second of audio: the input loops what the file
// holds, so the tone goes on, instead of falling silent for the nine and a half seconds claimed.
TEST (HostCommandLine, AnInputFileIsReadAsFarAsItHolds)
{
    const auto file = writeSine (scratchFile ("claims ten seconds.wav"), 48000.0, 500.0, 0.5);
    // The claim is 1,440,000 bytes, while half a second at this format is 72,000.
    ASSERT_TRUE (claimMore (file, 10 * 48000 * 3)); // 24-bit mono
    const auto out = scratchFile ("claims ten seconds out.wav");
    // The plug-in passes its input dry, so a gap in the output is a gap in what was read. Two
    // seconds take the half-second file four times over.
    const auto run = runHost ({ "render", "--input", pathOf (file), "--param", "source=Live", "--param", "mix=0", "--seconds", "2",
                                "--out", pathOf (out) });
    ASSERT_TRUE (run.passed()) << run.output;
    const auto audio = hosttest::readAudio (out);
    ASSERT_EQ (audio.getNumSamples(), 96000);
    const auto* x = audio.getReadPointer (0);
    // The spans lie in the first, second and fourth pass of the file, which is 24000 samples long.
    // If the claimed length were believed, the last two would have an RMS near 0. At 500 Hz the
    // file holds 250 whole cycles, so the tone joins up where the file starts again.
    for (const auto [from, to] : { std::pair { 0, 24000 }, std::pair { 30000, 48000 }, std::pair { 72000, 96000 } })
        EXPECT_NEAR (measure::rms (x, from, to), 0.5 / std::sqrt (2.0), 0.02) << from << " .. " << to;
}

//==============================================================================
struct SilentCase
{
    const char* label;
    std::vector<std::string> args;
    const char* reason; // empty: the render sounds
};

void PrintTo (const SilentCase& c, std::ostream* os) { *os << c.label; }

class HostSilence : public ::testing::TestWithParam<SilentCase>
{
};

TEST_P (HostSilence, TheReportSaysWhenAndWhy)
{
    const auto& c = GetParam();
    // Noise goes in for every case, so a silent result comes from the plug-in's settings and not
    // from a missing input.
    std::vector<std::string> args { "render", "--seconds", "1", "--input", "noise:-12" };
    for (const auto& a : withFiles (c.args))
        args.push_back (a);

    const auto run = runHost (args);
    const std::string reason (c.reason);
    // Silence does not fail a render: the exit code is 0 with and without sound, and the report
    // carries the verdict.
    EXPECT_EQ (run.exitCode, 0) << run.output;
    // An empty reason in the row stands for a render that sounds. It then expects "0" here and no
    // reason in the report; otherwise "1" and a reason that contains the row's text.
    EXPECT_EQ (run.get ("output.silent"), reason.empty() ? "0" : "1") << run.output;
    if (reason.empty())
        EXPECT_FALSE (run.has ("output.silent_reason")) << run.output;
    else
        EXPECT_NE (run.get ("output.silent_reason").find (reason), std::string::npos) << run.output;
}

// The rows differ in little, so that each reason has one cause. sampleWithoutNote and
// sampleFreeRun are the same but for freerun=on, which is enough to make the sample play. With the
// program "Puppet Strings" the same options stay silent, and the reason names Manual instead. The
// first row plays a note, so the missing sample is what is left to report.
const SilentCase silentCases[] = {
    { "sampleSourceWithoutSample", { "--note", "60:100:0:1" }, "no sample is named" },
    { "sampleWithoutNote", { "--sample", "{sample}" }, "no note plays (--note, or --param freerun=on)" },
    { "sampleFreeRun", { "--sample", "{sample}", "--param", "freerun=on" }, "" },
    { "sampleManualWithoutNote", { "--program", "Puppet Strings", "--sample", "{sample}", "--param", "freerun=on" }, "Manual is on" },
    { "liveKeysWithoutNote", { "--program", "Live Keys" }, "Manual is on and no note plays" },
    { "liveSounds", { "--program", "Live Shuffle" }, "" },
};

INSTANTIATE_TEST_SUITE_P (Cases, HostSilence, ::testing::ValuesIn (silentCases),
                          [] (const auto& testInfo) { return std::string (testInfo.param.label); });
} // namespace
