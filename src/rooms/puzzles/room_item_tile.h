#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/containers.h"
#include "rooms/items/room_item.h"
#include "rooms/items/room_item_data_ref.h"

namespace Rooms {

/// An item that lies on one ground cell. Its room hooks do nothing.
class RoomItemTile : public RoomItem {
    QUOR_TYPE(RoomItemTile);

public:
    static constexpr int32_t TILEKEY = 100000;

    /// x + z × `TILEKEY` of its position, rounded toward zero.
    int32_t TileID() const;

    void OnRoomSetup() override {}
    void OnRoomActive() override {}
    void OnRoomComplete() override {}
    void OnRoomTeardown() override {}
    float GizmosTileHeight() const override { return -0.1f; }

protected:
    void OnSkinChanged() override {}
};

/// A cell of water, with an edge piece of the skin towards each neighbouring cell that its layout entry names.
class RoomItemWater : public RoomItemTile {
    QUOR_TYPE(RoomItemWater);

public:
    /// The kinds of edge piece, as places in the skin's list of water edges.
    enum class WaterTileEdges {
        CornerConcave = 0,
        CornerConvex = 1,
        EdgeShort = 2,
        EdgeMediumNegative = 3,
        EdgeMediumPositive = 4,
        EdgeFull = 5
    };

    /// One edge kind per neighbouring cell, -1 for none: the 3 × 3 block around the tile, row by row from +z to -z
    /// and left to right, without the tile itself.
    const std::vector<int32_t>& GetEdges() const { return m_Edges; }
    int32_t GetEdgeValue(int index) const { return At(m_Edges, index); }
    void SetEdges(std::vector<int32_t> edges) { m_Edges = std::move(edges); }
    const std::vector<Ref<engine::SceneObject>>& EdgeArt() const { return m_EdgeArt; }

    void OnInitialize() override;
    Color GizmoColor() const override { return {0, 1, 1, 1}; }
    void ClearArt() override;

    /// Nothing unless there are exactly eight edge values: the corners first, then the sides.
    void SpawnEdges();
    /// An edge piece at half-cell offsets, turned to the yaw in the world.
    void SpawnWaterEdge(int32_t edgeId, int xOffset, int zOffset, float yRotation);

protected:
    void RefreshSkin() override;
    void OnSkinChanged() override;

private:
    void DestroyEdges();

    std::vector<int32_t> m_Edges;
    std::vector<Ref<engine::SceneObject>> m_EdgeArt;
};

} // namespace Rooms

/// The layout entry of a water tile: its edge kinds.
class RoomItemWaterDataRef : public Rooms::RoomItemDataRef {
    QUOR_TYPE(RoomItemWaterDataRef);

public:
    std::vector<int32_t> m_Edges;
};
