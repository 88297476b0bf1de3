/*
 * Declares the Android side of the SDK's leaderboard and stat interfaces. Both classes hold just
 * the Java plug-in object given to them at construction and keep no record of running requests, so
 * a request lives in its callback and future alone.
 */
#pragma once

#include "engine/device/java_bridge.h"
#include "platform/tavorin/sdk/sdk_api.h"

namespace Tavorin {

/// The leaderboard requests of the Java plug-in.
class TavorinAndroidLeaderboard final : public SdkApi::Leaderboards {
public:
    // `sdk` has to be the plug-in object that offers the leaderboard methods, as they are looked
    // up on it by name.
    explicit TavorinAndroidLeaderboard(engine::JavaObject sdk) : qxgSdk(std::move(sdk)) {}

    Future<LeaderboardEntriesResult> GetTopEntries(const std::string& leaderboardName, int32_t maxEntries) override;
    Future<LeaderboardEntriesResult> GetMoreEntries(const std::string& leaderboardName, int32_t maxEntries,
                                                    const std::string& cursor, FetchDirection direction) override;
    Future<LeaderboardEntriesResult> GetEntriesAroundCurrentPlayer(const std::string& leaderboardName,
                                                                   int32_t maxEntries) override;
    Future<LeaderboardEntryResult> GetCurrentPlayerEntry(const std::string& leaderboardName) override;
    Future<LeaderboardInfoResult> GetLeaderboardInfo(const std::string& leaderboardName) override;

private:
    // Fixed for the life of this object; each request is a call on it.
    const engine::JavaObject qxgSdk;
};

/// The stat requests of the Java plug-in.
class TavorinAndroidStats final : public SdkApi::Stats {
public:
    // `sdk` has to offer the stat methods in the same way.
    explicit TavorinAndroidStats(engine::JavaObject sdk) : qxgSdk(std::move(sdk)) {}

    Future<SubmitStatResult> SubmitStatNow(const StatItem& statItem) override;
    // The one request here without a future.
    void SubmitStat(const StatItem& statItem) override;
    Future<AggregatedStatResult> GetAggregatedStat(const std::string& statName) override;

private:
    const engine::JavaObject qxgSdk;
};

} // namespace Tavorin
