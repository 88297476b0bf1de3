#include <cmath>
#include <limits>
#include <optional>
#include <tuple>
#include <vector>

#include "combat/enemies/movement/move_manager.h"
#include "combat/space/circle_world_collider.h"
#include "combat/space/collider_state_behaviour.h"
#include "combat/units/combat_unit.h"
#include "combat/units/unit_move.h"
#include "core/options/quor_debug_options.h"
#include "core/util/vector_util.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "support/combat_arena.h"
#include "support/engine_test.h"

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

namespace {

std::vector<Tile> Walk(IGridSearchIterator& tiles, int most = 100) {
    std::vector<Tile> given;
    while (tiles.IsNextAvailable() && static_cast<int>(given.size()) < most) given.push_back(tiles.GetNext());
    return given;
}

class MoveGridTest : public EngineTest {};

TEST_F(MoveGridTest, TilesRoundHalvesToEvenAndHashWithoutOverflow) {
    const struct {
        float x, y;
        Tile tile;
    } cases[] = {{2.5f, -0.5f, {2, 0}}, {3.5f, 1.5f, {4, 2}}, {-2.5f, 0.49f, {-2, 0}}, {0.51f, -1.5f, {1, -2}}};
    for (const auto& c : cases) EXPECT_EQ(Tile(c.x, c.y), c.tile) << c.x << ", " << c.y;
    EXPECT_EQ(Tile(Vector3{1.4f, 9, -3.6f}), Tile(1, -4)) << "a position's x and z";
    EXPECT_EQ(Tile(3, 4).Hash(), 300000004u);
    // 30 × 10⁸ wraps in 32 bits; computed unsigned, it is defined.
    EXPECT_EQ(Tile(30, 1).Hash(), static_cast<uint32_t>(30ull * 100000000ull + 1));
    EXPECT_EQ(Tile(std::numeric_limits<int32_t>::max(), 0) + Tile(1, 0), Tile(std::numeric_limits<int32_t>::min(), 0));
}

TEST_F(MoveGridTest, TheSpiralCoversEachRingBeforeTheNextAndNeverTheStart) {
    SpiralGridSearchIterator spiral;
    spiral.Initialize(3, {0, 0}, SpiralGridSearchIterator::SearchOrder::East);
    EXPECT_THAT(Walk(spiral), ElementsAre(Tile(1, 0), Tile(1, 1), Tile(0, 1), Tile(-1, 1), Tile(-1, 0), Tile(-1, -1),
                                          Tile(0, -1), Tile(1, -1), Tile(2, -1)));
    for (const auto order : {SpiralGridSearchIterator::SearchOrder::North, SpiralGridSearchIterator::SearchOrder::West,
                             SpiralGridSearchIterator::SearchOrder::South}) {
        spiral.Initialize(3, {5, 5}, order);
        const std::vector<Tile> ring = Walk(spiral, 8);
        for (const Tile tile : ring) {
            EXPECT_LE(std::abs(tile.X() - 5), 1);
            EXPECT_LE(std::abs(tile.Y() - 5), 1);
            EXPECT_NE(tile, Tile(5, 5));
        }
        EXPECT_EQ(ring.size(), 8u);
    }
    spiral.Initialize(1e9f, {0, 0});
    EXPECT_EQ(Walk(spiral, std::numeric_limits<int>::max()).size(), 201u * 201u) << "bounded by the widest room";
}

TEST_F(MoveGridTest, TheFootprintGoesRowByRowFromTheTopLeft) {
    RowColumnSearchIterator footprint;
    footprint.Initialize(3, {5, 5});
    EXPECT_THAT(Walk(footprint), ElementsAre(Tile(4, 6), Tile(5, 6), Tile(6, 6), Tile(4, 5), Tile(5, 5), Tile(6, 5),
                                             Tile(4, 4), Tile(5, 4), Tile(6, 4)));
    footprint.Initialize(1, {5, 5});
    EXPECT_TRUE(Walk(footprint).empty());
    footprint.Initialize(2, {5, 5});
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Even sized mob is not supported")));
    EXPECT_THAT(Walk(footprint), ElementsAre(Tile(5, 5), Tile(6, 5), Tile(5, 4), Tile(6, 4)));
}

/// Searches in the arena, against its units and round obstacles.
class MoveSearchTest : public test::CombatArenaTest {
protected:
    static MoveSearch Searcher(Vector2 position, float radius, MoveCollision mask = MoveCollision::Unit) {
        return {.Position = position, .Radius = radius, .Mask = mask};
    }

    /// Ten rows of ten mobs from the corner, every so many of them with a reserved move to its place and the offset.
    std::vector<Ref<CombatUnit>> Crowd(Vector2 corner, Vector2 spacing, size_t every, Vector2 offset) {
        std::vector<Ref<CombatUnit>> crowd;
        for (int i = 0; i < 100; ++i) {
            crowd.push_back(Mob({corner.x + static_cast<float>(i % 10) * spacing.x, 0,
                                 corner.y + static_cast<float>(i / 10) * spacing.y}));
        }
        for (size_t i = 0; i < crowd.size(); i += every) {
            const Vector3 at = crowd[i]->GetPosition();
            crowd[i]->ReserveMove(New<UnitMove>(*crowd[i], at.x + offset.x, at.z + offset.y));
        }
        return crowd;
    }
    /// A shooting-position search with the memo, which must answer as one without it: whether it found a place.
    static bool ShootsAsWithoutMemo(CombatUnit& shooter, const Ref<CombatUnit>& target,
                                    MoveManager::ShootingSearchMemo& memo) {
        const Ref<UnitMove> kept =
            MoveManager::RequestShootingPosition(shooter, target, 4, 8, MoveCollision::Unit, &memo);
        const Ref<UnitMove> fresh = MoveManager::RequestShootingPosition(shooter, target, 4, 8, MoveCollision::Unit);
        EXPECT_EQ(static_cast<bool>(kept), static_cast<bool>(fresh));
        if (kept && fresh) EXPECT_EQ(kept->GetEndPos(), fresh->GetEndPos());
        return static_cast<bool>(kept);
    }
    static void ReleaseMoves(const std::vector<Ref<CombatUnit>>& crowd, size_t every) {
        for (size_t i = 0; i < crowd.size(); i += every) crowd[i]->ReleaseMove(*crowd[i]->GetReservedMove());
    }
};

TEST_F(MoveSearchTest, TheRingSearchPrefersTheSearchDirectionAndThenTurnsBothWays) {
    Vector2 found;
    ASSERT_TRUE(MoveManager::FindPosition({0, 0}, {0, 0}, 2, 3, 180, true, Searcher({0, 0}, 0.5f), found));
    EXPECT_NEAR(found.x, 0, 1e-4);
    EXPECT_NEAR(found.y, 2, 1e-4) << "a search direction of no length prefers +y";
    // A mob where the search looks first: the next candidate is one searcher's diameter round the ring.
    const Ref<CombatUnit> brute = Mob({0, 0, 2});
    ASSERT_TRUE(MoveManager::FindPosition({0, 0}, {0, 1}, 2, 3, 360, true, Searcher({0, 0}, 0.5f), found));
    EXPECT_GT(Core::Util::DistanceXZ(brute->GetPosition(), Core::Util::Vector2To3(found)), 0.5f);
    EXPECT_NEAR(engine::Magnitude(found), 2, 0.6f);
}

TEST_F(MoveSearchTest, TheRingSearchKeepsClearOfStandingUnitsAndReservedMoves) {
    // Candidates round the ring from +x: the first at a standing mob, the next at the end of another's reserved move.
    const Ref<CombatUnit> standing = Mob({3, 0, 0});
    const Ref<CombatUnit> mover = Mob({-6, 0, -6});
    // A searcher wider than the mobs, so that neighbouring candidates are clear of each other's blocker.
    const float radius = UnitRadiusExtensions::GetRadius(UnitRadius::Move, *standing) + 0.5f;
    const float step = 2 * std::asin(radius / 3) / engine::Deg2Rad;
    const Vector2 reserved = Core::Util::Rotate2D({3, 0}, step * engine::Deg2Rad);
    mover->ReserveMove(New<UnitMove>(*mover, reserved.x, reserved.y));
    for (const bool moves : {false, true}) {
        const MoveSearch search =
            Searcher({0, 0}, radius, moves ? MoveCollision::Unit | MoveCollision::UnitMove : MoveCollision::Unit);
        Vector2 found;
        ASSERT_TRUE(MoveManager::FindPosition({0, 0}, {1, 0}, 3, 3, 360, true, search, found));
        // The one-off test of a position agrees with the search on each candidate.
        EXPECT_TRUE(MoveManager::CheckPosition(found, search));
        EXPECT_FALSE(MoveManager::CheckPosition({3, 0}, search)) << "the standing mob blocks the first candidate";
        EXPECT_EQ(MoveManager::CheckPosition(reserved, search), !moves);
        const Vector2 expected = moves ? Core::Util::Rotate2D({3, 0}, -step * engine::Deg2Rad) : reserved;
        EXPECT_NEAR(found.x, expected.x, 1e-4) << "moves " << moves;
        EXPECT_NEAR(found.y, expected.y, 1e-4) << "moves " << moves;
    }
    mover->ReleaseMove(*mover->GetReservedMove());
}

TEST_F(MoveSearchTest, AUnitBeyondTheRingBlocksTheCandidatesWithinItsReach) {
    // The search reads only the units near its rings: one that stands outside the ring but within reach of its first
    // candidate must still count, for a plain ring search and for a combat move's.
    const Ref<CombatUnit> target = Mob({0, 0, -6});
    const MoveSearch probe = Searcher({0, 0}, 0.5f);
    const float reach = probe.Radius + UnitRadiusExtensions::GetRadius(probe.CompareToUnit, *target) - 0.01f;
    const Ref<CombatUnit> outside = Mob({3 + reach - 0.1f, 0, 0});
    Vector2 found;
    ASSERT_TRUE(MoveManager::FindPosition({0, 0}, {1, 0}, 3, 3, 360, true, probe, found));
    EXPECT_FALSE(MoveManager::CheckPosition({3, 0}, probe));
    EXPECT_GT(engine::Magnitude(found - Vector2{3, 0}), 0.5f) << "the first candidate is taken";
    EXPECT_TRUE(MoveManager::CheckPosition(found, probe));
    // A mob placed by a combat move round the target, whose first candidate lies beside the one beyond the ring.
    const Ref<CombatUnit> mover = Mob({0, 0, -2});
    const MoveSearch own = MoveSearch::Of(*mover, MoveCollision::Unit);
    const Vector2 center = target->GetDesitination2();
    const float ring = UnitRadiusExtensions::GetRadius(UnitRadius::Move, *target) + own.Radius + 1;
    const float moverReach = own.Radius + UnitRadiusExtensions::GetRadius(own.CompareToUnit, *target) - 0.01f;
    const Vector2 first = center + Vector2{0, ring};
    const Ref<CombatUnit> beyond = Mob({first.x, 0, first.y + moverReach - 0.1f});
    EXPECT_FALSE(MoveManager::CheckPosition(first, own));
    const Ref<UnitMove> move =
        MoveManager::RequestCombatMove(*mover, target, MoveCollision::Unit, 1, 1, 360, 0, 10, 360);
    ASSERT_TRUE(move);
    EXPECT_GT(engine::Magnitude(move->GetEndPos() - first), 0.01f);
    EXPECT_TRUE(MoveManager::CheckPosition(move->GetEndPos(), own));
}

TEST_F(MoveSearchTest, AGreatCrowdIsReadThroughCellsAndGivesWhatTheOneOffTestGives) {
    // Past 40 units, a search that tries many candidates reads the crowd through square cells. On rings through the
    // crowd, some of whose mobs have reserved moves elsewhere, it must still find the first candidate, in ring order,
    // that the one-off test finds free.
    const std::vector<Ref<CombatUnit>> crowd = Crowd({-5.85f, -5.85f}, {1.3f, 1.3f}, 5, {0.55f, -0.35f});
    const float radius = 0.05f;
    int compared = 0;
    for (const MoveCollision mask : {MoveCollision::Unit, MoveCollision::Unit | MoveCollision::UnitMove}) {
        const MoveSearch search = Searcher({0, 0}, radius, mask);
        for (const Vector2& center : {Vector2{0, 0}, Vector2{0.6f, -0.4f}, Vector2{-0.5f, 0.7f}}) {
            for (const float ring : {3.5f, 4.4f, 5.3f}) {
                // One ring: candidates at the preferred direction, then a step to either side, and so on.
                const float step = 2 * std::asin(radius / ring) / engine::Deg2Rad;
                std::optional<Vector2> expected;
                for (int k = 0; !expected && static_cast<float>(k) * step < 180; ++k) {
                    for (const float side : {1.0f, -1.0f}) {
                        if (k == 0 && side < 0) continue;
                        const Vector2 candidate =
                            center +
                            Core::Util::Rotate2D({1, 0}, side * static_cast<float>(k) * step * engine::Deg2Rad) * ring;
                        if (MoveManager::CheckPosition(candidate, search)) {
                            expected = candidate;
                            break;
                        }
                    }
                }
                Vector2 found;
                ASSERT_EQ(MoveManager::FindPosition(center, {1, 0}, ring, ring + 0.01f, 360, true, search, found),
                          expected.has_value());
                if (!expected) continue;
                ++compared;
                EXPECT_NEAR(found.x, expected->x, 1e-4) << "ring " << ring << " round " << center.x << ", " << center.y;
                EXPECT_NEAR(found.y, expected->y, 1e-4) << "ring " << ring << " round " << center.x << ", " << center.y;
            }
        }
    }
    EXPECT_GT(compared, 6) << "most rings have a free candidate";
    ReleaseMoves(crowd, 5);
}

TEST_F(MoveSearchTest, BandsThroughACrowdGiveWhatThePlainTestOfEachCandidateGives) {
    // A band of many rings through a crowd asks of each candidate first the units that blocked its neighbours, on
    // its side and on the ring before, then the cells; drawn, a search tests every candidate plainly, unit by unit.
    // Both must give the same place, to the bit.
    const std::vector<Ref<CombatUnit>> crowd = Crowd({-6.2f, -6.1f}, {1.35f, 1.3f}, 3, {-0.45f, 0.6f});
    int found = 0;
    int failed = 0;
    for (const MoveCollision mask : {MoveCollision::Unit, MoveCollision::Unit | MoveCollision::UnitMove}) {
        for (const float radius : {0.3f, 0.45f}) {
            const MoveSearch search = Searcher({0, 0}, radius, mask);
            for (const Vector2& center : {Vector2{0, 0}, Vector2{0.7f, -0.3f}, Vector2{-2.1f, 1.6f}}) {
                for (const Vector2& direction : {Vector2{1, 0}, Vector2{-0.3f, 0.8f}}) {
                    for (const auto& [inner, outer, arc] :
                         {std::tuple{0.0f, 4.0f, 360.0f}, std::tuple{1.5f, 7.0f, 180.0f},
                          std::tuple{2.0f, 3.0f, 90.0f}}) {
                        Vector2 fast;
                        const bool fastFound =
                            MoveManager::FindPosition(center, direction, inner, outer, arc, true, search, fast);
                        QuorDebugOptions::DrawPathfinding.Set();
                        Vector2 plain;
                        const bool plainFound =
                            MoveManager::FindPosition(center, direction, inner, outer, arc, true, search, plain);
                        QuorDebugOptions::DrawPathfinding.Clear();
                        ASSERT_EQ(fastFound, plainFound) << inner << " to " << outer << " round " << center.x;
                        EXPECT_EQ(fast, plain) << inner << " to " << outer << " round " << center.x;
                        ++(fastFound ? found : failed);
                    }
                }
            }
        }
    }
    EXPECT_GT(found, 10);
    EXPECT_GT(failed, 0);
    ReleaseMoves(crowd, 3);
}

TEST_F(MoveSearchTest, RingsOfAnEmptyBandAndOfASmallRingTryOnlyWhatTheyMust) {
    Vector2 found;
    ASSERT_TRUE(MoveManager::FindPosition({0, 0}, {1, 0}, 2, 2, 90, true, Searcher({0, 0}, 0.5f), found));
    EXPECT_NEAR(found.x, 2, 1e-4) << "near to far, the one ring lies at the inner radius";
    ASSERT_TRUE(MoveManager::FindPosition({0, 0}, {1, 0}, 2, 2, 90, false, Searcher({0, 0}, 0.5f), found));
    EXPECT_NEAR(found.x, 1.99f, 1e-4) << "far to near, at the reduced outer radius";
    EXPECT_FALSE(MoveManager::FindPosition({0, 0}, {1, 0}, 2, 2, 0, true, Searcher({0, 0}, 0.5f), found));
    // A ring smaller than the searcher tries only the preferred direction.
    Mob({0.3f, 0, 0});
    EXPECT_FALSE(MoveManager::FindPosition({0, 0}, {1, 0}, 0.3f, 0.31f, 360, true, Searcher({5, 5}, 1), found));
    EXPECT_EQ(found, Vector2(0, 0)) << "a failure leaves the position at the origin";
}

TEST_F(MoveSearchTest, ASearchRadiusOfNothingStaysBounded) {
    // A full room of candidates, each taken: without a floor on the radius and a cap on the rings this never ends.
    Vector2 found;
    for (const float radius : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_TRUE(MoveManager::FindPosition({0, 0}, {1, 0}, 0, 10, 360, true, Searcher({0, 0}, radius), found));
    }
    const Ref<CombatUnit> brute = Mob({0, 0, 0});
    const float free = MoveManager::RequestMoveByRay({1, 0}, 10, Searcher({-5, 0}, 0));
    EXPECT_NEAR(free, 5 - brute->GetExtents().x - 0.25f, 0.05f);
    Vector2 stepped;
    EXPECT_TRUE(MoveManager::RequestStepMoveInternal(stepped, {0, 1}, 1e6f, 0, true, Searcher({-5, 0}, 0)));
}

TEST_F(MoveSearchTest, TheRayQueryIgnoresWhatAlreadyOverlapsItsStart) {
    Mob({0, 0, 0});
    EXPECT_FLOAT_EQ(MoveManager::RequestMoveByRay({1, 0}, 4, Searcher({0.2f, 0}, 0.5f)), 4);
    EXPECT_LT(MoveManager::RequestMoveByRay({1, 0}, 4, Searcher({-3, 0}, 0.5f)), 3);
}

TEST_F(MoveSearchTest, AShooterTurnsAwayFromABlockedLineByFivesAndTriesTheLeftFirst) {
    const Ref<CombatUnit> target = m_Arena.SpawnHero({0, 0, 0});
    const Ref<CombatUnit> shooter = Mob({0, 0, 6});
    const Ref<CombatUnit> blocker = Mob({0, 0, 3});
    const float reach = blocker->GetExtents().x + 0.2f;
    // The first line clear of the blocker turns by the smallest multiple of five whose sine puts it past the reach.
    int clear = 0;
    while (3 * std::sin(static_cast<float>(clear) * engine::Deg2Rad) <= reach) clear += 5;
    const Ref<UnitMove> move = MoveManager::RequestShootingPosition(*shooter, target, 4, 8, MoveCollision::Unit);
    ASSERT_TRUE(move);
    const float turned = std::atan2(-move->GetEndPos().x, move->GetEndPos().y) / engine::Deg2Rad;
    EXPECT_NEAR(turned, static_cast<float>(clear), 0.01f) << "a positive turn, toward -x here, comes first";
    EXPECT_NEAR(engine::Magnitude(move->GetEndPos()), 6, 0.01f) << "at the distance it had, within its band";
}

TEST_F(MoveSearchTest, ACombatMoveWithAMemoAnswersAsOneWithoutWhateverMoves) {
    // Five mobs round the target on the mover's side block the first candidates of its nearer band. Asked again, the
    // memo answers from what blocked them, and must give what a search without it gives as blockers, bystanders and
    // the answer's own spot change.
    const Ref<CombatUnit> target = m_Arena.SpawnHero({0, 0, 0});
    const Ref<CombatUnit> mover = Mob({0, 0, 6});
    const MoveSearch own = MoveSearch::Of(*mover, MoveCollision::Unit);
    const float ring = UnitRadiusExtensions::GetRadius(UnitRadius::Move, *target) + own.Radius + 1;
    const auto place = [&](float degrees) {
        const float radians = degrees * engine::Deg2Rad;
        return Vector3{ring * std::sin(radians), 0, ring * std::cos(radians)};
    };
    std::vector<Ref<CombatUnit>> blockers;
    for (int i = -2; i <= 2; ++i) blockers.push_back(Mob(place(static_cast<float>(i) * 30)));
    const Ref<CombatUnit> aside = Mob({-6, 0, -6});
    const MoveCollision mask = MoveCollision::Unit | MoveCollision::UnitMove;
    MoveManager::CombatSearchMemo memo;
    const auto search = [&]() -> std::optional<Vector2> {
        const Ref<UnitMove> kept = MoveManager::RequestCombatMove(*mover, target, mask, 1, 2, 180, 0, 10, 360, &memo);
        const Ref<UnitMove> fresh = MoveManager::RequestCombatMove(*mover, target, mask, 1, 2, 180, 0, 10, 360);
        EXPECT_EQ(static_cast<bool>(kept), static_cast<bool>(fresh));
        if (!kept || !fresh) return std::nullopt;
        EXPECT_EQ(kept->GetEndPos(), fresh->GetEndPos());
        return kept->GetEndPos();
    };
    const std::optional<Vector2> first = search();
    ASSERT_TRUE(first);
    EXPECT_GT(engine::Magnitude(*first - Vector2{0, ring}), 0.5f) << "the preferred candidate is taken";
    EXPECT_EQ(search(), first) << "nothing moved";
    aside->GetTransform()->SetPosition({-6, 0, -5});
    EXPECT_EQ(search(), first) << "a mob that blocked no candidate moved";
    // The middle mob steps aside: the candidate that it blocked is free.
    blockers[2]->GetTransform()->SetPosition({6, 0, -6});
    EXPECT_NE(search(), first);
    blockers[2]->GetTransform()->SetPosition(place(0));
    EXPECT_EQ(search(), first);
    // A mob that keeps the answer's spot, by its reserved move's end and then by standing on it.
    aside->ReserveMove(New<UnitMove>(*aside, first->x, first->y));
    EXPECT_NE(search(), first);
    aside->ReleaseMove(*aside->GetReservedMove());
    EXPECT_EQ(search(), first);
    aside->GetTransform()->SetPosition(Core::Util::Vector2To3(*first));
    EXPECT_NE(search(), first);
    aside->GetTransform()->SetPosition({-6, 0, -6});
    EXPECT_EQ(search(), first);
    // A reserved move's end that blocked a candidate moves with the move.
    blockers[2]->ReserveMove(New<UnitMove>(*blockers[2], 0, ring));
    blockers[2]->GetTransform()->SetPosition({6, 0, -6});
    EXPECT_EQ(search(), first) << "the reserved end blocks where the mob stood";
    blockers[2]->ReleaseMove(*blockers[2]->GetReservedMove());
    EXPECT_NE(search(), first);
    // A blocker that is destroyed blocks no more, whether or not the registry has let it go yet.
    blockers[2]->GetTransform()->SetPosition(place(0));
    EXPECT_EQ(search(), first);
    blockers[2]->DestroyImmediate();
    EXPECT_NE(search(), first);
}

TEST_F(MoveSearchTest, ABoxedInShooterFailsAtOnceOnlyWhileWhatBlockedItsLanesStands) {
    const Ref<CombatUnit> target = m_Arena.SpawnHero({0, 0, 0});
    const Ref<CombatUnit> shooter = Mob({0, 0, 6});
    // Seven mobs close round the target on the shooter's side block every lane that turns up to 85 degrees.
    std::vector<Ref<CombatUnit>> wall;
    const auto place = [](float degrees) {
        const float radians = degrees * engine::Deg2Rad;
        return Vector3{1.2f * std::sin(radians), 0, 1.2f * std::cos(radians)};
    };
    for (int i = -3; i <= 3; ++i) wall.push_back(Mob(place(static_cast<float>(i) * 30)));
    const Ref<CombatUnit> aside = Mob({-6, 0, -6});
    MoveManager::ShootingSearchMemo memo;
    // With the memo, a search answers as one without it.
    const auto search = [&] { return ShootsAsWithoutMemo(*shooter, target, memo); };
    EXPECT_FALSE(search()) << "every lane is blocked";
    aside->GetTransform()->SetPosition({-6, 0, -5});
    EXPECT_FALSE(search()) << "a mob that blocked no lane moved";
    // The middle three step aside: the lanes that they blocked open.
    for (int i = 2; i <= 4; ++i)
        wall[static_cast<size_t>(i)]->GetTransform()->SetPosition({6 + static_cast<float>(i), 0, -6});
    EXPECT_TRUE(search());
    for (int i = 2; i <= 4; ++i)
        wall[static_cast<size_t>(i)]->GetTransform()->SetPosition(place(static_cast<float>(i - 3) * 30));
    EXPECT_FALSE(search());
    shooter->GetTransform()->SetPosition({-6, 0, 0});
    EXPECT_TRUE(search()) << "from the side, the lanes turn from a new line";
    shooter->GetTransform()->SetPosition({0, 0, 6});
    EXPECT_FALSE(search());
    // The mobs of the wall that are destroyed close no lane, whether or not the registry has let them go yet.
    for (int i = 2; i <= 4; ++i) wall[static_cast<size_t>(i)]->DestroyImmediate();
    EXPECT_TRUE(search());
}

TEST_F(MoveSearchTest, ABoxedInShootersMemoKeepsTheUnitsNearTheTargetAndAnswersAsASearchWithoutItInACrowd) {
    // Mobs further out stand in the lanes first in the registry's order, then a ring close round the target: the
    // lanes are asked of the near ones first, so the memo keeps those, and the far ones may go without opening a lane.
    const Ref<CombatUnit> target = m_Arena.SpawnHero({0, 0, 0});
    const Ref<CombatUnit> shooter = Mob({0, 0, 7});
    std::vector<Ref<CombatUnit>> far;
    for (int i = -4; i <= 4; ++i) {
        const float radians = static_cast<float>(i) * 20 * engine::Deg2Rad;
        far.push_back(Mob({5 * std::sin(radians), 0, 5 * std::cos(radians)}));
    }
    std::vector<Ref<CombatUnit>> near;
    for (int i = -3; i <= 3; ++i) {
        const float radians = static_cast<float>(i) * 30 * engine::Deg2Rad;
        near.push_back(Mob({1.2f * std::sin(radians), 0, 1.2f * std::cos(radians)}));
    }
    MoveManager::ShootingSearchMemo memo;
    int blocked = 0;
    int open = 0;
    const auto search = [&] {
        const bool found = ShootsAsWithoutMemo(*shooter, target, memo);
        ++(found ? open : blocked);
        return found;
    };
    EXPECT_FALSE(search());
    for (const Ref<CombatUnit>& mob : far) mob->GetTransform()->SetPosition(mob->GetPosition() * 1.5f);
    EXPECT_FALSE(search()) << "the near ring blocks every lane alone";
    // A crowd that shuffles: each step moves one mob of the ring a little, or now and then out of the lanes, and one
    // further out anywhere on the shooter's side, and the memo must answer as the search without it each time.
    uint32_t seed = 12345;
    const auto next = [&](uint32_t below) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    };
    const auto at = [](float degrees, float distance) {
        const float radians = degrees * engine::Deg2Rad;
        return Vector3{distance * std::sin(radians), 0, distance * std::cos(radians)};
    };
    for (int step = 0; step < 300; ++step) {
        const uint32_t i = next(static_cast<uint32_t>(near.size()));
        const float jitter = static_cast<float>(next(21)) - 10;
        near[i]->GetTransform()->SetPosition(
            next(6) == 0 ? Vector3{0, 0, -6}
                         : at((static_cast<float>(i) - 3) * 30 + jitter, 1.1f + static_cast<float>(next(4)) * 0.1f));
        search();
        far[next(static_cast<uint32_t>(far.size()))]->GetTransform()->SetPosition(
            at(static_cast<float>(next(181)) - 90, 3 + static_cast<float>(next(30)) * 0.1f));
        search();
    }
    EXPECT_GT(blocked, 50);
    EXPECT_GT(open, 50);
}

} // namespace
