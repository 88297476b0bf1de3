#pragma once

#include "core/states/game_state_message.h"
#include "liveops/mail/mail_message.h"
#include "network/online_retry_task.h"
#include "network/rpc/command.h"

namespace Harnvik::Mail {

/// The game server's inbox. It is polled while the hub's main menu is open, every "MailUpdatePeriod" seconds and at
/// once on each login and arrival in the hub, and each successful poll provides the whole inbox. It also sends the
/// reads, deletes and claims of server messages, and applies nothing itself.
class ServerMailProvider : public OnlineRetryTaskDirector, public IMailProvider {
    QUOR_TYPE(ServerMailProvider);

public:
    static constexpr int32_t InboxLimit = 99;

    bool IsComplete() const override { return false; }
    float RetryTime() const override { return m_Period; }
    void OnCreate() override;
    void OnDestroy() override;

    Ref<Pending<bool>> NotifyRead(const Ref<MailMessage>& message) override;
    Ref<Pending<bool>> NotifyDelete(const Ref<MailMessage>& message) override;
    Ref<Pending<Ref<MailClaimResponse>>> ClaimReward(const Ref<MailMessage>& message) override;
    Event<const MailMessages&>& Provided() override { return m_Provided; }

    /// On the same conditions as a timed poll.
    void PollMails() { ResetTimer(); }
    const MailMessages& Messages() const { return m_Messages; }

protected:
    bool CanTry() const override;
    Routine TryTask() override;

private:
    void OnStateChangeContinue(const GameStateMessage::StateChange& change);
    void OnStateChangeFinish(const GameStateMessage::StateChange& change);
    Routine Notify(Ref<RPC::Command> command, Ref<Pending<bool>> done);
    Routine Claim(Ref<RPC::Command> command, Ref<Pending<Ref<MailClaimResponse>>> done);
    void LogFailure(const RPC::RequestBase& request) const;

    float m_Period = 300;
    MailMessages m_Messages;
    Event<const MailMessages&> m_Provided;
};

} // namespace Harnvik::Mail
