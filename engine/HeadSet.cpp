/*
 * Moves playback between a fixed set of heads, with current holding the index of the newest one,
 * or -1 after clear.
 */
#include "engine/Voice.h"

namespace vantrel
{
void HeadSet::startAt (double position, double rate) noexcept
{
    for (auto& h : heads)
        h.active = false;
    heads[0] = { position, rate, 1.0f, 1.0f, true };
    current = 0;
}

void HeadSet::crossfadeTo (double position, double rate) noexcept
{
    int slot = -1;
    for (int i = 0; i < numHeads; ++i)
        if (! heads[(size_t) i].active)
        {
            slot = i;
            break;
        }

    // With no inactive head, the quietest is overwritten; on a tie the lowest index stays.
    if (slot < 0)
    {
        slot = 0;
        for (int i = 1; i < numHeads; ++i)
            if (heads[(size_t) i].gain < heads[(size_t) slot].gain)
                slot = i;
    }

    // Runs before the new head is written, so that one alone keeps target 1.
    for (auto& h : heads)
        h.targetGain = 0.0f;

    heads[(size_t) slot] = { position, rate, 0.0f, 1.0f, true };
    current = slot;
}

void HeadSet::clear() noexcept
{
    for (auto& h : heads)
        h.active = false;
    current = -1;
}
} // namespace vantrel
