#pragma once

#include "core/services/director.h"
#include "store/purchases/store_message.h"
#include "ui/menus/menu_kinds.h"

/// Decides whether to ask for leave to notify, after a free purchase. Only the editor ever shows the prompt: on a
/// device, asking counts as enabled for the run.
class NotificationPermissionManager : public IDirector {
public:
    static constexpr const char* NOTIFICATIONS_ENABLED = "notificationsEnabled";
    static constexpr const char* NOTIFICATIONS_OPEN_COUNT = "notificationPermOpenCount";
    static constexpr const char* LAST_SHOW_TS_KEY = "NotificationPermission_LastShowTs";

    static Ref<NotificationPermissionManager> Instance() {
        return Director::GetOrCreate<NotificationPermissionManager>();
    }

    bool NotificationsEnabled() const { return m_NotificationsEnabled; }
    /// Why the prompt was last asked for.
    const std::string& PopupTrigger() const { return m_PopupTrigger; }
    int PopupOpenCount() const { return m_PopupOpenCount; }
    bool PushNotifsEnabled() const { return m_PushNotifsEnabled; }

    /// A store item was had for nothing, or for an ad.
    void OnFreeItemPurchased(const std::string& itemID);
    void ShowNotificationPermissionPopup();
    void NotificationPermissionSuccess();
    /// Starts the cool-down.
    void NotificationPermissionFailure();

    void OnCreate() override;
    void OnDestroy() override;

private:
    /// A purchase that cost neither money nor currency asks for the permission.
    void OnStoreItemPurchased(const StoreMessage::ItemPurchase& purchase);

    int m_CooldownPeriodInHours = 0;
    bool m_NotificationsEnabled = false;
    std::string m_PopupTrigger;
    int m_PopupOpenCount = 0;
    bool m_PushNotifsEnabled = false;
};

/// Asks for leave to notify, in the game's own words. Any way of closing it but accepting is a refusal.
class NotificationPermissionPopup : public PopupMenuT<NullMenuData>,
                                    public IQueueableMenu,
                                    public IAnalyticsGameMenu,
                                    public ICustomAnalytics {
    QUOR_TYPE(NotificationPermissionPopup);

public:
    bool CloseOnBackgroundClicked() const override { return true; }
    void OnDequeued() override {}
    std::string ID() const override { return "push_notification_prompt"; }
    std::string UUID() const override { return m_UUID; }
    std::string Language() const override;
    std::string ActionDone() const override { return m_NotificationsAccepted ? "accept" : "reject"; }
    MenuAttributes* CustomAttributes() override { return &m_CustomAttributes; }

private:
    void Awake() override;
    void OnOpen(const Ref<NullMenuData>& menuData) override;
    void OnClosing() override;
    void OnAccept();

    Ref<UberButton> m_AcceptButton;
    Ref<UberButton> m_MaybeLaterButton;
    bool m_NotificationsAccepted = false;
    std::string m_UUID;
    MenuAttributes m_CustomAttributes;
};
