/*
 * Declares the editor's implementation of the SDK interface, whose only state is two static
 * profiles. Tooling sets the current one, and `CheckUserAuth` compares it with the one sent last,
 * queues the difference as an event and then remembers it. Other calls neither read nor change
 * these profiles.
 */
#pragma once

#include "platform/tavorin/sdk/sdk_api.h"

namespace Tavorin {

/// The SDK of the authoring tool, which has no plug-in. It signs in whichever profile the tooling sets, gives fixed
/// answers to cloud saves and player look-ups, and throws for leaderboards and stats.
class TavorinSdkDummyImpl final : public SdkApi {
public:
    // Setting this sends nothing by itself; the game hears of it after the next `CheckUserAuth`.
    // An empty value means signed out. Constant initialization makes it usable even from other
    // static initializers.
    static inline constinit std::optional<TavorinSdk::TavorinProfile> EditorCurrentProfile;

    void SetupCrashReporting() override;
    void UpdateCrashReportConfig() override;
    void LogHandledException(const std::exception& exception) override;
    void LeaveBreadcrumb(const std::string& message) override;
    std::shared_ptr<Leaderboards> GetLeaderboards() override;
    std::shared_ptr<Stats> GetStats() override;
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
    // An empty map, so code that looks for a test parameter finds none and has to use its own
    // default.
    OrderedMap<std::string, std::string> GetTestParams() override { return {}; }
    void PublishToEventSink(const std::string& name, const std::string& data) override {}

private:
    // Empty until the first check. Being static, it outlives an instance, so a new one still
    // reports the right previous profile.
    static inline constinit std::optional<TavorinSdk::TavorinProfile> mLastSentProfile;
};

} // namespace Tavorin
