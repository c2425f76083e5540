#pragma once

#include <memory>
#include <string>

#include "engine/ui/Graphic.h"

class Font;
struct TextLayout;

// Where text sits in its rectangle: horizontal left / centre / right, vertical top / middle /
// bottom.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A text label drawn with a TrueType font (the UI font when none is set): size in canvas
// units, colour, alignment in its rectangle, optional word wrap, optional best fit (the
// largest size from minSize to maxSize that fits the rectangle), an optional outline and an
// optional drop shadow (both in canvas units, drawn under the letters).
class Text : public Graphic {
    RUBBLE_COMPONENT(Text)

public:
    std::string text;
    // Null: the default UI font.
    std::shared_ptr<Font> font;
    float fontSize = 48.0f;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    // Breaks lines between words to fit the rectangle's width.
    bool wrap = true;
    bool bestFit = false;
    float minSize = 10.0f;
    float maxSize = 80.0f;
    // Multiplies the distance between baselines.
    float lineSpacing = 1.0f;
    // Outline around each letter; a width of 0 draws none.
    Color outlineColor = Color(0.0f, 0.0f, 0.0f, 0.6f);
    float outlineWidth = 0.0f;
    // Drop shadow under the letters; a zero offset draws none.
    Color shadowColor = Color(0.0f, 0.0f, 0.0f, 0.35f);
    Vector2 shadowOffset;

    // The font in use (the default font when none is set).
    std::shared_ptr<Font> ResolvedFont() const;
    // The size the text is drawn at (fontSize, or the best fit for the rectangle).
    float ResolvedSize() const;
    // The size of the text block at fontSize without wrapping, in canvas units.
    Vector2 PreferredSize() const;
    void Populate(UIMesh& mesh, float pixelsPerUnit) override;

private:
    TextLayout LayoutAt(const Font& f, float size, float width) const;
};
