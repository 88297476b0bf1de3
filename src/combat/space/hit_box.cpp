/*
 * Turns the shapes of attacks (arc, capsule, circle, ring and square) into queries for the units
 * they hit and the places where the hits land. For a shape, GetData reads its measures from the
 * giver's stats into a plain struct, and ConstructQuery, DrawDebug and CalculateLocation work from
 * that struct alone. Filter runs the query and uses a hit history to decide who may be hit again.
 * ContinuousHitbox keeps such a history and a reused list for one shape, so that repeated
 * evaluations know about earlier hits.
 */
#include "combat/space/hit_box.h"

#include <algorithm>

#include "combat/space/hit_box_shapes.h"
#include "combat/space/unit_query.h"
#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/hits/hit_instance.h"
#include "core/debug/debug_draw.h"
#include "core/logging/debug_util.h"
#include "core/options/quor_debug_options.h"
#include "core/util/vector_util.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "fx/effects/fx_manager.h"

using Core::Util::NormalizedCopy;
using Core::Util::NormalizeXZ;

namespace {

constexpr float EPSILON = 1e-5f;

float GiverRadius(const HitContext& context) {
    const Ref<CombatUnit>& giver = context.Giver();
    if (!giver) {
        Core::DebugUtil::Error("A hit box around its giver was evaluated without one");
        // With no giver the radius adds nothing, and the shape keeps the size of its own stats.
        return 0;
    }
    return giver->GetExtents().x;
}

// A shape's query starts from the registry's: valid targets of the giver's enemies, at their motion roots.
UnitQuery& StartQuery(const HitContext& context) {
    // Handed on by reference: the shapes add their own limits to this same query.
    UnitQuery& query = CombatUnitManager::Get()->GetQuery();
    query.ValidTarget();
    query.SetEnemy(context.GetTeam());
    query.SetCollisionType(UnitQuery::CollisionType::Root);
    return query;
}

// The hit lands on the side of the unit that faces `origin`.
HitLocation FacingLocation(const CombatUnit& unit, Vector3 origin) {
    const Vector3 center = unit.GetCenter();
    const Vector3 n = NormalizedCopy(origin - center);
    Vector3 ground = n;
    NormalizeXZ(ground);
    // The point lies one unit radius from the centre, along the ground. With the centre at (0, 1,
    // 0), the origin at (4, 1, 0) and a radius of 0.5, the hit lands at (0.5, 1, 0). The second
    // value points from the origin towards the unit, the third back again.
    return {center + ground * unit.GetExtents().x, -n, n};
}

// Fills what the data of all shapes share; GetData adds the measures afterwards and may still move
// the origin.
template <class T>
T Common(Vector3 origin, Vector3 direction, const HitContext& context) {
    T data;
    data.m_Origin = origin;
    data.m_Context = context;
    data.m_Direction = direction;
    return data;
}

/// The shape's effect, scaled to its extents, which are worked out only for a shape that has one.
void SpawnEffect(const Ref<engine::SceneObject>& prefab, Vector3 origin, Vector3 direction, const HitBox& shape,
                 const HitContext& context) {
    if (!prefab) return;
    const Ref<Core::FXInstance> effect =
        Core::FXManager::Spawn(prefab, origin, engine::LookRotation(direction), nullptr, true);
    // Spawning may yield no effect, in which case there is nothing to scale.
    if (effect) effect->Scale(FXScaleSource::HitBox, shape.GetExtents(context));
}

} // namespace

bool detail::DrawHitBoxes() {
    return QuorDebugOptions::DrawHitBoxes.IsSet();
}

void detail::ApplyHit(const HitContext& context, CombatUnit& unit, const Ref<SOHit>& hit, const HitLocation& location) {
    HitInstance::Apply(context, unit, hit, location);
}

// A linear search, which gives the end of the entries for a unit that has none.
std::vector<HitHistory::Entry>::const_iterator HitHistory::Find(int unitID) const {
    return std::find_if(m_Entries.begin(), m_Entries.end(),
                        [unitID](const Entry& entry) { return entry.first == unitID; });
}

double HitHistory::at(int unitID) const {
    const auto found = Find(unitID);
    if (found == m_Entries.end()) throw engine::Exception(Concat("No hit of unit ", unitID, " in the history"));
    return found->second;
}

// Unlike at(), this adds a missing unit with time 0. The reference points into the vector, so it
// holds only until the entries next change.
double& HitHistory::operator[](int unitID) {
    const auto found = Find(unitID);
    // Find gives a const iterator, so its index is used to reach the entry for writing.
    if (found != m_Entries.end()) return m_Entries[static_cast<size_t>(found - m_Entries.begin())].second;
    return m_Entries.emplace_back(unitID, 0).second;
}

// Narrows the query and fills `list` with the units to hit. Without a history each evaluation hits
// all it finds, with a cooldown a unit is spared until its time is up, and without a cooldown it
// is hit once each time it enters.
void HitBoxBase::Filter(UnitQuery& query, Vector3 origin, const HitContext& context, HitHistory* history, HitList& list,
                        const std::function<bool(CombatUnit&)>& canHit) {
    query.SetMovementStates(m_AllowHitStates);
    if (m_RequireLOS) query.SetLOS(origin + engine::Axis::Up * EPSILON, m_LOSCollisionMask);
    const auto cannotHit = [&](const Ref<CombatUnit>& unit) { return !unit || !canHit(*unit); };
    if (!history) {
        query.Query(list, -1);
        std::erase_if(list, cannotHit);
        return;
    }
    // One reading of the clock serves both to expire old entries and to stamp new ones.
    const double now = engine::Time::Elapsed();
    const float cooldown = m_HitCooldown.GetValue(context.GiverStats());
    if (cooldown > EPSILON) {
        // Entries past their cooldown are dropped rather than kept for ever; the rest keep their units out.
        erase_if(*history, [&](const auto& entry) { return now >= entry.second + cooldown; });
        // The entries that remain are still cooling down, so the query itself leaves their units
        // out. With a cooldown of 0.5, a unit hit at 10 is left out until 10.5; then its entry is
        // gone and it can be hit again.
        for (const auto& [unitID, time] : *history) query.AddIgnoreID(unitID);
        query.Query(list, -1);
        // Refused units go before the stamping below, so a unit that canHit turns away starts no
        // cooldown and may be hit at the next evaluation.
        std::erase_if(list, cannotHit);
        for (const Ref<CombatUnit>& unit : list) (*history)[unit->GetID()] = now;
        return;
    }
    // Hit on entry: the history holds exactly the units inside now, and only those that were not inside at the
    // previous evaluation are hit.
    query.Query(list, -1);
    std::erase_if(list, cannotHit);
    typename ListPool<Ref<CombatUnit>>::Lease inside;
    // A full copy is taken before the list is trimmed, since the history must also hold the units
    // that were inside already and are not hit now.
    inside->assign(list.begin(), list.end());
    // With units 1 and 2 inside before and 2 and 3 now, only 3 is hit and the history becomes 2
    // and 3. If unit 1 comes back later, it is hit again.
    std::erase_if(list, [&](const Ref<CombatUnit>& unit) { return history->contains(unit->GetID()); });
    // Only after the comparison above, which needs the units of the previous evaluation.
    history->clear();
    for (const Ref<CombatUnit>& unit : *inside) history->emplace(unit->GetID(), now);
}

// Arc

Vector3 ArcHitBox::GetExtents(const HitContext& context) const {
    const float radius = m_Radius.GetValue(context.GiverStats());
    // From 180° on the tangent would be infinite or negative.
    const float degrees = std::clamp(m_Degrees.GetValue(context.GiverStats()), 0.0f, 90.0f);
    // Half the width of the arc at its full radius: radius 4 and 60 degrees give about 2.31, and
    // 90 degrees or more give 4.
    const float side = radius * std::tan(degrees * 0.5f * engine::Deg2Rad);
    return {side, side, radius};
}

void ArcHitBox::OnEvaluate(Vector3 origin, Vector3 direction, const HitContext& context, const Ref<CombatUnit>&,
                           const ArcHitBoxData&) {
    SpawnEffect(m_FXPrefab, origin, direction, *this, context);
}

ArcHitBoxData ArcHitBox::GetData(Vector3 origin, Vector3 direction, const HitContext& context,
                                 const Ref<CombatUnit>&) const {
    ArcHitBoxData data = Common<ArcHitBoxData>(origin, direction, context);
    data.m_Range = m_Radius.GetValue(context.GiverStats());
    // Passed on without the limit of 90 degrees, which applies only to the extents.
    data.m_Degrees = m_Degrees.GetValue(context.GiverStats());
    return data;
}

UnitQuery& ArcHitBox::ConstructQuery(const ArcHitBoxData& data) const {
    UnitQuery& query = StartQuery(data.m_Context);
    // The cone limits the angle and the radius below limits the distance; it takes both to make an
    // arc.
    query.SetCone(data.m_Degrees, data.m_Origin, data.m_Direction);
    query.SetRadius(data.m_Range, data.m_Origin);
    return query;
}

void ArcHitBox::DrawDebug(const ArcHitBoxData& data, Color color, float duration) const {
    Vector3 forward = data.m_Direction;
    NormalizeXZ(forward);
    // The arc is drawn around the flattened direction, whose length stands for the range.
    Core::DebugUtil::DrawArc(data.m_Origin + DEBUG_DRAW_HEIGHT, engine::Axis::Up, forward * data.m_Range,
                             data.m_Degrees, color, duration);
}

HitLocation ArcHitBox::CalculateLocation(const CombatUnit& unit, const ArcHitBoxData& data) const {
    const Vector3 center = unit.GetCenter();
    const Vector3 n = NormalizedCopy(center - data.m_Origin);
    // Uses the full direction, height included, unlike FacingLocation. From an origin at zero to a
    // centre at (0, 3, 4) with radius 0.5, the hit lands at (0, 2.7, 3.6).
    return {center - n * unit.GetExtents().x, n, -n};
}

// Capsule

Vector3 CapsuleHitBox::GetExtents(const HitContext& context) const {
    const float radius = m_Radius.GetValue(context.GiverStats());
    // The length goes into x here, whereas the arc puts its reach into z.
    return {m_Length.GetValue(context.GiverStats()), radius, radius};
}

void CapsuleHitBox::OverrideDimensions(float radius, float length) {
    // Changes the defaults of the shape itself rather than of one evaluation, so the new size
    // lasts until it is overridden again.
    m_Radius.SetDefaultValue(radius);
    m_Length.SetDefaultValue(length);
}

void CapsuleHitBox::OnEvaluate(Vector3 origin, Vector3 direction, const HitContext& context, const Ref<CombatUnit>&,
                               const CapsuleHitBoxData&) {
    SpawnEffect(m_FXPrefab, origin, direction, *this, context);
}

CapsuleHitBoxData CapsuleHitBox::GetData(Vector3 origin, Vector3 direction, const HitContext& context,
                                         const Ref<CombatUnit>&) const {
    CapsuleHitBoxData data = Common<CapsuleHitBoxData>(origin, direction, context);
    data.m_Length = m_Length.GetValue(context.GiverStats());
    data.m_Radius = m_Radius.GetValue(context.GiverStats());
    // A centred capsule starts half its length behind the origin: with length 6 and an origin at z
    // = 10, facing along z, it runs from 7 to 13. The query, the drawing and the hit location all
    // see the moved start.
    if (m_CenterHitbox) data.m_Origin = origin - NormalizedCopy(direction) * (data.m_Length * 0.5f);
    return data;
}

UnitQuery& CapsuleHitBox::ConstructQuery(const CapsuleHitBoxData& data) const {
    UnitQuery& query = StartQuery(data.m_Context);
    query.SetCapsule(data.m_Origin, data.m_Direction, data.m_Length, data.m_Radius);
    return query;
}

void CapsuleHitBox::DrawDebug(const CapsuleHitBoxData& data, Color color, float duration) const {
    Vector3 forward = data.m_Direction;
    NormalizeXZ(forward);
    Core::DebugUtil::DrawCapsule(data.m_Origin + DEBUG_DRAW_HEIGHT, forward, data.m_Length, data.m_Radius, color,
                                 duration);
}

HitLocation CapsuleHitBox::CalculateLocation(const CombatUnit& unit, const CapsuleHitBoxData& data) const {
    const Vector3 center = unit.GetCenter();
    // The point of the axis nearest to the unit, held between the two ends, so a unit beyond the
    // tip is measured from the tip. The direction has to have unit length for this.
    const float along = std::clamp(engine::Dot(center - data.m_Origin, data.m_Direction), 0.0f, data.m_Length);
    const Vector3 axis = data.m_Origin + data.m_Direction * along;
    const Vector3 n = NormalizedCopy(axis - center);
    Vector3 ground = axis - center;
    const float toAxis = NormalizeXZ(ground);
    // Moves from the centre towards the axis by the unit's radius, but not past the axis: with
    // radius 0.5 and an axis 0.2 away, the hit lands 0.2 from the centre, on the axis.
    return {center + ground * std::min(unit.GetExtents().x, toAxis), -n, n};
}

// Circle

Vector3 CircleHitBox::GetExtents(const HitContext& context) const {
    const float radius = GetRadius(context);
    return {radius, radius, radius};
}

float CircleHitBox::GetRadius(const HitContext& context) const {
    return m_Radius.GetValue(context.GiverStats());
}

void CircleHitBox::OnEvaluate(Vector3 origin, Vector3 direction, const HitContext& context, const Ref<CombatUnit>&,
                              const CircleHitBoxData&) {
    SpawnEffect(m_FXPrefab, origin, direction, *this, context);
}

CircleHitBoxData CircleHitBox::GetData(Vector3 origin, Vector3 direction, const HitContext& context,
                                       const Ref<CombatUnit>&) const {
    CircleHitBoxData data = Common<CircleHitBoxData>(origin, direction, context);
    data.m_Radius = GetRadius(context);
    data.m_Chance = m_HitChance.GetValue(context.GiverStats());
    return data;
}

UnitQuery& CircleHitBox::ConstructQuery(const CircleHitBoxData& data) const {
    UnitQuery& query = StartQuery(data.m_Context);
    query.SetRadius(data.m_Radius, data.m_Origin);
    // The chance is left to the query, so no roll is made here.
    query.SetChance(data.m_Chance);
    return query;
}

void CircleHitBox::DrawDebug(const CircleHitBoxData& data, Color color, float duration) const {
    Core::DebugUtil::DrawCircle(data.m_Origin + DEBUG_DRAW_HEIGHT, data.m_Radius, color, duration);
}

HitLocation CircleHitBox::CalculateLocation(const CombatUnit& unit, const CircleHitBoxData& data) const {
    return FacingLocation(unit, data.m_Origin);
}

float UnitRadiusHitBox::GetRadius(const HitContext& context) const {
    // The circle takes its radius from GetRadius for both its extents and its data, so adding the
    // giver's radius here widens the effect and the query alike.
    return GiverRadius(context) + CircleHitBox::GetRadius(context);
}

// Ring

Vector3 RingHitBox::GetExtents(const HitContext& context) const {
    const float radius = GetRadius(context);
    return {radius, radius, radius};
}

float RingHitBox::GetRadius(const HitContext& context) const {
    // Only the outer radius counts as the size of a ring; the inner one has no part in scaling the
    // effect.
    return m_OuterRadius.GetValue(context.GiverStats());
}

void RingHitBox::OnEvaluate(Vector3 origin, Vector3 direction, const HitContext& context, const Ref<CombatUnit>&,
                            const RingHitBoxData&) {
    SpawnEffect(m_FXPrefab, origin, direction, *this, context);
}

RingHitBoxData RingHitBox::GetData(Vector3 origin, Vector3 direction, const HitContext& context,
                                   const Ref<CombatUnit>&) const {
    RingHitBoxData data = Common<RingHitBoxData>(origin, direction, context);
    data.m_InnerRadius = m_InnerRadius.GetValue(context.GiverStats());
    data.m_OuterRadius = m_OuterRadius.GetValue(context.GiverStats());
    data.m_Chance = m_HitChance.GetValue(context.GiverStats());
    return data;
}

UnitQuery& RingHitBox::ConstructQuery(const RingHitBoxData& data) const {
    UnitQuery& query = StartQuery(data.m_Context);
    query.SetRing(data.m_InnerRadius, data.m_OuterRadius, data.m_Origin);
    query.SetChance(data.m_Chance);
    return query;
}

void RingHitBox::DrawDebug(const RingHitBoxData& data, Color color, float duration) const {
    Core::DebugUtil::DrawCircle(data.m_Origin + DEBUG_DRAW_HEIGHT, data.m_InnerRadius, color, duration);
    Core::DebugUtil::DrawCircle(data.m_Origin + DEBUG_DRAW_HEIGHT, data.m_OuterRadius, color, duration);
}

HitLocation RingHitBox::CalculateLocation(const CombatUnit& unit, const RingHitBoxData& data) const {
    return FacingLocation(unit, data.m_Origin);
}

float UnitRingHitBox::GetRadius(const HitContext& context) const {
    // Serves the extents, and through them the effect; the data is widened separately in GetData.
    return RingHitBox::GetRadius(context) + GiverRadius(context);
}

RingHitBoxData UnitRingHitBox::GetData(Vector3 origin, Vector3 direction, const HitContext& context,
                                       const Ref<CombatUnit>& target) const {
    // The ring's data is read straight from the stats and not through GetRadius, so it arrives
    // here without the giver's radius.
    RingHitBoxData data = RingHitBox::GetData(origin, direction, context, target);
    const float radius = GiverRadius(context);
    // Both radii grow by the same amount, which keeps the ring's width: 1 to 3 around a giver of
    // radius 0.5 becomes 1.5 to 3.5.
    data.m_InnerRadius += radius;
    data.m_OuterRadius += radius;
    return data;
}

// Square

Vector3 ModifyableSquareHitbox::GetExtents(const HitContext&) const {
    // The flat size lies in x and z, with a fixed, thin height.
    return {m_Extents.x, 0.1f, m_Extents.y};
}

SquareHitBoxData ModifyableSquareHitbox::GetData(Vector3 origin, Vector3 direction, const HitContext& context,
                                                 const Ref<CombatUnit>&) const {
    SquareHitBoxData data = Common<SquareHitBoxData>(origin, direction, context);
    // The extents are half sizes, so (2, 3) covers an area 4 wide and 6 long, with the origin in
    // the middle.
    data.m_HalfWidth = m_Extents.x;
    data.m_HalfLength = m_Extents.y;
    return data;
}

UnitQuery& ModifyableSquareHitbox::ConstructQuery(const SquareHitBoxData& data) const {
    UnitQuery& query = StartQuery(data.m_Context);
    // The box stays axis-aligned: the direction is not used.
    query.SetAABB(data.m_Origin, {data.m_HalfWidth, 0, data.m_HalfLength});
    return query;
}

void ModifyableSquareHitbox::DrawDebug(const SquareHitBoxData& data, Color color, float duration) const {
    Core::DebugUtil::DrawRect(data.m_Origin + DEBUG_DRAW_HEIGHT, data.m_HalfWidth, data.m_HalfLength, color, duration);
}

HitLocation ModifyableSquareHitbox::CalculateLocation(const CombatUnit& unit, const SquareHitBoxData& data) const {
    // The side facing the middle of the box is hit, not the one facing its nearest edge.
    return FacingLocation(unit, data.m_Origin);
}

// Continuous

ContinuousHitbox::ContinuousHitbox(const Ref<HitBox>& hitBox, const HitContext& context)
    : m_HitBox(hitBox), m_Context(context) {
    // Room for 20 units is set aside at the start, to spare the early evaluations from growing the
    // lists.
    m_HitHistory.reserve(20);
    m_HitList.reserve(20);
}

// Spreads the work over calls: after a run, the next m_TimeSlices calls are skipped. With 2 the
// pattern is run, skip, skip, run; with 0 no call is skipped after a run.
bool ContinuousHitbox::Skip() {
    if (m_TimeSlicing > 0) {
        --m_TimeSlicing;
        return true;
    }
    m_TimeSlicing = m_TimeSlices;
    return false;
}

bool ContinuousHitbox::Evaluate(const Ref<SOHit>& hit, Vector3 origin, Vector3 direction,
                                const Ref<CombatUnit>& target) {
    // A skipped call returns false, just as one that hits nobody, and leaves the list of the last
    // run in place, since the list is cleared only afterwards.
    if (Skip()) return false;
    m_HitList.clear();
    return m_HitBox->EvaluateWithList(m_HitList, origin, direction, hit, m_Context, target, &m_HitHistory);
}

bool ContinuousHitbox::EvaluateFrom(const Ref<SOHit>& hit, const engine::Transform& from,
                                    const Ref<CombatUnit>& target) {
    if (Skip()) return false;
    m_HitList.clear();
    // The transform is read only past the skip, so a skipped call does no pose work.
    return m_HitBox->EvaluateWithList(m_HitList, from.Position(), from.Forward(), hit, m_Context, target,
                                      &m_HitHistory);
}

void ContinuousHitbox::EvaluateNoHits(HitList& hitListToFill, Vector3 origin, Vector3 direction,
                                      const Ref<CombatUnit>& target) {
    if (Skip()) return;
    // The list is the caller's and is not cleared here, but the history is the same one the other
    // evaluations use, so the two kinds of call influence each other.
    m_HitBox->EvaluateNoHits(hitListToFill, origin, direction, m_Context, target, &m_HitHistory);
}

QUOR_REGISTER(HitBox) {
    type.Abstract();
}
QUOR_REGISTER(HitBoxBase) {
    type.Abstract();
    QUOR_FIELDS(m_AllowHitStates, m_HitCooldown, m_RequireLOS, m_LOSCollisionMask);
}
QUOR_REGISTER(ArcHitBox) {
    QUOR_FIELDS(m_Degrees, m_Radius, m_FXPrefab);
}
QUOR_REGISTER(CapsuleHitBox) {
    QUOR_FIELDS(m_Radius, m_Length, m_CenterHitbox, m_FXPrefab);
}
QUOR_REGISTER(CircleHitBox) {
    QUOR_FIELDS(m_Radius, m_HitChance, m_FXPrefab);
}
// Adds no field of its own: the extra radius comes from the giver at evaluation.
QUOR_REGISTER(UnitRadiusHitBox) {}
QUOR_REGISTER(RingHitBox) {
    QUOR_FIELDS(m_InnerRadius, m_OuterRadius, m_HitChance, m_FXPrefab);
}
QUOR_REGISTER(UnitRingHitBox) {}
QUOR_REGISTER(ModifyableSquareHitbox) {
    QUOR_FIELDS(m_Extents);
}
