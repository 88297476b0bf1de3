#pragma once

#include "engine/base/json.h"
#include "platform/notifications/notification_manager.h"

/// The payload of a push.
class PushNotificationData : public virtual Object {
public:
    /// Throws `JsonException` for a malformed payload.
    explicit PushNotificationData(std::string_view payload);

    std::optional<std::string> CampaignName() const;

    /// The name of the menu's class.
    std::string MenuToOpen;
    /// An object, with the members of the menu's record that are to be set.
    engine::Json Args = engine::Json::Object();
    bool LaunchedFromPush = false;
    std::string CampaignID;
    std::string Message;
};

/// Registers the device for pushes, and turns the one that launched the game into a menu that opens over the hub. At
/// most one menu is opened in a run.
class QuorPushNotifications : public PushNotifications {
public:
    /// The data of the notification manager's handler; empty when there is none.
    static Ref<PushNotificationData> CurrentData();

    const Ref<PushNotificationData>& GetPushNotificationData() const { return m_PushNotificationData; }
    void ClearPushData();

    void OnPushNotificationOpened(const std::string& val) override;
    void RegisterForPushNotifications() override;
    void CheckDeepLink() override;

private:
    static void OnDidFailToRegisterForPushNotifications(const std::string& val);
    static void OnDidRegisterForPushNotifications(const std::string& token);

    Ref<PushNotificationData> m_PushNotificationData;
    bool m_OpenedDeepLink = false;
};
