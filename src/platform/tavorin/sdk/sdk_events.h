#pragma once

#include "engine/base/ref.h"
#include "platform/tavorin/sdk/tavorin_sdk.h"

#include <memory>

namespace Tavorin {

namespace Event {

inline constexpr std::string_view ON_USER_STATE_CHANGE = "onUserStateChange";
inline constexpr std::string_view ON_TAVORIN_UI_VISIBLE = "onTavorinUiVisible";
inline constexpr std::string_view ON_TAVORIN_UI_HIDDEN = "onTavorinUiHidden";

struct TavorinEvent {
    std::string eventId;
    /// JSON text.
    std::string eventMsg;
};

/// Hears the SDK's events on the main thread.
class TavorinEventReceiver : public virtual Object {
public:
    virtual void OnTavorinUIVisible() = 0;
    virtual void OnTavorinUIHidden() = 0;
    virtual void OnUserStateChange(const TavorinSdk::TavorinSdkState& sdkState) = 0;
};

/// Replaces any earlier receiver. The caller keeps it alive.
void RegisterEventReceiver(TavorinEventReceiver& eventReceiver);

} // namespace Event

/// Carries the SDK's events from its threads to the one receiver, in the order they arrived.
namespace TavorinEventSenderImpl {

/// From any thread. Throws, and queues nothing, when the text is no event record.
void AddTavorinEvent(std::string_view qxEvent);
/// Delivers until the queue is empty; events wait there while no receiver is registered. An unknown event, or a
/// handler that throws, ends the call and costs only that event.
void DispatchEventsToGameApp();
void RegisterEventReceiver(Event::TavorinEventReceiver& eventReceiver);

/// A profile without an id is no profile.
void FixEmptyObjects(TavorinSdk::TavorinSdkState& state);
bool WasLoggedIn(const TavorinSdk::TavorinSdkState& sdkState);
bool WasLoggedOut(const TavorinSdk::TavorinSdkState& sdkState);
void UpdateCrashReportConfig(const TavorinSdk::TavorinSdkState& state);

} // namespace TavorinEventSenderImpl

/// One piece of work for the main thread.
class ResponseDispatcher {
public:
    virtual ~ResponseDispatcher() = default;

    virtual void DispatchResponse() = 0;
};

/// The SDK's way to have work done on the main thread.
namespace ResponseManager {

void AddNewResponseFromAnyThread(std::unique_ptr<ResponseDispatcher> responseDispatcher);
void DispatchResponseOnUiThread();

} // namespace ResponseManager

} // namespace Tavorin
