#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/containers.h"
#include "engine/scene/behaviour.h"

/// The base of the registries of units, and the counters of unit and squad ids. The counters are never reset, so ids
/// keep growing from one battle to the next.
class UnitManager : public engine::Behaviour {
    QUOR_TYPE(UnitManager);

public:
    /// The first id is 1.
    static int GetNextUnitID() { return ++s_UniqueID; }
    static int GetNextSquadID() { return ++s_UniqueSquadID; }

    /// Rises at every change of any registry's list, so that a record kept by slot sees that its slots changed.
    uint64_t ListStamp() const { return m_ListStamp; }

protected:
    [[noreturn]] static void ThrowDuplicate(int id);
    void ListChanged() { m_ListStamp = ++s_LatestListStamp; }

private:
    static inline uint64_t s_LatestListStamp = 0;
    uint64_t m_ListStamp = 0;
    static inline int s_UniqueID = 0;
    static inline int s_UniqueSquadID = 0;
};

/// A registry of units of class `T`, by id and in a list with holes: a removed unit leaves a null slot, which the next
/// added unit fills, so indices never move during a pass over the list.
template <class T>
class UnitManagerT : public UnitManager {
public:
    /// Null slots included.
    const std::vector<Ref<T>>& GetAllUnits() const { return m_UnitList; }
    bool UnitExists(int id) const { return m_Units.contains(id); }
    /// Null when absent.
    Ref<T> GetUnit(int id) const {
        const Ref<T>* unit = FindValue(m_Units, id);
        return unit ? *unit : nullptr;
    }
    /// Throws for an id that is registered already.
    void AddUnit(const Ref<T>& unit) {
        if (!m_Units.emplace(unit->GetID(), unit).second) ThrowDuplicate(unit->GetID());
        ListChanged();
        for (Ref<T>& slot : m_UnitList) {
            if (!slot) {
                slot = unit;
                return;
            }
        }
        m_UnitList.push_back(unit);
    }
    virtual void RemoveUnit(int id) {
        m_Units.erase(id);
        ListChanged();
        for (Ref<T>& slot : m_UnitList) {
            // A unit that is being destroyed no longer tests true, but keeps its id.
            if (slot.Get() && slot->GetID() == id) {
                slot = nullptr;
                return;
            }
        }
    }

protected:
    UnitManagerT() {
        m_UnitList.reserve(100);
        m_Units.reserve(100);
    }

    std::vector<Ref<T>> m_UnitList;

private:
    OrderedMap<int, Ref<T>> m_Units;
};
