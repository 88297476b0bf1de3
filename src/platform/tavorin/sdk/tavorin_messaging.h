#pragma once

#include "engine/scene/behaviour.h"

#include <string>

namespace Tavorin {

/// Tells the SDK of push tokens, notifications and deep links.
namespace TavorinMessaging {

enum class MessagingEventType : int32_t {
    PushNotificationReceived,
    PushNotificationPresented,
    PushNotificationAcknowledged,
    PushNotificationDismissed,
    PushNotificationIgnored,
    LocalNotificationScheduled,
};

void OnPushToken(const std::string& pushDeviceToken);
void OnMessagingEvent(MessagingEventType eventType, const std::string& jsonString);
void OnDeeplinkReceived(const std::string& deepLinkURL, bool processedByGame);

} // namespace TavorinMessaging

/// Remembers the last deep link. The first one made lasts for the whole run, and any other destroys its scene object.
class TavorinDeepLinkHandler : public engine::Behaviour {
public:
    static inline constinit Ref<TavorinDeepLinkHandler> Instance;

    std::string deeplinkURL;

private:
    void Awake() override;
    void onDeepLinkActivated(const std::string& url);
};

} // namespace Tavorin
