#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace rv
{
/** The kit's small square button with a vector glyph. On a dark area (rv::isOnDark) it draws
    the bare glyph in light colours; elsewhere, above 20.5 pixels, on a round raised pill unless
    "rvIconPill" is false. It draws everything from its size, so it stays sharp at any scale. */
class IconButton : public juce::Button
{
public:
    enum Icon : int
    {
        undo,
        redo,
        up,
        down,
        left,
        right,
        save,
        dice,
        info,
        power,
        folder,
        plus,
        close
    };

    /** Values outside undo..close draw no glyph. */
    IconButton (const juce::String& name, Icon iconToShow);

    Icon icon;

protected:
    void paintButton (juce::Graphics& g, bool highlighted, bool pressed) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IconButton)
};
} // namespace rv
