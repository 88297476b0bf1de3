#pragma once

#include <string>

#include "account/account_substate.h"
#include "core/messaging/message_subscriptions.h"
#include "core/tasks/task_manager.h"
#include "core/time/updatable.h"
#include "core/util/timers.h"
#include "network/rpc/message.h"

class QuorAccount;

/// What lets a reconnect tell whether the last offline command arrived.
struct AccountSessionData : DiskDirectorData {
    static constexpr int64_t DEFAULT_TIMESTAMP = -1;
    static constexpr int32_t UNINITIALIZED_ACCOUNT = -1;

    /// The last one that the server confirmed.
    int64_t LastPayloadTimestamp = DEFAULT_TIMESTAMP;
    /// The highest one that was sent.
    int64_t PendingPayloadTimestamp = DEFAULT_TIMESTAMP;
    /// The version of the initial inventory that the device gave the account.
    int32_t InitAccountDataVersion = UNINITIALIZED_ACCOUNT;
};

/// Starts the server session, reconnects in the background after an offline start, and leads back to the login when
/// the server ends the session.
class AccountSession : public QuorAccountSubstate<AccountSessionData>, public IUpdatable {
public:
    static constexpr float RETRY_DELAY = 5.0f;

    static bool TryingToConnect();
    /// Logs in again, keeping and pushing unsent changes.
    static void NewSession();
    /// Logs in again, taking the server's state.
    static void StompLocal();

    int64_t PendingPayloadTimestamp() const { return m_State->PendingPayloadTimestamp; }
    int64_t LastPayloadTimestamp() const { return m_State->LastPayloadTimestamp; }

    DiskDirectorType Type() const override { return DiskDirectorType::ClientServer; }
    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate(double deltaTime) override;

private:
    void OnInitializeFromDisk(bool firstInit) override;
    void OnInitializeFromServer(const LoginResponse& login) override;

    Routine TryConnect();
    bool OnConnect(const Ref<LoginResponse>& login);
    void LogConnect(const LoginResponse& login) const;
    void OnRPCSent(const RPC::Message::RPCSent& sent);
    void OnRPCComplete(const RPC::Message::RPCComplete& complete);
    void OnSessionEnded(const RPC::RequestBase& request);

    Weak<QuorAccount> m_Account;
    Ref<Core::TaskManager::Task> m_ConnectTask;
    SafeTimer m_RetryTimer;
    MessageSubscriptions m_Subscriptions;
};
