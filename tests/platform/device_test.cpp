/*
 * Checks the device helpers on a desktop machine, where Java classes, the display, the support
 * desk and the URL opener are replaced through the engine's own hooks. Failures show up as log
 * lines, taken with TakeErrors, or as exceptions. The mail tests catch the finished mailto
 * address, to show that text from a translation or a caller stays inside its own field.
 */
#include "engine/base/strings.h"
#include "engine/device/java_bridge.h"
#include "engine/device/phone_services.h"
#include "engine/device/url_opener.h"
#include "engine/gfx/screen.h"
#include "engine/text/language_source.h"
#include "engine/text/localizer.h"
#include "platform/device/core_web_util.h"
#include "platform/device/customer_support.h"
#include "platform/device/device_util.h"
#include "support/account_test.h"
#include "support/content.h"

namespace {

using namespace testing;
using DeviceTest = EngineTest;

TEST_F(DeviceTest, FactsComeFromThisMachine) {
    setenv("LC_ALL", "fr_CA.UTF-8", 1);
    EXPECT_EQ(DeviceUtil::GetCountryCodeFromIP(), "CA");
    EXPECT_GT(DeviceUtil::GetInstallDateTime(), 1'600'000'000'000);
    EXPECT_THAT(DeviceUtil::GetBatteryPercent(), AllOf(Ge(-1), Le(100)));
    EXPECT_NE(DeviceUtil::GetTimezone(), "");
    EXPECT_EQ(DeviceUtil::GetAdID() + DeviceUtil::GetGPU(), "");

    // Inches are pixels divided by dots per inch: 4.59 at 480 comes from about 2203 pixels. A
    // density of 0 gives 0 instead of a division by zero.
    engine::Screen::SetDisplay({.Dpi = 480});
    EXPECT_NEAR(DeviceUtil::GetScreenInches(), 4.59f, 0.01f);
    engine::Screen::SetDisplay({.Dpi = 0});
    EXPECT_EQ(DeviceUtil::GetScreenInches(), 0);
}

TEST_F(DeviceTest, OnlyTheAdvertisingIdCatchesJavaFailures) {
    // Both classes are defined without methods, so calls into them fail. GetCountryCode passes
    // that failure on, while GetAdID turns it into an empty id and one logged error.
    engine::DefineJavaClass("ca.harnvik.harnvikandroidutil.Main", {});
    engine::DefineJavaClass("com.google.android.gms.ads.identifier.AdvertisingIdClient", {});
    EXPECT_THROW(DeviceUtil::GetCountryCode(), engine::JavaException);
    EXPECT_EQ(DeviceUtil::GetAdID(), "");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("getAdvertisingIdInfo")));
}

TEST_F(DeviceTest, TheReviewIsUnavailableOnTheDesktop) {
    DeviceUtil::ShowRateUs();
    EXPECT_THAT(TakeErrors(), ElementsAre("[AndroidDeviceUtil] error requesting review Unavailable"));
}

TEST_F(DeviceTest, SupportOpensOnceInitialisedAndNamesThePlayer) {
    struct Desk : engine::SupportDesk {
        void Install(std::string_view, std::string_view) override {}
        bool ShowFaqs(const engine::Json& configuration) override {
            Shown = configuration;
            return true;
        }
        engine::Json Shown;
    };
    const auto desk = New<Desk>();
    engine::SupportDesk::Current() = desk;
    test::CreateAccount();

    CustomerSupportManager::Instance()->ShowConvo();
    EXPECT_THAT(TakeErrors(),
                ElementsAre("[CustomerSupportManager] Can't show convo. Sdk is null. Initialized: False"));
    CustomerSupportManager::Instance()->Initialize();
    CustomerSupportManager::Instance()->ShowConvo();
    EXPECT_EQ(desk->Shown.At("customMetadata").At("Player ID"), test::AccountID);
}

TEST_F(DeviceTest, AMailSubjectCannotAddFields) {
    test::CreateAccount();
    // SendCustomerSupportEmail takes the names of terms, not finished text. The translated subject
    // holds &, = and #, which would start a new field or cut the address off if they were not
    // percent-encoded.
    engine::Localizer::AddSource(*Cast<engine::LanguageSource>(test::BuildAsset(
        R"({ LanguageSource: { Languages: { en: "English" }, Terms: { Subject: "Q&cc=x #1", Body: "a&b" } } })")));
    std::string url;
    engine::RedirectOpenedUrls([target = &url](const std::string& opened) { *target = opened; });

    EmailUtility::SendCustomerSupportEmail("Subject", "Body");
    // The player's id opens the body, and the translated text stands at its end between lines that
    // hold a single space.
    EXPECT_THAT(url,
                AllOf(StartsWith("mailto:support@quor.example?subject=Q%26cc%3Dx%20%231&body=PlayerID%3A%20user-1%0A"),
                      EndsWith("%0A%20%0Aa%26b%0A%20%0A")));
}

TEST_F(DeviceTest, MailTextsCannotAddParameters) {
    // Static, so that the handler can write to it without a capture.
    static std::string opened;
    engine::RedirectOpenedUrls([](const std::string& url) { opened = url; });
    Core::CoreWebUtil::OpenEmail("help@example.com", "a b+c&cc=x", "");
    EXPECT_EQ(opened, "mailto:help@example.com?subject=a%20b%2Bc%26cc%3Dx&body=");
    EXPECT_EQ(Core::CoreWebUtil::GetMd5Hash(""), "d41d8cd98f00b204e9800998ecf8427e");
}

} // namespace
