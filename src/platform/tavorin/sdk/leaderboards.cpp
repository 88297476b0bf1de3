/*
 * Turns the serialisable leaderboard records into the public types and forwards leaderboard
 * requests to the SDK. The records may lack parts, so the result constructors check them first: an
 * incomplete answer keeps its status but loses its page, entry or info. Callers therefore have to
 * test the optional part even when the status is `Ok`. The request methods hold no state and fetch
 * the leaderboards object for each call.
 */
#include "platform/tavorin/sdk/leaderboards.h"

#include "engine/reflect/register.h"
#include "platform/tavorin/sdk/sdk_provider.h"

QUOR_ENUM(Tavorin::LeaderboardStatus, Ok, ErrorUnknown, ErrorUnknownLeaderboard, ErrorNetwork,
          ErrorPlatformNotInitialized, ErrorUserProfileNotSelected, ErrorInterruptedByProfileSwitch, ErrorIO,
          ErrorInternal, ErrorValidation, ErrorTimedOut, ErrorEntryNotFound);
QUOR_ENUM(Tavorin::FetchDirection, Before, After);

namespace Models = Tavorin::SerializableLeaderboardsModels;

// Registration covers the serialisable records, not the public types of similar names that the
// constructors below build from them.
QUOR_REGISTER(Models::LeaderboardPlayerIdentity) {
    QUOR_FIELDS(playerId, handle);
}
QUOR_REGISTER(Models::LeaderboardEntry) {
    QUOR_FIELDS(position, rank, score, playerIdentity);
}
QUOR_REGISTER(Models::LeaderboardEntryPage) {
    QUOR_FIELDS(startCursor, endCursor, hasMoreBeforeStart, hasMoreAfterEnd, leaderboardEntries);
}
QUOR_REGISTER(Models::LeaderboardEntriesResult) {
    QUOR_FIELDS(status, page);
}
QUOR_REGISTER(Models::LeaderboardEntryResult) {
    QUOR_FIELDS(status, entry);
}
QUOR_REGISTER(Models::LeaderboardInfo) {
    QUOR_FIELDS(count, name);
}
QUOR_REGISTER(Models::LeaderboardInfoResult) {
    QUOR_FIELDS(status, leaderboardInfo);
}
QUOR_REGISTER(Models::PageInfo) {
    QUOR_FIELDS(hasNextPage, hasPrevPage, startCursor, endCursor);
}

namespace Tavorin {

using engine::Future;

LeaderboardEntry::LeaderboardEntry(const Models::LeaderboardEntry& entry)
    : position(entry.position), rank(entry.rank), score(entry.score) {
    // Position, rank and score are already set at this point; without an identity only the player
    // stays at its default.
    if (!entry.playerIdentity) return;
    playerIdentity.playerId = entry.playerIdentity->playerId;
    // The record marks a missing handle by an empty string, so the public handle is left untouched
    // in that case.
    if (!entry.playerIdentity->handle.empty()) playerIdentity.handle = entry.playerIdentity->handle;
}

// Missing cursors become empty strings and a missing list gives no entries, so this constructor
// accepts a partial page. The order of the entries is kept.
LeaderboardEntryPage::LeaderboardEntryPage(const Models::LeaderboardEntryPage& page)
    : startCursor(page.startCursor.value_or("")),
      endCursor(page.endCursor.value_or("")),
      hasMoreBeforeStart(page.hasMoreBeforeStart),
      hasMoreAfterEnd(page.hasMoreAfterEnd) {
    if (!page.leaderboardEntries) return;
    for (const Models::LeaderboardEntry& entry : *page.leaderboardEntries) leaderboardEntries.emplace_back(entry);
}

LeaderboardInfo::LeaderboardInfo(const Models::LeaderboardInfo& info)
    : count(info.count), name(info.name.value_or("")) {}

LeaderboardEntriesResult::LeaderboardEntriesResult(LeaderboardStatus answered,
                                                   const std::optional<Models::LeaderboardEntryPage>& answeredPage)
    : status(answered) {
    // A page needs both cursors and the list. With `Ok` and no end cursor, the result is `Ok`
    // without a page, whereas an empty list with both cursors gives a page of no entries.
    if (answeredPage && answeredPage->startCursor && answeredPage->endCursor && answeredPage->leaderboardEntries) {
        page.emplace(*answeredPage);
    }
}

LeaderboardEntryResult::LeaderboardEntryResult(const Models::LeaderboardEntryResult& result) : status(result.status) {
    // A single entry without an identity is dropped. This is stricter than in a page, where such
    // an entry stays with a default player.
    if (result.entry && result.entry->playerIdentity) entry.emplace(*result.entry);
}

LeaderboardInfoResult::LeaderboardInfoResult(const Models::LeaderboardInfoResult& result) : status(result.status) {
    // The name decides: a record with a count of 250 but no name gives no info.
    if (result.leaderboardInfo && result.leaderboardInfo->name) leaderboardInfo.emplace(*result.leaderboardInfo);
}

Future<LeaderboardEntriesResult> Leaderboards::GetTopEntries(const std::string& leaderboardName, int32_t maxEntries) {
    return SdkHolder::qxsdk().GetLeaderboards()->GetTopEntries(leaderboardName, maxEntries);
}

// Cursor and direction are passed on as they are, so an empty cursor is not stopped here.
Future<LeaderboardEntriesResult> Leaderboards::GetMoreEntries(const std::string& leaderboardName, int32_t maxEntries,
                                                              const std::string& cursor, FetchDirection direction) {
    return SdkHolder::qxsdk().GetLeaderboards()->GetMoreEntries(leaderboardName, maxEntries, cursor, direction);
}

Future<LeaderboardEntriesResult> Leaderboards::GetEntriesAroundCurrentPlayer(const std::string& leaderboardName,
                                                                             int32_t maxEntries) {
    return SdkHolder::qxsdk().GetLeaderboards()->GetEntriesAroundCurrentPlayer(leaderboardName, maxEntries);
}

// The future yields one entry and not a page; look at `entry` before using it, since the status
// alone does not promise one.
Future<LeaderboardEntryResult> Leaderboards::GetCurrentPlayerEntry(const std::string& leaderboardName) {
    return SdkHolder::qxsdk().GetLeaderboards()->GetCurrentPlayerEntry(leaderboardName);
}

Future<LeaderboardInfoResult> Leaderboards::GetLeaderboardInfo(const std::string& leaderboardName) {
    return SdkHolder::qxsdk().GetLeaderboards()->GetLeaderboardInfo(leaderboardName);
}

} // namespace Tavorin
