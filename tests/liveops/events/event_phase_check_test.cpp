#include <gmock/gmock.h>

#include <chrono>

#include "core/time/chrono.h"
#include "engine/base/date_time.h"
#include "engine/base/exception.h"
#include "engine/scene/time.h"
#include "liveops/events/event_commands.h"
#include "liveops/events/event_state.h"
#include "network/rpc/server_time.h"
#include "support/engine_test.h"
#include "support/tables.h"

// The development check of an event's phase against the server's, after a login whose date sets the game clock.
namespace {

constexpr int64_t DeviceTime = 1'700'000'000;

class EventPhaseCheckTest : public EngineTest {
protected:
    EventPhaseCheckTest() { test::LoadStarterTables(); }

    /// The login's reply was dated that many seconds after the device's clock.
    static void LogInWithServerAhead(int64_t seconds) {
        engine::Time::SetUtcNow(std::chrono::system_clock::time_point(std::chrono::seconds(DeviceTime)));
        RPC::UpdateServerTime(DateTime::UnixEpoch().AddSeconds(static_cast<double>(DeviceTime + seconds)).ToString("r"),
                              0);
    }

    /// An event whose Pre began at that moment, as the server reports it then.
    static EventStateServer Record(int64_t pre, const char* state) {
        EventStateServer record;
        record.event_id = "Starter_Harvest";
        record.vis_data_id = "EvVis_Harvest";
        record.state = state;
        record.pre_ts = static_cast<int32_t>(pre);
        record.start_ts = static_cast<int32_t>(pre + 200);
        record.end_ts = static_cast<int32_t>(pre + 500);
        record.post_ts = static_cast<int32_t>(pre + 700);
        return record;
    }
};

TEST_F(EventPhaseCheckTest, ADeviceBehindTheServerMayBeThatMuchEarlierInTheEventButNoMore) {
    const struct {
        int64_t ServerAhead;
        int64_t PreAfterDevice;
        const char* State;
        bool Agrees;
    } cases[] = {
        // A personal event that starts at the login, on a device in step with the server and on one 30 s behind it.
        {0, 0, "pre phase", true},
        {30, 30, "pre phase", true},
        // The device leads the server: its clock is set to the server's less a second.
        {-20, -20, "pre phase", true},
        // The server is further on than the device's lag allows, or behind the device.
        {30, -300, "post phase", false},
        {0, 5, "pre phase", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ServerAhead << " " << c.State);
        LogInWithServerAhead(c.ServerAhead);
        const EventStateServer record = Record(DeviceTime + c.PreAfterDevice, c.State);
        if (c.Agrees) {
            EXPECT_TRUE(EventState::TryCreate(record));
        } else {
            EXPECT_THROW(EventState::TryCreate(record), engine::InvalidOperationException);
        }
    }
    (void)TakeErrors();
}

} // namespace
