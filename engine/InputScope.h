#pragma once

namespace vantrel
{
/** The running minimum and maximum of the input's mid signal over one scope window. */
struct InputScope
{
    float minimum = 0.0f;
    float maximum = 0.0f;
    int count = 0;
    int interval = 441; ///< samples per scope entry
};
} // namespace vantrel
