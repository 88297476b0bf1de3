#pragma once

#include "engine/scene/behaviour.h"
#include "platform/tavorin/sdk/sdk_api.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace Tavorin {

/// Chooses the SDK's implementation, once, and delivers its queued events and responses in every frame.
class SdkProvider : public engine::Behaviour {
    QUOR_TYPE(SdkProvider);

public:
    /// Makes the SDK's scene object, which outlasts scene loads. The streaming service's flavour does so at launch.
    static Ref<SdkProvider> CreateSceneObject();

    static bool IsInitialized() { return sdkImpl != nullptr; }
    static SdkApi& GetSdk();
    /// The thread that created the component; no thread before that.
    static std::thread::id GetMainThread() { return mainThread; }
    /// Throws on a platform that has no implementation. One whose crash reporting fails to start stays usable.
    static void InitializeSdkImpl();

    /// Takes an event message that was sent to the scene object by name.
    void OnQxEvent(const std::string& eventMessage);

private:
    void Awake() override;
    void Update() override;

    static inline constinit std::mutex initializationLock;
    /// Never released, since the SDK's threads may outlive the main loop.
    static inline constinit std::atomic<SdkApi*> sdkImpl;
    static inline std::atomic<std::thread::id> mainThread;
};

/// A cached route to the implementation.
class SdkHolder {
public:
    static SdkApi& qxsdk();
    /// The SDK may be called from any thread, so there is nothing to check.
    static void AssertMainThread() {}

private:
    static inline constinit std::atomic<SdkApi*> qxsdkImpl;
};

} // namespace Tavorin
