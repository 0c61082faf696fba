// Moves the X pointer and serialises its use between processes through a lock file. The macro has
// to come before the header, or JUCE leaves out the X11 declarations used below.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "MovePointer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kit_testing
{
void movePointer (juce::Point<int> screenPosition)
{
    juce::Desktop::setMousePosition (screenPosition);
    if (auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating())
        if (auto* display = windowSystem->getDisplay())
            juce::X11Symbols::getInstance()->xFlush (display);
}

PointerLock::PointerLock()
{
    // Only the digits go into the file name, so ":1" and ":2" use different locks.
    const auto display = juce::SystemStats::getEnvironmentVariable ("DISPLAY", "none").retainCharacters ("0123456789");
    const auto path = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("jostrel-pointer-" + display + ".lock");
    // Close-on-exec keeps a program started during the test from inheriting the descriptor and
    // holding the lock on.
    file = ::open (path.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (file >= 0)
        ::flock (file, LOCK_EX);
}

PointerLock::~PointerLock()
{
    if (file >= 0)
        ::close (file); // lets go of the lock
}
} // namespace kit_testing
