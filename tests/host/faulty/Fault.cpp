/*
 * Translates a fault choice to and from two properties on a state tree's root, and keeps the
 * current one in atomics for threads to share. Reading is strict: whatever it cannot fully accept
 * becomes a choice with no fault. Writing clears the old properties first, so a tree never keeps a
 * stale pair.
 */
#include "Fault.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace faulty
{
namespace
{
const juce::Identifier faultProperty ("fault"), atProperty ("at");

constexpr std::pair<FaultKind, const char*> faultNames[] = {
    { FaultKind::nan, "nan" },
    { FaultKind::inf, "inf" },
    { FaultKind::subnormal, "subnormal" },
    { FaultKind::silent, "silent" },
    { FaultKind::silentRate, "silentRate" },
    { FaultKind::silentBlock, "silentBlock" },
    { FaultKind::silentInstance, "silentInstance" },
    { FaultKind::silentAfterReprepare, "silentAfterReprepare" },
    { FaultKind::noRestore, "noRestore" },
};

bool needsAt (FaultKind kind)
{
    return kind == FaultKind::silentRate || kind == FaultKind::silentBlock || kind == FaultKind::silentInstance;
}

/** The whole text as a finite number; false for anything else. */
bool parseFinite (const juce::String& text, double& result)
{
    // "48000" is accepted, while "48k" stops at the k and is refused. strtod also reads "nan" and
    // "inf", which isfinite turns away. Without the test for empty text, an empty string would
    // count as 0.
    const auto trimmed = text.trim().toStdString();
    if (trimmed.empty())
        return false;
    char* end = nullptr;
    result = std::strtod (trimmed.c_str(), &end);
    return end != nullptr && *end == '\0' && std::isfinite (result);
}
} // namespace

FaultChoice FaultChoice::readFrom (const juce::ValueTree& tree)
{
    const auto* name = tree.getPropertyPointer (faultProperty);
    // A "fault" stored as a number or any other type that is not a string counts as no fault.
    if (name == nullptr || ! name->isString())
        return {};

    FaultChoice choice;
    for (const auto& [kind, text] : faultNames)
        if (name->toString() == text)
            choice.kind = kind;
    if (choice.kind == FaultKind::none)
        return {};

    if (const auto* at = tree.getPropertyPointer (atProperty))
    {
        // A malformed "at" drops the whole choice, even for a kind that does not need one.
        if (! parseFinite (at->toString(), choice.at))
            return {};
        choice.hasAt = true;
    }
    return needsAt (choice.kind) && ! choice.hasAt ? FaultChoice {} : choice;
}

void FaultChoice::writeTo (juce::ValueTree& tree) const
{
    removeFrom (tree);
    // FaultKind::none has no entry in the table, so for it nothing is set and the tree stays
    // without either property.
    for (const auto& [k, text] : faultNames)
        if (k == kind)
            tree.setProperty (faultProperty, juce::String (text), nullptr);
    if (kind != FaultKind::none && hasAt)
        tree.setProperty (atProperty, at, nullptr);
}

void FaultChoice::removeFrom (juce::ValueTree& tree)
{
    tree.removeProperty (faultProperty, nullptr);
    tree.removeProperty (atProperty, nullptr);
}

void Fault::set (const FaultChoice& choice)
{
    // The kind last: a reader that sees it sees its "at".
    at.store (choice.at);
    hasAt.store (choice.hasAt);
    kind.store (choice.kind);
}

FaultChoice Fault::get() const
{
    FaultChoice choice;
    choice.kind = kind.load();
    choice.at = at.load();
    choice.hasAt = hasAt.load();
    return choice;
}
} // namespace faulty
