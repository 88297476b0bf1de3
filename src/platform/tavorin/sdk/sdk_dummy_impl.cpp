/*
 * Stands in for the SDK inside the editor. Most calls only write a log line, so the game can run
 * through them without a service. Signing in is played out for real: the profile set by the
 * tooling is packed into the same JSON event that a device would deliver and put in the shared
 * event queue. Cloud save and player look-ups complete their futures on a worker with fixed
 * results, whereas leaderboard and stat calls throw at once.
 */
#include "platform/tavorin/sdk/sdk_dummy_impl.h"

#include "engine/base/json.h"
#include "engine/base/worker_queue.h"
#include "engine/reflect/enum.h"
#include "engine/reflect/serializer.h"
#include "engine/storage/settings.h"
#include "platform/tavorin/sdk/qx_log.h"
#include "platform/tavorin/sdk/sdk_events.h"

namespace Tavorin {

namespace {

// Completes the future from a worker, so callers meet an answer that arrives on another thread, as
// they must expect from the SDK itself.
template <class T>
Future<T> AnswerOnWorker(T result) {
    const engine::Promise<T> promise;
    // Promise and result are captured by copy because this function may return before the worker
    // runs, and references to its locals would then dangle.
    engine::WorkerQueue::Post([promise, result] { promise.CompleteWith([&] { return result; }); });
    return promise.GetFuture();
}

// Throws in the call itself, so the caller gets no future to inspect. `[[noreturn]]` tells the
// compiler that overrides with a return type may end here without a return statement.
[[noreturn]] void ThrowNotImplemented() {
    throw NotImplementedException("The editor has no leaderboards or stats");
}

// The overrides are private and so reachable only through the base interface, which is the type
// `GetLeaderboards` returns.
class DummyLeaderboards final : public SdkApi::Leaderboards {
    Future<LeaderboardEntriesResult> GetTopEntries(const std::string&, int32_t) override { ThrowNotImplemented(); }
    Future<LeaderboardEntriesResult> GetMoreEntries(const std::string&, int32_t, const std::string&,
                                                    FetchDirection) override {
        ThrowNotImplemented();
    }
    Future<LeaderboardEntriesResult> GetEntriesAroundCurrentPlayer(const std::string&, int32_t) override {
        ThrowNotImplemented();
    }
    Future<LeaderboardEntryResult> GetCurrentPlayerEntry(const std::string&) override { ThrowNotImplemented(); }
    Future<LeaderboardInfoResult> GetLeaderboardInfo(const std::string&) override { ThrowNotImplemented(); }
};

class DummyTavorinStats final : public SdkApi::Stats {
    Future<SubmitStatResult> SubmitStatNow(const StatItem&) override { ThrowNotImplemented(); }
    void SubmitStat(const StatItem&) override { ThrowNotImplemented(); }
    Future<AggregatedStatResult> GetAggregatedStat(const std::string&) override { ThrowNotImplemented(); }
};

} // namespace

// Reports the change since the last check. With A set, the first call sends A as current and
// nobody as previous, which counts as a login. Switching to B then sends B and A, which is neither
// login nor logout. Clearing the profile sends nobody and B, a logout.
void TavorinSdkDummyImpl::CheckUserAuth() {
    QxLog::Log("TavorinSdkDummyImpl StartTavorinSdk");
    const TavorinSdk::TavorinProfile nobody;
    // An absent profile travels as a default-constructed one; on delivery `FixEmptyObjects` turns
    // a profile with an empty id back into an absent one.
    const TavorinSdk::TavorinSdkState state{.currentProfile = EditorCurrentProfile.value_or(nobody),
                                            .previousProfile = mLastSentProfile.value_or(nobody)};
    // The state is dumped to text before it goes into the event, because the queue reads
    // `eventMsg` as a string and parses that string again on delivery.
    const auto event =
        engine::Json::Object({{"eventId", Event::ON_USER_STATE_CHANGE}, {"eventMsg", engine::ToJson(state).Dump()}});
    // Has to follow the building of `state`, or the event would name the new profile as the
    // previous one too.
    mLastSentProfile = EditorCurrentProfile;
    TavorinEventSenderImpl::AddTavorinEvent(event.Dump());
}

void TavorinSdkDummyImpl::ShowTavorinMenu(int32_t) {
    QxLog::Log("TavorinSdkDummyImpl ShowTavorinMenu.");
}

void TavorinSdkDummyImpl::HideTavorinMenu() {
    QxLog::Log("TavorinSdkDummyImpl HideTavorinMenu.");
}

void TavorinSdkDummyImpl::ShowTavorinAccessButton() {
    QxLog::Log("TavorinSdkDummyImpl ShowTavorinAccessButton.");
}

void TavorinSdkDummyImpl::HideTavorinAccessButton() {
    QxLog::Log("TavorinSdkDummyImpl HideTavorinAccessButton.");
}

void TavorinSdkDummyImpl::SetLocale(const TavorinSdk::Locale&) {
    QxLog::Log("TavorinSdkDummyImpl SetLocale.");
}

void TavorinSdkDummyImpl::SetupCrashReporting() {
    QxLog::Log("SetupCrashReporting");
}

SdkApi::CrashReportConfig TavorinSdkDummyImpl::GetCrashReportConfig() {
    // The key falls back to an empty string when the setting is missing, and `abList` stays empty.
    return {.projectId = engine::Settings::GetString("crashProjectKey", ""), .guid = "guid1"};
}

void TavorinSdkDummyImpl::LogHandledException(const std::exception&) {
    QxLog::Log("TavorinSdkDummyImpl LogHandledException");
}

void TavorinSdkDummyImpl::LeaveBreadcrumb(const std::string&) {
    QxLog::Log("TavorinSdkDummyImpl LeaveBreadcrumb.");
}

void TavorinSdkDummyImpl::UpdateCrashReportConfig() {
    QxLog::Log("UpdateCrashReportConfig");
}

void TavorinSdkDummyImpl::OnPushToken(const std::string&) {
    // Records only that a token came, not its value.
    QxLog::Log("TavorinSdkDummyImpl OnPushToken: a push token arrived");
}

void TavorinSdkDummyImpl::OnMessagingEvent(MessagingEventType eventType, const std::string&) {
    QxLog::Log("OnMessagingEvent: ", EnumName(eventType));
}

void TavorinSdkDummyImpl::OnDeeplinkReceived(const std::string& deepLinkURL, bool) {
    QxLog::Log("OnDeeplinkReceived: ", deepLinkURL);
}

void TavorinSdkDummyImpl::SendCLEvent(const std::string& clTypeName, const std::string& eventDataJson) {
    QxLog::Log("TavorinSdkDummyImpl SendCLEvent: ", clTypeName, " ", eventDataJson);
}

std::string TavorinSdkDummyImpl::GetNativeSdkVersion() {
    return "unversioned";
}

std::shared_ptr<SdkApi::Leaderboards> TavorinSdkDummyImpl::GetLeaderboards() {
    // Getting the object succeeds; the exception comes with the first call made on it.
    return std::make_shared<DummyLeaderboards>();
}

std::shared_ptr<SdkApi::Stats> TavorinSdkDummyImpl::GetStats() {
    return std::make_shared<DummyTavorinStats>();
}

auto TavorinSdkDummyImpl::GetSlotIds() -> Future<CloudSave::GetSlotIdsResult> {
    QxLog::Log("GetSlotIds: ");
    return AnswerOnWorker(CloudSave::GetSlotIdsResult{});
}

// Logs the id and stores nothing, so a later `ReadSlot` of the same slot gives its fixed answer
// and not this data.
auto TavorinSdkDummyImpl::SaveSlot(const std::string& slotId, const CloudSave::SlotInfo&)
    -> Future<CloudSave::SaveSlotResult> {
    QxLog::Log("SaveSlot: ", slotId);
    return AnswerOnWorker(CloudSave::SaveSlotResult{});
}

auto TavorinSdkDummyImpl::ReadSlot(const std::string& slotId) -> Future<CloudSave::ReadSlotResult> {
    QxLog::Log("ReadSlot: ", slotId);
    return AnswerOnWorker(CloudSave::ReadSlotResult{});
}

auto TavorinSdkDummyImpl::DeleteSlot(const std::string& slotId) -> Future<CloudSave::DeleteSlotResult> {
    QxLog::Log("DeleteSlot: ", slotId);
    return AnswerOnWorker(CloudSave::DeleteSlotResult{});
}

auto TavorinSdkDummyImpl::ResolveConflict(const std::string& slotId, CloudSave::CloudSaveResolution)
    -> Future<CloudSave::ResolveConflictResult> {
    QxLog::Log("ResolveConflict: ", slotId);
    return AnswerOnWorker(CloudSave::ResolveConflictResult{});
}

// Empty even while `EditorCurrentProfile` is set; that profile is announced through the user state
// event instead.
std::optional<PlayerIdentity> TavorinSdkDummyImpl::GetCurrentPlayer() {
    QxLog::Log("GetCurrentPlayer");
    return std::nullopt;
}

Future<GetPlayerIdentitiesResult> TavorinSdkDummyImpl::GetPlayerIdentities(const std::vector<std::string>&) {
    QxLog::Log("GetPlayerIdentities");
    // The status has to be written out, because a value-initialized one is 0, `Ok`, and would
    // claim a success without identities.
    return AnswerOnWorker(GetPlayerIdentitiesResult{.status = RequestStatus::ErrorUnknown});
}

} // namespace Tavorin
