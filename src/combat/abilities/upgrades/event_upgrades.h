#pragma once

#include "combat/abilities/upgrades/so_ability_upgrade.h"
#include "combat/units/unit_hooks.h"
#include "core/messaging/message_subscriptions.h"
#include "run/battle_message.h"

class BaseProcess;

// Upgrades that act on the run's events: a room that becomes active or completes (never the first room, of index 0),
// a wave that completes, a fresh level-up offer, and a revive. Each subscribes when it is initialised and leaves when
// it is terminated.

/// Acts when a room other than the first becomes active, with a chance.
class SOAbilityOnRoomActive : public SOAbilityUpgrade {
    QUOR_TYPE(SOAbilityOnRoomActive);

protected:
    void OnInitialize() override;
    void OnTerminate() override { m_Subscriptions.Clear(); }
    virtual void OnRoomActive() = 0;

    StatValue::Unit::Float m_Chance{1};
    MessageSubscriptions m_Subscriptions;

private:
    void OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data);
};

/// Acts when a room other than the first completes.
class SOAbilityOnRoomComplete : public SOAbilityUpgrade {
    QUOR_TYPE(SOAbilityOnRoomComplete);

protected:
    void OnInitialize() override;
    void OnTerminate() override { m_Subscriptions.Clear(); }
    virtual void OnRoomComplete() = 0;
    /// Also when such a room becomes active; no chance is drawn.
    virtual void OnRoomActive() {}

    MessageSubscriptions m_Subscriptions;

private:
    void OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data);
};

/// Acts on both: a room other than the first becomes active, and it completes.
class SOAbilityOnRoomActiveAndComplete : public SOAbilityOnRoomComplete {
    QUOR_TYPE(SOAbilityOnRoomActiveAndComplete);
};

/// Acts when any wave completes.
class SOAbilityOnWaveComplete : public SOAbilityUpgrade {
    QUOR_TYPE(SOAbilityOnWaveComplete);

protected:
    void OnInitialize() override;
    void OnTerminate() override { m_Subscriptions.Clear(); }
    virtual void OnWaveComplete() = 0;

    MessageSubscriptions m_Subscriptions;
};

/// Acts when the level-up menu deals a fresh offer, with a chance.
class SOAbilityOnLevelUp : public SOAbilityUpgrade {
    QUOR_TYPE(SOAbilityOnLevelUp);

protected:
    void OnInitialize() override;
    void OnTerminate() override { m_Subscriptions.Clear(); }
    virtual void OnLevelUp() = 0;

    StatValue::Unit::Float m_Chance{1};
    MessageSubscriptions m_Subscriptions;
};

/// Acts when the unit has been revived.
class SOAbilityOnRevive : public SOAbilityUpgrade, public IOnRevive {
    QUOR_TYPE(SOAbilityOnRevive);

public:
    void OnRevive() override { OnReviveInternal(); }

protected:
    virtual void OnReviveInternal() = 0;
};

class SOAbilityOnRoomActiveHit : public SOAbilityOnRoomActive {
    QUOR_TYPE(SOAbilityOnRoomActiveHit);

protected:
    void OnRoomActive() override { ApplyHitToSelf(m_Hit); }

private:
    Ref<SOHit> m_Hit;
};

class SOAbilityOnRoomActiveProc : public SOAbilityOnRoomActive {
    QUOR_TYPE(SOAbilityOnRoomActiveProc);

protected:
    void OnRoomActive() override;

private:
    Ref<BaseProcess> m_Process;
};

/// Fills the ultimate meter when a room begins.
class SOAbilityOnRoomActiveUltFill : public SOAbilityOnRoomActive {
    QUOR_TYPE(SOAbilityOnRoomActiveUltFill);

public:
    enum class FillType { Percent = 0, Points = 1 };

protected:
    void OnRoomActive() override;

private:
    FillType m_Fill = FillType::Percent;
    StatValue::Unit::Float m_FillValue{1};
};

class SOAbilityOnLevelUpHit : public SOAbilityOnLevelUp {
    QUOR_TYPE(SOAbilityOnLevelUpHit);

protected:
    void OnLevelUp() override { ApplyHitToSelf(m_Hit); }

private:
    Ref<SOHit> m_Hit;
};

class SOAbilityOnReviveHit : public SOAbilityOnRevive {
    QUOR_TYPE(SOAbilityOnReviveHit);

protected:
    void OnReviveInternal() override { ApplyHitToSelf(m_Hit); }

private:
    Ref<SOHit> m_Hit;
};

class SOAbilityOnReviveAddUltimate : public SOAbilityOnRevive {
    QUOR_TYPE(SOAbilityOnReviveAddUltimate);

protected:
    void OnReviveInternal() override;

private:
    StatValue::Unit::Float m_UltimatePercent{0.4f};
};

class SOAbilityOnReviveModifyStat : public SOAbilityOnRevive {
    QUOR_TYPE(SOAbilityOnReviveModifyStat);

protected:
    void OnReviveInternal() override;

    StatValue::Unit::Float m_ModifierValue{0.2f};
    AppliedStatMod::ModType m_Modifier{};
    Ref<SOStatUnit> m_Stat;
};

/// A revive stat change that moves the maximum health, which follows at once.
class SOAbilityOnReviveSetMaxHP : public SOAbilityOnReviveModifyStat {
    QUOR_TYPE(SOAbilityOnReviveSetMaxHP);

protected:
    void OnReviveInternal() override;
};

/// A second life, once per run: the death handling asks it before it offers anything else.
class SOAbilityReviveConsumable : public SOAbilityOnRevive {
    QUOR_TYPE(SOAbilityReviveConsumable);

public:
    enum class State { None = 0, AlreadyUsed = 1, Used = 2 };

    /// `None` without the upgrade, `AlreadyUsed` once the run has revived; else announces the revive.
    static State TryRevive();

protected:
    void OnReviveInternal() override;

private:
    std::string m_ActNodeName;
};

/// Applies a hit to the unit when it gains the ability, but not again when a resumed run restores it.
class SOAbilityApplyHit : public SOAbilityUpgrade {
    QUOR_TYPE(SOAbilityApplyHit);

protected:
    void OnInitialize() override;

private:
    Ref<SOHit> m_HitData;
};

/// Pushes a process on the unit, and again a period after each clone has ended; the first push is on the first frame.
class SOAbilityPeriodicProcess : public SOAbilityUpgrade {
    QUOR_TYPE(SOAbilityPeriodicProcess);

protected:
    void OnUpdate() override;

private:
    StatValue::Unit::Float m_Period{10};
    Ref<BaseProcess> m_Process;
    Ref<BaseProcess> m_ActiveProcess;
    float m_Timer = -1;
};

/// Scales one currency of the run's rewards when they are settled.
class SOAbilityLootModCurrency : public SOAbilityUpgrade {
    QUOR_TYPE(SOAbilityLootModCurrency);

public:
    std::string ItemID() const;
    float ModifierValue() const;

protected:
    void OnInitialize() override;
    void OnTerminate() override { m_Subscriptions.Clear(); }

private:
    void OnPostProcessRewards(BattleMessage::PostProcessBattleRewardData& data);

    StatValue::Unit::String m_ItemID;
    StatValue::Unit::Float m_ModifierValue{0.2f};
    MessageSubscriptions m_Subscriptions;
};

/// Several upgrades as one. An empty member is passed over.
class SOAbilitySet : public SOAbilityUpgrade {
    QUOR_TYPE(SOAbilitySet);

protected:
    void OnInitialize() override;
    void OnTerminate() override;
    void OnUpdate() override;

private:
    std::vector<Ref<SOAbilityUpgrade>> abilities;
};
