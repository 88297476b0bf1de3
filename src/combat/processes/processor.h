#pragma once

#include <vector>

#include "combat/stats/lock_priority.h"
#include "combat/units/hits/hit_context.h"
#include "engine/base/ref.h"
#include "engine/reflect/type.h"

class ActiveProcess;
class BaseProcess;
class CombatUnit;
class PassiveProcess;

/// The scheduler of one unit's processes: it holds one clone per source asset and giver, runs at most one active
/// process at a time and any passive ones beside it, all by integer priority, and takes requests from the game.
class Processor : public virtual Object {
public:
    /// Once, when the unit registers; `processes` is its template's list.
    void Initialize(CombatUnit& unit, const std::vector<Ref<BaseProcess>>& processes);
    /// The unit's frame: the active half, then the passive half.
    void Update();
    void UpdateActive();
    void UpdatePassives();
    void LateUpdate();
    /// When the unit goes: running clones stop, then every clone is destroyed and the lists are emptied.
    void TearDown();

    bool CanRequestProcess(const Ref<BaseProcess>& process);
    bool RequestProcess(const Ref<BaseProcess>& process);
    /// The clone of this source asset for this giver, made when there is none.
    Ref<BaseProcess> AddProcess(HitContext context, const Ref<BaseProcess>& process);
    /// The clone when its request was taken, else none.
    Ref<BaseProcess> PushProcess(HitContext context, const Ref<BaseProcess>& process);
    /// With a context of the owner itself.
    Ref<BaseProcess> PushProcess(const Ref<BaseProcess>& process);
    /// Makes the clone to ask it.
    bool CanPushProcess(HitContext context, const Ref<BaseProcess>& process);

    Ref<ActiveProcess> GetPendingActive() const;
    void ClearRequestedActive() { m_RequestedActive = nullptr; }
    void SetDisallowedPriority(LockPriority lockPriority);
    void ClearDisallowedPriority();
    void ResetAI(LockPriority lockPriority);

    bool TryGetProcess(const engine::Type& type, Ref<BaseProcess>& process, bool activeOnly) const;
    template <class T>
    bool TryGetProcess(Ref<T>& process, bool activeOnly = false) const {
        Ref<BaseProcess> found;
        const bool ok = TryGetProcess(TypeOf<T>(), found, activeOnly);
        process = Cast<T>(found);
        return ok;
    }
    Ref<BaseProcess> FindProcess(int processIndex) const;

    // Typed questions over the clones, in the order they were added. A clone "is a T" when its class is T or derives
    // from it.
    /// Empties the list, then fills it with the clones that are a `T`, only the running ones with `activeOnly`.
    template <class T>
    void GetProcesses(std::vector<Ref<T>>& list, bool activeOnly) const {
        list.clear();
        for (const Ref<BaseProcess>& process : m_Processes) {
            if (Ref<T> match = Cast<T>(process); match && (!activeOnly || IsActiveClone(*process))) {
                list.push_back(std::move(match));
            }
        }
    }
    /// The first clone of the same source object, when it is a `T`; a first clone of another kind ends the search.
    template <class T>
    Ref<T> GetProcessFromSource(const BaseProcess& process) const {
        const Ref<BaseProcess> found = FirstOfSource(process, false);
        return found ? Cast<T>(found) : nullptr;
    }
    /// As `GetProcessFromSource`, with sources told apart by the hash of their asset name.
    template <class T>
    bool TryGetProcessFromSource(const BaseProcess& process, Ref<T>& found) const {
        const Ref<BaseProcess> first = FirstOfSource(process, true);
        found = first ? Cast<T>(first) : nullptr;
        return static_cast<bool>(found);
    }
    /// The first clone of the same source object whose giver's stats have the ID of the context's.
    template <class T>
    bool TryGetSameProcess(const BaseProcess& process, const HitContext& context, Ref<T>& found) const {
        const Ref<BaseProcess> first = FirstOfSourceAndGiver(process, context);
        found = first ? Cast<T>(first) : nullptr;
        return static_cast<bool>(found);
    }
    /// The first clone of exactly the class `T`, not of a subclass, that the processor accepts.
    template <class T>
    Ref<T> RequestProcess() {
        for (const Ref<BaseProcess>& process : std::vector(m_Processes)) {
            if (IsExactly(*process, TypeOf<T>()) && RequestProcess(process)) return Cast<T>(process);
        }
        return nullptr;
    }
    /// Whether any running clone is a `T`: a caller that would only gather them asks this first.
    template <class T>
    bool HasActiveProcess() const {
        for (const Ref<BaseProcess>& process : m_Processes) {
            if (IsRunning(*process) && Cast<T>(process)) return true;
        }
        return false;
    }
    /// The running clones that are a `T`, in the order added.
    template <class T>
    void GetActiveProcesses(std::vector<Ref<T>>& found) const {
        for (const Ref<BaseProcess>& process : m_Processes) {
            if (Ref<T> match = Cast<T>(process); match && IsRunning(*process)) found.push_back(match);
        }
    }
    const std::vector<Ref<ActiveProcess>>& GetActives() const { return m_Actives; }
    const std::vector<Ref<PassiveProcess>>& GetPassives() const { return m_Passives; }
    const Ref<ActiveProcess>& CurrentActive() const { return m_CurrentActive; }

private:
    static bool IsRunning(const BaseProcess& process);
    static bool IsActiveClone(const BaseProcess& process);
    static bool IsExactly(const BaseProcess& process, const engine::Type& type);
    Ref<BaseProcess> FirstOfSource(const BaseProcess& process, bool byNameHash) const;
    Ref<BaseProcess> FirstOfSourceAndGiver(const BaseProcess& process, const HitContext& context) const;
    void Append(const Ref<BaseProcess>& clone);
    bool UpdateRequestedActive();
    void ActivateActive(const Ref<ActiveProcess>& process);
    HitContext OwnContext() const;

    /// Whether an update has nothing to do: no clone, request, running process or interruption.
    bool IsIdle() const;

    // What every update reads lies together from the processor's start, which begins a line of memory: a unit's
    // processor mostly holds nothing, and its update then reads these two lines and nothing else.
    bool m_InterruptAI = false;
    int m_InterruptPriority = 0;
    int m_DisallowedPriority = 0;
    Ref<ActiveProcess> m_RequestedActive;
    Ref<ActiveProcess> m_CurrentActive;
    std::vector<Ref<ActiveProcess>> m_Actives;
    std::vector<Ref<PassiveProcess>> m_Passives;
    std::vector<Ref<PassiveProcess>> m_RequestedPassives;
    std::vector<Ref<BaseProcess>> m_Processes;
    Weak<CombatUnit> m_Unit;

public:
    static constexpr size_t InlineLineStart() { return 0; }
};
