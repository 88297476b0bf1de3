/*
 * Compares the device clock with the server's date header and hands the result to `Chrono`, which
 * holds the game's time. The correction is split in two: an offset that is never above minus one
 * second, and the lead that this limit leaves over. An implausible drift is reported but applied
 * all the same.
 */
#include "network/rpc/server_time.h"

#include <algorithm>
#include <cmath>

#include "core/time/chrono.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/net/http_date.h"
#include "engine/scene/time.h"
#include "network/rpc/util.h"

namespace RPC {
namespace {

constexpr double MaxOffsetMS = -1000.0;
constexpr double MaxPlausibleDriftMinutes = 10.0;

} // namespace

void UpdateServerTime(std::string_view dateHeader, double roundTripMS) {
    const std::optional<DateTime> server = engine::ParseHttpDate(dateHeader);
    if (!server) return Util::ReportDevError("[RPC] ServerDateString not valid this should never happen");

    const DateTime device = engine::Time::UtcNow();
    // Negative when the device runs ahead of the server, positive when it lags behind.
    const TimeSpan drift = *server - device;
    // A device 5 s ahead gives a drift and an offset of -5000 and a lead of 0. A device 3 s behind
    // gives a drift of 3000, an offset of -1000 and a lead of 4000.
    const double offset = std::min(drift.TotalMilliseconds(), MaxOffsetMS);
    Chrono::SetTimeOffsetMS(offset);
    Chrono::SetServerLeadMS(drift.TotalMilliseconds() - offset);
    engine::Log::Info(Concat("[RPC]", " UpdateServerTime ", Format("server offset: {0}ms\n", offset),
                             Format("system time: {0} ts: {1}\n", device, Chrono::DateTimeToTimestamp(device)),
                             Format("server time: {0} ts: {1}\n", *server, Chrono::DateTimeToTimestamp(*server)),
                             Format("rtt: {0}", roundTripMS)));

    if (std::abs(drift.TotalMinutes()) > MaxPlausibleDriftMinutes) {
        Util::ReportDevError(Concat(
            "QuorAccount.InitializeFromServer() System time ", device, " is ",
            engine::ToString(drift.TotalMinutes(), "F1"), " minutes off of server time ", *server,
            ". Check that your system clock is set to something normal because this can cause all kinds of problems"));
    }
}

std::string DescribeClocks(std::string_view dateHeader) {
    const std::optional<DateTime> serverTime = engine::ParseHttpDate(dateHeader);
    if (!serverTime) return {};
    const int64_t server = Chrono::DateTimeToTimestamp(*serverTime);
    const int64_t game = Chrono::UtcNowTimestamp();
    const int64_t device = Chrono::DateTimeToTimestamp(engine::Time::UtcNow());
    // A positive difference in brackets means that the clock runs ahead of the server's.
    return Format("\nserver ts: {0} game ts: {1} ({2}s) system ts: {3} ({4}s)", server, game, game - server, device,
                  device - server);
}

} // namespace RPC
