/*
 * Fires salvos into a room on a timer. `OnStart` draws the number of salvos, `OnUpdate` counts the
 * interval down, and the derived controller's `OnSalvo` picks the places, handing each to `Shoot`,
 * which adds the unit and target from the parameters. One controller scatters its shots over the
 * room; the other lays them out in lanes and cuts gaps with `FragmentSpawnSegments`. Both take the
 * room's size from the chapter's bounds and treat its centre as the origin.
 */
#include "combat/projectiles/shooting/shoot_controllers.h"

#include <algorithm>

#include "combat/act/lambda.h"
#include "combat/projectiles/projectile2.h"
#include "combat/projectiles/shooting/shoot_shapes.h"
#include "combat/units/combat_unit.h"
#include "combat/units/hits/so_hit.h"
#include "core/logging/debug_util.h"
#include "core/services/director.h"
#include "engine/base/random.h"
#include "engine/reflect/register.h"
#include "rooms/bounds/room_bounds.h"
#include "run/chapter_director.h"

QUOR_ENUM(ShootControllerRoomLanes::LaneAxis, Vertical, Horizontal);
QUOR_REGISTER(ShootControllerRoomLanes::Segment) {
    QUOR_FIELDS(first, second);
}
QUOR_REGISTER(ShootControllerTimed) {
    type.Abstract();
    QUOR_FIELDS(m_Projectile, m_Hit, m_SpawnSource, m_SalvoMinCount, m_SalvoMaxCount, m_TimeBetweenSalvos);
}
QUOR_REGISTER(ShootControllerRoom) {
    QUOR_FIELDS(m_ShotsMinPerSalvo, m_ShotsMaxPerSalvo, m_MinHorizontal, m_MaxHorizontal, m_MinVertical, m_MaxVertical,
                m_Height, m_Direction);
}
QUOR_REGISTER(ShootControllerRoomLanes) {
    QUOR_FIELDS(m_LaneAxis, m_MinWidth, m_MaxWidth, m_Start, m_PositionVariance, m_LaneWidth, m_MinGapSize,
                m_MaxGapSize, m_MinGaps, m_MaxGaps, m_Height, m_Direction, m_SpawnSegments);
}
QUOR_REGISTER(ShootControllerTrack) {
    QUOR_FIELDS(m_Controller);
}

namespace {
/// Both ends included.
int RandomWhole(int min, int max) {
    // The engine's upper end is exclusive for whole numbers: 1 and 3 draw 1, 2 or 3.
    return engine::Random::Range(min, max + 1);
}

// Null without a chapter director; a salvo then fires nothing but still counts as spent.
Ref<RoomBounds> ChapterBounds() {
    Ref<ChapterDirector> chapter;
    return Director::TryGet(chapter) ? chapter->Bounds() : nullptr;
}
} // namespace

Act::EndEventType ShootControllerTimed::GetEndEventType() const {
    return SingleSalvo() ? EndEventType::NoEndEvent : EndEventType::NegativeEndTime;
}

// The first of several salvos comes one interval after the start, so three at 1 s take 3 s, not 2.
float ShootControllerTimed::EditorDisplayDuration() const {
    return m_TimeBetweenSalvos * static_cast<float>(std::max(m_SalvoMaxCount, 0));
}

bool ShootControllerTimed::IsValid() const {
    return m_Hit && m_Projectile;
}

void ShootControllerTimed::OnStart() {
    const int count = RandomWhole(m_SalvoMinCount, m_SalvoMaxCount);
    m_SalvoTimer = m_TimeBetweenSalvos;
    m_SalvosLeft = count;
    // A lone salvo fires here instead of after an interval. With a count of 1 none is left, so the
    // first `OnUpdate` returns false.
    if (m_SalvoMaxCount <= 1) {
        m_SalvosLeft = count - 1;
        OnSalvo();
    }
}

bool ShootControllerTimed::OnUpdate(float deltaTime) {
    m_SalvoTimer -= deltaTime;
    if (m_SalvoTimer < 0) ShootSalvo();
    return m_SalvosLeft > 0;
}

void ShootControllerTimed::ShootSalvo() {
    // Restarts from the full interval: time past the due moment is dropped, and one update fires
    // at most one salvo.
    m_SalvoTimer = m_TimeBetweenSalvos;
    --m_SalvosLeft;
    OnSalvo();
}

void ShootControllerTimed::Shoot(Vector3 position, Vector3 direction) {
    const Ref<CombatUnit> unit = m_Params ? Cast<CombatUnit>(m_Params->GetUnit()) : nullptr;
    if (!unit) return;
    Shooting::Shoot(*unit, m_Projectile, m_Hit, m_SpawnSource, direction, position,
                    Cast<CombatUnit>(m_Params->GetTarget()));
}

bool ShootControllerRoom::IsValid() const {
    return ShootControllerTimed::IsValid() && m_Direction;
}

void ShootControllerRoom::OnSalvo() {
    const Ref<RoomBounds> bounds = ChapterBounds();
    if (!bounds) return;
    const int shots = RandomWhole(m_ShotsMinPerSalvo, m_ShotsMaxPerSalvo);
    const auto width = static_cast<float>(bounds->Width());
    const auto length = static_cast<float>(bounds->Length());
    for (int i = 0; i < shots; ++i) {
        const float h = engine::Random::Range(m_MinHorizontal, m_MaxHorizontal);
        const float v = engine::Random::Range(m_MinVertical, m_MaxVertical);
        // Evaluated anew for each shot, whereas the lanes use one direction for the whole salvo.
        const Vector3 direction = m_Direction->Evaluate(*m_Params);
        // Fractions of the room become positions around its centre: with a width of 20, h = 0.25
        // gives 5 - 10 = -5.
        Shoot({h * width - width / 2, m_Height, v * length - length / 2}, direction);
    }
}

bool ShootControllerRoomLanes::IsValid() const {
    return ShootControllerTimed::IsValid() && m_Direction;
}

void ShootControllerRoomLanes::OnSalvo() {
    const Ref<RoomBounds> bounds = ChapterBounds();
    if (!bounds) return;
    const Vector3 direction = m_Direction->Evaluate(*m_Params);
    const auto width = static_cast<float>(bounds->Width());
    const auto length = static_cast<float>(bounds->Length());
    Vector3 across;
    Vector3 along;
    float acrossSize = 0;
    float alongSize = 0;
    // `across` runs from lane to lane, `along` down a lane. With `m_Start` at 0, vertical lanes
    // begin at the room's forward edge and horizontal ones at its left edge.
    switch (m_LaneAxis) {
        case LaneAxis::Vertical:
            across = engine::Axis::Right, along = engine::Axis::Back, acrossSize = width, alongSize = length;
            break;
        case LaneAxis::Horizontal:
            across = engine::Axis::Back, along = engine::Axis::Right, acrossSize = length, alongSize = width;
            break;
        default: Core::DebugUtil::Error("ShootControllerRoomLanes.OnSalvo() Unrecognized lane axis."); return;
    }
    const float span = (m_MaxWidth - m_MinWidth) * acrossSize;
    // Cut to whole lanes, which `spacing` then stretches to fill the span: a span of 10 with lanes
    // of 3 gives 3 lanes of 3.33. With no lane the method returns before it would divide by zero.
    const int laneCount = m_LaneWidth > 0 ? static_cast<int>(span / m_LaneWidth) : 0;
    if (laneCount < 1) return;
    const float spacing = span / static_cast<float>(laneCount);
    FragmentSpawnSegments(m_SpawnSegments, laneCount, RandomWhole(m_MinGaps, m_MaxGaps));
    // The half spacing puts lane 0 on its centre rather than on the edge of the span.
    const Vector3 base = engine::Axis::Up * m_Height + along * (m_Start * alongSize - alongSize / 2) +
                         across * (m_MinWidth * acrossSize - acrossSize / 2 + spacing / 2);
    for (const Segment& segment : m_SpawnSegments) {
        for (int lane = segment.first; lane <= segment.second; ++lane) {
            const float r1 = engine::Random::Range(-m_PositionVariance.x, m_PositionVariance.x);
            // Unlike `r1`, which goes both ways, this only moves shots onward from the start line,
            // by up to twice the variance.
            const float r2 = engine::Random::Range(0.0f, 2 * m_PositionVariance.y);
            Shoot(base + across * (spacing * static_cast<float>(lane) + r1) + along * r2, direction);
        }
    }
}

// Starts with one segment of all lanes and cuts the gaps out in turn. `start` counts along the
// lanes still left, not the original ones. Of ten lanes, a gap of 2 at 3 leaves 0-2 and 5-9; a
// second gap of 2 at 2 then takes lanes 2 and 5, leaving 0-1 and 6-9. Gaps may thus join up, but
// each removes its full size.
void ShootControllerRoomLanes::FragmentSpawnSegments(std::vector<Segment>& segments, int laneCount,
                                                     int gapCount) const {
    segments.clear();
    segments.emplace_back(0, laneCount - 1);
    for (int gap = 0; gap < gapCount; ++gap) {
        int size = RandomWhole(m_MinGapSize, m_MaxGapSize);
        if (size < 1) continue;
        laneCount -= size;
        if (laneCount <= 0) {
            segments.clear();
            Core::DebugUtil::Warning(
                "ShootControllerRoomLanes.OnSalvo() Gaps filled every lane thus no projectiles were spawned.");
            return;
        }
        // `laneCount` is already reduced by the gap, so the largest start still fits: 8 of ten
        // lanes takes the last two.
        int start = RandomWhole(0, laneCount);
        for (size_t i = 0; i < segments.size() && size > 0;) {
            const Segment segment = segments[i];
            const int count = CalculateSegmentSize(segment);
            if (start >= count) {
                start -= count;
                ++i;
                continue;
            }
            segments.erase(segments.begin() + static_cast<std::ptrdiff_t>(i));
            int kept = 0;
            size_t at = i;
            if (start > 0) {
                segments.insert(segments.begin() + static_cast<std::ptrdiff_t>(at++),
                                Segment(segment.first, segment.first + start - 1));
                kept += start;
            }
            const Segment after(segment.first + start + size, segment.second);
            if (CalculateSegmentSize(after) > 0) {
                segments.insert(segments.begin() + static_cast<std::ptrdiff_t>(at++), after);
                kept += CalculateSegmentSize(after);
            }
            // What of the gap ran past this segment's end goes on into the next one, from its start.
            size -= count - kept;
            start = 0;
            // Steps over the pieces just put back.
            i = at;
        }
    }
}
