/*
 * Checks how the account's inbox merges, stores and acts on messages from a mail provider. The
 * fixture registers a fake provider, and its messages name that same provider as their own, so a
 * read, delete or claim comes back to the fake and gets the answer the test has set. Incoming mail
 * takes the other way: the test raises the provider's event and the inbox updates itself.
 * Breadcrumbs and the stored text are then read to see the side effects.
 */
#include "liveops/mail/account_mails.h"
#include "core/player_prefs.h"
#include "core/time/chrono.h"
#include "engine/base/format.h"
#include "liveops/breadcrumbs/account_breadcrumbs.h"
#include "liveops/breadcrumbs/breadcrumb_utility.h"
#include "liveops/mail/client_mail_provider.h"
#include "support/account_test.h"
#include "support/engine_test.h"

namespace {

using namespace Harnvik::Mail;

/// Answers as it is told, at once.
class TestMailProvider : public IMailProvider {
public:
    Ref<Pending<bool>> NotifyRead(const Ref<MailMessage>&) override { return Pending<bool>::Done(Accepts); }
    Ref<Pending<bool>> NotifyDelete(const Ref<MailMessage>&) override { return Pending<bool>::Done(Accepts); }
    Ref<Pending<Ref<MailClaimResponse>>> ClaimReward(const Ref<MailMessage>&) override {
        auto response = New<MailClaimResponse>();
        // ClaimReward reports failure through the error type inside a finished response, while
        // reading and deleting report it through a plain bool.
        response->ErrorType = ClaimError;
        return Pending<Ref<MailClaimResponse>>::Done(response);
    }
    Event<const MailMessages&>& Provided() override { return m_Provided; }

    bool Accepts = true;
    RPC::ErrorType ClaimError = RPC::ErrorType::None;

private:
    Event<const MailMessages&> m_Provided;
};

/// Its provider is the test's.
class TestMailMessage : public ServerMailMessage {
public:
    // Static, so that every message reaches the one fake without being handed it. SetUp must fill
    // it before a message is used, and TearDown clears it so that no fake carries over to the next
    // test.
    static inline Ref<TestMailProvider> Provider;
    Ref<IMailProvider> GetProvider() const override { return Provider; }
};

struct AccountMailsTest : EngineTest {
    void SetUp() override {
        // The account has to exist before its mails are fetched and given a provider.
        test::CreateAccount();
        TestMailMessage::Provider = New<TestMailProvider>();
        m_Mails = QuorAccount::Mails();
        m_Mails->RegisterProvider(TestMailMessage::Provider);
    }
    void TearDown() override { TestMailMessage::Provider = nullptr; }

    static Ref<MailMessage> Mail(std::string id, bool read = false, bool claimed = false, bool deleted = false) {
        auto message = New<TestMailMessage>();
        message->MessageId = std::move(id);
        message->Title = "Title of " + message->MessageId;
        message->HasRead = read;
        message->HasClaimed = claimed;
        message->Deleted = deleted;
        // An hour ahead, so the message cannot expire while a test runs.
        message->ExpirationTimeStamp = Chrono::UtcNowTimestamp() + 3600;
        return message;
    }
    // Raises the event that AccountMails listens to since RegisterProvider, so the inbox has
    // already changed when this returns.
    void Provide(MailMessages messages) { TestMailMessage::Provider->Provided()(messages); }
    std::vector<std::string> Stored() const {
        std::vector<std::string> ids;
        for (const auto& message : m_Mails->Mails()) ids.push_back(message->MessageId);
        return ids;
    }
    static bool IsNew(std::string_view id) { return QuorAccount::Breadcrumbs()->IsNew(Concat("Mail_", id)); }
    static bool MarkerLit() { return QuorAccount::Breadcrumbs()->IsTagNew(BreadcrumbUtility::MainMenuMailTag); }

    template <class T>
    T Await(const Ref<Pending<T>>& pending) {
        // A pending that never finishes fails the test here, before its value is read.
        EXPECT_TRUE(StepUntil([&] { return pending->IsDone(); }));
        return pending->Value();
    }

    Ref<AccountMails> m_Mails;
};

TEST_F(AccountMailsTest, AProvidedSetIsTheWholeInboxAndNewMessagesComeLast) {
    Provide({Mail("A"), Mail("B")});
    EXPECT_EQ(Stored(), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(IsNew("A"));
    EXPECT_TRUE(MarkerLit());

    auto renamed = Mail("B");
    renamed->Title = "Renamed";
    // A is missing from this set and is dropped, B keeps its earlier place although it now comes
    // second, and C goes to the end.
    Provide({Mail("C"), renamed});
    EXPECT_EQ(Stored(), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(m_Mails->Mails()[0]->Title, "Renamed");
    Provide({});
    EXPECT_TRUE(m_Mails->Mails().empty());
}

// A stored message takes only the source's wording: what was done on the device stays, and the copy writes nothing.
TEST_F(AccountMailsTest, AStoredMessageKeepsItsFlagsAndTakesOnlyTheSourcesWording) {
    Provide({Mail("A"), Mail("B"), Mail("C")});
    const auto& stored = m_Mails->Mails();
    EXPECT_TRUE(Await(m_Mails->ReadMessage(stored[0])));
    // Gives the save a frame to reach the preferences before the stored text is read.
    Step();
    const std::string key = AccountSubstateBase::KeyFor(test::AccountID, TypeOf<AccountMails>());
    const std::string written = PlayerPrefs::GetGlobalString(key);
    ASSERT_NE(written.find("\"HasRead\":true"), std::string::npos) << written;

    auto reworded = Mail("A");
    reworded->Content = "New body";
    // Contradicts the stored flags both ways: A arrives unread though it was read here, and B
    // arrives read, claimed and deleted though none of that happened here.
    Provide({reworded, Mail("B", true, true, true), Mail("C")});
    EXPECT_TRUE(stored[0]->HasRead) << "read on the device, and the source still says unread";
    EXPECT_EQ(stored[0]->Content, "New body");
    EXPECT_FALSE(stored[1]->HasRead);
    EXPECT_FALSE(stored[1]->HasClaimed);
    EXPECT_FALSE(stored[1]->Deleted);
    EXPECT_FALSE(IsNew("A"));
    EXPECT_TRUE(IsNew("B")) << "its stored flags, not the source's, decide";
    // Without this frame a write still waiting to happen would go unnoticed, and the comparison
    // would prove nothing.
    Step();
    EXPECT_EQ(PlayerPrefs::GetGlobalString(key), written) << "a copy of the wording alone writes nothing";
}

TEST_F(AccountMailsTest, ReadDeleteAndClaimApplyOnlyWhatTheSourceAccepted) {
    Provide({Mail("A"), Mail("B"), Mail("C")});
    const auto& stored = m_Mails->Mails();
    // The messages are held on their own because an accepted delete or claim takes them out of the
    // inbox and shifts the positions of the rest.
    const Ref<MailMessage> a = stored[0], b = stored[1], c = stored[2];

    TestMailMessage::Provider->Accepts = false;
    EXPECT_FALSE(Await(m_Mails->ReadMessage(a)));
    EXPECT_FALSE(Await(m_Mails->DeleteMessage(b)));
    EXPECT_FALSE(a->HasRead);
    TestMailMessage::Provider->ClaimError = RPC::ErrorType::Server;
    const Ref<MailClaimResponse> refused = Await(m_Mails->ClaimReward(c));
    // Even a refused claim carries its analytics context, with the message ID as its UUID.
    EXPECT_EQ(refused->AnalyticsSpecialContext->UUID(), "C");
    EXPECT_EQ(Stored().size(), 3u);

    TestMailMessage::Provider->Accepts = true;
    TestMailMessage::Provider->ClaimError = RPC::ErrorType::None;
    EXPECT_TRUE(Await(m_Mails->ReadMessage(a)));
    EXPECT_TRUE(a->HasRead);
    EXPECT_FALSE(IsNew("A"));
    EXPECT_TRUE(Await(m_Mails->DeleteMessage(b)));
    // The message type alone marks the response as an offer wall claim; the fake provider sets
    // nothing but the error type.
    c->Type = "OfferWall";
    const Ref<MailClaimResponse> claimed = Await(m_Mails->ClaimReward(c));
    EXPECT_TRUE(claimed->IsOfferWall);
    EXPECT_EQ(claimed->AnalyticsSpecialContext->SubContext(), "na");
    EXPECT_EQ(Stored(), (std::vector<std::string>{"A"}));
    Ref<Breadcrumb> left;
    EXPECT_TRUE(QuorAccount::Breadcrumbs()->TryGetBreadcrumb("Mail_C", left)) << "it stays until the next login";
}

TEST_F(AccountMailsTest, ADeviceMailCannotBeClaimedAndReplacesTheInbox) {
    Provide({Mail("A")});
    const auto device = Director::GetOrCreate<ClientMailProvider>();
    device->SendMail("Test", "Body", 3600);
    ASSERT_EQ(m_Mails->Mails().size(), 1u);
    const Ref<MailMessage> mail = m_Mails->Mails()[0];
    EXPECT_EQ(mail->ExpirationTimeStamp - mail->ActiveTimeStamp, 3600);
    // The claim fails with a client error and the mail stays in the inbox, as it does after a
    // server's refusal.
    EXPECT_EQ(Await(m_Mails->ClaimReward(mail))->ErrorType, RPC::ErrorType::Client);
    EXPECT_EQ(m_Mails->Mails().size(), 1u);
}

TEST_F(AccountMailsTest, ExpiryIsFromTheExpirationSecondOn) {
    const Ref<MailMessage> mail = Mail("A");
    mail->ExpirationTimeStamp = Chrono::UtcNowTimestamp();
    EXPECT_TRUE(mail->IsExpired());
    // Two seconds rather than one, so that the clock may tick over between these lines without
    // expiring the mail again.
    mail->ExpirationTimeStamp += 2;
    EXPECT_FALSE(mail->IsExpired());
}

TEST_F(AccountMailsTest, TheDispenserWinsOverAPlainList) {
    const Ref<MailMessage> mail = Mail("A");
    mail->Rewards = Inventory{{"Cur_Soft", 5}};
    EXPECT_FALSE(AccountMails::MailHaveItemDispenser(*mail));
    EXPECT_EQ(AccountMails::GetMailRewards(*mail), (AccountMails::RewardPairs{{"Cur_Soft", 5}}));
    mail->RewardId = "Calendar_Day1";
    EXPECT_TRUE(AccountMails::MailHaveItemDispenser(*mail));
    // The dispenser's 500 replaces the listed 5 and is not added to it, and the conflict is logged
    // as an error.
    EXPECT_EQ(AccountMails::GetMailRewards(*mail), (AccountMails::RewardPairs{{"Cur_Soft", 500}}));
    EXPECT_THAT(TakeErrors(), testing::Contains(testing::HasSubstr("have both item dispenser and rewards dictionary")));
}

TEST_F(AccountMailsTest, TheInboxIsStoredUnderTheMembersOwnNamesAndReadsBackAsItsKind) {
    Director::GetOrCreate<ClientMailProvider>()->SendMail("Test", "Body", 3600);
    ASSERT_EQ(m_Mails->Mails().size(), 1u);
    const Ref<MailMessage> mail = m_Mails->Mails()[0];
    std::string json;
    ASSERT_TRUE(m_Mails->WriteToDisk(json));
    // The key is spelled out instead of built with KeyFor, so a change to how it is formed fails
    // here; an inbox saved under the old key would no longer be found.
    const auto stored = engine::Json::Parse(PlayerPrefs::GetGlobalString("user-1.AccountMails"));
    const engine::Json& message = stored.At("messages").Items().at(0);
    for (const char* member : {"MessageId", "HasRead", "HasClaimed", "Deleted", "ExpirationTimeStamp", "RewardId",
                               "Title", "Content", "ActiveTimeStamp", "Type"})
        EXPECT_NE(message.Find(member), nullptr) << member;
    EXPECT_EQ(message.At("ActiveTimeStamp").AsInt64(), mail->ActiveTimeStamp);

    m_Mails->InitializeFromDisk(false);
    ASSERT_EQ(m_Mails->Mails().size(), 1u);
    // The concrete class has to survive the round trip, because GetProvider is virtual and a
    // message restored as another kind could answer to a different provider.
    EXPECT_TRUE(Is<ClientMailMessage>(m_Mails->Mails()[0]));
    EXPECT_EQ(m_Mails->Mails()[0]->ExpirationTimeStamp, mail->ExpirationTimeStamp);
}

} // namespace
