/*
 * Runs an Xvfb server as a child process, connects to it as an X client and sends made-up pointer
 * and key input over that connection. The constructor does both and leaves the results in display
 * and serverPid. None of the other calls tests display for null, so a caller must check isOpen()
 * before it uses them. Each input call waits for the server and then pauses, so the program being
 * driven sees the events one after another.
 */
#include "PrivateDisplay.h"

#include "HostTool.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace hosttest
{
namespace
{
void pause (int milliseconds)
{
    std::this_thread::sleep_for (std::chrono::milliseconds (milliseconds));
}

// Gives the child's pid, or -1 when the spawn fails. A pid means only that the process began, not
// that it accepts connections yet, so the constructor polls for that.
int startServer (const std::string& name)
{
    std::vector<std::string> args { "Xvfb", name, "-screen", "0", "1280x1024x24", "-nolisten", "tcp" };
    auto argv = hosttest::argvOf (args);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    // With all three standard streams on /dev/null the server's messages stay out of the test's
    // output.
    posix_spawn_file_actions_addopen (&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawnp (&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy (&actions);
    return spawned == 0 ? (int) pid : -1;
}
} // namespace

PrivateDisplay::PrivateDisplay()
{
    // Display numbers in use have a server that refuses to start again; try the next one.
    const int first = 200 + (int) (getpid() % 500);
    // A pid of 1234 starts at 200 + 234 = 434 and tries up to 473. Tests running side by side thus
    // tend to begin at different numbers.
    for (int number = first; number < first + 40 && display == nullptr; ++number)
    {
        const auto name = ":" + std::to_string (number);
        const int pid = startServer (name);
        if (pid < 0)
            return;
        // 200 tries with 25 ms between them give a server about five seconds to come up.
        for (int wait = 0; wait < 200 && display == nullptr; ++wait)
        {
            int status = 0;
            // With WNOHANG the call returns 0 at once while the child still runs.
            if (waitpid (pid, &status, WNOHANG) == pid)
                break; // it went: the number is taken
            display = XOpenDisplay (name.c_str());
            if (display == nullptr)
                pause (25);
        }
        if (display != nullptr)
        {
            serverPid = pid;
            displayName = name;
        }
        else
        {
            kill (pid, SIGKILL);
            waitpid (pid, nullptr, 0);
        }
    }
}

PrivateDisplay::~PrivateDisplay()
{
    // The connection closes while the server still lives, since Xlib ends the process when a
    // connection in use breaks. The waitpid below keeps the child from staying a zombie.
    if (display != nullptr)
        XCloseDisplay (display);
    if (serverPid > 0)
    {
        kill (serverPid, SIGTERM);
        waitpid (serverPid, nullptr, 0);
    }
}

// Asks again about every 50 ms and compares both sizes exactly. x and y are written only on a
// match, and a timeout of zero or less returns false without looking.
bool PrivateDisplay::waitForWindow (int width, int height, int timeoutMs, int& x, int& y) const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    while (std::chrono::steady_clock::now() < deadline)
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        bool found = false;
        if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) != 0)
        {
            for (unsigned int i = 0; i < count && ! found; ++i)
            {
                XWindowAttributes a {};
                if (XGetWindowAttributes (display, children[i], &a) != 0 && a.map_state == IsViewable && a.width == width
                    && a.height == height)
                {
                    x = a.x;
                    y = a.y;
                    found = true;
                }
            }
            if (children != nullptr)
                XFree (children);
        }
        if (found)
            return true;
        pause (50);
    }
    return false;
}

void PrivateDisplay::moveTo (int x, int y) const
{
    // Screen -1 means the one the pointer is on. XSync returns once the server has handled the
    // event, and the pause leaves the receiving program time to react.
    XTestFakeMotionEvent (display, -1, x, y, 0);
    XSync (display, False);
    pause (30);
}

void PrivateDisplay::button (bool down) const
{
    XTestFakeButtonEvent (display, 1, down ? True : False, 0);
    XSync (display, False);
    pause (30);
}

void PrivateDisplay::alt (bool down) const
{
    // XTest takes keycodes, which depend on the server's keyboard map, so the key symbol is looked
    // up first.
    XTestFakeKeyEvent (display, XKeysymToKeycode (display, XK_Alt_L), down ? True : False, 0);
    XSync (display, False);
    pause (30);
}

void PrivateDisplay::click (int x, int y) const
{
    // Button events carry no position and happen where the pointer is, so the move comes first.
    moveTo (x, y);
    button (true);
    button (false);
}

void PrivateDisplay::altDrag (int x, int y, int dy) const
{
    alt (true);
    moveTo (x, y);
    button (true);
    const int steps = 8;
    // Multiplying before dividing makes the last step land exactly on y + dy: a dy of 100 gives
    // 12, 25, 37, 50, 62, 75, 87, 100.
    for (int i = 1; i <= steps; ++i)
        moveTo (x, y + dy * i / steps);
    // The button goes up first, so its release still arrives with Alt held.
    button (false);
    alt (false);
}
} // namespace hosttest
