/*
 * Sets the contract between the game and whichever SDK implementation runs beneath it. Calls with
 * an answer to wait for return futures, while commands return nothing, and what follows from them
 * can come back later as an event. Leaderboards and stats sit behind interfaces of their own,
 * which are fetched from the main one and shared by pointer. The crash reporting calls work on one
 * configuration: setup comes first, and updates follow when a profile signs in or out.
 */
#pragma once

#include "engine/base/exception.h"
#include "platform/tavorin/sdk/cloud_save.h"
#include "platform/tavorin/sdk/leaderboards.h"
#include "platform/tavorin/sdk/stats.h"
#include "platform/tavorin/sdk/tavorin_sdk.h"

#include <memory>

namespace Tavorin {

using engine::Future;

namespace TavorinMessaging {
// The fixed underlying type makes this a complete type, so the interface can pass it by value
// without knowing its enumerators.
enum class MessagingEventType : int32_t;
}

/// An event or a call that this layer has no code for.
class NotImplementedException : public engine::NotSupportedException {
public:
    using NotSupportedException::NotSupportedException;
};

/// What an implementation of the SDK offers. It is no `Object`, because the SDK's threads may reach it.
class SdkApi {
public:
    struct CrashReportConfig {
        struct AbInfo {
            std::string testId;
            std::string cellId;
        };

        /// A key, and so never logged.
        std::string projectId;
        // Unlike the key, this is logged, and device implementations attach it to crash reports.
        std::string guid;
        std::vector<AbInfo> abList;
    };

    // Mirrors the free functions of the `Leaderboards` namespace, with the same results.
    class Leaderboards {
    public:
        virtual ~Leaderboards() = default;

        virtual Future<LeaderboardEntriesResult> GetTopEntries(const std::string& leaderboardName, int32_t count) = 0;
        virtual Future<LeaderboardEntriesResult> GetMoreEntries(const std::string& leaderboardName, int32_t maxEntries,
                                                                const std::string& cursor,
                                                                FetchDirection direction) = 0;
        virtual Future<LeaderboardEntriesResult> GetEntriesAroundCurrentPlayer(const std::string& leaderboardName,
                                                                               int32_t maxEntries) = 0;
        virtual Future<LeaderboardEntryResult> GetCurrentPlayerEntry(const std::string& leaderboardName) = 0;
        virtual Future<LeaderboardInfoResult> GetLeaderboardInfo(const std::string& leaderboardName) = 0;
    };

    class Stats {
    public:
        using StatItem = Tavorin::Stats::StatItem;
        using SubmitStatResult = Tavorin::Stats::SubmitStatResult;
        using AggregatedStatResult = Tavorin::Stats::AggregatedStatResult;

        virtual ~Stats() = default;

        virtual Future<SubmitStatResult> SubmitStatNow(const StatItem& statItem) = 0;
        // Gives the caller no result, so code that has to know how a submission went needs
        // `SubmitStatNow`.
        virtual void SubmitStat(const StatItem& statItem) = 0;
        virtual Future<AggregatedStatResult> GetAggregatedStat(const std::string& statName) = 0;
    };

    using CloudSave = TavorinCloudSave;
    using MessagingEventType = TavorinMessaging::MessagingEventType;

    // Has to be virtual because a new implementation is held as `std::unique_ptr<SdkApi>`, which
    // would delete it through this base if setup failed early.
    virtual ~SdkApi() = default;

    // Returns nothing; the editor's implementation answers by queueing a user state event, which
    // the receiver hears on a later dispatch.
    virtual void CheckUserAuth() = 0;
    virtual void ShowTavorinMenu(int32_t location) = 0;
    virtual void HideTavorinMenu() = 0;
    virtual void ShowTavorinAccessButton() = 0;
    virtual void HideTavorinAccessButton() = 0;
    virtual void SetLocale(const TavorinSdk::Locale& locale) = 0;

    /// Starts crash reporting; called once, right after creation.
    virtual void SetupCrashReporting() = 0;
    // Asks for the current values. `TavorinSdkImpl` keeps a copy of them, which stays as it is
    // until `UpdateCrashReportConfig` asks again.
    virtual CrashReportConfig GetCrashReportConfig() = 0;
    virtual void LogHandledException(const std::exception& exception) = 0;
    virtual void LeaveBreadcrumb(const std::string& message) = 0;
    // Called again whenever the user state goes from no profile to one or back, because the
    // configuration may differ between users.
    virtual void UpdateCrashReportConfig() = 0;

    virtual void OnPushToken(const std::string& pushDeviceToken) = 0;
    virtual void OnMessagingEvent(MessagingEventType eventType, const std::string& jsonString) = 0;
    virtual void OnDeeplinkReceived(const std::string& deepLinkURL, bool processedByGame) = 0;
    virtual void SendCLEvent(const std::string& clTypeName, const std::string& eventDataJson) = 0;
    virtual std::string GetNativeSdkVersion() = 0;

    // May hand out a new object on each call, as the editor's implementation does, so callers
    // should not rely on pointer identity.
    virtual std::shared_ptr<Leaderboards> GetLeaderboards() = 0;
    virtual std::shared_ptr<Stats> GetStats() = 0;

    virtual Future<CloudSave::GetSlotIdsResult> GetSlotIds() = 0;
    virtual Future<CloudSave::SaveSlotResult> SaveSlot(const std::string& slotId,
                                                       const CloudSave::SlotInfo& slotInfo) = 0;
    virtual Future<CloudSave::ReadSlotResult> ReadSlot(const std::string& slotId) = 0;
    virtual Future<CloudSave::DeleteSlotResult> DeleteSlot(const std::string& slotId) = 0;
    virtual Future<CloudSave::ResolveConflictResult> ResolveConflict(const std::string& slotId,
                                                                     CloudSave::CloudSaveResolution resolution) = 0;

    // Answers at once, unlike the look-up by ids, and is empty when there is no player to name.
    virtual std::optional<PlayerIdentity> GetCurrentPlayer() = 0;
    virtual Future<GetPlayerIdentitiesResult> GetPlayerIdentities(const std::vector<std::string>& playerIds) = 0;

    virtual OrderedMap<std::string, std::string> GetTestParams() = 0;
    virtual void PublishToEventSink(const std::string& name, const std::string& data) = 0;
};

} // namespace Tavorin
