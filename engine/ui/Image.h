#pragma once

#include <memory>

#include "engine/platform/Rect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

enum class ImageType {
    Simple,  // the sprite stretched over the rectangle
    Sliced,  // 9-slice: the sprite's border keeps its size, the middle stretches
    Filled,  // a part of the sprite shown by fillAmount
};
enum class FillMethod {
    Horizontal,  // fillOrigin 0 fills from the left, 1 from the right
    Vertical,    // fillOrigin 0 fills from the bottom, 1 from the top
    Radial360,   // a pie about the centre; fillOrigin 0 bottom, 1 right, 2 top, 3 left
};

// A sprite (or a plain colour when there is none) drawn over the element's rectangle,
// multiplied by the colour.
class Image : public Graphic {
    RUBBLE_COMPONENT(Image)

public:
    std::shared_ptr<Sprite> sprite;
    // Files name it "imageType" ("type" names the component there).
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    // The shown part for Filled images, in [0, 1].
    float fillAmount = 1.0f;
    // Radial fills turn clockwise from the origin when true.
    bool fillClockwise = true;
    // Simple and Filled images keep the sprite's aspect inside the rectangle.
    bool preserveAspect = false;
    // Scales the sprite's pixels per unit for Sliced images: above 1 makes borders thinner.
    float pixelsPerUnitMultiplier = 1.0f;

    // Sizes the rectangle to the sprite's size in canvas units.
    void SetNativeSize();
    void Populate(UIMesh& mesh, float pixelsPerUnit) override;

private:
    Rect DrawRect(const Rect& rect) const;
    void PopulateSliced(UIMesh& mesh, const Rect& rect, const Color& c) const;
    void PopulateFilled(UIMesh& mesh, const Rect& rect, const Rect& uv, const Color& c) const;
};
