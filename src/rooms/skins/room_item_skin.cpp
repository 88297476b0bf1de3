/*
 * Looks up a skin's art and registers the skin types' fields for reflection. The lookups read the
 * data as it was authored: water edges by position, NPC looks by a linear search on the ID, trap
 * art through the model dictionary.
 */
#include "rooms/skins/room_item_skin.h"

#include "core/util/util.h"
#include "data/authoring/validate_attributes.h"
#include "engine/gfx/sprite.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "run/npc/npc_data.h"

SOEnvironmentSkin::Template SOEnvironmentSkin::GetWaterTileEdge(WaterEdge edgeType) const {
    // The enum value is the index, so the list must follow the enum's order: EdgeShort reads entry
    // 2, and a list of two pieces throws.
    return At(m_WaterTileEdges, static_cast<int>(edgeType));
}

const NpcSkin* SORoomItemSkin::GetNpcSkin(std::string_view npcID) const {
    // The result points into the list itself, so it holds only until the list changes.
    for (const NpcSkin& skin : m_NpcSkins) {
        if (skin.m_NpcID == npcID) return &skin;
    }
    return nullptr;
}

bool SORoomItemSkin::TryGetTrapSkin(const Ref<SOTrapModel>& trapModel, Template& prefab) const {
    // A null model counts as not found and never reaches the dictionary.
    return trapModel && m_RoomItemModels.TryGet(trapModel, prefab);
}

QUOR_ENUM(SOEnvironmentSkin::WaterEdge, CornerConcave, CornerConvex, EdgeShort, EdgeMediumNegative, EdgeMediumPositive,
          EdgeFull);

QUOR_REGISTER(SOEnvironmentSkin) {
    QUOR_FIELDS(m_BenchmarkScene, m_Entrances, m_Exits, m_LeftWall, m_RightWall, m_LeftWallSingle, m_RightWallSingle,
                m_FloorTiles, m_WaterTile, m_WaterTileEdges, m_DevelopmentMode);
}

QUOR_REGISTER(NpcSkin) {
    QUOR_FIELD(m_NpcID).Mark(Data::Validate::String::ForeignKey<NpcDB>(Data::Blanks::Allowed));
    QUOR_FIELDS(m_Prefab, m_Icon);
}

QUOR_REGISTER(SORoomItemSkin) {
    QUOR_FIELDS(m_LightingPrefab, m_SkyColor, m_EquatorColor, m_GroundColor, m_MobSkinSuffix, m_SpawnEffect,
                m_PressPlateArt, m_PressPlateNonResetArt, m_PushablePillarArt, m_PushTrackStraight, m_PushTrackCorner,
                m_PushTrackEnd, m_NpcSkins, m_RoomItemModels);
}
