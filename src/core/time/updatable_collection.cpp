/*
 * Keeps updatables in lists by priority and runs them in ascending order. A second table maps each
 * instance id to its priority, and the two must change together. Update works from copies of the
 * priorities and of each list, so an action may register or deregister during a pass without
 * upsetting the loops.
 */
#include "core/time/updatable_collection.h"

#include "core/logging/debug_util.h"
#include "core/time/chrono.h"
#include "engine/base/containers.h"

// Registering again at the same priority keeps the updatable's place and only repeats the
// callback; another priority puts it at the end of that list.
void UpdatableCollection::Register(IBaseUpdatable& updatable, void* asInterface, int32_t priority) {
    const Member member{&updatable, asInterface};
    const int32_t* current = FindValue(m_PrioritiesById, updatable.InstanceId());
    if (!current || *current != priority) {
        Remove(updatable);
        m_Updatables[priority].push_back(member);
        SetPriority(updatable.InstanceId(), priority);
    }
    updatable.OnRegistered();
}

bool UpdatableCollection::Deregister(IBaseUpdatable& updatable) {
    // Remove may drop the last reference to the object, and OnDeregistered still has to run on it.
    const Ref<IBaseUpdatable> keep = &updatable;
    if (!Remove(updatable)) {
        Core::DebugUtil::Error(Format("Tried deregistering an {0} but couldn't find its priority!", m_InterfaceName));
        return false;
    }
    std::erase_if(m_LastUpdateTimes, [](const auto& entry) { return !entry.first.Get(); });
    updatable.OnDeregistered();
    return true;
}

void UpdatableCollection::Update() {
    m_Keys.clear();
    for (const auto& [priority, members] : m_Updatables) m_Keys.push_back(priority);

    // A priority first used during the pass is not in m_Keys and waits for the next one; so does a
    // member that joins the list now running.
    for (const int32_t priority : m_Keys) {
        TakeSnapshot(priority);
        for (const Member& member : m_Values) {
            IBaseUpdatable* updatable = member.Updatable.Get();
            if (updatable && TakeTurn(*updatable)) m_UpdateAction(member.AsInterface);
        }
    }
    m_Values.clear();
}

void UpdatableCollection::Reset() {
    m_Updatables.clear();
    m_PrioritiesById.clear();
    m_SpareEntries.clear();
    m_LastUpdateTimes.clear();
}

void UpdatableCollection::SetPriority(int32_t id, int32_t priority) {
    if (m_SpareEntries.empty()) {
        m_PrioritiesById[id] = priority;
        return;
    }
    // The id must be absent here, or insert would not take the node; Register calls Remove first.
    auto entry = std::move(m_SpareEntries.back());
    m_SpareEntries.pop_back();
    entry.key() = id;
    entry.mapped() = priority;
    m_PrioritiesById.insert(std::move(entry));
}

bool UpdatableCollection::Remove(const IBaseUpdatable& updatable) {
    auto entry = m_PrioritiesById.extract(updatable.InstanceId());
    if (!entry) return false;
    std::erase_if(m_Updatables[entry.mapped()], [&](const Member& member) { return member.Updatable == &updatable; });
    if (m_SpareEntries.size() < MaxSpareEntries) m_SpareEntries.push_back(std::move(entry));
    return true;
}

void UpdatableCollection::TakeSnapshot(int32_t priority) {
    m_Values.clear();
    std::vector<Member>* members = FindValue(m_Updatables, priority);
    if (!members) return;

    // A destroyed component that never deregistered cannot do so once it has been released.
    std::erase_if(*members, [this](const Member& member) {
        return !member.Updatable.Get() && m_PrioritiesById.erase(member.Updatable.InstanceId());
    });
    m_Values.insert(m_Values.end(), members->begin(), members->end());
}

bool UpdatableCollection::TakeTurn(IBaseUpdatable& updatable) {
    const double interval = updatable.DeltaTime();
    if (interval <= 0) return true;

    const DateTime now = Chrono::UtcNow();
    const auto [lastRun, isFirstRun] = m_LastUpdateTimes.try_emplace(&updatable, now);
    // With an interval of 0.5 s, a run at 10.0 refuses 10.3 and allows 10.6; the next is then due
    // from 11.1, not 11.0.
    if (!isFirstRun && (now - lastRun->second).TotalSeconds() < interval) return false;
    lastRun->second = now;
    return true;
}
