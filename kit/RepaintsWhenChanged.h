#pragma once

namespace rv
{
/** A control that compares what it would draw now with what it last asked to be drawn, and
    repaints only what differs. An editor's tick calls it after bringing its controls up to
    date, instead of repainting them. Message thread. */
class RepaintsWhenChanged
{
public:
    virtual ~RepaintsWhenChanged() = default;
    virtual void repaintIfChanged() = 0;
};
} // namespace rv
