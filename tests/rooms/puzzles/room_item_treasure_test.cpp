/*
 * Follows a coffer's fortune from the opening to the hero's stats: she steps up, a projectile
 * appears after a delay, rests while the room is still going and reaches her once it is complete.
 * A separate test covers the hit context without stats that such a projectile carries.
 */
#include "rooms/puzzles/room_item_treasure.h"

#include "combat/projectiles/projectile2.h"
#include "combat/stats/applied_stats.h"
#include "combat/stats/core_unit_stat.h"
#include "combat/units/combat_unit.h"
#include "combat/units/hits/hit_context.h"
#include "combat/units/hits/so_hit.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "support/content.h"
#include "support/puzzle_room.h"

namespace {

TEST(HitContextTest, AContextWithoutStatsCopiesToOneWithoutStats) {
    HitContext empty;
    empty.SetTeam(Team::TeamB);
    empty.HitUnits().Add(7);
    const HitContext copy = empty.Copy();
    EXPECT_EQ(copy.GiverStats(), nullptr);
    EXPECT_EQ(copy.GetTeam(), Team::TeamB);
    EXPECT_EQ(copy.HitCount(), 1) << "the units hit so far come along";
    // Copy keeps the one unit already hit, whereas Instantiate starts with an empty list, so a new
    // use can hit the same unit again.
    EXPECT_EQ(empty.Instantiate().HitCount(), 0);
}

class RoomItemTreasureTest : public test::PuzzleRoomTest {
protected:
    /// The shipped coffer at the point.
    Ref<RoomItemTreasure> Coffer(Vector3 at) {
        const auto object = test::InstantiateStarter("RoomItem_Treasure");
        object->GetTransform()->SetPosition(at);
        const auto coffer = object->GetComponent<RoomItemTreasure>();
        PlaceExisting(coffer, 9400, New<Rooms::RoomItemDataRef>());
        return coffer;
    }
    /// The coffer's fortunes in flight.
    static std::vector<Ref<Projectile2>> Fortunes() {
        std::vector<Ref<Projectile2>> found;
        for (const Ref<Projectile2>& shot : engine::FindObjectsOfType<Projectile2>()) {
            // A shot marked destroyed may still turn up in the search, so it is left out; an empty
            // result then means that the fortune has been used up.
            if (shot->Hit() && shot->Hit()->Name() == "Hit_Fortune" && !shot->IsDestroyed()) found.push_back(shot);
        }
        return found;
    }
    float HeroDamage() const { return Hero()->Stats()->GetFloat(CoreUnitStat::Damage); }
};

// A coffer has no stats of its own: its fortune flies with a context that has none, and still reaches the hero.
TEST_F(RoomItemTreasureTest, TheHeroOpensTheCofferAndItsFortuneReachesHerOnceTheRoomIsClear) {
    const auto coffer = Coffer({3, 0, 2});
    StartRoom();
    // She stands at z 1.4, short of the coffer at z 2, so a throw away from her points along +z.
    MoveHero(3, 1.4f);
    ASSERT_TRUE(StepUntil([&] { return coffer->IsTriggered(); }, 0.2f));
    StepFor(0.4f);
    EXPECT_TRUE(Fortunes().empty()) << "it waits half a second";
    ASSERT_TRUE(StepUntil([&] { return !Fortunes().empty(); }, 0.2f));
    ASSERT_EQ(Fortunes().size(), 1u);
    const Ref<Projectile2> fortune = Fortunes()[0];
    EXPECT_EQ(fortune->Stats(), nullptr);
    EXPECT_GT(fortune->GetTransform()->Forward().z, 0.9f) << "thrown out away from her";

    // She waits far from the coffer, and a whole second without a change in damage shows that the
    // fortune does not seek her yet.
    MoveHero(-3, -4);
    const float before = HeroDamage();
    StepFor(1);
    EXPECT_EQ(HeroDamage(), before) << "it rests while the room goes on";
    CompleteRoom();
    ASSERT_TRUE(StepUntil([&] { return Fortunes().empty(); }, 6));
    EXPECT_NEAR(HeroDamage(), before * 1.25f, 1e-3f) << "a quarter more damage";

    // Walking off and back makes a new entry, so a second fortune would show up within the second
    // that follows.
    MoveHero(0, 0);
    Step(2);
    MoveHero(3, 1.4f);
    StepFor(1);
    EXPECT_TRUE(Fortunes().empty()) << "a coffer opens once";
}

} // namespace
