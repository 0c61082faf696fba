#pragma once

namespace ombrel
{
/** The host transport as one block sees it. */
struct HostPosition
{
    bool playing = false;
    double ppq = 0.0; ///< song position in quarter notes; 0 when the host gives none
    double bpm = 120.0; ///< 20..999; 120 when the host gives none
};
} // namespace ombrel
