#pragma once

#include "account/account_property_data.h"
#include "account/prefs/account_base_prefs.h"
#include "core/messaging/message_subscriptions.h"
#include "run/battle_message.h"

/// The statistics of the current run. They are cleared when a new run starts, and stored at the end of each room.
class AccountBattleStats : public AccountBasePrefs<AccountBattleStats> {
public:
    /// The hero's tracked projectiles of the current room, and how many of them hit.
    static constexpr std::string_view ACCURACY_PROJECTILE_COUNT = "ACCURACY_PROJECTILE_COUNT";
    static constexpr std::string_view ACCURACY_HIT_COUNT = "ACCURACY_HIT_COUNT";

    /// The count of every property, enabled or not.
    static AccountPropertyValues GetCurrentsStats();

    /// Empties all four maps, unless the run that starts is a resumed one.
    static void ClearForNewRun();

    bool BecomeDirtyOnValueChange() const override { return false; }
    void OnCreate() override;
    void OnDestroy() override { m_Subscriptions.Clear(); }

private:
    void OnBattleStart(const BattleContext& context);
    void OnRoomStateChanged(const BattleMessage::RoomStateChangedData& room);

    MessageSubscriptions m_Subscriptions;
};
