/*
 * Registers names for the message enums and holds the members of the message records that convert
 * or derive a value.
 */
#include "analytics/model/analytics_message.h"

#include "core/util/assets/so_cache_name.h"
#include "engine/base/strings.h"
#include "engine/reflect/register.h"

// The session start record lower-cases these names, so `Local_Notification` is reported as
// "local_notification", and renaming an enumerator changes the reported text.
QUOR_ENUM(SessionTrigger, Launch, Background, Local_Notification, Push_Notification, DeepLink);
QUOR_ENUM(StorePurchaseFailureReason, None, PurchaseInProgress, ItemNotAvailable, CannotAfford, NetworkError,
          PlatformError, UserCancelled, Unknown);
QUOR_ENUM(AnalyticsMessage::MailActionMessage::Action, Received, Read, Claimed, Expired, Deleted);

std::string AnalyticsMessage::ZoneBehvaviourAnalytics::ZoneType() const {
    // `ZoneSettings` must be set before this is called.
    return ZoneSettings->Name();
}

AnalyticsMessage::StartSessionData::StartSessionData(std::string sessionID, ::SessionTrigger trigger,
                                                     std::string triggerID, std::string triggerMessage)
    : SessionData{.SessionID = std::move(sessionID)},
      SessionTrigger(engine::ToLower(engine::ToString(trigger))),
      SessionTriggerID(std::move(triggerID)),
      SessionTriggerMessage(std::move(triggerMessage)) {}

AnalyticsMessage::IAPStoreReciptValidated AnalyticsMessage::IAPStoreReciptValidated::CreateRecipt(
    std::string uuid, Ref<StoreItemData> storeItem, std::string receipt, StorePurchaseFailureReason failureReason,
    std::string failReason, std::string transactionID) {
    // The values follow the order of the fields, base part first. Several are strings, so
    // reordering the fields would swap them without an error. Validity is derived: only the reason
    // `None` counts as valid.
    return {{.UUID = std::move(uuid), .StoreItem = std::move(storeItem)},
            std::move(receipt),
            failureReason == StorePurchaseFailureReason::None,
            std::move(failReason),
            std::move(transactionID)};
}
