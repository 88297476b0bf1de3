#pragma once

#include <string>
#include <vector>

#include "core/time/updatable.h"
#include "engine/base/curve.h"
#include "engine/base/event.h"
#include "rooms/traps/trap.h"
#include "run/room_locks.h"

class ItemData;
class SOStat;
class SpawnLootTrackParameters;

namespace engine {
class Animator;
}

/// The states of a puzzle chest, as `TrapEffectLootChest::State`; a name of its own lets headers name it ahead.
enum class TrapEffectLootChestState { None = 0, Invalid = 1, Closed = 2, Open = 3, Expired = 4 };

/// The puzzle chest: a timed reward whose switches must all be brought on before its time runs out. It counts down,
/// sinks its pedestal step by step, holds the room open while it waits, and pays the room's pre-rolled puzzle loot a
/// moment after it opens. Once expired it stays shut for good.
class TrapEffectLootChest : public SOTrapEffect, public IUpdatable, public ILateUpdatable, public IRoomLock {
    QUOR_TYPE(TrapEffectLootChest);

public:
    using State = TrapEffectLootChestState;
    using OnStateChangedDelegate = Event<State, State>;

    State CurrentState() const { return m_State; }
    float TimeLimit() const { return m_TimeLimit; }
    float TimeRemaining() const { return m_TimeLimit - m_ExpiryTimer; }
    /// 0 without a time limit.
    float TimeRemainingPercent() const { return m_TimeLimit > 0 ? TimeRemaining() / m_TimeLimit : 0; }
    int StepsTaken() const { return m_StepsTaken; }
    int Steps() const { return m_Steps; }
    bool LootGiven() const { return m_LootGiven; }
    bool PreventsRoomCompletion() const { return m_PreventsRoomCompletion; }
    const Ref<engine::Transform>& Pedestal() const { return m_Pedestal; }

    void ChangeState(State newState);
    /// The duration split into whole periods of about `period`: duration ÷ ⌊duration ÷ period⌋, or the whole duration
    /// when not even one period fits.
    static float GetActualPeriod(float duration, float period);

    OnStateChangedDelegate OnStateChanged;

    void OnUpdate(double deltaTime) override;
    void OnLateUpdate(double deltaTime) override;

protected:
    void OnInitialize() override;
    void OnTerminate() override;
    void OnStart() override;

private:
    bool FindReward();
    static bool WasPaidBefore();
    void SetUpPedestal();
    void SetUpSteps();
    void ShowOnHud();
    void HideFromHud() const;
    void ReleaseLock();
    void HandOut();
    void UpdateAnimators();
    std::vector<Ref<engine::Animator>>& Animators();
    void SetTriggerOnAll(const std::string& trigger, bool set);
    void CloseStep();

    Ref<SOStat> m_TimeLimitStat;
    Ref<SOStat> m_PreventsRoomCompletionStat;
    Ref<SpawnLootTrackParameters> m_Parameters;
    std::vector<std::string> m_AnimatorTriggers;
    std::string m_DropStepTrigger = "DropStep";
    std::string m_ExpiringTrigger = "Expiring";
    std::string m_PedestalLocatorName = "PedestalLocator";
    float m_LootDelayTimer = 1;
    float m_ShowTimerThreshold = 9;
    Vector3 m_EndPosition{0, -2, 0};
    float m_TimePerStep = 10;
    engine::Curve m_StepDropCurve;

    int m_Steps = 0;
    int m_StepsTaken = 1;
    float m_ActualTimePerStep = 0;
    float m_StepTimeCounter = 0;
    float m_DropTimeCounter = 0;
    float m_DropCurveTime = 0;
    float m_TimeLimit = 0;
    bool m_PreventsRoomCompletion = false;
    State m_State = State::None;
    bool m_ExpiringStateSet = false;
    float m_ExpiryTimer = 0;
    float m_OpenTimer = -1;
    bool m_LootGiven = false;
    std::vector<Ref<engine::Animator>> m_Animators;
    bool m_AnimatorsCollected = false;
    Ref<engine::Transform> m_Pedestal;
    Vector3 m_StartingPosition{0};
    Vector3 m_TargetPosition{0};
    bool m_Triggered = false;
    Ref<ItemData> m_LootForTimer;
    int m_LootQtyForTimer = 0;
};
