/*
 * Creates the SDK implementation for the running platform and connects it to the engine. A
 * start-up hook places the provider in the persistent scene; incoming messages are queued in
 * `OnQxEvent`, and `Update` hands them on each frame.
 */
#include "platform/tavorin/sdk/sdk_provider.h"

#include "core/build_config.h"
#include "core/game_util.h"
#include "engine/reflect/made_by_code.h"
#include "engine/reflect/register.h"
#include "engine/scene/application.h"
#include "engine/scene/scene.h"
#include "platform/tavorin/android/sdk_android_impl.h"
#include "platform/tavorin/sdk/qx_log.h"
#include "platform/tavorin/sdk/sdk_dummy_impl.h"
#include "platform/tavorin/sdk/sdk_events.h"
#include "platform/tavorin/sdk/tavorin_messaging.h"

QUOR_REGISTER(Tavorin::SdkProvider) {
    // Made once at start-up, on an object of its own.
    type.Mark(engine::MadeByCode{});
    QUOR_METHOD(OnQxEvent);
}

namespace Tavorin {

namespace {

std::unique_ptr<SdkApi> MakeImplementation() {
    const Core::BuildConfig& build = Core::BuildConfig::Current();
    // Comes before the platform test, so an editor whose build platform is Android still gets the
    // dummy.
    if (build.IsEditor) return std::make_unique<TavorinSdkDummyImpl>();
    if (build.Platform == Core::BuildPlatform::Android) return std::make_unique<TavorinSdkAndroidImpl>();
    throw engine::NotSupportedException("unsupported platform");
}

void StartServiceSdk() {
    if (GameUtil::IsTavorinBuild()) SdkProvider::CreateSceneObject();
}

} // namespace

QUOR_LOAD_HOOK(BeforeFirstScene, StartServiceSdk);

Ref<SdkProvider> SdkProvider::CreateSceneObject() {
    const auto object = engine::SceneObject::CreateDormant("TavorinSdk", TypeOf<engine::Transform>());
    const auto provider = object->AddComponent<SdkProvider>();
    object->AddComponent<TavorinDeepLinkHandler>();
    engine::Scene::Persistent()->Add(object);
    return provider;
}

SdkApi& SdkProvider::GetSdk() {
    if (!IsInitialized()) InitializeSdkImpl();
    return *sdkImpl;
}

void SdkProvider::InitializeSdkImpl() {
    const std::scoped_lock lock(initializationLock);
    // Tested again under the lock, because two threads may both have found nothing in `GetSdk`,
    // and the second would create another implementation.
    if (IsInitialized()) return;
    // Released from its owner so that references given out by `GetSdk` outlive this function. If
    // creation throws, nothing is stored and the next call tries again.
    sdkImpl = MakeImplementation().release();
    sdkImpl.load()->SetupCrashReporting();
}

void SdkProvider::OnQxEvent(const std::string& eventMessage) {
    // Masking affects only the log; the queue gets the message unchanged.
    QxLog::Log("SdkBridge OnQxEvent msg=", QxLog::MaskAccessTokens(eventMessage));
    TavorinEventSenderImpl::AddTavorinEvent(eventMessage);
}

void SdkProvider::Awake() {
    mainThread = std::this_thread::get_id();
    InitializeSdkImpl();
    QxLog::Log("SdkBridge my gameObject is ", Name());
}

void SdkProvider::Update() {
    // Responses run before events, so a handler sees what this frame's responses have already
    // changed.
    ResponseManager::DispatchResponseOnUiThread();
    TavorinEventSenderImpl::DispatchEventsToGameApp();
}

SdkApi& SdkHolder::qxsdk() {
    if (!qxsdkImpl) qxsdkImpl = &SdkProvider::GetSdk();
    return *qxsdkImpl;
}

} // namespace Tavorin
