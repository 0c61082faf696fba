/*
 * Passes jump events through a fixed array whose slot indices the fifo hands out.
 */
#include "engine/JumpEventQueue.h"

namespace vantrel
{
bool JumpEventQueue::push (const JumpEvent& event) noexcept
{
    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    fifo.prepareToWrite (1, start1, size1, start2, size2);

    if (size1 + size2 == 0)
        return false;

    // A one-slot request lies in a single block, so the other size is 0. The copy precedes
    // finishedWrite, which shows the slot to the reader.
    events[(size_t) (size1 > 0 ? start1 : start2)] = event;
    fifo.finishedWrite (1);
    return true;
}

bool JumpEventQueue::pop (JumpEvent& event) noexcept
{
    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    fifo.prepareToRead (1, start1, size1, start2, size2);

    if (size1 + size2 == 0)
        return false;

    event = events[(size_t) (size1 > 0 ? start1 : start2)];
    fifo.finishedRead (1);
    return true;
}
} // namespace vantrel
