/*
 * Describes a pixel region of a shared texture and converts it to texture coordinates. A
 * pixelsPerUnit that is not positive becomes 1, so dividing by it stays possible.
 */
#include "engine/ui/Sprite.h"

Sprite::Sprite(std::shared_ptr<Texture> texture, const Rect& pixels, const Vector4& border,
               float pixelsPerUnit)
    : _texture(std::move(texture)),
      _pixels(pixels),
      _border(border),
      _pixelsPerUnit(pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f) {}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, const Rect& pixels,
                                       const Vector4& border, float pixelsPerUnit) {
    return std::make_shared<Sprite>(std::move(texture), pixels, border, pixelsPerUnit);
}

Rect Sprite::UV() const {
    // Avoids dividing by zero when there is no usable texture size. Otherwise x 64 and width 32 in
    // a 256 wide texture give 0.25 and 0.125.
    if (!_texture || _texture->Width() <= 0 || _texture->Height() <= 0) return Rect(0, 0, 1, 1);
    float w = static_cast<float>(_texture->Width()), h = static_cast<float>(_texture->Height());
    return Rect(_pixels.x / w, _pixels.y / h, _pixels.width / w, _pixels.height / h);
}
