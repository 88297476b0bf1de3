#pragma once

#include <optional>
#include <string>
#include <vector>

#include "account/account_message.h"
#include "account/account_substate.h"
#include "core/services/director_marks.h"
#include "core/tasks/task_manager.h"
#include "core/time/updatable.h"
#include "network/rpc/error.h"
#include "network/rpc/request.h"
#include "store/purchases/store_item_server.h"
#include "store/purchases/store_message.h"
#include "store/purchases/store_service.h"

class AccountStoreInternal;
class CronData;
class HarnvikProduct;
class IItemSet;
class StoreGroupData;

namespace Harnvik {
class QuorPurchaseFailureReason;
}

namespace QuorRPC::Command {
class PurchaseStoreItemRequest;
}

struct GetStoreItemsResponse;
struct PurchaseStoreItemResponse;

/// The start, end and offer of an item as last applied, from which the next map tells a new period.
struct StoreItemState {
    int64_t start = 0;
    int64_t end = 0;
    bool available = false;
};

/// A product purchase that was paid for and has not been granted yet. The receipt is stored protected.
struct PendingStorePurchase {
    std::string store_item;
    std::string receipt;
    /// The platform's transaction, protected too, which is finished once the server has answered.
    std::string transaction;
};

/// The store substate's record.
class StoreAccountStateData : public DiskDirectorData {
    QUOR_TYPE(StoreAccountStateData);

public:
    /// Replaces "items" with the map's periods; no map leaves it empty.
    void HandleServerResponse(const std::optional<StoreItemsServer>& items);
    const StoreItemState* TryGet(std::string_view id) const { return FindValue(items, id); }
    const StoreItemServer* TryGetByPassedItem(std::string_view id) const { return FindValue(bypassed_items, id); }
    void ByPassedItem(const std::string& id, const StoreItemServer& record) { bypassed_items[id] = record; }
    std::vector<std::string> GetBypassedItems() const;

    OrderedMap<std::string, StoreItemState> items;
    OrderedMap<std::string, StoreItemServer> bypassed_items;
    std::optional<PendingStorePurchase> pending_purchase;
    /// Filled from each login and purchase reply, never stored.
    float CashSpent = 0;
};

/// Thrown for a question that needs the server's record of an item that has none.
class StoreItemNotFoundException : public engine::Exception {
public:
    explicit StoreItemNotFoundException(std::string_view id);
};

/// The account's store: the server's records of the store items, refreshed whenever they may have changed, the rules
/// that say what can be bought, and purchases, in currency or through the platform. One purchase runs at a time.
class AccountStore : public QuorAccountSubstate<StoreAccountStateData>,
                     public StoreService,
                     public IUpdatable,
                     public ILoadingDirector {
public:
    using RefreshItemsDelegate = Delegate<void(bool)>;
    using PurchaseItemDelegate = Delegate<void(const Ref<StorePurchaseResult>&)>;

    static constexpr std::string_view DefaultGroupName = "Main";
    /// The tag of every store item's breadcrumb.
    static constexpr const char* StoreBreadcrumbTag = "Menu_Store";
    static constexpr std::string_view TokenPurchaseSuccess = "TK_IAP_TSucessfull";
    static constexpr std::string_view TokenPurchaseFailure = "TK_IAP_TFailure";
    /// How long a platform purchase may take before the store gives up on its answer.
    static constexpr float PlatformPurchaseTimeoutSeconds = 600;

    DiskDirectorType Type() const override { return DiskDirectorType::ClientServer; }
    bool LoadFromDiskBeforeServer() const override { return true; }
    void OnCreate() override;
    void OnDestroy() override;
    double DeltaTime() const override { return 1; }
    void OnUpdate(double deltaTime) override;
    void StartLoading(GameState gameState, const Ref<Object>& context) override;
    bool IsLoadingDone() override { return !m_IsRefreshing; }

    // Refreshing.
    void TryRefresh(const RefreshItemsDelegate& onRefreshComplete);
    void RefreshItems(bool showNetworkOverlay);
    bool IsRefreshing() const { return m_IsRefreshing; }
    bool IsAvailable() const;
    float CashSpent() const { return m_State->CashSpent; }
    std::optional<DateTime> NextUpdateTime() const { return m_NextUpdateTime; }
    /// Applies a map of the server's records: New marks, the stored periods, the records, the next refresh.
    void HandleStoreItemRefresh(const std::optional<StoreItemsServer>& items);
    /// What algorithm of the New marks decides for each row of the table, before its group allows the mark.
    OrderedMap<std::string, bool> ComputeNewStates(const std::optional<StoreItemsServer>& items) const;
    std::vector<Ref<StoreItemData>> GetAllItems() const;
    bool IsItemOnSale(const StoreItemData& item) const;
    std::string GetIAPID(const StoreItemData& item) const;
    Ref<CronData> GetCronData(const StoreItemData& item) const;
    std::string GetServerRequirementID(const StoreItemData& item) const;
    void SetSeen(const StoreItemData& item);
    void LogState() const;
    void DebugForceRefresh(float) {}
    void DebugClearItems() {}
    /// Asks a development server to forget the account's store records and by-passes, then refreshes the store.
    void DebugReset();

    // The rules.
    bool IsItemAvailable(const StoreItemData& item) const;
    bool AreRequirementsMet(const StoreItemData& item) const;
    bool IsItemPurchaseLimited(const StoreItemData& item) const;
    int32_t GetRemainingPurchases(const StoreItemData& item) const;
    int32_t GetPurchaseCount(const StoreItemData& item) const;
    bool IsPurchaseLimitReached(const StoreItemData& item) const;
    bool IsItemPurchaseLimitRefreshable(const StoreItemData& item) const;
    DateTime GetPurchaseLimitRefreshTime(const StoreItemData& item) const;
    TimeSpan GetRemainingPurchaseLimitRefreshTime(const StoreItemData& item) const;
    bool IsItemInCooldown(const StoreItemData& item) const;
    TimeSpan GetItemRemainingCooldown(const StoreItemData& item) const;
    bool IsItemScheduled(const StoreItemData& item) const;
    bool IsItemInScheduledRange(const StoreItemData& item) const;
    bool TryGetScheduledStartTime(const StoreItemData& item, DateTime& time) const;
    bool TryGetScheduledEndTime(const StoreItemData& item, DateTime& time) const;
    bool TryGetRemainingScheduledTime(const StoreItemData& item, TimeSpan& span) const;
    bool IsPurchaseLimitedItemDisplayable(const Ref<StoreItemData>& item) const;
    bool IsItemAffordable(const StoreItemData& item) const;
    void GetCosts(const StoreItemData& item, Inventory& costs) const;
    static bool IsCostAffordable(const Inventory* costs);
    std::vector<Ref<StoreItemData>> GetPurchaseableItems() const;
    std::vector<Ref<StoreItemData>> GetPurchasableItemsByGroup(const StoreGroupData& group) const;
    void GetItemsByGroup(const StoreGroupData& group, std::vector<Ref<StoreItemData>>& items) const;
    void GetItemsByGroupID(std::string_view groupID, std::vector<Ref<StoreItemData>>& items) const;
    std::vector<Ref<StoreItemData>> GetAllItemsByStoreGroup(const StoreGroupData& group) const;
    void GetAllGroups(std::vector<Ref<StoreGroupData>>& groups) const;
    void GetGroup(std::string_view groupID, std::vector<Ref<StoreGroupData>>& groups) const;
    bool TryGetGroupForItem(std::string_view itemID, Ref<StoreGroupData>& group) const;
    bool TryGetGroupForStoreItem(std::string_view storeItemID, Ref<StoreGroupData>& group) const;
    void ByPassRequirement(const Ref<StoreItemData>& item);
    /// Whether every reward of the item is a currency that flies to the top bar.
    bool IsSuitableForCurrencySpray(const Ref<StoreItemData>& storeItem) const;

    // Purchasing.
    void PurchaseItem(const Ref<StoreItemData>& item, const Ref<StorePurchaseContext>& context,
                      const PurchaseItemDelegate& onComplete);
    void FinalizePurchase();
    const StoreIAPReceipt& Receipt() const { return *m_IAPReceipt; }
    /// A product paid for whose grant the server has not confirmed yet; it is sent again at each login.
    bool HasPendingPurchase() const { return m_State->pending_purchase.has_value(); }

    // The seam that other areas use.
    bool TryGetStoreItem(std::string_view id, Ref<StoreItemData>& item) const override;
    bool IsItemPurchasable(const StoreItemData& item) const override;
    bool IsAd(const StoreItemData& item) const override { return item.IsAd(); }
    Ref<ItemDispenserData> GetDispenser(const StoreItemData& item) const override;
    bool TryGetIAPID(const StoreItemData& item, std::string& id) const override;
    bool IsPurchaseInProgress() const override;
    std::vector<Ref<StoreItemData>> GetAllItemsInItemGroup(const StoreItemData& item) const override;
    bool TryGetGroupForItem(std::string_view itemID, std::string& groupID) const override;
    void HandlePurchaseButtonClick(const Ref<StoreItemData>& item, const Ref<StorePurchaseContext>& context,
                                   const PurchaseDone& onSuccess, bool autoCloseSubMenu) override;
    void OpenOneClickExchange(const std::string& currencyID, int32_t amount,
                              const Ref<IResourceAnalyticsContext>& analyticsContext,
                              const PurchaseDone& onPurchase) override;
    bool IsSubMenuShown() const override;
    void CloseSubMenu() override;
    void OpenStoreAt(const std::string& groupID) override;
    void RefreshStoreMenuIfOnTop() override;

private:
    void OnInitializeFromDisk(bool firstInit) override;
    void OnInitializeFromServer(const LoginResponse& login) override;
    void OnUpdateFromServer(const LoginResponse& login) override;
    void TakeLogin(const LoginResponse& login);
    void EnsureInternal();

    bool OnGetItems(const Ref<GetStoreItemsResponse>& response);
    void OnGetItemsError(RPC::ErrorType errorType, int errorCode);
    void OnLevelUp(const AccountMessage::LevelUp&);
    void OnChapterComplete(const AccountMessage::ChapterComplete&);
    void OnForceRefresh(const StoreMessage::ForceRefreshShopData& data);
    void RestoreByPassedItems();
    void WriteNewMarks(const OrderedMap<std::string, bool>& states);

    Routine PurchaseRoutine(Ref<StoreItemData> item, PurchaseItemDelegate onComplete);
    Routine ServerStep(Ref<StoreItemData> item, std::string receipt);
    /// Answers the caller, then finalises.
    void EndPurchase(const PurchaseItemDelegate& onComplete, const Ref<StorePurchaseResult>& result,
                     std::string_view productID, std::string_view tokenID);
    /// Ends the purchase; a platform purchase also claims its success or failure token.
    void FinalizeIAPPurchase(std::string_view productID, std::string_view tokenID);
    bool OnStorePurchaseSuccess(const Ref<QuorRPC::Command::PurchaseStoreItemRequest>& request,
                                const Ref<PurchaseStoreItemResponse>& response);
    void OnStorePurchaseError(RPC::ErrorType errorType, int errorCode);
    void OnIapPurchaseSuccess(const std::string& receipt, const Ref<HarnvikProduct>& product);
    void OnIapPurchaseError(const std::string& productID, const Ref<Harnvik::QuorPurchaseFailureReason>& reason);
    void ApplyPurchaseReply(const PurchaseStoreItemResponse& response);

    // A paid purchase outlives the app until the server has answered it.
    void SavePendingPurchase(const std::string& itemID, const std::string& receipt, const std::string& transactionID);
    /// The server has answered it: the record goes, and the platform stops handing the purchase over.
    void ClearPendingPurchase();
    void OnUnfinishedPurchase(const std::string& receipt, const Ref<HarnvikProduct>& product);
    void ResendPendingPurchase();
    bool OnPendingPurchaseGranted(const Ref<QuorRPC::Command::PurchaseStoreItemRequest>& request,
                                  const Ref<PurchaseStoreItemResponse>& response);
    void OnPendingPurchaseError(RPC::ErrorType errorType, int errorCode);

    bool m_IsAvailable = false;
    std::optional<DateTime> m_NextUpdateTime;
    bool m_IsRefreshing = false;
    Ref<RPC::RequestBase> m_GetItemsRequest;
    RefreshItemsDelegate m_TryRefreshCallback;
    bool m_ChapterWasCompleted = false;
    Ref<AccountStoreInternal> m_Internal;

    Ref<StoreItemData> m_PurchasingItem;
    Ref<StorePurchaseContext> m_PurchaseContext;
    StorePurchaseFailureReason m_PurchaseFailureReason = StorePurchaseFailureReason::None;
    std::optional<std::string> m_PurchaseFailureMessage;
    Ref<InventoryTransaction> m_PurchaseTransaction;
    Ref<QuorRPC::Command::PurchaseStoreItemRequest> m_PurchaseRequest;
    Ref<Core::TaskManager::Task> m_PurchaseTask;
    Ref<StoreIAPReceipt> m_IAPReceipt = New<StoreIAPReceipt>();
    Ref<HarnvikProduct> m_IAPProduct;
    std::string m_PurchaseGUID;
    bool m_PendingResendInFlight = false;
};
