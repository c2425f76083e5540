/*
 * Paints brightness patterns pixel by pixel and hands them out as named, repeating textures. Small
 * painter functions turn a pixel position into a brightness, built from a repeatable hash, smooth
 * noise and the distance to the nearest seam; they keep no state, so the same pixel gives the same
 * value in any run. One table ties asset names to painters, and both the name lists and Make read
 * it. Make wraps the painter it finds in a deferred texture, whose pixel loop clamps the
 * brightness and writes RGBA bytes.
 */
#include "content/src/rooms/RoomTextures.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Color.h"
#include "engine/core/Mathf.h"
#include "engine/render/Texture.h"

namespace {

// Side of the square image in pixels. The pattern sizes of 16, 32, 64 and 128 divide it evenly,
// which lets a pattern meet itself at the opposite edge; where alternate rows shift, the number of
// rows must be even as well.
constexpr int kSize = 256;

// A repeatable hash of integer coordinates and a seed, in [0, 1].
float Hash(int x, int y, int seed) {
    // Unsigned arithmetic wraps on overflow, so large products and negative coordinates stay well
    // defined.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Both ends can occur: 0xffff gives exactly 1, so code that scales and truncates the result
    // must allow for the top value.
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

int Wrap(int v, int period) {
    // The % operator keeps the sign of its left side, hence the added period: -1 with a period of
    // 32 gives 31. The period must be positive.
    return ((v % period) + period) % period;
}

// Smooth value noise that tiles over the image: cells lattice points per side.
float Noise(float x, float y, int cells, int seed) {
    float fx = x * static_cast<float>(cells) / kSize, fy = y * static_cast<float>(cells) / kSize;
    int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
    // Easing flattens the slope at the lattice points, so neighbouring cells join without a
    // crease: 0.25 becomes 0.15625.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    auto at = [&](int dx, int dy) {
        // Wrapping the lattice makes the last cell blend into the first: with 8 cells, pixel 255
        // lies in cell 7 and its right neighbour, 8, becomes 0.
        return Hash(Wrap(ix + dx, cells), Wrap(iy + dy, cells), seed);
    };
    float a = at(0, 0) + (at(1, 0) - at(0, 0)) * tx;
    float b = at(0, 1) + (at(1, 1) - at(0, 1)) * tx;
    return a + (b - a) * ty;
}

// Fine grain: noise at two scales, centred on 0.
float Grain(float x, float y, int seed) {
    // The lattices are 8 and 2 pixels wide. The weights add up to 1, so the result stays within
    // -0.5 to 0.5.
    return (Noise(x, y, 32, seed) - 0.5f) * 0.6f + (Noise(x, y, 128, seed + 1) - 0.5f) * 0.4f;
}

// 1 inside, dropping to 0 across a soft edge of width w at the distance d from a seam.
float Seam(float d, float w) {
    return std::clamp(d / w, 0.0f, 1.0f);
}

using Painter = std::function<float(int x, int y)>;

std::vector<uint8_t> PaintBytes(const Painter& painter, Color warm) {
    std::vector<uint8_t> bytes(static_cast<size_t>(kSize) * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Painters may overshoot 1 (a highlighted tile can reach 1.04), and a value above 255
            // would wrap round when cast to a byte. A brightness of 0.74 with a warm channel of 1
            // is stored as 189.
            float l = std::clamp(painter(x, y), 0.0f, 1.0f);
            size_t i = (static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4;
            bytes[i + 0] = static_cast<uint8_t>(std::lround(l * warm.r * 255.0f));
            bytes[i + 1] = static_cast<uint8_t>(std::lround(l * warm.g * 255.0f));
            bytes[i + 2] = static_cast<uint8_t>(std::lround(l * warm.b * 255.0f));
            bytes[i + 3] = 255;
        }
    return bytes;
}

// The texture of a painter, painted on its first use (a run that draws nothing never pays).
std::shared_ptr<Texture> Paint(const Painter& painter, Color warm = Color::White()) {
    // The painter and colour are captured by copy because the painting can happen after this
    // function has returned, when references to its parameters would dangle.
    auto t = Texture::Deferred(kSize, kSize, [painter, warm] { return PaintBytes(painter, warm); });
    t->SetFilter(FilterMode::Trilinear);
    t->SetWrap(WrapMode::Repeat);
    return t;
}

// Boards in rows along X: rowHeight pixels per row, boards of boardLength pixels, each row
// shifted by a hashed amount; each board has its own tone and grain.
float Boards(int x, int y, int rowHeight, int boardLength, int seed) {
    int row = y / rowHeight;
    // Rows shift by quarters of a board: a hash of 0.6 gives 2 quarters, or 64 pixels for boards
    // of 128. A hash of exactly 1 gives a whole board, which Wrap below absorbs.
    int shift = static_cast<int>(Hash(row, 7, seed) * 4.0f) * (boardLength / 4);
    int xs = Wrap(x + shift, kSize);
    int board = xs / boardLength;
    float tone = 0.86f + 0.14f * Hash(row, board, seed);
    float streak = std::sin(static_cast<float>(xs) * 0.05f + Hash(row, board, seed + 3) * 6.0f +
                            static_cast<float>(y % rowHeight) * 0.9f);
    // Sampling the noise slowly along the board and quickly across it draws it out into fibres.
    // The noise jumps where xs wraps to 0, but a board also ends there, so the seam covers the
    // jump.
    float grain = 1.0f + 0.035f * streak +
                  0.05f * Grain(static_cast<float>(xs) * 0.25f, static_cast<float>(y) * 2.0f, seed);
    float dy =
        std::min(static_cast<float>(y % rowHeight), static_cast<float>(rowHeight - y % rowHeight));
    float dx = std::min(static_cast<float>(xs % boardLength),
                        static_cast<float>(boardLength - xs % boardLength));
    // The nearer of the two edges decides: the seam itself is 0.72, one pixel away is 0.895, and
    // from two pixels on the board has its full tone.
    float seam = 0.72f + 0.28f * Seam(std::min(dx, dy), 1.6f);
    return tone * grain * seam;
}

// Square tiles of cell pixels with a grout line and a soft bevel light on each tile.
float Tiles(int x, int y, int cell, int stagger, float grout, int seed) {
    int row = y / cell;
    // A positive stagger doubles the tile width and shifts odd rows: cell 32 with stagger 32 gives
    // 64 x 32 bricks offset by half a brick. Zero keeps the tiles square and aligned.
    int xs = Wrap(x + (row % 2) * stagger, kSize);
    int col = xs / (cell * (stagger > 0 ? 2 : 1));
    int w = cell * (stagger > 0 ? 2 : 1);
    float lx = static_cast<float>(xs % w), ly = static_cast<float>(y % cell);
    float d = std::min({lx, ly, static_cast<float>(w) - lx, static_cast<float>(cell) - ly});
    // The distance counts from both sides, so a grout of 2.5 covers offsets 0 to 2 and the last
    // two pixels of a tile, a line five pixels wide.
    if (d < grout) return 0.74f;
    float tone = 0.95f + 0.05f * Hash(col, row, seed);
    // A gentle highlight along the top-left of each tile reads as a glazed bevel.
    float bevel = d < grout + 3.0f ? (lx < ly ? 0.97f : 1.03f) : 1.0f;
    return tone * bevel + 0.02f * Grain(static_cast<float>(x), static_cast<float>(y), seed);
}

float Planks(int x, int y) {
    return Boards(x, y, 32, 128, 11);
}
float NarrowPlanks(int x, int y) {
    return Boards(x, y, 16, 64, 23);
}

float Parquet(int x, int y) {
    int cx = x / 64, cy = y / 64;
    bool horizontal = (cx + cy) % 2 == 0;
    // Swapping the axes turns every other 64-pixel block by a quarter turn; u runs along the
    // strips and v across them, four strips of 16 pixels to a block.
    int u = horizontal ? x : y, v = horizontal ? y : x;
    int strip = (v % 64) / 16;
    // Multiplying the block column by 4 gives the strips of a block row distinct hash keys: column
    // 1, strip 2 is key 6.
    float tone = 0.86f + 0.14f * Hash(cx * 4 + strip, cy, 31);
    float along = static_cast<float>(u % 64), across = static_cast<float>(v % 16);
    float d = std::min({along, 64.0f - along, across, 16.0f - across});
    float grain =
        1.0f + 0.04f * std::sin(static_cast<float>(u) * 0.08f + static_cast<float>(strip) * 2.0f);
    return tone * grain * (0.66f + 0.34f * Seam(d, 1.5f));
}

float FloorTiles(int x, int y) {
    return Tiles(x, y, 64, 0, 2.5f, 41);
}

float Checker(int x, int y) {
    int cx = x / 32, cy = y / 32;
    float base = (cx + cy) % 2 == 0 ? 1.0f : 0.8f;
    float lx = static_cast<float>(x % 32), ly = static_cast<float>(y % 32);
    float d = std::min({lx, ly, 32.0f - lx, 32.0f - ly});
    return base * (0.9f + 0.1f * Seam(d, 1.2f)) +
           0.015f * Grain(static_cast<float>(x), static_cast<float>(y), 43);
}

float Carpet(int x, int y) {
    float fine = Hash(x, y, 51) * 0.06f;
    float tufts = (Noise(static_cast<float>(x), static_cast<float>(y), 64, 52) - 0.5f) * 0.08f;
    float lx = static_cast<float>(x % 128), ly = static_cast<float>(y % 128);
    float d = std::min({lx, ly, 128.0f - lx, 128.0f - ly});
    return 0.92f + fine + tufts - 0.06f * (1.0f - Seam(d, 2.0f));
}

float Plaster(int x, int y, int seed) {
    float fx = static_cast<float>(x), fy = static_cast<float>(y);
    // The broad blotches add at most 0.03 either way and the grain 0.0125, so the result stays
    // between about 0.91 and 0.99 and needs no clamping.
    return 0.95f + 0.05f * (Noise(fx, fy, 8, seed) - 0.5f) * 2.0f * 0.6f +
           0.025f * Grain(fx, fy, seed + 5);
}

float Stripes(int x, int y) {
    int p = x % 32;
    float v = p < 20 ? 1.0f : 0.9f;
    // Of each 32 columns, 0 to 19 are light and 21 to 30 darker; columns 20 and 31 outline the
    // darker band.
    if (p == 20 || p == 31) v = 0.84f;
    return v + 0.015f * Grain(static_cast<float>(x), static_cast<float>(y), 61);
}

float Dots(int x, int y) {
    int row = y / 32;
    float cx = static_cast<float>(Wrap(x + (row % 2) * 16, kSize) % 32) - 16.0f;
    float cy = static_cast<float>(y % 32) - 16.0f;
    float r = std::sqrt(cx * cx + cy * cy);
    // Within 4 pixels of the centre the dot is solid, and it fades out by 5.5 to avoid a jagged
    // rim.
    float dot = std::clamp((r - 4.0f) / 1.5f, 0.0f, 1.0f);
    return 0.87f + 0.13f * dot + 0.015f * Grain(static_cast<float>(x), static_cast<float>(y), 71);
}

float Diamonds(int x, int y) {
    float u = static_cast<float>(x % 64) - 32.0f, v = static_cast<float>(y % 64) - 32.0f;
    // The sum of the two offsets is constant along a diamond's sides. Offsets are whole numbers,
    // so the line test below matches just the sum 31.
    float d = std::fabs(u) + std::fabs(v);
    float inner = d < 30.0f ? 1.0f : 0.93f;
    float line = std::fabs(d - 31.0f) < 1.0f ? 0.86f : 1.0f;
    return inner * line + 0.015f * Grain(static_cast<float>(x), static_cast<float>(y), 81);
}

float SubwayTiles(int x, int y) {
    return Tiles(x, y, 32, 32, 2.0f, 91);
}

float VerticalBoards(int x, int y) {
    int board = x / 32;
    float tone = 0.93f + 0.07f * Hash(board, 3, 101);
    float lx = static_cast<float>(x % 32);
    float d = std::min(lx, 32.0f - lx);
    return tone * (0.7f + 0.3f * Seam(d, 1.5f)) +
           0.02f * Grain(static_cast<float>(x), static_cast<float>(y) * 0.3f, 102);
}

float CeilingPanels(int x, int y) {
    float lx = static_cast<float>(x % 128), ly = static_cast<float>(y % 128);
    float d = std::min({lx, ly, 128.0f - lx, 128.0f - ly});
    float speckle = Hash(x, y, 111) > 0.97f ? 0.94f : 1.0f;
    return (d < 2.5f ? 0.82f : 0.98f) * speckle;
}

float CeilingBoards(int x, int y) {
    // Swapping x and y turns the boards by a quarter turn. A length of 256 leaves one end joint
    // per row, and the scaling softens the contrast: a seam of 0.72 becomes 0.944.
    return 0.8f + 0.2f * Boards(y, x, 32, 256, 121);
}

// Ground of short grass: blotches of lighter and darker turf over fine blades.
float Grass(int x, int y) {
    float fx = static_cast<float>(x), fy = static_cast<float>(y);
    float patches = Noise(fx, fy, 8, 151) * 0.18f;
    // Dividing y by 3 repeats one hash over three rows, which stretches single pixels into short
    // upright blades.
    float blades = Hash(x, y / 3, 152) * 0.14f + Noise(fx, fy, 64, 153) * 0.1f;
    return 0.66f + patches + blades;
}

// Loose gravel: pebbles of different tones with dark gaps between them.
float Gravel(int x, int y) {
    float fx = static_cast<float>(x), fy = static_cast<float>(y);
    float cell = Noise(fx, fy, 64, 161);
    float gap = cell < 0.35f ? 0.72f : 1.0f;
    return gap * (0.74f + 0.22f * Noise(fx, fy, 32, 162)) + Grain(fx, fy, 163) * 0.08f;
}

// Square paving slabs in a half-offset bond with mortar joints.
float Paving(int x, int y) {
    const int slab = 64;
    int row = y / slab;
    int xs = Wrap(x + (row % 2) * slab / 2, kSize);
    int col = xs / slab;
    // Subtracting from slab - 1 gives both border pixels, 0 and 63, a distance of 0, so joints are
    // symmetrical.
    float dx = static_cast<float>(std::min(xs % slab, slab - 1 - xs % slab));
    float dy = static_cast<float>(std::min(y % slab, slab - 1 - y % slab));
    float joint = Seam(std::min(dx, dy), 3.0f);
    float tone = 0.8f + 0.14f * Hash(row, col, 171);
    float fx = static_cast<float>(x), fy = static_cast<float>(y);
    return (0.62f + (tone - 0.62f) * joint) + Grain(fx, fy, 172) * 0.08f;
}

// Smooth concrete: broad cloudy tones, fine grain and a few saw-cut joints.
float Concrete(int x, int y) {
    float fx = static_cast<float>(x), fy = static_cast<float>(y);
    float cut = (x % 128 < 2 || y % 128 < 2) ? 0.85f : 1.0f;
    return cut * (0.8f + 0.12f * Noise(fx, fy, 4, 181) + Grain(fx, fy, 182) * 0.1f);
}

struct Entry {
    const char* name;
    Painter painter;
};

// Order matters: the name lists keep it. Names must be unique, since Make takes the first match.
// The ground patterns have their own prefix, so they appear in none of the three lists but Make
// still finds them.
const std::vector<Entry>& Entries() {
    static const std::vector<Entry> list{
        {"tex/floor/planks", Planks},
        {"tex/floor/planks_narrow", NarrowPlanks},
        {"tex/floor/parquet", Parquet},
        {"tex/floor/tiles", FloorTiles},
        {"tex/floor/checker", Checker},
        {"tex/floor/carpet", Carpet},
        {"tex/walls/plaster", [](int x, int y) { return Plaster(x, y, 131); }},
        {"tex/walls/wallpaper_stripes", Stripes},
        {"tex/walls/wallpaper_dots", Dots},
        {"tex/walls/wallpaper_diamonds", Diamonds},
        {"tex/walls/subway_tiles", SubwayTiles},
        {"tex/walls/boards", VerticalBoards},
        {"tex/ceiling/plaster", [](int x, int y) { return Plaster(x, y, 141); }},
        {"tex/ceiling/panels", CeilingPanels},
        {"tex/ceiling/boards", CeilingBoards},
        {"tex/floor/concrete", Concrete},
        {"tex/ground/grass", Grass},
        {"tex/ground/gravel", Gravel},
        {"tex/ground/paving", Paving},
    };
    return list;
}

std::vector<std::string> NamesWith(const std::string& prefix) {
    std::vector<std::string> out;
    // Searching backwards from position 0 can match just at the start, which makes this a prefix
    // test.
    for (const Entry& e : Entries())
        if (std::string(e.name).rfind(prefix, 0) == 0) out.push_back(e.name);
    return out;
}

}  // namespace

const std::vector<std::string>& RoomTextures::FloorNames() {
    static const std::vector<std::string> names = NamesWith("tex/floor/");
    return names;
}

const std::vector<std::string>& RoomTextures::WallNames() {
    static const std::vector<std::string> names = NamesWith("tex/walls/");
    return names;
}

const std::vector<std::string>& RoomTextures::CeilingNames() {
    static const std::vector<std::string> names = NamesWith("tex/ceiling/");
    return names;
}

std::shared_ptr<Texture> RoomTextures::Make(const std::string& name) {
    for (const Entry& e : Entries())
        if (name == e.name) {
            // Nothing is cached here: two calls with one name give two textures, so sharing is up
            // to the caller.
            auto t = Paint(e.painter);
            t->SetAssetName(name);
            return t;
        }
    return nullptr;
}
