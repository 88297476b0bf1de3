#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "combat/enemies/move_collision.h"
#include "engine/base/math.h"
#include "engine/scene/transform.h"

class CombatUnit;
class CombatUnitManager;

/// What the move searches read of each unit of the registry, one record a slot in the order of its list: a search
/// over a crowd reads a line of each unit's record instead of the unit, its colliders, its movement, its moves and
/// its transform's kept pose. Where a unit stands is checked against its transform's pose stamp whenever it is read;
/// the rest (its id, whether it has colliders, its radii, the ends of its move and of its reserved move) is read again
/// for a unit that says it changed (`MarkChanged`), and for all of them when the registry's list changes; whether each
/// is dead, for all of them when any health's death changes (`MarkDeathsChanged`), which is seldom. Whether a unit is
/// destroyed is not kept: the searches ask its lifetime.
class UnitPlaces {
public:
    /// The one table, up to date with the registry's list and with every unit that changed since the last call.
    static UnitPlaces& Of(const CombatUnitManager& manager);
    /// Something that the records keep of the unit other than where it stands changed: it is read again at the next
    /// `Of`. Harmless for a unit that is in no registry.
    static void MarkChanged(const CombatUnit& unit);
    /// A health died, came back or went: whether each unit is dead is read again at the next `Of`. A health need not
    /// know its unit for this.
    static void MarkDeathsChanged() { Table().m_DeathsChanged = true; }

    size_t Count() const { return m_Places.size(); }
    int32_t ID(size_t slot) const { return m_Places[slot].ID; }
    /// As the unit's health says, or false without one.
    bool Dead(size_t slot) const { return m_Places[slot].Dead; }
    /// As `CombatUnit::ColliderState` tests.
    bool HasColliders(size_t slot) const { return m_Places[slot].HasColliders; }
    /// As `UnitRadiusExtensions::GetRadius` gives it for a unit that has colliders; the controller's radius is not
    /// kept, so the pathfinding radius is read from the unit.
    float Radius(size_t slot, UnitRadius kind, const CombatUnit& unit) const;
    /// The same for a kind that the records keep (not `UnitRadius::Pathfinding`), without the unit.
    float Radius(size_t slot, UnitRadius kind) const {
        return kind == UnitRadius::Model ? m_Places[slot].ModelRadius : m_Places[slot].MoveRadius;
    }
    float ModelRadius(size_t slot) const { return m_Places[slot].ModelRadius; }
    /// Where the unit stands, as `CombatUnit::GetPosition` reads it now. A place checked since the latest move of any
    /// transform needs no look at its own.
    Vector3 Standing(size_t slot) {
        Place& place = m_Places[slot];
        const uint32_t epoch = Epoch();
        if (place.Seen == epoch) return place.Standing;
        place.Seen = epoch;
        if (place.Transform && StampOf(*place.Transform) == place.PoseStamp) return place.Standing;
        return Restand(place);
    }
    /// Where the unit is headed: its movement's move's end at height 0, else where it stands.
    Vector3 Headed(size_t slot) {
        const Place& place = m_Places[slot];
        return place.Moving ? Vector3{place.MoveEnd.x, 0, place.MoveEnd.y} : Standing(slot);
    }
    /// The unit has a move of its movement; then `Headed` is its end.
    bool Moving(size_t slot) const { return m_Places[slot].Moving; }
    bool Reserved(size_t slot) const { return m_Places[slot].Reserved; }
    Vector2 ReservedEnd(size_t slot) const { return m_Places[slot].ReservedEnd; }

private:
    // A line of memory each: what a search reads of a unit that it passes.
    struct alignas(64) Place {
        const engine::Transform* Transform = nullptr;
        uint64_t PoseStamp = 0;
        Vector3 Standing{0};
        Vector2 MoveEnd{0};
        Vector2 ReservedEnd{0};
        float MoveRadius = 0;
        float ModelRadius = 0;
        int32_t ID = 0;
        bool HasColliders = false;
        bool Moving = false;
        bool Reserved = false;
        bool Dead = false;
        /// The table's `Epoch` at which `Standing` was last checked against the transform; 0 for never.
        uint32_t Seen = 0;
    };
    static_assert(sizeof(Place) == 64);

    static UnitPlaces& Table();
    static uint64_t StampOf(const engine::Transform& transform);
    /// A number that stays while `engine::Transform::LatestPoseStamp` does, and changes as it moves: no transform has
    /// moved since a place was checked at the same number. Numbered apart from the stamps, so that four bytes a record
    /// hold it; after the last number every place is checked again.
    uint32_t Epoch() {
        const uint64_t latest = engine::Transform::LatestPoseStamp();
        if (latest != m_EpochStamp) [[unlikely]] {
            m_EpochStamp = latest;
            if (++m_Epoch == 0) Renumber();
        }
        return m_Epoch;
    }
    void Renumber();
    static Vector3 Restand(Place& place);
    void Rebuild(const CombatUnitManager& manager);
    void Read(size_t slot, CombatUnit& unit);

    std::vector<Place> m_Places;
    /// A bit a slot: the unit said it changed.
    std::vector<uint64_t> m_Changed;
    bool m_AnyChanged = false;
    bool m_DeathsChanged = false;
    const CombatUnitManager* m_Manager = nullptr;
    uint64_t m_ListStamp = 0;
    uint64_t m_EpochStamp = 0;
    uint32_t m_Epoch = 1;
};
