/*
 * Gives store events a kind and typed payloads, so that a purchase, a refresh and a forced refresh
 * bring their own data.
 */
#pragma once

#include "core/messaging/messaging.h"

class InventoryTransaction;
class StoreItemData;
class StorePurchaseContext;

/// What happens in the store.
struct StoreMessage : Messaging<StoreMessage> {
    enum class Type { ItemPurchase = 0, RefreshStart = 1, RefreshComplete = 2, ForceRefresh = 3 };

    struct ItemPurchase : IMessageData {
        Ref<StoreItemData> Data;
        Ref<StorePurchaseContext> Context;
        Ref<InventoryTransaction> Transaction;
        float TotalSpent = 0;
        float LastSpent = 0;
    };

    struct Refresh : IMessageData {
        // Starts as true, so a sender must clear it to report a failed refresh.
        bool Success = true;
    };

    struct ForceRefreshShopData : IMessageData {
        bool ShowNetworkOverlayMenu = false;
    };
};
