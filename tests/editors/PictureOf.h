#pragma once

// A component's picture as its snapshot paints it, with the faces of the glyphs drawn live noted,
// so a reference picture can show that it drew no font of the machine's own.
#include "kit/EmbeddedTypeface.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace editor_testing
{
/** What a component paints of an area of its own at a device scale. */
struct Picture
{
    juce::Image image;
    /** The faces of the glyphs drawn straight into the picture that are not the kit's embedded
        ones (text painted into a view's kept layer earlier is not seen). */
    juce::StringArray foreignFaces;
};

/** Paints the area as createComponentSnapshot (area, true, scale) does, through a renderer that
    notes every glyph's face. */
inline Picture pictureOf (juce::Component& component, juce::Rectangle<int> area, float scale)
{
    struct FaceRecorder : juce::LowLevelGraphicsSoftwareRenderer
    {
        using juce::LowLevelGraphicsSoftwareRenderer::LowLevelGraphicsSoftwareRenderer;

        void drawGlyph (int glyph, const juce::AffineTransform& t) override
        {
            const auto face = getFont().getTypefacePtr();
            if (dynamic_cast<rv::EmbeddedTypeface*> (face.get()) == nullptr)
                foreign.addIfNotAlreadyThere (face != nullptr ? face->getName() + " " + face->getStyle() : juce::String ("no face"));
            juce::LowLevelGraphicsSoftwareRenderer::drawGlyph (glyph, t);
        }

        juce::StringArray foreign;
    };

    const auto r = area.getIntersection (component.getLocalBounds());
    const int w = juce::roundToInt (scale * (float) r.getWidth()), h = juce::roundToInt (scale * (float) r.getHeight());
    Picture picture { juce::Image (juce::Image::ARGB, juce::jmax (w, 1), juce::jmax (h, 1), true), {} };
    FaceRecorder recorder (picture.image);
    {
        juce::Graphics g (recorder);
        if (w != component.getWidth() || h != component.getHeight())
            g.addTransform (juce::AffineTransform::scale ((float) w / (float) r.getWidth(), (float) h / (float) r.getHeight()));
        g.setOrigin (-r.getPosition());
        component.paintEntireComponent (g, true);
    }
    picture.foreignFaces = recorder.foreign;
    return picture;
}

inline Picture pictureOf (juce::Component& component, float scale)
{
    return pictureOf (component, component.getLocalBounds(), scale);
}
} // namespace editor_testing
