/*
 * Holds the knob layout as one constant row per role, each written in the member order of
 * KnobStyle.
 */
#include "kit/KnobStyle.h"

namespace rv
{
KnobStyle knobStyle (int role)
{
    switch (role)
    {
        case 1: return { 46.0f, 84.0f, 90.0f, 4.0f, 53.0f, 14.0f, 70.0f, 17.0f };
        case 2: return { 34.0f, 64.0f, 76.0f, 3.0f, 40.0f, 14.0f, 58.0f, 16.0f };
        default: return { 60.0f, 112.0f, 104.0f, 4.0f, 67.0f, 14.0f, 84.0f, 17.0f };
    }
}
} // namespace rv
