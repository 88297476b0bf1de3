#pragma once

#include <limits>
#include <string>

#include "account/account_property_context.h"
#include "core/messaging/messaging.h"
#include "data/tables/data_row.h"
#include "items/inventory.h"

class AccountPropertyData;
class InventoryTransaction;
enum class SocialAuthenticatorType : int32_t;

/// What happens to the account.
struct AccountMessage : Messaging<AccountMessage> {
    enum class Type {
        /// The `LoginResponse`, before the account has taken it.
        Login = 0,
        /// The `LoginResponse`, after the account has taken it.
        LoginComplete = 1,
        GenerateItemsOffline = 2,
        /// The `InventoryTransaction` that was applied.
        InventoryUpdated = 3,
        /// An `InventoryTransaction` that the server has granted, for the inventory to apply.
        ItemDispenserUsed = 4,
        LevelUp = 5,
        ChapterComplete = 6,
        PropertyUpdated = 7,
        AccountTokenClaimed = 8,
        NetworkStateChange = 9,
        WorkshopInfoUpdated = 10,
        WorkshopRewardsClaimed = 11,
        ClaimChapterRunToken = 12,
        /// An `InventoryTransaction` that the server has generated, for the inventory to apply.
        GenerateItemsOnline = 13,
        Link = 14,
        Restored = 15,
    };

    /// Sort orders for handlers of the two login kinds.
    struct CompletePriority {
        static constexpr int32_t First = std::numeric_limits<int32_t>::min();
        static constexpr int32_t Record = -10;
        static constexpr int32_t Analytics = std::numeric_limits<int32_t>::max() - 10;
        static constexpr int32_t Last = std::numeric_limits<int32_t>::max();
    };

    struct GenerateItems : IMessageData {
        int64_t GenerationTimestamp = 0;
        /// The item generator's row.
        Ref<IDataDictItem> GeneratorData;
        Ref<InventoryTransaction> Transaction;

        const std::string& GeneratorID() const { return GeneratorData->ID(); }
    };

    struct LevelUp : IMessageData {
        int32_t NewLevel = 0;
    };

    struct ChapterComplete : IMessageData {
        std::string Chapter;
    };

    struct Linked : IMessageData {
        std::string PlatformAuthenticatorID;
        SocialAuthenticatorType AuthenticatorType{};

        std::string SocialAuthenticatorCode() const;
    };

    struct Restored : IMessageData {
        std::string AbandonedUserID;
        SocialAuthenticatorType RestoredAuthenticatorType{};
        std::string RestoredUserID;

        std::string RestoredAuthenticatorCode() const;
    };

    /// The sender reuses it, so a handler keeps its fields, not the record.
    struct PropertyUpdate : virtual Object, IMessageData {
        PropertyUpdate() = default;
        PropertyUpdate(Ref<AccountPropertyData> property, float delta, Ref<IAccountPropertyContext> context)
            : Property(std::move(property)), Delta(delta), Context(std::move(context)) {}

        Ref<AccountPropertyData> Property;
        float Delta = 0;
        Ref<IAccountPropertyContext> Context;
    };

    /// Tokens for the inventory to add, and for the offline queue to report.
    class ClaimData : public IMessageData {
    public:
        ClaimData(std::string id, int32_t quantity) : m_TokensInventory{{std::move(id), quantity}} {}
        explicit ClaimData(Inventory tokens) : m_TokensInventory(std::move(tokens)) {}

        const Inventory& TokensInventory() const { return m_TokensInventory; }

    private:
        Inventory m_TokensInventory;
    };
};
