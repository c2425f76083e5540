/*
 * Appends vertices and indices to flat lists, where three indices in a row form one triangle.
 * AddVertex hands back the index that AddTriangle expects, and AddQuad chains the two.
 */
#include "engine/ui/UIMesh.h"

#include <cmath>

void UIMesh::Clear() {
    vertices.clear();
    indices.clear();
}

uint32_t UIMesh::AddVertex(Vector2 position, Vector2 uv, const Color& color) {
    vertices.push_back({position, uv, color});
    return static_cast<uint32_t>(vertices.size() - 1);
}

void UIMesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

void UIMesh::AddQuad(const Rect& p, const Rect& uv, const Color& color) {
    // A collapsed rectangle, with zero or negative width or height, adds no vertices at all.
    if (p.width <= 0.0f || p.height <= 0.0f) return;
    uint32_t i0 = AddVertex({p.xMin(), p.yMin()}, {uv.xMin(), uv.yMin()}, color);
    uint32_t i1 = AddVertex({p.xMax(), p.yMin()}, {uv.xMax(), uv.yMin()}, color);
    uint32_t i2 = AddVertex({p.xMax(), p.yMax()}, {uv.xMax(), uv.yMax()}, color);
    uint32_t i3 = AddVertex({p.xMin(), p.yMax()}, {uv.xMin(), uv.yMax()}, color);
    AddTriangle(i0, i1, i2);
    AddTriangle(i0, i2, i3);
}

float UIMesh::Area() const {
    float area = 0.0f;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        Vector2 a = vertices[indices[i]].position, b = vertices[indices[i + 1]].position,
                c = vertices[indices[i + 2]].position;
        // Half the cross product of two edges; fabs makes the winding irrelevant. Corners (0, 0),
        // (4, 0) and (0, 2) give 8 * 0.5 = 4.
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}
