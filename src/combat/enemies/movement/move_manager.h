#pragma once

#include <array>
#include <cstdint>

#include "combat/act/unit_params.h"
#include "combat/enemies/move_collision.h"
#include "engine/base/math.h"

class CircleWorldColliderDirector;
class CombatUnit;
class RoomBounds;
class UnitMove;

/// The move request that a behaviour tree sends to a unit's animation tree.
class MoveParams : public IntentionParams {
public:
    MoveParams(CombatUnit& unit, Ref<UnitMove> move, LockPriority priority, const Ref<CombatUnit>& target);

    const Ref<UnitMove>& GetMove() const { return m_Move; }
    /// "MoveParams(unit, target, priority, move)", with "null" for a missing unit or target.
    std::string ToString() const override;

private:
    Ref<ActParams> Duplicate() const override { return New<MoveParams>(*this); }

    Ref<UnitMove> m_Move;
};

/// The order in which a tile search visits the tiles around a start tile. Each track owns its iterators and reuses
/// them for every search.
class IGridSearchIterator {
public:
    virtual ~IGridSearchIterator() = default;
    virtual void Initialize(float diameter, Tile start) = 0;
    virtual bool IsNextAvailable() const = 0;
    virtual Tile GetNext() = 0;
};

/// Rings outward from the start tile, which is never given itself; diameter² tiles in all.
class SpiralGridSearchIterator : public IGridSearchIterator {
public:
    /// The first direction; `Random` draws one from the shared random source.
    enum class SearchOrder { Random = -1, East = 0, North = 1, West = 2, South = 3 };
    static constexpr int MAX_DIAMETER = 201;

    void Initialize(float diameter, Tile start, SearchOrder order);
    /// Keeps the direction that the last search ended in (`East` at first).
    void Initialize(float diameter, Tile start) override;
    bool IsNextAvailable() const override { return m_Iterator < m_GridSize; }
    Tile GetNext() override;

private:
    int32_t m_GridSize = 0;
    Tile m_Offset;
    int32_t m_Layer = 1;
    int32_t m_CurrentDirection = 0;
    int32_t m_CountDirectionChanges = 0;
    int32_t m_X = 0;
    int32_t m_Y = 0;
    int32_t m_Iterator = 0;
};

/// The square footprint of a unit around its tile, row by row from the top-left corner, left to right. A footprint
/// of one tile gives nothing, since that tile is tested already.
class RowColumnSearchIterator : public IGridSearchIterator {
public:
    void Initialize(float diameter, Tile start) override;
    bool IsNextAvailable() const override;
    Tile GetNext() override;

private:
    int32_t m_Diameter = 0;
    int32_t m_Radius = 0;
    int32_t m_Iterator = 0;
    int32_t m_Row = 0;
    int32_t m_Column = 0;
    Tile m_Origin;
};

/// The unit side of the move search: tests against the live units of the registry, in its order, at their present
/// positions (`Unit`) or at where they are going and the moves they have reserved (`UnitMove`).
namespace MoveCollider {
/// Whether a unit conflicts with the search circle placed at `position`; the outputs name what it was.
bool CheckAgainstOtherMoves(Vector2 position, const MoveSearch& search, Ref<UnitMove>& hitMove,
                            Ref<CombatUnit>& hitUnit);
bool CheckAgainstMove(Vector2 position, Vector2 theirPosition, float theirRadius, const MoveSearch& search);
/// How far the circle travels from the search's position along `direction` before it touches theirs; -1 for a miss,
/// negative when they overlap at the start.
float CheckCapsuleCollision(Vector2 direction, float length, Vector2 theirPosition, float theirRadius,
                            const MoveSearch& search);
/// Units that already overlap the start are ignored, so a unit can always leave a crowd.
bool CheckCapsuleAgainstOtherMoves(Vector2 direction, float length, const MoveSearch& search, float& hitDistance,
                                   Ref<UnitMove>& hitMove, Ref<CombatUnit>& hitUnit);
} // namespace MoveCollider

/// The ground-plane questions of mob movement: where a unit may stand, how far it may go, where it may shoot from.
/// Stateless; it reads the live units, the room's round obstacles and the current room's rectangle. Searches allocate
/// nothing but the move they return, and each one is bounded whatever the room or the radii in the data.
namespace MoveManager {
inline constexpr float DEBUG_DRAW_DURATION = 0.5f;
inline constexpr float DEBUG_DRAW_HEIGHT = 1;
inline constexpr float DEBUG_DRAW_CIRCLE_COLLIDER_RADIUS = 0.25f;
/// The most rings and candidates of one ring search, and the most steps of one walk along a line.
inline constexpr int MAX_RINGS = 128;
inline constexpr int MAX_CANDIDATES = 4096;
inline constexpr int MAX_STEPS = 256;

/// A search radius never below `VECTOR_EPSILON`, so that rings and steps stay finite.
float SafeRadius(float radius);

/// The room (with the radius as margin), the round obstacles of the mask and the units of the mask leave it free.
bool CheckPosition(Vector2 position, const MoveSearch& search);
/// The first free position on rings between the two radii around `center`, nearest the search direction first.
bool FindPosition(Vector2 center, Vector2 searchDirection, float innerRadius, float outerRadius, float arc,
                  bool nearToFar, const MoveSearch& search, Vector2& foundPosition);
/// The free distance along a unit direction from the search's position.
float RequestMoveByRay(Vector2 direction, float distance, const MoveSearch& search);
/// A straight move of the unit: as far as the ray mask lets it, then back until the end mask is satisfied.
bool RequestMoveByRay(Vector2& endPosition, CombatUnit& unit, Vector3 direction, float maxDistance, float minDistance,
                      MoveCollision rayMask, MoveCollision endPositionMask);
/// What a combat move's search was asked and how it answered, with what blocked each candidate that it tried before
/// its answer: the room, its round obstacles, or a place where a unit stood, was headed or had its reserved move end.
/// Asked the same again while the room, its obstacles and each of those units stand as they stood, every one of those
/// candidates is blocked still, so the search answers as before once its answer (if it found one) is still free. A
/// caller that searches again and again (a track) keeps one; a mob that waits in a crowd asks at every update.
class CombatSearchMemo {
public:
    /// The whole question of one search, as it was put after the search radius was made safe.
    struct Question {
        MoveSearch Search;
        int TargetID = 0;
        Vector2 Center{0};
        std::array<float, 7> Bands{};
    };
    struct Blocker {
        Ref<CombatUnit> Unit;
        size_t Index = 0;
        /// The unit's reserved move's end rather than where it stands or is headed.
        bool Reserved = false;
        Vector2 Point{0};
        float Reach2 = 0;
    };

    /// Whether the kept search was put this question in this room; then `found` says whether it found a place, and
    /// `position` which.
    bool Recall(const Question& question, const Ref<RoomBounds>& bounds,
                const Ref<CircleWorldColliderDirector>& circles, bool& found, Vector2& position) const;
    /// Starts a new record; nothing is kept until `Keep`.
    void Forget();
    /// Remembers a blocker of some candidate once; false when there are more than a memo holds.
    bool Add(const Blocker& blocker);
    /// `readAt` is `engine::DestroyedCount()` from before the search read the units, when every blocker was alive.
    void Keep(const Question& question, const Ref<RoomBounds>& bounds, const Ref<CircleWorldColliderDirector>& circles,
              bool found, Vector2 position, uint64_t readAt);

private:
    /// A mob jammed in a crowd of 200 meets about a hundred units over its rings.
    static constexpr size_t MOST = 128;

    /// Bit for bit, so that the same question tries the same candidates.
    static bool Same(const Question& a, const Question& b);
    bool SameRect(const Rect& rect) const;

    std::array<Blocker, MOST> m_Blockers;
    size_t m_Count = 0;
    bool m_Kept = false;
    Question m_Question;
    Ref<RoomBounds> m_Bounds;
    Rect m_Rect{};
    Ref<CircleWorldColliderDirector> m_Circles;
    uint32_t m_CirclesVersion = 0;
    bool m_Found = false;
    Vector2 m_Position{0};
    /// While `engine::DestroyedCount()` stands here, every blocker is alive.
    uint64_t m_ReadAt = 0;
};

/// A move into a band around where the target is going, on the unit's side of it, or into the fallback band. With a
/// memo, a search put the same question while what blocked its candidates stands answers at once.
Ref<UnitMove> RequestCombatMove(CombatUnit& unit, const Ref<CombatUnit>& target, MoveCollision mask, float minRange,
                                float maxRange, float arc, float fallbackMin, float fallbackMax, float fallbackArc,
                                CombatSearchMemo* memo = nullptr);
/// Why a shooting-position search found every lane blocked: the units that blocked them, as the search read them,
/// and the two ends of the line. While none of them has moved, every lane is blocked still, and the next search of
/// the same unit fails at once. A caller that searches again and again (a track) keeps one.
class ShootingSearchMemo {
public:
    /// Whether a search of the unit at the target would fail as the remembered one did.
    bool StillBlocked(const CombatUnit& unit, const CombatUnit& target) const;
    void Forget() {
        for (size_t i = 0; i < m_Count; ++i) m_Blockers[i].Unit = nullptr;
        m_Count = 0;
        m_Kept = false;
    }
    /// Remembers a blocker of some lane; false when there are more than a memo holds.
    bool Add(const Ref<CombatUnit>& unit, size_t index, Vector3 position, float radius);
    /// `readAt` is `engine::DestroyedCount()` from before the search read the units, when every blocker was alive.
    void Keep(const CombatUnit& unit, const CombatUnit& target, uint64_t readAt);

private:
    struct Blocker {
        Ref<CombatUnit> Unit;
        size_t Index = 0;
        Vector3 Position{0};
        float Radius = 0;
    };
    /// One blocker a lane at most.
    static constexpr size_t MOST = 35;

    std::array<Blocker, MOST> m_Blockers;
    size_t m_Count = 0;
    bool m_Kept = false;
    int m_UnitID = 0;
    int m_TargetID = 0;
    Vector3 m_UnitPosition{0};
    Vector3 m_TargetPosition{0};
    /// While `engine::DestroyedCount()` stands here, every blocker is alive.
    uint64_t m_ReadAt = 0;
};

/// A free position with no unit on the line of fire to the target, in steps of 5 degrees away from the present line.
/// With a memo, a search whose lanes are all blocked by the units that blocked them last time fails at once.
Ref<UnitMove> RequestShootingPosition(CombatUnit& unit, const Ref<CombatUnit>& target, float minRange, float maxRange,
                                      MoveCollision mask, ShootingSearchMemo* memo = nullptr);
/// A tile holding a round obstacle of `obstacleMask` that is itself free for the search, such as water to dive into.
bool TryGetColliderInGridRadius(Vector2& position, Vector3 center, MoveCollision obstacleMask, const MoveSearch& search,
                                IGridSearchIterator& tiles, float maxRadius, float minRadius,
                                IGridSearchIterator* footprint);
/// Every tile of the footprint holds an obstacle of the mask.
bool SearchAdjacentTiles(Tile tile, float diameter, MoveCollision obstacleMask, IGridSearchIterator& footprint);
/// A step of `distance` along the direction, tried in lanes fanned across `width`.
Ref<UnitMove> RequestStepMove(CombatUnit& unit, Vector3 direction, float distance, float width, bool insideOut,
                              MoveCollision mask);
/// The lanes of a step move. The first lane that passes the whole distance wins: inside-out it gives the far end,
/// far-end-inward it gives the start, which is what that order has to show for a free lane. When no lane passes, the
/// lane that got furthest gives the point where it was blocked, if it got further than `EPSILON`.
bool RequestStepMoveInternal(Vector2& result, Vector2 direction, float distance, float width, bool insideOut,
                             const MoveSearch& search);
} // namespace MoveManager
