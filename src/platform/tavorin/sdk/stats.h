/*
 * Declares the stat calls, the results they deliver, and the records those results are built from.
 * An answer is first read into a `Serialized` record, and the matching result's explicit
 * constructor then turns it into the public form. Callers should look at the status as well as the
 * optionals, because a stat can be absent whatever the status says.
 */
#pragma once

#include "engine/base/future.h"

#include <optional>
#include <string>

namespace Tavorin {

namespace SerializableStatModels {
// Declared ahead because the two depend on each other: the result constructors take these records
// by reference, while the records hold a `Stats::StatsStatus` and so can be defined only after the
// class.
struct SerializedAggregatedStatResult;
struct SerializedSubmitStatResponse;
} // namespace SerializableStatModels

/// Named whole-number statistics of the signed-in profile. Futures complete on the SDK's threads.
class Stats {
public:
    // The numbers follow `StatusCode`, and the entries without one count on from the entry above:
    // 1004 to 1006 after `ErrorNetwork`, 1012 after `ErrorTimedOut`, 2001 after
    // `ErrorUnknownStat`. Inserting an entry there would shift the rest.
    enum class StatsStatus : int32_t {
        Ok = 0,
        ErrorUnknown = 1000,
        ErrorStatValueNotFound = 1001,
        ErrorNetwork = 1003,
        ErrorPlatformNotInitialized,
        ErrorUserProfileNotSelected,
        ErrorInterruptedByProfileSwitch,
        ErrorInternal = 1009,
        ErrorTimedOut = 1011,
        ErrorUnavailable,
        ErrorUnknownStat = 2000,
        ErrorArchivedStat,
    };

    struct StatItem {
        std::string name;
        int64_t value = 0;
    };

    struct AggregatedStat {
        std::string name;
        int64_t value = 0;
    };

    struct SubmitStatResult {
        SubmitStatResult() = default;
        /// A stat without a name counts as absent.
        explicit SubmitStatResult(const SerializableStatModels::SerializedSubmitStatResponse& response);

        // Value-initialised to 0, which is `Ok`, so a default-made result reads as a success
        // without stats.
        StatsStatus status{};
        std::optional<StatItem> submittedStat;
        std::optional<AggregatedStat> aggregatedStat;
    };

    struct AggregatedStatResult {
        AggregatedStatResult() = default;
        explicit AggregatedStatResult(const SerializableStatModels::SerializedAggregatedStatResult& response);

        StatsStatus status{};
        std::optional<AggregatedStat> aggregatedStat;
    };

    static engine::Future<SubmitStatResult> SubmitStatNow(const StatItem& statItem);
    /// Leaves it to the SDK to send the value later.
    static void SubmitStat(const StatItem& statItem);
    static engine::Future<AggregatedStatResult> GetAggregatedStat(const std::string& statName);
};

/// The answers as JSON records.
namespace SerializableStatModels {

struct SerializedStatItem {
    std::string name;
    int64_t value = 0;
};

struct SerializedAggregatedStat {
    std::string name;
    int64_t value = 0;
};

struct SerializedSubmitStatResponse {
    Stats::StatsStatus status{};
    std::optional<SerializedStatItem> submittedStat;
    std::optional<SerializedAggregatedStat> aggregatedStat;
};

struct SerializedAggregatedStatResult {
    Stats::StatsStatus status{};
    std::optional<SerializedAggregatedStat> aggregatedStat;
};

} // namespace SerializableStatModels

} // namespace Tavorin
