/*
 * Checks the server's mail: which messages an inbox shows and in which language, what a claim pays
 * or why it is refused, and what is remembered for each account. The fixture hands the messages in
 * Sent to the backend through its control channel and then creates a player, who acts on them by
 * id. Messages are shared by the accounts, while the read, claimed and deleted flags belong to one
 * account. The build notes are tested here too, since they pick their language in the same way.
 */
#include "engine/base/format.h"
#include "support/engine_test.h"
#include "support/local_backend.h"
#include "support/tables.h"

namespace {

using engine::Json;

// "Calendar_Day1" of the starter tables gives 500 Cur_Soft.
constexpr const char* Sent = R"({"mail": [
    {"messageId": "Gift", "title": {"en": "A gift", "fr": "Un cadeau"}, "content": "For you", "rewards": {"Cur_Soft": 40}},
    {"messageId": "Chest", "title": "A chest", "rewardId": "Calendar_Day1", "rewards": {"Cur_Hard": 9}},
    {"messageId": "Hello", "title": "Hello", "content": {"en": "Hi", "de": "Hallo"}},
    {"messageId": "Old", "title": "Old", "rewards": {"Cur_Soft": 1}, "activeDate": 10, "expirationDate": 20},
    {"messageId": "Later", "title": "Later", "activeDate": 9999999999}
]})";

class MailCommandTest : public EngineTest {
protected:
    MailCommandTest() {
        test::LoadStarterTables();
        m_Backend.emplace();
        m_Backend->Control(Sent);
        m_Player.emplace(*m_Backend);
        m_Player->Create();
    }

    Json Inbox(std::string_view lang = "en") {
        return m_Player->Send("mail.getInbox", Json::Object({{"offset", ""}, {"limit", 99}, {"lang", lang}}))
            .At("payload")
            .At("messages");
    }
    // Acts as the fixture's player unless another client is given, which lets a test resend a
    // message or act for a second account.
    Json Act(std::string_view command, std::string_view id, BackendClient* player = nullptr) {
        return (player ? *player : *m_Player).Send(command, Json::Object({{"MessageId", id}}));
    }
    // Gives an empty text when the reply has no error, so comparing with "" asserts success.
    static std::string ErrorOf(const Json& reply) {
        const Json* error = reply.Find("error");
        return error ? error->AsString() : std::string();
    }

    std::optional<LocalBackend> m_Backend;
    std::optional<BackendClient> m_Player;
};

TEST_F(MailCommandTest, TheInboxListsTheValidMessagesInTheAskedLanguage) {
    const Json inbox = Inbox("fr");
    std::vector<std::string> ids;
    for (const auto& [key, record] : inbox.Members()) ids.push_back(record.At("Message").At("messageId").AsString());
    // Old expired at 20 and Later is not active before 9999999999, so both are left out; the
    // others keep the order in which they were sent.
    EXPECT_EQ(ids, (std::vector<std::string>{"Gift", "Chest", "Hello"}));
    const Json& gift = inbox.At("Gift");
    EXPECT_EQ(gift.At("Message").At("title").AsString(), "Un cadeau");
    // A plain text serves any language, so the French inbox still shows it.
    EXPECT_EQ(gift.At("Content").AsString(), "For you");
    EXPECT_EQ(gift.At("Rewards"), Json::Parse(R"({"Cur_Soft":40})"));
    EXPECT_FALSE(gift.At("HasRead").AsBool());
    // Gift sets no expiration date, yet the reply must carry the field, and as a string.
    EXPECT_TRUE(gift.At("Message").At("expirationDate").IsString());
    // A language without its text falls back to English.
    EXPECT_EQ(Inbox("de").At("Hello").At("Content").AsString(), "Hallo");
    EXPECT_EQ(Inbox("it").At("Hello").At("Content").AsString(), "Hi");
    // The active date stays the moment the account first saw the message.
    EXPECT_EQ(Inbox().At("Gift").At("Message").At("activeDate"), gift.At("Message").At("activeDate"));
}

TEST_F(MailCommandTest, EachClaimRule) {
    const int64_t soft = m_Player->Held("Cur_Soft");
    const int64_t hard = m_Player->Held("Cur_Hard");
    // The dispenser wins over the plain list.
    EXPECT_EQ(Act("mail.ClaimReward", "Chest").At("payload").At("rewards"),
              Json::Parse(R"({"items":{"Cur_Soft":500}})"));
    EXPECT_EQ(Act("mail.ClaimReward", "Gift").At("payload").At("rewards"), Json::Parse(R"({"items":{"Cur_Soft":40}})"));
    // 500 from the chest's dispenser and 40 from the gift. The gems must not move, because the 9
    // in the chest's plain list are passed over.
    EXPECT_EQ(m_Player->Held("Cur_Soft"), soft + 540);
    EXPECT_EQ(m_Player->Held("Cur_Hard"), hard);

    EXPECT_THAT(ErrorOf(Act("mail.ClaimReward", "Gift")), testing::HasSubstr("is claimed already"));
    EXPECT_THAT(ErrorOf(Act("mail.ClaimReward", "Old")), testing::HasSubstr("is not valid now"));
    EXPECT_THAT(ErrorOf(Act("mail.ClaimReward", "Later")), testing::HasSubstr("is not valid now"));
    EXPECT_THAT(ErrorOf(Act("mail.ClaimReward", "Hello")), testing::HasSubstr("has nothing to claim"));
    EXPECT_THAT(ErrorOf(Act("mail.ClaimReward", "Nobody")), testing::HasSubstr("There is no mail 'Nobody'"));
    // Deleting a message that was claimed is allowed and pays nothing more.
    EXPECT_EQ(ErrorOf(Act("mail.DeleteMessage", "Chest")), "");
    EXPECT_EQ(m_Player->Held("Cur_Soft"), soft + 540);

    const Json inbox = Inbox();
    // A claimed message stays listed with its flag set; it takes a deletion to remove it.
    EXPECT_TRUE(inbox.At("Gift").At("HasClaimed").AsBool());
    EXPECT_FALSE(inbox.Find("Chest")) << "a deleted message leaves the inbox";
}

TEST_F(MailCommandTest, AClaimResentAfterALostReplyIsPaidOnce) {
    const int64_t soft = m_Player->Held("Cur_Soft");
    // The copy must be taken before the claim, so that it repeats the same message. The server
    // then returns the first reply again; a new claim of the same mail would be refused as claimed
    // already.
    BackendClient resent = *m_Player;
    const Json first = Act("mail.ClaimReward", "Gift");
    EXPECT_EQ(Act("mail.ClaimReward", "Gift", &resent), first);
    EXPECT_EQ(m_Player->Held("Cur_Soft"), soft + 40);
}

TEST_F(MailCommandTest, FlagsAreKeptForEachAccount) {
    Act("mail.ReadMessage", "Hello");
    Act("mail.DeleteMessage", "Gift");
    BackendClient other(*m_Backend);
    other.Create();
    // SIGKILL gives the server no chance to save on its way out, so the flags must have been
    // stored when the commands were handled.
    m_Backend->Stop(SIGKILL);
    m_Backend->Start();
    m_Player->Login();

    const Json mine = Inbox();
    // Reading keeps a message in the inbox, whereas the deleted Gift is gone for this account.
    EXPECT_TRUE(mine.At("Hello").At("HasRead").AsBool());
    EXPECT_FALSE(mine.Find("Gift"));
    const Json theirs =
        other.Send("mail.getInbox", Json::Object({{"offset", ""}, {"limit", 99}, {"lang", "en"}})).At("payload");
    EXPECT_FALSE(theirs.At("messages").At("Hello").At("HasRead").AsBool());
    EXPECT_TRUE(theirs.At("messages").Find("Gift"));
    // The first account's deletion must not use up the gift for the second, which can still claim
    // its 40 coins.
    EXPECT_EQ(Act("mail.ClaimReward", "Gift", &other).At("payload").At("rewards"),
              Json::Parse(R"({"items":{"Cur_Soft":40}})"));
}

TEST_F(MailCommandTest, TheNotesAreGivenForTheLanguageAsked) {
    const auto notes = [this](std::string_view lang) {
        return m_Player->Send("mail.getNote", Json::Object({{"version", "1.0"}, {"lang", lang}})).At("payload");
    };
    // Before any notes are set the reply still has its full shape, with empty texts instead of
    // missing fields or an error.
    EXPECT_EQ(notes("en").At("Message").At("title").AsString(), "");
    EXPECT_EQ(notes("en").At("Content").AsString(), "");

    m_Backend->Control(R"({"buildNotes": {"title": {"en": "New", "fr": "Nouveau"}, "content": {"en": "Fixes"}}})");
    EXPECT_EQ(notes("fr").At("Message").At("title").AsString(), "Nouveau");
    // Title and content fall back separately: the title has a French text, while the content has
    // none and comes in English.
    EXPECT_EQ(notes("fr").At("Content").AsString(), "Fixes");
    EXPECT_EQ(notes("en").At("Message").At("title").AsString(), "New");
}

} // namespace
