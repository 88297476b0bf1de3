/*
 * Gives tiles a number derived from their position and builds the edge pieces around water tiles.
 * A water tile reads its edge kinds from the layout entry, looks each one up in the current skin
 * and places the piece on the tile's border. Spawned pieces are remembered in m_EdgeArt, and since
 * spawning only appends, the skin hooks destroy the old pieces before making new ones.
 */
#include "rooms/puzzles/room_item_tile.h"

#include <array>

#include "core/logging/debug_util.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/numeric.h"
#include "engine/reflect/enum.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "rooms/skins/room_item_skin.h"

namespace Rooms {

namespace {

/// A neighbouring cell: its offset in half cells and the yaw of its edge piece.
struct EdgeSlot {
    // Place in m_Edges, which runs in a different order from the table below: the table's third
    // slot, for example, reads m_Edges[5].
    int Index;
    int X;
    int Z;
    float Yaw;
};

// Corners first, then sides.
constexpr std::array<EdgeSlot, 8> EDGE_SLOTS{{{0, -1, 1, 0},
                                              {2, 1, 1, 90},
                                              {5, -1, -1, -90},
                                              {7, 1, -1, 180},
                                              {1, 0, 1, 0},
                                              {3, -1, 0, -90},
                                              {4, 1, 0, 90},
                                              {6, 0, -1, 180}}};

// Must equal the number of WaterTileEdges values, 0 to 5, because SpawnEdges rejects anything from
// this number up.
constexpr int32_t EDGE_KINDS = 6;

} // namespace

int32_t RoomItemTile::TileID() const {
    const Vector3 position = GetTransform()->Position();
    // A tile at x = 3, z = 2 gets 3 + 2 × 100000 = 200003.
    return engine::ToInt(position.x + position.z * static_cast<float>(TILEKEY));
}

void RoomItemWater::OnInitialize() {
    RoomItemTile::OnInitialize();
    if (const auto entry = Cast<RoomItemWaterDataRef>(m_Data)) m_Edges = entry->m_Edges;
}

void RoomItemWater::OnSkinChanged() {
    DestroyEdges();
    if (m_CurrentSkin) AttachArt(m_CurrentSkin->WaterTile(), false);
    SpawnEdges();
}

void RoomItemWater::RefreshSkin() {
    DestroyEdges();
    SpawnEdges();
    RoomItemTile::RefreshSkin();
}

void RoomItemWater::ClearArt() {
    DestroyEdges();
    RoomItemTile::ClearArt();
}

void RoomItemWater::DestroyEdges() {
    for (const Ref<engine::SceneObject>& piece : m_EdgeArt) {
        // An entry whose object is already gone is skipped; the list is emptied afterwards either
        // way.
        if (piece) DestroyImmediate(piece);
    }
    m_EdgeArt.clear();
}

void RoomItemWater::SpawnEdges() {
    // A tile whose layout entry gave no edges has an empty list and ends here without an error.
    if (m_Edges.size() != EDGE_SLOTS.size()) return;
    for (const EdgeSlot& slot : EDGE_SLOTS) {
        const int32_t edge = m_Edges[static_cast<size_t>(slot.Index)];
        // -1 passes on purpose, as SpawnWaterEdge quietly ignores it. A value such as 6 or -2 is
        // logged and costs only its own slot; the others still spawn.
        if (edge != -1 && (edge < 0 || edge >= EDGE_KINDS)) {
            Core::DebugUtil::Error(
                Format("{0} m_Edges[{1}] is {2}, which names no water edge", Name(), slot.Index, edge));
            continue;
        }
        SpawnWaterEdge(edge, slot.X, slot.Z, slot.Yaw);
    }
}

void RoomItemWater::SpawnWaterEdge(int32_t edgeId, int xOffset, int zOffset, float yRotation) {
    if (edgeId == -1) return;
    // The conditional mixes a member with a temporary, so its result is a temporary, which the
    // const reference keeps alive to the end of the method.
    const auto& edges = m_CurrentSkin ? m_CurrentSkin->m_WaterTileEdges : std::vector<Ref<engine::SceneObject>>{};
    const Ref<engine::SceneObject> prefab =
        edgeId >= 0 && edgeId < static_cast<int32_t>(edges.size()) ? edges[static_cast<size_t>(edgeId)] : nullptr;
    if (!prefab) {
        return Core::DebugUtil::Error(Concat("No object set in skin ", m_CurrentSkin ? m_CurrentSkin->Name() : "",
                                             " for edge type: ", engine::EnumName(TypeOf<WaterTileEdges>(), edgeId)));
    }
    Ref<engine::Transform> root = m_ArtRoot;
    if (!root) {
        engine::Log::Warning(Format("Tried attaching art to {0} but the Art Root is null!", Name()));
        root = GetTransform();
    }
    const auto piece = Instantiate(prefab, root);
    // Offsets of 1 and 1 give (0.5, 0.1, 0.5), half a unit out on each axis and slightly raised.
    // The position is relative to the root while the rotation below is in world space, so a turned
    // root shifts the pieces around it without changing their yaw.
    piece->GetTransform()->SetLocalPosition(
        {static_cast<float>(xOffset) * 0.5f, 0.1f, static_cast<float>(zOffset) * 0.5f});
    piece->GetTransform()->SetRotation(engine::Euler(0, yRotation, 0));
    m_EdgeArt.push_back(piece);
}

} // namespace Rooms

// Registers the names that EnumName looks up for the missing-piece error above.
QUOR_ENUM(Rooms::RoomItemWater::WaterTileEdges, CornerConcave, CornerConvex, EdgeShort, EdgeMediumNegative,
          EdgeMediumPositive, EdgeFull);

QUOR_REGISTER(Rooms::RoomItemTile) {}

QUOR_REGISTER(Rooms::RoomItemWater) {
    QUOR_FIELDS(m_Edges, m_EdgeArt);
}

QUOR_REGISTER(RoomItemWaterDataRef) {
    QUOR_FIELDS(m_Edges);
}
