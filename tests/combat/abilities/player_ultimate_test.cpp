/*
 * Plays out the life of the hero's ultimate meter: charging by kills, holding, decaying, firing by
 * a double tap and showing on a bar. The fixture starts a sandbox battle, puts a relic into its
 * loadout, spawns a hero whose template carries the meter, and listens for the filled and used
 * messages. Kills are sent as messages, so the meter, the battle result and the bar can be checked
 * without a fight. The relic has to be in the loadout before the hero is spawned, because the
 * ultimate comes from it.
 */
#include <gmock/gmock.h>

#include "app/states/game_state_manager.h"
#include "combat/abilities/player_ultimate_behaviour.h"
#include "combat/abilities/ultimate_bar_ui_object.h"
#include "combat/stats/character_intention.h"
#include "combat/units/blocking/so_block.h"
#include "combat/units/combat_unit.h"
#include "core/services/director.h"
#include "engine/gfx/screen.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics/image.h"
#include "rooms/room_controller.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_message.h"
#include "run/battle_result.h"
#include "support/account_test.h"
#include "support/combat_arena.h"
#include "support/content.h"

namespace {

using test::CombatArena;

// These numbers set the arithmetic of the tests: firing needs 80 of at most 100 points, and after
// a pause of 2 seconds the meter loses 10 points a second.
std::map<std::string, std::string> Sheets() {
    return {
        {"UltimateData", "ID,PointsToActivate,MaxPoints,DecayRate,DecayDelay\nRelic_Test,80,100,10,2"},
        // The loadout's default weapon and the relic that names the ultimate are gear rows.
        {"GearData", "ID,Slot,Rarity\nWpn_Pistol_Default,Weapon,Common\nRelic_Test,Relic,Rare"},
        // Brutes are worth 1 point; the tests kill with worthier mobs through the message.
        {"MobData", "ID,UnitPrefab,ModelPrefab,Property1,Property2,UltimateValue\nBrute,Mob,BruteModel,Mob,Melee,40"},
    };
}

/// A hero with an intention and her meter, charged by kills of enemies worth 40 points, with a charge speed of 0.5.
class PlayerUltimateTest : public EngineTest {
protected:
    // The arena gets a hero template with the components that the tests reach for. A
    // ChargeSpeedScaleStat of 0.5 adds half to a gain, so the 40 points of a brute charge 60.
    PlayerUltimateTest()
        : m_Arena(Sheets(), {{"content/units/Vessa.template",
                              R"({ CombatUnit: {}, PlayerTargetingBehaviour: {}, PlayerCharacterIntention: {},
                         ActVarBehaviour: {}, HealthBehaviour: { HP: { Stat: "HP" } }, HitReactionBehaviour: {},
                         PlayerUltimateBehaviour: { ChargeSpeedScaleStat: 0.5 },
                         AnimTreeBehaviour: { Tree: "VessaAnim" } })"}}) {}

    void SetUp() override {
        test::CreateAccount();
        AccountBattle::StartSandbox();
        // The account wears no weapon: the run takes the default one, and says so.
        EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("doesn't have a weapon equipped")));
        GameStateManager::RequestState(GameState::None);
        m_Battle = Director::Get<AccountBattle>();
        // Relic_Test is the ID of a row in GearData and in UltimateData alike, and that shared ID
        // leads from the worn relic to the meter's numbers.
        m_Battle->Context()->GetLoadout()->Gear()["Relic01"] = "Relic_Test";
        m_Hero = m_Arena.SpawnHero();
        m_Brute = m_Arena.SpawnMob("Brute", {3, 0, 0});
        Step();
        m_Ultimate = m_Hero->GetSceneObject()->GetComponent<PlayerUltimateBehaviour>();
        // The hero's ultimate gesture plays an action of its own.
        std::vector<Ref<SOCombatAction>> actions(12);
        // Actions are found by their gesture's number, so the list must be longer than the index
        // of Ultimate. The other entries stay null.
        actions[static_cast<int>(::Gesture::Ultimate)] = New<SOCombatAction>();
        m_Hero->GetSceneObject()->GetComponent<PlayerCharacterIntention>()->SetActions(actions);
        // Counters are used in place of flags, so that a message sent twice is noticed.
        BattleMessage::RegisterAction(BattleMessage::Type::UltimateIsFilled,
                                      [this](const BattleMessage::UltimateFilledData&) { ++m_Filled; });
        BattleMessage::RegisterAction(BattleMessage::Type::UltimateUsed,
                                      [this](const Ref<PlayerUltimateBehaviour>&) { ++m_Used; });
    }
    void TearDown() override { m_Arena.TearDown(); }

    // The message goes out while the brute stays alive, so one mob can be killed as often as a
    // test needs.
    void Kill() { BattleMessage::Route(BattleMessage::Type::OnUnitKilled, m_Brute); }
    float Reported() const { return m_Battle->Result()->UltimatePointsAdded; }
    // The second tap lands 2 units off and three frames later, near enough in place and time to
    // count as a pair. The last three frames let the gesture reach the meter.
    static void DoubleTap(Vector2 at) {
        engine::Input::InjectTap(at);
        Step(3);
        engine::Input::InjectTap(at + Vector2{2, 0});
        Step(3);
    }

    test::CombatArena m_Arena;
    Ref<AccountBattle> m_Battle;
    Ref<CombatUnit> m_Hero;
    Ref<CombatUnit> m_Brute;
    Ref<PlayerUltimateBehaviour> m_Ultimate;
    int m_Filled = 0;
    int m_Used = 0;
};

TEST_F(PlayerUltimateTest, KillsChargeTheMeterToItsMaximumAndItDecaysAfterAPause) {
    ASSERT_TRUE(m_Ultimate) << "the relic of the loadout gives the ultimate";
    Kill();
    // 40 * (1 + 0.5) = 60. The second kill would make 120, so the meter stops at 100 and the
    // battle result gains 40, not 60.
    EXPECT_FLOAT_EQ(m_Ultimate->Meter(), 60);
    EXPECT_FLOAT_EQ(Reported(), 60);
    Kill();
    EXPECT_FLOAT_EQ(m_Ultimate->Meter(), 100);
    EXPECT_FLOAT_EQ(Reported(), 100) << "only what fitted is reported";
    EXPECT_TRUE(m_Ultimate->IsUltimateAvailable());

    // 1.9 seconds and then 0.2 more straddle the delay of 2. The filled message waits for the end
    // of that delay too, so it is still missing here although the meter already stands at 100.
    StepFor(1.9f);
    EXPECT_FLOAT_EQ(m_Ultimate->Meter(), 100) << "the meter holds for two seconds";
    EXPECT_EQ(m_Filled, 0);
    StepFor(0.2f);
    EXPECT_EQ(m_Filled, 1) << "then the filled message goes out";
    EXPECT_LT(m_Ultimate->Meter(), 100);
    StepFor(1);
    // 3.1 seconds have passed since the charge, so the decay has run for 1.1 of them: 100 - 11 =
    // 89. The tolerance takes up the rounding to whole frames.
    EXPECT_NEAR(m_Ultimate->Meter(), 89, 1.5f) << "ten points a second";
    // The meter fills again without having been used, so no second message follows. The 12 seconds
    // further down would take off 120 points, and the meter ends at 0, not below it.
    Kill();
    StepFor(2.5f);
    EXPECT_EQ(m_Filled, 1) << "once per charge";
    StepFor(12);
    EXPECT_FLOAT_EQ(m_Ultimate->Meter(), 0);
}

TEST_F(PlayerUltimateTest, ADoubleTapFiresAFullMeterUnlessTheIntentionIsHeld) {
    Kill();
    Kill();
    const Vector2 middle = engine::Screen::Size() * 0.5f;
    const Ref<PlayerCharacterIntention> intention = m_Hero->GetSceneObject()->GetComponent<PlayerCharacterIntention>();
    // 77 identifies this lock, and the same number has to release it below.
    intention->LockIntention(77, LockPriority::Menu);
    DoubleTap(middle);
    EXPECT_EQ(m_Used, 0);
    EXPECT_FLOAT_EQ(m_Ultimate->Meter(), 100) << "a refused ultimate leaves the meter full";
    // This is the share needed to fire, 80 of 100 points, and not how full the meter is, which
    // would be 1 here.
    EXPECT_EQ(m_Ultimate->GetAvailablePercent(), 0.8f);

    intention->UnlockIntention(77);
    engine::Input::InjectTap(middle);
    // 40 frames pass here against the 3 in DoubleTap, so the first tap has lapsed when the next
    // one comes.
    Step(40);
    engine::Input::InjectTap(middle);
    Step(3);
    EXPECT_EQ(m_Used, 0) << "two taps too far apart in time";

    DoubleTap(middle);
    EXPECT_EQ(m_Used, 1);
    EXPECT_FLOAT_EQ(m_Ultimate->Meter(), 0);
    EXPECT_EQ(m_Battle->Result()->UltimateUsedCount, 1);
}

TEST_F(PlayerUltimateTest, AKillOfTheHerosOwnSideAddsNothingAndAGoneHeroLeavesTheRooms) {
    // The unit killed is the hero herself and no enemy, so the meter gains nothing.
    BattleMessage::Route(BattleMessage::Type::OnUnitKilled, m_Hero);
    EXPECT_FLOAT_EQ(m_Ultimate->Meter(), 0);

    // As a revive does: the old hero goes, and a new one takes part in the rooms.
    const Ref<Rooms::RoomController> rooms = Director::GetOrCreate<Rooms::RoomController>();
    // The room controller already exists at this point, so the new hero's meter can join its list
    // when she enters play.
    const Ref<CombatUnit> second = m_Arena.SpawnHero({2, 0, 2});
    Step();
    const auto meter = second->GetSceneObject()->GetComponent<PlayerUltimateBehaviour>();
    EXPECT_THAT(rooms->Controllables(), testing::Contains(Ref<IRoomControllable>(meter)));
    // She is destroyed at once, so the list can be checked on the next line without stepping a
    // frame.
    second->DestroyImmediate();
    EXPECT_THAT(rooms->Controllables(), testing::Not(testing::Contains(Ref<IRoomControllable>(meter))));
    Director::Destroy<Rooms::RoomController>();
}

TEST_F(PlayerUltimateTest, TheBarFollowsTheMeterAndSaysWhenItIsReady) {
    // Bar and BarLag name the child objects that hold the images. Both images are of the Filled
    // type, so their fill amount decides how much of them is drawn.
    const Ref<engine::SceneObject> object = test::BuildObject(R"({
        rect: { size: [200, 20] }, UltimateBarUIObject: { Root: ".", Bar: "Fill", BarLag: "Lag", LagDuration: 0.5 },
        /Lag: { rect: { size: [200, 20] }, Image: { Type: "Filled" } },
        /Fill: { rect: { size: [200, 20] }, Image: { Type: "Filled" } },
      })");
    const Ref<UltimateBarUIObject> bar = object->GetComponent<UltimateBarUIObject>();
    bar->Setup(m_Hero);
    Step();
    const Ref<engine::Image> fill =
        object->GetTransform()->Find("Fill")->GetSceneObject()->GetComponent<engine::Image>();
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0);
    Kill();
    Step();
    // The fill is measured against the maximum, 60 of 100, while Available asks for the 80 points
    // to activate. One kill therefore shows a bar that isn't ready, and the second one makes it
    // ready.
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.6f);
    EXPECT_FALSE(bar->Available());
    Kill();
    Step();
    EXPECT_TRUE(bar->Available());
}

} // namespace
