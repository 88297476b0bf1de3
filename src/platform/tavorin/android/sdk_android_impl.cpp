/*
 * Carries SDK requests to the Java plug-in through one shared entry object, which the first caller
 * creates, initialises and connects to a callback object. Plain commands and questions call Java
 * directly and return when the Java method does, whereas cloud save and the lookup of several
 * players go through `Request` and hand back a future. Leaderboards and stats are separate
 * objects, built on first use around the same entry object. Enums cross to Java as numbers and
 * slot content as Base64 text.
 */
#include "platform/tavorin/android/sdk_android_impl.h"

#include "engine/base/json.h"
#include "engine/base/strings.h"
#include "engine/reflect/enum.h"
#include "engine/storage/crypto.h"
#include "platform/tavorin/android/android_features.h"
#include "platform/tavorin/android/java_callbacks.h"
#include "platform/tavorin/sdk/qx_log.h"

namespace Tavorin {

// The plug-in gets its context first and the callback second, and the static is set only when both
// calls have returned. If a step throws, `qxgSdkImpl` stays empty and the next caller goes through
// the whole sequence again.
const JavaObject& TavorinSdkAndroidImpl::qxgSdk() {
    if (qxgSdkImpl) return qxgSdkImpl;

    const JavaObject sdk = JavaObject::Create(QX_KORBEL_SDK_JAVA_OBJECT_NAME);
    // The application context outlives a single activity, so the plug-in can hold it without
    // keeping a closed screen in memory.
    const auto context = GetAndroidActivity().Call<JavaObject>("getApplicationContext");
    QxLog::Log("SdkBridge calling init");
    sdk.Call("init", context);
    // Kept in a static before it is registered, so that the callback stays alive after this
    // function returns.
    gTavorinCallback = std::make_shared<TavorinAndroidCallback>();
    sdk.Call("registerTavorinCallback", gTavorinCallback);
    QxLog::Log("SdkBridge init called");
    return qxgSdkImpl = sdk;
}

std::shared_ptr<SdkApi::Leaderboards> TavorinSdkAndroidImpl::leaderboardsApi() {
    // Concurrent first callers share one object, and the lock is also held while `qxgSdk()` runs.
    // Should construction throw, the pointer stays null and a later call tries again.
    const std::scoped_lock lock(leaderboardsInitializationLock);
    if (!m_LeaderboardsApi) m_LeaderboardsApi = std::make_shared<TavorinAndroidLeaderboard>(qxgSdk());
    return m_LeaderboardsApi;
}

std::shared_ptr<SdkApi::Stats> TavorinSdkAndroidImpl::statsApi() {
    // Not the lock of `leaderboardsApi()`: the two objects are built independently, and either may
    // come first.
    const std::scoped_lock lock(statInitializationLock);
    if (!m_StatsApi) m_StatsApi = std::make_shared<TavorinAndroidStats>(qxgSdk());
    return m_StatsApi;
}

void TavorinSdkAndroidImpl::CheckUserAuth() {
    QxLog::Log("TavorinSdkAndroidImpl CheckUserAuth");
    qxgSdk().Call("checkUserAuth", GetAndroidActivity());
}

void TavorinSdkAndroidImpl::ShowTavorinMenu(int32_t location) {
    QxLog::Log("TavorinSdkAndroidImpl ShowTavorinMenu");
    qxgSdk().Call("showTavorinMenu", GetAndroidActivity(), location);
}

void TavorinSdkAndroidImpl::HideTavorinMenu() {
    QxLog::Log("TavorinSdkAndroidImpl HideTavorinMenu");
    qxgSdk().Call("hideTavorinMenu", GetAndroidActivity());
}

void TavorinSdkAndroidImpl::ShowTavorinAccessButton() {
    QxLog::Log("TavorinSdkAndroidImpl ShowTavorinAccessButton");
    qxgSdk().Call("showTavorinAccessButton", GetAndroidActivity());
}

void TavorinSdkAndroidImpl::HideTavorinAccessButton() {
    QxLog::Log("TavorinSdkAndroidImpl HideTavorinAccessButton");
    qxgSdk().Call("hideTavorinAccessButton", GetAndroidActivity());
}

void TavorinSdkAndroidImpl::SetLocale(const TavorinSdk::Locale& locale) {
    QxLog::Log("TavorinSdkAndroidImpl SetLocale");
    qxgSdk().Call("setLocale", locale.language, locale.country, locale.variant);
}

SdkApi::CrashReportConfig TavorinSdkAndroidImpl::GetCrashReportConfig() {
    QxLog::Log("TavorinSdkAndroidImpl GetCrashReportConfig");
    // A null from Java throws inside the converter, so the log line below reads a configuration
    // that exists.
    CrashReportConfig config =
        TavorinJavaConverter::ToCrashReportConfig(qxgSdk().Call<JavaObject>("getCrashReporterConfig"));
    QxLog::Log("TavorinSdkAndroidImpl crashReportConfig guid=", config.guid);
    return config;
}

std::string TavorinSdkAndroidImpl::GetNativeSdkVersion() {
    return qxgSdk().Call<std::string>("getQxgSdkVersion");
}

std::string TavorinSdkAndroidImpl::GetKorbelSdkVersion() {
    return qxgSdk().Call<std::string>("getKorbelSdkVersion");
}

void TavorinSdkAndroidImpl::OnPushToken(const std::string& pushDeviceToken) {
    // Only the arrival is logged, not the token.
    QxLog::Log("Android OnPushToken: a push token arrived");
    qxgSdk().Call("onPushToken", pushDeviceToken);
}

// Java receives the enum's number, and the name serves the log alone. Renumbering
// `MessagingEventType` therefore changes what Java is told.
void TavorinSdkAndroidImpl::OnMessagingEvent(MessagingEventType eventType, const std::string& jsonString) {
    QxLog::Log("Android OnMessagingEvent: ", EnumName(eventType), " intVal=", ToNumber(eventType));
    qxgSdk().Call("onMessagingEvent", ToNumber(eventType), jsonString);
}

void TavorinSdkAndroidImpl::OnDeeplinkReceived(const std::string& deepLinkURL, bool processedByGame) {
    QxLog::Log("Android OnDeeplinkReceived:", deepLinkURL, " processedByGame:", processedByGame);
    qxgSdk().Call("onDeeplinkReceived", deepLinkURL, processedByGame);
}

void TavorinSdkAndroidImpl::SendCLEvent(const std::string& clTypeName, const std::string& eventDataJson) {
    QxLog::Log("TavorinSdkAndroidImpl SendInGameEvent");
    qxgSdk().Call("sendCLEvent", clTypeName, eventDataJson);
}

void TavorinSdkAndroidImpl::PublishToEventSink(const std::string& name, const std::string& data) {
    QxLog::Log("LogToEventSink(", name, ", ", data, ")");
    qxgSdk().Call("logToEventSink", name, data);
}

// Picks one known key out of the plug-in's JSON, so the map holds one entry or none. Empty text, a
// missing key and a JSON null each give an empty map.
OrderedMap<std::string, std::string> TavorinSdkAndroidImpl::GetTestParams() {
    constexpr char Key[] = "explicitCheckUserAuth";
    const auto text = qxgSdk().Call<std::string>("getTestParams");
    QxLog::Log("GetTestParams() returned ", text);
    if (text.empty()) return {};
    const engine::Json params = engine::Json::Parse(text);
    const engine::Json* value = params.Find(Key);
    if (!value || value->IsNull()) return {};
    // A string is taken without its quotes and another value as its JSON text, so `"true"` and
    // `true` both become the text true.
    return {{Key, value->IsString() ? value->AsString() : value->Dump()}};
}

auto TavorinSdkAndroidImpl::GetSlotIds() -> Future<CloudSave::GetSlotIdsResult> {
    QxLog::Log("GetSlotIds:");
    // The Java method is named by a string, so the C++ compiler will not notice a renaming on the
    // Java side. The callback class has to fit the result type of the returned future.
    return Request<TavorinAndroidGetSlotIdsCallback>(qxgSdk(), "getSlotIds");
}

auto TavorinSdkAndroidImpl::SaveSlot(const std::string& slotId, const CloudSave::SlotInfo& slotInfo)
    -> Future<CloudSave::SaveSlotResult> {
    QxLog::Log("SaveSlot id: ", slotId);
    // Stays unset when the slot has no content, which keeps missing content apart from content of
    // zero bytes, whose Base64 is an empty string. The bytes 01 02 03 become `AQID`. The timestamp
    // in `slotInfo` is not sent.
    std::optional<std::string> base64;
    if (const auto& data = slotInfo.GetDataBytes()) {
        base64 = engine::ToBase64(*data);
        QxLog::Log("  base64String :", base64);
    }
    return Request<TavorinAndroidSaveSlotCallback>(qxgSdk(), "saveSlot", slotId, base64);
}

auto TavorinSdkAndroidImpl::ReadSlot(const std::string& slotId) -> Future<CloudSave::ReadSlotResult> {
    QxLog::Log("ReadSlot id: ", slotId);
    return Request<TavorinAndroidReadSlotCallback>(qxgSdk(), "readSlot", slotId);
}

auto TavorinSdkAndroidImpl::DeleteSlot(const std::string& slotId) -> Future<CloudSave::DeleteSlotResult> {
    QxLog::Log("DeleteSlot id: ", slotId);
    return Request<TavorinAndroidDeleteSlotCallback>(qxgSdk(), "deleteSlot", slotId);
}

auto TavorinSdkAndroidImpl::ResolveConflict(const std::string& slotId, CloudSave::CloudSaveResolution resolution)
    -> Future<CloudSave::ResolveConflictResult> {
    QxLog::Log("ResolveConflict id: ", slotId, ", resolution: ", EnumName(resolution));
    // `KeepLocal` crosses as 0 and `KeepRemote` as 1, so the order of that enum is part of the
    // agreement with Java.
    return Request<TavorinAndroidResolveConflictCallback>(qxgSdk(), "resolveConflict", slotId, ToNumber(resolution));
}

std::optional<PlayerIdentity> TavorinSdkAndroidImpl::GetCurrentPlayer() {
    QxLog::Log("GetCurrentPlayer");
    const auto player = qxgSdk().Call<JavaObject>("getCurrentPlayer");
    // Having no player is an ordinary answer, and it must be ruled out before the getters are
    // called on the object.
    if (!player) return std::nullopt;
    return PlayerIdentity{player.Call<std::string>("getPlayerId"),
                          player.Call<std::optional<std::string>>("getHandle")};
}

Future<GetPlayerIdentitiesResult> TavorinSdkAndroidImpl::GetPlayerIdentities(
    const std::vector<std::string>& playerIds) {
    QxLog::Log("calling GetPlayerIdentities ", engine::Join(", ", playerIds));
    return Request<TavorinAndroidGetPlayerIdentitiesCallback>(qxgSdk(), "getPlayerIdentities", playerIds);
}

} // namespace Tavorin
