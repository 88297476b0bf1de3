#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// A signed length of time, in ticks of 100 ns. Arithmetic that overflows throws `OutOfRangeException`.
class TimeSpan {
public:
    using Duration = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 1000 * TicksPerMillisecond;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    template <class Rep, class Period>
    constexpr TimeSpan(std::chrono::duration<Rep, Period> duration)
        : m_Ticks(std::chrono::duration_cast<Duration>(duration).count()) {}
    TimeSpan(int hours, int minutes, int seconds);
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    static constexpr TimeSpan Zero() { return {}; }
    static constexpr TimeSpan MinValue() { return Duration::min(); }
    static constexpr TimeSpan MaxValue() { return Duration::max(); }
    static constexpr TimeSpan FromTicks(int64_t ticks) { return Duration(ticks); }
    /// These round to whole milliseconds.
    static TimeSpan FromMilliseconds(double milliseconds);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromDays(double days);
    /// Reads "[-]d" and "[-][d.]hh:mm[:ss[.fffffff]]".
    static bool TryParse(std::string_view text, TimeSpan& span);

    constexpr int64_t Ticks() const { return m_Ticks; }
    constexpr Duration ToChrono() const { return Duration(m_Ticks); }
    int Days() const { return static_cast<int>(m_Ticks / TicksPerDay); }
    int Hours() const { return static_cast<int>(m_Ticks / TicksPerHour % 24); }
    int Minutes() const { return static_cast<int>(m_Ticks / TicksPerMinute % 60); }
    int Seconds() const { return static_cast<int>(m_Ticks / TicksPerSecond % 60); }
    int Milliseconds() const { return static_cast<int>(m_Ticks / TicksPerMillisecond % 1000); }
    double TotalDays() const { return static_cast<double>(m_Ticks) / TicksPerDay; }
    double TotalHours() const { return static_cast<double>(m_Ticks) / TicksPerHour; }
    double TotalMinutes() const { return static_cast<double>(m_Ticks) / TicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(m_Ticks) / TicksPerSecond; }
    double TotalMilliseconds() const { return static_cast<double>(m_Ticks) / TicksPerMillisecond; }

    /// With no form, "[-][d.]hh:mm:ss[.fffffff]". A form is made of d, h, m, s and f, and prints no sign.
    std::string ToString(std::string_view form = {}) const;

    TimeSpan operator+(TimeSpan other) const;
    TimeSpan operator-(TimeSpan other) const;
    TimeSpan operator-() const { return TimeSpan() - *this; }
    TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
    auto operator<=>(const TimeSpan&) const = default;

private:
    int64_t m_Ticks = 0;
};

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

/// A date and time of day in the years 1 to 9999, in UTC unless its user shifts it. It starts at `MinValue`; leaving
/// the range throws `OutOfRangeException`. The present is `DateTime(Time::UtcNow())`.
class DateTime {
public:
    constexpr DateTime() = default;
    DateTime(std::chrono::system_clock::time_point time);
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);

    static constexpr DateTime MinValue() { return {}; }
    static DateTime MaxValue();
    static DateTime UnixEpoch();
    /// Ticks of 100 ns since the start of the year 1.
    static DateTime FromTicks(int64_t ticks);
    static DateTime FromUnixSeconds(int64_t seconds);
    static DateTime FromUnixMilliseconds(int64_t milliseconds);
    static int DaysInMonth(int year, int month);

    /// Reads "yyyy-MM-dd", "yyyy/MM/dd" or "MM/dd/yyyy", then optionally "T" or a space, "HH:mm[:ss[.f]]", "AM" or
    /// "PM", and "Z" or an offset, which is taken off. Failure gives `MinValue`.
    static bool TryParse(std::string_view text, DateTime& time);
    /// The text must match a form of y, M, d, H, m, s, f and literals.
    static bool TryParseExact(std::string_view text, std::string_view form, DateTime& time);
    /// These throw `FormatException`.
    static DateTime Parse(std::string_view text);
    static DateTime ParseExact(std::string_view text, std::string_view form);

    constexpr int64_t Ticks() const { return m_Ticks; }
    int64_t ToUnixSeconds() const;
    int64_t ToUnixMilliseconds() const;
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return TimeOfDay().Hours(); }
    int Minute() const { return TimeOfDay().Minutes(); }
    int Second() const { return TimeOfDay().Seconds(); }
    int Millisecond() const { return TimeOfDay().Milliseconds(); }
    int DayOfYear() const;
    DayOfWeek GetDayOfWeek() const;
    /// Midnight at the start of the day.
    DateTime Date() const { return *this - TimeOfDay(); }
    TimeSpan TimeOfDay() const { return TimeSpan::FromTicks(m_Ticks % TimeSpan::TicksPerDay); }

    DateTime AddMilliseconds(double count) const { return *this + TimeSpan::FromMilliseconds(count); }
    DateTime AddSeconds(double count) const { return *this + TimeSpan::FromSeconds(count); }
    DateTime AddMinutes(double count) const { return *this + TimeSpan::FromMinutes(count); }
    DateTime AddHours(double count) const { return *this + TimeSpan::FromHours(count); }
    DateTime AddDays(double count) const { return *this + TimeSpan::FromDays(count); }
    /// A day that the month lacks becomes its last.
    DateTime AddMonths(int count) const;
    DateTime AddYears(int count) const;
    /// What the device's clock shows at this UTC time.
    DateTime ToLocalTime() const;

    /// With no form, "MM/dd/yyyy HH:mm:ss". A form is one of "o", "s", "u", "r", "d", "t", "T", "g" and "G", or is
    /// made of y, M, d, H, h, m, s, f, t and literals, which may be quoted or follow a backslash.
    std::string ToString(std::string_view form = {}) const;

    DateTime operator+(TimeSpan span) const;
    DateTime operator-(TimeSpan span) const;
    TimeSpan operator-(DateTime other) const { return TimeSpan::FromTicks(m_Ticks - other.m_Ticks); }
    DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
    DateTime& operator-=(TimeSpan span) { return *this = *this - span; }
    auto operator<=>(const DateTime&) const = default;

private:
    int64_t m_Ticks = 0;
};

} // namespace engine

using engine::DateTime;
using engine::TimeSpan;
