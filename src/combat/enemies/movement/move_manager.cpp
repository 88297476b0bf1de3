#include "combat/enemies/movement/move_manager.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <span>

#include "combat/enemies/move_behaviour.h"
#include "combat/space/circle_world_collider.h"
#include "combat/space/collider_state_behaviour.h"
#include "combat/space/unit_places.h"
#include "combat/space/unit_query.h"
#include "combat/stats/lock_priority.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/unit_move.h"
#include "core/debug/debug_draw.h"
#include "core/logging/debug_util.h"
#include "core/options/quor_debug_options.h"
#include "core/services/director.h"
#include "core/util/vector_util.h"
#include "engine/base/destroyed_count.h"
#include "engine/base/format.h"
#include "engine/base/numeric.h"
#include "engine/base/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "rooms/bounds/room_bounds.h"
#include "rooms/current_room.h"

using Core::Util::EPSILON;
using Core::Util::Vector2To3;
using Core::Util::Vector3To2;
using Core::Util::VECTOR_EPSILON;

MoveParams::MoveParams(CombatUnit& unit, Ref<UnitMove> move, LockPriority priority, const Ref<CombatUnit>& target)
    : IntentionParams(unit, priority), m_Move(std::move(move)) {
    SetTarget(target);
}

std::string MoveParams::ToString() const {
    return Concat(TextStart("MoveParams"), ", ", engine::EnumName(GetPriority()), ", ",
                  m_Move ? m_Move->ToString() : "null", ")");
}

// ---- Iterators ----

void SpiralGridSearchIterator::Initialize(float diameter, Tile start, SearchOrder order) {
    m_CurrentDirection = order == SearchOrder::Random ? engine::Random::Range(0, 4) : static_cast<int32_t>(order);
    Initialize(diameter, start);
}

void SpiralGridSearchIterator::Initialize(float diameter, Tile start) {
    m_Offset = start;
    m_X = 0;
    m_Y = 0;
    m_Iterator = 0;
    m_CountDirectionChanges = 0;
    m_Layer = 1;
    // No room is wider than 100, so a wider spiral would only visit tiles outside it.
    const float bounded = std::clamp(diameter, 0.0f, static_cast<float>(MAX_DIAMETER));
    m_GridSize = engine::ToInt(bounded * bounded);
}

Tile SpiralGridSearchIterator::GetNext() {
    const auto turn = [this](int32_t next) {
        m_CurrentDirection = next;
        if (++m_CountDirectionChanges % 4 == 0) ++m_Layer;
    };
    switch (m_CurrentDirection) {
        case 0:
            if (++m_X == m_Layer) turn(1);
            break;
        case 1:
            if (++m_Y == m_Layer) turn(2);
            break;
        case 2:
            if (--m_X == -m_Layer) turn(3);
            break;
        default:
            if (--m_Y == -m_Layer) turn(0);
            break;
    }
    ++m_Iterator;
    return m_Offset + Tile{m_X, m_Y};
}

void RowColumnSearchIterator::Initialize(float diameter, Tile start) {
    m_Diameter = engine::RoundToInt(diameter);
    if (m_Diameter == 0) return;
    if (m_Diameter % 2 == 0) Core::DebugUtil::Error("Even sized mob is not supported");
    m_Iterator = 0;
    m_Row = 0;
    m_Column = 0;
    m_Radius = (m_Diameter - 1) / 2;
    m_Origin = start + Tile{-m_Radius, m_Radius};
}

bool RowColumnSearchIterator::IsNextAvailable() const {
    if (m_Diameter <= 1 && m_Diameter % 2 != 0) return false;
    return m_Iterator < m_Diameter * m_Diameter;
}

Tile RowColumnSearchIterator::GetNext() {
    if (m_Iterator > 0 && m_Iterator % m_Diameter == 0) {
        --m_Row;
        m_Column = 0;
    }
    const Tile tile = m_Origin + Tile{m_Column, m_Row};
    ++m_Column;
    ++m_Iterator;
    return tile;
}

// ---- Units ----

namespace {

/// A shooting position's lane from the target: how far it reaches and how wide it is on each side.
constexpr float LANE_LENGTH = 100;
constexpr float LANE_RADIUS = 0.2f;

/// Whether the unit of a slot of the registry counts for the search: alive, with a collider, and not the searcher.
bool CountsFor(const MoveSearch& search, const UnitPlaces& places, size_t slot) {
    return places.HasColliders(slot) && places.ID(slot) != search.IgnoreID && !places.Dead(slot);
}

/// The live units of the list other than the searcher, in its order, with the radius of the search's comparison and
/// their place in the list; `places` are the list's records.
template <class Visit>
bool ForEachOtherUnitOf(const std::vector<Ref<CombatUnit>>& units, const UnitPlaces& places, const MoveSearch& search,
                        const Visit& visit) {
    for (size_t i = 0; i < units.size(); ++i) {
        const Ref<CombatUnit>& unit = units[i];
        if (!unit || !CountsFor(search, places, i)) continue;
        if (visit(*unit, places.Radius(i, search.CompareToUnit, *unit), i)) return true;
    }
    return false;
}

/// The first unit of the list, in its order, that `inWay` (a test that only reads, given the unit's slot and the
/// radius of its comparison) finds in the way of the search, and that counts for the search; -1 for none. It is the
/// unit that `ForEachOtherUnitOf` would stop at.
template <class InWay>
std::ptrdiff_t FirstCountingUnitInWay(const std::vector<Ref<CombatUnit>>& units, const UnitPlaces& places,
                                      const MoveSearch& search, const InWay& inWay) {
    if (search.CompareToUnit == UnitRadius::Pathfinding) {
        for (size_t i = 0; i < units.size(); ++i) {
            const Ref<CombatUnit>& unit = units[i];
            if (!unit || !places.HasColliders(i)) continue;
            if (!inWay(i, places.Radius(i, search.CompareToUnit, *unit))) continue;
            if (places.ID(i) != search.IgnoreID && !places.Dead(i)) return static_cast<std::ptrdiff_t>(i);
        }
        return -1;
    }
    // The records give the radius: a unit's lifetime is asked only once it stands in the way, so a walk past a crowd
    // reads their records and not the lifetimes as well. A slot whose unit was destroyed when it was read has no
    // colliders in its record; one destroyed since keeps a readable transform until the registry lets it go.
    for (size_t i = 0; i < units.size(); ++i) {
        if (!places.HasColliders(i) || !inWay(i, places.Radius(i, search.CompareToUnit))) continue;
        if (places.ID(i) != search.IgnoreID && !places.Dead(i) && units[i]) return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

/// The reach of another unit of that radius, squared, as the snapshot and `MoveCollider::CheckAgainstMove` work it out.
float Reach2(const MoveSearch& search, float radius) {
    const float reach = search.Radius + radius - 0.01f;
    return reach * reach;
}

/// The point by which the unit of a slot blocks the search: where it is headed for a test of moves (its move's end at
/// height 0, else where it stands, as `CombatUnit::GetDesitination` reads them), else where it stands.
Vector2 ObstaclePoint(const MoveSearch& search, UnitPlaces& places, size_t slot) {
    return Vector3To2(search.HasFlag(MoveCollision::UnitMove) ? places.Headed(slot) : places.Standing(slot));
}

bool SameBits(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

bool SameBits(Vector2 a, Vector2 b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y);
}

Ref<RoomBounds> CurrentBounds() {
    return Rooms::CurrentRoom::Bounds();
}

void DrawCandidate(Vector2 position, float radius, Color color) {
    Core::DebugUtil::DrawCircle(QuorDebugOptions::DrawPathfinding, Vector2To3(position, MoveManager::DEBUG_DRAW_HEIGHT),
                                radius, color, MoveManager::DEBUG_DRAW_DURATION);
}

/// A direction turned by an angle one way and the other, as `Core::Util::Rotate2D` turns it: the sine of the opposite
/// angle is the opposite sine and its cosine the same, so one pair serves both.
struct Turned {
    Vector2 Positive;
    Vector2 Negative;
};

Turned TurnBothWays(Vector2 v, float cos, float sin) {
    return {{v.x * cos - v.y * sin, v.x * sin + v.y * cos}, {v.x * cos + v.y * sin, v.y * cos - v.x * sin}};
}

/// The cosines and sines of a ring's turns, k steps of its angle, kept for the rings that searches meet again and
/// again: a ring's step follows from its radius and the searcher's, which the mobs of a room share, and a crowded ring
/// turns a few dozen times a search. Each is worked out as a search would work it out, so a kept one is the same.
class RingTurns {
public:
    /// The kept turns of a step of so many degrees; another step that falls in the same slot takes it over.
    static RingTurns& Of(float angleStep) {
        static std::array<RingTurns, SLOTS> kept;
        uint32_t bits = 0;
        std::memcpy(&bits, &angleStep, sizeof bits);
        RingTurns& turns = kept[(bits * 2654435761u) >> (32 - SLOT_BITS)];
        if (turns.m_Known == 0 || std::memcmp(&turns.m_AngleStep, &angleStep, sizeof angleStep) != 0) {
            turns.m_AngleStep = angleStep;
            turns.m_Known = 0;
        }
        return turns;
    }

    Turned Turn(Vector2 v, int k) {
        if (k < m_Known)
            return TurnBothWays(v, m_Turns[static_cast<size_t>(k)].Cos, m_Turns[static_cast<size_t>(k)].Sin);
        const float radians = static_cast<float>(k) * m_AngleStep * engine::Deg2Rad;
        const float cos = std::cos(radians);
        const float sin = std::sin(radians);
        if (k == m_Known && k < MOST) m_Turns[static_cast<size_t>(m_Known++)] = {cos, sin};
        return TurnBothWays(v, cos, sin);
    }

private:
    static constexpr int SLOT_BITS = 7;
    static constexpr size_t SLOTS = size_t{1} << SLOT_BITS;
    /// A ring of the widest room turns fewer times than this for each side at the radii of the starter mobs.
    static constexpr int MOST = 48;

    struct CosSin {
        float Cos;
        float Sin;
    };
    float m_AngleStep = 0;
    int m_Known = 0;
    std::array<CosSin, MOST> m_Turns{};
};

/// What the unit test of a search reads of one other unit, read once for all its candidates: no unit moves while
/// a search places them.
struct UnitObstacle {
    /// The ground position for a test of present positions, else the destination.
    Vector2 Position;
    /// The square of the distance within which a candidate overlaps the unit, as `MoveCollider::CheckAgainstMove`
    /// works it out for the search's radius.
    float Reach2;
    bool Reserved;
    Vector2 ReservedEnd;
    /// Where the unit stands in the registry's list.
    uint32_t Index;
};

/// What blocked a candidate: nothing, the room or its round obstacles, or else a place of the snapshot's unit of
/// that number, twice over and one more for its reserved move's end.
constexpr int32_t NOT_BLOCKED = -1;
constexpr int32_t BY_ROOM = -2;

constexpr int32_t UnitBlocker(size_t unit, bool reserved) {
    return static_cast<int32_t>(unit * 2 + (reserved ? 1 : 0));
}

/// A snapshot's obstacles sorted into square cells, so that a candidate reads only the few near it: in a crowd, a
/// free candidate would otherwise read every unit of the room. Each unit stands for one point, or two with its
/// reserved move's end, and a point blocks within its own reach. A candidate reads the cells that lie within the
/// widest reach of it, with a margin far wider than the rounding of the places, so they hold every point within reach
/// of it: the grid answers "blocked or not" as the plain walk does, whatever order it reads the points in.
class ObstacleGrid {
public:
    /// Below this many units the plain walk, which stops at the first blocker, is as cheap as the grid. Above it, a
    /// few walks of the list cost what laying out the grid does, and a search that needs more than a few mostly
    /// tries hundreds of candidates: in a crowd most searches find nothing.
    static constexpr size_t MIN_UNITS = 40;
    static constexpr int PLAIN_CHECKS = 4;

    /// False when the points cannot be laid out (a place that is not finite); then the plain walk answers.
    bool Build(std::span<const UnitObstacle> units) {
        std::vector<Point>& points = Scratch().Points;
        points.clear();
        float widest = 0;
        Vector2 low{std::numeric_limits<float>::max()};
        Vector2 high{std::numeric_limits<float>::lowest()};
        const auto take = [&](Vector2 point, float reach2, int32_t blocker) {
            if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(reach2)) return false;
            widest = std::max(widest, reach2);
            low = glm::min(low, point);
            high = glm::max(high, point);
            points.push_back({point, reach2, 0, blocker});
            return true;
        };
        for (size_t i = 0; i < units.size(); ++i) {
            const UnitObstacle& unit = units[i];
            if (!take(unit.Position, unit.Reach2, UnitBlocker(i, false))) return false;
            if (unit.Reserved && !take(unit.ReservedEnd, unit.Reach2, UnitBlocker(i, true))) return false;
        }
        m_Reach = std::sqrt(widest) * 1.001f + 0.001f;
        // The reach, so that a candidate reads at most three cells across and three down, which hold fewer points
        // beyond its reach than two cells of twice the size.
        float cell = m_Reach;
        const Vector2 size = high - low;
        while ((size.x / cell + 1) * (size.y / cell + 1) > static_cast<float>(MAX_CELLS)) cell *= 2;
        m_Low = low;
        m_Inverse = 1 / cell;
        m_Columns = static_cast<int>(size.x * m_Inverse) + 1;
        m_Rows = static_cast<int>(size.y * m_Inverse) + 1;
        // Counted, then placed: each cell's points lie together, and the cells of a row side by side.
        std::vector<uint32_t>& starts = Scratch().Starts;
        starts.assign(static_cast<size_t>(m_Columns * m_Rows) + 1, 0);
        for (Point& point : points) {
            point.Cell = static_cast<uint32_t>(Row(point.Position.y) * m_Columns + Column(point.Position.x));
            ++starts[point.Cell + 1];
        }
        for (size_t i = 1; i < starts.size(); ++i) starts[i] += starts[i - 1];
        std::vector<Point>& filed = Scratch().Filed;
        filed.resize(points.size());
        std::vector<uint32_t>& next = Scratch().Next;
        next.assign(starts.begin(), starts.end() - 1);
        for (const Point& point : points) filed[next[point.Cell]++] = point;
        return true;
    }

    /// A point within reach of the position, as `UnitBlocker` numbers it, or `NOT_BLOCKED`.
    int32_t Blocker(Vector2 position) const {
        // A place that is not finite is within no unit's reach, as the plain walk finds.
        if (!std::isfinite(position.x) || !std::isfinite(position.y)) return NOT_BLOCKED;
        const int firstColumn = std::max(Column(position.x - m_Reach), 0);
        const int lastColumn = std::min(Column(position.x + m_Reach), m_Columns - 1);
        if (lastColumn < firstColumn) return NOT_BLOCKED;
        const int lastRow = std::min(Row(position.y + m_Reach), m_Rows - 1);
        const std::vector<uint32_t>& starts = Scratch().Starts;
        const std::vector<Point>& filed = Scratch().Filed;
        for (int row = std::max(Row(position.y - m_Reach), 0); row <= lastRow; ++row) {
            const auto from = static_cast<size_t>(row * m_Columns + firstColumn);
            const auto to = static_cast<size_t>(row * m_Columns + lastColumn);
            for (uint32_t i = starts[from]; i < starts[to + 1]; ++i) {
                if (engine::SqrMagnitude(position - filed[i].Position) < filed[i].Reach2) return filed[i].Blocker;
            }
        }
        return NOT_BLOCKED;
    }

private:
    static constexpr int MAX_CELLS = 4096;

    struct Point {
        Vector2 Position;
        float Reach2;
        uint32_t Cell;
        int32_t Blocker;
    };

    /// Clamped before the conversion, so that a far place makes no overflow: -1 lies before the first cell and
    /// `count` after the last. Every step is monotonic, so a place further on never falls in an earlier cell, which
    /// is all that the margin of the reach needs.
    static int Index(float offset, float inverse, int count) {
        return static_cast<int>(std::clamp(offset * inverse, -1.0f, static_cast<float>(count)) + 1.0f) - 1;
    }
    int Column(float x) const { return Index(x - m_Low.x, m_Inverse, m_Columns); }
    int Row(float y) const { return Index(y - m_Low.y, m_Inverse, m_Rows); }

    /// The points as read, the same filed by cell, where each cell's points start, and the next free place of each
    /// cell while they are filed.
    struct Lists {
        std::vector<Point> Points;
        std::vector<Point> Filed;
        std::vector<uint32_t> Starts;
        std::vector<uint32_t> Next;
    };
    // One set of lists serves every search, so that a steady fight allocates nothing; searches never nest.
    static Lists& Scratch() {
        static Lists lists;
        return lists;
    }

    Vector2 m_Low{0};
    float m_Inverse = 1;
    float m_Reach = 0;
    int m_Columns = 0;
    int m_Rows = 0;
};

/// Where all the candidates of a search lie: within the radius of the centre.
struct SearchArea {
    Vector2 Center;
    float Radius;
};

/// The other units of one search, in the registry's order (empty when the search does not test units), the room's
/// bounds and its round obstacles: the room does not change while a search runs either. It serves the search that
/// it was made for, whose radius its reaches hold. Given the search's area, it leaves out the units too far from it
/// to block any candidate in it, which no check would have found.
class UnitSnapshot {
public:
    explicit UnitSnapshot(const MoveSearch& search, std::optional<SearchArea> area = {})
        : UnitSnapshot(search, area, CurrentBounds(), Director::Get<CircleWorldColliderDirector>()) {}
    /// With the room's bounds and round obstacles as the caller read them.
    UnitSnapshot(const MoveSearch& search, std::optional<SearchArea> area, Ref<RoomBounds> bounds,
                 Ref<CircleWorldColliderDirector> circles)
        : m_Units(Scratch()),
          m_ReadAt(engine::DestroyedCount()),
          m_Bounds(std::move(bounds)),
          m_Circles(std::move(circles)) {
        m_Units.clear();
        if (m_Bounds) {
            // As `RoomBounds::IsPointInRoom` works out its limits for the search's radius.
            m_HalfWidth = m_Bounds->Bounds().width * 0.5f - search.Radius;
            m_HalfLength = m_Bounds->Bounds().height * 0.5f - search.Radius;
        }
        const bool moves = search.HasFlag(MoveCollision::UnitMove);
        if (!MoveCollisionExtensions::HasUnitCollider(search.Mask)) return;
        m_Manager = CombatUnitManager::Get();
        if (!m_Manager) return;
        if (area && !std::isfinite(area->Radius)) area.reset();
        // As `ForEachOtherUnitOf` would take them, from their records.
        const std::vector<Ref<CombatUnit>>& units = m_Manager->GetUnitList();
        UnitPlaces& places = UnitPlaces::Of(*m_Manager);
        // The radius of the records' kinds needs no unit: then a unit's lifetime is asked only of those near enough.
        const bool kept = search.CompareToUnit != UnitRadius::Pathfinding;
        for (size_t index = 0; index < units.size(); ++index) {
            const Ref<CombatUnit>& other = units[index];
            if ((!kept && !other) || !places.HasColliders(index)) continue;
            const float radius =
                kept ? places.Radius(index, search.CompareToUnit) : places.Radius(index, search.CompareToUnit, *other);
            const bool reserved = moves && places.Reserved(index);
            const float reach = search.Radius + radius - 0.01f;
            const UnitObstacle obstacle{ObstaclePoint(search, places, index), reach * reach, reserved,
                                        reserved ? places.ReservedEnd(index) : Vector2{0},
                                        static_cast<uint32_t>(index)};
            if (area && !Near(obstacle.Position, *area, reach) &&
                !(obstacle.Reserved && Near(obstacle.ReservedEnd, *area, reach))) {
                continue;
            }
            if (places.ID(index) != search.IgnoreID && !places.Dead(index) && (!kept || other))
                m_Units.push_back(obstacle);
        }
    }
    UnitSnapshot(const UnitSnapshot&) = delete;
    UnitSnapshot& operator=(const UnitSnapshot&) = delete;
    ~UnitSnapshot() { m_Units.clear(); }

    const Ref<RoomBounds>& Bounds() const { return m_Bounds; }
    /// As `RoomBounds::IsPointInRoom` answers for the search's radius, or true without a room.
    bool InRoom(Vector2 position) const {
        return !m_Bounds || (std::abs(position.x) <= m_HalfWidth && std::abs(position.y) <= m_HalfLength);
    }
    const Ref<CircleWorldColliderDirector>& Circles() const { return m_Circles; }
    /// Whether the search's candidates are drawn, which does not change while it runs.
    bool Draws() const { return m_Draws; }
    /// `engine::DestroyedCount()` before the units were read: every unit of the snapshot was alive then.
    uint64_t ReadAt() const { return m_ReadAt; }

    /// A place of a unit as it was read that blocks the position, as `Check` finds one, or `NOT_BLOCKED`; in a
    /// crowd, through the grid, so not always the first in the registry's order. The hint, a blocker of a neighbouring
    /// candidate, is asked first.
    int32_t Blocker(Vector2 position, int32_t hint = NOT_BLOCKED) const {
        if (hint >= 0 && Blocks(position, hint)) return hint;
        if (m_Grid == GridState::Built) return Grid().Blocker(position);
        if (m_Grid == GridState::Unknown && ++m_PlainChecks > ObstacleGrid::PLAIN_CHECKS) {
            m_Grid =
                m_Units.size() >= ObstacleGrid::MIN_UNITS && Grid().Build(m_Units) ? GridState::Built : GridState::None;
            if (m_Grid == GridState::Built) return Grid().Blocker(position);
        }
        return First(position);
    }

    /// As `MoveCollider::CheckAgainstOtherMoves`, against the units as they were read: the first unit in the
    /// registry's order that the position overlaps, and where it stands, is headed or has its reserved move end.
    bool Check(Vector2 position, Vector2& blocker) const {
        const int32_t first = First(position);
        if (first == NOT_BLOCKED) return false;
        blocker = Place(first);
        return true;
    }

    /// Whether the place that a blocker of `Blocker` stands for blocks the position.
    bool Blocks(Vector2 position, int32_t blocker) const {
        return engine::SqrMagnitude(position - Place(blocker)) < Obstacle(blocker).Reach2;
    }

    /// The place that a blocker of `Blocker` stands for, and the unit of the registry's list that it belongs to.
    Vector2 Place(int32_t blocker) const {
        const UnitObstacle& unit = m_Units[static_cast<size_t>(blocker / 2)];
        return blocker % 2 ? unit.ReservedEnd : unit.Position;
    }
    size_t Count() const { return m_Units.size(); }
    const UnitObstacle& Obstacle(int32_t blocker) const { return m_Units[static_cast<size_t>(blocker / 2)]; }
    const Ref<CombatUnit>& UnitOf(int32_t blocker) const { return m_Manager->GetUnitList()[Obstacle(blocker).Index]; }

private:
    int32_t First(Vector2 position) const {
        for (size_t i = 0; i < m_Units.size(); ++i) {
            const UnitObstacle& other = m_Units[i];
            if (engine::SqrMagnitude(position - other.Position) < other.Reach2) return UnitBlocker(i, false);
            if (other.Reserved && engine::SqrMagnitude(position - other.ReservedEnd) < other.Reach2)
                return UnitBlocker(i, true);
        }
        return NOT_BLOCKED;
    }

    /// A point further than this from the area is beyond the reach of every candidate in it, with a margin far wider
    /// than the rounding of the candidates' places.
    static bool Near(Vector2 point, const SearchArea& area, float reach) {
        const float limit = std::abs(area.Radius) + std::abs(reach) + 0.01f;
        return !(engine::SqrMagnitude(point - area.Center) > limit * limit);
    }

    /// One list serves every search, so that a steady fight allocates nothing; searches never nest.
    static std::vector<UnitObstacle>& Scratch() {
        static std::vector<UnitObstacle> units;
        return units;
    }

    /// The grid is laid out once a search has tried a few candidates: most searches try only a few.
    enum class GridState { Unknown, Built, None };
    static ObstacleGrid& Grid() {
        static ObstacleGrid grid;
        return grid;
    }

    std::vector<UnitObstacle>& m_Units;
    uint64_t m_ReadAt;
    Ref<CombatUnitManager> m_Manager;
    mutable GridState m_Grid = GridState::Unknown;
    mutable int m_PlainChecks = 0;
    Ref<RoomBounds> m_Bounds;
    float m_HalfWidth = 0;
    float m_HalfLength = 0;
    Ref<CircleWorldColliderDirector> m_Circles;
    bool m_Draws = QuorDebugOptions::DrawPathfinding.IsSet();
};

void DrawBlocked(Vector2 position, Vector2 blocker, float radius) {
    if (!QuorDebugOptions::DrawPathfinding.IsSet()) return;
    DrawCandidate(position, radius, Color::Yellow);
    Core::DebugUtil::DrawLine2(QuorDebugOptions::DrawPathfinding, Vector2To3(position, MoveManager::DEBUG_DRAW_HEIGHT),
                               Vector2To3(blocker, MoveManager::DEBUG_DRAW_HEIGHT), Color::Yellow,
                               MoveManager::DEBUG_DRAW_DURATION);
}

/// The room, the round obstacles and the units of the mask leave the position free; the room and the units are those
/// that `units` read, or the live ones when it is null. Given `blocker`, a snapshot's unit numbered there (as
/// `UnitSnapshot::Blocker` numbers them) is asked first, and a blocked position says there what blocked it.
bool CheckPositionAgainst(Vector2 position, const MoveSearch& search, const UnitSnapshot* units,
                          int32_t* blocker = nullptr) {
    // A snapshot's room is read where it lies, without a count of its own for each candidate.
    const Ref<RoomBounds> liveBounds = units ? nullptr : CurrentBounds();
    if (units ? !units->InRoom(position) : liveBounds && !liveBounds->IsPointInRoom(position, search.Radius)) {
        DrawCandidate(position, search.Radius, Color::Magenta);
        if (blocker) *blocker = BY_ROOM;
        return false;
    }
    if (MoveCollisionExtensions::HasWorldCollider(search.Mask)) {
        const Ref<CircleWorldColliderDirector> liveCircles =
            units ? nullptr : Director::Get<CircleWorldColliderDirector>();
        const Ref<CircleWorldColliderDirector>& circles = units ? units->Circles() : liveCircles;
        if (circles && circles->CheckCollisions(position, search)) {
            DrawCandidate(position, search.Radius, Color::Magenta);
            if (blocker) *blocker = BY_ROOM;
            return false;
        }
    }
    if (units && units->Draws()) {
        Vector2 place;
        if (units->Check(position, place)) {
            DrawBlocked(position, place, search.Radius);
            return false;
        }
    } else if (units) {
        const int32_t found = units->Blocker(position, blocker ? *blocker : NOT_BLOCKED);
        if (found != NOT_BLOCKED) {
            if (blocker) *blocker = found;
            return false;
        }
    } else {
        Ref<UnitMove> hitMove;
        Ref<CombatUnit> hitUnit;
        if (MoveCollider::CheckAgainstOtherMoves(position, search, hitMove, hitUnit)) {
            DrawBlocked(position, hitMove ? hitMove->GetEndPos() : Vector3To2(hitUnit->GetPosition()), search.Radius);
            return false;
        }
    }
    DrawCandidate(position, search.Radius, Color::Blue);
    return true;
}

} // namespace

bool MoveCollider::CheckAgainstMove(Vector2 position, Vector2 theirPosition, float theirRadius,
                                    const MoveSearch& search) {
    const float reach = search.Radius + theirRadius - 0.01f;
    return engine::SqrMagnitude(position - theirPosition) < reach * reach;
}

bool MoveCollider::CheckAgainstOtherMoves(Vector2 position, const MoveSearch& search, Ref<UnitMove>& hitMove,
                                          Ref<CombatUnit>& hitUnit) {
    hitMove = nullptr;
    hitUnit = nullptr;
    if (!MoveCollisionExtensions::HasUnitCollider(search.Mask)) return false;
    const Ref<CombatUnitManager> manager = CombatUnitManager::Get();
    if (!manager) return false;
    const std::vector<Ref<CombatUnit>>& units = manager->GetUnitList();
    UnitPlaces& places = UnitPlaces::Of(*manager);
    if (!search.HasFlag(MoveCollision::UnitMove)) {
        const std::ptrdiff_t found = FirstCountingUnitInWay(units, places, search, [&](size_t slot, float radius) {
            return CheckAgainstMove(position, Vector3To2(places.Standing(slot)), radius, search);
        });
        if (found < 0) return false;
        hitUnit = units[static_cast<size_t>(found)];
        return true;
    }
    // Which place of the unit that was last found in the way blocks: where it is headed, or its reserved move's end.
    bool byHeading = false;
    const std::ptrdiff_t found = FirstCountingUnitInWay(units, places, search, [&](size_t slot, float radius) {
        byHeading = CheckAgainstMove(position, Vector3To2(places.Headed(slot)), radius, search);
        if (byHeading) return true;
        return places.Reserved(slot) && CheckAgainstMove(position, places.ReservedEnd(slot), radius, search);
    });
    if (found < 0) return false;
    CombatUnit& unit = *units[static_cast<size_t>(found)];
    if (!byHeading) {
        hitMove = unit.GetReservedMove();
    } else if (Ref<UnitMove> move = unit.GetMove()) {
        hitMove = std::move(move);
    } else {
        hitUnit = &unit;
    }
    return true;
}

float MoveCollider::CheckCapsuleCollision(Vector2 direction, float length, Vector2 theirPosition, float theirRadius,
                                          const MoveSearch& search) {
    const Vector2 toThem = theirPosition - search.Position;
    const float along = engine::Dot(toThem, direction);
    const float reach = search.Radius + theirRadius - 0.01f;
    if (along < -reach || along > reach + length) return -1;
    const float distance2 = engine::SqrMagnitude(theirPosition - (search.Position + direction * along));
    if (distance2 > reach * reach) return -1;
    return along - std::sqrt(reach * reach - distance2);
}

bool MoveCollider::CheckCapsuleAgainstOtherMoves(Vector2 direction, float length, const MoveSearch& search,
                                                 float& hitDistance, Ref<UnitMove>& hitMove, Ref<CombatUnit>& hitUnit) {
    hitDistance = length;
    hitMove = nullptr;
    hitUnit = nullptr;
    if (!MoveCollisionExtensions::HasUnitCollider(search.Mask)) return false;
    const bool moves = search.HasFlag(MoveCollision::UnitMove);
    bool taken = false;
    const auto take = [&](Vector2 theirs, float radius) {
        const float t = CheckCapsuleCollision(direction, hitDistance, theirs, radius, search);
        if (t > -0.00001f && t < hitDistance) {
            hitDistance = t;
            return taken = true;
        }
        return false;
    };
    const Ref<CombatUnitManager> manager = CombatUnitManager::Get();
    if (!manager) return false;
    UnitPlaces& places = UnitPlaces::Of(*manager);
    ForEachOtherUnitOf(manager->GetUnitList(), places, search, [&](CombatUnit& unit, float radius, size_t slot) {
        if (!moves) {
            if (take(Vector3To2(places.Standing(slot)), radius)) {
                hitMove = nullptr;
                hitUnit = &unit;
            }
            return false;
        }
        if (take(Vector3To2(places.Headed(slot)), radius)) {
            hitMove = unit.GetMove();
            hitUnit = nullptr;
        }
        if (places.Reserved(slot) && take(places.ReservedEnd(slot), radius)) {
            hitMove = unit.GetReservedMove();
            hitUnit = nullptr;
        }
        return false;
    });
    return taken;
}

// ---- Searches ----

float MoveManager::SafeRadius(float radius) {
    return std::isfinite(radius) ? std::max(radius, VECTOR_EPSILON) : VECTOR_EPSILON;
}

bool MoveManager::CheckPosition(Vector2 position, const MoveSearch& search) {
    return CheckPositionAgainst(position, search, nullptr);
}

namespace {

/// Files what blocked each candidate of a combat move's search into a memo, each place of a unit once. Blocks by the
/// room and its round obstacles need no entry: the memo keeps which room and obstacles the search met.
class SearchRecord {
public:
    SearchRecord(MoveManager::CombatSearchMemo& memo, const UnitSnapshot& units) : m_Memo(memo), m_Units(units) {
        m_Memo.Forget();
        std::vector<uint64_t>& seen = Seen();
        seen.assign(units.Count() * 2 / 64 + 1, 0);
    }

    /// Tested in place, as it is asked at nearly every candidate: neighbouring candidates on one side of the search
    /// direction are mostly blocked by the same unit, and the search takes the two sides by turns.
    void Blocked(int32_t blocker, int side) {
        if (blocker != m_Last[side] && blocker >= 0 && m_Memorable) File(blocker, side);
    }

    /// Whether every unit that blocked a candidate found room in the memo.
    bool Memorable() const { return m_Memorable; }

private:
    /// A blocker other than the last one: filed unless it was before. Kept out of line, so that the test stays small.
    [[gnu::noinline]] void File(int32_t blocker, int side) {
        m_Last[side] = blocker;
        uint64_t& word = Seen()[static_cast<size_t>(blocker) / 64];
        const uint64_t bit = uint64_t{1} << (static_cast<unsigned>(blocker) % 64);
        if (word & bit) return;
        word |= bit;
        const UnitObstacle& obstacle = m_Units.Obstacle(blocker);
        m_Memorable = m_Memo.Add(
            {m_Units.UnitOf(blocker), obstacle.Index, blocker % 2 == 1, m_Units.Place(blocker), obstacle.Reach2});
    }

    /// One set serves every search, so that a steady fight allocates nothing; searches never nest.
    static std::vector<uint64_t>& Seen() {
        static std::vector<uint64_t> seen;
        return seen;
    }

    MoveManager::CombatSearchMemo& m_Memo;
    const UnitSnapshot& m_Units;
    int32_t m_Last[2] = {NOT_BLOCKED, NOT_BLOCKED};
    bool m_Memorable = true;
};

/// How many steps of a ring each side remembers the blocker of, for the next ring.
constexpr int RING_STEPS_KEPT = 48;

/// The search of `MoveManager::FindPosition` with a safe radius, against the units that `units` read, or that it reads
/// itself when that is null. Given a record, it files there what blocked each candidate.
bool SearchRings(Vector2 center, Vector2 searchDirection, float innerRadius, float outerRadius, float arc,
                 bool nearToFar, const MoveSearch& search, const UnitSnapshot* units, Vector2& foundPosition,
                 SearchRecord* record = nullptr) {
    foundPosition = Vector2{0};
    if (!std::isfinite(innerRadius) || !std::isfinite(outerRadius) || !std::isfinite(arc)) return false;
    if (engine::SqrMagnitude(searchDirection) < EPSILON) {
        searchDirection = {0, 1};
    } else {
        searchDirection = engine::Normalized(searchDirection);
    }
    const SearchArea area{center, std::max(std::abs(innerRadius), std::abs(outerRadius))};
    outerRadius -= 0.01f;
    const int rings = engine::RoundToInt((outerRadius - innerRadius) / search.Radius + 0.5f);
    if (rings < 0) return false;
    const int lastRing = std::min(rings, MoveManager::MAX_RINGS);
    const float step = lastRing == 0 ? 0 : (outerRadius - innerRadius) / static_cast<float>(lastRing);
    const float halfArc = arc * 0.5f;
    std::optional<UnitSnapshot> own;
    if (!units) units = &own.emplace(search, area);
    int candidates = 0;
    // The unit that blocked the last candidate on each side of the search direction is asked first: the next one on
    // that side lies a step of the searcher's diameter on, mostly within its reach.
    int32_t lastBlocker[2] = {NOT_BLOCKED, NOT_BLOCKED};
    const bool draws = units->Draws();
    const bool worldColliders = MoveCollisionExtensions::HasWorldCollider(search.Mask);
    // Inlined at each of its three calls: a search tries hundreds of candidates, and the call's own cost and what it
    // keeps from the loop's registers were about a sixth of a ring search's instructions.
    // What blocked each step of the last ring on each side: the step of the same number on the next ring lies about
    // a searcher's width further out, mostly within that unit's reach too. Asked after the side's last blocker, it
    // spares about half the look-ups in the cells of a search through a crowd.
    std::array<std::array<int32_t, RING_STEPS_KEPT>, 2> ringBlocker;
    for (auto& steps : ringBlocker) steps.fill(NOT_BLOCKED);
    const auto tryCandidate = [&](Vector2 candidate, int side, int step) __attribute__((always_inline)) {
        int32_t& last = lastBlocker[side];
        int32_t* const below = step < RING_STEPS_KEPT ? &ringBlocker[side][static_cast<size_t>(step)] : nullptr;
        if (!draws) {
            // Tested here first, as the full test would: the outer rings of a band mostly fall outside the room, and
            // a block by the room needs no record.
            if (!units->InRoom(candidate)) return false;
            // Whatever else may block it, a candidate that the side's last blocker blocks is blocked; in a crowd,
            // many are, and need no other test.
            if (last >= 0 && units->Blocks(candidate, last)) {
                if (record) record->Blocked(last, side);
                if (below) *below = last;
                return false;
            }
            if (below && *below >= 0 && *below != last && units->Blocks(candidate, *below)) {
                last = *below;
                if (record) record->Blocked(last, side);
                return false;
            }
            // The rest of the full test, whose room test is done: a block by the round obstacles counts as one by the
            // room and needs no record.
            if (worldColliders && units->Circles() && units->Circles()->CheckCollisions(candidate, search))
                return false;
            const int32_t found = units->Blocker(candidate);
            if (found != NOT_BLOCKED) {
                last = found;
                if (below) *below = found;
                if (record) record->Blocked(found, side);
                return false;
            }
            foundPosition = candidate;
            return true;
        }
        int32_t blocker = NOT_BLOCKED;
        if (!CheckPositionAgainst(candidate, search, units, &blocker)) {
            if (blocker >= 0) last = blocker;
            if (record) record->Blocked(blocker, side);
            return false;
        }
        foundPosition = candidate;
        return true;
    };
    for (int i = 0; i <= lastRing; ++i) {
        const float radius =
            nearToFar ? innerRadius + step * static_cast<float>(i) : outerRadius - step * static_cast<float>(i);
        if (radius < EPSILON) {
            if (++candidates > MoveManager::MAX_CANDIDATES) return false;
            if (tryCandidate(center, 0, RING_STEPS_KEPT)) return true;
            continue;
        }
        if (arc <= 0) continue;
        const float angleStep =
            search.Radius > radius ? 360.0f : 2 * std::asin(search.Radius / radius) / engine::Deg2Rad;
        RingTurns& turns = RingTurns::Of(angleStep);
        for (int k = 0; static_cast<float>(k) * angleStep < halfArc; ++k) {
            // Each step tries its angle to one side, then the same to the other.
            const Turned turned = turns.Turn(searchDirection, k);
            if (++candidates > MoveManager::MAX_CANDIDATES) return false;
            if (tryCandidate(center + turned.Positive * radius, 0, k)) return true;
            if (k > 0) {
                if (++candidates > MoveManager::MAX_CANDIDATES) return false;
                if (tryCandidate(center + turned.Negative * radius, 1, k)) return true;
            }
            if (search.Radius > radius) break;
        }
    }
    return false;
}

} // namespace

bool MoveManager::FindPosition(Vector2 center, Vector2 searchDirection, float innerRadius, float outerRadius, float arc,
                               bool nearToFar, const MoveSearch& given, Vector2& foundPosition) {
    MoveSearch search = given;
    search.Radius = SafeRadius(search.Radius);
    return SearchRings(center, searchDirection, innerRadius, outerRadius, arc, nearToFar, search, nullptr,
                       foundPosition);
}

float MoveManager::RequestMoveByRay(Vector2 direction, float distance, const MoveSearch& search) {
    Ref<UnitMove> hitMove;
    Ref<CombatUnit> hitUnit;
    float free = distance;
    float hit = free;
    if (MoveCollider::CheckCapsuleAgainstOtherMoves(direction, free, search, hit, hitMove, hitUnit)) free = hit;
    if (MoveCollisionExtensions::HasWorldCollider(search.Mask)) {
        const Ref<CircleWorldColliderDirector> circles = Director::Get<CircleWorldColliderDirector>();
        if (circles && circles->CheckCapsuleCollisions(direction, free, search, hit)) free = std::max(0.0f, hit);
    }
    if (search.HasFlag(MoveCollision::Bounds)) {
        if (const Ref<RoomBounds> bounds = CurrentBounds();
            bounds && bounds->CheckBoundsCollision(direction, free, search.Position, search.Radius, hit)) {
            free = std::clamp(hit, 0.0f, free);
        }
    }
    Core::DebugUtil::DrawLine2(QuorDebugOptions::DrawPathfinding, Vector2To3(search.Position, DEBUG_DRAW_HEIGHT),
                               Vector2To3(search.Position + direction * free, DEBUG_DRAW_HEIGHT), Color::Blue,
                               DEBUG_DRAW_DURATION);
    return free;
}

bool MoveManager::RequestMoveByRay(Vector2& endPosition, CombatUnit& unit, Vector3 direction, float maxDistance,
                                   float minDistance, MoveCollision rayMask, MoveCollision endPositionMask) {
    MoveSearch search = MoveSearch::Of(unit, rayMask);
    search.Radius = SafeRadius(search.Radius);
    const Vector2 ground = Vector3To2(direction);
    const float distance = RequestMoveByRay(ground, maxDistance, search);
    endPosition = Vector2{0};
    if (!(distance >= minDistance)) return false;
    Vector2 end = search.Position + ground * distance;
    if (endPositionMask == rayMask) {
        endPosition = end;
        return true;
    }
    search.Mask = endPositionMask;
    if (CheckPosition(end, search)) {
        endPosition = end;
        return true;
    }
    const float steps = std::ceil(distance / (search.Radius * 0.5f));
    if (!(steps >= 2)) return false;
    const int count = std::min(static_cast<int>(steps), MAX_STEPS);
    const Vector2 back = ground * (distance / static_cast<float>(count));
    for (int i = 1; i < count; ++i) {
        end -= back;
        if (CheckPosition(end, search)) {
            endPosition = end;
            return true;
        }
    }
    return false;
}

bool MoveManager::CombatSearchMemo::Recall(const Question& question, const Ref<RoomBounds>& bounds,
                                           const Ref<CircleWorldColliderDirector>& circles, bool& found,
                                           Vector2& position) const {
    if (!m_Kept || !Same(question, m_Question) || !(bounds == m_Bounds) || !(circles == m_Circles)) return false;
    if (bounds && !SameRect(bounds->Bounds())) return false;
    if (circles && circles->Version() != m_CirclesVersion) return false;
    if (m_Count > 0) {
        const Ref<CombatUnitManager> manager = CombatUnitManager::Get();
        if (!manager) return false;
        const std::vector<Ref<CombatUnit>>& units = manager->GetUnitList();
        const MoveSearch& search = question.Search;
        UnitPlaces& places = UnitPlaces::Of(*manager);
        // Each blocker must still count for the search where it stood in the list, with the same reach, and block
        // from the same place.
        // The memo holds its blockers, which were alive when the search read them: while no object has been
        // destroyed since, each is alive still, and its lifetime need not be read.
        const bool alive = engine::DestroyedCount() == m_ReadAt;
        for (size_t i = 0; i < m_Count; ++i) {
            const Blocker& blocker = m_Blockers[i];
            if (blocker.Index >= units.size() || !(units[blocker.Index] == blocker.Unit) || (!alive && !blocker.Unit))
                return false;
            const size_t slot = blocker.Index;
            if (!CountsFor(search, places, slot)) return false;
            const float radius = search.CompareToUnit == UnitRadius::Pathfinding
                                     ? places.Radius(slot, search.CompareToUnit, *blocker.Unit)
                                     : places.Radius(slot, search.CompareToUnit);
            if (!SameBits(Reach2(search, radius), blocker.Reach2)) return false;
            if (blocker.Reserved) {
                if (!places.Reserved(slot) || !SameBits(places.ReservedEnd(slot), blocker.Point)) return false;
            } else if (!SameBits(ObstaclePoint(search, places, slot), blocker.Point)) {
                return false;
            }
        }
    }
    found = m_Found;
    position = m_Position;
    return true;
}

void MoveManager::CombatSearchMemo::Forget() {
    for (size_t i = 0; i < m_Count; ++i) m_Blockers[i].Unit = nullptr;
    m_Count = 0;
    m_Kept = false;
    m_Bounds = nullptr;
    m_Circles = nullptr;
}

bool MoveManager::CombatSearchMemo::Add(const Blocker& blocker) {
    if (m_Count == MOST) return false;
    m_Blockers[m_Count++] = blocker;
    return true;
}

void MoveManager::CombatSearchMemo::Keep(const Question& question, const Ref<RoomBounds>& bounds,
                                         const Ref<CircleWorldColliderDirector>& circles, bool found, Vector2 position,
                                         uint64_t readAt) {
    m_Kept = true;
    m_ReadAt = readAt;
    m_Question = question;
    m_Bounds = bounds;
    if (bounds) m_Rect = bounds->Bounds();
    m_Circles = circles;
    m_CirclesVersion = circles ? circles->Version() : 0;
    m_Found = found;
    m_Position = position;
}

bool MoveManager::CombatSearchMemo::Same(const Question& a, const Question& b) {
    const MoveSearch& x = a.Search;
    const MoveSearch& y = b.Search;
    if (!SameBits(x.Position, y.Position) || !SameBits(x.Radius, y.Radius) || x.IgnoreID != y.IgnoreID ||
        x.Team != y.Team || x.Mask != y.Mask || x.CompareToUnit != y.CompareToUnit) {
        return false;
    }
    if (a.TargetID != b.TargetID || !SameBits(a.Center, b.Center)) return false;
    for (size_t i = 0; i < a.Bands.size(); ++i) {
        if (!SameBits(a.Bands[i], b.Bands[i])) return false;
    }
    return true;
}

bool MoveManager::CombatSearchMemo::SameRect(const Rect& rect) const {
    return SameBits(rect.x, m_Rect.x) && SameBits(rect.y, m_Rect.y) && SameBits(rect.width, m_Rect.width) &&
           SameBits(rect.height, m_Rect.height);
}

Ref<UnitMove> MoveManager::RequestCombatMove(CombatUnit& unit, const Ref<CombatUnit>& target, MoveCollision mask,
                                             float minRange, float maxRange, float arc, float fallbackMin,
                                             float fallbackMax, float fallbackArc, CombatSearchMemo* memo) {
    if (!target) return nullptr;
    MoveSearch search = MoveSearch::Of(unit, mask);
    const Vector2 center = target->GetDesitination2();
    const Vector2 toUnit = search.Position - center;
    const float reach = UnitRadiusExtensions::GetRadius(UnitRadius::Move, *target) + search.Radius;
    search.Radius = SafeRadius(search.Radius);
    const Ref<RoomBounds> bounds = CurrentBounds();
    const Ref<CircleWorldColliderDirector> circles = Director::Get<CircleWorldColliderDirector>();
    // A search that draws its candidates always runs.
    if (QuorDebugOptions::DrawPathfinding.IsSet()) memo = nullptr;
    const CombatSearchMemo::Question question{
        search, target->GetID(), center, {minRange, maxRange, arc, fallbackMin, fallbackMax, fallbackArc, reach}};
    bool found = false;
    Vector2 position{0};
    if (memo && memo->Recall(question, bounds, circles, found, position)) {
        if (!found) return nullptr;
        // Every candidate before the answer is blocked still; the answer must be free still, which the live test
        // tells without a snapshot's list and stops at the first unit that blocks it.
        if (CheckPositionAgainst(position, search, nullptr)) return New<UnitMove>(unit, position.x, position.y);
    }
    // Most first searches find the ring taken, so the fallback's units are read with them, once.
    const float furthest = std::max({std::abs(reach + minRange), std::abs(reach + maxRange),
                                     std::abs(reach + fallbackMin), std::abs(reach + fallbackMax)});
    const UnitSnapshot units(search, SearchArea{center, furthest}, bounds, circles);
    std::optional<SearchRecord> record;
    if (memo) record.emplace(*memo, units);
    SearchRecord* const filed = record ? &*record : nullptr;
    found =
        SearchRings(center, toUnit, reach + minRange, reach + maxRange, arc, true, search, &units, position, filed) ||
        SearchRings(center, toUnit, reach + fallbackMin, reach + fallbackMax, fallbackArc, true, search, &units,
                    position, filed);
    // A memo that could not hold every blocker lets go of those it took.
    if (record && record->Memorable()) {
        memo->Keep(question, bounds, circles, found, position, units.ReadAt());
    } else if (record) {
        memo->Forget();
    }
    return found ? New<UnitMove>(unit, position.x, position.y) : nullptr;
}

namespace {

/// A shooting position's lanes turn from the line away from the target by these steps of degrees, either way.
constexpr int MaxLaneOffset = 85;
constexpr int LaneOffsetStep = 5;
/// Within this of the target, a unit of a starter mob's size crosses four lanes or more.
constexpr float NEAR_LANE_START = 4;

struct LaneTurn {
    float Cos;
    float Sin;
};

/// The cosine and sine of each lane's turn, worked out once as every search would.
const std::array<LaneTurn, MaxLaneOffset / LaneOffsetStep + 1>& LaneTurns() {
    static const auto turns = [] {
        std::array<LaneTurn, MaxLaneOffset / LaneOffsetStep + 1> result{};
        for (size_t i = 0; i < result.size(); ++i) {
            const float radians = static_cast<float>(static_cast<int>(i) * LaneOffsetStep) * engine::Deg2Rad;
            result[i] = {std::cos(radians), std::sin(radians)};
        }
        return result;
    }();
    return turns;
}

} // namespace

bool MoveManager::ShootingSearchMemo::StillBlocked(const CombatUnit& unit, const CombatUnit& target) const {
    if (!m_Kept || unit.GetID() != m_UnitID || target.GetID() != m_TargetID) return false;
    // The lanes turn from the line between the two, and start at the target.
    if (unit.GetPosition() != m_UnitPosition || target.GetPosition() != m_TargetPosition) return false;
    const Ref<CombatUnitManager> manager = CombatUnitManager::Get();
    if (!manager) return false;
    const std::vector<Ref<CombatUnit>>& units = manager->GetUnitList();
    UnitPlaces& places = UnitPlaces::Of(*manager);
    // Each blocker must still pass the search's query where it stood in the list, and stand where it stood. The
    // memo holds them, and they were alive when the query read them: while no object has been destroyed since the
    // search began, each is alive still.
    const bool alive = engine::DestroyedCount() == m_ReadAt;
    for (size_t i = 0; i < m_Count; ++i) {
        const Blocker& blocker = m_Blockers[i];
        if (blocker.Index >= units.size() || !(units[blocker.Index] == blocker.Unit) || (!alive && !blocker.Unit))
            return false;
        if (places.Dead(blocker.Index)) return false;
        // The radius as the query reads it (`CombatUnit::GetExtents`), from the collider state.
        if (!places.HasColliders(blocker.Index) || places.Headed(blocker.Index) != blocker.Position ||
            places.ModelRadius(blocker.Index) != blocker.Radius)
            return false;
    }
    return true;
}

bool MoveManager::ShootingSearchMemo::Add(const Ref<CombatUnit>& unit, size_t index, Vector3 position, float radius) {
    for (size_t i = 0; i < m_Count; ++i) {
        if (m_Blockers[i].Index == index) return true;
    }
    if (m_Count == MOST) return false;
    m_Blockers[m_Count++] = {unit, index, position, radius};
    return true;
}

void MoveManager::ShootingSearchMemo::Keep(const CombatUnit& unit, const CombatUnit& target, uint64_t readAt) {
    m_Kept = true;
    m_ReadAt = readAt;
    m_UnitID = unit.GetID();
    m_TargetID = target.GetID();
    m_UnitPosition = unit.GetPosition();
    m_TargetPosition = target.GetPosition();
}

Ref<UnitMove> MoveManager::RequestShootingPosition(CombatUnit& unit, const Ref<CombatUnit>& target, float minRange,
                                                   float maxRange, MoveCollision mask, ShootingSearchMemo* memo) {
    if (!target) return nullptr;
    if (memo && memo->StillBlocked(unit, *target)) return nullptr;
    // Only a search that ends with every lane blocked by a unit leaves a memo.
    if (memo) memo->Forget();
    const uint64_t readAt = engine::DestroyedCount();
    bool memorable = memo != nullptr;
    MoveSearch search = MoveSearch::Of(unit, mask);
    search.Radius = SafeRadius(search.Radius);
    const Vector2 targetPosition = Vector3To2(target->GetPosition());
    Vector2 away = search.Position - targetPosition;
    const float distance = Core::Util::Normalize2(away);
    const float reach = UnitRadiusExtensions::GetRadius(UnitRadius::Move, *target) + search.Radius;
    const float preferred = std::clamp(distance, reach + minRange, std::max(reach + minRange, reach + maxRange));
    const Ref<CombatUnitManager> manager = CombatUnitManager::Get();
    // The units that may stand on a lane's candidates are read at the first open lane: in a crowd, every lane is
    // mostly taken, and no candidate is tried.
    std::optional<UnitSnapshot> units;
    const SearchArea area{targetPosition, std::max(std::abs(preferred), std::abs(minRange))};
    // A lane from the target is open while no other live unit is headed into it. The units are read once for all
    // the lanes: none moves while the search runs.
    static std::vector<UnitQuery::CapsuleCandidate> blockers;
    blockers.clear();
    if (manager) {
        UnitQuery& query = manager->GetQuery();
        query.SetCollisionType(UnitQuery::CollisionType::Move);
        query.AddIgnoreID(target->GetID());
        query.AddIgnoreID(unit.GetID());
        query.QueryAllButCapsule(blockers, UnitPlaces::Of(*manager));
    }
    const Vector3 from = target->GetPosition();
    // The units near the target are asked first: whichever blocks a lane, it is blocked, and one near the target
    // crosses many neighbouring lanes where one further out crosses one or two. So each lane mostly finds the unit
    // that blocked the last lane on its side, and a boxed-in mob's memo keeps the few units that close it in rather
    // than one for nearly every lane: it checks them at every update while it waits.
    static std::vector<UnitQuery::CapsuleCandidate> ordered;
    ordered.clear();
    for (const UnitQuery::CapsuleCandidate& candidate : blockers) {
        if (Core::Util::SqrDistanceXZ(candidate.Position, from) < NEAR_LANE_START * NEAR_LANE_START)
            ordered.push_back(candidate);
    }
    for (const UnitQuery::CapsuleCandidate& candidate : blockers) {
        if (!(Core::Util::SqrDistanceXZ(candidate.Position, from) < NEAR_LANE_START * NEAR_LANE_START))
            ordered.push_back(candidate);
    }
    blockers.swap(ordered);
    // Neighbouring lanes on one side are mostly blocked by the same unit, so the unit that blocked the side's last
    // lane is asked first.
    size_t lastBlocker[2] = {SIZE_MAX, SIZE_MAX};
    const auto blocked = [&](Vector2 direction, size_t& last) {
        Vector3 forward = Vector2To3(direction);
        Core::Util::NormalizeXZ(forward);
        const auto inLane = [&](size_t i) {
            return UnitQuery::InCapsule(blockers[i].Position, blockers[i].Radius, from, forward, LANE_LENGTH,
                                        LANE_RADIUS);
        };
        if (last < blockers.size() && inLane(last)) return true;
        for (size_t i = 0; i < blockers.size(); ++i) {
            if (i != last && inLane(i)) {
                last = i;
                return true;
            }
        }
        return false;
    };
    const auto remember = [&](size_t blocker) {
        const UnitQuery::CapsuleCandidate& found = blockers[blocker];
        memorable =
            memorable && memo->Add(manager->GetUnitList()[found.Index], found.Index, found.Position, found.Radius);
    };
    for (int offset = 0; offset <= MaxLaneOffset; offset += LaneOffsetStep) {
        const LaneTurn& turn = LaneTurns()[static_cast<size_t>(offset / LaneOffsetStep)];
        const Turned turned = TurnBothWays(away, turn.Cos, turn.Sin);
        for (const int side : {1, -1}) {
            if (offset == 0 && side < 0) continue;
            const Vector2 direction = side > 0 ? turned.Positive : turned.Negative;
            size_t& last = lastBlocker[side > 0 ? 0 : 1];
            if (blocked(direction, last)) {
                if (memorable) remember(last);
                continue;
            }
            // A lane that is open may be closed by where the units near it stand or go, which the memo leaves out.
            memorable = false;
            if (!units) units.emplace(search, area);
            float length = preferred;
            for (int step = 0; step < MAX_STEPS && length > minRange; ++step) {
                const Vector2 candidate = targetPosition + direction * length;
                if (CheckPositionAgainst(candidate, search, &*units))
                    return New<UnitMove>(unit, candidate.x, candidate.y);
                length -= search.Radius + 0.5f;
            }
        }
    }
    if (memorable) memo->Keep(unit, *target, readAt);
    return nullptr;
}

bool MoveManager::TryGetColliderInGridRadius(Vector2& position, Vector3 center, MoveCollision obstacleMask,
                                             const MoveSearch& search, IGridSearchIterator& tiles, float maxRadius,
                                             float minRadius, IGridSearchIterator* footprint) {
    position = Vector2{0};
    const Ref<CircleWorldColliderDirector> circles = Director::Get<CircleWorldColliderDirector>();
    if (!circles) return false;
    const UnitSnapshot units(search);
    const Ref<RoomBounds>& bounds = units.Bounds();
    const Vector2 middle = Vector3To2(center);
    while (tiles.IsNextAvailable()) {
        const Tile tile = tiles.GetNext();
        const Vector2 point = tile.TileToVector2();
        if (bounds && !bounds->IsPointInRoom(point, search.Radius)) continue;
        const float distance2 = engine::SqrMagnitude(point - middle);
        if (distance2 > maxRadius * maxRadius || distance2 < minRadius * minRadius) continue;
        if (!circles->DoesTileExist(tile, obstacleMask) || !CheckPositionAgainst(point, search, &units)) continue;
        if (footprint && !SearchAdjacentTiles(tile, search.Radius * 2, obstacleMask, *footprint)) continue;
        position = point;
        return true;
    }
    return false;
}

bool MoveManager::SearchAdjacentTiles(Tile tile, float diameter, MoveCollision obstacleMask,
                                      IGridSearchIterator& footprint) {
    const Ref<CircleWorldColliderDirector> circles = Director::Get<CircleWorldColliderDirector>();
    footprint.Initialize(diameter, tile);
    while (footprint.IsNextAvailable()) {
        if (!circles || !circles->DoesTileExist(footprint.GetNext(), obstacleMask)) return false;
    }
    return true;
}

Ref<UnitMove> MoveManager::RequestStepMove(CombatUnit& unit, Vector3 direction, float distance, float width,
                                           bool insideOut, MoveCollision mask) {
    Vector2 result;
    if (!RequestStepMoveInternal(result, Vector3To2(direction), distance, width, insideOut,
                                 MoveSearch::Of(unit, mask))) {
        return nullptr;
    }
    return New<UnitMove>(unit, result.x, result.y);
}

bool MoveManager::RequestStepMoveInternal(Vector2& result, Vector2 direction, float distance, float width,
                                          bool insideOut, const MoveSearch& given) {
    result = Vector2{0};
    if (!std::isfinite(distance) || !std::isfinite(width) || distance <= 0) return false;
    MoveSearch search = given;
    search.Radius = SafeRadius(search.Radius);
    const Vector2 perpendicular = Core::Util::Rotate2D(direction, 90 * engine::Deg2Rad);
    const int lanes = width > EPSILON ? std::min(static_cast<int>(std::ceil(width / search.Radius)), MAX_STEPS) : 1;
    const int steps = std::clamp(static_cast<int>(std::ceil(distance / (search.Radius * 0.5f))), 1, MAX_STEPS);
    const float stepLength = distance / static_cast<float>(steps);
    const float spacing = width * 0.5f / static_cast<float>(lanes);
    const UnitSnapshot units(search);
    float furthest = 0;
    Vector2 furthestBlock{0};
    for (int lane = 0; lane <= lanes; ++lane) {
        for (const float side : {1.0f, -1.0f}) {
            if (lane == 0 && side < 0) continue;
            const Vector2 laneDirection =
                engine::Normalized(direction * distance + perpendicular * (spacing * side * static_cast<float>(lane)));
            float travelled = 0;
            bool blocked = false;
            Vector2 block{0};
            for (int i = 0; i <= steps; ++i) {
                const float along =
                    insideOut ? stepLength * static_cast<float>(i) : distance - stepLength * static_cast<float>(i);
                const Vector2 point = search.Position + laneDirection * along;
                if (!CheckPositionAgainst(point, search, &units)) {
                    blocked = true;
                    block = point;
                    break;
                }
                travelled = stepLength * static_cast<float>(i);
            }
            if (!blocked) {
                result = insideOut ? search.Position + laneDirection * distance : search.Position;
                return true;
            }
            if (travelled > furthest) {
                furthest = travelled;
                furthestBlock = block;
            }
        }
    }
    if (furthest <= EPSILON) return false;
    result = furthestBlock;
    return true;
}
