#pragma once

#include <string>
#include <utility>
#include <vector>

#include "account/account_substate.h"
#include "core/messaging/message_subscriptions.h"
#include "core/states/game_state_message.h"
#include "data/requirements/requirement_db.h"
#include "engine/base/containers.h"
#include "meta/outfits/outfit_instance.h"
#include "network/rpc/error.h"

class BaseOutfitData;
class Breadcrumb;
class IResourceAnalyticsSpecialContext;
class InventoryTransaction;
class ItemDispenserResult;
class OutfitRankKeyData;
class OutfitUpgradeData;

/// The outfits' part of the account record: which outfit is worn. It stays on the device.
class OutfitsAccountStateData : public DiskDirectorData {
    QUOR_TYPE(OutfitsAccountStateData);

public:
    const std::string& EquippedOutfitID() const { return m_EquippedID; }
    void EquipOutfit(const BaseOutfitData& outfit);

private:
    std::string m_EquippedID;
};

/// The instances of the unlocked outfits, by outfit ID in the order they were unlocked, and the worn one. A change of
/// level or rank replaces an instance under its key.
class AccountOutfitsInternal : public virtual Object {
public:
    void Unlock(const std::vector<Ref<BaseOutfitData>>& outfits);
    /// Throws `InvalidOperationException` for an unlocked outfit.
    void Unlock(const Ref<BaseOutfitData>& outfit);
    void Upgrade(const std::vector<Ref<OutfitUpgradeData>>& upgrades);
    /// Throws `InvalidOperationException` when the outfit is locked.
    void Upgrade(const Ref<OutfitUpgradeData>& upgrade);
    void RankUp(const std::vector<std::pair<Ref<OutfitRankKeyData>, int32_t>>& keys);
    /// One rank more.
    Ref<OutfitInstance> RankUp(const std::string& outfitID);
    /// The rank is kept between 1 and the outfit's last. Throws `InvalidOperationException` when the outfit is locked
    /// or its level is below what the rank needs.
    Ref<OutfitInstance> RankUp(const std::string& outfitID, int rank);
    /// Throws `InvalidOperationException` when the outfit is locked.
    void Lock(const BaseOutfitData& outfit);
    /// Throws `InvalidOperationException` when the outfit is locked.
    void Equip(const BaseOutfitData& outfit);
    void Equip(const std::string& outfitID);

    /// The first of the highest level; none without outfits.
    Ref<OutfitInstance> GetHighestLevelOutfit() const;
    Ref<OutfitInstance> GetOutfitInstance(const BaseOutfitData& outfit) const;
    bool TryGetOutfitInstance(std::string_view outfitID, Ref<OutfitInstance>& instance) const;
    bool IsOutfitUnlocked(std::string_view outfitID) const;
    static int GetMaxOutfitLevel(const BaseOutfitData& outfit);
    std::vector<Ref<OutfitInstance>> GetOutfits() const;
    Ref<OutfitInstance> Equipped() const;

private:
    OrderedMap<std::string, Ref<OutfitInstance>> m_OutfitInstances;
    std::string m_EquippedOutfitID;
};

/// The player's outfits: one instance per unlocked outfit, built from the inventory's outfit items, level items and
/// rank keys, which the server alone changes. It unlocks, upgrades and ranks up through the outfits' dispensers,
/// keeps the worn outfit and the outfit markers, and routes `OutfitMessage`.
///
/// At most one request of each kind is out at a time: a second one while the first is pending fails at once, so that
/// the first reply is applied to the outfit it was sent for.
class AccountOutfits : public QuorAccountSubstate<OutfitsAccountStateData> {
public:
    static constexpr const char* AvailableOutfitUnlockStateName = "AvailableOutfitUnlock";
    static constexpr const char* AvailableOutfitUpgradeStateName = "AvailableOutfitUpgrade";
    static constexpr const char* AvailableOutfitRankUpStateName = "AvailableOutfitRankUp";

    using UnlockDelegate = Delegate<void(const Ref<OutfitUnlockResult>&)>;
    using UpgradeDelegate = Delegate<void(const Ref<OutfitUpgradeResult>&)>;
    using RankUpDelegate = Delegate<void(const Ref<OutfitRankUpResult>&)>;

    DiskDirectorType Type() const override { return DiskDirectorType::ClientOnly; }
    void OnCreate() override;
    void OnDestroy() override;
    int InitializationPriority() const override { return InitPriority::Outfits; }

    // Reading.
    std::vector<Ref<OutfitInstance>> GetOutfits() const { return m_Internal->GetOutfits(); }
    std::vector<Ref<OutfitInstance>> GetUnlockedOutfits() const { return m_Internal->GetOutfits(); }
    Ref<OutfitInstance> Equipped() const { return m_Internal->Equipped(); }
    bool IsOutfitUnlocked(std::string_view outfitID) const { return m_Internal->IsOutfitUnlocked(outfitID); }
    bool IsOutfitUnlocked(const BaseOutfitData& outfit) const;
    bool TryGetOutfitInstance(const BaseOutfitData& outfit, Ref<OutfitInstance>& instance) const;
    /// The account's instance of an unlocked outfit, or a new locked one.
    Ref<OutfitInstance> GetInstanceOrLocked(const Ref<BaseOutfitData>& outfit) const;
    static int GetMaxOutfitLevel(const BaseOutfitData& outfit) {
        return AccountOutfitsInternal::GetMaxOutfitLevel(outfit);
    }

    // Tests. The three affordability tests throw `ArgumentNullException` for no outfit.
    static bool IsOutfitUnlockAffordable(const BaseOutfitData* outfit);
    bool IsOutfitUnlockable(const BaseOutfitData& outfit) const;
    bool IsOutfitUpgradeAffordable(const BaseOutfitData* outfit) const;
    bool IsOutfitRankUpAffordable(const BaseOutfitData* outfit) const;
    /// Without soft currency in the price, and only below the account level.
    bool IsOutfitUpgradeAvailable(const BaseOutfitData& outfit) const;
    bool IsOutfitRankUpAvailable(const BaseOutfitData& outfit) const;
    bool IsEquippedOutfitUpgradeBreadcrumbAvailable() const;

    // The server's operations. Each completes through its callback: at once when refused, else at the reply.
    void UnlockOutfit(const Ref<BaseOutfitData>& outfit, UnlockDelegate onComplete);
    void UnlockOutfit(const Ref<BaseOutfitData>& outfit, const Ref<IResourceAnalyticsSpecialContext>& analyticsContext,
                      UnlockDelegate onComplete);
    void UpgradeOutfit(const Ref<BaseOutfitData>& outfit, UpgradeDelegate onComplete);
    void UpgradeOutfit(const Ref<BaseOutfitData>& outfit, const Ref<IResourceAnalyticsSpecialContext>& analyticsContext,
                       UpgradeDelegate onComplete);
    void RankUpOutfit(const Ref<BaseOutfitData>& outfit, const Ref<IResourceAnalyticsSpecialContext>& analyticsContext,
                      RankUpDelegate onComplete);

    /// The device's alone; nothing is sent.
    void EquipOutfit(const Ref<BaseOutfitData>& outfit);

    void UpdateBreadcrumbs();
    void UpdateBreadcrumb(const BaseOutfitData& outfit);
    /// The marker of an outfit, a perk or a rank, under the outfit menu's tags; none while the account has no markers.
    static Ref<Breadcrumb> GetOrCreateBreadcrumb(const std::string& id);

    /// For the cheat pages; they do nothing in this build.
    void DebugUnlock(const BaseOutfitData&) {}
    void DebugGiveUnlockCost(const BaseOutfitData&) {}
    void DebugGiveUpgradeCost(const BaseOutfitData&) {}
    void DebugGiveRankUpCost(const BaseOutfitData&) {}
    void DebugLock(const BaseOutfitData&) {}
    void DebugSetRank(const BaseOutfitData&, int) {}
    void DebugSetLevel(const BaseOutfitData&, int) {}

private:
    void OnInitializeFromDisk(bool firstInit) override { Rebuild(); }
    void OnInitializeFromServer(const LoginResponse& login) override { Rebuild(); }
    /// Builds the instances from the inventory, leaving out what disagrees with it, and equips one.
    void Rebuild();
    void EquipInitialOutfit();
    void OnInventoryUpdated(const Ref<InventoryTransaction>& transaction);
    void OnStateChangeFinished(const GameStateMessage::StateChange& change);

    void OnUnlockSuccess(const Ref<ItemDispenserResult>& result);
    void OnUnlockError(RPC::ErrorType type, int code);
    void OnUpgradeSuccess(const Ref<ItemDispenserResult>& result);
    void OnUpgradeError(RPC::ErrorType type, int code);
    void OnRankUpSuccess(const Ref<ItemDispenserResult>& result);
    void OnRankUpError(RPC::ErrorType type, int code);

    MessageSubscriptions m_Subscriptions;
    Ref<AccountOutfitsInternal> m_Internal = New<AccountOutfitsInternal>();

    Ref<BaseOutfitData> m_ToBeUnlockOutfit;
    Ref<IResourceAnalyticsSpecialContext> m_ToBeUnlockAnalyticsContext;
    UnlockDelegate m_UnlockCallback;
    Ref<BaseOutfitData> m_UpgradeData;
    Ref<IResourceAnalyticsSpecialContext> m_UpgradeAnalyticsContext;
    UpgradeDelegate m_UpgradeCallback;
    Ref<BaseOutfitData> m_ToRankUpOutfitData;
    Ref<IResourceAnalyticsSpecialContext> m_RankUpAnalyticsContext;
    RankUpDelegate m_RankUpCallback;
};

/// Met while the equipped outfit is the one in "ReqVar01".
class OutfitEquippedRequirement : public RequirementData {
    QUOR_TYPE(OutfitEquippedRequirement);

public:
    bool Evaluate(const RequirementArgs& args) const override;

private:
    void ImportReqVar01(std::string outfitID) { m_OutfitID = std::move(outfitID); }

    std::string m_OutfitID;
};
