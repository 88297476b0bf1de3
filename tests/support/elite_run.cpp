/*
 * Supplies the tables for a small chapter of wave rooms, and the means to fill and empty its
 * battle: spawn a mob, list the living enemies, kill them. Units go through the shared
 * CombatUnitManager, so a spawned mob is found by the listing, whose result can be handed straight
 * to the killing.
 */
#include "support/elite_run.h"

#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/loading/unit_loader.h"
#include "core/services/director.h"
#include "engine/base/format.h"
#include "run/bundle_unit_handle.h"

namespace test {

SheetTexts EliteChapterSheets(int rooms, const std::string& promotion) {
    std::string list = "ID,ChapterID,RoomID,RoomSkinID,ExitID,MobSetID,IsPromotable\n";
    // The row number keeps the IDs apart: two rooms give Test_0 and Test_1, both of Room_Waves.
    for (int row = 0; row < rooms; ++row)
        list += Format("Test_{0},Test,Room_Waves,RoomSkin_Dusk,RoomEndcap_Door,Test_Mobs,T\n", row);
    return {{"ChapterData", "ID,ChapterRoomListID,CostID,UnitPromotionID\nTest,Test,Cost_Chapter," + promotion},
            {"ChapterRoomListData", list},
            {"RoomLegacyData", "ID,RoomLayoutID\nRoom_Waves,RoomLayout_Waves_A"},
            {"RoomSetData", "ID,RoomSetID,RoomID,Weight"},
            {"MobSetData", "ID,SetID,MobID\nTest_Gnasher,Test_Mobs,Gnasher\nTest_Spitter,Test_Mobs,Spitter"},
            {"CampaignData", "ID,ChapterID,Number\nCampaign01,Test,1"}};
}

Ref<CombatUnit> SpawnRunMob(const std::string& id, Vector3 position) {
    // The handle is dereferenced at once, so the loader must already be able to give one for this
    // id.
    const Ref<BundleUnitHandle> handle = Director::Get<UnitLoader>()->GetUnitHandle(id);
    return CombatUnitManager::Get()->Spawn(*handle, position, engine::Euler(0, 0, 0), Team::TeamB);
}

std::vector<Ref<CombatUnit>> LivingEnemies() {
    std::vector<Ref<CombatUnit>> enemies;
    for (const Ref<CombatUnit>& unit : CombatUnitManager::Get()->GetUnitList()) {
        // The list may hold empty refs, which are skipped before the team and health are read.
        if (unit && unit->GetTeam() == Team::TeamB && !unit->GetHealth()->IsDead()) enemies.push_back(unit);
    }
    return enemies;
}

void KillUnits(const std::vector<Ref<CombatUnit>>& units) {
    for (const Ref<CombatUnit>& unit : units) {
        float delta = 0;
        unit->GetHealth()->HealthChanged(-10000, true, delta, nullptr);
        CombatUnitManager::Get()->Despawn(unit->GetID(), false);
    }
}

} // namespace test
