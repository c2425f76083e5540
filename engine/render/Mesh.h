#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/BoneWeight.h"
#include "engine/render/Bounds.h"

// Triangle geometry built in code: positions, normals, UVs, colours, triangle indices split
// into sub-meshes (one material each), optional bone weights and bind poses for skinning.
// Triangles are wound so that Cross(b - a, c - a) points out of the surface. Uploaded to the
// GPU on first draw and again after any change.
class Mesh : public Asset {
public:
    // A run of the index list drawn with one material.
    struct SubMesh {
        int indexStart = 0;
        int indexCount = 0;
    };

    Mesh();
    ~Mesh() override;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // A new empty mesh.
    static std::shared_ptr<Mesh> Create();
    // A deep copy of the data (not of the GPU buffers).
    std::shared_ptr<Mesh> Clone() const;

    // Vertex positions in metres (object space).
    const std::vector<Vector3>& Vertices() const { return _vertices; }
    void SetVertices(std::vector<Vector3> v);
    // Unit normals, one per vertex (empty: RecalculateNormals on upload).
    const std::vector<Vector3>& Normals() const { return _normals; }
    void SetNormals(std::vector<Vector3> n);
    // Texture coordinates, one per vertex (empty: zeros).
    const std::vector<Vector2>& UVs() const { return _uvs; }
    void SetUVs(std::vector<Vector2> uv);
    // Vertex colours multiplied into the material colour (empty: white).
    const std::vector<Color>& Colors() const { return _colors; }
    void SetColors(std::vector<Color> c);
    // The whole index list (three per triangle), sub-meshes one after another.
    const std::vector<uint32_t>& Indices() const { return _indices; }
    // Replaces all indices with one sub-mesh.
    void SetIndices(std::vector<uint32_t> indices);
    // Replaces all indices with several sub-meshes, one list each.
    void SetSubMeshes(const std::vector<std::vector<uint32_t>>& lists);
    // The sub-mesh runs (at least one when there are indices).
    const std::vector<SubMesh>& SubMeshes() const { return _subMeshes; }
    int SubMeshCount() const { return static_cast<int>(_subMeshes.size()); }
    // Bone weights, one per vertex (empty for rigid meshes).
    const std::vector<BoneWeight>& BoneWeights() const { return _boneWeights; }
    void SetBoneWeights(std::vector<BoneWeight> w);
    // Bind poses: for each bone, the matrix from mesh space into the bone's space at bind time.
    const std::vector<Matrix4>& BindPoses() const { return _bindPoses; }
    void SetBindPoses(std::vector<Matrix4> b);

    int VertexCount() const { return static_cast<int>(_vertices.size()); }
    int TriangleCount() const { return static_cast<int>(_indices.size() / 3); }
    // The box around the vertices (kept up to date by SetVertices).
    const Bounds& GetBounds() const { return _bounds; }
    // Recomputes the box from the vertices.
    void RecalculateBounds();
    // Area-weighted face normals averaged per vertex (shared vertices give smooth shading).
    void RecalculateNormals();
    // Normals averaged over all vertices at the same position: used to push outline hulls out
    // without cracks at hard edges. Computed on demand and cached.
    const std::vector<Vector3>& SmoothNormals() const;
    // Drops all data.
    void Clear();
    // Increases on every change (for caches and re-upload).
    uint64_t Version() const { return _version; }
    // True when the mesh can be drawn (indices in range, matching attribute sizes); logs why
    // not once per version otherwise.
    bool Validate() const;

    // The vertex array object of this mesh in the current context, uploading if needed;
    // 0 when the mesh is empty or invalid. For the renderer.
    unsigned GpuVertexArray() const;

private:
    void Changed();
    void ReleaseGpu() const;

    std::vector<Vector3> _vertices;
    std::vector<Vector3> _normals;
    std::vector<Vector2> _uvs;
    std::vector<Color> _colors;
    std::vector<uint32_t> _indices;
    std::vector<SubMesh> _subMeshes;
    std::vector<BoneWeight> _boneWeights;
    std::vector<Matrix4> _bindPoses;
    Bounds _bounds;
    uint64_t _version = 1;
    mutable std::vector<Vector3> _smoothNormals;
    mutable uint64_t _smoothVersion = 0;
    mutable uint64_t _validatedVersion = 0;
    mutable bool _valid = false;
    mutable unsigned _vao = 0;
    mutable unsigned _vbo = 0;
    mutable unsigned _ibo = 0;
    mutable uint32_t _gpuGeneration = 0;
    mutable uint64_t _gpuVersion = 0;
};
