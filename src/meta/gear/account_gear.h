#pragma once

#include <string>
#include <vector>

#include "account/account_substate.h"
#include "core/messaging/message_subscriptions.h"
#include "items/item_commands.h"
#include "meta/gear/account_gear_data.h"
#include "network/rpc/request.h"

class Breadcrumb;
class GearData;
class GearInstance;
class GearKitInstance;
class GearRarityData;
class GearSlotData;
class GearUpgradeData;
class IGearFusionIngredient;
class IResourceAnalyticsSpecialContext;
class InventoryTransaction;
class ItemSourceData;
class WidgetItemStatData;
enum class GearSlot;

/// The reply of the three gear commands: the whole signed change of the operation.
class GearServerResponse : public UseItemDispenserResponse {
    QUOR_TYPE(GearServerResponse);
};

/// The player's gear between runs: the pieces of the gear record kept in step with the inventory's counts, one kit
/// instance per held kit, which piece is worn where, and the server's upgrades, dismantles and fusions. The inventory
/// is the truth; this substate follows it at every login and at every inventory update.
///
/// At most one request of each kind is out at a time: a second call while one is pending is refused through its own
/// error callback, so that the first reply changes the piece that it was sent for.
class AccountGear : public QuorAccountSubstate<AccountGearData> {
public:
    static constexpr const char* AvailableFusionState = "AvailableFusion";

    using UpgradeSuccessDelegate = Delegate<void(const Ref<GearUpgradeData>& previous)>;
    using UpgradeErrorDelegate = Delegate<void()>;
    using DismantleSuccessDelegate = Delegate<void(const Ref<GearServerResponse>&)>;
    using FuseGearSuccessDelegate =
        Delegate<void(const Ref<GearInstance>& newGear, const Ref<GearInstance>& oldGear, const Inventory& rewards)>;
    using FuseGearErrorDelegate = Delegate<void()>;
    using Ingredients = std::vector<Ref<IGearFusionIngredient>>;

    DiskDirectorType Type() const override { return DiskDirectorType::ClientOnly; }
    void OnCreate() override;
    void OnDestroy() override;

    // Reading.
    std::vector<Ref<GearInstance>> GetGearInstances() const;
    std::vector<Ref<GearInstance>> GetAllEquipedGear() const;
    bool TryGetEquippedGear(const GearSlotData* slot, Ref<GearInstance>& gear) const;
    Ref<GearInstance> GetEquippedGear(const GearSlotData* slot) const;
    const std::vector<Ref<GearKitInstance>>& GetKitInstances() const { return m_KitInstances; }
    std::vector<Ref<GearKitInstance>> GetGearKitInstancesOfRarity(const GearRarityData& rarity) const;
    const AccountGearData& GearRecord() const { return *m_State; }

    // Equipping, which is the device's alone.
    bool TryEquipGear(const GearSlotData* slot, const Ref<GearInstance>& gear);
    void UnequipGear(const GearInstance* gear);
    void UnequipSlot(const GearSlotData& slot);

    // Markers.
    /// None for no piece or a temporary one, and while the account has no breadcrumbs.
    Ref<Breadcrumb> GetBreadcrumb(const GearInstance* instance) const;
    void SetSeen(const GearInstance* instance);
    void UpdateAvailableBreadcrumbs();
    bool IsUpgradeAvailableBreadcrumbActive(const GearInstance& instance) const;
    bool IsFusionAvailableBreadcrumbActive(const GearInstance& instance) const { return IsFusionAvailable(instance); }
    bool IsAnyFusionAvailableBreadcrumbActive() const { return IsFusionAvailable(true); }
    bool IsEquippedGearUpgradeBreadcrumbAvailable() const;

    // The server's operations.
    void UpgradeGear(const Ref<GearInstance>& instance, const Ref<IResourceAnalyticsSpecialContext>& specialContext,
                     UpgradeSuccessDelegate onSuccess, UpgradeErrorDelegate onError);
    bool CanAffordGearUpgrade(const GearInstance& instance, const std::vector<std::string>& ignoreItemIDs = {}) const;
    void DismantleGear(const Ref<GearInstance>& instance, DismantleSuccessDelegate onSuccess,
                       RPC::ErrorCallback onError);
    /// The list is the caller's, and the call changes it: the piece of the highest level becomes the base.
    void FuseGear(const Ref<GearInstance>& instance, Ingredients& ingredients, FuseGearSuccessDelegate onSuccess,
                  FuseGearErrorDelegate onError);
    bool CanFuse(const GearInstance& instance, const Ingredients& ingredients) const;

    bool IsFusionAvailable(const GearData& gearData, bool allowKits = true) const;
    bool IsFusionAvailable(const GearInstance& gear) const;
    bool IsFusionAvailable(const GearInstance& gear, bool allowKits) const;
    bool IsFusionAvailable(bool allowKits = true) const;
    bool IsFusionAvailable(GearSlot slot, bool allowKits = true) const;

    /// Refills the list with a row per shown stat of the new piece's gear: its name, the old and the new value.
    void GetFusionStats(const GearInstance& newGear, const GearInstance& oldGear,
                        std::vector<Ref<WidgetItemStatData>>& modifiedStats) const;

    /// For the cheat pages: one piece of the gear at that level, with its upgrade item above level 1, as a cheat
    /// transaction on the device and the server.
    void DebugAddGear(const GearData& gear, int level);

private:
    void OnInitializeFromDisk(bool firstInit) override;
    void OnInitializeFromServer(const LoginResponse& login) override {}
    void OnPostInitializeFromServer(const LoginResponse& login) override;

    /// Makes the record match the inventory and rebuilds the kits.
    void Reconcile();
    void CreateKitInstances();
    void OnInventoryUpdated(const Ref<InventoryTransaction>& transaction);
    /// Routes the reply's change as the account's transaction of that source.
    void ApplyReply(const GearServerResponse& response, const Ref<ItemSourceData>& source,
                    const Ref<IResourceAnalyticsSpecialContext>& specialContext) const;

    bool OnUpgradeGearSuccess(const Ref<QuorRPC::Command::GearUpgradeRequest>& request,
                              const Ref<GearServerResponse>& response);
    void OnUpgradeGearError(RPC::ErrorType type, int code);
    bool OnDismantleGearSuccess(const Ref<QuorRPC::Command::GearDismantleRequest>& request,
                                const Ref<GearServerResponse>& response);
    void OnDismantleGearError(RPC::ErrorType type, int code);
    bool OnFuseGearSuccess(const Ref<QuorRPC::Command::GearFusionRequest>& request,
                           const Ref<GearServerResponse>& response);
    void OnFuseGearError(RPC::ErrorType type, int code);
    void OnFuseGearSuccess_ProcessUsedGear(const GearInstance& used, const Ref<GearInstance>& newGear);
    void RemoveBreadcrumb(const GearInstance& piece) const;
    void MarkCollected(const GearInstance& piece) const;

    MessageSubscriptions m_Subscriptions;
    std::vector<Ref<GearKitInstance>> m_KitInstances;

    Ref<GearInstance> m_UpgradeInstance;
    UpgradeSuccessDelegate m_UpgradeGearSuccessCallback;
    UpgradeErrorDelegate m_UpgradeGearErrorCallback;
    Ref<IResourceAnalyticsSpecialContext> m_SpecialContext;
    Ref<GearInstance> m_DismantleInstance;
    DismantleSuccessDelegate m_DismantleGearSuccessCallback;
    RPC::ErrorCallback m_DismantleGearErrorCallback;
    Ref<GearInstance> m_FuseInstance;
    Ingredients m_FuseIngredients;
    FuseGearSuccessDelegate m_FuseGearSuccessCallback;
    FuseGearErrorDelegate m_FuseGearErrorCallback;
};
