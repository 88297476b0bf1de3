#pragma once

#include <string>
#include <vector>

#include "account/account_message.h"
#include "account/account_substate.h"
#include "core/messaging/message_subscriptions.h"
#include "core/util/timers.h"
#include "debug/commands/cheat_message.h"
#include "engine/reflect/marks.h"
#include "network/online_rpc_queue.h"
#include "network/quor_command.h"
#include "run/battle_message.h"
#include "tutorial/engine/tutorial_message.h"

class AccountBattleState;

/// The offline queue's record.
class OfflineRPCData : public DiskDirectorData, public engine::ISerializationCallbacks {
    QUOR_TYPE(OfflineRPCData);

public:
    /// Oldest first.
    const std::vector<Ref<QuorRPC::Command::Offline>>& Queue() const { return m_Queue; }
    int Count() const { return CountOf(m_Queue); }
    /// A command that is not enabled is a developer error.
    void Add(const Ref<QuorRPC::Command::Offline>& command);
    void Remove(const std::string& guid);

    /// The timestamps of the commands that were sent and may or may not have arrived.
    OrderedMap<std::string, int64_t> PendingGUIDs;

private:
    void OnBeforeSerialize() override { m_WrittenCount = Count(); }
    void OnAfterDeserialize() override { std::erase(m_Queue, nullptr); }

    std::vector<Ref<QuorRPC::Command::Offline>> m_Queue;
    int m_WrittenCount = 0;
};

/// Keeps the results that the device has applied until the server has them, and gets each there exactly once.
///
/// A batch is named by its highest timestamp, which is always above the last one confirmed. Its members are on storage
/// before it leaves, and until its fate is known nothing but that same batch is sent.
class AccountOfflineRPCQueue : public QuorAccountSubstate<OfflineRPCData>,
                               public IUpdatable,
                               public IOfflineCommandSource {
public:
    static constexpr float RETRY_DELAY = 5.0f;

    /// The server may lack some of the device's results. Before the account exists, the stored queue answers.
    static bool OutOfSync();

    /// Queues a command, and stores it at once together with the changes that it reports.
    void Enqueue(const Ref<QuorRPC::Command::Offline>& command, std::string_view reason);
    void RemoveFromQueue(const std::string& guid);

    bool HasUnsentCommands() const override;
    DiskDirectorType Type() const override { return DiskDirectorType::ClientServer; }
    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate(double deltaTime) override;

private:
    using Commands = std::vector<Ref<QuorRPC::Command::Offline>>;

    void OnInitializeFromDisk(bool firstInit) override {}
    void OnInitializeFromServer(const LoginResponse& login) override;

    void CleanupPreviousSession(int64_t confirmedTimestamp);
    Commands NextBatch(int64_t confirmedTimestamp);
    void Send(const Commands& batch);
    void UpdatePending();
    void StoreNow(std::string_view reason);

    void OnBattleComplete(const AccountBattleState& battle);
    void OnGenerateItems(const AccountMessage::GenerateItems& generation);
    void OnTokenClaim(const AccountMessage::ClaimData& claim);
    void OnGiveTutorialToken(const TutSuite::GiveTokenData& given);
    void OnCheatChapter(const CheatMessage::SetChapter& chapter);
    void OnCheatTransaction(const InventoryTransaction& transaction);

    std::vector<Ref<RPC::RequestBase>> m_PendingMessages;
    SafeTimer m_Timer;
    MessageSubscriptions m_Subscriptions;
};
