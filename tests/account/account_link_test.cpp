/*
 * Drives the linking of a platform sign-in to a game account against two scripted servers:
 * m_Identity issues proofs of sign-in, while replies queued with Answer serve the game commands,
 * which are then read back through Commands. The set-up signs the profile in and looks its account
 * up once without finding one, so that lookup is already command 0 when a test body starts.
 * Replies have to be queued before the routine that uses them is finished, because Finish steps
 * the program until the routine completes.
 */
#include "account/account_record.h"
#include "account/link/account_link_status_director.h"
#include "account/link/account_selection_director.h"
#include "core/localization/loc_util.h"
#include "engine/base/files.h"
#include "engine/base/strings.h"
#include "engine/storage/profile.h"
#include "engine/storage/settings.h"
#include "engine/text/language_source.h"
#include "platform/social/social_authenticator_director.h"
#include "platform/tavorin/sdk/sdk_provider.h"
#include "platform/tavorin/tavorin_manager.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/scripted_server.h"
#include "support/ui.h"
#include "ui/popups/system_popup.h"

using engine::Json;

namespace {

constexpr auto Profile = SocialAuthenticatorType::Tavorin;
// The refusal arrives as a payload with isSuccess false, not as an error reply. Its two ids are
// the accounts between which the player then has to choose.
constexpr const char* Conflict = R"({"payload":{"isSuccess":false,
    "local_acct_info":{"user_id":"mine"},"conflicted_acct_info":{"user_id":"theirs"}}})";
constexpr const char* LinkedAccount = R"({"payload":{"user_id":"theirs","password":"their-password"}})";

/// A device whose profile has signed in at the identity service, and which has no account yet.
class AccountLinkTest : public AccountTest {
protected:
    // The handler, address and profile id come first, so that the first sign-in already reaches
    // m_Identity as profile-1.
    void SetUp() override {
        m_Identity.SetHandler([](const ScriptedServer::Request& request) {
            const Json asked = Json::Parse(request.Body);
            // The token is built from the user that was asked for, so a test can tell whose proof
            // was passed on.
            return ScriptedServer::Reply{
                .Body = Json::Object({{"token", "proof of " + asked.At("user").AsString()}}).Dump()};
        });
        engine::Settings::Set("identityService", m_Identity.Url("/identity/"));
        engine::Settings::Set("serviceProfileId", "profile-1");
        Tavorin::SdkProvider::CreateSceneObject();
        Finish(Start(TavorinManager::Instance()->Initialize(std::nullopt)));
        // An empty user_id is the reply for a profile without an account, and leaves the record
        // without a local one.
        Answer(R"({"payload":{"user_id":""}})");
        Finish(Start(Selection().SelectAccount(Profile)));
    }

    static AccountSelectionDirector& Selection() { return *AccountSelectionDirector::Instance(); }
    static Ref<Core::TaskManager::Task> Start(Routine routine) {
        return Core::TaskManager::Instance()->CreateTask(std::move(routine))->Start();
    }
    // The assertion ends only this helper, so after a wait that fails the calling test still runs
    // on.
    static void Finish(const Ref<Core::TaskManager::Task>& task) {
        ASSERT_TRUE(StepUntil([&] { return task->Complete(); }));
    }

    // Expects the caller to have queued the Conflict reply and then the reply to whatever the
    // tapped button sends. The link task is finished only after the tap, because it waits for the
    // player's choice.
    void LinkAndAnswerConflict(std::string_view button) {
        engine::SceneObject::Create("TimeScale")->AddComponent<Core::TimeScaleManager>();
        LocUtil::UpdateSources(test::LoadStarterAsset<engine::LanguageSource>("BuiltinTexts"));
        const auto popup = test::InstantiateStarter("SystemPopup");
        const auto task = Start(Selection().LinkAccount(Profile, "mine"));
        ASSERT_TRUE(StepUntil(&SystemPopup::IsMenuOpen));
        StepFor(1);
        test::Tap(popup->GetTransform()->Find(std::string("Root/Window/Buttons/") + std::string(button)));
        Finish(task);
    }

    // Kept apart from the game server, so sign-ins do not shift the indexes in Commands.
    ScriptedServer m_Identity;
};

TEST_F(AccountLinkTest, ASignInBringsItsAccountIfItHasOne) {
    // The whole payload is compared, so sending the profile's secret along with the proof would
    // fail here.
    EXPECT_EQ(Commands().at(0).At("payload"),
              Json::Parse(R"({"platform_user_id":"profile-1","platform":"QX","platform_token":"proof of profile-1"})"));
    const Json signIn = Json::Parse(m_Identity.Requests().at(0).Body);
    EXPECT_EQ(signIn.At("user"), Json("profile-1"));
    const std::string& secret = signIn.At("secret").AsString();
    EXPECT_FALSE(secret.empty()) << "the profile's own secret";
    EXPECT_FALSE(engine::Contains(engine::ReadTextFile(engine::Profile::Folder() / "service-profile.secret"), secret))
        << "kept in the clear";
    for (const std::string& line : TakeInfos()) EXPECT_FALSE(engine::Contains(line, "proof of")) << "a secret logged";
    EXPECT_FALSE(AccountRecordDirector::Record()->HasLocal());

    Answer(LinkedAccount);
    Finish(Start(Selection().SelectAccount(Profile)));
    EXPECT_EQ(AccountRecordDirector::Record()->Password(), "their-password");
}

// The server takes no sign-in without its proof, so a device whose sign-in has none asks for no account and links
// none, rather than asking for ever.
TEST_F(AccountLinkTest, ASignInWithoutItsProofIsNeitherLookedUpNorLinked) {
    // The lookup from the set-up is already counted, so the test compares with this number and not
    // with zero.
    const size_t sent = Commands().size();
    m_Identity.SetHandler([](const ScriptedServer::Request&) { return ScriptedServer::Reply{.Status = 403}; });
    TavorinManager::Instance()->Login(nullptr);
    ASSERT_TRUE(StepUntil([] { return !TavorinManager::Instance()->LoggingIn(); }));
    // The refused login also drops the token of the earlier sign-in; otherwise the two calls below
    // could go out with the old proof.
    EXPECT_EQ(TavorinManager::Instance()->AccessToken(), "");
    Finish(Start(Selection().SelectAccount(Profile)));
    Finish(Start(Selection().LinkAccount(Profile, "mine")));
    EXPECT_EQ(Commands().size(), sent);
}

TEST_F(AccountLinkTest, ANewLinkIsKnownAtOnce) {
    Answer(R"({"payload":{"isSuccess":true}})");
    Finish(Start(Selection().LinkAccount(Profile, "mine")));
    EXPECT_TRUE(AccountLinkStatusDirector::Instance()->IsAuthenticatorTypeLinked(Profile));
}

TEST_F(AccountLinkTest, KeepingANewAccountLinksItBeforeItIsInTheRecord) {
    Answer(Conflict);
    // Replies to the social.set that follows the choice.
    Answer();
    LinkAndAnswerConflict("Accept");
    EXPECT_EQ(Commands().back().At("cmd"), Json("social.set"));
    EXPECT_EQ(Commands().back().At("payload").At("user_id"), Json("mine"));
}

TEST_F(AccountLinkTest, GivingUpTheLocalAccountRestoresTheOther) {
    // Static, so that the lambda can write to it without a capture and it outlives the test body.
    static std::string restored;
    AccountMessage::RegisterAction(AccountMessage::Type::Restored, [](const AccountMessage::Restored& data) {
        restored = data.AbandonedUserID + ">" + data.RestoredUserID;
    });
    Answer(Conflict);
    // Supplies the password of the account that takes the place of the local one.
    Answer(LinkedAccount);
    LinkAndAnswerConflict("Decline");
    EXPECT_EQ(restored, "mine>theirs");
    EXPECT_EQ(AccountRecordDirector::Record()->AccountID(), "theirs");
}

} // namespace
