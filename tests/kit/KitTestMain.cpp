#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <X11/Xlib.h> // last: its macros (None, Bool, Status) clash with the headers above

namespace
{
int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

// The kit paints with JUCE's graphics and components; the test thread is the message thread.
// Nothing here touches the documents folders. Windows (menus, focus) need an X display: JUCE
// sets up its X error handler only for a standalone application, and Xlib's default one ends
// the process on the errors a display without a window manager gives (JUCE names atoms such
// as WM_PROTOCOLS that only a window manager creates), so the tests ignore them as JUCE would.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    XSetErrorHandler (ignoreXError);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
