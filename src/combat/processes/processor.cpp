/*
 * Clones process assets for one unit and decides frame by frame which clones run. Each clone goes
 * into one common list and, by kind, into the active or passive list that the updates walk. A
 * request is only stored when made; the next update asks again whether it can start. The active
 * half runs before the passive half, because passives are measured against the active process that
 * this same frame has settled on.
 */
#include "combat/processes/processor.h"

#include <algorithm>

#include "combat/processes/base_process.h"
#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "core/logging/debug_util.h"

namespace {
int ToInt(LockPriority priority) {
    return LockPriorityExtensions::ToInt(priority);
}
} // namespace

bool Processor::IsRunning(const BaseProcess& process) {
    return process.IsActive();
}

// Once the unit is gone the weak reference locks to null and the context comes back empty.
HitContext Processor::OwnContext() const {
    const Ref<CombatUnit> unit = m_Unit.Lock();
    return unit ? HitContext(*unit) : HitContext();
}

void Processor::Append(const Ref<BaseProcess>& clone) {
    m_Processes.push_back(clone);
    if (const Ref<PassiveProcess> passive = Cast<PassiveProcess>(clone)) m_Passives.push_back(passive);
    if (const Ref<ActiveProcess> active = Cast<ActiveProcess>(clone)) m_Actives.push_back(active);
}

void Processor::Initialize(CombatUnit& unit, const std::vector<Ref<BaseProcess>>& processes) {
    m_Unit = &unit;
    for (size_t i = 0; i < processes.size(); ++i) {
        const Ref<BaseProcess>& process = processes[i];
        if (!process) {
            Core::DebugUtil::Error(unit.Name(), " Processor.Initialize() Null process in collection");
            continue;
        }
        // The clone enters the lists before it is initialized, so lookups made during its
        // initialization already find it. The number passed is the position in the template's
        // list, null slots included: with a null at 1 of three entries, the clones get 0 and 2.
        const Ref<BaseProcess> clone = Instantiate(process);
        Append(clone);
        clone->Initialize(HitContext(unit), unit, process, static_cast<int>(i));
    }
}

void Processor::Update() {
    if (IsIdle()) return;
    UpdateActive();
    UpdatePassives();
}

bool Processor::IsIdle() const {
    // Empty references rather than gone ones: an update clears neither kind, and passes over a gone one as over none.
    return !m_InterruptAI && m_RequestedActive.IsEmpty() && m_CurrentActive.IsEmpty() && m_Actives.empty() &&
           m_Passives.empty() && m_RequestedPassives.empty();
}

void Processor::UpdateActive() {
    // The count is taken once, so a clone appended while these loops run gets its first frame at
    // the next update.
    const size_t count = m_Actives.size();
    for (size_t i = 0; i < count; ++i) m_Actives[i]->OnFrame();
    if (m_InterruptAI) {
        for (size_t i = 0; i < count; ++i) {
            // Only clones at or below the interrupt priority are reset: with 3, a clone of 3 is
            // reset and one of 4 carries on.
            if (m_Actives[i]->GetPriority() <= m_InterruptPriority) m_Actives[i]->Reset();
        }
        m_InterruptAI = false;
    }
    // A request goes before the running process's own update and before the automatic choice; a
    // process started here gets its first UpdateActive in the next frame.
    if (UpdateRequestedActive()) return;
    int threshold = m_DisallowedPriority;
    if (m_CurrentActive) {
        if (m_CurrentActive->UpdateActive()) {
            if (!m_CurrentActive->CanSwitchActive()) return;
            // A running process that allows switching sets the bar by its switch priority, which
            // may differ from the priority it runs at.
            threshold = std::max(m_CurrentActive->GetSwitchPriority(), m_DisallowedPriority);
        } else {
            // It ended by itself, so it is dropped without a Deactivate call. A request stored
            // during its last update can then start in this same frame.
            m_CurrentActive = nullptr;
            if (UpdateRequestedActive()) return;
        }
    }
    Ref<ActiveProcess> picked;
    for (size_t i = 0; i < count; ++i) {
        const Ref<ActiveProcess>& process = m_Actives[i];
        // The bar rises with each pick and must be exceeded, so the highest priority wins and the
        // earlier clone wins a tie. From a bar of 3, candidates of 2, 5, 5 and 6 give a skip, a
        // pick, a skip and a final pick of 6.
        if (process == m_CurrentActive || process->GetPriority() <= threshold || !process->IsAllowed()) continue;
        if (!process->CanActivate()) continue;
        picked = process;
        threshold = process->GetPriority();
    }
    if (picked) ActivateActive(picked);
}

bool Processor::UpdateRequestedActive() {
    if (!m_RequestedActive) return false;
    const Ref<ActiveProcess> requested = m_RequestedActive;
    // Cleared before anything is asked or started, so a request that cannot start is dropped
    // rather than retried, and one made during the activation below stays for the next update.
    m_RequestedActive = nullptr;
    if (!requested->CanActivate()) return false;
    // A running process of the same type may absorb the request and continue. The false result
    // then lets UpdateActive go on to update it as usual.
    if (m_CurrentActive && m_CurrentActive->GetType() == requested->GetType() &&
        m_CurrentActive->TryRefresh(*requested))
        return false;
    ActivateActive(requested);
    return true;
}

// The old process stops before the new one starts, and CurrentActive() still names the old one
// while the new one's Activate runs.
void Processor::ActivateActive(const Ref<ActiveProcess>& process) {
    if (m_CurrentActive) m_CurrentActive->Deactivate();
    process->Activate();
    m_CurrentActive = process;
}

void Processor::UpdatePassives() {
    const size_t count = m_Passives.size();
    for (size_t i = 0; i < count; ++i) m_Passives[i]->OnFrame();
    // A passive equal to this bar may run, where an active one must exceed its own. With a
    // disallowed priority of 2 and an active process of 4, a passive of 4 stays and one of 3 is
    // stopped.
    const int threshold = std::max(m_DisallowedPriority, m_CurrentActive ? m_CurrentActive->GetPriority() : 0);
    for (const Ref<PassiveProcess>& requested : m_RequestedPassives) {
        if (requested->GetPriority() < threshold || !requested->CanActivate()) continue;
        bool refreshed = false;
        // The first running passive of the same type that accepts the refresh takes the request,
        // so no second one starts beside it.
        for (size_t i = 0; i < count && !refreshed; ++i) {
            const Ref<PassiveProcess>& running = m_Passives[i];
            refreshed =
                running->IsActive() && running->GetType() == requested->GetType() && running->TryRefresh(*requested);
        }
        if (!refreshed) requested->Activate();
    }
    // Requests last one update: those turned down above are forgotten too.
    m_RequestedPassives.clear();
    for (size_t i = 0; i < count; ++i) {
        const Ref<PassiveProcess>& process = m_Passives[i];
        if (process->IsActive()) {
            if (process->GetPriority() < threshold) {
                process->Deactivate();
            } else {
                process->UpdateActive();
            }
        } else if (process->IsAllowed() && process->GetPriority() >= threshold && process->CanActivate()) {
            process->Activate();
        }
    }
}

void Processor::LateUpdate() {
    const size_t count = m_Processes.size();
    for (size_t i = 0; i < count; ++i) m_Processes[i]->OnLateFrame();
}

void Processor::TearDown() {
    // Stopping walks a copy, since a Deactivate that changes the list would upset the iteration.
    // Destruction walks the list itself and so includes clones added meanwhile.
    for (const Ref<BaseProcess>& process : std::vector(m_Processes)) process->Deactivate();
    for (const Ref<BaseProcess>& process : m_Processes) Destroy(process);
    m_Processes.clear();
    m_Actives.clear();
    m_Passives.clear();
    m_RequestedPassives.clear();
    m_RequestedActive = nullptr;
    m_CurrentActive = nullptr;
}

bool Processor::CanRequestProcess(const Ref<BaseProcess>& process) {
    if (!process) return false;
    if (!process->IsInitialized()) {
        const Ref<CombatUnit> unit = m_Unit.Lock();
        Core::DebugUtil::Error(unit ? unit->Name() : std::string(), " Processor.CanRequestProcess() Requested process ",
                               process->Name(), " has not been initialized");
        return false;
    }
    // A process already running may be requested even when it could not start afresh.
    if (!process->CanActivate() && !process->IsActive()) return false;
    const Ref<ActiveProcess> pending = GetPendingActive();
    if (!pending) return true;
    // Against a pending priority of 5, another active process needs 6 and the pending one's
    // consent, while a passive gets by with 5.
    if (Is<ActiveProcess>(process)) return pending->AllowRequests() && process->GetPriority() > pending->GetPriority();
    if (Is<PassiveProcess>(process)) return process->GetPriority() >= pending->GetPriority();
    return true;
}

bool Processor::RequestProcess(const Ref<BaseProcess>& process) {
    if (!CanRequestProcess(process)) return false;
    if (const Ref<PassiveProcess> passive = Cast<PassiveProcess>(process)) {
        m_RequestedPassives.push_back(passive);
    } else if (const Ref<ActiveProcess> active = Cast<ActiveProcess>(process)) {
        m_RequestedActive = active;
    }
    return true;
}

Ref<BaseProcess> Processor::AddProcess(HitContext context, const Ref<BaseProcess>& process) {
    const Ref<BaseProcess> source = process->Source();
    // One clone per source and giver unit: two mobs of one kind share a stat row, but each burns on its own. Without
    // a giver the giver's stat set tells them apart.
    const Ref<AppliedStats> stats = context.GiverStats();
    // A clone found here is returned as it is: the new context serves only to find it and does not
    // replace the one it was initialized with.
    for (const Ref<BaseProcess>& clone : m_Processes) {
        if (clone->Source() != source) continue;
        const HitContext existing = clone->Context();
        // If just one side has a giver, the two differ and the search moves on without looking at
        // stats.
        if (context.Giver() || existing.Giver()) {
            if (existing.Giver() == context.Giver()) return clone;
            continue;
        }
        const Ref<AppliedStats> existingStats = existing.GiverStats();
        if (existingStats && stats && existingStats->ID() == stats->ID()) return clone;
    }
    const Ref<CombatUnit> unit = m_Unit.Lock();
    const Ref<BaseProcess> clone = Instantiate(process);
    // Clones added later have no place in the template's list, hence the -1.
    clone->Initialize(context, *unit, source, -1);
    Append(clone);
    return clone;
}

// A refused request returns null, but the clone stays in the lists for later pushes.
Ref<BaseProcess> Processor::PushProcess(HitContext context, const Ref<BaseProcess>& process) {
    const Ref<BaseProcess> clone = AddProcess(std::move(context), process);
    return RequestProcess(clone) ? clone : nullptr;
}

Ref<BaseProcess> Processor::PushProcess(const Ref<BaseProcess>& process) {
    return PushProcess(OwnContext(), process);
}

bool Processor::CanPushProcess(HitContext context, const Ref<BaseProcess>& process) {
    if (process->IsAllowed()) return true;
    return CanRequestProcess(AddProcess(std::move(context), process));
}

// A stored request hides the running process. After ResetAI the running one no longer counts until
// the next active update, so new requests need not outrank it.
Ref<ActiveProcess> Processor::GetPendingActive() const {
    if (m_RequestedActive) return m_RequestedActive;
    if (m_CurrentActive && !m_InterruptAI) return m_CurrentActive;
    return nullptr;
}

void Processor::SetDisallowedPriority(LockPriority lockPriority) {
    m_DisallowedPriority = ToInt(lockPriority);
}

void Processor::ClearDisallowedPriority() {
    m_DisallowedPriority = ToInt(LockPriority::None);
}

void Processor::ResetAI(LockPriority lockPriority) {
    m_InterruptAI = true;
    m_InterruptPriority = ToInt(lockPriority);
    // A stored request survives the reset if it outranks the given priority or does not allow
    // other requests.
    if (m_RequestedActive && m_RequestedActive->AllowRequests() &&
        m_RequestedActive->GetPriority() <= m_InterruptPriority)
        m_RequestedActive = nullptr;
}

bool Processor::TryGetProcess(const engine::Type& type, Ref<BaseProcess>& process, bool activeOnly) const {
    for (const Ref<BaseProcess>& clone : m_Processes) {
        if (clone->GetType().IsA(type) && (!activeOnly || clone->IsActive())) {
            process = clone;
            return true;
        }
    }
    // Cleared on failure, so the caller's reference never keeps an earlier result.
    process = nullptr;
    return false;
}

Ref<BaseProcess> Processor::FindProcess(int processIndex) const {
    for (const Ref<BaseProcess>& clone : m_Processes) {
        if (clone->GetIndex() == processIndex) return clone;
    }
    return nullptr;
}

// Compares the type objects' identity, so a subclass does not match.
bool Processor::IsExactly(const BaseProcess& process, const engine::Type& type) {
    return &process.GetType() == &type;
}

bool Processor::IsActiveClone(const BaseProcess& process) {
    return process.IsActive();
}

Ref<BaseProcess> Processor::FirstOfSource(const BaseProcess& process, bool byNameHash) const {
    const Ref<BaseProcess> source = process.Source();
    for (const Ref<BaseProcess>& clone : m_Processes) {
        const Ref<BaseProcess> theirs = clone->Source();
        // By hash, both sources must exist; by reference, two missing sources count as the same.
        const bool same = byNameHash ? source && theirs && theirs->NameHash() == source->NameHash() : theirs == source;
        if (same) return clone;
    }
    return nullptr;
}

// Compares stat IDs only, not giver units as AddProcess does first, so of two givers sharing an ID
// the earlier clone is returned. Missing stats on either side match nothing.
Ref<BaseProcess> Processor::FirstOfSourceAndGiver(const BaseProcess& process, const HitContext& context) const {
    const Ref<BaseProcess> source = process.Source();
    const Ref<AppliedStats> stats = context.GiverStats();
    for (const Ref<BaseProcess>& clone : m_Processes) {
        if (clone->Source() != source) continue;
        const Ref<AppliedStats> theirs = clone->Context().GiverStats();
        if (theirs && stats && theirs->ID() == stats->ID()) return clone;
    }
    return nullptr;
}
