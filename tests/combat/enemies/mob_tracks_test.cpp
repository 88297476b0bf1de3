/*
 * Drives single tracks of the mob behaviour trees by hand and checks their effect on arena units:
 * pushes, speed, attack tokens, melee hits, slides, intention locks and move requests. A test
 * builds a track from asset text, calls `Start`, then `Update` with times of its own choosing, and
 * lastly `Exit`, in the order a tree node would. The fixture keeps one `ActTrackPlay` per track
 * instance, so the three calls share state and several tracks can run side by side. `Update` does
 * not advance the engine; a test that needs the world to move on calls `Step` as well.
 */
#include <unordered_map>
#include <vector>

#include "act/graph/act_track.h"
#include "combat/act/lambda.h"
#include "combat/act/unit_params.h"
#include "combat/enemies/ai/attack_tracks.h"
#include "combat/enemies/ai/behaviour_tracks.h"
#include "combat/enemies/ai/token_manager.h"
#include "combat/enemies/move_behaviour.h"
#include "combat/enemies/move_collision.h"
#include "combat/enemies/movement/enemy_move_behaviour.h"
#include "combat/enemies/movement/move_manager.h"
#include "combat/enemies/movement/move_tracks.h"
#include "combat/enemies/movement/request_move_track.h"
#include "combat/projectiles/shooting/attack_projection.h"
#include "combat/stats/applied_stats.h"
#include "combat/stats/character_intention.h"
#include "combat/stats/lock_priority.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/hits/hit_instance.h"
#include "combat/units/unit_move.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "fx/effects/fx_manager.h"
#include "run/battle_message.h"
#include "support/combat_arena.h"
#include "support/content.h"

using testing::Contains;
using testing::HasSubstr;

/// Always the same point, (4, 3, -2).
class FixedSpot : public PolePositionLambda {
    QUOR_TYPE(FixedSpot);

public:
    // The unit is ignored, so a test can work out the destination beforehand. The height of 3
    // differs from the ground's 0, which shows whether a track takes over y without being told to.
    Vector3 EvaluatePoling(const Ref<Unit>&) const override { return {4, 3, -2}; }
};
// Registered so that asset text can name the type, as the slide test does for its TargetPosition.
QUOR_REGISTER(FixedSpot) {}

/// A move request that counts its searches and offers a new spot at each, alternating sides.
class CountingMoveTrack : public RequestMoveTrack {
    QUOR_TYPE(CountingMoveTrack);

public:
    Ref<UnitMove> FindMove() override {
        ++Searches;
        // Odd searches offer x = -2 and even ones x = 2, both at z = 3, so the x of a reserved
        // move tells which kind of search it came from.
        return New<UnitMove>(*m_Unit, Searches % 2 == 0 ? 2.0f : -2.0f, 3);
    }
    int Searches = 0;
};
QUOR_REGISTER(CountingMoveTrack) {}

namespace {

/// Plays tracks by hand on the arena's units, one update at a time, as a node of their trees would.
class MobTracksTest : public test::CombatArenaTest {
protected:
    template <class T>
    static Ref<T> Track(std::string_view source) {
        // The text names the track's type, which must match T or be derived from it for the cast
        // to succeed.
        return Cast<T>(test::BuildAsset(source, "Track"));
    }

    static Ref<UnitParams> ParamsOf(CombatUnit& unit, const Ref<CombatUnit>& target = nullptr) {
        // The target is null unless a test gives one, which suits tracks that act on their own
        // unit alone.
        return New<UnitParams>(unit.GetSceneObject(), &unit, target);
    }

    /// Initialises and starts the track; false when either refuses.
    bool Start(ActTrack& track, CombatUnit& unit, const Ref<ActParams>& params, float timeScale = 1) {
        // Initialize gets parameters without a target, while StateEnter gets those of the test. A
        // track that refuses is not entered, so callers assert on the result before they update
        // it.
        if (!track.Initialize(nullptr, nullptr, ParamsOf(unit))) return false;
        track.StateEnter(PlayOf(track), timeScale, params);
        return true;
    }

    // The time is the position within the track and the delta the length of the step. The two are
    // passed separately, so a test can repeat a time or give a step of 0, as a paused frame would.
    void Update(ActTrack& track, float time, const Ref<ActParams>& params, float delta = 1.0f / 30) {
        track.StateUpdate(PlayOf(track), 1, delta, time, params);
    }

    void Exit(ActTrack& track, const Ref<ActParams>& params, bool interrupted) {
        track.StateExit(PlayOf(track), params, interrupted);
    }

private:
    // The entry is made on first use and found again by the track's instance ID. References into
    // an unordered_map stay valid when it grows, so starting another track does not disturb one
    // that is already playing.
    ActTrackPlay& PlayOf(const ActTrack& track) { return m_Plays[track.InstanceId()]; }

    std::unordered_map<int32_t, ActTrackPlay> m_Plays;
};

TEST_F(MobTracksTest, APushNeedsTimeLeftAfterItsDelay) {
    const Ref<CombatUnit> brute = m_Arena.SpawnMob("Brute", {0, 0, 0});
    Step();
    const Ref<ActParams> params = ParamsOf(*brute);
    const auto push = Track<MoveDistanceTrack>("{ MoveDistanceTrack: { EndTime: 1.5, MoveDelay: 0.5, Distance: 5 } }");
    ASSERT_TRUE(Start(*push, *brute, params));
    // EndTime 1.5 less MoveDelay 0.5 leaves 1 second, and 5 units over 1 second make a speed of 5.
    EXPECT_FLOAT_EQ(push->Speed(), 5) << "five units over the second after the delay";
    // Both times lie past the delay of 0.5, so by the second update the track has made itself the
    // unit's move provider.
    Update(*push, 0.6f, params, 0.6f);
    Update(*push, 0.7f, params);
    EXPECT_EQ(brute->GetMovement()->GetMoveProvider(), Ref<IMoveProvider>(push));
    Exit(*push, params, true);
    EXPECT_FALSE(brute->GetMovement()->GetMoveProvider()) << "an interruption stops the push at once";

    // A delay as long as the track leaves no time to push in: nothing is flung, nothing becomes NaN.
    const auto late = Track<MoveDistanceTrack>("{ MoveDistanceTrack: { EndTime: 1, MoveDelay: 1, Distance: 5 } }");
    // The start still succeeds when no time is left: the track warns and simply does not push.
    // Here 1 - 1 = 0 seconds remain, and a division by that would give an endless speed.
    ASSERT_TRUE(Start(*late, *brute, params));
    EXPECT_THAT(TakeWarnings(), Contains(HasSubstr("MoveDistanceTrack has no time left to push in")));
    Update(*late, 0.5f, params, 1.5f);
    EXPECT_FALSE(brute->GetMovement()->GetMoveProvider());
    // The second kind of push has the same rule, here with a track of no length at all.
    const auto instant = Track<MoveDistance2Track>(
        "{ MoveDistance2Track: { EndTime: 0, Direction: { ConstantDirectionLambda: {} }, Distance: 5 } }");
    ASSERT_TRUE(Start(*instant, *brute, params));
    EXPECT_FALSE(brute->GetMovement()->GetMoveProvider());
    EXPECT_THAT(TakeWarnings(), Contains(HasSubstr("MoveDistance2Track has no time left to push in")));
}

TEST_F(MobTracksTest, ATelegraphedLungeShowsItsPathOnTheGroundAndLeavesItToEndByItself) {
    const Ref<CombatUnit> brute = m_Arena.SpawnMob("Brute", {1, 0, 2});
    // A yaw of 90 turns the brute toward +x, so the path must follow its facing and not the
    // world's z axis.
    brute->GetTransform()->SetRotation(engine::Euler(0, 90, 0));
    Step();
    const Ref<ActParams> params = ParamsOf(*brute);
    const auto lunge = Track<MoveDistanceWithProjectionTrack>(
        "{ MoveDistanceWithProjectionTrack: { EndTime: 1, Distance: 4, Projection: { Projection: {} } } }");
    // An empty object is enough for an effect, since the test reads nothing but its transform. It
    // has to be set before the start, which creates the projection.
    lunge->SetProjectTargetFX(test::BuildObject("{ }"));
    ASSERT_TRUE(Start(*lunge, *brute, params));
    const Ref<Core::FXInstance> effect = lunge->ProjectionInstance()->Effect();
    ASSERT_TRUE(effect);
    // From where the brute stands, four ahead of it to the east, as wide as the brute.
    EXPECT_NEAR(effect->GetTransform()->Position().x, 1, 1e-4f);
    EXPECT_NEAR(effect->GetTransform()->Position().y, 0.3f, 1e-4f);
    // The length along z is the lunge's Distance of 4, and the width along x is the brute's own
    // extent.
    EXPECT_NEAR(effect->GetTransform()->LocalScale().z, 4, 1e-4f);
    EXPECT_NEAR(effect->GetTransform()->LocalScale().x, brute->GetExtents().x, 1e-4f);
    Exit(*lunge, params, true);
    // Checked after an interrupted exit, where a track that cleaned up its effect would have
    // removed it.
    EXPECT_TRUE(lunge->ProjectionInstance()->Effect()) << "the track does not stop it";
}

TEST_F(MobTracksTest, AMoveTrackOverridesTheSpeedAndTakesItBackHoweverItEnds) {
    const Ref<CombatUnit> brute = m_Arena.SpawnMob("Brute", {0, 0, 0});
    Step();
    // Read before the track starts, as the value that the stat has to come back to.
    const float base = brute->Stats()->GetFloat(CoreUnitStat::MoveSpeed);
    // The speed has to be restored on both ways out; a change left behind by an interrupted walk
    // would add up over the walks that follow.
    for (const bool interrupted : {false, true}) {
        SCOPED_TRACE(interrupted ? "interrupted" : "ended");
        const auto walk = Track<MoveTrack>("{ MoveTrack: { OverrideSpeed: 6 } }");
        // This track needs MoveParams, which carry the move itself, here to x = 3 and z = 0,
        // besides the unit and its target.
        const Ref<ActParams> params =
            New<MoveParams>(*brute, New<UnitMove>(*brute, 3, 0), LockPriority::None, brute->GetTarget());
        ASSERT_TRUE(Start(*walk, *brute, params));
        // The override is reached by adding the difference to the base: with a base of 4 it would
        // add 2. Exit has to take that same amount off again.
        EXPECT_FLOAT_EQ(brute->Stats()->GetFloat(CoreUnitStat::MoveSpeed), 6) << "base " << base << " plus the rest";
        EXPECT_TRUE(brute->IsMoving());
        Exit(*walk, params, interrupted);
        EXPECT_FLOAT_EQ(brute->Stats()->GetFloat(CoreUnitStat::MoveSpeed), base);
        EXPECT_FALSE(brute->IsMoving());
    }
}

TEST_F(MobTracksTest, ATokenIsHeldPerTargetAndADeadHoldersIsTakenOver) {
    const Ref<CombatUnit> hero = m_Arena.SpawnHero({0, 0, 0});
    const Ref<CombatUnit> other = m_Arena.SpawnHero({4, 0, 0});
    const Ref<CombatUnit> a = m_Arena.SpawnMob("Brute", {2, 0, 0});
    const Ref<CombatUnit> b = m_Arena.SpawnMob("Brute", {-2, 0, 0});
    Step();
    const auto token = Cast<SOAttackToken>(test::BuildAsset("{ SOAttackToken: {} }", "Token_Bite"));
    // The first brute now holds the token for this hero. The checks below vary the asker and the
    // target one at a time.
    ASSERT_TRUE(TokenManager::GetToken(a.Get(), hero.Get(), *token));
    EXPECT_FALSE(TokenManager::CanGetToken(a.Get(), hero.Get(), *token)) << "not even for its holder";
    EXPECT_FALSE(TokenManager::CanGetToken(b.Get(), hero.Get(), *token));
    EXPECT_TRUE(TokenManager::CanGetToken(b.Get(), other.Get(), *token)) << "another target has a token of its own";
    // Asking while the token is held fails and logs a warning, so a caller is expected to try
    // CanGetToken first.
    EXPECT_FALSE(TokenManager::GetToken(b.Get(), hero.Get(), *token));
    EXPECT_THAT(TakeWarnings(), Contains(HasSubstr("need to check CanGetToken() first")));
    // The second brute does not hold the token, so its release changes nothing and the first one
    // keeps it.
    TokenManager::ReleaseToken(b.Get(), hero.Get(), *token);
    EXPECT_FALSE(TokenManager::CanGetToken(b.Get(), hero.Get(), *token)) << "only the holder gives it back";

    test::CombatArena::Hit(*hero, *a,
                           test::CombatArena::MakeHit("Kill", {test::CombatArena::MakeEffect("Kill", -1000)}));
    // The holder dies without giving the token back, so the next GetToken can succeed only by
    // passing over a dead holder.
    ASSERT_TRUE(a->GetHealth()->IsDead());
    EXPECT_TRUE(TokenManager::GetToken(b.Get(), hero.Get(), *token)) << "a dead holder's token is free";
    TokenManager::ReleaseToken(b.Get(), hero.Get(), *token);
    // The asker is the dead brute, and it still gets a yes: the check looks at whether the token
    // is held, not at the asker's health.
    EXPECT_TRUE(TokenManager::CanGetToken(a.Get(), hero.Get(), *token));
}

TEST_F(MobTracksTest, AMeleeAttackHitsOnEveryThirdUpdateAndAShortOneOnceAtItsStart) {
    const Ref<CombatUnit> hero = m_Arena.SpawnHero({0, 0, 0});
    // The brute stands 1.5 from the hero, inside the hit box's radius of 2, so reach plays no part
    // in when a hit lands.
    const Ref<CombatUnit> brute = m_Arena.SpawnMob("Brute", {1.5f, 0, 0});
    Step();
    int hits = 0;
    BattleMessage::RegisterAction(BattleMessage::Type::UnitHit, [&](HitInstance&) { ++hits; });
    // The cooldown of 0.01 is kept short so that the counts show the track's own rhythm and not
    // the wait between two hits on one unit.
    const std::string box =
        R"(HitBox: { UnitRadiusHitBox: { Radius: 2, HitCooldown: 0.01, AllowHitStates: ["None", "Grounded"] } },
           Hit: { SOHit: {} })";
    // The hits counted after the start and after each update.
    const struct {
        float end;
        std::vector<int> hitsAfter;
    } cases[] = {
        {1, {0, 1, 1, 1, 2, 2, 2, 3}},
        {1.0f / 30, {1, 1, 1}},
        {0, {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        // The handler outlives a single case, so the count is cleared before the next track
        // starts.
        hits = 0;
        const auto bite = Track<MeleeAttackTrack>(Concat("{ MeleeAttackTrack: { EndTime: ", c.end, ", ", box, " } }"));
        const Ref<ActParams> params = ParamsOf(*brute, hero);
        ASSERT_TRUE(Start(*bite, *brute, params));
        std::vector<int> seen{hits};
        while (seen.size() < c.hitsAfter.size()) {
            // The engine moves on between updates, which lets the hit cooldown run out; the
            // track's own time is given separately below.
            Step();
            // The times run from 0.001 to at most 0.007, well before the end of the long track and
            // of the one that lasts 1/30.
            Update(*bite, 0.001f * static_cast<float>(seen.size()), params);
            seen.push_back(hits);
        }
        EXPECT_EQ(seen, c.hitsAfter);
        Exit(*bite, params, false);
    }
}

TEST_F(MobTracksTest, TurnsAndSlidesWithNoTimeLeftFinishAtOnceRatherThanDivideByNothing) {
    const struct {
        float delta, duration, elapsed, share;
    } cases[] = {{0.1f, 1, 0.5f, 0.2f}, {0.1f, 1, 1, 1}, {0, 0, 0, 1}, {0.1f, 0.5f, 0.9f, 1}, {0, 1, 0.5f, 0}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(FaceDirectionTrack::RemainingShare(c.delta, c.duration, c.elapsed), c.share)
            << c.delta << " of " << c.duration << " after " << c.elapsed;
    }
    const Ref<CombatUnit> brute = m_Arena.SpawnMob("Brute", {1, 0, 1});
    Step();
    // A second update at the end time, as a paused frame gives: no time is left, and the unit lands on the target
    // rather than on NaN.
    const auto slide = Track<RetargetUnitTrack>(R"({ RetargetUnitTrack: { EndTime: 1, TranslateX: true,
        TranslateZ: true, TargetPosition: { FixedSpot: {} } } })");
    const Ref<ActParams> params = ParamsOf(*brute);
    ASSERT_TRUE(Start(*slide, *brute, params));
    Update(*slide, 0.5f, params, 0.5f);
    // The slide runs from x = 1 to x = 4, so half the way is 1 + 3 / 2 = 2.5.
    EXPECT_NEAR(brute->GetTransform()->Position().x, 2.5f, 1e-4) << "halfway at half time";
    Update(*slide, 1, params, 0.5f);
    // Time 1 comes a second time with a step of 0, the case where a plain division would be 0 / 0.
    Update(*slide, 1, params, 0);
    const Vector3 at = brute->GetTransform()->Position();
    EXPECT_FLOAT_EQ(at.x, 4);
    // The spot lies at height 3, but the track was told to translate x and z alone, so y stays at
    // 0.
    EXPECT_FLOAT_EQ(at.y, 0) << "the height was not chosen";
    EXPECT_FLOAT_EQ(at.z, -2);
}

TEST_F(MobTracksTest, OverlappingIntentionLocksHoldTheHigherUntilItEnds) {
    const Ref<CombatUnit> brute = m_Arena.SpawnMob("Brute", {0, 0, 0});
    Step();
    const Ref<CharacterIntention> intention = brute->GetSharedComponent<CharacterIntention>();
    const Ref<ActParams> params = ParamsOf(*brute);
    const auto high = Track<LockIntentionTrack>("{ LockIntentionTrack: { EndTime: 1, Priority: \"Execute\" } }");
    const auto low = Track<LockIntentionTrack>("{ LockIntentionTrack: { EndTime: 1, Priority: \"Move\" } }");
    // The lower lock starts first, so the higher one has to win by its priority and not by being
    // there before the other.
    ASSERT_TRUE(Start(*low, *brute, params) && Start(*high, *brute, params));
    EXPECT_EQ(intention->GetLockPriority(), LockPriorityExtensions::ToInt(LockPriority::Execute));
    Exit(*high, params, false);
    // The lower lock was still running underneath, so its priority comes back and the unit is not
    // left unlocked.
    EXPECT_EQ(intention->GetLockPriority(), LockPriorityExtensions::ToInt(LockPriority::Move));
    Exit(*low, params, true);
    // Ending the last lock by an interruption clears the priority just as an ordinary end does.
    EXPECT_EQ(intention->GetLockPriority(), CharacterIntention::PRIORITY_NONE);

    const auto wait = Track<RandomWaitTrack>("{ RandomWaitTrack: {} }");
    ASSERT_TRUE(Start(*wait, *brute, params));
    // The track's default shortest and longest waits are equal, so the random choice has a single
    // outcome: 30 frames, or 1 second at 30 frames a second.
    EXPECT_FLOAT_EQ(wait->Duration(), 1) << "30 frames to 30 frames";
    const auto stay = Track<ChangeMovementStateTrack>("{ ChangeMovementStateTrack: {} }");
    // Read before the start, because the test asks that the state be unchanged, whatever it was.
    const auto before = brute->MoveState()->CurrentState();
    ASSERT_TRUE(Start(*stay, *brute, params));
    EXPECT_EQ(brute->MoveState()->CurrentState(), before) << "None changes nothing";
}

TEST_F(MobTracksTest, ASpreadShotFiresOneMoreThanItsVariableUpToItsAimingRules) {
    const struct {
        float value;
        int rules, shots;
    } cases[] = {{2, 5, 3}, {5, 2, 2}, {0, 3, 1}, {1.6f, 9, 3}, {-4, 3, 0}, {3, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(SpreadShotTrack::ShotCount(c.value, c.rules), c.shots) << c.value << " with " << c.rules;
    }
}

TEST_F(MobTracksTest, AMoveRequestSearchesAgainOnEveryFifthUpdateAndTakesATie) {
    const Ref<CombatUnit> hero = m_Arena.SpawnHero({0, 0, -3});
    const Ref<CombatUnit> brute = m_Arena.SpawnMob("Brute", {0, 0, 3});
    // Waits until the arena has given the brute its target, so that the request starts with one in
    // place.
    ASSERT_TRUE(StepUntil([&] { return brute->GetTarget() == hero; }, 2));
    const auto track =
        Track<CountingMoveTrack>(R"({ CountingMoveTrack: { DestinationAndMoveMask: { SOMoveCollision: {} } } })");
    const Ref<ActParams> params = ParamsOf(*brute, hero);
    ASSERT_TRUE(Start(*track, *brute, params));
    std::vector<int> searches;
    for (int update = 1; update <= 11; ++update) {
        // The times stay at or below 0.11, and the engine is not stepped between them, so the
        // searches follow the number of updates and not the time that has passed.
        Update(*track, 0.01f * static_cast<float>(update), params);
        searches.push_back(track->Searches);
    }
    // The first update finds and sends a move; the sent one is searched again on the fifth update after it, and so
    // on. Both spots lie as far from the mob and the target, so each new one replaces the one before.
    EXPECT_EQ(searches, (std::vector<int>{1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3}));
    ASSERT_TRUE(brute->GetReservedMove());
    // The third search is an odd one, and odd searches offer x = -2.
    EXPECT_FLOAT_EQ(brute->GetReservedMove()->GetEndPos().x, -2) << "the third search's spot is reserved";
    Exit(*track, params, true);
    EXPECT_FALSE(brute->GetReservedMove()) << "ending lets the reservation go";
}

TEST_F(MobTracksTest, AnAngledMoveOfFourAtFortyFiveTriesTheDiagonals) {
    const Ref<CombatUnit> hero = m_Arena.SpawnHero({0, 0, -6});
    const Ref<CombatUnit> brute = m_Arena.SpawnMob("Brute", {0, 0, 0});
    ASSERT_TRUE(StepUntil([&] { return brute->GetTarget() == hero; }, 2));
    // The brute is turned to face +x on purpose: were its facing used, the four directions would
    // come out in another order.
    brute->GetTransform()->SetRotation(engine::Euler(0, 90, 0));
    // Equal shortest and longest distances and an offset of 0 take the chance out of the search.
    // The count of four and the angle of 45 are the track's defaults.
    const auto track = Track<RequestAngledMoveTrack>(R"({ RequestAngledMoveTrack: {
        DestinationAndMoveMask: { SOMoveCollision: {} }, MaxRandMovementDistance: 2, MinRandMovementDistance: 2,
        DestinationRandomOffset: 0 } })");
    const Ref<ActParams> params = ParamsOf(*brute, hero);
    ASSERT_TRUE(Start(*track, *brute, params));
    // The search is called directly, without an update, and the choices are read after it has run.
    ASSERT_TRUE(track->FindMove());
    std::vector<Vector2> directions;
    for (const RequestAngledMoveTrack::Choice& choice : track->Choices()) directions.push_back(choice.Direction);
    // From world +z, turned toward the right: 45 is (+x, +z), 135 (+x, -z), 225 (-x, -z), 315 (-x, +z); the mob's own
    // facing plays no part unless the track turns locally.
    const float d = std::sqrt(0.5f);
    const std::vector<Vector2> expected{{d, d}, {d, -d}, {-d, -d}, {-d, d}};
    // A fatal check, because the loop below indexes both lists by the expected size.
    ASSERT_EQ(directions.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(directions[i].x, expected[i].x, 1e-4) << i;
        EXPECT_NEAR(directions[i].y, expected[i].y, 1e-4) << i;
    }
}

} // namespace
