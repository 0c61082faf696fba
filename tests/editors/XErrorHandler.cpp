// Menus and dialogs open windows on the X display the tests run under (xvfb-run). Without a
// window manager it answers with errors (JUCE names atoms only a window manager creates) that
// Xlib's default handler ends the process for; JUCE sets a handler of its own only in a
// standalone application, so the test binary installs one before any display opens.
#include <X11/Xlib.h>

namespace
{
int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}

[[maybe_unused]] const auto previousHandler = XSetErrorHandler (ignoreXError);
} // namespace
