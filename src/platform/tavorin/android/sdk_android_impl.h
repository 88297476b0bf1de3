/*
 * Declares the Android form of the SDK implementation, which answers the common interface by
 * calling into Java. The entry object and the callback are static and so shared by the whole
 * process, while the leaderboards and stats objects belong to the instance and are filled on first
 * request. Operations that return a `Future` deliver their answer later; the others keep the
 * caller waiting until Java returns.
 */
#pragma once

#include "engine/device/java_bridge.h"
#include "platform/tavorin/sdk/sdk_impl.h"

namespace Tavorin {

/// Drives the SDK's Java plug-in. A failure on the Java side is thrown by the operation that made the call.
class TavorinSdkAndroidImpl final : public TavorinSdkImpl {
public:
    // Looked up by name at run time, so it has to change together with the Java class.
    static constexpr char QX_KORBEL_SDK_JAVA_OBJECT_NAME[] = "com.tavorin.korbel.api.QxKorbelSdk";

    /// The plug-in's entry object. It is made without a lock: its first use is the start of crash reporting.
    static const engine::JavaObject& qxgSdk();
    // Fetched anew for each call and not stored, because Android may destroy and recreate an
    // activity while the process lives on.
    static engine::JavaObject GetAndroidActivity() { return engine::JavaObject::CurrentActivity(); }

    std::shared_ptr<Leaderboards> leaderboardsApi() override;
    std::shared_ptr<Stats> statsApi() override;
    std::string GetKorbelSdkVersion() override;
    void CheckUserAuth() override;
    void ShowTavorinMenu(int32_t location) override;
    void HideTavorinMenu() override;
    void ShowTavorinAccessButton() override;
    void HideTavorinAccessButton() override;
    void SetLocale(const TavorinSdk::Locale& locale) override;
    CrashReportConfig GetCrashReportConfig() override;
    void OnPushToken(const std::string& pushDeviceToken) override;
    void OnMessagingEvent(MessagingEventType eventType, const std::string& jsonString) override;
    void OnDeeplinkReceived(const std::string& deepLinkURL, bool processedByGame) override;
    void SendCLEvent(const std::string& clTypeName, const std::string& eventDataJson) override;
    std::string GetNativeSdkVersion() override;
    Future<CloudSave::GetSlotIdsResult> GetSlotIds() override;
    Future<CloudSave::SaveSlotResult> SaveSlot(const std::string& slotId, const CloudSave::SlotInfo& slotInfo) override;
    Future<CloudSave::ReadSlotResult> ReadSlot(const std::string& slotId) override;
    Future<CloudSave::DeleteSlotResult> DeleteSlot(const std::string& slotId) override;
    Future<CloudSave::ResolveConflictResult> ResolveConflict(const std::string& slotId,
                                                             CloudSave::CloudSaveResolution resolution) override;
    std::optional<PlayerIdentity> GetCurrentPlayer() override;
    Future<GetPlayerIdentitiesResult> GetPlayerIdentities(const std::vector<std::string>& playerIds) override;
    OrderedMap<std::string, std::string> GetTestParams() override;
    void PublishToEventSink(const std::string& name, const std::string& data) override;

private:
    // `constinit` makes this an empty object before dynamic initialisation starts, so the
    // initialiser of another static may already call `qxgSdk()`.
    static inline constinit engine::JavaObject gTavorinCallback;
    // Assigned last in `qxgSdk()`: a non-empty value means that initialisation and callback
    // registration have both returned.
    static inline constinit engine::JavaObject qxgSdkImpl;

    // Null until `leaderboardsApi()` is first called, then the same object for later callers.
    std::shared_ptr<Leaderboards> m_LeaderboardsApi;
    std::shared_ptr<Stats> m_StatsApi;
};

} // namespace Tavorin
