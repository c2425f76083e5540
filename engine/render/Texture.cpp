/*
 * Holds a 2D image as bytes in memory and mirrors it to a GL texture on demand. Loading runs from
 * Load through Decode to FromBytes, which checks the size; a deferred image instead keeps a pixel
 * source, which MakePixels runs when the pixels are first needed. Setters of sampling state bump
 * _version, while SetPixel and FillRect leave that to Apply. GpuTexture compares _version with the
 * version it last uploaded and sends the whole image again when they differ.
 */
#include "engine/render/Texture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/ImageIO.h"

namespace {

int BytesPerPixel(TextureFormat f) {
    return f == TextureFormat::Alpha8 ? 1 : 4;
}

// Clamps before scaling, then adds a half so that the cast rounds to nearest: 0.5 becomes 128, and
// 1.0 becomes 255.5, cut to 255.
uint8_t TexelByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

// Sizes below 1 are raised to 1, so the fill uses the members rather than the raw arguments.
Texture::Texture(int width, int height, TextureFormat format, Color fill)
    : _width(std::max(width, 1)), _height(std::max(height, 1)), _format(format) {
    int bpp = BytesPerPixel(format);
    _bytes.resize(static_cast<size_t>(_width) * _height * bpp);
    FillRect(0, 0, _width, _height, fill);
}

// Leaves _bytes empty and takes the size as given, so the factories check it first. Until bytes or
// a pixel source arrive, GetPixel reads clear and the writing methods do nothing.
Texture::Texture(int width, int height, bool) : _width(width), _height(height) {}

Texture::~Texture() {
    ReleaseGpu();
}

std::shared_ptr<Texture> Texture::Create(int width, int height, Color fill, TextureFormat format) {
    return std::make_shared<Texture>(width, height, format, fill);
}

std::shared_ptr<Texture> Texture::FromBytes(int width, int height, std::vector<uint8_t> bytes,
                                            TextureFormat format) {
    // Negative sizes count as 0 here, since converting one to size_t would give a huge number. A
    // 2x2 image needs 16 bytes as RGBA8 and 4 as Alpha8.
    size_t expected =
        static_cast<size_t>(std::max(width, 0)) * std::max(height, 0) * BytesPerPixel(format);
    if (width <= 0 || height <= 0 || bytes.size() != expected) {
        Log::Error("Texture: " + std::to_string(bytes.size()) + " bytes do not make a " +
                   std::to_string(width) + "x" + std::to_string(height) + " image");
        return nullptr;
    }
    // Made without a fill: the bytes replace it at once.
    std::shared_ptr<Texture> t(new Texture(width, height, true));
    t->_format = format;
    t->_bytes = std::move(bytes);
    return t;
}

std::shared_ptr<Texture> Texture::Deferred(int width, int height, PixelSource paint,
                                           TextureFormat format) {
    // An empty source is refused because a null _paint is what marks the pixels as already made.
    if (width <= 0 || height <= 0 || !paint) {
        Log::Error("Texture: a deferred image needs a size and a pixel source");
        return nullptr;
    }
    // This constructor is protected and so out of make_shared's reach, hence the plain new.
    std::shared_ptr<Texture> t(new Texture(width, height, true));
    t->_format = format;
    t->_paint = std::move(paint);
    return t;
}

void Texture::Paint() const {
    // Cleared first: a source that reads this image back finds it made.
    PixelSource paint = std::move(_paint);
    // A moved-from std::function may still test as set, so it is nulled explicitly; otherwise a
    // source reading this image could start Paint again.
    _paint = nullptr;
    std::vector<uint8_t> bytes = paint();
    const size_t expected = static_cast<size_t>(_width) * _height * BytesPerPixel(_format);
    if (bytes.size() != expected) {
        Log::Error("Texture: the pixel source of '" + AssetName() + "' gave " +
                   std::to_string(bytes.size()) + " bytes for a " + std::to_string(_width) + "x" +
                   std::to_string(_height) + " image; left clear");
        // The buffer must have the full size even after a failure: pixel indexing and glTexImage2D
        // both rely on width, height and format, not on the vector's length.
        bytes.assign(expected, 0);
    }
    _bytes = std::move(bytes);
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    std::vector<uint8_t> file;
    if (!ImageIO::ReadFile(path, file)) {
        Log::Error("Texture: cannot open " + path);
        return nullptr;
    }
    return Decode(file.data(), file.size(), path);
}

std::shared_ptr<Texture> Texture::Decode(const uint8_t* data, size_t size,
                                         const std::string& name) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    std::string error;
    if (!ImageIO::Decode(data, size, rgba, w, h, error)) {
        Log::Error("Texture: cannot decode " + name + ": " + error);
        return nullptr;
    }
    // Files store the top row first; textures keep the bottom row first like GL.
    std::vector<uint8_t> flipped(rgba.size());
    size_t stride = static_cast<size_t>(w) * 4;
    // With h = 3, output row 0 comes from file row 2, row 1 from row 1 and row 2 from row 0.
    for (int y = 0; y < h; ++y)
        std::memcpy(&flipped[y * stride], &rgba[(h - 1 - y) * stride], stride);
    return FromBytes(w, h, std::move(flipped));
}

std::shared_ptr<Texture> Texture::White() {
    // Made on the first call and then handed to every caller, so a change to its pixels or
    // sampling shows wherever it is used.
    static std::shared_ptr<Texture> t = Create(1, 1, Color::White());
    return t;
}

std::shared_ptr<Texture> Texture::Black() {
    static std::shared_ptr<Texture> t = Create(1, 1, Color::Black());
    return t;
}

// Sampling is applied only during an upload, so the version bump makes the next GpuTexture call
// resend the pixels as well.
void Texture::SetFilter(FilterMode f) {
    _filter = f;
    ++_version;
}

void Texture::SetWrap(WrapMode w) {
    _wrap = w;
    ++_version;
}

void Texture::SetMipmaps(bool on) {
    _mipmaps = on;
    ++_version;
}

Color Texture::GetPixel(int x, int y) const {
    MakePixels();
    if (_bytes.empty()) return Color::Clear();
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    // Widened before multiplying so that large images do not overflow int. In a 4-wide RGBA8
    // image, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    size_t i = (static_cast<size_t>(y) * _width + x) * BytesPerPixel(_format);
    if (_format == TextureFormat::Alpha8) return {1, 1, 1, _bytes[i] / 255.0f};
    return Color::FromBytes(_bytes[i], _bytes[i + 1], _bytes[i + 2], _bytes[i + 3]);
}

void Texture::SetPixel(int x, int y, const Color& c) {
    MakePixels();
    if (x < 0 || y < 0 || x >= _width || y >= _height || _bytes.empty()) return;
    size_t i = (static_cast<size_t>(y) * _width + x) * BytesPerPixel(_format);
    if (_format == TextureFormat::Alpha8) {
        _bytes[i] = TexelByte(c.a);
        return;
    }
    _bytes[i] = TexelByte(c.r);
    _bytes[i + 1] = TexelByte(c.g);
    _bytes[i + 2] = TexelByte(c.b);
    _bytes[i + 3] = TexelByte(c.a);
}

void Texture::FillRect(int x, int y, int w, int h, const Color& c) {
    MakePixels();
    // Clips to a half-open range: x = -1, w = 3 on a 4-wide image gives x0 = 0, x1 = 2, so columns
    // 0 and 1 are filled. A zero or negative size leaves nothing.
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, _width), y1 = std::min(y + h, _height);
    if (x0 >= x1 || y0 >= y1 || _bytes.empty()) return;
    // The pixel's bytes once, as SetPixel writes them, then copied along each row.
    const int bpp = BytesPerPixel(_format);
    // Starts out as the Alpha8 layout, where just the first byte is copied; RGBA8 overwrites all
    // four below.
    uint8_t pixel[4] = {TexelByte(c.a), 0, 0, 0};
    if (_format != TextureFormat::Alpha8) {
        pixel[0] = TexelByte(c.r);
        pixel[1] = TexelByte(c.g);
        pixel[2] = TexelByte(c.b);
        pixel[3] = TexelByte(c.a);
    }
    for (int py = y0; py < y1; ++py) {
        uint8_t* row = _bytes.data() + (static_cast<size_t>(py) * _width + x0) * bpp;
        for (int px = x0; px < x1; ++px, row += bpp) std::memcpy(row, pixel, bpp);
    }
}

unsigned Texture::GpuTexture() const {
    uint32_t generation = Window::ContextGeneration();
    if (generation == 0) return 0;
    // Texture names hold only within their context, so one from another generation is forgotten
    // without a delete, and a fresh upload follows.
    if (_gpuGeneration != generation) {
        _gpu = 0;
        _gpuGeneration = generation;
        _gpuVersion = 0;
    }
    // This early return leaves the texture unbound, while an upload leaves it bound, so callers
    // cannot count on the binding.
    if (_gpu && _gpuVersion == _version) return _gpu;
    MakePixels();
    if (!_gpu) glGenTextures(1, &_gpu);
    glBindTexture(GL_TEXTURE_2D, _gpu);
    // GL's default alignment of 4 would expect padded rows: a 5-wide Alpha8 row would be read as 8
    // bytes instead of 5.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (_format == TextureFormat::Alpha8)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, _width, _height, 0, GL_RED, GL_UNSIGNED_BYTE,
                     _bytes.data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     _bytes.data());
    if (_mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    ApplySampling(_mipmaps);
    _gpuVersion = _version;
    return _gpu;
}

void Texture::ApplySampling(bool hasMips) const {
    GLint mag = _filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint min = mag;
    // A mipmap filter on a texture without a mip chain makes it incomplete in GL, so without mips
    // the minifying filter equals the magnifying one and Trilinear acts like Bilinear.
    if (hasMips) {
        min = _filter == FilterMode::Point      ? GL_NEAREST_MIPMAP_NEAREST
              : _filter == FilterMode::Bilinear ? GL_LINEAR_MIPMAP_NEAREST
                                                : GL_LINEAR_MIPMAP_LINEAR;
    }
    GLint wrap = _wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Unswizzled, a GL_R8 texture samples as (r, 0, 0, 1); the swizzle matches what GetPixel
    // returns for this format.
    if (_format == TextureFormat::Alpha8) {
        // One-channel images read as white with the byte as alpha, so one shader serves both.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    }
}

void Texture::ReleaseGpu() const {
    // Deletes only under the generation that made the name; in another context the same number
    // could belong to a different texture.
    if (_gpu && _gpuGeneration == Window::ContextGeneration()) glDeleteTextures(1, &_gpu);
    _gpu = 0;
}
