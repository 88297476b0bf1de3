/*
 * Turns the plug-in's Java objects into the SDK's result types, reading fields and methods by
 * name. A null answer becomes a result with `ErrorUnknown`, and most payloads are filled only when
 * the status is `Ok`. Cloud-save answers go through `CloudSaveAnswer::Decode`, which unpacks both
 * sides of the slot from Base64 and leaves it to `Conflict` to say whether they compete. The code
 * keeps no state between calls, and logs what it read along the way.
 */
#include "platform/tavorin/android/java_converter.h"

#include "engine/reflect/enum.h"
#include "engine/storage/crypto.h"
#include "platform/tavorin/sdk/qx_log.h"

namespace Tavorin {

namespace {

namespace Models = SerializableLeaderboardsModels;
using OptionalText = std::optional<std::string>;
using SlotInfo = TavorinCloudSave::SlotInfo;

// The number is cast as it stands, so each status enum has to use the same numbers as the plug-in.
// The enum also needs an `ErrorUnknown`, for a null answer.
template <class Status>
Status StatusOf(const JavaObject& result) {
    return result ? static_cast<Status>(result.Get<int32_t>("status")) : Status::ErrorUnknown;
}

/// A missing list is an empty one.
template <class T>
std::vector<T> ItemsOf(const JavaObject& list) {
    std::vector<T> items;
    const int32_t count = list ? list.Call<int32_t>("size") : 0;
    // Null elements stay in the list, so positions match the Java side; callers that take objects
    // have to check each one.
    for (int32_t i = 0; i < count; ++i) items.push_back(list.Call<T>("get", i));
    return items;
}

/// One side of a cloud-save answer as it arrives.
struct EncodedSlot {
    explicit EncodedSlot(const JavaObject& slot) {
        // A side that is missing leaves both fields empty, and `Decode` then gives a slot without
        // data or timestamp.
        if (!slot) return;
        Timestamp = slot.Get<OptionalText>("serverTimestamp");
        Base64 = slot.Get<OptionalText>("data");
    }

    // Kept apart from reading, so that the Base64 text is still there for the log after decoding.
    SlotInfo Decode() const {
        SlotInfo info(CloudSaveAnswer::Base64DecodeToBytes(Base64));
        info.SetServerSyncTimestamp(Timestamp);
        return info;
    }

    OptionalText Timestamp;
    OptionalText Base64;
};

// The length is that of the whole payload, while the text is cut to `TEST_LOG_PAYLOAD_LEN`
// characters.
std::string Excerpt(std::string_view payload) {
    return Concat("length=", payload.size(), " ", payload.substr(0, CloudSaveAnswer::TEST_LOG_PAYLOAD_LEN));
}

// The length counts characters of the hex text, not bytes: two bytes print as "01-AB", which gives
// length=5. A slot without data gives "null" and length=4.
std::string Describe(const SlotInfo& slot) {
    return Concat("timestamp=", slot.GetServerSyncTimestamp(), " ",
                  Excerpt(CloudSaveAnswer::BytesAsString(slot.GetDataBytes())));
}

// `obj` has to be non-null, which the caller ensures by asking for a page on `Ok` only.
Models::LeaderboardEntryPage ToPage(const JavaObject& obj) {
    std::vector<Models::LeaderboardEntry> entries;
    int index = 0;
    for (const JavaObject& entry : ItemsOf<JavaObject>(obj.Get<JavaObject>("entries"))) {
        QxLog::Log("[", index++, "]");
        // A null entry is dropped, yet has used up its index in the log. The page can therefore
        // hold fewer entries than the numbers suggest.
        if (entry) entries.push_back(TavorinJavaConverter::ToLeaderboardEntry(entry));
    }
    return {.startCursor = obj.Get<OptionalText>("startCursor"),
            .endCursor = obj.Get<OptionalText>("endCursor"),
            .hasMoreBeforeStart = obj.Get<bool>("hasMoreBeforeStart"),
            .hasMoreAfterEnd = obj.Get<bool>("hasMoreAfterEnd"),
            .leaderboardEntries = std::move(entries)};
}

// Keyed by player id, so the order of the Java list is lost.
OrderedMap<std::string, PlayerIdentityResult> ToIdentities(const JavaObject& list) {
    OrderedMap<std::string, PlayerIdentityResult> identities;
    const auto elements = ItemsOf<JavaObject>(list);
    for (size_t i = 0; i < elements.size(); ++i) {
        const JavaObject& element = elements[i];
        if (!element) continue;
        PlayerIdentityResult result{.status = static_cast<PlayerIdentityStatus>(element.Get<int32_t>("status"))};
        const PlayerIdentity player{element.Get<std::string>("playerId"), element.Get<OptionalText>("handle")};
        QxLog::Log("[", i, "] status=", EnumName(result.status), ", playerId=", player.playerId,
                   ", handle=", player.handle);
        // A player who could not be resolved stays in the map with a status but no identity, so
        // callers have to check the status of each one.
        if (result.status == PlayerIdentityStatus::Ok) result.playerIdentity = player;
        // An element without an id has no key and is left out. If an id comes twice, `emplace`
        // keeps the first result.
        if (!player.playerId.empty()) identities.emplace(player.playerId, std::move(result));
    }
    return identities;
}

} // namespace

// For a null answer the status is `ErrorUnknown`, the description is empty and both sides stay at
// their defaults.
CloudSaveAnswer CloudSaveAnswer::Decode(const JavaObject& cloudSaveResultObj) {
    CloudSaveAnswer answer{.Status = StatusOf<TavorinCloudSave::CloudSaveStatus>(cloudSaveResultObj)};
    if (cloudSaveResultObj) {
        const EncodedSlot local(cloudSaveResultObj.Get<JavaObject>("local"));
        const EncodedSlot remote(cloudSaveResultObj.Get<JavaObject>("remote"));
        answer.ErrorDescription = cloudSaveResultObj.Get<std::string>("description");
        // Both sides are decoded whatever the status is; whether they form a conflict is decided
        // later, in `Conflict`.
        answer.Local = local.Decode();
        answer.Remote = remote.Decode();
        // Shows the Base64 text as it arrived, whereas the log line after this block shows the
        // decoded bytes in hex. Comparing the two tells a transfer problem from a decoding one.
        QxLog::Log("onResult raw status: ", EnumName(answer.Status), ", local: ", Excerpt(local.Base64.value_or("")),
                   ", remote: ", Excerpt(remote.Base64.value_or("")));
    }
    QxLog::Log("onResult decoded status: ", EnumName(answer.Status), ", description: ", answer.ErrorDescription,
               ", local: ", Describe(answer.Local), ", remote: ", Describe(answer.Remote));
    return answer;
}

// Keeps "no data" apart from "empty data": a missing text gives no bytes at all, while a present
// one, even if empty, is decoded.
std::optional<engine::Bytes> CloudSaveAnswer::Base64DecodeToBytes(const OptionalText& base64) {
    return base64 ? std::optional(engine::FromBase64(*base64)) : std::nullopt;
}

// For a Java string object, which is first turned into text; null gives no bytes.
std::optional<engine::Bytes> CloudSaveAnswer::Base64DecodeToBytes(const JavaObject& javaObj) {
    return Base64DecodeToBytes(FromAndroidString(javaObj));
}

// Like `Base64DecodeToBytes`, but for content that is itself text.
OptionalText CloudSaveAnswer::Base64Decode(const OptionalText& base64) {
    return base64 ? OptionalText(engine::AsText(engine::FromBase64(*base64))) : std::nullopt;
}

OptionalText CloudSaveAnswer::FromAndroidString(const JavaObject& javaObj) {
    return javaObj ? javaObj.Call<OptionalText>("toString") : std::nullopt;
}

// For logs. The bytes 1, 171 and 16 give "01-AB-10", no bytes at all give "null", and an empty
// array gives an empty text.
std::string CloudSaveAnswer::BytesAsString(const std::optional<engine::Bytes>& bytes) {
    if (!bytes) return "null";
    std::string text;
    // The empty text marks the first byte, which gets no dash before it.
    for (const uint8_t byte : *bytes) text += Format(text.empty() ? "{0:X2}" : "-{0:X2}", byte);
    return text;
}

// Other statuses give nothing, even when both sides were sent, so a caller can take a value here
// as proof of a conflict.
std::optional<TavorinCloudSave::ConflictResolution> CloudSaveAnswer::Conflict() const {
    if (Status != TavorinCloudSave::CloudSaveStatus::SlotConflict) return std::nullopt;
    return TavorinCloudSave::ConflictResolution{.local = Local, .remote = Remote};
}

namespace TavorinJavaConverter {

// The A/B tests are read one by one through indexed getters, not as a list: a count of 2 asks for
// the test and cell numbers at 0 and 1, and 0 leaves `abList` empty.
SdkApi::CrashReportConfig ToCrashReportConfig(const JavaObject& tavorinCrashConfig) {
    SdkApi::CrashReportConfig config{.projectId = tavorinCrashConfig.Call<std::string>("getProjectId"),
                                     .guid = tavorinCrashConfig.Call<std::string>("getGuid")};
    const auto count = tavorinCrashConfig.Call<int32_t>("getAbTestCount");
    for (int32_t i = 0; i < count; ++i) {
        config.abList.push_back({.testId = tavorinCrashConfig.Call<std::string>("getAbTestNumber", i),
                                 .cellId = tavorinCrashConfig.Call<std::string>("getAbCellNumber", i)});
    }
    return config;
}

// A null list gives no ids, and the status is passed on either way, so an empty list alone does
// not tell success from failure.
TavorinCloudSave::GetSlotIdsResult ToGetSlotIdsResult(int32_t status, const JavaObject& slotIdsList) {
    auto slotIds = ItemsOf<std::string>(slotIdsList);
    std::string listed;
    for (const std::string& id : slotIds) listed += id + ", ";
    QxLog::Log("onResult status : ", status);
    QxLog::Log("         slotIds: ", listed);
    return {static_cast<TavorinCloudSave::CloudSaveStatus>(status), std::move(slotIds)};
}

// Null gives a default entry. `position` and `rank` are separate fields of the answer, and the log
// shows the position in brackets after the rank.
Models::LeaderboardEntry ToLeaderboardEntry(const JavaObject& obj) {
    if (!obj) return {};
    const Models::LeaderboardPlayerIdentity player{obj.Get<std::string>("playerId"), obj.Get<std::string>("handle")};
    Models::LeaderboardEntry entry{obj.Get<int32_t>("position"), obj.Get<int32_t>("rank"), obj.Get<int64_t>("score"),
                                   player};
    QxLog::Log("rank= ", entry.rank, ",(", entry.position, "), score:", entry.score, ", playerId=", player.playerId,
               ", handle=", player.handle);
    return entry;
}

LeaderboardEntriesResult ToLeaderboardEntriesResult(const JavaObject& obj) {
    const auto status = StatusOf<LeaderboardStatus>(obj);
    if (obj) QxLog::Log("ToLeaderboardEntriesResult status: ", EnumName(status));
    // Also catches a null answer, whose status is `ErrorUnknown`, before `ToPage` reads from it.
    // Any other failure has no page either, rather than an empty one.
    if (status != LeaderboardStatus::Ok) return {status, std::nullopt};
    return {status, ToPage(obj)};
}

LeaderboardEntryResult ToLeaderboardEntryResult(const JavaObject& obj) {
    Models::LeaderboardEntryResult result{.status = StatusOf<LeaderboardStatus>(obj)};
    // The entry's fields lie on the answer itself, beside the status, so the same object is passed
    // on.
    if (result.status == LeaderboardStatus::Ok) result.entry = ToLeaderboardEntry(obj);
    return LeaderboardEntryResult(result);
}

LeaderboardInfoResult ToLeaderboardInfoResult(const JavaObject& obj) {
    Models::LeaderboardInfoResult result{.status = StatusOf<LeaderboardStatus>(obj)};
    // `count` and `name` are read on `Ok` only; otherwise `leaderboardInfo` stays unset.
    if (result.status == LeaderboardStatus::Ok) {
        const Models::LeaderboardInfo info{obj.Get<int32_t>("count"), obj.Get<OptionalText>("name")};
        QxLog::Log("count= ", info.count, ", name:", info.name);
        result.leaderboardInfo = info;
    }
    return LeaderboardInfoResult(result);
}

Stats::SubmitStatResult ToSubmitStatResult(const JavaObject& obj) {
    Stats::SubmitStatResult result;
    result.status = StatusOf<Stats::StatsStatus>(obj);
    if (!obj) return result;
    const auto name = obj.Get<std::string>("statName");
    const auto submitted = obj.Get<int64_t>("submittedStatValue");
    const auto aggregated = obj.Get<int64_t>("aggregatedStatValue");
    QxLog::Log("statName=", name, ", submittedStatValue=", submitted, ", aggregatedStatValue=", aggregated);
    // Filled even on failure, so the caller can tell which submission was refused.
    result.submittedStat = {name, submitted};
    // The total counts only when the submission went through. Sending 5 to a stat that the plug-in
    // then reports as 12 gives 5 in `submittedStat` and 12 here.
    if (result.status == Stats::StatsStatus::Ok) result.aggregatedStat = {name, aggregated};
    return result;
}

Stats::AggregatedStatResult ToAggregatedStatResult(const JavaObject& obj) {
    Stats::AggregatedStatResult result;
    result.status = StatusOf<Stats::StatsStatus>(obj);
    if (!obj) return result;
    const Stats::AggregatedStat stat{obj.Get<std::string>("statName"), obj.Get<int64_t>("aggregatedStatValue")};
    QxLog::Log("status=", EnumName(result.status), ", statName=", stat.name, ", aggregatedStatValue=", stat.value);
    // On failure the values read above reach the log but not the result.
    if (result.status == Stats::StatsStatus::Ok) result.aggregatedStat = stat;
    return result;
}

// The overall status says how the request went, and the map holds the outcome for each player. The
// list is read whatever that status is.
GetPlayerIdentitiesResult ToGetPlayerIdentitiesResult(const JavaObject& obj) {
    GetPlayerIdentitiesResult result{.status = StatusOf<RequestStatus>(obj)};
    if (!obj) return result;
    result.description = obj.Get<std::string>("description");
    QxLog::Log("status=", EnumName(result.status), ", description=", result.description);
    // Without a list, `identities` keeps its initial value.
    if (const auto list = obj.Get<JavaObject>("playerIdentities")) result.identities = ToIdentities(list);
    return result;
}

} // namespace TavorinJavaConverter

} // namespace Tavorin
