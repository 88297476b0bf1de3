/*
 * Passes each stat call on to the implementation that `SdkHolder` finds, and converts the SDK's
 * JSON records into the results that callers see. The field lists registered here tie the records
 * to their JSON names, so renaming a field changes what is read. The result constructors copy the
 * status as it is and run every optional stat through `IfNamed`.
 */
#include "platform/tavorin/sdk/stats.h"

#include "engine/reflect/register.h"
#include "platform/tavorin/sdk/sdk_provider.h"

QUOR_ENUM(Tavorin::Stats::StatsStatus, Ok, ErrorUnknown, ErrorStatValueNotFound, ErrorNetwork,
          ErrorPlatformNotInitialized, ErrorUserProfileNotSelected, ErrorInterruptedByProfileSwitch, ErrorInternal,
          ErrorTimedOut, ErrorUnavailable, ErrorUnknownStat, ErrorArchivedStat);

namespace Models = Tavorin::SerializableStatModels;

QUOR_REGISTER(Models::SerializedStatItem) {
    QUOR_FIELDS(name, value);
}
QUOR_REGISTER(Models::SerializedAggregatedStat) {
    QUOR_FIELDS(name, value);
}
QUOR_REGISTER(Models::SerializedSubmitStatResponse) {
    QUOR_FIELDS(status, submittedStat, aggregatedStat);
}
QUOR_REGISTER(Models::SerializedAggregatedStatResult) {
    QUOR_FIELDS(status, aggregatedStat);
}

namespace Tavorin {

namespace {

// Covers a record that is present but blank as well as one that is missing. A record with an empty
// name gives no value, while one named "wins" with value 0 is kept, since zero is a valid count.
template <class Stat, class Serialized>
std::optional<Stat> IfNamed(const std::optional<Serialized>& stat) {
    if (!stat || stat->name.empty()) return std::nullopt;
    // Filled by position, so `Stat` must stay an aggregate that declares its name before its
    // value.
    return Stat{stat->name, stat->value};
}

} // namespace

Stats::SubmitStatResult::SubmitStatResult(const Models::SerializedSubmitStatResponse& response)
    : status(response.status),
      submittedStat(IfNamed<StatItem>(response.submittedStat)),
      aggregatedStat(IfNamed<AggregatedStat>(response.aggregatedStat)) {}

Stats::AggregatedStatResult::AggregatedStatResult(const Models::SerializedAggregatedStatResult& response)
    : status(response.status), aggregatedStat(IfNamed<AggregatedStat>(response.aggregatedStat)) {}

engine::Future<Stats::SubmitStatResult> Stats::SubmitStatNow(const StatItem& statItem) {
    return SdkHolder::qxsdk().GetStats()->SubmitStatNow(statItem);
}

void Stats::SubmitStat(const StatItem& statItem) {
    SdkHolder::qxsdk().GetStats()->SubmitStat(statItem);
}

engine::Future<Stats::AggregatedStatResult> Stats::GetAggregatedStat(const std::string& statName) {
    return SdkHolder::qxsdk().GetStats()->GetAggregatedStat(statName);
}

} // namespace Tavorin
