#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"

enum class TextureFormat {
    RGBA8,   // four bytes per pixel
    Alpha8,  // one byte per pixel, read by shaders as white with that alpha (glyph atlases)
};
enum class FilterMode { Point, Bilinear, Trilinear };
enum class WrapMode { Repeat, Clamp };

// A 2D image in memory, uploaded to the GPU on first use and again after Apply. Pixels are
// stored bottom row first (GL's order: v = 0 is the bottom) unless the loaders say otherwise.
class Texture : public Asset {
public:
    // An image of the given size filled with one colour.
    Texture(int width, int height, TextureFormat format = TextureFormat::RGBA8,
            Color fill = Color::White());
    ~Texture() override;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // A new image of the given size and fill colour.
    static std::shared_ptr<Texture> Create(int width, int height, Color fill = Color::White(),
                                           TextureFormat format = TextureFormat::RGBA8);
    // A new image from bytes (4 per pixel for RGBA8, 1 for Alpha8), bottom row first; null
    // and a log line when the byte count does not match.
    static std::shared_ptr<Texture> FromBytes(int width, int height, std::vector<uint8_t> bytes,
                                              TextureFormat format = TextureFormat::RGBA8);
    // Makes an image's bytes (4 per pixel for RGBA8, 1 for Alpha8), bottom row first.
    using PixelSource = std::function<std::vector<uint8_t>()>;
    // An image of known size whose pixels paint makes the first time they are read, changed or
    // drawn: generated images nobody looks at (a headless run) cost nothing. The pixels are
    // those paint gives, byte for byte; a wrong byte count leaves the image clear and logs.
    static std::shared_ptr<Texture> Deferred(int width, int height, PixelSource paint,
                                             TextureFormat format = TextureFormat::RGBA8);
    // Decodes a PNG (or JPEG, TGA, BMP) file; null and a log line when it cannot be read.
    static std::shared_ptr<Texture> Load(const std::string& path);
    // Decodes an image held in memory; null and a log line when it is malformed. The name is
    // used in log lines.
    static std::shared_ptr<Texture> Decode(const uint8_t* data, size_t size,
                                           const std::string& name = "image");
    // A shared 1x1 white image (the default of every texture property).
    static std::shared_ptr<Texture> White();
    // A shared 1x1 black image.
    static std::shared_ptr<Texture> Black();

    int Width() const { return _width; }
    int Height() const { return _height; }
    TextureFormat Format() const { return _format; }
    FilterMode Filter() const { return _filter; }
    void SetFilter(FilterMode f);
    WrapMode Wrap() const { return _wrap; }
    void SetWrap(WrapMode w);
    // Whether a mip chain is built on upload (default true; needed for Trilinear).
    bool Mipmaps() const { return _mipmaps; }
    void SetMipmaps(bool on);

    // The colour of a pixel (x right, y up from the bottom row); clamped to the image.
    Color GetPixel(int x, int y) const;
    // Sets a pixel; out-of-range pixels are ignored. Call Apply to upload.
    void SetPixel(int x, int y, const Color& c);
    // Fills a block of pixels with one colour (clipped to the image). Call Apply to upload.
    void FillRect(int x, int y, int w, int h, const Color& c);
    // The raw bytes, bottom row first.
    const std::vector<uint8_t>& Bytes() const {
        MakePixels();
        return _bytes;
    }
    // Writable raw bytes; call Apply after changing them.
    std::vector<uint8_t>& MutableBytes() {
        MakePixels();
        return _bytes;
    }
    // False while a deferred image's pixels have not been made yet.
    bool PixelsMade() const { return !_paint; }
    // Marks the pixels changed so the next draw uploads them.
    void Apply() { ++_version; }
    // Increases whenever pixels or sampling change.
    uint64_t Version() const { return _version; }

    // The GL texture name in the current context, uploading if needed; 0 without a context.
    virtual unsigned GpuTexture() const;

protected:
    // For render targets, which own their GL texture.
    Texture(int width, int height, bool noPixels);
    // Applies filter, wrap and swizzle to the bound texture.
    void ApplySampling(bool hasMips) const;

    int _width = 0;
    int _height = 0;
    TextureFormat _format = TextureFormat::RGBA8;
    FilterMode _filter = FilterMode::Bilinear;
    WrapMode _wrap = WrapMode::Repeat;
    bool _mipmaps = true;
    uint64_t _version = 1;

private:
    void ReleaseGpu() const;
    // Runs a deferred image's pixel source once.
    void MakePixels() const {
        if (_paint) Paint();
    }
    void Paint() const;

    // Mutable: a deferred image makes its pixels on its first read.
    mutable std::vector<uint8_t> _bytes;
    mutable PixelSource _paint;
    mutable unsigned _gpu = 0;
    mutable uint32_t _gpuGeneration = 0;
    mutable uint64_t _gpuVersion = 0;
};
