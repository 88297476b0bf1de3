/*
 * Keeps one flat record per unit, indexed by the unit's slot in the manager's list, and brings the
 * records up to date lazily. The mark calls only set flags, and `Of` does the pending work when a
 * search asks for the table. Each unit carries its slot number, which ties a later mark to its
 * record. Positions also refresh outside this path, by pose stamp, through `Restand`.
 */
#include "combat/space/unit_places.h"

#include "combat/enemies/move_behaviour.h"
#include "combat/space/collider_state_behaviour.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/unit_move.h"
#include "engine/scene/transform.h"

UnitPlaces& UnitPlaces::Table() {
    static UnitPlaces table;
    return table;
}

namespace {

bool IsDead(const CombatUnit& unit) {
    const Ref<HealthBehaviour>& health = unit.GetHealth();
    return health && health->IsDead();
}

} // namespace

UnitPlaces& UnitPlaces::Of(const CombatUnitManager& manager) {
    UnitPlaces& table = Table();
    // Slots mean something only for the list they were read from, so another manager or list stamp
    // rebuilds everything, which also covers any pending marks.
    if (&manager != table.m_Manager || manager.ListStamp() != table.m_ListStamp) {
        table.Rebuild(manager);
        return table;
    }
    const std::vector<Ref<CombatUnit>>& units = manager.GetUnitList();
    // Handled before the early return below, because a death sets no bit in `m_Changed`.
    if (table.m_DeathsChanged) {
        table.m_DeathsChanged = false;
        for (size_t slot = 0; slot < units.size(); ++slot) {
            if (units[slot]) table.m_Places[slot].Dead = IsDead(*units[slot]);
        }
    }
    if (!table.m_AnyChanged) return table;
    table.m_AnyChanged = false;
    for (size_t word = 0; word < table.m_Changed.size(); ++word) {
        // Visits only the set bits, lowest first: bits 0b101 in word 1 give slots 64 and 66. The
        // zero test also guards `__builtin_ctzll`, which is undefined for 0.
        for (uint64_t bits = table.m_Changed[word]; bits != 0; bits &= bits - 1) {
            const size_t slot = word * 64 + static_cast<size_t>(__builtin_ctzll(bits));
            // A slot whose unit is destroyed is passed over by every search, whatever its record says.
            if (units[slot]) table.Read(slot, *units[slot]);
        }
        table.m_Changed[word] = 0;
    }
    return table;
}

void UnitPlaces::MarkChanged(const CombatUnit& unit) {
    UnitPlaces& table = Table();
    const int32_t slot = unit.m_PlaceSlot;
    // Before the first rebuild the table is empty, so every mark ends here.
    if (slot < 0 || static_cast<size_t>(slot) >= table.m_Places.size()) return;
    // Slot 70 sets bit 6 of word 1.
    table.m_Changed[static_cast<size_t>(slot) / 64] |= uint64_t{1} << (static_cast<unsigned>(slot) % 64);
    table.m_AnyChanged = true;
}

float UnitPlaces::Radius(size_t slot, UnitRadius kind, const CombatUnit& unit) const {
    switch (kind) {
        case UnitRadius::Model: return m_Places[slot].ModelRadius;
        case UnitRadius::Pathfinding: return UnitRadiusExtensions::GetRadius(kind, *unit.ColliderState());
        default: return m_Places[slot].MoveRadius;
    }
}

uint64_t UnitPlaces::StampOf(const engine::Transform& transform) {
    return transform.PoseStamp();
}

// Called when the epoch wraps to 0, the value meaning never checked. Clearing every `Seen` stops
// an old number from matching a reused epoch.
void UnitPlaces::Renumber() {
    for (Place& place : m_Places) place.Seen = 0;
    m_Epoch = 1;
}

Vector3 UnitPlaces::Restand(Place& place) {
    place.PoseStamp = place.Transform->PoseStamp();
    place.Standing = place.Transform->Position();
    return place.Standing;
}

void UnitPlaces::Rebuild(const CombatUnitManager& manager) {
    m_Manager = &manager;
    m_ListStamp = manager.ListStamp();
    m_AnyChanged = false;
    m_DeathsChanged = false;
    const std::vector<Ref<CombatUnit>>& units = manager.GetUnitList();
    // Kept with room for a crowd, so that the lists grow only once.
    if (m_Places.capacity() < 256) m_Places.reserve(256);
    m_Places.assign(units.size(), Place{});
    // Rounds up with room to spare: 130 units take 3 words, and an empty list still takes one.
    m_Changed.assign(units.size() / 64 + 1, 0);
    for (size_t slot = 0; slot < units.size(); ++slot) {
        if (units[slot]) Read(slot, *units[slot]);
    }
}

void UnitPlaces::Read(size_t slot, CombatUnit& unit) {
    // Lets `MarkChanged` find this record from the unit alone.
    unit.m_PlaceSlot = static_cast<int32_t>(slot);
    Place& place = m_Places[slot];
    place.Transform = unit.GetTransform().Get();
    Restand(place);
    place.ID = unit.GetID();
    place.Dead = IsDead(unit);
    const Ref<ColliderStateBehaviour>& colliders = unit.ColliderState();
    place.HasColliders = static_cast<bool>(colliders);
    place.MoveRadius = colliders ? colliders->MoveRadius() : 0;
    place.ModelRadius = colliders ? colliders->ModelRadius() : 0;
    const Ref<MoveBehaviour>& movement = unit.GetMovement();
    const Ref<UnitMove>* move = movement ? &movement->GetMove() : nullptr;
    place.Moving = move && *move;
    place.MoveEnd = place.Moving ? (*move)->GetEndPos() : Vector2{0};
    const Ref<UnitMove>& reserved = unit.GetReservedMove();
    place.Reserved = static_cast<bool>(reserved);
    place.ReservedEnd = place.Reserved ? reserved->GetEndPos() : Vector2{0};
}
