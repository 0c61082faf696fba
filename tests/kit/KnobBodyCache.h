#pragma once

#include "kit/KnobBody.h"

namespace kit_testing
{
/** Brings the process-wide body cache to a known state: asks for fresh sizes until one empties
    it, so it holds that one size alone. Returns that size. */
inline int emptyKnobBodyCache()
{
    static int next = 400; // sizes above those any test paints, never asked for twice
    for (int i = 0; i < 120; ++i)
    {
        const int size = next++;
        rv::knobBodyImage (size);
        if (rv::knobBodyCacheSize() == 1)
            return size;
    }
    return -1;
}
} // namespace kit_testing
