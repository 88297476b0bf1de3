#pragma once

#include <string>

#include "act/graph/act_condition.h"
#include "act/graph/act_track.h"
#include "combat/units/unit_hooks.h"
#include "engine/scene/behaviour.h"
#include "run/battle_message.h"
#include "run/room_locks.h"

class SORoomEndcapTrigger;

/// Sends its room trigger to every triggerable of the room when it starts.
class RoomTriggerTrack : public ActTrack {
    QUOR_TYPE(RoomTriggerTrack);

public:
    EndEventType GetEndEventType() const override { return EndEventType::NoEndEvent; }
    Color _EditorGetColor() const override { return TrackColors::Room; }
    void SetTrigger(const Ref<SORoomEndcapTrigger>& trigger) { m_Trigger = trigger; }

private:
    bool TryStart(const Ref<ActParams>&) override { return static_cast<bool>(m_Trigger); }
    void OnStart() override;

    Ref<SORoomEndcapTrigger> m_Trigger;
};

/// Holds the room in Active from its start until it ends or its node is left.
class RoomLockTrack : public ActTrack, public IRoomLock {
    QUOR_TYPE(RoomLockTrack);

public:
    Color _EditorGetColor() const override { return TrackColors::Room; }

protected:
    void OnStart() override;
    void OnEnd() override;
    void OnInterrupted() override { OnEnd(); }
};

/// Whether the run's room is in the state it names; false without a run.
class RoomStateCondition : public ActCondition {
    QUOR_TYPE(RoomStateCondition);

public:
    bool Evaluate(const Ref<ActParams>& params) override;
    std::string ToString() const override;
    void SetRoomState(RoomStates state) { m_RoomState = state; }

private:
    RoomStates m_RoomState = RoomStates::Active;
};

/// Fits a lock unit's model into the room's exit door: its root joint to the door, and its two anchor joints to the
/// door's sides.
class RoomLockBehaviour : public engine::Behaviour, public IInitializeUnit {
    QUOR_TYPE(RoomLockBehaviour);

public:
    void OnInitializeUnit(CombatUnit& unit) override;

private:
    std::string m_RightAnchorJointName;
    std::string m_LeftAnchorJointName;
};
