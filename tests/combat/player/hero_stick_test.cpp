#include "app/states/game_state_manager.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/health/health_behaviour.h"
#include "core/time/time_scale_manager.h"
#include "engine/scene/scene_object.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/test_run.h"
#include "support/ui.h"

namespace {

/// The starter hero in a room of a run of the game's own states, offline, with the battle HUD.
class HeroStickTest : public EngineTest {
protected:
    /// Two rooms: the first chapter's gate would open its free ability pick over the stick, and a last room would end
    /// the run at once. The first is plain, or has the starter mobs in the waves of `layout`.
    void Start(const std::string& layout = {}) {
        const std::string room = layout.empty() ? "Room_Gate01" : "Room_Waves";
        test::LoadAccountTables(
            {{"ChapterData", "ID,ChapterRoomListID,CostID\nTest,Test,Cost_Chapter"},
             {"ChapterRoomListData", "ID,ChapterID,RoomID,RoomSkinID,ExitID,MobSetID\nTest_0,Test," + room +
                                         ",RoomSkin_Dusk,RoomEndcap_Door,Test_Mobs\n"
                                         "Test_1,Test,Room_Gate01,RoomSkin_Dusk,RoomEndcap_Door,"},
             {"RoomLegacyData", "ID,RoomLayoutID\nRoom_Gate01,RoomLayout_11x21\nRoom_Waves," +
                                    (layout.empty() ? std::string("RoomLayout_11x21") : layout)},
             {"RoomSetData", "ID,RoomSetID,RoomID,Weight"},
             {"MobSetData", "ID,SetID,MobID\nTest_Gnasher,Test_Mobs,Gnasher"},
             {"CampaignData", "ID,ChapterID,Number\nCampaign01,Test,1"}});
        test::CreateAccount(test::Wearing({{"Cur_Energy", 20}}));
        test::OpenStarterMenus();
        Step();
        AccountBattle::StartNewBattle(BattleContext::CreateCampaign(Loadout::CreateForBattle(), "Test", "1", {}));
        ASSERT_TRUE(
            StepUntil([&] { return CombatUnitManager::Get() && CombatUnitManager::Get()->TryGetMainPlayer(m_Hero); }));
        StepFor(1);
    }
    void SetUp() override {}

    /// The hero's bolts in flight.
    static int CountShots() {
        const Ref<engine::SceneObject> pool = engine::SceneObject::Find("ProjectileManager");
        int shots = 0;
        if (!pool) return shots;
        for (const Ref<engine::Transform>& shot : pool->GetTransform()->Children()) {
            shots += shot->Name().starts_with("Prj_VessaShot") && shot->GetSceneObject()->ActiveInHierarchy();
        }
        return shots;
    }

    Ref<CombatUnit> m_Hero;
};

TEST_F(HeroStickTest, ADragOnTheStickRunsTheHeroThatWay) {
    Start();
    const Vector3 start = m_Hero->GetTransform()->Position();
    test::PressAt({540, 500});
    for (int i = 1; i <= 30; ++i) {
        test::MoveTo({540, 500 + 10.0f * std::min(i, 20)});
        Step();
    }
    const Vector3 held = m_Hero->GetTransform()->Position();
    test::ReleaseAt({540, 700});
    StepFor(0.5f);
    // Up the screen is up the room, away from the camera.
    EXPECT_GT(held.z - start.z, 0.5f) << start.z << " " << held.z;
    EXPECT_NEAR(held.x, start.x, 0.2f);
    const Vector3 rested = m_Hero->GetTransform()->Position();
    StepFor(0.5f);
    EXPECT_NEAR(m_Hero->GetTransform()->Position().z, rested.z, 1e-3f);
}

TEST_F(HeroStickTest, SheShootsOnlyWhileAMobIsThere) {
    Start();
    StepFor(2);
    EXPECT_EQ(CountShots(), 0);
}

TEST_F(HeroStickTest, SheShootsTheMobsOfARoom) {
    Start("RoomLayout_Waves_A");
    std::vector<Ref<CombatUnit>> mobs;
    ASSERT_TRUE(StepUntil(
        [&] {
            for (const Ref<CombatUnit>& unit : CombatUnitManager::Get()->GetUnitList()) {
                if (unit && unit->GetTeam() == Team::TeamB) mobs.push_back(unit);
            }
            return !mobs.empty();
        },
        20));
    const float full = mobs[0]->GetHealth()->GetCurrentHealth();
    EXPECT_TRUE(StepUntil([&] { return CountShots() > 0; }, 10));
    EXPECT_TRUE(StepUntil([&] { return !mobs[0] || mobs[0]->GetHealth()->GetCurrentHealth() < full; }, 10));
}

} // namespace
