/*
 * Turns the SDK's leaderboard and stat calls into calls on the Java plug-in. Each method logs its
 * arguments and then names the Java method as text, so a wrong name or argument order shows up at
 * run time and not when compiling. `Request` appends a callback of the given type, whose converter
 * decodes the answer and completes the returned future. `SubmitStat` is the exception: it goes to
 * the plug-in directly and has no answer.
 */
#include "platform/tavorin/android/android_features.h"

#include "platform/tavorin/android/java_callbacks.h"
#include "platform/tavorin/sdk/qx_log.h"

namespace Tavorin {

Future<LeaderboardEntriesResult> TavorinAndroidLeaderboard::GetTopEntries(const std::string& leaderboardName,
                                                                          int32_t maxEntries) {
    QxLog::Log("GetTopEntries(string, int)", " leaderboardName ", leaderboardName, " maxEntries ", maxEntries);
    // The callback type decides how the answer is decoded, so it has to fit both the Java method
    // and the future's result type.
    return Request<TavorinAndroidLeaderboardEntriesCallback>(qxgSdk, "getTopEntries", leaderboardName, maxEntries);
}

// Continues from a `cursor`, such as the start or end cursor of an earlier page. `direction`
// crosses to Java as a plain number, so the values of `FetchDirection` have to agree with the
// plug-in's.
Future<LeaderboardEntriesResult> TavorinAndroidLeaderboard::GetMoreEntries(const std::string& leaderboardName,
                                                                           int32_t maxEntries,
                                                                           const std::string& cursor,
                                                                           FetchDirection direction) {
    QxLog::Log("GetMoreEntries(string, int, string, FetchDirection)", " leaderboardName ", leaderboardName,
               " maxEntries ", maxEntries, " cursor ", cursor);
    // The plug-in takes the cursor before the count.
    return Request<TavorinAndroidLeaderboardEntriesCallback>(qxgSdk, "getMoreEntries", leaderboardName, cursor,
                                                             maxEntries, static_cast<int32_t>(direction));
}

// Answers with the same kind of page as `GetTopEntries`, and so shares its callback.
Future<LeaderboardEntriesResult> TavorinAndroidLeaderboard::GetEntriesAroundCurrentPlayer(
    const std::string& leaderboardName, int32_t maxEntries) {
    QxLog::Log("GetEntriesAroundCurrentPlayer(string, int)", " leaderboardName ", leaderboardName, " maxEntries ",
               maxEntries);
    return Request<TavorinAndroidLeaderboardEntriesCallback>(qxgSdk, "getEntriesAroundCurrentPlayer", leaderboardName,
                                                             maxEntries);
}

// The result holds an entry only when the status is `Ok`.
Future<LeaderboardEntryResult> TavorinAndroidLeaderboard::GetCurrentPlayerEntry(const std::string& leaderboardName) {
    QxLog::Log("GetCurrentPlayerEntry(string)", " leaderboardName ", leaderboardName);
    return Request<TavorinAndroidLeaderboardEntryCallback>(qxgSdk, "getCurrentPlayerEntry", leaderboardName);
}

Future<LeaderboardInfoResult> TavorinAndroidLeaderboard::GetLeaderboardInfo(const std::string& leaderboardName) {
    QxLog::Log("GetLeaderboardInfo(string)", " leaderboardName ", leaderboardName);
    return Request<TavorinAndroidLeaderboardInfoCallback>(qxgSdk, "getLeaderboardInfo", leaderboardName);
}

// The item is taken apart, since the plug-in expects name and value as separate arguments. The
// future tells the outcome.
auto TavorinAndroidStats::SubmitStatNow(const StatItem& statItem) -> Future<SubmitStatResult> {
    QxLog::Log("TavorinAndroidStats SubmitStatNow: ", statItem.value);
    return Request<TavorinAndroidSubmitStatCallback>(qxgSdk, "submitStatNow", statItem.name, statItem.value);
}

// Passes no callback, so the caller does not learn whether the stat was accepted; `SubmitStatNow`
// is the one that reports it.
void TavorinAndroidStats::SubmitStat(const StatItem& statItem) {
    QxLog::Log("TavorinAndroidStats SubmitStat: ");
    qxgSdk.Call("submitStat", statItem.name, statItem.value);
}

// The stat in the result is filled only when the status is `Ok`.
auto TavorinAndroidStats::GetAggregatedStat(const std::string& statName) -> Future<AggregatedStatResult> {
    QxLog::Log("TavorinAndroidStats GetAggregatedStat  statName: ", statName);
    return Request<TavorinAndroidGetAggregatedStatCallback>(qxgSdk, "getAggregatedStat", statName);
}

} // namespace Tavorin
