// File drops on the source bar, sent through the window's peer as JUCE's X11 drag-and-drop sends
// them: the outline, the item under the drop point, which drags are taken, and odd files tested
// with the effect's audio-file test on a real folder.
#include "DesktopWindow.h"
#include "Render.h"
#include "editors/vantrel/VantrelLayout.h"
#include "framework/AudioFiles.h"
#include "kit/LookAndFeel.h"
#include "kit/Palette.h"
#include "kit/SourceBar.h"
#include "tests/MessagePump.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using kit_testing::coloursNear;
using kit_testing::KeepIfFailed;
using kit_testing::Render;
using Item = rv::layout::SourceItem;

struct Drop
{
    juce::StringArray files;
    juce::String item;
};

/** A bar at (12, 10) inside a window, with drags and drops sent to the window's peer. */
struct DropWindow
{
    explicit DropWindow (std::vector<Item> items = vantrel::sourceItems())
        : bar (std::move (items))
    {
        content.setLookAndFeel (&look);
        content.addAndMakeVisible (bar);
        bar.setBounds (offset.x, offset.y, 928, 40);
        window = std::make_unique<kit_testing::DesktopWindow> (content, juce::Rectangle<int> (0, 0, 952, 60));
    }

    ~DropWindow()
    {
        window.reset();
        content.setLookAndFeel (nullptr);
    }

    void recordDrops()
    {
        bar.onFilesDropped = [this] (const juce::StringArray& files, const juce::String& item) { drops.push_back ({ files, item }); };
    }

    juce::ComponentPeer::DragInfo info (const juce::StringArray& files, juce::Point<int> inBar) const
    {
        juce::ComponentPeer::DragInfo drag;
        drag.files = files;
        drag.position = inBar + offset;
        return drag;
    }

    /** A drag to the point of the bar; true when the window takes it. */
    bool dragTo (const juce::StringArray& files, juce::Point<int> inBar)
    {
        return peer().handleDragMove (info (files, inBar));
    }

    void leave (const juce::StringArray& files) { peer().handleDragExit (info (files, {})); }

    /** A drag to the point and a drop there (or leaving, when the drag is refused), delivered;
        true when the drag was taken. */
    bool dropAt (const juce::StringArray& files, juce::Point<int> inBar)
    {
        const bool taken = dragTo (files, inBar);
        if (taken)
            peer().handleDragDrop (info (files, inBar));
        else
            leave (files);
        testsupport::drainMessages(); // JUCE delivers the drop asynchronously
        return taken;
    }

    juce::ComponentPeer& peer() const
    {
        auto* p = content.getPeer();
        jassert (p != nullptr);
        return *p;
    }

    const juce::Point<int> offset { 12, 10 };
    rv::LookAndFeel look;
    juce::Component content;
    rv::SourceBar bar;
    std::unique_ptr<kit_testing::DesktopWindow> window;
    std::vector<Drop> drops;
};

const juce::StringArray someFiles { "/music/kick.wav" };

//==============================================================================
TEST (SourceBarDrops, TheOutlineShowsWhileFilesAreOverTheBar)
{
    ASSERT_TRUE (kit_testing::hasDisplay()) << "run under an X display (xvfb-run)";
    DropWindow window;
    window.recordDrops();

    // The outline: accent 0, 1.5 s wide around an inset of s, with corners of 4 s.
    const auto outlined = [&] (float scale, float x, float y) {
        return coloursNear (Render::snapshot (window.bar, scale).at (x, y), rv::accentColour (0), 3);
    };
    for (const float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE ("scale " + juce::String (scale));
        const auto idle = Render::snapshot (window.bar, scale);
        EXPECT_FALSE (coloursNear (idle.at (1.25f, 20.0f), rv::accentColour (0), 40));
    }

    ASSERT_TRUE (window.dragTo (someFiles, { 300, 20 }));
    for (const float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE ("scale " + juce::String (scale));
        const auto over = Render::snapshot (window.bar, scale);
        const KeepIfFailed keep (over, "over-" + juce::String (scale));
        // The left line spans x 0.25 to 1.75, the bottom one y 38.25 to 39.75: at scale 2 the
        // device pixels read lie wholly inside them, at scale 1 three quarters.
        const int tolerance = scale > 1.0f ? 3 : 80;
        EXPECT_TRUE (coloursNear (over.at (1.25f, 20.0f), rv::accentColour (0), tolerance));
        EXPECT_TRUE (coloursNear (over.at (400.0f, 38.75f), rv::accentColour (0), tolerance));
    }
    EXPECT_TRUE (outlined (2.0f, 927.25f, 20.0f));
    EXPECT_FALSE (outlined (2.0f, 1.25f, 1.25f)) << "the corner is rounded";

    window.leave (someFiles);
    EXPECT_FALSE (outlined (2.0f, 1.25f, 20.0f));
    EXPECT_TRUE (window.drops.empty());

    // A drop clears it too.
    ASSERT_TRUE (window.dropAt (someFiles, { 300, 20 }));
    EXPECT_FALSE (outlined (2.0f, 1.25f, 20.0f));
    ASSERT_EQ (window.drops.size(), 1u);
}

TEST (SourceBarDrops, TheDropNamesTheItemUnderThePoint)
{
    ASSERT_TRUE (kit_testing::hasDisplay()) << "run under an X display (xvfb-run)";
    struct Case
    {
        juce::Point<int> at;
        const char* item;
    };
    const Case cases[] = {
        { { 70, 20 }, "source-choice" }, // on a button of the row
        { { 170, 20 }, "load" },
        { { 212, 20 }, "prev" },
        { { 300, 20 }, "name" },
        { { 440, 20 }, "next" },
        { { 470, 20 }, "clear" },
        { { 500, 20 }, "info" }, // a label takes no clicks: the bar is found and names it
        { { 900, 20 }, "hint" },
        { { 144, 8 }, "load" },  // left and top edges are inside
        { { 195, 31 }, "load" },
        { { 196, 20 }, "" },     // the right edge is outside: the gap
        { { 170, 32 }, "" },     // and the bottom edge
        { { 170, 7 }, "" },
        { { 4, 20 }, "" },       // before the first item
        { { 925, 20 }, "" },     // after the last
    };
    DropWindow window;
    window.recordDrops();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.at.toString());
        window.drops.clear();
        ASSERT_TRUE (window.dropAt (someFiles, c.at));
        ASSERT_EQ (window.drops.size(), 1u);
        EXPECT_EQ (window.drops[0].item, c.item);
        EXPECT_EQ (window.drops[0].files, someFiles);
    }

    DropWindow spaced ({ { "a", "A", 3, 50.0f, 60, {}, -1 }, { "gap", "gap", 11, 100.0f, 60, {}, -1 }, { "b", "B", 3, 50.0f, 60, {}, -1 } });
    spaced.recordDrops();
    ASSERT_TRUE (spaced.dropAt (someFiles, { 100, 20 }));
    ASSERT_TRUE (spaced.dropAt (someFiles, { 170, 20 }));
    ASSERT_EQ (spaced.drops.size(), 2u);
    EXPECT_EQ (spaced.drops[0].item, "") << "on a spacer";
    EXPECT_EQ (spaced.drops[1].item, "b");
}

TEST (SourceBarDrops, DragsAreTakenByTheCallbacksThatAreSet)
{
    ASSERT_TRUE (kit_testing::hasDisplay()) << "run under an X display (xvfb-run)";
    DropWindow window;
    const juce::Point<int> onName { 300, 20 };
    const juce::StringArray anything { "/no/such/file.txt" };

    EXPECT_FALSE (window.dropAt (anything, onName)) << "no callback: refused";

    window.recordDrops();
    EXPECT_TRUE (window.dropAt (anything, onName)) << "only onFilesDropped: every drag is taken";
    ASSERT_EQ (window.drops.size(), 1u);

    window.bar.acceptsFiles = [] (const juce::StringArray& files) { return files[0].endsWith (".wav"); };
    EXPECT_FALSE (window.dropAt (anything, onName)) << "acceptsFiles decides";
    EXPECT_TRUE (window.dropAt (someFiles, onName));
    EXPECT_EQ (window.drops.size(), 2u);

    // Only acceptsFiles: taken, and the drop has nowhere to go.
    window.bar.onFilesDropped = nullptr;
    EXPECT_TRUE (window.dropAt (someFiles, onName));

    // Cleared callbacks refuse, and drops that still arrive fall on nothing.
    window.bar.acceptsFiles = nullptr;
    EXPECT_FALSE (window.dropAt (someFiles, onName));
    window.bar.filesDropped (someFiles, 300, 20);
    window.bar.filesDropped ({}, -5, -5);
}

TEST (SourceBarDrops, EmptyListsAndPointsOutsideReachNothing)
{
    ASSERT_TRUE (kit_testing::hasDisplay()) << "run under an X display (xvfb-run)";
    DropWindow window;
    window.recordDrops();

    EXPECT_FALSE (window.dropAt ({}, { 300, 20 })) << "an empty list is not a file drag";
    EXPECT_FALSE (window.dropAt (someFiles, { -40, -30 })) << "outside the window";
    EXPECT_TRUE (window.drops.empty());

    // Called directly, as a host's own drag code might.
    window.bar.fileDragEnter ({}, -5, -5);
    window.bar.filesDropped ({}, -5, -5);
    window.bar.filesDropped (someFiles, -1, 20);
    ASSERT_EQ (window.drops.size(), 2u);
    EXPECT_TRUE (window.drops[0].files.isEmpty());
    EXPECT_EQ (window.drops[0].item, "");
    EXPECT_EQ (window.drops[1].item, "");
}

//==============================================================================
/** Whether the paths reached the drop unchanged, byte for byte. */
::testing::AssertionResult sameBytes (const juce::StringArray& received, const juce::StringArray& sent)
{
    if (received.size() != sent.size())
        return ::testing::AssertionFailure() << received.size() << " paths instead of " << sent.size();
    for (int i = 0; i < sent.size(); ++i)
        if (received[i].toStdString() != sent[i].toStdString())
            return ::testing::AssertionFailure() << "path " << i << " arrived as " << received[i];
    return ::testing::AssertionSuccess();
}

/** Watches a FIFO from a thread of its own: whenever something holds it open for reading, it
    opens the writing end once (so that reader sees an end of file instead of blocking for ever)
    and remembers it. */
class FifoWatch
{
public:
    explicit FifoWatch (const juce::String& fifoPath)
        : path (fifoPath.toStdString()), thread ([this] {
              while (! stop)
              {
                  const int fd = ::open (path.c_str(), O_WRONLY | O_NONBLOCK);
                  if (fd >= 0)
                  {
                      opened = true;
                      ::close (fd);
                  }
                  std::this_thread::sleep_for (std::chrono::milliseconds (2));
              }
          })
    {
    }

    ~FifoWatch()
    {
        stop = true;
        thread.join();
    }

    std::atomic<bool> opened { false };

private:
    const std::string path;
    std::atomic<bool> stop { false };
    std::thread thread;
};

TEST (SourceBarDrops, OddFilesMeetTheAudioFileTestAndArriveUnchanged)
{
    ASSERT_TRUE (kit_testing::hasDisplay()) << "run under an X display (xvfb-run)";
    testsupport::TempFolder temp;
    const auto at = [&] (const juce::String& name) { return temp.file (name).getFullPathName(); };
    const juce::String oddName (juce::CharPointer_UTF8 ("a b 'c' \"d\" $e \xc3\xbc.wav"));
    for (const auto& name : { juce::String ("LOOP.WAV"), oddName, juce::String (".wav"), juce::String ("x.wav.txt"),
                              juce::String ("noext"), juce::String ("real.wav") })
        ASSERT_TRUE (temp.file (name).create().wasOk()) << name;
    ASSERT_TRUE (temp.file ("kit.wav").createDirectory().wasOk());
    ASSERT_EQ (::symlink (at ("gone.wav").toRawUTF8(), at ("dangling.wav").toRawUTF8()), 0);
    ASSERT_EQ (::symlink (at ("real.wav").toRawUTF8(), at ("link.wav").toRawUTF8()), 0);
    ASSERT_EQ (::mkfifo (at ("pipe.wav").toRawUTF8(), 0600), 0); // opening it for reading would block
    const FifoWatch fifo (at ("pipe.wav"));

    juce::StringArray many;
    for (int i = 0; i < 5000; ++i)
        many.add (at ("note-" + juce::String (i) + ".txt"));
    many.add (at ("real.wav"));

    struct Case
    {
        const char* what;
        juce::StringArray paths;
        bool accepted;
    };
    const Case cases[] = {
        { "upper-case extension", { at ("LOOP.WAV") }, true },
        { "blanks, quotes, a dollar and a non-ASCII letter", { at (oddName) }, true },
        { "a name that is only the extension", { at (".wav") }, true },
        { "an extension before another", { at ("x.wav.txt") }, false },
        { "no extension", { at ("noext") }, false },
        { "a folder", { at ("kit.wav") }, false },
        { "a dangling symlink", { at ("dangling.wav") }, false },
        { "a symlink to a WAV", { at ("link.wav") }, true },
        { "a FIFO", { at ("pipe.wav") }, true },
        { "a relative path", { "LOOP.WAV" }, false },
        { "an empty path", { "" }, false },
        { "5,000 other paths, one WAV last", many, true },
    };

    // A relative path would name a file of the working folder.
    const auto previous = juce::File::getCurrentWorkingDirectory();
    ASSERT_TRUE (temp.get().setAsCurrentWorkingDirectory());

    DropWindow window;
    window.recordDrops();
    window.bar.acceptsFiles = [] (const juce::StringArray& paths) {
        for (const auto& path : paths)
            if (ombrel::isAcceptableAudioFile (path))
                return true;
        return false;
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        window.drops.clear();
        EXPECT_EQ (window.dropAt (c.paths, { 300, 20 }), c.accepted);
        ASSERT_EQ (window.drops.size(), c.accepted ? 1u : 0u);
        if (c.accepted)
        {
            EXPECT_TRUE (sameBytes (window.drops[0].files, c.paths));
            EXPECT_EQ (window.drops[0].item, "name");
        }
    }
    previous.setAsCurrentWorkingDirectory();
    EXPECT_FALSE (fifo.opened) << "the FIFO was opened";
}
} // namespace
