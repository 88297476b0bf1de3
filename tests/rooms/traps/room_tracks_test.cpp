/*
 * Runs traps inside a puzzle room and checks how they take their stats, follow switches, hurt the
 * hero and go away when the room is cleared. Traps that belong to a layout item are placed in the
 * room first, and a change of skin then sets them up from their table row. A parameterised suite
 * takes the starter templates from arming, through the clear, to the end of their shrinking. The
 * last test covers the track that holds the room's completion lock from its start to its end.
 */
#include "rooms/traps/room_tracks.h"

#include "combat/stats/applied_stats.h"
#include "combat/units/health/health_behaviour.h"
#include "engine/reflect/register.h"
#include "rooms/traps/destroy_on_room_end_behaviour.h"
#include "rooms/traps/room_item_trap.h"
#include "rooms/traps/trap_triggers.h"
#include "support/content.h"

#include "combat/units/combat_unit.h"
#include "engine/scene/scene_object.h"
#include "rooms/bounds/room_bounds.h"
#include "rooms/room_controller.h"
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
    // Puts the item and its trap on one object and places it under the id; callers then set the
    // trap up through OnSkinChanged. Ids are also what EditorSetTriggers names, as 910 for the
    // lever below.
    Ref<TrapItemProbe> PlaceTrapItem(int32_t id, const std::string& trapID,
                                     const Ref<RoomItemTrapDataRef>& entry = New<RoomItemTrapDataRef>(),
                                     const Ref<TrapTriggerSwitch>& switchTrigger = nullptr) {
        const auto object = engine::SceneObject::Create("Spikes");
        // Kept inactive until the fields and templates are set, so that the components wake with
        // their trap id, switch trigger and effect in place.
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
    // The row's damage is 15 before the room's modifier: a modifier of 0.2 would give 15 * 1.2 =
    // 18.
    EXPECT_NEAR(trap->Stats()->GetFloat(CoreUnitStat::Damage), 15 * (1 + m_Director->CurrentRoomDMGMod()), 1e-4f);
    const Ref<SOTrapEffect> effect = trap->Effect();
    const Ref<AppliedStats> stats = trap->Stats();
    item->OnSkinChanged();
    EXPECT_EQ(trap->Effect(), effect) << "no second copy";
    EXPECT_EQ(trap->Stats(), stats);
    // The counter catches a second initialisation of the same effect, which the comparison of
    // references above would let through.
    EXPECT_EQ(Cast<test::CountingEffect>(effect)->Initialized, 1);
}

TEST_F(RoomTrapTest, TheStarterSpikesRiseUnderTheHeroAndStingHerWithTheirTableDamage) {
    const auto object = test::InstantiateStarter("RoomItem_SpikeTrap");
    // The hero at x = -2 stands 4 units off and must leave the spikes hidden; moving to x = 2 puts
    // her right on them.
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
    // Exactly one sting of 15 fits in the 0.2 s; a second one would leave health - 30 and fail
    // here.
    EXPECT_NEAR(Hero()->GetHealth()->GetCurrentHealth(), health - 15, 1e-3f);
}

TEST_F(RoomTrapTest, ASwitchedLayoutTrapFollowsItsSwitchesFromItsDefaultState) {
    const Ref<TestSwitch> lever = Place<TestSwitch>(910, {3, 0, 0});
    const Ref<RoomItemTrapDataRef> entry = New<RoomItemTrapDataRef>();
    // With a default of true the trap is triggered while the lever is off, and turning on its one
    // switch flips that to false.
    entry->m_DefaultTriggerState = true;
    entry->EditorSetTriggers({910});
    // The switch trigger goes in through the item's field, while the trap's own template is a
    // ScriptedTrigger, so the cast below shows that the item's trigger has taken its place.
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
    // The entrance lies at the negative end of z, and the wall's length is measured from there.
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
    // Four seconds at 2 units a second would give a length of 8, but the hero at back + 4 holds it
    // at 4.
    StepFor(3);
    EXPECT_NEAR(running->Length(), 4, 0.05f) << "stopped at the hero";
    EXPECT_TRUE(running->Collider()->ActiveSelf());
    EXPECT_NEAR(running->Collider()->GetTransform()->Position().z, back + 4, 0.05f);
    MoveHero(0, back + 6);
    StepFor(2);
    EXPECT_NEAR(running->Length(), 6, 0.05f) << "and rolls on when the hero does";
    // She now stands 5 units behind the front; the length must hold at 6 instead of shrinking to
    // 1.
    MoveHero(0, back + 1);
    StepFor(1);
    EXPECT_NEAR(running->Length(), 6, 0.05f) << "never back";
    Destroy(object);
    Step();
}

/// A trap of the chapters' rooms, where the hero stands so that it hurts her, and how long it takes to.
struct ClearedTrap {
    // Name of the starter template. Its part after RoomItem_ also becomes the name of the test
    // case, so no two rows may share a template.
    const char* Template;
    /// From the trap, which stands at (3, 0, 0) facing the exit; for the roller, from the entrance.
    Vector3 Hero;
    /// Seconds in which it hurts her while the room is under way; 0 for one that she only sets off.
    float Arming;
    /// A child that is hidden once the trap stops, or none.
    const char* WoundDown;
    // Wires the trap to the lever placed as 980, with a default state of on. The lever is never
    // flipped, so such a trap stops because of the clear and not because of its switch.
    bool HeldByLever = false;
};

class ClearedTrapTest : public RoomTrapTest, public testing::WithParamInterface<ClearedTrap> {};

TEST_P(ClearedTrapTest, ItStopsAndShrinksAwayWhenItsRoomIsClearedAndHurtsNobodyOnTheWayOut) {
    const ClearedTrap& row = GetParam();
    // The room stays in Post, as it does until the hero walks out, rather than going on to the next room at once.
    Director::GetOrCreate<Rooms::RoomController>()->DeregisterControllable(m_Room);
    const Ref<TestSwitch> lever = Place<TestSwitch>(980, {-4, 0, -4});
    const auto object = test::InstantiateStarter(row.Template);
    object->GetTransform()->SetPosition({3, 0, 0});
    const Ref<Rooms::RoomItemTrap> item = object->GetComponent<Rooms::RoomItemTrap>();
    const Ref<RoomItemTrapDataRef> entry = New<RoomItemTrapDataRef>();
    if (row.HeldByLever) {
        entry->m_DefaultTriggerState = true;
        entry->EditorSetTriggers({980});
    }
    PlaceExisting(item, 981, entry);
    item->ChangeSkin(m_Director->Skin());
    const Ref<Trap> trap = item->GetTrap();
    StartRoom();
    // The rolling wall starts at the entrance, so its stand is taken from there: {0, 0, 1} means
    // one unit into the room. Other rows add the offset to the trap's place, so the turret's {0,
    // 0, 3} becomes (3, 0, 3).
    const bool fromEntrance = std::string_view(row.Template) == "RoomItem_RollingWall";
    const Vector3 stand = fromEntrance ? Vector3{row.Hero.x, 0, -m_Director->Bounds()->HalfLength() + row.Hero.z}
                                       : Vector3{3, 0, 0} + row.Hero;
    MoveHero(stand.x, stand.z);
    const Ref<HealthBehaviour> health = Hero()->GetHealth();
    const float before = health->GetCurrentHealth();
    // A trap that never fired would pass the later checks for nothing, so one that hurts must do
    // so within Arming seconds. With an Arming of 0 no damage is expected, and being triggered
    // after half a second is the proof instead.
    if (row.Arming > 0) {
        ASSERT_TRUE(StepUntil([&] { return health->GetCurrentHealth() < before; }, row.Arming))
            << "it hurts the hero while the room is under way";
    } else {
        StepFor(0.5f);
        ASSERT_TRUE(trap->Triggered()) << "the hero has set it off";
    }
    // Health that has already run out could not show a later hit.
    ASSERT_FALSE(health->IsDead());

    m_Director->ChangeRoomState(RoomStates::Complete);
    ASSERT_EQ(m_Director->RoomState(), RoomStates::Post);
    EXPECT_TRUE(trap->IsDisarmed());
    if (row.WoundDown) EXPECT_FALSE(object->GetTransform()->Find(row.WoundDown)->GetSceneObject()->ActiveSelf());
    const Vector3 scale = object->GetTransform()->LocalScale();
    // Halfway through the shrink the scale must lie strictly between 0 and its size at the clear.
    // The full length added below brings the total to one and a half, past the end, when the
    // reference to the destroyed object tests false.
    StepFor(DestroyOnRoomEndBehaviour::TRAP_SHRINK_SECONDS / 2);
    ASSERT_TRUE(object) << "it is seen to go";
    EXPECT_LT(object->GetTransform()->LocalScale().x, scale.x);
    EXPECT_GT(object->GetTransform()->LocalScale().x, 0);
    StepFor(DestroyOnRoomEndBehaviour::TRAP_SHRINK_SECONDS);
    EXPECT_FALSE(object) << "it outlives its room";
    StepFor(1); // a shot fired just before the clear may still land
    // Read after a second of grace, so that a shot already in flight at the clear does not count;
    // the six seconds after it must pass without a change.
    const float cleared = health->GetCurrentHealth();
    StepFor(6);
    EXPECT_EQ(health->GetCurrentHealth(), cleared) << "something hits the hero on her way out";
    EXPECT_FALSE(lever->On);
    TakeWarnings();
}

INSTANTIATE_TEST_SUITE_P(
    ChapterTraps, ClearedTrapTest,
    testing::Values(ClearedTrap{"RoomItem_SpikeTrap", {0, 0, 0}, 1, "Spikes"},
                    ClearedTrap{"RoomItem_SpikeAnyFoot", {0, 0, 0}, 1, "Spikes"},
                    // Up until the lever is thrown, which the hero has not done.
                    ClearedTrap{"RoomItem_SpikeGate", {0, 0, 0}, 1, "Spikes", true},
                    ClearedTrap{"RoomItem_EmberTrap", {0, 0, 0}, 10, "Spikes"},
                    ClearedTrap{"RoomItem_Turret", {0, 0, 3}, 5, nullptr},
                    ClearedTrap{"RoomItem_LaneTurret", {0, 0, 3}, 4, nullptr},
                    ClearedTrap{"RoomItem_Mortar", {-2, 0, 2}, 9, nullptr},
                    ClearedTrap{"RoomItem_Sentry", {0, 0, 2.5f}, 5, nullptr},
                    ClearedTrap{"RoomItem_Saw", {0, 0, 2}, 5, nullptr},
                    ClearedTrap{"RoomItem_Piston", {0, 0, 0}, 5, nullptr},
                    ClearedTrap{"RoomItem_PistonLate", {0, 0, 0}, 6, nullptr},
                    // It lights while she is near and hurts nobody.
                    ClearedTrap{"RoomItem_PistonWarning", {0, 0, 0}, 0, "Glow"},
                    ClearedTrap{"RoomItem_SteamVent", {0, 0, 0}, 2, nullptr},
                    ClearedTrap{"RoomItem_Tesla", {-2, 0, 2}, 8, nullptr},
                    ClearedTrap{"RoomItem_RollingWall", {0, 0, 1}, 12, nullptr},
                    ClearedTrap{"RoomItem_SwingLog", {0, 0, 0}, 4, nullptr},
                    // A bulb bursts once and is gone: this one wakes just before the clear and must not burst after.
                    ClearedTrap{"RoomItem_BogBulb", {0.5f, 0, 0}, 0, nullptr}),
    [](const auto& info) { return std::string(info.param.Template).substr(std::string("RoomItem_").size()); });

TEST_F(RoomTrapTest, ALockTrackHoldsTheRoomInActiveUntilItEnds) {
    // Left with its defaults, the condition asks for the Active state, as its text below shows, so
    // it is false in Pre and true once the room has started.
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
