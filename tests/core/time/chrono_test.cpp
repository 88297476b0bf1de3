/*
 * Drives the static Chrono clock one test frame at a time and checks the order, timing and
 * lifetime rules of its callbacks, along with its offset and timestamp conversions. A Ticker
 * appends one letter per callback to a string that the fixture owns, so a whole frame can be
 * compared as text. The clock is shared by the tests, so registrations and offset last until the
 * fixture resets it.
 */
#include "core/time/chrono.h"

#include "engine/base/exception.h"
#include "engine/gfx/material.h"
#include "engine/scene/time.h"
#include "support/allocations.h"
#include "support/engine_test.h"

namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;

class Ticker : public IEarlyUpdatable, public IUpdatable, public ILateUpdatable, public IFixedUpdatable {
public:
    Ticker(std::string& trace, char name) : m_Trace(trace), m_Name(name) {}

    void OnRegistered() override { ++Registrations; }
    void OnDeregistered() override { --Registrations; }
    double DeltaTime() const override { return Interval; }
    void OnFixedUpdate(double) override { m_Trace += 'F'; }
    void OnEarlyUpdate(double) override { m_Trace += 'E'; }
    void OnLateUpdate(double) override { m_Trace += 'L'; }
    void OnUpdate(double deltaTime) override {
        m_Trace += m_Name;
        LastStep = deltaTime;
        // The exchange empties Once before the call, so the callback runs a single time even if it
        // throws.
        if (Once) std::exchange(Once, nullptr)();
    }

    double Interval = 0;
    double LastStep = 0;
    int Registrations = 0;
    std::function<void()> Once;

private:
    std::string& m_Trace;
    char m_Name;
};

class ChronoTest : public EngineTest {
protected:
    /// The tickers write into this fixture's trace, so none may stay in the clock for the next test.
    void TearDown() override { Chrono::Reset(); }

    Ref<Ticker> Add(char name, int32_t sorting) {
        const Ref<Ticker> ticker = New<Ticker>(m_Trace, name);
        Chrono::Register(ticker, sorting);
        return ticker;
    }

    std::string Frame(float seconds = FrameSeconds) {
        m_Trace.clear();
        Step(1, seconds);
        return m_Trace;
    }

    std::string m_Trace;
};

TEST_F(ChronoTest, RunsPhasesAndPrioritiesInOrder) {
    Add('z', std::numeric_limits<int32_t>::max());
    const Ref<Ticker> all = Add('m', 0);
    Add('a', std::numeric_limits<int32_t>::min());
    Chrono::RegisterLate(all);
    Chrono::RegisterEarly(all);
    Chrono::RegisterFixed(all);

    engine::Time::SetFixedDeltaTime(0.05f);
    engine::Time::SetTimeScale(0.5f);
    // 0.25 s at scale 0.5 gives 0.125 s of game time, which holds two fixed steps of 0.05 s. The
    // main update then runs from the lowest priority to the highest, whatever the order of
    // registration.
    EXPECT_EQ(Frame(0.25f), "FFEamzL");
    EXPECT_DOUBLE_EQ(all->LastStep, 0.125);
}

TEST_F(ChronoTest, RegisteringAgainNeverRunsAnUpdatableTwice) {
    const Ref<Ticker> a = Add('a', 0);
    Add('b', 5);
    Chrono::Register(a, 0);
    EXPECT_EQ(Frame(), "ab");
    Chrono::Register(a, 10);
    EXPECT_EQ(Frame(), "ba");
    // Each of the three Register calls notifies the ticker, and moving it sends no OnDeregistered.
    EXPECT_EQ(a->Registrations, 3);

    EXPECT_FALSE(Chrono::DeregisterLate(a));
    EXPECT_EQ(a->Registrations, 3);
    EXPECT_THAT(TakeErrors(), ElementsAre("Tried deregistering an ILateUpdatable but couldn't find its priority!"));
}

TEST_F(ChronoTest, LeavingAClockThatIsGoneMakesNoNewClockAndLogsNothing) {
    const Ref<Ticker> a = Add('a', 0);
    Chrono::RegisterLate(a);
    Chrono::RegisterFixed(a);
    Chrono::RegisterEarly(a);
    const auto clock = engine::SceneObject::Find("Chrono");
    ASSERT_TRUE(clock);
    engine::DestroyImmediate(clock);

    Chrono::Deregister(a);
    Chrono::DeregisterEarly(a);
    EXPECT_FALSE(Chrono::DeregisterLate(a));
    EXPECT_FALSE(Chrono::DeregisterFixed(a));
    EXPECT_FALSE(engine::SceneObject::Find("Chrono"));
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());

    // A registration after that makes the clock anew, and it runs.
    Chrono::Register(a);
    EXPECT_EQ(Frame(), "a");
}

TEST_F(ChronoTest, IntervalsFollowTheWallClockAndSurviveDeregistration) {
    const Ref<Ticker> a = Add('a', 0);
    a->Interval = 2;
    engine::Time::SetTimeScale(0);
    // The interval counts from the last actual run: 1.5 s later is short of 2, 3 s later is
    // enough, and then the count restarts. Time scale 0 does not hold it back.
    for (const char* expected : {"a", "", "a", "", "a"}) EXPECT_EQ(Frame(1.5f), expected);

    Chrono::Deregister(a);
    Chrono::Register(a);
    // The time of the last run outlives the registration, so registering again does not make the
    // ticker due at once.
    EXPECT_EQ(Frame(), "");
    Chrono::SetTimeOffsetMS(2000);
    EXPECT_EQ(Frame(), "a");
}

TEST_F(ChronoTest, ChangesDuringAPassReachOnlyPrioritiesStillToCome) {
    const Ref<Ticker> first = Add('a', 0);
    const Weak<Ticker> peer = Add('b', 0);
    const Weak<Ticker> later = Add('c', 10);
    first->Once = [&] {
        Chrono::Deregister(peer);
        Chrono::Deregister(later);
        Add('d', 0);
        Add('e', 5);
        Add('f', 10);
    };
    // The tickers of priority 0 are settled when their turn starts, so b still runs and d waits.
    // Priority 10 is still to come, so it loses c and gains f, while 5 did not exist when the pass
    // began, so e waits too.
    EXPECT_EQ(Frame(), "abf");
    EXPECT_FALSE(peer);
    EXPECT_EQ(Frame(), "adef");
}

TEST_F(ChronoTest, AnExceptionEndsThePassForOneFrame) {
    const Ref<Ticker> a = Add('a', 0);
    Chrono::RegisterLate(Add('b', 1));
    a->Once = [] { throw engine::IOException("broken"); };
    // The throw skips b, which comes later in the same pass, but the late pass still runs.
    EXPECT_EQ(Frame(), "aL");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("broken")));
    EXPECT_EQ(Frame(), "abL");
}

TEST_F(ChronoTest, AReleasedComponentThatNeverDeregisteredIsDropped) {
    struct Forgetful : engine::Behaviour, IUpdatable {
        void OnUpdate(double) override { ADD_FAILURE(); }
    };
    const auto component = engine::SceneObject::Create("Host")->AddComponent<Forgetful>();
    Chrono::Register(component);
    Add('a', 0);
    DestroyImmediate(component);
    // Registered between the destruction and the release, at the dead component's priority, so b
    // must survive its removal.
    Add('b', 0);
    engine::ReleaseDestroyedObjects();
    EXPECT_EQ(Frame(), "ab");
}

TEST_F(ChronoTest, APassOverAnUnchangedSetAllocatesNothing) {
    for (int i = 0; i < 30; ++i) Add('a', i % 3)->Interval = i % 2 * 0.01;
    Step(2);
    // Reserved before counting starts, since growth of the trace would count as an allocation.
    // Step, unlike Frame, does not clear it, so 12 frames of 30 letters add up.
    m_Trace.reserve(1000);

    const AllocationCounter allocations;
    Step(10);
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_EQ(m_Trace.size(), 12 * 30u);
}

TEST_F(ChronoTest, ShaderTimeWrapsToItsNegativeLimit) {
    Chrono::Initialize();
    Frame(299.9f);
    EXPECT_FLOAT_EQ(Chrono::ShaderTime(), 299.9f);
    // 299.9 + 0.2 passes the limit of 300, and the value restarts at exactly -300 with the excess
    // dropped.
    Frame(0.2f);
    EXPECT_EQ(engine::Material::Globals().Floats.at("_TimeSinceStart"), -300);
}

TEST_F(ChronoTest, TheOffsetCorrectsTheClockUntilReset) {
    Add('a', 0);
    const DateTime device = Chrono::UtcNow();
    // Fractions of a millisecond are rounded, and the offset counts at once, without a frame.
    Chrono::SetTimeOffsetMS(1500.6);
    EXPECT_EQ(Chrono::UtcNow() - device, TimeSpan(1501ms));
    EXPECT_DOUBLE_EQ(Chrono::SecondsSinceStart(), 1.501);

    Chrono::Reset();
    EXPECT_EQ(Chrono::UtcNow(), device);
    EXPECT_EQ(Frame(), "");
}

TEST_F(ChronoTest, ConvertsTimestampsAndTexts) {
    EXPECT_EQ(Chrono::DateTimeToTimestamp(Chrono::Epoch() + 999ms), 0);
    // Seconds are cut towards zero: -0.5 gives 0, where rounding down would give -1.
    EXPECT_EQ(Chrono::DateTimeToTimestamp(Chrono::Epoch() - TimeSpan(500ms)), 0);
    EXPECT_EQ(Chrono::TimestampToString(1715351400.9), "2024-05-10T14:30:00");
    EXPECT_EQ(Chrono::StringToTimestamp("2024-05-10T14:30:00"), 1715351400);
    EXPECT_THROW(Chrono::StringToDateTime("2024-05-10 14:30:00"), engine::FormatException);
    EXPECT_THROW(Chrono::TimestampToDateTime(1e18), engine::OutOfRangeException);
}

TEST_F(ChronoTest, SlicesStartAgainInEachOfTheServersPeriods) {
    struct Case {
        int Slice, Now, Previous;
    };
    // Slices are counted from the start of each 34560 s period: at 34559 the last 3600 s slice
    // began at 32400, and at 34561 the count has restarted at 34560. A slice longer than the
    // period, or of length 0, gives the period's start, such as 2 × 34560 = 69120 for 70000.
    for (const auto [slice, now, previous] : {Case{3600, 7200, 7200},
                                              {3600, 34559, 32400},
                                              {3600, 34561, 34560},
                                              {86400, 70000, 69120},
                                              {0, 40000, 34560}}) {
        const TimeSpan span = std::chrono::seconds(slice);
        const DateTime time = Chrono::TimestampToDateTime(now);
        EXPECT_EQ(Chrono::GetPreviousUtcAlignedTimeSlice(span, time).ToUnixSeconds(), previous) << now;
        EXPECT_EQ(Chrono::GetNextUtcAlignedTimeSlice(span, time).ToUnixSeconds(), previous + slice) << now;
    }
}

} // namespace
