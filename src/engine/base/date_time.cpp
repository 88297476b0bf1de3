/*
 * Converts between calendar fields, text and signed 64-bit counts of 100 ns ticks, for lengths of
 * time and for points in time. Reading runs a `Scanner` over the text to fill a `Fields`, which is
 * then checked and turned into ticks; printing splits a form into tokens and joins what they
 * print. Dates leave the printing of their time of day to the code for spans. Sums that could
 * overflow are worked out in 128 bits and narrowed by `CheckedTicks`, after which
 * `DateTime::FromTicks` holds dates to their smaller range.
 */
#include "engine/base/date_time.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "engine/base/exception.h"
#include "engine/base/strings.h"

namespace engine {
namespace {

namespace chrono = std::chrono;

// Days from 1 January of the year 1, which is tick 0, to 1 January 1970.
constexpr int64_t DaysBeforeUnixEpoch = 719'162;
constexpr int64_t UnixEpochTicks = DaysBeforeUnixEpoch * TimeSpan::TicksPerDay;
// The last tick of 31 December 9999. The years 1 to 9999 have 3,652,059 days and the count starts
// at 0, hence the 1 taken off.
constexpr int64_t MaxTicks = 3'652'059 * TimeSpan::TicksPerDay - 1;
// A tick is a ten-millionth of a second, so seven decimals of a second read as a whole number are
// ticks.
constexpr int FractionDigits = 7;

constexpr std::string_view MonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                           "July",    "August",   "September", "October", "November", "December"};
// Indexed by `DayOfWeek`, so the order must stay that of the enum.
constexpr std::string_view DayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Callers must widen before they add or multiply: a sum that has already overflowed 64 bits can't
// be detected here.
int64_t CheckedTicks(__int128 ticks) {
    if (ticks < INT64_MIN || ticks > INT64_MAX) throw OutOfRangeException("The time span is too long");
    return static_cast<int64_t>(ticks);
}

// Scales to milliseconds, rounds, then scales to ticks: 1.5 seconds become 1500 ms and 15,000,000
// ticks.
TimeSpan FromUnits(double count, int64_t ticksPerUnit) {
    const double milliseconds = std::round(count * static_cast<double>(ticksPerUnit / TimeSpan::TicksPerMillisecond));
    // Written as a negation so that NaN, which fails every comparison, throws too. The bound keeps
    // the cast to 128 bits defined; `CheckedTicks` applies the tighter limit.
    if (!(std::abs(milliseconds) < 1e18)) throw OutOfRangeException("The time span is too long");
    return TimeSpan::FromTicks(CheckedTicks(static_cast<__int128>(milliseconds) * TimeSpan::TicksPerMillisecond));
}

// Expects ticks of 0 or more, as a `DateTime` holds: the division rounds towards zero, which would
// give the wrong day for a negative count.
chrono::year_month_day CalendarDate(int64_t ticks) {
    return chrono::sys_days(chrono::days(ticks / TimeSpan::TicksPerDay - DaysBeforeUnixEpoch));
}

/// A date and time as written, not yet checked.
struct Fields {
    int Year = 1;
    int Month = 1;
    int Day = 1;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int64_t Fraction = 0;
    int64_t OffsetMinutes = 0;

    // Rejects 24:00 and a 60th second. Spans read from text use this without `TryMake`, as they
    // have no date to check.
    bool HasValidTime() const {
        return Hour >= 0 && Hour < 24 && Minute >= 0 && Minute < 60 && Second >= 0 && Second < 60;
    }

    // Leaves `time` untouched on failure.
    bool TryMake(DateTime& time) const {
        if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || !HasValidTime()) return false;
        // Must follow the check of year and month, because `DaysInMonth` throws on bad ones.
        if (Day < 1 || Day > DateTime::DaysInMonth(Year, Month)) return false;
        const chrono::sys_days date = chrono::year(Year) / Month / Day;
        // The offset is subtracted to reach UTC: 10:00 at +02:00 is 08:00. This can push a valid
        // date out of range at either end, so the ticks are checked again below.
        const int64_t ticks = UnixEpochTicks + TimeSpan(date.time_since_epoch()).Ticks() +
                              TimeSpan(Hour, Minute, Second).Ticks() + Fraction -
                              OffsetMinutes * TimeSpan::TicksPerMinute;
        if (ticks < 0 || ticks > MaxTicks) return false;
        time = DateTime::FromTicks(ticks);
        return true;
    }
};

/// Takes pieces off the front of a text. A call that fails takes nothing.
class Scanner {
public:
    // Keeps a view, so the text must outlive the scanner. Copying a scanner saves its position,
    // which lets a caller try a reading and drop it.
    explicit Scanner(std::string_view text) : m_Rest(text) {}

    bool AtEnd() const { return m_Rest.empty(); }

    bool Take(std::string_view literal) {
        if (!m_Rest.starts_with(literal)) return false;
        m_Rest.remove_prefix(literal.size());
        return true;
    }

    // Takes as many digits as it may and leaves the rest: with a maximum of 2, "0530" gives 5 and
    // leaves "30". A sign is not a digit, so the value is not negative.
    bool Number(size_t minDigits, size_t maxDigits, int& value) {
        const size_t count = std::min(DigitCount(), maxDigits);
        if (count < minDigits || !TryParse(m_Rest.substr(0, count), value)) return false;
        m_Rest.remove_prefix(count);
        return true;
    }

    /// The digits after a decimal point; those finer than a tick are dropped.
    bool Fraction(size_t minDigits, size_t maxDigits, int64_t& ticks) {
        const size_t count = std::min(DigitCount(), maxDigits);
        if (count < minDigits) return false;
        std::string digits(m_Rest.substr(0, count));
        // Pads or cuts to seven digits, so that ".5" becomes "5000000", half a second in ticks,
        // and an eighth digit is dropped without rounding.
        digits.resize(FractionDigits, '0');
        m_Rest.remove_prefix(count);
        return TryParse(digits, ticks);
    }

private:
    // The search gives `npos` when the rest is all digits; the minimum turns that into the length.
    size_t DigitCount() const { return std::min(m_Rest.find_first_not_of("0123456789"), m_Rest.size()); }

    std::string_view m_Rest;
};

bool ReadDate(Scanner& in, Fields& fields) {
    // Four leading digits decide for the year-first order. In "05/06/2024" this fails without
    // taking anything, so the same text can be read month first.
    if (!in.Number(4, 4, fields.Year)) {
        return in.Number(1, 2, fields.Month) && in.Take("/") && in.Number(1, 2, fields.Day) && in.Take("/") &&
               in.Number(4, 4, fields.Year);
    }
    const auto separator = [&] { return in.Take("-") || in.Take("/"); };
    return separator() && in.Number(1, 2, fields.Month) && separator() && in.Number(1, 2, fields.Day);
}

// Checks the shape but not the ranges: "99:99" passes here and is turned down later by
// `HasValidTime`.
bool ReadClock(Scanner& in, Fields& fields) {
    if (!in.Number(1, 2, fields.Hour) || !in.Take(":") || !in.Number(1, 2, fields.Minute)) return false;
    if (!in.Take(":")) return true;
    return in.Number(1, 2, fields.Second) && (!in.Take(".") || in.Fraction(1, SIZE_MAX, fields.Fraction));
}

// Must run after `ReadClock`, whose hour it changes. Without a marker it leaves the hour and the
// space before a zone alone.
bool ReadHalfOfDay(Scanner& in, Fields& fields) {
    const bool afternoon = in.Take(" PM");
    if (!afternoon && !in.Take(" AM")) return true;
    if (fields.Hour > 12) return false;
    // 12 counts as 0 before the half day is added: 12:30 AM is 0:30, 12:30 PM stays 12:30 and 5 PM
    // is 17.
    fields.Hour = fields.Hour % 12 + (afternoon ? 12 : 0);
    return true;
}

// No zone means UTC. Whatever follows a zone is left for the caller's `AtEnd` to reject.
bool ReadZone(Scanner& in, Fields& fields) {
    in.Take(" ");
    if (in.AtEnd() || in.Take("Z")) return true;
    const bool behind = in.Take("-");
    int hours = 0;
    int minutes = 0;
    if (!(behind || in.Take("+")) || !in.Number(1, 2, hours)) return false;
    // Minutes may follow with or without a colon, as in "+05:30" and "+0530", or be missing, as in
    // "+5"; after a colon they are required.
    if ((in.Take(":") || !in.AtEnd()) && !in.Number(2, 2, minutes)) return false;
    // The sign covers the minutes too: "-03:30" gives -210.
    fields.OffsetMinutes = (hours * 60 + minutes) * (behind ? -1 : 1);
    return hours <= 14 && minutes < 60;
}

/// A run of one field letter, or literal text (with no letter).
struct FormToken {
    char Letter;
    std::string_view Text;
};

// Characters outside `letters` become literals of one character, so the same letter can be a field
// in one kind of form and plain text in another.
std::vector<FormToken> Tokenize(std::string_view form, std::string_view letters) {
    std::vector<FormToken> tokens;
    while (!form.empty()) {
        const char c = form[0];
        size_t size = 1;
        if (c == '\'' || c == '"' || c == '\\') {
            // The index just past the literal's text: the closing quote, or 2 for the one
            // character after a backslash. A missing quote gives `npos` and a lone backslash gives
            // 2 with a size of 1, so both throw.
            const size_t end = c == '\\' ? 2 : form.find(c, 1);
            if (end > form.size()) throw FormatException("A time format ends inside a literal");
            tokens.push_back({0, form.substr(1, end - 1)});
            size = c == '\\' ? end : end + 1;
        } else if (letters.find(c) != letters.npos) {
            size = std::min(form.find_first_not_of(c), form.size());
            tokens.push_back({c, form.substr(0, size)});
        } else if (c != '%') {
            tokens.push_back({0, form.substr(0, 1)});
        }
        form.remove_prefix(size);
    }
    return tokens;
}

// The spelled-out forms are literals with static storage, so tokens that view them stay valid
// after the return.
std::vector<FormToken> TokenizeDateForm(std::string_view form) {
    constexpr std::pair<std::string_view, std::string_view> standardForms[] = {
        {"", "MM/dd/yyyy HH:mm:ss"},
        {"G", "MM/dd/yyyy HH:mm:ss"},
        {"g", "MM/dd/yyyy HH:mm"},
        {"d", "MM/dd/yyyy"},
        {"t", "HH:mm"},
        {"T", "HH:mm:ss"},
        {"s", "yyyy-MM-ddTHH:mm:ss"},
        {"u", "yyyy-MM-dd HH:mm:ssZ"},
        {"o", "yyyy-MM-ddTHH:mm:ss.fffffffZ"},
        {"O", "yyyy-MM-ddTHH:mm:ss.fffffffZ"},
        {"r", "ddd, dd MMM yyyy HH:mm:ss 'GMT'"},
    };
    for (const auto& [name, spelledOut] : standardForms) {
        if (form == name) form = spelledOut;
    }
    return Tokenize(form, "yMdHhmsft");
}

// Numbers need at least as many digits as the run has letters, and at most two. A run of three or
// more M or d thus fails, so names can be printed but not read back; h and t can't be read either.
bool ReadToken(Scanner& in, const FormToken& token, Fields& fields) {
    const size_t size = token.Text.size();
    switch (token.Letter) {
        case 0: return in.Take(token.Text);
        case 'y': return in.Number(4, 4, fields.Year);
        case 'M': return in.Number(size, 2, fields.Month);
        case 'd': return in.Number(size, 2, fields.Day);
        case 'H': return in.Number(size, 2, fields.Hour);
        case 'm': return in.Number(size, 2, fields.Minute);
        case 's': return in.Number(size, 2, fields.Second);
        case 'f': return in.Fraction(size, size, fields.Fraction);
        default: return false;
    }
}

// Drops the sign, which `TimeSpan::ToString` prints itself, and doesn't cut: 5 in width 2 is "05",
// 123 stays "123". The inner minimum keeps the unsigned subtraction from wrapping.
std::string Padded(int64_t value, size_t width) {
    const std::string digits = std::to_string(std::abs(value));
    return std::string(width - std::min(width, digits.size()), '0') + digits;
}

std::string PrintSpanToken(TimeSpan span, const FormToken& token) {
    const size_t size = token.Text.size();
    switch (token.Letter) {
        case 'd': return Padded(span.Days(), size);
        case 'H':
        case 'h': return Padded(span.Hours(), size);
        case 'm': return Padded(span.Minutes(), size);
        case 's': return Padded(span.Seconds(), size);
        // Pads to seven digits before cutting, so leading zeros survive: 500,000 ticks are
        // "0500000", and "ff" prints "05". Digits are cut, not rounded.
        case 'f': return Padded(span.Ticks() % TimeSpan::TicksPerSecond, FractionDigits).substr(0, size);
        default: return std::string(token.Text);
    }
}

std::string PrintDateToken(DateTime time, const FormToken& token) {
    const size_t size = token.Text.size();
    const auto numberOrName = [size](int number, std::string_view name) {
        return size < 3 ? Padded(number, size) : std::string(size == 3 ? name.substr(0, 3) : name);
    };
    switch (token.Letter) {
        case 'y': return Padded(size <= 2 ? time.Year() % 100 : time.Year(), size);
        case 'M': return numberOrName(time.Month(), MonthNames[time.Month() - 1]);
        case 'd': return numberOrName(time.Day(), DayNames[static_cast<int>(time.GetDayOfWeek())]);
        // Maps 0 to 12, 12 to 12 and 13 to 1.
        case 'h': return Padded((time.Hour() + 11) % 12 + 1, size);
        case 't': return std::string(time.Hour() < 12 ? "AM" : "PM").substr(0, size);
        // Takes H, m, s, f and literals; d and h are handled above, where they mean something else
        // for a date.
        default: return PrintSpanToken(time.TimeOfDay(), token);
    }
}

} // namespace

TimeSpan::TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds) {}

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
    // Parts may be negative or exceed their unit: 90 minutes are an hour and a half. Seconds fit
    // in 64 bits for all `int` arguments, but their ticks may not, hence the wider type.
    const __int128 wholeSeconds = ((int64_t{days} * 24 + hours) * 60 + minutes) * 60 + seconds;
    m_Ticks = CheckedTicks(wholeSeconds * TicksPerSecond + milliseconds * TicksPerMillisecond);
}

TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
    return FromUnits(milliseconds, TicksPerMillisecond);
}

TimeSpan TimeSpan::FromSeconds(double seconds) {
    return FromUnits(seconds, TicksPerSecond);
}

TimeSpan TimeSpan::FromMinutes(double minutes) {
    return FromUnits(minutes, TicksPerMinute);
}

TimeSpan TimeSpan::FromHours(double hours) {
    return FromUnits(hours, TicksPerHour);
}

TimeSpan TimeSpan::FromDays(double days) {
    return FromUnits(days, TicksPerDay);
}

bool TimeSpan::TryParse(std::string_view text, TimeSpan& span) {
    // Reset first, so a failure leaves a zero span.
    span = {};
    const std::string trimmed = Trim(text);
    Scanner in(trimmed);
    const bool negative = in.Take("-");
    int days = 0;
    Fields clock;
    // Tries the leading number as days on a copy. In "12:30" neither the end nor a point follows
    // the 12, so the copy is dropped and 12 is read again as the hour.
    Scanner afterDays = in;
    // Seven digits keep the days in range: 9,999,999 days are fewer than the 10,675,199 that 64
    // bits of ticks can hold, so the constructor below doesn't throw.
    const bool hasDays = afterDays.Number(1, 7, days) && (afterDays.AtEnd() || afterDays.Take("."));
    if (hasDays) in = afterDays;
    // "3" is three days, but "3." promises a clock and fails without one.
    const bool onlyDays = hasDays && in.AtEnd() && !trimmed.ends_with('.');
    if (!onlyDays && !(ReadClock(in, clock) && in.AtEnd() && clock.HasValidTime())) return false;
    span = TimeSpan(hasDays ? days : 0, clock.Hour, clock.Minute, clock.Second) + FromTicks(clock.Fraction);
    // The sign covers the whole text: "-1.02:00" is minus 26 hours.
    if (negative) span = -span;
    return true;
}

std::string TimeSpan::ToString(std::string_view form) const {
    if (form.empty() || form == "c") {
        // The nested calls pass forms of their own, so they go to the loop below and print no
        // sign. Minus an hour and a half gives "-01:30:00".
        return Concat(m_Ticks < 0 ? "-" : "", Days() != 0 ? ToString("d.") : "",
                      ToString(m_Ticks % TicksPerSecond != 0 ? "hh:mm:ss.fffffff" : "hh:mm:ss"));
    }
    std::string text;
    for (const FormToken& token : Tokenize(form, "dhmsf")) text += PrintSpanToken(*this, token);
    return text;
}

TimeSpan TimeSpan::operator+(TimeSpan other) const {
    return FromTicks(CheckedTicks(static_cast<__int128>(m_Ticks) + other.m_Ticks));
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
    return FromTicks(CheckedTicks(static_cast<__int128>(m_Ticks) - other.m_Ticks));
}

DateTime::DateTime(chrono::system_clock::time_point time) : DateTime(UnixEpoch() + time.time_since_epoch()) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    const Fields fields{year, month, day, hour, minute, second, millisecond * TimeSpan::TicksPerMillisecond};
    // Milliseconds are checked here because they travel as `Fraction`, whose range `TryMake`
    // doesn't check.
    if (millisecond < 0 || millisecond > 999 || !fields.TryMake(*this)) {
        throw OutOfRangeException("There is no such date or time of day");
    }
}

DateTime DateTime::MaxValue() {
    return FromTicks(MaxTicks);
}

DateTime DateTime::UnixEpoch() {
    return FromTicks(UnixEpochTicks);
}

// The other ways to make a `DateTime` from a number come through here, which keeps `m_Ticks`
// between 0 and `MaxTicks`; the calendar code relies on that.
DateTime DateTime::FromTicks(int64_t ticks) {
    if (ticks < 0 || ticks > MaxTicks) throw OutOfRangeException("The time lies outside the years 1 to 9999");
    DateTime time;
    time.m_Ticks = ticks;
    return time;
}

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
    return FromTicks(CheckedTicks(UnixEpochTicks + static_cast<__int128>(seconds) * TimeSpan::TicksPerSecond));
}

DateTime DateTime::FromUnixMilliseconds(int64_t milliseconds) {
    return FromTicks(
        CheckedTicks(UnixEpochTicks + static_cast<__int128>(milliseconds) * TimeSpan::TicksPerMillisecond));
}

int DateTime::DaysInMonth(int year, int month) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) throw OutOfRangeException("There is no such month");
    return static_cast<int>(static_cast<unsigned>((chrono::year(year) / month / chrono::last).day()));
}

bool DateTime::TryParse(std::string_view text, DateTime& time) {
    time = {};
    const std::string trimmed = Trim(text);
    Scanner in(trimmed);
    Fields fields;
    if (!ReadDate(in, fields)) return false;
    // A space promises a clock, so a date followed by a space and a zone fails, while
    // "2024-05-06Z" is read.
    const bool hasClock = in.Take("T") || in.Take(" ");
    if (hasClock && !(ReadClock(in, fields) && ReadHalfOfDay(in, fields))) return false;
    return ReadZone(in, fields) && in.AtEnd() && fields.TryMake(time);
}

// Spaces are not trimmed. Fields that the form lacks keep their defaults, so "08:30" read with
// "HH:mm" falls on 1 January of the year 1. A form with an unclosed literal throws instead of
// returning false.
bool DateTime::TryParseExact(std::string_view text, std::string_view form, DateTime& time) {
    time = {};
    Scanner in(text);
    Fields fields;
    for (const FormToken& token : TokenizeDateForm(form)) {
        if (!ReadToken(in, token, fields)) return false;
    }
    return in.AtEnd() && fields.TryMake(time);
}

DateTime DateTime::Parse(std::string_view text) {
    DateTime time;
    if (!TryParse(text, time)) detail::ThrowUnparsable(text);
    return time;
}

DateTime DateTime::ParseExact(std::string_view text, std::string_view form) {
    DateTime time;
    if (!TryParseExact(text, form, time)) detail::ThrowUnparsable(text);
    return time;
}

int64_t DateTime::ToUnixSeconds() const {
    // Dividing before subtracting rounds down on both sides of 1970: half a second before it gives
    // -1, where dividing the difference would give 0.
    return m_Ticks / TimeSpan::TicksPerSecond - UnixEpochTicks / TimeSpan::TicksPerSecond;
}

int64_t DateTime::ToUnixMilliseconds() const {
    return m_Ticks / TimeSpan::TicksPerMillisecond - UnixEpochTicks / TimeSpan::TicksPerMillisecond;
}

int DateTime::Year() const {
    return static_cast<int>(CalendarDate(m_Ticks).year());
}

int DateTime::Month() const {
    return static_cast<int>(static_cast<unsigned>(CalendarDate(m_Ticks).month()));
}

int DateTime::Day() const {
    return static_cast<int>(static_cast<unsigned>(CalendarDate(m_Ticks).day()));
}

int DateTime::DayOfYear() const {
    return (*this - DateTime(Year(), 1, 1)).Days() + 1;
}

DayOfWeek DateTime::GetDayOfWeek() const {
    return static_cast<DayOfWeek>(chrono::weekday(CalendarDate(m_Ticks)).c_encoding());
}

DateTime DateTime::AddMonths(int count) const {
    // Counts months from January of a year 0, so that division gives the year and the remainder
    // the month. 31 January 2024 plus 1 is 24,289: year 2024, month 2, and the day drops to 29.
    const int64_t months = Year() * int64_t{12} + Month() - 1 + count;
    const auto year = static_cast<int>(months / 12);
    const auto month = static_cast<int>(months % 12) + 1;
    // `DaysInMonth` throws when the count has left the years 1 to 9999, including when it is
    // negative.
    return DateTime(year, month, std::min(Day(), DaysInMonth(year, month))) + TimeOfDay();
}

DateTime DateTime::AddYears(int count) const {
    // The clamp keeps the product within `int`. A shift of 10,000 years leaves the range from
    // every date, so clamped counts still throw.
    return AddMonths(std::clamp(count, -10'000, 10'000) * 12);
}

// The result is not marked as local, so converting it again shifts it twice.
DateTime DateTime::ToLocalTime() const {
    const std::time_t seconds = ToUnixSeconds();
    std::tm local{};
    localtime_r(&seconds, &local);
    // `tm_gmtoff` is the zone's offset in seconds at that moment, daylight saving included. The
    // clamp keeps times near either end of the range from throwing.
    return FromTicks(std::clamp<int64_t>(m_Ticks + local.tm_gmtoff * TimeSpan::TicksPerSecond, 0, MaxTicks));
}

std::string DateTime::ToString(std::string_view form) const {
    std::string text;
    for (const FormToken& token : TokenizeDateForm(form)) text += PrintDateToken(*this, token);
    return text;
}

DateTime DateTime::operator+(TimeSpan span) const {
    // The sum is checked twice: for 64 bits by `TimeSpan`, then for the years 1 to 9999 by
    // `FromTicks`.
    return FromTicks((TimeSpan::FromTicks(m_Ticks) + span).Ticks());
}

DateTime DateTime::operator-(TimeSpan span) const {
    return FromTicks((TimeSpan::FromTicks(m_Ticks) - span).Ticks());
}

} // namespace engine
