#pragma once

#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/time/updatable.h"
#include "engine/base/date_time.h"
#include "engine/base/ref.h"

/// The updatables of one of `Chrono`'s phases. Those of one priority run in the order they joined.
class UpdatableCollection {
public:
    /// Calls the phase's operation on a pointer to the phase's interface.
    using UpdateAction = void (*)(void* updatable);

    UpdatableCollection(std::string_view interfaceName, UpdateAction action)
        : m_InterfaceName(interfaceName), m_UpdateAction(action) {}

    /// An updatable that is already registered under another priority moves.
    void Register(IBaseUpdatable& updatable, void* asInterface, int32_t priority);
    bool Deregister(IBaseUpdatable& updatable);
    void Update();
    void Reset();

private:
    struct Member {
        Ref<IBaseUpdatable> Updatable;
        void* AsInterface;
    };

    static constexpr size_t MaxSpareEntries = 1024;

    void SetPriority(int32_t id, int32_t priority);
    bool Remove(const IBaseUpdatable& updatable);
    void TakeSnapshot(int32_t priority);
    /// True when the updatable has no interval or its interval is over, which then starts again.
    bool TakeTurn(IBaseUpdatable& updatable);

    std::string_view m_InterfaceName;
    UpdateAction m_UpdateAction;
    std::map<int32_t, std::vector<Member>> m_Updatables;
    std::unordered_map<int32_t, int32_t> m_PrioritiesById;
    /// Entries of updatables that left, kept for the next to join, so that animations that start and stop again
    /// and again allocate nothing once warm.
    std::vector<std::unordered_map<int32_t, int32_t>::node_type> m_SpareEntries;
    /// Outlasts deregistration, so that registering again does not cut an interval short.
    std::unordered_map<Weak<IBaseUpdatable>, DateTime> m_LastUpdateTimes;
    std::vector<int32_t> m_Keys;
    std::vector<Member> m_Values;
};
