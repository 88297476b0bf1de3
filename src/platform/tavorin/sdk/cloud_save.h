/*
 * Defines the statuses, slot copies and results of cloud save, together with the static calls that
 * start each operation. A caller starts an operation, waits for its future and reads the status
 * before the optional parts. On `SlotConflict` it compares the two copies and settles the matter
 * with `ResolveConflict`.
 */
#pragma once

#include "engine/base/files.h"
#include "engine/base/future.h"

#include <optional>
#include <string>
#include <vector>

/// Save data of the signed-in profile, kept in named slots on the service. Futures complete on the SDK's threads.
class TavorinCloudSave {
public:
    // The errors count up from 1000, so `ErrorUnknownSlotId` is 1001 and `ErrorValidation` is
    // 1010. Inserting a member in the middle shifts those after it, and the Android plug-in
    // reports its status as such a number.
    enum class CloudSaveStatus : int32_t {
        Ok = 0,
        SlotConflict = 1,
        ErrorUnknown = 1000,
        ErrorUnknownSlotId,
        ErrorSlotLimitExceeded,
        ErrorNetwork,
        ErrorPlatformNotInitialized,
        ErrorUserProfileNotSelected,
        ErrorInterruptedByProfileSwitch,
        ErrorSizeLimitExceeded,
        ErrorIO,
        ErrorInternal,
        ErrorValidation,
    };

    // The Android implementation sends the number, 0 or 1, so the order matters.
    enum class CloudSaveResolution : int32_t { KeepLocal, KeepRemote };

    /// One copy of a slot. The timestamp is the service's own opaque text.
    class SlotInfo {
    public:
        // A slot without content, which is not the same as one holding zero bytes.
        SlotInfo() = default;
        explicit SlotInfo(std::optional<engine::Bytes> content) : m_Data(std::move(content)) {}

        // The reference is valid only as long as this `SlotInfo`, so copy the bytes to keep them
        // longer.
        const std::optional<engine::Bytes>& GetDataBytes() const { return m_Data; }
        const std::optional<std::string>& GetServerSyncTimestamp() const { return m_ServerSyncTimestamp; }
        // Set apart from the content, because a caller that builds a slot for saving has no
        // timestamp to give.
        void SetServerSyncTimestamp(std::optional<std::string> timestamp) {
            m_ServerSyncTimestamp = std::move(timestamp);
        }

    private:
        std::optional<engine::Bytes> m_Data;
        std::optional<std::string> m_ServerSyncTimestamp;
    };

    /// The device's copy and the service's; present when the status is `SlotConflict`.
    struct ConflictResolution {
        SlotInfo local;
        SlotInfo remote;
    };

    struct ReadSlotResult {
        // Value-initialised to 0, which is `Ok`, so code that builds a result has to set the
        // status for a failure.
        CloudSaveStatus status{};
        std::string errorDescription;
        std::optional<SlotInfo> slotInfo;
        std::optional<ConflictResolution> conflictResolution;
    };

    struct SaveSlotResult {
        CloudSaveStatus status{};
        std::string errorDescription;
        std::optional<ConflictResolution> conflictResolution;
    };

    struct DeleteSlotResult {
        CloudSaveStatus status{};
        std::string errorDescription;
        std::optional<ConflictResolution> conflictResolution;
    };

    struct ResolveConflictResult {
        CloudSaveStatus status{};
        std::string errorDescription;
    };

    struct GetSlotIdsResult {
        CloudSaveStatus status{};
        // Unset means that no list was given, whereas an empty list means that there are no slots.
        std::optional<std::vector<std::string>> slotIds;
    };

    // The class is only a scope for types and static calls; no object of it can be made.
    TavorinCloudSave() = delete;

    static engine::Future<GetSlotIdsResult> GetSlotIds();
    static engine::Future<SaveSlotResult> SaveSlot(const std::string& slotId, const SlotInfo& slotInfo);
    static engine::Future<ReadSlotResult> ReadSlot(const std::string& slotId);
    static engine::Future<DeleteSlotResult> DeleteSlot(const std::string& slotId);
    static engine::Future<ResolveConflictResult> ResolveConflict(const std::string& slotId,
                                                                 CloudSaveResolution resolution);
};
