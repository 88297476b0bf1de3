#pragma once

#include <string>
#include <vector>

#include "core/util/assets/so_cache_name.h"
#include "core/util/marks/inspector_marks.h"
#include "engine/base/color.h"
#include "rooms/exits/room_endcap.h"
#include "rooms/traps/trap_model.h"

namespace engine {
class SceneObject;
class Sprite;
} // namespace engine

/// The pieces that close and line a room: endcaps, wall art, floor and water tiles.
class SOEnvironmentSkin : public Core::SOCacheName {
    QUOR_TYPE(SOEnvironmentSkin);

public:
    using Template = Ref<engine::SceneObject>;
    /// The places of water edge pieces in `m_WaterTileEdges`.
    enum class WaterEdge { CornerConcave, CornerConvex, EdgeShort, EdgeMediumNegative, EdgeMediumPositive, EdgeFull };

    bool DevelopmentMode() const { return m_DevelopmentMode; }
    const EndcapDict& Entrances() const { return m_Entrances; }
    const EndcapDict& Exits() const { return m_Exits; }
    const std::vector<Template>& LeftWall() const { return m_LeftWall; }
    const std::vector<Template>& RightWall() const { return m_RightWall; }
    const std::vector<Template>& LeftWallSingle() const { return m_LeftWallSingle; }
    const std::vector<Template>& RightWallSingle() const { return m_RightWallSingle; }
    const std::vector<Template>& FloorTiles() const { return m_FloorTiles; }
    const Template& WaterTile() const { return m_WaterTile; }
    /// Throws for an edge that the skin lacks.
    Template GetWaterTileEdge(WaterEdge edgeType) const;

    // The fields are open to the authoring tool and to tests that dress a skin by hand.
    ScenePicker m_BenchmarkScene;
    EndcapDict m_Entrances;
    EndcapDict m_Exits;
    std::vector<Template> m_LeftWall;
    std::vector<Template> m_RightWall;
    std::vector<Template> m_LeftWallSingle;
    std::vector<Template> m_RightWallSingle;
    std::vector<Template> m_FloorTiles;
    Template m_WaterTile;
    std::vector<Template> m_WaterTileEdges;
    bool m_DevelopmentMode = false;
};

/// The look of an NPC item in one skin.
struct NpcSkin {
    const std::string& NpcID() const { return m_NpcID; }
    const Ref<engine::SceneObject>& Prefab() const { return m_Prefab; }
    const Ref<engine::Sprite>& Icon() const { return m_Icon; }

    std::string m_NpcID;
    Ref<engine::SceneObject> m_Prefab;
    Ref<engine::Sprite> m_Icon;
};

/// The whole look of a room: its environment, its lighting and the art of every room-item model.
class SORoomItemSkin : public SOEnvironmentSkin {
    QUOR_TYPE(SORoomItemSkin);

public:
    const Template& LightingPrefab() const { return m_LightingPrefab; }
    const Color& SkyColor() const { return m_SkyColor; }
    const Color& EquatorColor() const { return m_EquatorColor; }
    const Color& GroundColor() const { return m_GroundColor; }
    const std::string& MobSkinSuffix() const { return m_MobSkinSuffix; }
    const Template& SpawnEffect() const { return m_SpawnEffect; }
    const TrapModelDict& RoomItemModels() const { return m_RoomItemModels; }
    /// The first look with that ID, or none.
    const NpcSkin* GetNpcSkin(std::string_view npcID) const;
    bool TryGetTrapSkin(const Ref<SOTrapModel>& trapModel, Template& prefab) const;

    Template m_LightingPrefab;
    Color m_SkyColor{0, 0, 0, 0};
    Color m_EquatorColor{0, 0, 0, 0};
    Color m_GroundColor{0, 0, 0, 0};
    std::string m_MobSkinSuffix;
    Template m_SpawnEffect;
    Template m_PressPlateArt;
    Template m_PressPlateNonResetArt;
    Template m_PushablePillarArt;
    Template m_PushTrackStraight;
    Template m_PushTrackCorner;
    Template m_PushTrackEnd;
    std::vector<NpcSkin> m_NpcSkins;
    TrapModelDict m_RoomItemModels;
};
