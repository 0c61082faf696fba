/*
 * Lists the parameters twice in one order, as enumerators and as ID strings, so an Index value
 * also finds its string.
 */
#pragma once

#include <array>

namespace vantrel
{
/** The 38 parameters in layout order, as indices into the engine's bindings. */
namespace param
{
enum Index
{
    source, start, end, pitch, rate, length, attack, release, octchance, octrange, manual, fmode,
    cutoff, reso, l1sync, l1rate, l1div, l1depth, l1shape, l2sync, l2rate, l2div, l2depth, l2shape,
    dtime, dfb, dmix, rsize, rdecay, rmix, volume, jump, reverse, xfade, keytrack, freerun, history, mix,
    count
};

// Must follow the enum's order. An extra string fails to compile, but a missing one leaves a null
// pointer at the end and two swapped ones go unnoticed.
inline constexpr std::array<const char*, count> ids {
    "source", "start", "end", "pitch", "rate", "length", "attack", "release", "octchance", "octrange",
    "manual", "fmode", "cutoff", "reso", "l1sync", "l1rate", "l1div", "l1depth", "l1shape", "l2sync",
    "l2rate", "l2div", "l2depth", "l2shape", "dtime", "dfb", "dmix", "rsize", "rdecay", "rmix",
    "volume", "jump", "reverse", "xfade", "keytrack", "freerun", "history", "mix"
};
} // namespace param
} // namespace vantrel
