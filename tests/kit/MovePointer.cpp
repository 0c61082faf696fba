#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "MovePointer.h"

namespace kit_testing
{
void movePointer (juce::Point<int> screenPosition)
{
    juce::Desktop::setMousePosition (screenPosition);
    if (auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating())
        if (auto* display = windowSystem->getDisplay())
            juce::X11Symbols::getInstance()->xFlush (display);
}
} // namespace kit_testing
