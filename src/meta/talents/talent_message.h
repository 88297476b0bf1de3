#pragma once

#include "account/account_property_context.h"
#include "core/messaging/messaging.h"
#include "core/types/property_shelf.h"

class ItemDispenserResult;
class TalentData;

/// What happened to the player's relic pieces. Both records are also contexts of the account's property counters.
struct TalentMessage : Messaging<TalentMessage> {
    enum class Type { Collect = 0, Upgrade = 1 };

    /// A piece held for the first time, with its count in the transaction that brought it.
    struct TalentCollectData : virtual Object, IMessageData, IAccountPropertyContext {
        TalentCollectData(Ref<TalentData> talent, int32_t count) : Talent(std::move(talent)), Count(count) {}

        const Ref<TalentData> Talent;
        const int32_t Count;
    };

    /// The server's result of one upgrade.
    struct TalentUpgradeData : virtual Object, IMessageData, IAccountPropertyContext {
        explicit TalentUpgradeData(Ref<ItemDispenserResult> result) : Result(std::move(result)) {}

        const Ref<ItemDispenserResult> Result;
    };
};

/// What the talent list leaves for the relic menu: the relic it showed last, so that the relic menu comes back to it.
struct RelicShelf {
    enum class Type { SelectedID = 0 };
    using Shelf = PropertyShelf<Type>;
};
