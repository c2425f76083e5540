/*
 * Gathers the quads of the visible UI elements into batches and draws them. Each collection
 * rebuilds the frame's element list, has each graphic fill a shared scratch mesh, and appends that
 * mesh in screen space to the current batch or a new one. The batches stay valid until the next
 * collection, which clears them.
 */
#include "engine/ui/UIBatcher.h"

#include <utility>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

const std::vector<UIBatcher::Batch>& UIBatcher::Collect() {
    // A glyph atlas that fills up mid-way starts over, which invalidates the glyphs placed
    // before; one more pass then places everything in the fresh atlas.
    if (!CollectOnce()) CollectOnce();
    return _batches;
}

// Returns false if a font's atlas generation changed during the pass, since texture coordinates
// stored earlier may then be stale.
bool UIBatcher::CollectOnce() {
    _batches.clear();
    _frame.Build();
    std::vector<std::pair<const Font*, uint64_t>> fonts;
    for (const UIFrame::Element& e : _frame.Elements()) {
        if (e.alpha <= 0.0f) continue;
        _mesh.Clear();
        _mesh.texture = nullptr;
        _mesh.blend = BlendMode::AlphaBlend;
        // The generation has to be read before Populate, which requests glyphs and can restart the
        // atlas. Only the first reading per font is kept, so a restart at any later label is
        // noticed.
        if (auto* text = dynamic_cast<Text*>(e.graphic)) {
            std::shared_ptr<Font> f = text->ResolvedFont();
            bool seen = false;
            for (const auto& [font, gen] : fonts) seen = seen || font == f.get();
            if (!seen) fonts.emplace_back(f.get(), f->AtlasGeneration());
        }
        e.graphic->Populate(_mesh, e.pixelsPerUnit);
        if (_mesh.indices.empty()) continue;
        // Only the last batch is a candidate: joining an earlier one would change the order in
        // which overlapping elements are painted.
        bool sameRun = !_batches.empty() && _batches.back().texture == _mesh.texture &&
                       _batches.back().blend == _mesh.blend &&
                       _batches.back().clipped == e.clipped &&
                       (!e.clipped || _batches.back().clip == e.clip);
        if (!sameRun) _batches.push_back({_mesh.texture, _mesh.blend, e.clipped, e.clip, {}, {}});
        Batch& b = _batches.back();
        auto base = static_cast<uint32_t>(b.vertices.size());
        for (Vertex2D v : _mesh.vertices) {
            v.position = e.toScreen.Apply(v.position);
            v.color.a *= e.alpha;
            b.vertices.push_back(v);
        }
        // Mesh indices start at 0, so they are shifted: in a batch already holding 8 vertices, 0,
        // 1, 2 become 8, 9, 10.
        for (uint32_t i : _mesh.indices) b.indices.push_back(base + i);
    }
    for (const auto& [font, gen] : fonts)
        if (font->AtlasGeneration() != gen) return false;
    return true;
}

void UIBatcher::Draw(Draw2D& draw) {
    Collect();
    for (const Batch& b : _batches) {
        if (b.clipped)
            draw.SetScissor(b.clip);
        else
            draw.ClearScissor();
        draw.Triangles(b.texture, b.vertices.data(), b.vertices.size(), b.indices.data(),
                       b.indices.size(), b.blend);
    }
    // Keeps the last batch's clip from affecting whatever is drawn next.
    draw.ClearScissor();
}
