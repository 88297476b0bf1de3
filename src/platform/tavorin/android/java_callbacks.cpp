/*
 * Ties each callback class to the Java interface and method it answers for, and to the code that
 * decodes the answer. An answer arrives as a list of Java arguments, goes through a converter and
 * becomes the result that completes the request's future. Cloud-save answers are decoded to a
 * `CloudSaveAnswer` first, from which each kind of request picks its own fields. Plug-in events
 * take a separate path: they are queued for the event sender.
 */
#include "platform/tavorin/android/java_callbacks.h"

#include "platform/tavorin/sdk/qx_log.h"
#include "platform/tavorin/sdk/sdk_events.h"

namespace Tavorin {

using engine::JavaArguments;
namespace Converter = TavorinJavaConverter;

namespace {
// Both stat requests are answered through this interface and its `onResult`; only the converter
// differs.
constexpr char StatsCallback[] = "com.tavorin.korbel.api.stats.StatsCallback";
}

TavorinAndroidCallback::TavorinAndroidCallback() : JavaInstance("com.tavorin.korbel.api.TavorinPluginCallback") {
    DefineVoid("onQxEvent", [](const JavaArguments& call) { onQxEvent(call.at(0).As<std::string>()); });
}

void TavorinAndroidCallback::onQxEvent(const std::string& eventMessage) {
    // Just the logged text is masked: the queue gets the message as it came.
    QxLog::Log("TavorinAndroidCallback onQxEvent ", QxLog::MaskAccessTokens(eventMessage));
    TavorinEventSenderImpl::AddTavorinEvent(eventMessage);
}

auto TavorinAndroidSaveSlotCallback::OnDecodedResult(const CloudSaveAnswer& answer) const -> Result {
    // `Conflict` is empty unless the status is `SlotConflict`, so other failures carry a status
    // and description alone.
    return {answer.Status, answer.ErrorDescription, answer.Conflict()};
}

auto TavorinAndroidReadSlotCallback::OnDecodedResult(const CloudSaveAnswer& answer) const -> Result {
    const auto conflict = answer.Conflict();
    // In a conflict neither side is presented as the slot's content: the slot stays empty, and
    // both sides are in `conflict` for the caller to choose from.
    return {answer.Status, answer.ErrorDescription, conflict ? TavorinCloudSave::SlotInfo() : answer.Remote, conflict};
}

auto TavorinAndroidDeleteSlotCallback::OnDecodedResult(const CloudSaveAnswer& answer) const -> Result {
    return {answer.Status, answer.ErrorDescription, answer.Conflict()};
}

auto TavorinAndroidResolveConflictCallback::OnDecodedResult(const CloudSaveAnswer& answer) const -> Result {
    // No conflict is passed on here, even if the status says `SlotConflict`; the caller sees it in
    // the status alone.
    return {answer.Status, answer.ErrorDescription};
}

TavorinAndroidGetSlotIdsCallback::TavorinAndroidGetSlotIdsCallback()
    : ResultCallback(
          "com.tavorin.korbel.api.cloudsave.GetSlotIdsCallback", "onResult", [](const JavaArguments& answer) {
              // This answer comes as two arguments, the status and the list, and so needs a
              // decoder of its own.
              return Converter::ToGetSlotIdsResult(answer.at(0).As<int32_t>(), answer.at(1).As<JavaObject>());
          }) {}

TavorinAndroidLeaderboardEntriesCallback::TavorinAndroidLeaderboardEntriesCallback()
    : ResultCallback("com.tavorin.korbel.api.leaderboards.LeaderboardEntriesCallback", "onResult",
                     Converter::ToLeaderboardEntriesResult) {}

TavorinAndroidLeaderboardEntryCallback::TavorinAndroidLeaderboardEntryCallback()
    : ResultCallback("com.tavorin.korbel.api.leaderboards.LeaderboardEntryCallback", "onResult",
                     Converter::ToLeaderboardEntryResult) {}

TavorinAndroidLeaderboardInfoCallback::TavorinAndroidLeaderboardInfoCallback()
    : ResultCallback("com.tavorin.korbel.api.leaderboards.LeaderboardInfoCallback", "onResult",
                     Converter::ToLeaderboardInfoResult) {}

TavorinAndroidSubmitStatCallback::TavorinAndroidSubmitStatCallback()
    : ResultCallback(StatsCallback, "onResult", Converter::ToSubmitStatResult) {}

TavorinAndroidGetAggregatedStatCallback::TavorinAndroidGetAggregatedStatCallback()
    : ResultCallback(StatsCallback, "onResult", Converter::ToAggregatedStatResult) {}

// The Java method is `onGetPlayerIdentities` here, where the other requests are answered by
// `onResult`.
TavorinAndroidGetPlayerIdentitiesCallback::TavorinAndroidGetPlayerIdentitiesCallback()
    : ResultCallback("com.tavorin.korbel.api.player.GetPlayerIdentitiesCallback", "onGetPlayerIdentities",
                     Converter::ToGetPlayerIdentitiesResult) {}

} // namespace Tavorin
