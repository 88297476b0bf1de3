#pragma once

#include <climits>
#include <string>

#include "act/graph/act_condition.h"
#include "combat/act/unit_params.h"
#include "combat/stats/lock_priority.h"
#include "combat/units/hits/hit_context.h"
#include "data/values/so_value.h"
#include "engine/base/math.h"

class ActiveProcess;
class CharacterIntention;
class CombatUnit;

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

namespace ProcessUtil {
/// The process index in the upper 16 bits, the low 16 bits of the unit's instance id below.
int32_t GenerateID(int32_t unitInstID, int32_t processIndex);
} // namespace ProcessUtil

/// The parameters that an active process sends through its unit's intention into the act graphs.
class ProcessParams : public IntentionParams {
public:
    /// A missing process throws.
    ProcessParams(const Ref<ActiveProcess>& process, CombatUnit& unit, LockPriority priority);

    const Ref<ActiveProcess>& GetActiveProcess() const { return m_Process; }
    std::string ToString() const override;

private:
    Ref<ActParams> Duplicate() const override { return New<ProcessParams>(*this); }

    Ref<ActiveProcess> m_Process;
};

/// Something that runs on a combat unit for a while. Units hold clones of process assets, which their `Processor`
/// starts, updates, refreshes and stops; a clone keeps the context of whoever pushed it, with its own stat copy.
class BaseProcess : public SOBase {
    QUOR_TYPE(BaseProcess);

public:
    virtual LockPriority ProcessPriority() const = 0;
    /// Whether it harms its carrier.
    virtual bool IsHostile() const = 0;
    virtual bool AllowedByDefault() const = 0;
    /// Every frame, running or not.
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual bool CanActivate() { return true; }

    bool IsAllowed() const { return m_Allowed; }
    bool IsActive() const { return m_Active; }
    int GetPriority() const { return m_Priority; }
    int GetIndex() const { return m_Index; }
    int32_t ID() const { return m_ID; }
    const Ref<CombatUnit>& Unit() const { return m_Unit; }
    const Ref<engine::Transform>& Transform() const { return m_Transform; }
    Ref<engine::SceneObject> GetSceneObject() const;
    HitContext Context() const { return m_Context; }
    /// The asset it was cloned from; an asset is its own source.
    Ref<BaseProcess> Source() const;
    bool IsInitialized() const { return m_Initialized; }
    void SetAllowed(bool flag);

    /// Once per clone.
    void Initialize(const HitContext& context, CombatUnit& unit, const Ref<BaseProcess>& source, int processIndex);
    /// Always true.
    bool Activate();
    /// Whether it stays running.
    bool UpdateActive();
    void Deactivate();
    void Reset();
    bool TryRefresh(BaseProcess& process);

protected:
    void OnDestroy() override;
    virtual void OnInitialize() {}
    virtual void OnAllowed() {}
    virtual void OnDisallowed() {}
    virtual void OnActivate() {}
    virtual bool OnUpdateActive() { return true; }
    virtual void OnDeactivate() {}
    virtual void OnReset() {}
    virtual bool CanRefresh(BaseProcess& process) { return &process == this; }
    virtual void OnRefresh(BaseProcess& process) {}

private:
    bool m_Allowed = true;
    bool m_Active = false;
    int m_Priority = INT_MIN;
    Ref<engine::Transform> m_Transform;
    Ref<CombatUnit> m_Unit;
    Ref<BaseProcess> m_Source;
    HitContext m_Context;
    int m_Index = -1;
    int32_t m_ID = 0;
    /// The id alone cannot tell: it is 0 for index 0 on a unit whose id has 16 low zero bits.
    bool m_Initialized = false;
};

/// An exclusive action of its unit, played through the unit's intention and act graph.
class ActiveProcess : public BaseProcess {
    QUOR_TYPE(ActiveProcess);

public:
    LockPriority ProcessPriority() const override { return LockPriority::None; }
    /// Whether an automatic pick may displace it once it runs.
    virtual bool CanSwitchActive() { return false; }
    virtual LockPriority SwitchPriority() { return ProcessPriority(); }
    /// Whether requests of higher priority may replace it.
    virtual bool AllowRequests() { return true; }
    virtual Vector3 GetExtents() { return {1, 1, 1}; }
    int GetSwitchPriority() { return LockPriorityExtensions::ToInt(SwitchPriority()); }
    bool CanActivate() override;

    const Ref<ProcessParams>& Params() const { return m_Params; }

protected:
    void OnInitialize() override;
    void OnActivate() override;
    bool OnUpdateActive() override;

private:
    Ref<ProcessParams> m_Params;
    Ref<CharacterIntention> m_Intention;
};

/// A concurrent effect on its unit.
class PassiveProcess : public BaseProcess {
    QUOR_TYPE(PassiveProcess);

public:
    LockPriority ProcessPriority() const override { return LockPriority::ProcPassive; }
};

/// Passes for the parameters of the process that it names: the asset itself or a clone made from it. A condition that
/// names none never passes.
class ActiveProcessCondition : public EventCondition<ProcessParams> {
    QUOR_TYPE(ActiveProcessCondition);

public:
    std::string ToString() const override;

protected:
    bool EvaluateParams(ProcessParams& params) override;

private:
    Ref<ActiveProcess> m_Process;
};

/// The same test, for a graph that calls the process an action.
class ActionCondition : public EventCondition<ProcessParams> {
    QUOR_TYPE(ActionCondition);

public:
    std::string ToString() const override;

protected:
    bool EvaluateParams(ProcessParams& params) override;

private:
    Ref<ActiveProcess> m_Action;
};
