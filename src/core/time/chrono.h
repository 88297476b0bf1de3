#pragma once

#include <string>
#include <string_view>

#include "core/time/updatable.h"
#include "core/time/updatable_collection.h"
#include "engine/base/date_time.h"
#include "engine/scene/behaviour.h"

/// The game's update loop, and its clock: the device's UTC time corrected by an offset from the server.
///
/// Each phase runs its updatables in ascending `sorting`, and keeps them until they deregister. One that is removed
/// during a pass still runs if its priority's turn has begun; an exception ends the pass.
class Chrono : public engine::Behaviour {
    QUOR_TYPE(Chrono);

public:
    static constexpr int SecondsPerMinute = 60;
    static constexpr int MinutesPerHour = 60;
    static constexpr int MinutesPerDay = 1440;
    static constexpr int HoursPerDay = 24;
    /// These two are not the real lengths. The server resets the store's purchase limits by them, and the aligned
    /// time slices must agree with it. Use `std::chrono` or `TimeSpan` for real hours and days.
    static constexpr int SecondsPerHour = 1440;
    static constexpr int SecondsPerDay = SecondsPerHour * HoursPerDay;
    static constexpr std::string_view DateTimeFormat = "yyyy-MM-ddTHH:mm:ss";

    /// Makes the "Chrono" scene object, unless it exists.
    static void Initialize();
    /// Drops the offset, the shader time and all updatables, and starts the clock anew.
    static void Reset();

    static void RegisterEarly(const Ref<IEarlyUpdatable>& updatable, int32_t sorting = 0);
    static void DeregisterEarly(const Ref<IEarlyUpdatable>& updatable);
    static void Register(const Ref<IUpdatable>& updatable, int32_t sorting = 0);
    static void Deregister(const Ref<IUpdatable>& updatable);
    static void RegisterLate(const Ref<ILateUpdatable>& updatable, int32_t sorting = 0);
    static bool DeregisterLate(const Ref<ILateUpdatable>& updatable);
    static void RegisterFixed(const Ref<IFixedUpdatable>& updatable, int32_t sorting = 0);
    static bool DeregisterFixed(const Ref<IFixedUpdatable>& updatable);

    static DateTime Epoch() { return DateTime::UnixEpoch(); }
    static DateTime UtcNow();
    static int64_t UtcNowTimestamp() { return DateTimeToTimestamp(UtcNow()); }
    static double UtcNowMilliseconds() { return (UtcNow() - Epoch()).TotalMilliseconds(); }
    static DateTime UtcStartTime();
    /// A change of the offset changes it too.
    static TimeSpan UtcTimeSinceStart();
    static double SecondsSinceStart() { return UtcTimeSinceStart().TotalSeconds(); }
    static void SetTimeOffsetMS(double milliseconds);
    /// How far the server's clock was ahead of this one when the offset was last set. The offset never sets a device
    /// clock forward, so a device that is behind stays that far behind.
    static double ServerLeadMS();
    static void SetServerLeadMS(double milliseconds);

    /// Unscaled seconds that rise to 300, and then over and over from -300.
    static float ShaderTime();
    static void ResetShaderTime();

    /// Timestamps are whole seconds since `Epoch`, cut towards zero.
    static int64_t DateTimeToTimestamp(DateTime time);
    /// Throws `OutOfRangeException`.
    static DateTime TimestampToDateTime(double seconds) { return Epoch().AddSeconds(seconds); }
    static std::string TimestampToString(double seconds) { return DateTimeToString(TimestampToDateTime(seconds)); }
    static std::string DateTimeToString(DateTime time) { return time.ToString(DateTimeFormat); }
    /// Throws `FormatException` for any text that is not exactly in `DateTimeFormat`.
    static DateTime StringToDateTime(std::string_view text) { return DateTime::ParseExact(text, DateTimeFormat); }
    static int64_t StringToTimestamp(std::string_view text) { return DateTimeToTimestamp(StringToDateTime(text)); }

    /// Slices are counted from the start of each period of `SecondsPerDay` since `Epoch`.
    static DateTime GetPreviousUtcAlignedTimeSlice(TimeSpan slice, DateTime now = UtcNow());
    static DateTime GetNextUtcAlignedTimeSlice(TimeSpan slice, DateTime now = UtcNow());

private:
    static constexpr float MAX_SHADER_TIME = 300;

    Chrono();

    static Chrono& Instance();

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;

    UpdatableCollection m_EarlyUpdatables;
    UpdatableCollection m_Updatables;
    UpdatableCollection m_LateUpdatables;
    UpdatableCollection m_FixedUpdatables;
    float m_ShaderTimeSinceStart = 0;
    DateTime m_UtcStartTime;
};
