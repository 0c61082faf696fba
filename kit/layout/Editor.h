#pragma once

#include "kit/layout/Result.h"

#include <functional>

namespace rv::layout
{
/** An editor built from a solved layout. Message thread. */
class Editor
{
public:
    virtual ~Editor() = default;

    virtual const Result& layoutResult() const = 0;

    /** Runs the callback at once. */
    virtual void invoke (const std::function<void()>& callback) { callback(); }
};
} // namespace rv::layout
