/*
 * Gives upgrades to a hero in the combat arena and checks what they do to her stats, processes,
 * health, variables and loot. Most tests build an upgrade from a line of text, initialise a copy
 * on the hero, and then drive it with battle messages, hits or frames. Copies kept in m_Upgrades
 * are terminated by TearDown, so a test that terminates one earlier must also take it off that
 * list.
 */
#include <gmock/gmock.h>

#include "app/states/game_state_manager.h"
#include "combat/abilities/ability_collection_behaviour.h"
#include "combat/abilities/upgrades/event_upgrades.h"
#include "combat/abilities/upgrades/on_hit_upgrades.h"
#include "combat/abilities/upgrades/stat_upgrades.h"
#include "combat/abilities/upgrades/unit_upgrades.h"
#include "combat/processes/process_kinds.h"
#include "combat/processes/processor.h"
#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/hits/so_hit.h"
#include "engine/reflect/value.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "items/inventory_transaction.h"
#include "items/keys/currency_data.h"
#include "items/keys/item_source_data.h"
#include "items/rewards/bonus_reward_list_item.h"
#include "run/account_battle.h"
#include "run/battle_message.h"
#include "run/loot/loot_controller.h"
#include "run/loot/loot_manager.h"
#include "support/account_test.h"
#include "support/combat_arena.h"
#include "support/content.h"
#include "support/tables.h"

namespace {

using test::CombatArena;

class UpgradeKindsTest : public test::CombatArenaTest {
protected:
    void SetUp() override {
        m_Hero = m_Arena.SpawnHero();
        Step();
    }
    void TearDown() override {
        // Runs before the arena's own TearDown, so the upgrades let go of the hero while the arena
        // still stands.
        for (const Ref<SOAbilityUpgrade>& upgrade : m_Upgrades) upgrade->Terminate();
        test::CombatArenaTest::TearDown();
    }

    /// A copy of the upgrade made from content, given to the hero as the ability collection gives it.
    template <class T>
    Ref<T> Give(std::string_view fields, bool resumedRun = false) {
        // The type's name becomes the key of the text, as in "{ SOAbilityLootModCurrency: { ... }
        // }", so T alone decides which upgrade is built.
        const auto asset = test::BuildAsset(Concat("{ ", TypeOf<T>().Name(), ": { ", fields, " } }"), "Upgrade");
        // The hero gets an instance and not the asset, so whatever the upgrade changes in itself
        // stays out of the asset.
        const Ref<T> copy = Cast<T>(engine::Instantiate(Cast<SOAbilityUpgrade>(asset)));
        copy->Initialize(*m_Hero, "Ability", resumedRun);
        m_Upgrades.push_back(copy);
        return copy;
    }
    // Sends the message that a room's change of state would send; no real room is needed. The
    // index matters, because room 0 is treated apart.
    static void Room(RoomStates state, int index) {
        BattleMessage::Route(BattleMessage::Type::RoomStateChanged,
                             BattleMessage::RoomStateChangedData{.State = state, .Index = index, .ID = "Room"});
    }
    // A room without a blow is simply Active followed by Complete with nothing between them.
    static void CleanRoom(int index) {
        Room(RoomStates::Active, index);
        Room(RoomStates::Complete, index);
    }
    // The arena's hero has 10 without upgrades, so each stack of a ModValue of 1 shows as one
    // point more.
    float Damage() const { return m_Hero->Stats()->GetFloat(CoreUnitStat::Damage); }

    Ref<CombatUnit> m_Hero;
    std::vector<Ref<SOAbilityUpgrade>> m_Upgrades;
};

TEST_F(UpgradeKindsTest, CleanRoomsStackUpToTheLimitButNeverTheFirstRoomOrARoomWithABlow) {
    const auto stacks = Give<SOAbilityModifyStatIfNoDamage>(R"(ModValue: 1, ModType: "Add", StatToModify: "Damage")");
    CleanRoom(0);
    EXPECT_EQ(stacks->StackCount(), 0) << "nothing in the first room";
    CleanRoom(1);
    EXPECT_EQ(stacks->StackCount(), 1);
    EXPECT_FLOAT_EQ(Damage(), 11);

    Room(RoomStates::Active, 2);
    // The hero hits herself between the two room messages. A negative amount is damage and a
    // positive one is healing, which is the difference between this room and the next.
    CombatArena::Hit(*m_Hero, *m_Hero, CombatArena::MakeHit("Scratch", {CombatArena::MakeEffect("Scratch", -1)}));
    Room(RoomStates::Complete, 2);
    EXPECT_EQ(stacks->StackCount(), 1) << "a blow in the room earns nothing, and takes nothing";

    Room(RoomStates::Active, 3);
    CombatArena::Hit(*m_Hero, *m_Hero, CombatArena::MakeHit("Mend", {CombatArena::MakeEffect("Mend", 5)}));
    Room(RoomStates::Complete, 3);
    EXPECT_EQ(stacks->StackCount(), 2) << "healing is no damage";

    // Rooms 4 to 29 are 26 more clean rooms. From 2 stacks that would make 28, but the count stops
    // at 16, and the damage at 10 + 16 = 26.
    for (int room = 4; room < 30; ++room) CleanRoom(room);
    EXPECT_EQ(stacks->StackCount(), 16);
    EXPECT_FLOAT_EQ(Damage(), 26);
}

TEST_F(UpgradeKindsTest, TheCopyOfAResumedRunTakesUpTheStacksOfTheRun) {
    test::CreateAccount();
    // The run alone, without the sandbox's scenes.
    AccountBattle::StartSandbox();
    // The account wears no weapon: the run takes the default one, and says so.
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("doesn't have a weapon equipped")));
    GameStateManager::RequestState(GameState::None);
    constexpr std::string_view Fields = R"(ModValue: 1, ModType: "Add", StatToModify: "Damage")";
    const auto stacks = Give<SOAbilityModifyStatIfNoDamage>(Fields);
    for (int room = 1; room < 4; ++room) CleanRoom(room);
    ASSERT_EQ(stacks->StackCount(), 3);

    // The resumed run's hero is a new unit, whose new copy of the upgrade finds the run's stacks.
    stacks->Terminate();
    // The copy has just been terminated, so it leaves the list before TearDown would terminate it
    // again.
    std::erase(m_Upgrades, stacks);
    // Replaces m_Hero, so that Give and Damage now work on the new unit. Her damage of 10 shows
    // that the three stacks did not come along with the unit.
    m_Hero = m_Arena.SpawnHero({2, 0, 0});
    Step();
    ASSERT_FLOAT_EQ(Damage(), 10);
    // The flag is what makes the new copy take up the run's stacks: 10 + 3 = 13 at once, before
    // any room is completed.
    const auto resumed = Give<SOAbilityModifyStatIfNoDamage>(Fields, true);
    EXPECT_EQ(resumed->StackCount(), 3);
    EXPECT_FLOAT_EQ(Damage(), 13);
    CleanRoom(4);
    EXPECT_EQ(resumed->StackCount(), 4) << "and goes on from them";
}

TEST_F(UpgradeKindsTest, APeriodicProcessPushesOnTheFirstFrameThenAPeriodAfterEachClone) {
    const auto periodic =
        Give<SOAbilityPeriodicProcess>(R"(Period: 10, Process: { ModifyArmourPassive: { Duration: 3 } })");
    // Tells whether the pushed process is on the hero at this moment. The found process itself is
    // not used.
    const auto pushes = [this] {
        Ref<ModifyArmourPassive> clone;
        return m_Hero->Processor()->TryGetProcess(clone, true);
    };
    // Give only initialises the upgrade and does not put it in the hero's ability collection, so
    // the test calls Update by hand before each frame that counts.
    periodic->Update();
    Step();
    EXPECT_TRUE(pushes());
    // Outlasts the process's Duration of 3, so the clone has gone.
    StepFor(3.1f);
    EXPECT_FALSE(pushes());
    // With the 0.1 seconds left from before, this is about 9.6 seconds after the clone's end,
    // still short of the Period of 10. Counted from the push it would be about 12.6 seconds, and a
    // new clone would already be there.
    for (float t = 0; t < 9.5f; t += EngineTest::FrameSeconds) {
        periodic->Update();
        Step();
    }
    EXPECT_FALSE(pushes()) << "the period counts from the end of the clone";
    // Sixty more frames carry the wait past the full period, and the second push comes.
    for (int i = 0; i < 60; ++i) {
        periodic->Update();
        Step();
    }
    EXPECT_TRUE(pushes());
}

TEST_F(UpgradeKindsTest, RewardScalingRoundsHalvesToEven) {
    struct Case {
        float Scale;
        int Coins;
        int Expected;
    };
    // The scaled total is rounded, not the bonus alone. For 3 coins at 0.5 the total is 4.5, which
    // goes to the even 4; for 5 coins it is 7.5, which goes to the even 8. Rounding the bonus
    // first would give 3 + 2 = 5 and 5 + 2 = 7. For 12 coins at 0.2, 14.4 is no half and simply
    // becomes 14.
    for (const Case& c : {Case{0.2f, 25, 30}, Case{0.2f, 12, 14}, Case{0.5f, 3, 4}, Case{0.5f, 5, 8}}) {
        const auto bonus = Give<SOAbilityLootModCurrency>(Concat(R"(ItemID: "Cur_Soft", ModifierValue: )", c.Scale));
        const Ref<BattleMessage::PostProcessBattleRewardData> rewards =
            New<BattleMessage::PostProcessBattleRewardData>();
        rewards->Rewards.Increase("Cur_Soft", c.Coins);
        // The upgrade changes the rewards object that the message carries, so the result is read
        // from that same object right after the call.
        BattleMessage::Route(BattleMessage::Type::PostProccessBattleRewards, rewards);
        EXPECT_EQ(rewards->Rewards.Quantity("Cur_Soft"), c.Expected) << c.Scale << " on " << c.Coins;
        // Ended within the pass, since a bonus that went on listening would scale the next case's
        // coins as well. The pop keeps TearDown from terminating it a second time.
        bonus->Terminate();
        m_Upgrades.pop_back();
    }
}

TEST_F(UpgradeKindsTest, ARewardCardAddsTheSumOfTheHerosBonusesForItsItemAlone) {
    test::LoadStarterTables();
    const auto collection = m_Hero->GetSceneObject()->GetComponent<AbilityCollectionBehaviour>();
    ASSERT_TRUE(collection);
    for (const char* fields : {R"(ItemID: "Cur_Soft", ModifierValue: 0.1)", R"(ItemID: "Cur_Soft", ModifierValue: 0.2)",
                               R"(ItemID: "Cur_Hard", ModifierValue: 0.5)"}) {
        // Goes through the hero's collection and not through Give, because the card is never
        // handed an upgrade and has to find the bonuses on the hero.
        collection->AddUpgrade(Cast<SOAbilityUpgrade>(test::BuildAsset(
                                   Concat("{ SOAbilityLootModCurrency: { ", fields, " } }"), "Upgrade")),
                               "Bonus", false);
    }
    const auto card = engine::SceneObject::Create("Card")->AddComponent<BonusRewardListItem>();
    card->Setup(CurrencyData::Soft(), 40, {});
    // Compared with a tolerance because 0.1 and 0.2 are added as floats. The amount is then 40 *
    // 0.3 = 12.
    EXPECT_NEAR(card->GetBonus(), 0.3f, 1e-6f) << "0.1 and 0.2 of the coins; the gems' bonus is not theirs";
    EXPECT_EQ(card->GetBonusAmountAdded(card->GetBonus()), 12);

    const auto other = engine::SceneObject::Create("Other")->AddComponent<BonusRewardListItem>();
    other->Setup(CurrencyData::XP(), 40, {});
    // An item that no bonus names gives -1 and not 0, so a caller must check for it before using
    // the value as a share.
    EXPECT_EQ(other->GetBonus(), -1) << "no bonus names it";
}

TEST_F(UpgradeKindsTest, AHitOnGainIsSkippedWhenTheRunIsResumed) {
    const float full = m_Hero->GetHealth()->GetCurrentHealth();
    const Ref<SOHit> hit = CombatArena::MakeHit("Toll", {CombatArena::MakeEffect("Toll", -20)});
    // Both ways of gaining the upgrade run on the same hero without a reset. If the resumed one
    // hit too, she would lose 40 and not 20.
    for (const bool resumed : {true, false}) {
        const Ref<SOAbilityApplyHit> upgrade = New<SOAbilityApplyHit>();
        upgrade->SetName("Toll");
        // The hit is an object made in the test, so it is put into the field through the type's
        // reflection data instead of through text.
        upgrade->GetType().FindField("m_HitData")->Of(engine::Value::Of(*upgrade)).As<Ref<SOHit>>() = hit;
        upgrade->Initialize(*m_Hero, "Ability", resumed);
    }
    EXPECT_FLOAT_EQ(m_Hero->GetHealth()->GetCurrentHealth(), full - 20) << "only the fresh gain hits";
    EXPECT_EQ(SOAbilityReviveConsumable::TryRevive(), SOAbilityReviveConsumable::State::None)
        << "a hero without the consumable";
}

} // namespace

TEST_F(UpgradeKindsTest, TwoMineUpgradesShareOneLayerThatLaysTheirMinesHalfATurnApart) {
    const auto trap = engine::SceneObject::Create("Trap");
    // The trap serves as a template for the mines, so it is itself kept inactive in the scene.
    trap->SetActive(false);
    const char* fields =
        R"(MinesPassive: { MinesPassive: { AllowedByDefault: true, StationaryDuration: 0.5, MultiMineOffsetDist: 1 } })";
    for (int i = 0; i < 2; ++i) {
        const auto mine = Give<SOAbilityProximityMine>(fields);
        // Set after Give has initialised the upgrade. That is early enough, because the mines are
        // laid only later, while the frames are stepped below.
        test::SetField(*mine, "m_TrapPrefab", trap);
    }
    std::vector<Ref<MinesPassive>> layers;
    m_Hero->Processor()->GetProcesses(layers, false);
    // Two upgrades were given, yet the hero carries one process; the second upgrade joins the
    // first one's layer.
    ASSERT_EQ(layers.size(), 1u);
    Room(RoomStates::Active, 1);
    // The hero stands still a little longer than the StationaryDuration of 0.5, which lets the
    // layer put down its first cluster.
    StepFor(0.6f);
    ASSERT_FALSE(layers[0]->MineInstances().empty());
    const auto& cluster = layers[0]->MineInstances()[0];
    // One cluster holds a mine for each of the two upgrades.
    ASSERT_EQ(cluster.size(), 2u);
    const Vector3 at = m_Hero->GetRootPosition();
    const Vector3 a = cluster[0]->GetTransform()->Position() - at;
    const Vector3 b = cluster[1]->GetTransform()->Position() - at;
    // The first mine lies at the MultiMineOffsetDist of 1 from the hero. With both offsets of
    // length 1 the dot product is the cosine of the angle between them, so -1 means opposite
    // sides.
    EXPECT_NEAR(engine::Magnitude(a), 1, 1e-3f);
    EXPECT_NEAR(engine::Dot(a, b), -1, 1e-3f) << "180 degrees apart";
}

TEST_F(UpgradeKindsTest, AnActVariableUpgradeMovesTheUnitsVariable) {
    const auto named = Cast<SOActVar>(test::BuildAsset("{ SOActVar: {} }", "AV_Charges"));
    const auto asset = test::BuildAsset(R"({ SOAbilityActVar: { Operator: "Subtract", Value: 3 } })", "Upgrade");
    const auto upgrade = Cast<SOAbilityActVar>(engine::Instantiate(Cast<SOAbilityUpgrade>(asset)));
    // The variable is an asset of its own, so it is set on the copy by hand. This must come before
    // Initialize, which applies the change to the hero.
    test::SetField(*upgrade, "m_Var", named);
    upgrade->Initialize(*m_Hero, "Ability", false);
    m_Upgrades.push_back(upgrade);
    // The hero had no such variable; it counts from 0, and 0 - 3 = -3. The value lives on her
    // scene object and is looked up by the asset.
    EXPECT_EQ(ActVarBehaviour::Get(*m_Hero->GetSceneObject())->GetVarValue(named), -3);
}

TEST_F(UpgradeKindsTest, AKillOfTheRightKindAddsABonusShareOfTheMobsCurrency) {
    const auto brute = m_Arena.SpawnMob("Brute", {4, 0, 1});
    Step();
    // The item sources, which the arena's own tables lack.
    test::LoadAccountTables();
    const auto loot = Director::GetOrCreate<LootManager>();
    // The loot is stored under the mob's ID before the blow, so that its death finds 30 coins to
    // take a share of.
    loot->Controller()->AddLootForUnit(brute->GetID(),
                                       New<InventoryTransaction>(InventoryTransaction::DeltaType::Add,
                                                                 ItemSourceData::BonusLootAbility(), "Cur_Soft", 30));
    const auto fire = Cast<SOHitProperty>(test::BuildAsset("{ SOHitProperty: {} }", "Fire"));
    const auto asset =
        Cast<SOOnHitAbilityLoot>(test::BuildAsset(R"({ SOOnHitAbilityLoot: { LootCurrencyID: "Cur_Soft" } })", "Up"));
    SOHitProperties properties;
    properties.Add(fire);
    // The upgrade answers only to hits with this property, and the blow below is given the same
    // one.
    test::SetField(*asset, "m_Properties", properties);
    const auto upgrade = Cast<SOOnHitAbilityLoot>(engine::Instantiate(Cast<SOAbilityUpgrade>(asset)));
    upgrade->Initialize(*m_Hero, "Ability", false);
    m_Upgrades.push_back(upgrade);
    std::vector<int> bonuses;
    // Kept in a variable so that the same listener can be taken off again. It writes to a local
    // list and must not outlive this test.
    const auto listen = [&bonuses](const BattleMessage::LootTransactionData& data) {
        bonuses.push_back(data.Transaction->Delta.Quantity("Cur_Soft"));
    };
    BattleMessage::RegisterAction(BattleMessage::Type::LootTransaction, listen);

    // The blow has to kill, since the bonus is a share of the dead mob's loot.
    const auto blow = CombatArena::MakeHit("Blaze", {CombatArena::MakeEffect("Blaze", -1000)});
    blow->EditProperties().Add(fire);
    CombatArena::Hit(*m_Hero, *brute, blow);
    Step(3);
    BattleMessage::DeregisterAction(BattleMessage::Type::LootTransaction, listen);
    // A share of 5 % is 1.5 coins, which becomes 2. The list must hold exactly this one entry, so
    // the bonus may not be paid twice.
    EXPECT_THAT(bonuses, testing::ElementsAre(2)) << "5 % of 30, rounded up";
}
