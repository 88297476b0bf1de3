#pragma once

#include "engine/base/color.h"
#include "engine/base/date_time.h"
#include "engine/base/event.h"

#include <optional>
#include <string>
#include <vector>

// The phone's two notification services. A port or a test assigns its own to `Current()`. Main thread only.
namespace engine {

/// Shows notifications while the game is away. The desktop's only keeps them in a list, and shows nothing.
class NotificationCenter : public virtual Object {
public:
    enum class Importance { None = 0, Low = 2, Default = 3, High = 4 };
    enum class Visibility { Secret, Private, Public };
    enum class Style { None, BigText };

    struct Channel {
        std::string Id;
        std::string Name;
        std::string Description;
        Importance Level = Importance::None;
        bool CanBypassDoNotDisturb = false;
        bool ShowsBadge = false;
        bool Lights = false;
        bool Vibration = false;
        Visibility LockScreen = Visibility::Public;
    };

    struct Notification {
        std::string ChannelId;
        std::string Title;
        std::string Text;
        std::string SmallIcon;
        std::string LargeIcon;
        /// In the device's local time.
        DateTime FireTime;
        Style TextStyle = Style::None;
        int32_t Badge = 0;
        bool CancelWhenTapped = false;
        /// Comes back with the notification that opened the game.
        std::string IntentData;
        Color Tint;
    };

    static Ref<NotificationCenter>& Current();

    /// Replaces a channel of the same ID.
    virtual void RegisterChannel(const Channel& channel);
    /// Gives the number that `Cancel` takes.
    virtual int32_t Send(const Notification& notification);
    virtual void Cancel(int32_t number);
    /// Also removes those that are on display.
    virtual void CancelAll() { Scheduled.clear(); }

    std::vector<Channel> Channels;
    std::vector<std::pair<int32_t, Notification>> Scheduled;
    /// The notification whose tap opened the game.
    std::optional<Notification> Opener;

private:
    int32_t m_LastNumber = 0;
};

/// The push interface of the analytics service. On the desktop every registration fails as unavailable.
class PushService : public virtual Object {
public:
    static Ref<PushService>& Current();

    /// May answer inside the call.
    virtual void Register(bool asSecondarySender) { RegistrationFailed("Unavailable"); }

    Event<const std::string&> RegistrationFailed;
    /// With the device's token, which is a secret.
    Event<const std::string&> Registered;
    /// With the push's payload.
    Event<const std::string&> LaunchedWithPush;
};

} // namespace engine
