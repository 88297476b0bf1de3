#include "rooms/traps/room_tracks.h"

#include "combat/stats/applied_stats.h"
#include "combat/units/health/health_behaviour.h"
#include "engine/reflect/register.h"
#include "rooms/traps/room_item_trap.h"
#include "rooms/traps/trap_triggers.h"
#include "support/content.h"

#include "combat/units/combat_unit.h"
#include "engine/scene/scene_object.h"
#include "rooms/bounds/room_bounds.h"
#include "rooms/traps/trap_effects.h"
#include "run/chapter_director.h"
#include "support/puzzle_room.h"
#include "support/trap_test.h"

namespace {

/// A lock track driven by the test as its node would.
class LockProbe : public RoomLockTrack {
public:
    using RoomLockTrack::OnEnd;
    using RoomLockTrack::OnStart;
};

/// A layout trap whose skin changes are the test's to make.
class TrapItemProbe : public Rooms::RoomItemTrap {
    QUOR_TYPE(TrapItemProbe);

public:
    using RoomItemTrap::OnSkinChanged;
};

/// A switch that the test flips.
class TestSwitch : public Rooms::RoomItem, public Rooms::IRoomItemSwitch {
    QUOR_TYPE(TestSwitch);

public:
    bool SwitchedOn() const override { return On; }
    const Ref<engine::Transform>& SwitchTransform() const override { return GetTransform(); }
    bool On = false;
};

class RoomTrapTest : public test::PuzzleRoomTest {
protected:
    Ref<TrapItemProbe> PlaceTrapItem(int32_t id, const std::string& trapID,
                                     const Ref<RoomItemTrapDataRef>& entry = New<RoomItemTrapDataRef>(),
                                     const Ref<TrapTriggerSwitch>& switchTrigger = nullptr) {
        const auto object = engine::SceneObject::Create("Spikes");
        object->SetActive(false);
        const Ref<TrapItemProbe> item = object->AddComponent<TrapItemProbe>();
        test::SetField(*item, "m_TrapID", trapID);
        test::SetField(*item, "m_TrapTriggerSwitch", switchTrigger);
        const Ref<Trap> trap = object->AddComponent<Trap>();
        trap->SetTemplates(New<test::ScriptedTrigger>(), New<test::CountingEffect>());
        object->SetActive(true);
        PlaceExisting(item, id, entry);
        return item;
    }
};

TEST_F(RoomTrapTest, ALayoutTrapTakesItsTableRowOnceWhateverTheSkinChanges) {
    const Ref<TrapItemProbe> item = PlaceTrapItem(900, "SpikeTrap");
    item->OnSkinChanged();
    const Ref<Trap> trap = item->GetTrap();
    ASSERT_TRUE(trap->IsInitialized());
    EXPECT_NEAR(trap->Stats()->GetFloat(CoreUnitStat::Damage), 15 * (1 + m_Director->CurrentRoomDMGMod()), 1e-4f);
    const Ref<SOTrapEffect> effect = trap->Effect();
    const Ref<AppliedStats> stats = trap->Stats();
    item->OnSkinChanged();
    EXPECT_EQ(trap->Effect(), effect) << "no second copy";
    EXPECT_EQ(trap->Stats(), stats);
    EXPECT_EQ(Cast<test::CountingEffect>(effect)->Initialized, 1);
}

TEST_F(RoomTrapTest, TheStarterSpikesRiseUnderTheHeroAndStingHerWithTheirTableDamage) {
    const auto object = test::InstantiateStarter("RoomItem_SpikeTrap");
    object->GetTransform()->SetPosition({2, 0, 0});
    const Ref<Rooms::RoomItemTrap> item = object->GetComponent<Rooms::RoomItemTrap>();
    PlaceExisting(item, 902, New<RoomItemTrapDataRef>());
    item->ChangeSkin(m_Director->Skin());
    StartRoom();
    const Ref<engine::SceneObject> spikes = object->GetTransform()->Find("Spikes")->GetSceneObject();
    const float health = Hero()->GetHealth()->GetCurrentHealth();
    MoveHero(-2, 0);
    StepFor(0.5f);
    EXPECT_FALSE(spikes->ActiveSelf());
    EXPECT_EQ(Hero()->GetHealth()->GetCurrentHealth(), health);
    MoveHero(2, 0);
    StepFor(0.2f);
    EXPECT_TRUE(spikes->ActiveSelf());
    EXPECT_NEAR(Hero()->GetHealth()->GetCurrentHealth(), health - 15, 1e-3f);
}

TEST_F(RoomTrapTest, ASwitchedLayoutTrapFollowsItsSwitchesFromItsDefaultState) {
    const Ref<TestSwitch> lever = Place<TestSwitch>(910, {3, 0, 0});
    const Ref<RoomItemTrapDataRef> entry = New<RoomItemTrapDataRef>();
    entry->m_DefaultTriggerState = true;
    entry->EditorSetTriggers({910});
    const Ref<TrapItemProbe> item = PlaceTrapItem(911, "SpikeTrap", entry, New<TrapTriggerSwitch>());
    item->OnSkinChanged();
    const auto trigger = Cast<TrapTriggerSwitch>(item->GetTrap()->Trigger());
    ASSERT_TRUE(trigger) << "the item's switches drive the trap";
    Ref<CombatUnit> by;
    EXPECT_TRUE(trigger->TryTrigger(by)) << "on by default until every switch is on";
    lever->On = true;
    EXPECT_FALSE(trigger->TryTrigger(by));
}

TEST_F(RoomTrapTest, ALayoutTrapWithoutATableRowRunsWithNoStats) {
    const Ref<TrapItemProbe> item = PlaceTrapItem(901, "NoSuchTrap");
    item->OnSkinChanged();
    EXPECT_THAT(TakeErrors(),
                testing::ElementsAre(testing::HasSubstr(" Trap.InitializeFromRoom() Cannot find stats for trap ")));
    EXPECT_EQ(item->GetTrap()->Stats()->GetFloat(CoreUnitStat::Damage), 0);
    EXPECT_TRUE(item->GetTrap()->Effect());
}

TEST_F(RoomTrapTest, TheRollingWallAdvancesFromTheEntranceButNeverPastTheHero) {
    StartRoom();
    const Ref<RoomBounds> bounds = m_Director->Bounds();
    const float back = -bounds->HalfLength();
    MoveHero(0, back + 4);
    const Ref<test::ScriptedTrigger> trigger = New<test::ScriptedTrigger>();
    trigger->On = true;
    const Ref<TrapEffectExtendingHitbox> wall = New<TrapEffectExtendingHitbox>();
    wall->SetHit(New<SOHit>(), 2);
    const auto object = engine::SceneObject::Create("Wall");
    object->SetActive(false);
    const Ref<Trap> trap = object->AddComponent<Trap>();
    trap->SetTemplates(trigger, wall);
    object->SetActive(true);
    trap->Initialize();
    const auto running = Cast<TrapEffectExtendingHitbox>(trap->Effect());
    EXPECT_FALSE(running->Collider()->ActiveSelf()) << "hidden until it rolls";
    StepFor(1);
    EXPECT_NEAR(running->Length(), 2, 0.1f) << "two tiles a second";
    StepFor(3);
    EXPECT_NEAR(running->Length(), 4, 0.05f) << "stopped at the hero";
    EXPECT_TRUE(running->Collider()->ActiveSelf());
    EXPECT_NEAR(running->Collider()->GetTransform()->Position().z, back + 4, 0.05f);
    MoveHero(0, back + 6);
    StepFor(2);
    EXPECT_NEAR(running->Length(), 6, 0.05f) << "and rolls on when the hero does";
    MoveHero(0, back + 1);
    StepFor(1);
    EXPECT_NEAR(running->Length(), 6, 0.05f) << "never back";
    Destroy(object);
    Step();
}

TEST_F(RoomTrapTest, TheForgesPylonAndRollerGoWhenTheRoomIsClearedAndHurtNobodyOnTheWayOut) {
    std::vector<Ref<engine::SceneObject>> traps;
    int32_t id = 910;
    for (const char* name : {"RoomItem_Tesla", "RoomItem_RollingWall"}) {
        const auto object = test::InstantiateStarter(name);
        object->GetTransform()->SetPosition({3, 0, 0});
        const Ref<Rooms::RoomItemTrap> item = object->GetComponent<Rooms::RoomItemTrap>();
        PlaceExisting(item, id++, New<RoomItemTrapDataRef>());
        item->ChangeSkin(m_Director->Skin());
        traps.push_back(object);
    }
    StartRoom();
    MoveHero(0, 2);
    const auto health = [this] { return Hero()->GetHealth()->GetCurrentHealth(); };
    const float before = health();
    StepFor(12);
    ASSERT_LT(health(), before) << "the pylon and the roller hurt the hero while the room is under way";
    for (const auto& trap : traps) ASSERT_TRUE(trap);

    m_Director->ChangeRoomState(RoomStates::Complete);
    m_Director->ChangeRoomState(RoomStates::Post);
    Step();
    for (const auto& trap : traps) EXPECT_FALSE(trap) << "a trap of the forge outlives its room";
    StepFor(1); // a bolt thrown just before the clear may still land
    const float cleared = health();
    StepFor(8);
    EXPECT_EQ(health(), cleared) << "a trap hits the hero on her way out";
    TakeWarnings();
}

TEST_F(RoomTrapTest, ALockTrackHoldsTheRoomInActiveUntilItEnds) {
    RoomStateCondition isActive;
    EXPECT_FALSE(isActive.Evaluate(nullptr)) << "Pre";
    StartRoom();
    EXPECT_TRUE(isActive.Evaluate(nullptr));
    EXPECT_EQ(isActive.ToString(), "RoomState(Active)");
    LockProbe lock;
    lock.OnStart();
    EXPECT_TRUE(m_Director->HasCompletionLock(lock));
    lock.OnEnd();
    EXPECT_FALSE(m_Director->HasCompletionLock(lock));
}

} // namespace

QUOR_REGISTER(TrapItemProbe) {}
QUOR_REGISTER(TestSwitch) {}
