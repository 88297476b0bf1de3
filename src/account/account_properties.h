#pragma once

#include "account/account_message.h"
#include "account/account_property_context.h"
#include "account/account_property_data.h"
#include "account/account_substate.h"
#include "account/server/account_commands.h"
#include "core/messaging/message_subscriptions.h"
#include "liveops/dash/dash_message.h"
#include "meta/talents/talent_message.h"
#include "run/battle_message.h"
#include "store/purchases/store_message.h"

class AbilityData;
class AccountBattleState;
class BattleContext;
class ConsumableData;
class GearInstance;
class HitInstance;
class OutfitInstance;
class SequenceMenuData;
class WorkshopMenu;

struct AccountPropertiesDirectorData : DiskDirectorData {};

/// Counts what the player does, tells the challenges of each occurrence, and reports the counts after every run. The
/// counts are kept in `AccountBattleStats`; the values here are the server's, as fetched at the login.
class AccountProperties : public QuorAccountSubstate<AccountPropertiesDirectorData> {
public:
    using ValueMap = OrderedMap<std::string, float>;

    /// These two throw for a property that was not fetched.
    float GetValue(const AccountPropertyData& property) const;
    float GetRawValue(const AccountPropertyData& property) const;
    bool TryGetValue(const AccountPropertyData& property, float& value) const;
    bool TryGetRawValue(const AccountPropertyData& property, float& value) const;
    /// The enabled properties that were fetched.
    AccountPropertyValues GetAllValues() const;
    AccountPropertyValues GetAllRawValues() const;

    void IncrementProperty(const Ref<AccountPropertyData>& property, const Ref<IAccountPropertyContext>& context,
                           float delta = 1);
    /// Sends the counts of all enabled properties.
    void ReportCounts();
    void UpdateProperties(const ValueMap& properties);
    void GetProperties();

    DiskDirectorType Type() const override { return DiskDirectorType::ClientServer; }
    int InitializationPriority() const override { return InitPriority::Properties; }
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnInitializeFromDisk(bool firstInit) override {}
    void OnInitializeFromServer(const LoginResponse& login) override {}
    void OnPostInitializeFromServer(const LoginResponse& login) override { GetProperties(); }

    bool OnPropertiesReceived(const Ref<GetPropertiesResponse>& response);
    void OnGetPropertiesError(RPC::ErrorType error, int code);
    void OnInventoryUpdated(const Ref<InventoryTransaction>& transaction);
    void OnUnitHit(const Ref<HitInstance>& hit);
    void OnAbilityAcquired(const Ref<AbilityData>& ability);
    /// A run that is not a resumed one.
    void OnBattleStart(const Ref<BattleContext>& context);
    /// A room cleared is one torn down with more kills than it had when it became active.
    void OnRoomStateChanged(const BattleMessage::RoomStateChangedData& room);
    /// Counts a successful run, then reports every count.
    void OnBattleComplete(const Ref<AccountBattleState>& battle);
    void OnConsumableUsed(const Ref<ConsumableData>& consumable);
    void OnStorePurchase(const StoreMessage::ItemPurchase& purchase);
    void OnRewardSequenceOpened(const Ref<SequenceMenuData>& sequence);
    void OnDailyDashComplete(const Ref<DashMessage::DailyData>& data);
    void OnDailyLogin(const NullMessageData& data);
    void OnWorkshopCollected(const Ref<WorkshopMenu>& menu);
    void OnNpcItemAcquired(const BattleMessage::NpcItemAquiredData& item);
    void OnGearUpgraded(const Ref<GearInstance>& piece);
    void OnGearFused(const Ref<GearInstance>& piece);
    void OnGearEquipped(const Ref<GearInstance>& piece);
    void OnGearDismantled(const Ref<GearInstance>& piece);
    void OnGearCollected(const Ref<GearInstance>& piece);
    void OnTalentCollected(const Ref<TalentMessage::TalentCollectData>& collected);
    void OnTalentUpgraded(const Ref<TalentMessage::TalentUpgradeData>& upgraded);
    void OnOutfitUnlocked(const Ref<OutfitInstance>& outfit);
    void OnOutfitUpgraded(const Ref<OutfitInstance>& outfit);

    ValueMap m_Properties;
    ValueMap m_RawProperties;
    Ref<AccountMessage::PropertyUpdate> m_UpdateData = New<AccountMessage::PropertyUpdate>();
    Ref<AccountPropertyContext<Ref<HitInstance>>> m_HitContext = New<AccountPropertyContext<Ref<HitInstance>>>(nullptr);
    Ref<QuorRPC::Command::GetPropertiesRequest> m_GetPropertiesRequest;
    /// The run's kill count when the current room became active.
    int32_t m_RoomStartKillCount = 0;
    MessageSubscriptions m_Subscriptions;
};
