#pragma once

#include <memory>

#include "engine/core/Asset.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector4.h"
#include "engine/platform/Rect.h"
#include "engine/render/Texture.h"

// A region of a texture that images draw, with an optional 9-slice border (pixels kept
// unstretched at each edge: x left, y bottom, z right, w top). pixelsPerUnit says how many
// of its pixels make one canvas unit, which sizes the border when sliced. Shared; the
// texture is shared with other sprites of the same atlas.
class Sprite : public Asset {
public:
    Sprite(std::shared_ptr<Texture> texture, const Rect& pixels, const Vector4& border = {},
           float pixelsPerUnit = 1.0f);

    // A new sprite over a region of the texture (pixels, origin bottom-left).
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, const Rect& pixels,
                                          const Vector4& border = {}, float pixelsPerUnit = 1.0f);

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    // The region in texture pixels (origin bottom-left).
    const Rect& PixelRect() const { return _pixels; }
    // The region in texture coordinates.
    Rect UV() const;
    // The 9-slice border in pixels (left, bottom, right, top); zeros for none.
    const Vector4& Border() const { return _border; }
    bool HasBorder() const { return _border.x + _border.y + _border.z + _border.w > 0.0f; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    // The region's size in pixels.
    Vector2 Size() const { return _pixels.Size(); }

private:
    std::shared_ptr<Texture> _texture;
    Rect _pixels;
    Vector4 _border;
    float _pixelsPerUnit = 1.0f;
};
