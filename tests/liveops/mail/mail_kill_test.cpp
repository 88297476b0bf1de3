/*
 * Each launch runs Play from its start, and the Trial outlives the launches, so its flags tell the
 * first run from the relaunch. The first run sends the claim and waits to be killed; the second
 * sends nothing until it has noted the balance and the server's listing, then claims again and
 * reports. The test compares that report with the items the server holds at the end.
 */
#include <atomic>

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "liveops/mail/account_mails.h"
#include "liveops/mail/mail_commands.h"
#include "liveops/mail/server_mail_provider.h"
#include "support/kill_trial.h"

// A mail's claim is sent, and the client is really killed before the request leaves or before its reply arrives.
// After the relaunch the reward has been paid at most once, the server lists the mail as claimed once it was paid,
// and a claim sent again is refused or, when the first never arrived, pays that once.
namespace {

using engine::Json;
using namespace Harnvik::Mail;

using Kill = test::KillPoint;

/// Strikes at whatever is carried once the claim is on its way.
struct Trial {
    bool Strikes() const { return Sending; }

    Kill Kind;
    std::atomic<bool> Claimed = false;
    std::atomic<bool> Sending = false;
};

class MailLaunch : public test::KillingLaunch<Trial> {
public:
    using KillingLaunch::KillingLaunch;

    void Play() {
        // The first launch leaves this true, and the relaunch would then be struck during its own
        // login.
        m_Trial.Sending = false;
        StartAndLogIn();
        Await(IsSettled);
        // The exchange tests and sets in one step, before the claim goes out, so the relaunch
        // skips this block.
        if (!m_Trial.Claimed.exchange(true)) {
            m_Trial.Sending = true;
            Claim();
            // The condition never holds, so this launch can only wait for the kill and does not go
            // on to the report.
            Await([] { return false; });
        }
        // Balance and listing are taken before the second claim, which in the KilledBeforeRequest
        // case pays and would change both.
        const int64_t soft = QuorAccount::Inventory()->GetKeyQuantity("Cur_Soft");
        const bool listedClaimed = ListedClaimed();
        const Ref<MailClaimResponse> again = Claim();
        Report(Json::Object({{"soft", soft},
                             {"listedClaimed", listedClaimed},
                             {"againPaid", again->ErrorType == RPC::ErrorType::None}}));
    }

private:
    Ref<MailClaimResponse> Claim() const {
        auto message = New<ServerMailMessage>();
        message->MessageId = "Gift";
        // The message is built here and not taken from the inbox; its ID and reward match the mail
        // set up in MailKillTest.
        message->Rewards = Inventory{{"Cur_Soft", 250}};
        Director::GetOrCreate<ServerMailProvider>();
        const auto pending = QuorAccount::Mails()->ClaimReward(message);
        Await([&] { return pending->IsDone(); });
        return pending->Value();
    }

    bool ListedClaimed() const {
        const auto request = New<QuorRPC::Command::MailInboxRequest>("", ServerMailProvider::InboxLimit, "en")
                                 ->RequestResponse<MailInboxResponse>();
        Await([&] { return request->IsDone(); });
        const Ref<MailInboxResponse> inbox = request->Response();
        // Throwing keeps a failed read from passing for an unclaimed mail.
        if (!request->IsSuccess() || !inbox) throw engine::InvalidOperationException("The inbox was not read");
        for (const auto& [key, record] : inbox->messages) {
            if (record.Message.MessageId == "Gift") return record.HasClaimed;
        }
        return false;
    }
};

class MailKillTest : public test::KillTrialTest<Trial, MailLaunch, testing::TestWithParam<Kill>> {
protected:
    MailKillTest() : KillTrialTest({}) {
        Backend().Control(R"({"newAccountItems":{"Key_Tutorial_Intro":1},
            "mail":[{"messageId":"Gift","title":"A gift","rewards":{"Cur_Soft":250}}]})");
    }
};

TEST_P(MailKillTest, AClaimSentAroundTheKillPaysOnceAndIsNoLongerClaimable) {
    Trial& trial = MakeTrial(GetParam());
    Json report;
    ASSERT_TRUE(PlayTrial(trial, report));
    // If the request arrived, the server has paid before the relaunch: 500 + 250 = 750, the mail
    // is listed as claimed and the second claim is refused. If it did not, the device shows 500,
    // the mail is unclaimed and the second claim pays the 250. Both end at 750.
    const bool arrived = GetParam() == Kill::KilledBeforeReply;
    const Json items = test::ServerItems(Backend(), report);
    EXPECT_EQ(test::CountIn(items, "Cur_Soft"), 750) << "the starting 500 and the mail's 250, once";
    EXPECT_EQ(report.At("soft").AsInt64(), arrived ? 750 : 500) << "the relaunched device holds what the server holds";
    EXPECT_EQ(report.At("listedClaimed").AsBool(), arrived);
    EXPECT_EQ(report.At("againPaid").AsBool(), !arrived);
}

INSTANTIATE_TEST_SUITE_P(, MailKillTest, testing::Values(Kill::KilledBeforeRequest, Kill::KilledBeforeReply),
                         [](const testing::TestParamInfo<Kill>& info) {
                             // GoogleTest would otherwise name the two cases by index, 0 and 1.
                             return std::string(info.param == Kill::KilledBeforeRequest ? "KilledBeforeRequest"
                                                                                        : "KilledBeforeReply");
                         });

} // namespace
