/*
 * Drives the GDPR prompt through its menu: a scripted host serves the terms document, the
 * manager's routine runs until the menu waits for an answer, and taps on named controls finish it.
 * A test that wants the menu has to call AskForConsent first, since that clears both stored
 * answers; on a fresh profile the routine ends at once. Results are read from the static checks,
 * PlayerPrefs and the text of the age field.
 */
#include "app/config/endpoint_manager.h"
#include "core/player_prefs.h"
#include "core/tasks/task_manager.h"
#include "core/time/chrono.h"
#include "engine/device/url_opener.h"
#include "engine/input/input.h"
#include "engine/storage/settings.h"
#include "engine/ui/controls/input_field.h"
#include "platform/consent/gdpr_manager.h"
#include "platform/consent/gdpr_menu.h"
#include "support/menu_test.h"
#include "support/scripted_server.h"
#include "support/ui.h"

namespace {

constexpr char Document[] =
    R"({"TOSVersion": 3, "TOSURL": "https://quor.example/terms", "PrivacyURL": "https://quor.example/privacy"})";

class ConsentTest : public MenuTest {
protected:
    RoutineHandle AskForConsent() {
        Chrono::Initialize();
        m_Host.SetHandler([](const auto&) { return ScriptedServer::Reply{.Body = Document}; });
        engine::Settings::Set("endpoints", m_Host.Url("/"));
        EXPECT_TRUE(EndpointManager::Instance()->TrySetData(Document));
        m_Manager->SetAcceptedGDPR(false);
        m_Manager->SetAgeGatePassed(false);
        const RoutineHandle step = Core::TaskManager::Instance()->StartRoutine(m_Manager->DoGDPR());
        Settle();
        return step;
    }

    ScriptedServer m_Host;
    Ref<GDPRManager> m_Manager = Director::GetOrCreate<GDPRManager>();
};

TEST_F(ConsentTest, AsksAndStoresOnlyWhenConsentIsMissing) {
    // A first MoveNext that returns false means the routine finished without a single wait, and
    // the missing key shows that it stored nothing on the way.
    EXPECT_FALSE(m_Manager->DoGDPR().MoveNext());
    EXPECT_FALSE(PlayerPrefs::HasKey("acceptedGDPR"));

    std::vector<std::string> opened;
    engine::RedirectOpenedUrls([log = &opened](const std::string& url) { log->push_back(url); });
    const RoutineHandle step = AskForConsent();
    const auto menu = Menu<GDPRMenu>();
    Screenshot("consent");
    EXPECT_FALSE(FindShown(menu, "AgeGate"));
    TapAndSettle(menu, "Terms");
    TapAndSettle(menu, "Privacy");
    engine::Input::InjectBack();
    Settle();
    EXPECT_THAT(opened, testing::ElementsAre("https://quor.example/terms", "https://quor.example/privacy"));
    EXPECT_TRUE(step.IsRunning());
    EXPECT_FALSE(GDPRManager::IsGDPRComplied(""));

    TapAndSettle(menu, "Accept");
    EXPECT_FALSE(step.IsRunning() || menu->IsOpen());
    EXPECT_EQ(menu->ID() + " " + menu->ActionDone(), "gdpr accept");
    // The stored number is the accepted TOSVersion, 3 in Document, not a plain yes.
    EXPECT_EQ(PlayerPrefs::GetInt("acceptedGDPR"), 3);
    EXPECT_TRUE(GDPRManager::IsGDPRComplied("") && GDPRManager::IsAgeGateRequirementPassed(""));
}

TEST_F(ConsentTest, TheAgeIsTypedSteppedAndWrapped) {
    AskForConsent();
    const auto menu = Menu<GDPRMenu>();
    const auto age = menu->GetComponentInChildren<engine::InputField>(true);
    age->GetTransform()->Parent()->GetSceneObject()->SetActive(true);
    Settle();
    Screenshot("age-gate");

    // Input that gives no usable age falls back to 14, while 997 ends as 99, the top of the range.
    for (const auto& [typed, shown] : {std::pair{"0", "14"}, {"x", "14"}, {"997", "99"}}) {
        TapAndSettle(menu, "Age");
        engine::Input::InjectText(typed);
        Step();
        EXPECT_EQ(age->GetText(), shown);
    }
    // The buttons wrap at both ends: Older goes from 99 to 1, and Younger from 1 back to 99.
    TapAndSettle(menu, "Older");
    EXPECT_EQ(age->GetText(), "1");
    TapAndSettle(menu, "Younger");
    EXPECT_EQ(age->GetText(), "99");

    // A held button repeats after a delay: at 0.45 seconds the age is still 99, and at 0.95 it has
    // dropped by 5 to 10 years. The range leaves room for frame timing.
    test::PressAt(test::ScreenPointOf(FindShown(menu, "Younger")));
    StepFor(0.45f);
    EXPECT_EQ(age->GetText(), "99");
    StepFor(0.5f);
    EXPECT_THAT(std::stoi(age->GetText()), testing::AllOf(testing::Le(94), testing::Ge(89)));
}

} // namespace
