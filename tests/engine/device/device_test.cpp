/*
 * Exercises link opening, the locale and time zone lookups, and calls through the Java bridge.
 * Links go either to a callback or to an `xdg-open` script that a test writes into a folder on
 * PATH. The redirect, the environment variables and the display settings belong to the whole
 * process, so they outlast the statement that sets them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/device/java_bridge.h"
#include "engine/device/system_info.h"
#include "engine/device/url_opener.h"
#include "engine/gfx/screen.h"
#include "support/temp_folder.h"

namespace engine {
namespace {

TEST(UrlOpener, OpensOnlyWebMailAndStoreLinks) {
    // Static, so that the lambda can use it without a capture.
    static std::vector<std::string> opened;
    RedirectOpenedUrls([](const std::string& url) { opened.push_back(url); });
    const std::vector<std::string> good{"HTTPS://example.com/?a=$(b)", "mailto:a@example.com", "market://details?id=a"};
    for (const std::string& url : good) OpenUrl(url);
    // Refused are an empty link, a scheme outside the list, text that a program could read as an
    // option, a bare path, a leading space and an embedded line break.
    for (const char* url : {"", "file:///etc/passwd", "--manual", "/bin/sh", " http://a", "http://a\nb"}) OpenUrl(url);
    EXPECT_EQ(opened, good);
}

/// The desktop's opener decides: a link opens only when it says so, or when it stays with the program it started.
TEST(UrlOpener, ALinkOpensOnlyWhenTheDesktopsOpenerTakesIt) {
    const TempFolder programs;
    // Copied into a string, since setenv may invalidate the pointer that getenv returned.
    const std::string path = std::getenv("PATH");
    setenv("PATH", programs.Path().c_str(), 1);
    // PATH holds nothing but the temporary folder while these run, so the scripts name
    // `/bin/sleep` in full. The last script is still running when OpenUrl answers, which counts as
    // opened.
    const std::tuple<const char*, bool> cases[] = {
        {"echo 'www-browser: not found' >&2; exit 3", false},
        {"exit 0", true},
        {"exec /bin/sleep 3", true},
    };
    for (const auto& [script, opens] : cases) {
        SCOPED_TRACE(script);
        std::ofstream(programs / "xdg-open") << "#!/bin/sh\n" << script << "\n";
        std::filesystem::permissions(programs / "xdg-open", std::filesystem::perms::owner_all);
        EXPECT_EQ(OpenUrl("https://example.com/"), opens);
    }
    std::filesystem::remove(programs / "xdg-open");
    EXPECT_FALSE(OpenUrl("https://example.com/"));
    setenv("PATH", path.c_str(), 1);
}

TEST(UrlOpener, ARedirectCanSayThatNothingOpened) {
    static int handed = 0;
    // The callback still receives the link; the second argument is what OpenUrl then returns.
    RedirectOpenedUrls([](const std::string&) { ++handed; }, false);
    EXPECT_FALSE(OpenUrl("https://example.com/"));
    RedirectOpenedUrls(nullptr);
    EXPECT_EQ(handed, 1);
}

TEST(SystemInfo, ReadsLanguageCountryAndZoneFromTheEnvironment) {
    // The encoding after the dot and the modifier after the at sign are ignored. `C` counts as
    // English without a country, and an unknown code gives no country either.
    const std::tuple<const char*, SystemLanguage, const char*> cases[] = {
        {"ko_KR.UTF-8", SystemLanguage::Korean, "KR"},
        {"zh_TW", SystemLanguage::ChineseTraditional, "TW"},
        {"de_DE@euro", SystemLanguage::German, "DE"},
        {"C.UTF-8", SystemLanguage::English, ""},
        {"xx", SystemLanguage::Unknown, ""}};
    for (const auto& [locale, language, country] : cases) {
        // LC_ALL changes on each round, so an answer kept from the first locale would fail the
        // second.
        setenv("LC_ALL", locale, true);
        EXPECT_EQ(SystemInfo::Language(), language) << locale;
        EXPECT_EQ(SystemInfo::CountryCode(), country) << locale;
    }
    setenv("TZ", ":Asia/Seoul", true);
    EXPECT_EQ(SystemInfo::TimeZone(), "Asia/Seoul");
}

TEST(JavaBridge, DisplayMetricsMeasureTheScreen) {
    Screen::SetDisplay({.MeasuredDpi = 403.5f});
    const JavaObject metrics = JavaObject::Create("android.util.DisplayMetrics");
    const auto windows = JavaObject::CurrentActivity().Call<JavaObject>("getWindowManager");
    // `getMetrics` gives its result by filling the object passed to it, so `metrics` has to exist
    // before the call and is read after it.
    windows.Call<JavaObject>("getDefaultDisplay").Call("getMetrics", metrics);
    EXPECT_EQ(metrics.Get<float>("xdpi"), 403.5f);
    EXPECT_EQ(metrics.Get<float>("ydpi"), 403.5f);
}

TEST(JavaBridge, CarriesNullsAndReportsWhatIsMissing) {
    // `echo` hands back its first argument, so each call below tests one conversion out and back.
    const auto statics = std::make_shared<JavaInstance>("test.Echo");
    statics->Define("echo", [](const JavaArguments& arguments) { return arguments.at(0); });
    DefineJavaClass("test.Echo", {.Statics = statics});
    const JavaObject echo = JavaObject::Class("test.Echo");

    EXPECT_EQ(echo.Call<std::string>("echo", "text"), "text");
    EXPECT_EQ(echo.Call<std::optional<std::string>>("echo", nullptr), std::nullopt);
    EXPECT_THROW(echo.Call<int32_t>("echo", nullptr), JavaException);
    // The value 1 would fit, but a 64-bit integer is not narrowed to a 32-bit result.
    EXPECT_THROW(echo.Call<int32_t>("echo", int64_t{1}), JavaException);
    EXPECT_THROW(echo.Call("absent"), JavaException);
    // The class was defined with statics alone, so it can be named but not constructed.
    EXPECT_THROW(JavaObject::Create("test.Echo"), JavaException);
    EXPECT_THROW(JavaObject::Class("test.Absent"), JavaException);
    // The null object comes back as a null object, and it is the call on it that throws, with a
    // different exception type.
    EXPECT_THROW(echo.Call<JavaObject>("echo", JavaObject()).Call("echo"), NullReferenceException);
}

} // namespace
} // namespace engine
