#pragma once

#include <string>

typedef struct _XDisplay Display;

namespace hosttest
{
/** An X server of the test's own (Xvfb on the first free display number it finds), so that what
    the test sends with XTest reaches only the windows of the programs it starts there, whatever
    other tests show on the display they share. */
class PrivateDisplay
{
public:
    PrivateDisplay();
    ~PrivateDisplay();

    bool isOpen() const { return display != nullptr; }
    /** ":N", for the DISPLAY of the programs the test starts on it. */
    const std::string& name() const { return displayName; }

    /** Waits up to timeoutMs for a mapped top-level window of the given size; its top left on
        the screen, or false. */
    bool waitForWindow (int width, int height, int timeoutMs, int& x, int& y) const;

    // A user's input through XTest, at screen positions.
    void moveTo (int x, int y) const;
    void button (bool down) const;
    void alt (bool down) const;
    void click (int x, int y) const;
    /** Alt held, the button pressed at (x, y), moved by dy in steps, released. */
    void altDrag (int x, int y, int dy) const;

private:
    Display* display = nullptr;
    int serverPid = -1;
    std::string displayName;

    PrivateDisplay (const PrivateDisplay&) = delete;
    PrivateDisplay& operator= (const PrivateDisplay&) = delete;
};
} // namespace hosttest
