#pragma once

#include "engine/device/java_bridge.h"
#include "platform/tavorin/sdk/sdk_api.h"

namespace Tavorin {

using engine::JavaObject;

/// The plug-in's answer to a request on one slot.
struct CloudSaveAnswer {
    /// How much of a payload the log shows.
    static constexpr size_t TEST_LOG_PAYLOAD_LEN = 100;

    /// Throws when a slot's content is not Base64.
    static CloudSaveAnswer Decode(const JavaObject& cloudSaveResultObj);

    static std::optional<engine::Bytes> Base64DecodeToBytes(const std::optional<std::string>& base64);
    static std::optional<engine::Bytes> Base64DecodeToBytes(const JavaObject& javaObj);
    static std::optional<std::string> Base64Decode(const std::optional<std::string>& base64);
    static std::optional<std::string> FromAndroidString(const JavaObject& javaObj);
    /// As in "0A-FF", or "null".
    static std::string BytesAsString(const std::optional<engine::Bytes>& bytes);

    /// Both copies, when the status says that they conflict.
    std::optional<TavorinCloudSave::ConflictResolution> Conflict() const;

    TavorinCloudSave::CloudSaveStatus Status = TavorinCloudSave::CloudSaveStatus::ErrorUnknown;
    std::string ErrorDescription;
    TavorinCloudSave::SlotInfo Local;
    TavorinCloudSave::SlotInfo Remote;
};

/// Turns the plug-in's objects into records, on any thread. A missing result gives the status `ErrorUnknown`.
namespace TavorinJavaConverter {

/// Throws for a missing configuration.
SdkApi::CrashReportConfig ToCrashReportConfig(const JavaObject& tavorinCrashConfig);
TavorinCloudSave::GetSlotIdsResult ToGetSlotIdsResult(int32_t status, const JavaObject& slotIdsList);
SerializableLeaderboardsModels::LeaderboardEntry ToLeaderboardEntry(const JavaObject& obj);
LeaderboardEntriesResult ToLeaderboardEntriesResult(const JavaObject& obj);
LeaderboardEntryResult ToLeaderboardEntryResult(const JavaObject& obj);
LeaderboardInfoResult ToLeaderboardInfoResult(const JavaObject& obj);
Stats::SubmitStatResult ToSubmitStatResult(const JavaObject& obj);
Stats::AggregatedStatResult ToAggregatedStatResult(const JavaObject& obj);
GetPlayerIdentitiesResult ToGetPlayerIdentitiesResult(const JavaObject& obj);

} // namespace TavorinJavaConverter

} // namespace Tavorin
