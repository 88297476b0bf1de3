#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/gfx/color32.h"

namespace engine {

class Camera;
class Material;
class Texture;

struct DrawVertex {
    Vector3 Position;
    Vector2 Uv;
    /// With straight alpha.
    Color32 Tint{255, 255, 255, 255};
    /// Which of its batch's textures it shows; the list sets it.
    float TextureSlot = 0.0f;
};

/// What a shape does to the stencil masks. `Push` and `Pop` draw no colour and skip transparent pixels: add a mask's
/// shape with `Push` before what it masks, and again with `Pop` afterwards.
enum class MaskOp : uint8_t { None, Push, Pop };

struct DrawState {
    /// Empty for `Material::Default`. Its properties are read when drawing, so changing them needs no rebuild.
    Ref<Material> Surface;
    /// Nothing shows outside this rectangle, which is in the x and y of the vertices.
    std::optional<Rect> Clip;
    MaskOp Mask = MaskOp::None;
    /// How many masks enclose the shape. A mask does not count itself, neither for `Push` nor for `Pop`.
    uint8_t MaskDepth = 0;

    bool operator==(const DrawState&) const = default;
};

/// One draw call.
struct DrawBatch {
    static constexpr int MaxTextures = 4;

    DrawState State;
    /// An empty one is white.
    std::array<Ref<Texture>, MaxTextures> Textures;
    int TextureCount = 0;
    uint32_t FirstIndex = 0;
    uint32_t IndexCount = 0;
};

/// Flat shapes in drawing order. Neighbours of equal state share a batch even when their textures differ, so images
/// and texts may alternate freely. Clearing keeps the memory.
class DrawList {
public:
    void Clear();
    /// Adds triangles; `indices` count from the first of `vertices`.
    void Add(const DrawState& state, const Ref<Texture>& texture, std::span<const DrawVertex> vertices,
             std::span<const uint32_t> indices);
    /// Adds a quadrilateral for every four vertices, which go round its edge.
    void AddQuads(const DrawState& state, const Ref<Texture>& texture, std::span<const DrawVertex> vertices);
    void AddRect(const DrawState& state, const Ref<Texture>& texture, const Rect& area, const Rect& uv, Color32 tint);

    bool IsEmpty() const { return m_Batches.empty(); }
    const std::vector<DrawVertex>& Vertices() const { return m_Vertices; }
    const std::vector<uint32_t>& Indices() const { return m_Indices; }
    const std::vector<DrawBatch>& Batches() const { return m_Batches; }

private:
    uint32_t AppendVertices(const DrawState& state, const Ref<Texture>& texture, std::span<const DrawVertex> vertices);

    std::vector<DrawVertex> m_Vertices;
    std::vector<uint32_t> m_Indices;
    std::vector<DrawBatch> m_Batches;
};

/// The draw lists of one picture, in drawing order. The lists must stay as they are until it has been drawn.
class DrawQueue {
public:
    struct Entry {
        const DrawList* List;
        Matrix4 Placement;
        bool IsOverlay;
        int Layer;
        const Camera* OnlyCamera;
    };

    /// Raised before each picture; whoever has lists to show adds them.
    static Event<DrawQueue&>& Collecting();
    /// Raised after that, for what lies over the game's own lists.
    static Event<DrawQueue&>& Finishing();

    /// Drawn over all cameras. `toScreen` leads from the vertices to screen pixels.
    void AddOverlay(const DrawList& list, const Matrix4& toScreen = Matrix4(1.0f));
    /// Drawn after the meshes, and hidden by nearer ones, by each camera that sees the layer, or by `onlyCamera` alone.
    void AddToWorld(const DrawList& list, const Matrix4& toWorld, int layer, const Camera* onlyCamera = nullptr);

    void Clear() { m_Entries.clear(); }
    const std::vector<Entry>& Entries() const { return m_Entries; }

private:
    std::vector<Entry> m_Entries;
};

} // namespace engine
