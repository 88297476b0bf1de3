#pragma once

#include "account/account_substate.h"
#include "items/generators/online_item_generator.h"
#include "items/item_commands.h"

/// The generator substate's record.
struct AccountItemGeneratorData : DiskDirectorData {
    /// By generator ID: the time of the last offline batch, or of the first sight of the generator.
    OrderedMap<std::string, int64_t> LastTimeCollected;
};

/// Runs a generator for each row of the table, and turns its batches into transactions. It rests during a battle and
/// catches up afterwards.
class AccountItemGenerator : public QuorAccountSubstate<AccountItemGeneratorData>, public IUpdatable {
public:
    using Request = QuorRPC::Command::GenerateAccountItemsRequest;

    static Ref<Request> OnRequest(const std::string& generatorID) { return New<Request>(generatorID); }

    /// These give false and 0 for an unknown ID, and before the account is initialised.
    bool TryGetRemainingTime(std::string_view generatorID, int64_t& seconds) const;
    bool TryGetRemainingTimeToFull(std::string_view generatorID, int64_t& seconds) const;

    DiskDirectorType Type() const override { return DiskDirectorType::ClientServer; }
    bool LoadFromDiskBeforeServer() const override { return true; }
    void OnCreate() override;
    void OnDestroy() override;
    double DeltaTime() const override { return 1; }
    void OnUpdate(double deltaTime) override;

private:
    using OnlineCollection = OnlineItemCollectionGenerator<Request, GenerateItemsResponse>;

    void OnInitializeFromDisk(bool firstInit) override;
    void OnInitializeFromServer(const LoginResponse& login) override;
    /// These two are true when a row was seen for the first time.
    bool InitializeInternal();
    bool StartGenerator(const Ref<ItemGeneratorData>& row, int64_t now);
    void ResetCollections();

    void OnGeneratedItemOffline(const ItemGenerationEventArg& batch);
    void OnGeneratedItemOnline(const ItemGenerationEventArg& batch);

    Ref<ItemCollectionGenerator> m_OfflineGenerator;
    Ref<OnlineCollection> m_OnlineGenerator;
};
