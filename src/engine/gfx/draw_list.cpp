/*
 * Gathers shapes into shared vertex and index arrays, cut into batches that each need one draw
 * call, and queues such lists for a picture. Each way of adding a shape goes through
 * AppendVertices, which picks or opens the batch and copies the vertices; the caller then adds the
 * indices and counts them on the last batch. Both steps must follow each other directly, as a
 * batch is a contiguous run of indices. The queue stores pointers to the lists and copies nothing
 * of their contents.
 */
#include "engine/gfx/draw_list.h"

#include <algorithm>

#include "engine/base/exception.h"

namespace engine {
namespace {

/// Gives the texture a slot if it has none yet; -1 when the batch is full.
int TakeSlot(DrawBatch& batch, const Ref<Texture>& texture) {
    // Only the slots in use are compared, as an unused one would look the same as an empty
    // texture. An empty texture thus takes a slot of its own like the others.
    for (int slot = 0; slot < batch.TextureCount; ++slot) {
        if (batch.Textures[static_cast<size_t>(slot)] == texture) return slot;
    }
    if (batch.TextureCount == DrawBatch::MaxTextures) return -1;
    batch.Textures[static_cast<size_t>(batch.TextureCount)] = texture;
    return batch.TextureCount++;
}

} // namespace

void DrawList::Clear() {
    m_Vertices.clear();
    m_Indices.clear();
    m_Batches.clear();
}

void DrawList::Add(const DrawState& state, const Ref<Texture>& texture, std::span<const DrawVertex> vertices,
                   std::span<const uint32_t> indices) {
    // Comes first because the maximum of an empty range is undefined, and so that no batch is
    // opened for nothing.
    if (indices.empty()) return;
    // Checked before anything is appended, so a throw leaves the list as it was. With 4 vertices
    // the highest index allowed is 3.
    if (indices.size() % 3 != 0 || std::ranges::max(indices) >= vertices.size()) {
        throw ArgumentException("The indices do not make triangles of the vertices");
    }
    const uint32_t first = AppendVertices(state, texture, vertices);
    // Indices count from the shape's own vertices and are shifted to the shared array: with 10
    // vertices there already, 0, 1, 2 become 10, 11, 12.
    for (const uint32_t index : indices) m_Indices.push_back(first + index);
    m_Batches.back().IndexCount += static_cast<uint32_t>(indices.size());
}

void DrawList::AddQuads(const DrawState& state, const Ref<Texture>& texture, std::span<const DrawVertex> vertices) {
    if (vertices.empty()) return;
    if (vertices.size() % 4 != 0) throw ArgumentException("A quadrilateral needs four vertices");
    // The start of the loop appends all the vertices, so the end is the new size of the array.
    // Each four make two triangles that share the diagonal from the first corner to the third:
    // from 8 on, the indices are 8, 9, 10 and 10, 11, 8.
    for (uint32_t first = AppendVertices(state, texture, vertices); first < m_Vertices.size(); first += 4) {
        m_Indices.insert(m_Indices.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
        m_Batches.back().IndexCount += 6;
    }
}

void DrawList::AddRect(const DrawState& state, const Ref<Texture>& texture, const Rect& area, const Rect& uv,
                       Color32 tint) {
    // The corners go round the edge, as AddQuads needs; in another order the two triangles would
    // overlap and leave a gap. Each corner of the area takes the same corner of the uv rectangle.
    const DrawVertex corners[] = {{{area.XMin(), area.YMin(), 0.0f}, {uv.XMin(), uv.YMin()}, tint},
                                  {{area.XMin(), area.YMax(), 0.0f}, {uv.XMin(), uv.YMax()}, tint},
                                  {{area.XMax(), area.YMax(), 0.0f}, {uv.XMax(), uv.YMax()}, tint},
                                  {{area.XMax(), area.YMin(), 0.0f}, {uv.XMax(), uv.YMin()}, tint}};
    AddQuads(state, texture, corners);
}

uint32_t DrawList::AppendVertices(const DrawState& state, const Ref<Texture>& texture,
                                  std::span<const DrawVertex> vertices) {
    // Only the last batch is tried, since joining an earlier one would draw the shape beneath
    // those added in between. The slot stays -1 if there is no batch, its state differs or its
    // textures are full, as for a fifth texture.
    int slot = !m_Batches.empty() && m_Batches.back().State == state ? TakeSlot(m_Batches.back(), texture) : -1;
    if (slot < 0) {
        // Starts where the next index will go, which holds because callers add their indices only
        // after this method returns. A fresh batch has free slots, so the second TakeSlot gives 0.
        m_Batches.push_back({.State = state, .FirstIndex = static_cast<uint32_t>(m_Indices.size())});
        slot = TakeSlot(m_Batches.back(), texture);
    }
    const size_t first = m_Vertices.size();
    m_Vertices.insert(m_Vertices.end(), vertices.begin(), vertices.end());
    // Overwrites whatever slot the caller's vertices carried, in the copies alone.
    for (DrawVertex& vertex : std::span(m_Vertices).subspan(first)) vertex.TextureSlot = static_cast<float>(slot);
    return static_cast<uint32_t>(first);
}

// Made at the first call, so handlers can be added even from static initialisers, in whatever
// order those run.
Event<DrawQueue&>& DrawQueue::Collecting() {
    static Event<DrawQueue&> collecting;
    return collecting;
}

Event<DrawQueue&>& DrawQueue::Finishing() {
    static Event<DrawQueue&> finishing;
    return finishing;
}

// The layer of 0 and the null camera are fillers, as an overlay is not tied to a camera.
void DrawQueue::AddOverlay(const DrawList& list, const Matrix4& toScreen) {
    m_Entries.push_back({&list, toScreen, true, 0, nullptr});
}

// The camera is kept as a bare pointer, so it must outlive the entry just as the list must.
void DrawQueue::AddToWorld(const DrawList& list, const Matrix4& toWorld, int layer, const Camera* onlyCamera) {
    m_Entries.push_back({&list, toWorld, false, layer, onlyCamera});
}

} // namespace engine
