/*
 * Declares leaderboard answers in two layers and the calls that fetch them. The structs in the
 * serializable namespace take what crosses from the SDK, with optional parts, and their namesakes
 * outside it are built from them through constructors, so callers work with plain fields. Fetches
 * return futures of a status with an optional payload. A page also carries cursors, and passing
 * one of them back with a direction fetches the neighbouring page.
 */
#pragma once

#include "platform/tavorin/sdk/player_identity.h"

namespace Tavorin {

// An enumerator without a value counts on from the one before: `ErrorPlatformNotInitialized` is
// 1004 and `ErrorTimedOut` is 1011. Inserting one into such a run would shift those behind it up
// to the next written value.
enum class LeaderboardStatus : int32_t {
    Ok = 0,
    ErrorUnknown = 1000,
    ErrorUnknownLeaderboard = 1001,
    ErrorNetwork = 1003,
    ErrorPlatformNotInitialized,
    ErrorUserProfileNotSelected,
    ErrorInterruptedByProfileSwitch,
    ErrorIO = 1008,
    ErrorInternal,
    ErrorValidation,
    ErrorTimedOut,
    ErrorEntryNotFound = 2000,
};

enum class FetchDirection : int32_t { Before, After };

/// Answers as they cross from the SDK, where any part may be missing.
namespace SerializableLeaderboardsModels {

struct LeaderboardPlayerIdentity {
    std::string playerId;
    std::string handle;
};

struct LeaderboardEntry {
    int32_t position = 0;
    int32_t rank = 0;
    int64_t score = 0;
    std::optional<LeaderboardPlayerIdentity> playerIdentity;
};

struct LeaderboardEntryPage {
    std::optional<std::string> startCursor;
    std::optional<std::string> endCursor;
    bool hasMoreBeforeStart = false;
    bool hasMoreAfterEnd = false;
    // Absent and empty differ: an empty vector is a page without entries, an absent one is a part
    // that did not arrive.
    std::optional<std::vector<LeaderboardEntry>> leaderboardEntries;
};

struct LeaderboardEntriesResult {
    // Value-initialized to 0, which is `Ok`, so a result that nobody fills in reads as a success
    // without a page.
    LeaderboardStatus status{};
    std::optional<LeaderboardEntryPage> page;
};

struct LeaderboardEntryResult {
    LeaderboardStatus status{};
    std::optional<LeaderboardEntry> entry;
};

struct LeaderboardInfo {
    int32_t count = 0;
    std::optional<std::string> name;
};

struct LeaderboardInfoResult {
    LeaderboardStatus status{};
    std::optional<LeaderboardInfo> leaderboardInfo;
};

struct PageInfo {
    bool hasNextPage = false;
    bool hasPrevPage = false;
    std::string startCursor;
    std::string endCursor;
};

} // namespace SerializableLeaderboardsModels

struct LeaderboardEntry {
    explicit LeaderboardEntry(const SerializableLeaderboardsModels::LeaderboardEntry& entry);

    // These numbers have no defaults here, so the constructor has to set them; one it left out
    // would hold an indeterminate value.
    int32_t position;
    int32_t rank;
    int64_t score;
    // Not optional, unlike in the SDK's entry, so readers have no absent identity to test for,
    // only an absent handle.
    PlayerIdentity playerIdentity;
};

struct LeaderboardEntryPage {
    explicit LeaderboardEntryPage(const SerializableLeaderboardsModels::LeaderboardEntryPage& page);

    std::string startCursor;
    std::string endCursor;
    bool hasMoreBeforeStart;
    bool hasMoreAfterEnd;
    std::vector<LeaderboardEntry> leaderboardEntries;
};

struct LeaderboardInfo {
    explicit LeaderboardInfo(const SerializableLeaderboardsModels::LeaderboardInfo& info);

    int32_t count;
    std::string name;
};

// An incomplete answer leaves a result's page, entry or info absent even when the status is `Ok`.

struct LeaderboardEntriesResult {
    // Takes status and page separately, while the entry and info results are each built from one
    // whole SDK result.
    LeaderboardEntriesResult(LeaderboardStatus answered,
                             const std::optional<SerializableLeaderboardsModels::LeaderboardEntryPage>& answeredPage);

    LeaderboardStatus status;
    std::optional<LeaderboardEntryPage> page;
};

struct LeaderboardEntryResult {
    explicit LeaderboardEntryResult(const SerializableLeaderboardsModels::LeaderboardEntryResult& result);

    LeaderboardStatus status;
    std::optional<LeaderboardEntry> entry;
};

struct LeaderboardInfoResult {
    explicit LeaderboardInfoResult(const SerializableLeaderboardsModels::LeaderboardInfoResult& result);

    LeaderboardStatus status;
    std::optional<LeaderboardInfo> leaderboardInfo;
};

/// The service's leaderboards, by name. Futures complete on the SDK's threads.
namespace Leaderboards {

// Needs no cursor, so paging can start here and go on with `GetMoreEntries`.
engine::Future<LeaderboardEntriesResult> GetTopEntries(const std::string& leaderboardName, int32_t maxEntries);
/// The page before or after a cursor of an earlier page.
engine::Future<LeaderboardEntriesResult> GetMoreEntries(const std::string& leaderboardName, int32_t maxEntries,
                                                        const std::string& cursor, FetchDirection direction);
engine::Future<LeaderboardEntriesResult> GetEntriesAroundCurrentPlayer(const std::string& leaderboardName,
                                                                       int32_t maxEntries);
engine::Future<LeaderboardEntryResult> GetCurrentPlayerEntry(const std::string& leaderboardName);
engine::Future<LeaderboardInfoResult> GetLeaderboardInfo(const std::string& leaderboardName);

} // namespace Leaderboards

} // namespace Tavorin
