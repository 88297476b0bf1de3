#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "rooms/traps/trap_effect_animator_controller.h"
#include "run/battle_message.h"

class CombatUnit;
class GameMenu;
class ZoneRewardData;
class ZoneSettings;

namespace engine {
class Material;
class MeshRenderer;
class SceneObject;
} // namespace engine

namespace Rooms {
class RoomItemSwitchPressZone;
}

/// The ring around a zone, which empties as the next reward comes near.
class ZoneRingBehaviour : public engine::Behaviour {
    QUOR_TYPE(ZoneRingBehaviour);

public:
    static constexpr std::string_view m_Fill = "_Fill";

    /// Sizes the ring to the press zone's footprint, full.
    void Initialize(const Rooms::RoomItemSwitchPressZone& pressZone);
    void SetFill(float value);
    float Fill() const;

protected:
    void Awake() override;

private:
    Ref<engine::MeshRenderer> m_MeshRenderer;
    Ref<engine::Material> m_RingMaterial;
};

/// A zone on a press zone: while the hero stands in it, its ring empties over the kind's period, and each time it
/// has, the kind's process is pushed onto the hero and the amount floats up. Time inside carries over leaving and
/// coming back; a reached stack limit hides the ring and pauses the count.
class ZoneBehaviour : public engine::Behaviour {
    QUOR_TYPE(ZoneBehaviour);

public:
    void SetUp(const ZoneRewardData& data);
    /// Places the zone on the press zone for the wave, counted from 0 in the room.
    void Initialize(int waveNum, const Ref<Rooms::RoomItemSwitchPressZone>& pressZone);
    bool GetTriggerState() const;
    void SetSwitchState(bool on);
    void OnZoneEnter();
    void OnZoneStay();
    void OnZoneExit();
    void OnZoneEnable(const BattleMessage::ZoneStatusData& data);
    void OnZoneDisable(const BattleMessage::ZoneStatusData& data);

    const Ref<::ZoneSettings>& ZoneSettings() const { return m_ZoneSettings; }
    const Ref<Rooms::RoomItemSwitchPressZone>& CurrentRoomItemSwitchPressZone() const {
        return m_CurrentRoomItemSwitchPressZone;
    }
    int WaveNum() const { return m_WaveNum; }
    bool IsEntered() const { return m_IsEntered; }
    float PeriodTimer() const { return m_Timer; }
    const Ref<ZoneRingBehaviour>& Ring() const { return m_ZoneRingBehaviour; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void OnMenuOpened(const Ref<GameMenu>& menu);
    Routine PlayExitAnimation();
    /// `ZoneInitialize`, or `ZoneExit` when `exit`.
    void RouteAnalytics(bool exit, float seconds, int count);

    bool m_DefaultTriggerState = false;
    TrapEffectAnimatorController m_ZoneTriggerAnimatorController;
    TrapEffectAnimatorController m_ZoneIntroOutroAnimatorController;
    TrapEffectAnimatorController m_ZonePreExitAnimatorController;
    Ref<engine::SceneObject> m_FXLocator;
    Ref<ZoneRingBehaviour> m_ZoneRingBehaviour;
    float m_DurationPerPeriod = 0;
    bool m_IsEntered = false;
    float m_Timer = 0;
    float m_ZoneTimeSinceEnter = 0;
    int m_ZoneRewardCollectCount = 0;
    Ref<CombatUnit> m_Player;
    int m_WaveNum = 0;
    Ref<::ZoneSettings> m_ZoneSettings;
    Ref<ZoneRewardData> m_RoomZoneRewardData;
    Ref<Rooms::RoomItemSwitchPressZone> m_CurrentRoomItemSwitchPressZone;
    bool m_Subscribed = false;
};
