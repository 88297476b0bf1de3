#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "account/account_message.h"
#include "account/account_substate.h"
#include "core/messaging/message_subscriptions.h"
#include "items/inventory_query.h"
#include "run/battle_message.h"
#include "tutorial/engine/tutorial_message.h"

class AccountBattleState;
class ConsumableActiveData;
class ConsumableData;
class GearData;
class GearKitData;
class GearUpgradeData;
class IItemSet;
class OutfitData;
class OutfitRankKeyData;
class OutfitUpgradeData;

/// The inventory substate's record.
struct AccountInventoryState : DiskDirectorData {
    /// The first difference from `other`, if there is one.
    std::optional<std::string> Validate(const AccountInventoryState& other) const;

    ::Inventory Inventory;
};

/// Every count that the player owns. Counts change only through transactions, and a login replaces them all.
class AccountInventory : public QuorAccountSubstate<AccountInventoryState> {
public:
    const Inventory& Counts() const { return m_State->Inventory; }

    /// True for any entry, also one that is spent down to 0.
    bool TryGetKeyQuantity(std::string_view id, int32_t& count) const;
    int32_t GetKeyQuantity(std::string_view id) const { return Counts().Quantity(id); }
    bool HasKey(std::string_view id) const { return GetKeyQuantity(id) > 0; }
    bool HasKeyQuantity(std::string_view id, int32_t quantity) const { return GetKeyQuantity(id) >= quantity; }
    bool HasInventory(const Inventory& inventory) const;
    /// Like `HasInventory`, but an ID without an entry fails whatever count is asked for.
    bool Contains(const Inventory& inventory) const { return Counts().Contains(inventory); }
    /// Refills `missing` with what the player lacks of the costs.
    void GetMissingFunds(const Inventory& costs, Inventory& missing) const;
    void GetMissingFunds(const IItemSet& itemSet, Inventory& missing) const;
    bool IsAffordable(const IItemSet& itemSet) const;
    /// Throws `ArgumentException` for an unknown set.
    bool IsAffordable(std::string_view costItemSetID) const;

    // What is held of each kind. The templates spare a caller the headers of the kinds that it does not use.
    Inventory::View<ItemData> GetItems() const { return Counts().GetItemData(); }
    Inventory::View<KeyData> GetKeys() const { return Counts().GetKeyData(); }
    template <class T = GearData>
    Inventory::View<T> GetGear() const {
        return Counts().Data<T>();
    }
    template <class T = GearKitData>
    Inventory::View<T> GetGearKits() const {
        return Counts().Data<T>();
    }
    template <class T = GearUpgradeData>
    Inventory::View<T> GetGearUpgrades() const {
        return Counts().Data<T>();
    }
    template <class T = OutfitData>
    Inventory::View<T> GetOutfits() const {
        return Counts().Data<T>();
    }
    template <class T = OutfitUpgradeData>
    Inventory::View<T> GetOutfitUpgrades() const {
        return Counts().Data<T>();
    }
    template <class T = OutfitRankKeyData>
    Inventory::View<T> GetOutfitRanks() const {
        return Counts().Data<T>();
    }
    template <class T = ConsumableData>
    Inventory::View<T> GetConsumables() const {
        return Counts().Data<T>();
    }
    template <class T = ConsumableActiveData>
    Inventory::View<T> GetActiveConsumables() const {
        return Counts().Data<T>();
    }

    /// Clamps and logs a spend that exceeds the holding, and announces `InventoryUpdated`. It neither marks the
    /// substate dirty nor tells the server: features route a message instead.
    void ApplyTransaction(const Ref<InventoryTransaction>& transaction);

    DiskDirectorType Type() const override { return DiskDirectorType::ClientServer; }
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnInitializeFromDisk(bool firstInit) override;
    void OnInitializeFromServer(const LoginResponse& login) override;

    void ApplyDelta(const std::string& id, int32_t delta);
    void Apply(const Ref<InventoryTransaction>& transaction, std::string_view reason);

    void OnPostProcessBattleRewards(BattleMessage::PostProcessBattleRewardData& data) const;
    void OnBattleComplete(const AccountBattleState& battle);
    void OnGenerateItemsOffline(const AccountMessage::GenerateItems& generation);
    void OnGenerateItems(const Ref<InventoryTransaction>& transaction);
    void OnItemDispenserUsed(const Ref<InventoryTransaction>& transaction);
    void OnTaskReset(const Ref<InventoryTransaction>& transaction);
    void OnEventItemGenerated(const Ref<InventoryTransaction>& transaction);
    void OnEventItemExchange(const Ref<InventoryTransaction>& transaction);
    void OnTokenClaim(const AccountMessage::ClaimData& claim);
    void OnGiveTutorialToken(const TutSuite::GiveTokenData& given);
    void OnCheatItem(const Ref<InventoryTransaction>& transaction);

    MessageSubscriptions m_Subscriptions;
};

/// Reads the inventory, for an object that may be made before the account is. Its first use binds it to the substate,
/// or throws `DirectorNotAvailableException`.
class AccountInventoryQuery : public IInventoryQuery {
public:
    int32_t GetCurrentQuantity(std::string_view itemId) override { return Substate().GetKeyQuantity(itemId); }
    Inventory GetMissingFunds(const Inventory& costs) override;

private:
    const AccountInventory& Substate();

    Ref<AccountInventory> m_Inventory;
};
