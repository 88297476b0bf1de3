/*
 * Hands push tokens, messaging events and deep links to the SDK, and keeps the latest link in a
 * scene component. The free functions log and then forward through `SdkProvider::GetSdk`. The
 * component works apart from them: it listens to the engine's deep links and records the address
 * without passing it to the SDK.
 */
#include "platform/tavorin/sdk/tavorin_messaging.h"

#include "engine/device/deep_links.h"
#include "engine/reflect/made_by_code.h"
#include "engine/reflect/register.h"
#include "platform/tavorin/sdk/qx_log.h"
#include "platform/tavorin/sdk/sdk_provider.h"

QUOR_ENUM(Tavorin::TavorinMessaging::MessagingEventType, PushNotificationReceived, PushNotificationPresented,
          PushNotificationAcknowledged, PushNotificationDismissed, PushNotificationIgnored, LocalNotificationScheduled);

QUOR_REGISTER(Tavorin::TavorinDeepLinkHandler) {
    // Added beside the SDK provider.
    type.Mark(engine::MadeByCode{});
    QUOR_FIELDS(deeplinkURL);
}

namespace Tavorin {

void TavorinMessaging::OnPushToken(const std::string& pushDeviceToken) {
    // Logs the arrival without the token's value.
    QxLog::Log("OnPushToken: a push token arrived");
    SdkProvider::GetSdk().OnPushToken(pushDeviceToken);
}

void TavorinMessaging::OnMessagingEvent(MessagingEventType eventType, const std::string& jsonString) {
    QxLog::Log("onMessagingEvent ", EnumName(eventType));
    SdkProvider::GetSdk().OnMessagingEvent(eventType, jsonString);
}

void TavorinMessaging::OnDeeplinkReceived(const std::string& deepLinkURL, bool processedByGame) {
    QxLog::Log("OnDeeplinkReceived deepLinkURL=", deepLinkURL, " processedByGame=", processedByGame);
    SdkProvider::GetSdk().OnDeeplinkReceived(deepLinkURL, processedByGame);
}

void TavorinDeepLinkHandler::Awake() {
    QxLog::Log("TavorinDeepLinkHandler awake");
    // Returns before subscribing, so a duplicate neither replaces `Instance` nor hears any link.
    if (Instance) return engine::Destroy(GetSceneObject());

    Instance = this;
    engine::DeepLinks::Activated() += Bind(this, &TavorinDeepLinkHandler::onDeepLinkActivated);
    // A link that came in before the subscription is read from the engine here. The text "[none]"
    // marks its absence, so `deeplinkURL` is not empty after this.
    if (engine::DeepLinks::Url().empty()) {
        deeplinkURL = "[none]";
    } else {
        onDeepLinkActivated(engine::DeepLinks::Url());
    }
    engine::KeepAcrossScenes(GetSceneObject());
}

void TavorinDeepLinkHandler::onDeepLinkActivated(const std::string& url) {
    deeplinkURL = url;
    QxLog::Log("deeplinkURL = ", deeplinkURL);
}

} // namespace Tavorin
