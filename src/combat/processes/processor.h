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
    void Append(const Ref<BaseProcess>& clone);
    bool UpdateRequestedActive();
    void ActivateActive(const Ref<ActiveProcess>& process);
    HitContext OwnContext() const;

    std::vector<Ref<ActiveProcess>> m_Actives;
    std::vector<Ref<PassiveProcess>> m_Passives;
    std::vector<Ref<BaseProcess>> m_Processes;
    std::vector<Ref<PassiveProcess>> m_RequestedPassives;
    Ref<ActiveProcess> m_RequestedActive;
    Ref<ActiveProcess> m_CurrentActive;
    Weak<CombatUnit> m_Unit;
    bool m_InterruptAI = false;
    int m_InterruptPriority = 0;
    int m_DisallowedPriority = 0;
};
