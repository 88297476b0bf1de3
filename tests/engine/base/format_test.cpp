/*
 * Pins down how values become text and how text becomes values again: number forms, format holes,
 * string helpers, UTF-8, dates, spans, ids and the log's listeners. Most tests compare exact text
 * from tables of cases, and the text that names a case is streamed into its failure. Malformed
 * input must throw or return false, while malformed UTF-8 is replaced or passed through.
 */
#include "engine/base/format.h"

#include <gmock/gmock.h>

#include "engine/base/date_time.h"
#include "engine/base/exception.h"
#include "engine/base/guid.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/base/strings.h"

namespace engine {
namespace {

using testing::ElementsAre;

TEST(Format, PrintsNumbersInEachForm) {
    // Halves round away from zero, and on the decimal digits rather than the binary value: 2.675
    // is stored slightly below that, yet F2 gives 2.68. A result that rounds to zero drops its
    // sign, as -0.004 does. In custom forms digits fill from the right, so 1234 in 00:00 gives
    // 12:34, and sections split by semicolons serve positive, negative and zero values.
    const struct {
        double Value;
        const char* Form;
        const char* Text;
    } cases[] = {
        {0, "", "0"},
        {-0.0, "", "0"},
        {0.1, "", "0.1"},
        {1200, "", "1200"},
        {0.0001, "", "0.0001"},
        {0.00001, "", "1E-05"},
        {1.5e20, "", "1.5E+20"},
        {1234567.891, "N2", "1,234,567.89"},
        {999.5, "N0", "1,000"},
        {-2.5, "F0", "-3"},
        {2.675, "F2", "2.68"},
        {-0.004, "F2", "0.00"},
        {0.006, "F2", "0.01"},
        {0.0006, "F2", "0.00"},
        {0.1255, "P1", "12.6 %"},
        {1234.5, "E2", "1.23E+003"},
        {1234.5, "G3", "1.23E+03"},
        {7, "00", "07"},
        {123, "00", "123"},
        {-7, "00", "-07"},
        {0.5, "#.##", ".5"},
        {3, "0.##", "3"},
        {1234.567, "#,0.0#", "1,234.57"},
        {0.25, "0%", "25%"},
        {1234, "00:00", "12:34"},
        {-3, "+0;(0);'none'", "(3)"},
        {0, "+0;(0);'none'", "none"},
        {-HUGE_VAL, "N0", "-Infinity"},
    };
    for (const auto& [value, form, text] : cases) EXPECT_EQ(ToString(value, form), text) << value << " as " << form;

    // A float prints its own shortest digits, not those of the double it widens to. D3 counts
    // digits without the sign, and X shows a negative int as its 32-bit two's complement.
    EXPECT_EQ(Format("{0} {1:D3} {2:X} {3:x2} {4:N0}", 0.1f, -5, -1, uint8_t{10}, INT64_MIN),
              "0.1 -005 FFFFFFFF 0a -9,223,372,036,854,775,808");
    EXPECT_EQ(ToString(UINT64_MAX), "18446744073709551615");
}

TEST(Format, FillsHolesAndRefusesMalformedOnes) {
    // Widths count characters, not bytes: é takes two bytes but still gets two spaces to fill
    // three places. Doubled braces print one brace, and an argument that no hole uses is ignored.
    EXPECT_EQ(Format("{{{1}}} {0,3}|{0,-3}|", "é", true, "spare"), "{True}   é|é  |");
    EXPECT_EQ(Concat(Vector2(1, 2), Vector2Int(1, 2), std::optional<int>(), 'c', std::optional(4)),
              "(1.00, 2.00)(1, 2)c4");
    // With one argument only index 0 exists, so {1} is refused like the broken holes, the huge
    // width and the unknown form Q.
    for (const char* format : {"{1}", "{", "}", "{0", "{}", "{a}", "{-1}", "{0,x}", "{0,99999999}", "{0:Q}"}) {
        EXPECT_THROW(Format(format, 1), FormatException) << format;
    }
}

TEST(Strings, SplitReplaceAndCase) {
    EXPECT_THAT(Split("a,,b,", ','), ElementsAre("a", "", "b", ""));
    EXPECT_THAT(SplitAny(" a;b ", "; ", SplitOptions::RemoveEmpty), ElementsAre("a", "b"));
    // Replacement goes on after the match and does not look at its own output: the first two
    // letters become one a and the third is kept.
    EXPECT_EQ(Replace("aaa", "aa", "a"), "aa");
    EXPECT_EQ(Replace("abc", "", "x"), "abc");
    EXPECT_EQ(Trim(" \t"), "");
    EXPECT_EQ(ToUpper("éж\xFF"), "ÉЖ\xFF");
    // The same order as that of the upper-case texts, for ASCII and past it.
    for (const auto& [a, b] : {std::pair("m_Name", "M_NAME"),
                               {"Name", "Names"},
                               {"b", "A_"},
                               {"_", "a"},
                               {"Éa", "éB"},
                               {"xé", "xÉ"},
                               {"xé", "xz"},
                               {"z\xFF", "z\xFE"},
                               {"", "é"}}) {
        const auto sign = [](int order) { return (order > 0) - (order < 0); };
        // Only the signs are compared, since the size of a comparison result means nothing. The
        // underscore lies between the upper-case and lower-case ASCII letters, so folding to lower
        // case would put it before a, where the upper-case order puts it after.
        EXPECT_EQ(sign(CompareIgnoreCase(a, b)), sign(ToUpper(a).compare(ToUpper(b)))) << a << " " << b;
        EXPECT_EQ(sign(CompareIgnoreCase(b, a)), -sign(CompareIgnoreCase(a, b))) << a << " " << b;
    }
    EXPECT_EQ(EscapeUrl("a b+é"), "a%20b%2B%C3%A9");
    // Percent signs without two hex digits after them stay as they are, also at the end of the
    // text.
    EXPECT_EQ(UnescapeUrl("a%20b%zz%C3%A9%4"), "a b%zzé%4");
}

TEST(Strings, ParsesOnlyWholeNumbers) {
    EXPECT_EQ(Parse<int>(" +12 "), 12);
    EXPECT_EQ(Parse<float>("-1.5e2"), -150);
    // The last text is one more than the largest int, so overflow is refused rather than wrapped
    // or clamped.
    for (const char* text : {"", "1.5", "12x", "+-1", "2147483648"})
        EXPECT_THROW(Parse<int>(text), FormatException) << text;
    for (const char* text : {"inf", "nan", "1,5", "1e999"}) EXPECT_THROW(Parse<float>(text), FormatException) << text;
}

TEST(Strings, MalformedUtf8IsReplacedByteByByte) {
    EXPECT_EQ(EncodeUtf8(DecodeUtf8("aé€😀")), "aé€😀");
    EXPECT_EQ(Utf8Substring("aé€😀", 1, 2), "é€");
    // An overlong zero, a surrogate, a value past U+10FFFF and a cut-off sequence. Each byte gives
    // its own replacement character, so the result is as long as the input has bytes.
    for (const char* text : {"\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82"}) {
        EXPECT_FALSE(IsValidUtf8(text));
        EXPECT_EQ(DecodeUtf8(text), std::u32string(std::strlen(text), U'\uFFFD'));
    }
}

TEST(DateTime, ReadsAndPrints) {
    const DateTime time(2024, 2, 29, 13, 5, 9, 120);
    EXPECT_EQ(time.ToUnixMilliseconds(), 1709211909120);
    EXPECT_EQ(Format("{0:yyyy-MM-dd'T'HH:mm:ss.fff'Z'} {0:ddd MMM h tt}", time),
              "2024-02-29T13:05:09.120Z Thu Feb 1 PM");
    // All three name the same instant: .12 means 120 milliseconds, and 15:35 at +02:30 is 13:05 in
    // UTC.
    for (const char* text : {"2024-02-29T13:05:09.12Z", "2024-02-29 15:35:09.120+02:30", "2/29/2024 1:05:09.12 PM"}) {
        EXPECT_EQ(DateTime::Parse(text), time) << text;
    }
    // The last text is well formed, but taking off its offset leads to an hour before the first
    // day of year 1.
    for (const char* text : {"", "2023-02-29", "2024-01-01T24:00", "2024-01-01x", "0001-01-01T00:00+01:00"}) {
        EXPECT_THROW(DateTime::Parse(text), FormatException) << text;
    }
    EXPECT_EQ(DateTime::ParseExact(DateTime::MaxValue().ToString("o"), "o").Year(), 9999);
    EXPECT_THROW(DateTime::ParseExact("2024-2-29T13:05:09", "s"), FormatException);
    // 2025 has no 29 February, so the day falls back to the 28th.
    EXPECT_EQ(time.AddYears(1).Date(), DateTime(2025, 2, 28));
    EXPECT_THROW(DateTime::MaxValue().AddSeconds(1), OutOfRangeException);
    EXPECT_THROW(time.AddDays(1e30), OutOfRangeException);
}

TEST(TimeSpan, ReadsWhatItPrints) {
    for (const char* text : {"00:00:00", "-1.02:03:04", "00:00:01.5000000"}) {
        TimeSpan span;
        EXPECT_TRUE(TimeSpan::TryParse(text, span));
        EXPECT_EQ(span.ToString(), text);
    }
    EXPECT_EQ(TimeSpan::FromSeconds(3725).ToString("h\\:mm\\:ss"), "1:02:05");
    EXPECT_THROW(-TimeSpan::MinValue(), OutOfRangeException);
}

TEST(Guid, ReadsWhatItPrints) {
    const Guid made = Guid::NewGuid();
    Guid read;
    EXPECT_NE(made, Guid::NewGuid());
    EXPECT_TRUE(Guid::TryParse(made.ToString(), read));
    EXPECT_EQ(read, made);
    // The sign in front of 32 valid digits must be refused, as must 32 characters that are not hex
    // digits.
    EXPECT_FALSE(Guid::TryParse("-" + made.ToString("N"), read));
    EXPECT_FALSE(Guid::TryParse(std::string(32, 'g'), read));
}

TEST(Log, ListenersMayLogAndLeave) {
    Log::SetConsoleOutput(false);
    std::vector<std::string> heard;
    // The id is captured by reference because it is known only once AddListener returns. The
    // listener removes itself while it is being called and logs again from inside the call; the
    // lasting listener must still get the first message, and does not get the nested one.
    Log::ListenerId once = Log::AddListener([&](LogLevel, std::string_view) {
        Log::RemoveListener(once);
        Log::Error("nested");
    });
    const auto lasting = Log::AddListener([&](LogLevel, std::string_view message) { heard.emplace_back(message); });
    Log::Info("first");
    Log::SetEnabled(false);
    Log::Info("muted");
    // Unlike the Info line before it, an exception reaches the listeners while the log is
    // disabled.
    Log::Exception(IOException("disk"));
    Log::RemoveListener(lasting);
    EXPECT_THAT(heard, ElementsAre("first", "IOException: disk"));
}

} // namespace
} // namespace engine
