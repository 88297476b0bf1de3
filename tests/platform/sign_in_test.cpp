/*
 * Drives sign-ins through SocialAuthenticatorDirector against fake back ends and checks who ends
 * up signed in, and how often that is reported. The fixture gives the director a callback that
 * logs the ID of the authenticator that completed, and the tests read that log after stepping
 * frames. First-party sign-ins are answered by hand through a game services stub; Tavorin ones are
 * fed by the scripted plugin once StartService has run. The platform codes at the end are checked
 * without the fixture.
 */
#include "account/account_record.h"
#include "app/states/game_state_manager.h"
#include "app/states/game_state_transition.h"
#include "core/build_config.h"
#include "core/time/chrono.h"
#include "engine/device/phone_services.h"
#include "engine/scene/application.h"
#include "engine/text/localizer.h"
#include "platform/social/social_authenticator_director.h"
#include "platform/social/social_util.h"
#include "platform/tavorin/quor_tavorin_event_director.h"
#include "platform/tavorin/sdk/sdk_provider.h"
#include "platform/tavorin/tavorin_manager.h"
#include "support/menu_test.h"
#include "support/scripted_plugin.h"
#include "ui/popups/more_to_come_popup.h"

namespace {

using namespace testing;
using engine::Ref;
using Kind = SocialAuthenticatorType;

/// Answers when the test says so.
struct SlowGameServices : engine::GameServices {
    void Activate(const Configuration&) override {}
    // Keeps the completion instead of calling it, so a sign-in stays open until the test answers
    // it by its index in Attempts.
    void Authenticate(Completion onComplete) override { Attempts.push_back(onComplete); }
    bool IsAuthenticated() const override { return SignedIn; }
    std::string UserId() const override { return "player-7"; }
    std::string UserName() const override { return "Seven"; }
    std::string IdToken() const override { return "token-of-player-7"; }

    std::vector<Completion> Attempts;
    bool SignedIn = false;
};

struct EmptyTransition : GameStateTransition {
    explicit EmptyTransition(GameState state) : GameStateTransition(state) {}
    Routine OnUnload(Ref<Object>, GameState) override { co_return; }
    Routine OnLoad(Ref<Object>) override { co_return; }
    Routine OnFinish(Ref<Object>) override { co_return; }
};

class SignInTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        Chrono::Initialize();
        m_Director->Init([log = &m_Completed](const Ref<ISocialAuthenticator>& by) { log->push_back(by->ID()); });
    }

    // Runs the initialisation by hand: the first MoveNext leaves it waiting, the scene object and
    // one frame let it go on, and the second must find it finished. TakeCalls then drops the
    // start-up calls, so a test sees only its own.
    void StartService() {
        Routine initialize = TavorinManager::Instance()->Initialize(std::nullopt);
        EXPECT_TRUE(initialize.MoveNext());
        Tavorin::SdkProvider::CreateSceneObject();
        Step();
        EXPECT_FALSE(initialize.MoveNext());
        Director::Create<QuorTavorinEventDirector>();
        m_Plugin.TakeCalls();
    }

    void ReportUser(std::string_view id, std::string_view language = {}) {
        m_Plugin.SendUser(id, {}, language);
        Step();
    }

    test::ScriptedPlugin m_Plugin;
    Ref<SocialAuthenticatorDirector> m_Director = SocialAuthenticatorDirector::Instance();
    std::vector<std::string> m_Completed;
};

TEST_F(SignInTest, ATimeOutFailsTheSignInAndItsLateAnswerIsIgnored) {
    const auto services = New<SlowGameServices>();
    engine::GameServices::Current() = services;
    m_Director->Login(Kind::FirstParty);
    // The limit lies between 15.9 and 16.1 seconds: still waiting here, given up 0.2 seconds
    // later.
    StepFor(15.9f);
    EXPECT_TRUE(m_Director->FirstParty()->Authenticating());
    StepFor(0.2f);
    EXPECT_FALSE(m_Director->FirstParty()->Authenticating());
    EXPECT_THAT(TakeWarnings(), ElementsAre("[SocialLinkManager] Timed out"));

    m_Director->Login(Kind::FirstParty);
    // Attempt 0 belongs to the sign-in that timed out, so its late failure must not end the second
    // one, which is still within its own limit ten seconds on.
    services->Attempts.at(0)(false, "late");
    StepFor(10);
    EXPECT_TRUE(m_Director->FirstParty()->Authenticating());
    services->SignedIn = true;
    services->Attempts.at(1)(true, "");
    EXPECT_FALSE(m_Director->FirstParty()->Authenticating());

    m_Director->Login(Kind::FirstParty);
    // Once signed in, a further login asks the services nothing and logs no second completion.
    EXPECT_EQ(services->Attempts.size(), 2);
    EXPECT_THAT(m_Completed, ElementsAre("player-7"));
}

TEST_F(SignInTest, UnavailableKindsEndAtOnceWithNoIdentity) {
    for (const Kind kind : {Kind::FirstParty, Kind::SocialNetwork, Kind::Membership}) {
        m_Director->Login(kind);
        EXPECT_FALSE(m_Director->SelectedSocialAuthenticator()->Authenticating());
        // Filled beforehand to prove that a failed lookup clears the output.
        std::string id = "stale";
        EXPECT_FALSE(m_Director->TryGetSocialAuthenticatorID(kind, id));
        EXPECT_EQ(id, "");
    }
    // Membership was asked for last, yet SocialNetwork stays selected: that login does not change
    // the selection.
    EXPECT_EQ(m_Director->SelectedSocialAuthenticator()->AuthenticatorType(), Kind::SocialNetwork);
    EXPECT_THAT(m_Completed, IsEmpty());
}

TEST_F(SignInTest, TheServiceReportsEachNewProfileOnceWhileTheOldOneIsStillHeld) {
    StartService();
    Director::Destroy<QuorTavorinEventDirector>();
    std::vector<std::string> changes;
    // Puts the manager's own ID beside the one in the message. The message goes out before the
    // manager takes the new profile over, so "a>b" reads as old, then new.
    TavorinMessage::RegisterAction(TavorinMessage::Type::UserChange, [log = &changes](
                                                                         const TavorinMessage::TavorinUserData& user) {
        log->push_back(Concat(TavorinManager::Instance()->UserID(), ">", user.GamerProfileId, " ", user.IsFirstLogin));
    });

    m_Director->Login(Kind::Tavorin);
    // Longer than the first-party limit, yet the sign-in still waits. Only a reported user ends
    // it, here an empty one that leaves it unauthenticated.
    StepFor(20);
    EXPECT_TRUE(m_Director->Tavorin()->Authenticating());
    ReportUser("");
    EXPECT_FALSE(m_Director->Tavorin()->Authenticating());
    EXPECT_FALSE(m_Director->IsTypeAuthenticated(Kind::Tavorin));

    // The repeated "a" brings no second change but does complete again: two changes against three
    // completions.
    for (const char* id : {"a", "a", "b"}) ReportUser(id);
    EXPECT_THAT(changes, ElementsAre(">a True", "a>b False"));
    EXPECT_THAT(m_Completed, ElementsAre("a", "a", "b"));
}

TEST_F(SignInTest, AnotherProfileBringsItsLanguageAndLinksTheAccountAnew) {
    StartService();
    GameStateManager::Create()->SetTransition(New<EmptyTransition>(GameState::AccountLink));
    AccountRecordDirector::Instance()->SetAccountRecord("user-1", "password", true, 0, "1", 1, false);

    ReportUser("a", "ko");
    EXPECT_EQ(engine::Localizer::CurrentLanguage(), "Korean");
    EXPECT_TRUE(AccountRecordDirector::Record()->IsIDValid());

    Core::BuildConfig::Current().IsRelease = true;
    // Codes are case-sensitive: "ko" was accepted, "KO" is an error. The profile change goes
    // through all the same, so the record loses its ID and the game moves to AccountLink.
    ReportUser("b", "KO");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("The language KO is not supported")));
    EXPECT_FALSE(AccountRecordDirector::Record()->IsIDValid());
    EXPECT_TRUE(StepUntil([] { return GameStateManager::IsGameState(GameState::AccountLink); }));
}

TEST_F(SignInTest, TheAccessButtonIsHiddenOnUnlistedMenusAndWhenTheOverlayCloses) {
    StartService();
    const auto manager = TavorinManager::Instance();
    manager->ToggleButton(true);
    // Already shown, so no second show call follows; the hide call comes from opening the popup.
    manager->ToggleButton(true);
    Menus()->OpenMenu<MoreToComePopup>();
    EXPECT_THAT(m_Plugin.TakeCalls(), ElementsAre("showTavorinAccessButton", "hideTavorinAccessButton"));

    manager->ToggleButton(true);
    m_Plugin.Send("onTavorinUiHidden");
    Step();
    EXPECT_THAT(m_Plugin.TakeCalls(), ElementsAre("showTavorinAccessButton", "hideTavorinAccessButton"));
}

TEST(SocialUtil, CodesDependOnThePlatform) {
    using namespace QuorRPC::Command::SocialUtil;
    Core::BuildConfig::Current().IsRelease = false; // a code nobody knows is a developer error
    // The output starts as a real kind, so an unknown code must overwrite it with Undefined and
    // return false.
    const auto read = [](std::string_view code) {
        Kind kind = Kind::SocialNetwork;
        const bool known = TryGetAuthenticatorPlatformFromCode(code, kind);
        EXPECT_EQ(known, kind != Kind::Undefined);
        return kind;
    };
    EXPECT_THAT((std::vector{read("AN"), read("IO"), read("SN"), read("QX"), read("MS")}),
                ElementsAre(Kind::FirstParty, Kind::Undefined, Kind::SocialNetwork, Kind::Tavorin, Kind::Membership));
    // Lower case is known on no platform and throws, whereas "IO" above is merely the other
    // platform's code and reads as Undefined.
    EXPECT_THROW(read("qx"), engine::InvalidOperationException);
    EXPECT_THROW(GetAuthenticatorPlatformCode(Kind::Undefined), engine::InvalidOperationException);

    Core::BuildConfig::Current().Platform = Core::BuildPlatform::IOS;
    EXPECT_EQ(GetAuthenticatorPlatformCode(Kind::FirstParty), "IO");
    EXPECT_EQ(read("AN"), Kind::Undefined);
}

} // namespace
