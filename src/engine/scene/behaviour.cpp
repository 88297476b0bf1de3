#include "engine/scene/behaviour.h"

#include "engine/base/guarded.h"
#include "engine/base/prefetch.h"
#include "engine/reflect/register.h"
#include "engine/scene/frame_work.h"

namespace engine {

namespace {

/// A behaviour that leaves is blanked, and the gaps are closed between passes once they are a good share of the
/// list, so that a frame in which a few of many thousands leave does not move them all. The pointers are safe: a
/// behaviour leaves before it is destroyed, and `Destruction` keeps it until the frame is over.
struct PhaseList {
    std::vector<Behaviour*> Members;
    size_t Gaps = 0;
    /// No gap lies before it.
    size_t FirstGap = 0;
};

constinit std::array<PhaseList, 4> s_Phases;

} // namespace

size_t Behaviour::EnabledSelfOffset() {
    static_assert(offsetof(Behaviour, m_PausedPhases) < 16, "What switching on reads leaves the object's first bytes");
    return offsetof(Behaviour, m_EnabledSelf);
}

void Behaviour::SetEnabled(bool enabled) {
    m_EnabledSelf = enabled;
    if (HasBehaviourFlag(Awoken)) RefreshRunning();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (IsDoomed() || !GetSceneObject()->ActiveInHierarchy()) {
        Log::Error(fmt::format("{} cannot start a routine: '{}' is inactive", TypeName(), GetSceneObject()->Path()));
        return {};
    }
    return detail::RoutineRun::Start(*this, routine);
}

void Behaviour::FixedUpdate() {
    UpdateLists::Skip(*this, FixedPhase);
}

void Behaviour::Update() {
    UpdateLists::Skip(*this, UpdatePhase);
}

void Behaviour::LateUpdate() {
    UpdateLists::Skip(*this, LatePhase);
}

void Behaviour::OnHierarchyActivation(bool active) {
    // Switched off, it reads only its first cache line unless it is in a phase or ran routines.
    if (IsDoomed() || !active) {
        // Stopping routines that nobody started would change nothing.
        if (HasBehaviourFlag(MayRunRoutines)) StopAllRoutines();
        // Nothing can run while it is out of the hierarchy, so this is what `RefreshRunning` would find.
        if (HasBehaviourFlag(Running)) {
            SetBehaviourFlag(Running, false);
            UpdateLists::Remove(*this);
            Call(&Behaviour::OnDisable);
        }
        return;
    }
    if (!HasBehaviourFlag(Awoken)) {
        SetBehaviourFlag(Awoken, true);
        Call(&Behaviour::Awake);
        // `Awake` may have switched the object off again.
        active = GetSceneObject()->ActiveInHierarchy();
    }
    SetRunning(m_EnabledSelf && !IsDoomed() && active);
}

void Behaviour::RefreshRunning() {
    SetRunning(m_EnabledSelf && !IsDoomed() && GetSceneObject()->ActiveInHierarchy());
}

void Behaviour::SetRunning(bool running) {
    if (HasBehaviourFlag(Running) == running) return;
    SetBehaviourFlag(Running, running);
    running ? UpdateLists::Add(*this) : UpdateLists::Remove(*this);
    Call(running ? &Behaviour::OnEnable : &Behaviour::OnDisable);
}

void Behaviour::TearDown() {
    if (HasBehaviourFlag(Awoken)) Call(&Behaviour::OnDestroy);
    Component::TearDown();
}

void Behaviour::SetInPhase(Phase phase, bool taking) {
    taking ? UpdateLists::Resume(*this, phase) : UpdateLists::Pause(*this, phase);
}

void Behaviour::Call(void (Behaviour::*callback)()) {
    RunGuarded([&] { (this->*callback)(); });
}

void UpdateLists::Add(Behaviour& behaviour) {
    if (!(behaviour.m_SkippedPhases & (1 << Behaviour::StartPhase))) return Enter(behaviour, Behaviour::StartPhase);
    // Most behaviours take part in one phase or none, so the others are passed over here without a call.
    const unsigned out = behaviour.m_SkippedPhases | behaviour.m_PausedPhases;
    for (const auto phase : {Behaviour::FixedPhase, Behaviour::UpdatePhase, Behaviour::LatePhase}) {
        if (!(out & (1u << phase))) Enter(behaviour, phase);
    }
}

void UpdateLists::Remove(Behaviour& behaviour) {
    // Only the slots of the phases that it is in are read.
    for (uint8_t phase = 0; phase < Behaviour::PhaseCount; ++phase) Leave(behaviour, Behaviour::Phase{phase});
}

void UpdateLists::Skip(Behaviour& behaviour, Behaviour::Phase phase) {
    behaviour.m_SkippedPhases |= 1 << phase;
    Leave(behaviour, phase);
}

void UpdateLists::Pause(Behaviour& behaviour, Behaviour::Phase phase) {
    behaviour.m_PausedPhases |= 1 << phase;
    Leave(behaviour, phase);
}

void UpdateLists::Resume(Behaviour& behaviour, Behaviour::Phase phase) {
    if (!(behaviour.m_PausedPhases & (1 << phase))) return;
    behaviour.m_PausedPhases &= ~(1 << phase);
    // One that is not running, or has not started yet, joins with the others when it does.
    const bool started = behaviour.m_SkippedPhases & (1 << Behaviour::StartPhase);
    if (behaviour.HasBehaviourFlag(Behaviour::Running) && started) Enter(behaviour, phase);
}

void UpdateLists::Enter(Behaviour& behaviour, Behaviour::Phase phase) {
    if ((behaviour.m_SkippedPhases | behaviour.m_PausedPhases) & (1 << phase) ||
        behaviour.HasBehaviourFlag(Behaviour::InPhase(phase)))
        return;
    behaviour.SetBehaviourFlag(Behaviour::InPhase(phase), true);
    behaviour.m_PhaseSlots[phase] = static_cast<int32_t>(s_Phases[phase].Members.size());
    s_Phases[phase].Members.push_back(&behaviour);
}

void UpdateLists::Leave(Behaviour& behaviour, Behaviour::Phase phase) {
    if (!behaviour.HasBehaviourFlag(Behaviour::InPhase(phase))) return;
    behaviour.SetBehaviourFlag(Behaviour::InPhase(phase), false);
    const int32_t slot = std::exchange(behaviour.m_PhaseSlots[phase], -1);
    PhaseList& list = s_Phases[phase];
    list.Members[slot] = nullptr;
    ++list.Gaps;
    list.FirstGap = std::min(list.FirstGap, static_cast<size_t>(slot));
}

void UpdateLists::Compact(Behaviour::Phase phase) {
    auto& [members, gaps, firstGap] = s_Phases[phase];
    // Closing the gaps costs a move of everything after the first, so it waits until they are an eighth of the list.
    if (gaps == 0 || gaps * 8 < members.size()) return;
    members.erase(std::remove(members.begin() + static_cast<std::ptrdiff_t>(firstGap), members.end(), nullptr),
                  members.end());
    for (size_t i = firstGap; i < members.size(); ++i) members[i]->m_PhaseSlots[phase] = static_cast<int32_t>(i);
    gaps = 0;
    firstGap = members.size();
}

void UpdateLists::RunStarts() {
    const auto& waiting = s_Phases[Behaviour::StartPhase].Members;
    for (size_t i = 0; i < waiting.size(); ++i) {
        Behaviour* behaviour = waiting[i];
        if (!behaviour) continue;
        Skip(*behaviour, Behaviour::StartPhase);
        behaviour->Call(&Behaviour::Start);
        if (behaviour->HasBehaviourFlag(Behaviour::Running)) Add(*behaviour);
    }
    Compact(Behaviour::StartPhase);
}

template <void (Behaviour::*Callback)()>
void UpdateLists::Run(Behaviour::Phase phase) {
    RunStarts();
    const auto& members = s_Phases[phase].Members;
    // Those who join during the pass wait for the next one. The members lie apart in memory, so each is fetched a few
    // calls ahead.
    constexpr size_t Ahead = 4;
    for (size_t i = 0, end = members.size(); i < end; ++i) {
        if (i + Ahead < end) Prefetch(members[i + Ahead]);
        if (Behaviour* behaviour = members[i]) RunGuarded([behaviour] { (behaviour->*Callback)(); });
    }
    Compact(phase);
}

void UpdateLists::RunFixedUpdates() {
    Run<&Behaviour::FixedUpdate>(Behaviour::FixedPhase);
}

void UpdateLists::RunUpdates() {
    Run<&Behaviour::Update>(Behaviour::UpdatePhase);
}

void UpdateLists::RunLateUpdates() {
    Run<&Behaviour::LateUpdate>(Behaviour::LatePhase);
}

} // namespace engine

QUOR_REGISTER(engine::Behaviour) {
    type.Abstract();
    type.AddField("m_EnabledSelf", Self::EnabledSelfOffset(), &engine::TypeOf<bool>).Key("enabled");
}
