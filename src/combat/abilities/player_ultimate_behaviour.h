#pragma once

#include <string>

#include "combat/stats/stat_value.h"
#include "combat/units/unit_hooks.h"
#include "core/messaging/message_subscriptions.h"
#include "data/tables/data_table.h"
#include "engine/scene/behaviour.h"
#include "rooms/room_controllable.h"

class ActVarBehaviour;
class CombatUnit;
class DoubleTapRecognizer;
class GameMenu;
class PlayerCharacterIntention;
class SOActVar;

/// The numbers of one ultimate; its ID is that of the relic that grants it.
class UltimateData : public DataBin, public virtual IDataValidate {
    QUOR_TYPE(UltimateData);

public:
    int PointsToActivate() const { return m_PointsToActivate; }
    int MaxPoints() const { return m_MaxPoints; }
    /// Points lost per second once decay has begun.
    float DecayRate() const { return m_DecayRate; }
    /// Seconds after the last gain before decay begins.
    float DecayDelay() const { return m_DecayDelay; }
    const std::string& NameLoc() const { return m_NameLoc; }

    std::string OnDataValidate() override;

private:
    int m_PointsToActivate = 0;
    int m_MaxPoints = 0;
    float m_DecayRate = 0;
    float m_DecayDelay = 0;
    std::string m_NameLoc;
    bool m_DebugDefault = false;
};

class UltimateDB : public DataBaseBin<UltimateDB, UltimateData> {};

/// The hero's ultimate meter: kills of enemy mobs charge it, it decays after a pause without gains, and a double tap
/// on the screen fires the ultimate once it is full enough, through the `Ultimate` gesture of her intention. The
/// relic of the run's loadout decides which ultimate she has; without one the component removes itself.
class PlayerUltimateBehaviour : public engine::Behaviour,
                                public IRoomControllable,
                                public IInitializeUnit,
                                public IMessageData {
    QUOR_TYPE(PlayerUltimateBehaviour);

public:
    const Ref<CombatUnit>& Unit() const { return m_Unit; }
    const Ref<UltimateData>& Data() const { return m_Data; }
    /// Empty without an ultimate.
    std::string GetEquippedUltimateID() const;
    float Meter() const { return m_Meter; }
    float GetPercent() const;
    float GetAvailablePercent() const;
    bool IsUltimateActive() const;
    bool IsUltimateAvailable() const;

    void AddPoints(float points);
    /// A share of the maximum.
    void AddPercent(float percent);
    /// Fires when it is available and the intention lets an ultimate through.
    void UseUltimate();
    /// Forgets the taps so far, and a finger that is down: only taps that land afterwards make a double tap.
    void ForgetTaps();

    void OnInitializeUnit(CombatUnit& unit) override;
    void RoomSetup() override {}
    bool IsSetupComplete() const override { return true; }
    void RoomActive() override { m_AllowUpdate = true; }
    void RoomComplete() override { m_AllowUpdate = false; }

private:
    void Update() override;
    void OnDestroy() override;
    void OnUnitKilled(const Ref<CombatUnit>& unit);
    void OnMenuOpened(const Ref<GameMenu>& menu);
    void OnMenuClosed(const Ref<GameMenu>& menu);
    void RegisterDoubleTap();
    void OnDoubleTapRecognized(Vector2 startPosition);
    void SendFilledMessageIfDue();
    static Ref<UltimateData> FindEquippedUltimate();

    Ref<SOActVar> m_UltimateActiveVar;
    float m_MaxDoubleTapDuration = 0.35f;
    float m_MaxDoubleTapVariationCentimeters = 0.25f;
    StatValue::Unit::Float m_ChargeSpeedScaleStat{0};
    StatValue::Unit::Float m_RechargeScaleStat{0};

    Ref<CombatUnit> m_Unit;
    Ref<UltimateData> m_Data;
    Ref<PlayerCharacterIntention> m_Intention;
    Ref<ActVarBehaviour> m_Vars;
    float m_Meter = 0;
    float m_DecayDelayTimer = 0;
    bool m_Initialized = false;
    bool m_AllowUpdate = false;
    bool m_Paused = false;
    Ref<DoubleTapRecognizer> m_DoubleTap;
    bool m_IsUltimateFilledMessageSent = false;
    MessageSubscriptions m_Subscriptions;
};
