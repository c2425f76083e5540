/*
 * Turns TrueType bytes into text metrics and glyph images packed into one shared atlas texture.
 * The bytes pass CheckTrueType before stb_truetype parses them, and a font becomes valid only
 * after its line metrics prove usable; an invalid font answers with fallback values and invisible
 * glyphs. GetGlyph looks in the cache, rasterises on a miss, thickens the bitmap for an outline,
 * finds it a place with Pack and copies it in. When there is no room, pixels, cache and packing
 * position are reset together and the generation rises, which tells holders of earlier glyphs to
 * fetch them again.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/ImageIO.h"

// The implementation is static so no other part of the program can clash with it.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace {

constexpr int kAtlasSize = 1024;
// Empty pixels around a glyph keep bilinear sampling at its edge from picking up a neighbour's
// ink.
constexpr int kPad = 1;
constexpr const char* kDefaultFontFile = "Quicksand-Bold.ttf";

// Gives each input its own bit range: code point in the upper 32 bits, pixel size in the next 16,
// outline in the lowest 16. Code point 65 at size 32 with outline 2 becomes 0x0000004100200002.
// GetGlyph clamps size and outline first, so the masks drop nothing.
uint64_t GlyphKey(uint32_t codepoint, int pixelSize, int outline) {
    return (static_cast<uint64_t>(codepoint) << 32) |
           (static_cast<uint64_t>(pixelSize & 0xffff) << 16) |
           static_cast<uint64_t>(outline & 0xffff);
}

// Grows a coverage image by a round brush of the radius (pixels), keeping antialiased edges.
std::vector<uint8_t> Dilate(const std::vector<uint8_t>& src, int w, int h, int radius) {
    std::vector<uint8_t> out(src.size(), 0);
    int r = radius + 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float best = 0.0f;
            // Leaves the search once full coverage is found, since no source pixel can raise the
            // result further.
            for (int dy = -r; dy <= r && best < 1.0f; ++dy) {
                int sy = y + dy;
                if (sy < 0 || sy >= h) continue;
                for (int dx = -r; dx <= r; ++dx) {
                    int sx = x + dx;
                    if (sx < 0 || sx >= w) continue;
                    uint8_t c = src[static_cast<size_t>(sy * w + sx)];
                    if (c == 0) continue;
                    // The weight is 1 up to radius - 0.5 and falls in a straight line to 0 at
                    // radius + 0.5. With radius 2, a source pixel 1 away counts fully and one 2
                    // away counts half.
                    float brush =
                        std::clamp(radius + 0.5f - std::sqrt(static_cast<float>(dx * dx + dy * dy)),
                                   0.0f, 1.0f);
                    // Takes the strongest contribution instead of a sum, so overlapping brush
                    // marks cannot exceed full coverage.
                    best = std::max(best, brush * (c / 255.0f));
                }
            }
            out[static_cast<size_t>(y * w + x)] = static_cast<uint8_t>(std::lround(best * 255.0f));
        }
    return out;
}

// TrueType numbers are big-endian. There is no bounds check here, so the caller must know that
// both bytes exist.
uint32_t ReadU16(const std::vector<uint8_t>& b, uint64_t at) {
    return (uint32_t{b[at]} << 8) | b[at + 1];
}

uint32_t ReadU32(const std::vector<uint8_t>& b, uint64_t at) {
    return (ReadU16(b, at) << 16) | ReadU16(b, at + 2);
}

// The font reader trusts every offset in the file, so a cut or damaged file would send it
// reading past the end. This checks what it reads: the table directory, the sizes of the tables
// it uses, the glyph index into the outlines, the metrics and the character maps. On failure
// says what is wrong.
bool CheckTrueType(const std::vector<uint8_t>& b, std::string& why) {
    // Held in 64 bits so that sums of 32-bit offsets and lengths cannot wrap round and slip past
    // the comparisons below.
    const uint64_t size = b.size();
    if (size < 12) {
        why = "it is too short for a font header";
        return false;
    }
    const uint32_t version = ReadU32(b, 0);
    if (version != 0x00010000u && version != 0x74727565u) {  // 1.0 or 'true'
        why = "it is not a TrueType outline font";
        return false;
    }
    const uint32_t count = ReadU16(b, 4);
    // The header takes 12 bytes and each table record 16, so ten tables need at least 172 bytes.
    if (12 + 16 * uint64_t{count} > size) {
        why = "its table directory runs past the end of the file";
        return false;
    }
    struct Table {
        uint64_t offset = 0, length = 0;
        bool found = false;
    };
    // Returns the first record with the tag, or one with found left false. It can read the records
    // freely because the directory is known to fit in the file.
    auto find = [&](const char* tag) {
        Table t;
        for (uint32_t i = 0; i < count; ++i) {
            const uint64_t rec = 12 + 16 * uint64_t{i};
            if (std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(rec))) {
                t = {ReadU32(b, rec + 8), ReadU32(b, rec + 12), true};
                break;
            }
        }
        return t;
    };
    // Checks each listed table against the file size, so the later tests only have to compare with
    // a table's own length.
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t rec = 12 + 16 * uint64_t{i};
        if (uint64_t{ReadU32(b, rec + 8)} + ReadU32(b, rec + 12) > size) {
            why = "table '" +
                  std::string(b.begin() + static_cast<std::ptrdiff_t>(rec),
                              b.begin() + static_cast<std::ptrdiff_t>(rec + 4)) +
                  "' runs past the end of the file (cut short?)";
            return false;
        }
    }
    const Table head = find("head"), hhea = find("hhea"), maxp = find("maxp"), hmtx = find("hmtx"),
                cmap = find("cmap"), loca = find("loca"), glyf = find("glyf"), kern = find("kern");
    if (!head.found || !hhea.found || !maxp.found || !hmtx.found || !cmap.found || !loca.found ||
        !glyf.found) {
        why = "a table it needs (head, hhea, maxp, hmtx, cmap, loca, glyf) is missing";
        return false;
    }
    // These minimum lengths cover the fixed header fields read below, such as the 16-bit value at
    // byte 50 of head and at byte 34 of hhea.
    if (head.length < 54 || hhea.length < 36 || maxp.length < 6 || cmap.length < 4) {
        why = "a header table is too short";
        return false;
    }
    const uint32_t glyphs = ReadU16(b, maxp.offset + 4);
    const bool longOffsets = ReadU16(b, head.offset + 50) != 0;
    const uint64_t entry = longOffsets ? 4 : 2;
    // The index has one entry more than there are glyphs, because a glyph's data ends where the
    // next one begins. With 100 glyphs and 2-byte entries it needs 202 bytes.
    if (loca.length < (uint64_t{glyphs} + 1) * entry) {
        why = "the glyph index is shorter than the glyph count";
        return false;
    }
    uint64_t previous = 0;
    for (uint32_t g = 0; g <= glyphs; ++g) {
        const uint64_t at = loca.offset + g * entry;
        // Short entries store half the byte offset, so a stored 300 means byte 600.
        const uint64_t offset = longOffsets ? ReadU32(b, at) : uint64_t{ReadU16(b, at)} * 2;
        // Offsets may repeat, which marks a glyph without an outline, but they must not go
        // backwards, or a glyph would have a negative length.
        if (offset < previous || offset > glyf.length) {
            why = "the glyph index points outside the outlines";
            return false;
        }
        previous = offset;
    }
    const uint32_t longMetrics = ReadU16(b, hhea.offset + 34);
    // The first longMetrics glyphs take 4 bytes and the rest 2: 100 glyphs with 60 long entries
    // need 240 + 80 = 320 bytes. Testing longMetrics > glyphs first keeps the unsigned subtraction
    // from wrapping.
    if (longMetrics == 0 || longMetrics > glyphs ||
        hmtx.length < 4 * uint64_t{longMetrics} + 2 * uint64_t{glyphs - longMetrics}) {
        why = "the horizontal metrics do not cover every glyph";
        return false;
    }
    const uint32_t maps = ReadU16(b, cmap.offset + 2);
    if (4 + 8 * uint64_t{maps} > cmap.length) {
        why = "the character map list runs past its table";
        return false;
    }
    for (uint32_t m = 0; m < maps; ++m) {
        const uint64_t sub = ReadU32(b, cmap.offset + 4 + 8 * uint64_t{m} + 4);
        if (sub + 8 > cmap.length) {
            why = "a character map starts outside its table";
            return false;
        }
        const uint32_t format = ReadU16(b, cmap.offset + sub);
        const uint64_t length =
            format >= 8 ? ReadU32(b, cmap.offset + sub + 4) : ReadU16(b, cmap.offset + sub + 2);
        if (sub + length > cmap.length || length < 8) {
            why = "a character map runs past its table";
            return false;
        }
    }
    if (kern.found && kern.length >= 4 && ReadU16(b, kern.offset + 2) > 0) {
        // The first test must come first: it makes sure the pair count at byte 10 lies inside the
        // table before the second test reads it. Each pair adds 6 bytes to the 18 of headers.
        if (kern.length < 18 || kern.length < 18 + 6 * uint64_t{ReadU16(b, kern.offset + 10)}) {
            why = "the kerning table runs past its end";
            return false;
        }
    }
    return true;
}

}  // namespace

// The parsed info points into ttf, so those bytes must stay in place and unchanged for as long as
// the font lives.
struct Font::Impl {
    std::vector<uint8_t> ttf;
    stbtt_fontinfo info{};
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;

    // Factor from font units to the caller's unit. With ascent 1000 and descent -250 the span is
    // 1250, so size 25 gives 0.02. The span is 0 in a font that was not parsed, so callers test
    // _valid first.
    float Scale(float size) const { return size / static_cast<float>(ascent - descent); }
};

Font::Font() : _impl(std::make_unique<Impl>()) {
    _atlas = Texture::Create(kAtlasSize, kAtlasSize, Color::Clear(), TextureFormat::Alpha8);
    _atlas->SetMipmaps(false);
    _atlas->SetFilter(FilterMode::Bilinear);
    _atlas->SetWrap(WrapMode::Clamp);
    // Needs the atlas to exist already. It also lifts the generation from 0 to 1, so callers do
    // not see 0 from a finished font.
    ClearAtlas();
}

Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!ImageIO::ReadFile(path, bytes)) {
        Log::Error("Font file '" + path + "' cannot be read");
        return nullptr;
    }
    return FromBytes(std::move(bytes), path);
}

std::shared_ptr<Font> Font::FromBytes(std::vector<uint8_t> ttf, const std::string& name) {
    std::shared_ptr<Font> font(new Font());
    font->SetAssetName(std::filesystem::path(name).stem().string());
    Impl& impl = *font->_impl;
    // Moved into its final place before parsing, because stb_truetype keeps a pointer to the
    // buffer.
    impl.ttf = std::move(ttf);
    std::string why;
    if (!CheckTrueType(impl.ttf, why)) {
        Log::Error("Font '" + name + "' is not a usable TrueType font: " + why);
        return nullptr;
    }
    int offset = stbtt_GetFontOffsetForIndex(impl.ttf.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl.info, impl.ttf.data(), offset)) {
        Log::Error("Font '" + name + "' is not a TrueType font");
        return nullptr;
    }
    stbtt_GetFontVMetrics(&impl.info, &impl.ascent, &impl.descent, &impl.lineGap);
    // Scale divides by this span, so a zero or negative one is refused here.
    if (impl.ascent - impl.descent <= 0) {
        Log::Error("Font '" + name + "' has no usable line metrics");
        return nullptr;
    }
    font->_valid = true;
    return font;
}

// The static initialiser runs once, and its outcome is shared by later calls, even when it is the
// empty font. A file that exists but fails to load does not end the search; the next candidate is
// tried.
std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font = [] {
        std::vector<std::string> candidates;
        if (Engine::HasCurrent())
            candidates.push_back(
                Engine::Current().ContentPath(std::string("fonts/") + kDefaultFontFile));
        candidates.push_back(std::string(RUBBLE_CONTENT_DIR) + "/fonts/" + kDefaultFontFile);
        candidates.push_back(RUBBLE_FONT_FILE);
        for (const std::string& path : candidates) {
            std::error_code ec;
            if (!std::filesystem::exists(path, ec)) continue;
            if (auto f = Load(path)) return f;
        }
        Log::Error(std::string("The UI font ") + kDefaultFontFile +
                   " was found neither in the content folder nor at " + RUBBLE_FONT_FILE +
                   "; text will not be drawn");
        return std::shared_ptr<Font>(new Font());
    }();
    return font;
}

float Font::Ascent(float size) const {
    return _valid ? _impl->ascent * _impl->Scale(size) : 0.0f;
}

float Font::Descent(float size) const {
    return _valid ? _impl->descent * _impl->Scale(size) : 0.0f;
}

float Font::LineHeight(float size) const {
    // Falls back to the size itself, not 0, so lines set in an invalid font still get a height.
    if (!_valid) return size;
    return (_impl->ascent - _impl->descent + _impl->lineGap) * _impl->Scale(size);
}

float Font::Advance(uint32_t codepoint, float size) const {
    if (!_valid) return 0.0f;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&_impl->info, static_cast<int>(codepoint), &advance, &bearing);
    return advance * _impl->Scale(size);
}

float Font::Kerning(uint32_t left, uint32_t right, float size) const {
    if (!_valid) return 0.0f;
    return stbtt_GetCodepointKernAdvance(&_impl->info, static_cast<int>(left),
                                         static_cast<int>(right)) *
           _impl->Scale(size);
}

bool Font::HasGlyph(uint32_t codepoint) const {
    return _valid && stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(codepoint)) != 0;
}

Font::Glyph Font::GetGlyph(uint32_t codepoint, int pixelSize, int outlinePixels) {
    if (!_valid || pixelSize <= 0) return {};
    // Clamped before the key is built, so requests for 600 and 512 pixels share one cache entry.
    pixelSize = std::min(pixelSize, 512);
    outlinePixels = std::clamp(outlinePixels, 0, 32);
    uint64_t key = GlyphKey(codepoint, pixelSize, outlinePixels);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;

    float scale = _impl->Scale(static_cast<float>(pixelSize));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&_impl->info, static_cast<int>(codepoint), scale, scale, &x0, &y0,
                                &x1, &y1);
    Glyph glyph;
    // Blanks such as a space have an empty box. They are cached as invisible, so they use no atlas
    // room but still count in CachedGlyphCount.
    if (x1 <= x0 || y1 <= y0) {
        _glyphs[key] = glyph;
        return glyph;
    }
    // Room on each side for the outline plus one empty pixel. A 10 by 12 glyph with outline 2 gets
    // grow 3 and a 16 by 18 bitmap.
    int grow = outlinePixels + kPad;
    int w = x1 - x0 + 2 * grow, h = y1 - y0 + 2 * grow;
    std::vector<uint8_t> cov(static_cast<size_t>(w * h), 0);
    stbtt_MakeCodepointBitmap(&_impl->info, &cov[static_cast<size_t>(grow * w + grow)], x1 - x0,
                              y1 - y0, w, scale, scale, static_cast<int>(codepoint));
    if (outlinePixels > 0) cov = Dilate(cov, w, h, outlinePixels);

    int ax = 0, ay = 0;
    if (!Pack(w, h, ax, ay)) {
        // The atlas is full: start it over; glyphs already handed out must be fetched again.
        ClearAtlas();
        // On an empty atlas only the bitmap's own size can make this fail.
        if (!Pack(w, h, ax, ay)) {
            Log::Warning("Glyph too large for the font atlas");
            return {};
        }
    }
    std::vector<uint8_t>& bytes = _atlas->MutableBytes();
    // The bitmap's first row is its top; the atlas keeps the bottom row first.
    for (int row = 0; row < h; ++row)
        std::copy_n(&cov[static_cast<size_t>(row * w)], w,
                    &bytes[static_cast<size_t>((ay + h - 1 - row) * kAtlasSize + ax)]);
    _atlas->Apply();

    glyph.visible = true;
    // The glyph box has y pointing down and the quad has y pointing up, so the quad's bottom is
    // the negated y1 less the border. With y1 = 3 and grow 3 it starts at -6.
    glyph.quad = Rect(static_cast<float>(x0 - grow), static_cast<float>(-y1 - grow),
                      static_cast<float>(w), static_cast<float>(h));
    float inv = 1.0f / kAtlasSize;
    glyph.uv = Rect(ax * inv, ay * inv, w * inv, h * inv);
    _glyphs[key] = glyph;
    return glyph;
}

// Fills shelves from left to right and starts a new one past the tallest bitmap of the current
// one. On an empty atlas a 16-pixel-wide bitmap lands at (1, 1) and the next begins at x = 18. x
// and y are written only on success; a failed call may already have moved to a new shelf, which
// ClearAtlas resets.
bool Font::Pack(int w, int h, int& x, int& y) {
    if (w + 2 * kPad > kAtlasSize || h + 2 * kPad > kAtlasSize) return false;
    if (_shelfX + w + kPad > kAtlasSize) {
        _shelfX = kPad;
        _shelfY += _shelfHeight + kPad;
        _shelfHeight = 0;
    }
    if (_shelfY + h + kPad > kAtlasSize) return false;
    x = _shelfX;
    y = _shelfY;
    _shelfX += w + kPad;
    _shelfHeight = std::max(_shelfHeight, h);
    return true;
}

void Font::ClearAtlas() {
    std::fill(_atlas->MutableBytes().begin(), _atlas->MutableBytes().end(), 0);
    _atlas->Apply();
    // Cached entries must go along with the pixels, or they would point at areas later given to
    // other glyphs.
    _glyphs.clear();
    _shelfX = kPad;
    _shelfY = kPad;
    _shelfHeight = 0;
    ++_generation;
}

namespace {

// Scene files name the UI font by its file's stem ("Quicksand-Bold") or as "default".
[[maybe_unused]] const bool kLoader = [] {
    // Set up by a static initialiser, so no code has to call it. Names other than these two give
    // null.
    Assets::SetLoader<Font>([](const std::string& name) -> std::shared_ptr<Asset> {
        if (name == "default" || name == "Quicksand-Bold") return Font::Default();
        return nullptr;
    });
    return true;
}();

}  // namespace
