/*
 * Runs the life of a unit's processes: `Initialize` binds one to its unit, once, and `Activate`,
 * `UpdateActive` and `Deactivate` then move one active flag and call a hook when it changes. An
 * `ActiveProcess` works by sending a parameter object to the unit's `CharacterIntention`, and
 * stays active while that object's state is `Sequenced`. The conditions at the end compare the
 * source of the process behind such parameters with the process they hold.
 */
#include "combat/processes/base_process.h"

#include "combat/stats/applied_stats.h"
#include "combat/stats/character_intention.h"
#include "combat/units/combat_unit.h"
#include "core/logging/debug_util.h"
#include "engine/base/exception.h"
#include "engine/reflect/enum.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

QUOR_REGISTER(BaseProcess) {
    type.Abstract();
}
QUOR_REGISTER(ActiveProcess) {
    type.Abstract();
}
QUOR_REGISTER(PassiveProcess) {
    type.Abstract();
}
QUOR_REGISTER(ActiveProcessCondition) {
    QUOR_FIELDS(m_Process);
}
QUOR_REGISTER(ActionCondition) {
    QUOR_FIELDS(m_Action);
}

namespace {

/// Whether the parameters come from `process` or from a clone of it.
bool IsOf(const Ref<ActiveProcess>& process, const ProcessParams& params) {
    // An unset process matches nothing.
    return process && params.GetActiveProcess() && params.GetActiveProcess()->Source() == process;
}

std::string ConditionText(const Ref<ActiveProcess>& process) {
    return Concat("ActiveProcess(", process ? process->Name() : std::string(), ")");
}

} // namespace

int32_t ProcessUtil::GenerateID(int32_t unitInstID, int32_t processIndex) {
    // The index takes the upper 16 bits and the low 16 bits of the unit's ID the lower: unit 5
    // with index 2 gives 131072 + 5 = 131077. The mask keeps a negative unit ID from overwriting
    // the index.
    const uint32_t high = static_cast<uint32_t>(processIndex) << 16;
    return static_cast<int32_t>(high | (static_cast<uint32_t>(unitInstID) & 0xFFFFu));
}

ProcessParams::ProcessParams(const Ref<ActiveProcess>& process, CombatUnit& unit, LockPriority priority)
    : IntentionParams(unit, priority), m_Process(process) {
    if (!process) throw engine::NullReferenceException("ProcessParams() Process cannot be null");
}

std::string ProcessParams::ToString() const {
    return Concat(TextStart("ProcessActionParams"), ", ", m_Process->Name(), ", ", engine::EnumName(GetPriority()),
                  ")");
}

Ref<engine::SceneObject> BaseProcess::GetSceneObject() const {
    return m_Unit ? m_Unit->GetSceneObject() : nullptr;
}

Ref<BaseProcess> BaseProcess::Source() const {
    // An original has no source and answers with itself, so that it and its clones compare equal
    // by source.
    return m_Source ? m_Source : Ref<BaseProcess>(const_cast<BaseProcess*>(this));
}

void BaseProcess::SetAllowed(bool flag) {
    if (flag == m_Allowed) return;
    m_Allowed = flag;
    if (flag) {
        OnAllowed();
    } else {
        OnDisallowed();
    }
}

void BaseProcess::Initialize(const HitContext& context, CombatUnit& unit, const Ref<BaseProcess>& source,
                             int processIndex) {
    if (m_Initialized) return Core::DebugUtil::Error("Process.Initialize() This should only ever be called once");
    m_Initialized = true;
    m_Context = context.Instantiate();
    m_Unit = &unit;
    m_Transform = unit.GetTransform();
    m_Source = source;
    m_Index = processIndex;
    m_ID = ProcessUtil::GenerateID(unit.GetID(), processIndex);
    m_Priority = LockPriorityExtensions::ToInt(ProcessPriority());
    // Set directly, so the starting value calls neither `OnAllowed` nor `OnDisallowed`.
    m_Allowed = AllowedByDefault();
    // Comes last, as the hook reads what was set above, such as the unit.
    OnInitialize();
}

bool BaseProcess::Activate() {
    if (!m_Active) {
        // Raised before the hook, so that a nested `Activate` does not run it again.
        m_Active = true;
        OnActivate();
    }
    return true;
}

bool BaseProcess::UpdateActive() {
    if (!m_Active) return false;
    if (OnUpdateActive()) return true;
    // Cleared before the hook, so that a `Deactivate` from inside it returns at once.
    m_Active = false;
    OnDeactivate();
    return false;
}

void BaseProcess::Deactivate() {
    if (!m_Active) return;
    m_Active = false;
    OnDeactivate();
}

void BaseProcess::Reset() {
    Deactivate();
    OnReset();
}

bool BaseProcess::TryRefresh(BaseProcess& process) {
    if (!CanRefresh(process)) return false;
    OnRefresh(process);
    return true;
}

void BaseProcess::OnDestroy() {
    m_Context.DisposeStats();
}

bool ActiveProcess::CanActivate() {
    return m_Intention && m_Intention->AllowAction(ProcessPriority());
}

void ActiveProcess::OnInitialize() {
    m_Intention = Unit()->GetComponentInChildren<CharacterIntention>();
    m_Params = New<ProcessParams>(this, *Unit(), ProcessPriority());
}

void ActiveProcess::OnActivate() {
    // The same object serves every activation, so the state of the last run is cleared before it
    // is sent again.
    m_Params->Reset();
    if (m_Intention) m_Intention->SendParams(m_Params);
}

bool ActiveProcess::OnUpdateActive() {
    return m_Params->GetState() == ActParams::State::Sequenced;
}

std::string ActiveProcessCondition::ToString() const {
    return ConditionText(m_Process);
}

bool ActiveProcessCondition::EvaluateParams(ProcessParams& params) {
    return IsOf(m_Process, params);
}

std::string ActionCondition::ToString() const {
    return ConditionText(m_Action);
}

bool ActionCondition::EvaluateParams(ProcessParams& params) {
    return IsOf(m_Action, params);
}
