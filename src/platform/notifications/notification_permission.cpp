/*
 * Turns free store purchases into a prompt for leave to notify, and records the answer. A purchase
 * message passes the price test, sets the trigger, then meets the gates for enabled state,
 * tutorial and cool-down before the popup is queued. When it opens, the popup reads its state back
 * from the manager, and it reports acceptance from the button or refusal from closing. The enabled
 * key and the open count live in PlayerPrefs, the time of the last refusal in StoredDate.
 */
#include "platform/notifications/notification_permission.h"

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "core/build_config.h"
#include "core/localization/loc_util.h"
#include "core/player_prefs.h"
#include "core/services/director_marks.h"
#include "core/stored_date.h"
#include "data/values/global_tunables.h"
#include "engine/base/guid.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "items/inventory_transaction.h"
#include "platform/notifications/deep_link_target.h"
#include "platform/notifications/notification_manager.h"
#include "store/ads/ad_key_data.h"
#include "store/tables/store_item_data.h"
#include "tutorial/game/tutorial_token_db.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/menu_manager.h"

QUOR_REGISTER(NotificationPermissionManager) {
    type.Mark(GameStateDirectorCreate{GameState::MainMenu});
}

QUOR_REGISTER(NotificationPermissionPopup) {
    type.Mark(DeepLinkTarget{});
    QUOR_FIELDS(m_AcceptButton, m_MaybeLaterButton);
}

namespace {

void LogPermission(const std::string& line) {
    engine::Log::Info("[NotificationPermissionManager] " + line);
}

} // namespace

void NotificationPermissionManager::OnCreate() {
    m_CooldownPeriodInHours = GlobalTunableDB::NotificationPermissionPopupCooldown();
    // The presence of the key counts, not its value: a stored 0 would still read as enabled at the
    // next start.
    m_NotificationsEnabled = PlayerPrefs::HasKey(NOTIFICATIONS_ENABLED);
    m_PopupOpenCount = PlayerPrefs::GetInt(NOTIFICATIONS_OPEN_COUNT);
    m_PushNotifsEnabled = true;
    StoreMessage::RegisterAction(StoreMessage::Type::ItemPurchase,
                                 Bind(this, &NotificationPermissionManager::OnStoreItemPurchased));
}

void NotificationPermissionManager::OnDestroy() {
    StoreMessage::DeregisterAction(StoreMessage::Type::ItemPurchase,
                                   Bind(this, &NotificationPermissionManager::OnStoreItemPurchased));
}

void NotificationPermissionManager::OnStoreItemPurchased(const StoreMessage::ItemPurchase& purchase) {
    if (purchase.TotalSpent > 0 || !purchase.Data) return;
    if (purchase.Transaction) {
        for (const auto& [id, count] : purchase.Transaction->Delta) {
            // Ad keys may be spent and the purchase still counts as free: a delta of +50 of one
            // item and -1 of an ad key passes, while -10 of anything else ends here.
            if (count < 0 && !AdKeyDB::Contains(id)) return;
        }
    }
    OnFreeItemPurchased(purchase.Data->ID());
}

void NotificationPermissionManager::OnFreeItemPurchased(const std::string& itemID) {
    // Chosen before the call below, which may raise the open count: at 0 the trigger is the item
    // ID, afterwards the fixed text. It is overwritten even when a gate then stops the prompt.
    m_PopupTrigger = m_PopupOpenCount == 0 ? itemID : "cooldown_24_hours_expired";
    ShowNotificationPermissionPopup();
    LogPermission("OnStoreItemPurchased " + m_PopupTrigger);
}

void NotificationPermissionManager::ShowNotificationPermissionPopup() {
    if (!Core::BuildConfig::Current().IsEditor) m_NotificationsEnabled = true;
    if (m_NotificationsEnabled) return;
    if (!QuorAccount::Inventory()->HasKey(TutorialTokenData::TUTORIAL_COMPLETE_MASTER_TOKEN_NAME)) return;

    const double hours = StoredDate::TimeSince(LAST_SHOW_TS_KEY).TotalHours();
    // With a period of 24, exactly 24 hours is still too soon. The time runs from the last
    // refusal, not from the last showing.
    if (hours <= m_CooldownPeriodInHours) {
        LogPermission(Format("ShowNotificationPermissionPopup, still cooling down. Hours passed: {0}", hours));
        return;
    }
    LogPermission("Showing Notification permission popup.");
    // Counted when the popup is queued, not when it opens, and saved at once so that the next run
    // goes on from the same number.
    PlayerPrefs::SetInt(NOTIFICATIONS_OPEN_COUNT, ++m_PopupOpenCount);
    MenuManager::Instance()->EnqueueMenu<NotificationPermissionPopup>(MenuManager::QueuePriority::VeryLow);
}

void NotificationPermissionManager::NotificationPermissionSuccess() {
    PlayerPrefs::SetInt(NOTIFICATIONS_ENABLED, 1);
    m_NotificationsEnabled = true;
    NotificationManager::Instance()->RegisterForPushNotifications();
}

void NotificationPermissionManager::NotificationPermissionFailure() {
    StoredDate::SetToNow(LAST_SHOW_TS_KEY);
}

std::string NotificationPermissionPopup::Language() const {
    return LocUtil::CurrentLanguage();
}

void NotificationPermissionPopup::Awake() {
    PopupMenuT::Awake();
    m_AcceptButton->RegisterOnActivePressed(Bind(this, &NotificationPermissionPopup::OnAccept));
    m_MaybeLaterButton->RegisterOnActivePressed(Bind(this, &NotificationPermissionPopup::OnCloseButtonPressed));
}

void NotificationPermissionPopup::OnOpen(const Ref<NullMenuData>&) {
    m_UUID = engine::Guid::NewGuid().ToString();
    const auto manager = NotificationPermissionManager::Instance();
    // Leave may have been given while the popup waited in the menu queue. Copying the state first
    // keeps OnClosing from taking this early close for a refusal.
    m_NotificationsAccepted = manager->NotificationsEnabled();
    if (m_NotificationsAccepted) {
        LogPermission("Notifications already enabled, closing menu");
        CloseMenu();
        return;
    }
    m_CustomAttributes["i32__pp_id_number"] = manager->PopupOpenCount();
    m_CustomAttributes["s__pp_trigger"] = manager->PopupTrigger();
}

void NotificationPermissionPopup::OnClosing() {
    if (!m_NotificationsAccepted) NotificationPermissionManager::Instance()->NotificationPermissionFailure();
}

void NotificationPermissionPopup::OnAccept() {
    if (!IsOpen()) return;
    // Must be set before CloseMenu, since OnClosing would otherwise start the cool-down.
    m_NotificationsAccepted = true;
    NotificationPermissionManager::Instance()->NotificationPermissionSuccess();
    CloseMenu();
}
