#pragma once

#include <string>
#include <utility>
#include <vector>

#include "combat/stats/applied_stat_mod.h"
#include "core/messaging/message_subscriptions.h"
#include "core/services/director.h"
#include "core/states/game_state_message.h"
#include "engine/base/delegate.h"
#include "items/inventory.h"
#include "network/rpc/error.h"

class AppliedStats;
class BaseAbilityData;
class Breadcrumb;
class IResourceAnalyticsSpecialContext;
class InventoryTransaction;
class ItemDispenserResult;
class LocationData;
class TalentData;
class TalentSetData;

/// Runs the relics for the player. Talents keep no state of their own: a piece's level is the count of its key in the
/// account's inventory, a claimed completion reward the count of "TalDspUsed_" + relic. Upgrades and claims are
/// dispensers used through the server. Presentation flags live in the account's preferences, markers in the
/// breadcrumbs. Exists from the login on, in the hub and in battle. Main thread only.
///
/// One upgrade and one claim can be under way at a time. A second request of the same kind before the reply is
/// refused at once through its error callback, so that a reply never completes the wrong request.
class TalentManager : public IDirector {
    QUOR_TYPE(TalentManager);

public:
    using Callback = Delegate<void()>;
    using ClaimSetRewardDelegate = Delegate<void(const Inventory& rewards)>;
    using AppliedStatsAndSource = std::pair<Ref<AppliedStats>, AppliedStatMod::ModSource>;

    static constexpr const char* NewPiecePrefix = "NewPiece_";

    // Queries.
    int GetTalentLevel(std::string_view talentID) const;
    bool OwnsTalent(std::string_view talentID) const { return GetTalentLevel(talentID) > 0; }
    int GetTotalSetCount(std::string_view setID) const;
    int GetOwnedSetCount(std::string_view setID) const;
    bool OwnsSet(std::string_view setID) const;
    /// Throws `ArgumentNullException` naming "talents" without a list.
    void GetAllTalentsForSet(std::string_view setID, std::vector<Ref<TalentData>>* talents) const;
    std::vector<Ref<TalentData>> GetAllTalentsForSet(std::string_view setID) const;
    void GetOwnedTalentsForSet(std::string_view setID, std::vector<Ref<TalentData>>* talents) const;
    std::vector<Ref<TalentSetData>> GetAllTalentSets() const;
    std::vector<Ref<TalentSetData>> GetTalentSetsAtLocation(const Ref<LocationData>& location) const;
    /// `level` is the level that the upgrade reaches, normally the current one + 1.
    bool CanAffordTalentUpgrade(std::string_view talentID, int level) const;
    bool TryGetAppliedTalentStats(std::string_view talentID, int level, Ref<AppliedStats>& stats) const;
    bool TryGetAppliedTalentSetStats(std::string_view setID, int level, Ref<AppliedStats>& stats) const;
    bool TalentSetHasUpgradableTalents(std::string_view setID) const;
    bool HasTalentSetCompleteRewardBeenClaimed(std::string_view setID) const;
    bool CanTalentSetCompleteRewardBeClaimed(std::string_view setID) const;
    /// What the talents add to a run's stats: each held piece at its level, then each claimed relic at level 1.
    std::vector<AppliedStatsAndSource> GetAllAppliedStats() const;
    /// What the talents add to a run's abilities, in the same order.
    std::vector<Ref<BaseAbilityData>> GetAllAbilities() const;

    // Actions. Either callback may be empty.
    void UpgradeTalent(std::string_view talentID, const Ref<IResourceAnalyticsSpecialContext>& specialContext,
                       Callback onSuccess, Callback onError);
    void ClaimTalentSetCompleteReward(std::string_view setID, ClaimSetRewardDelegate onSuccess, Callback onError);
    bool IsUpgradePending() const { return !m_TalentUpgradeID.empty(); }
    bool IsClaimPending() const { return !m_ClaimTalentSetRewardID.empty(); }

    // Markers and flags.
    /// Made when missing, under the tags "Menu_Talents" and the relic's ID.
    Ref<Breadcrumb> GetBreadcrumb(const TalentData& talent) const;
    static bool IsTalentNew(const TalentData& talent);
    static void MarkTalentSeen(const TalentData& talent);
    static bool IsNewPieceAnimationSeen(const TalentData& talent);
    static void MarkNewPieceAnimationSeen(const TalentData& talent);
    void MarkAllNewPiecesSeen(const TalentSetData& set) const;
    static void MarkTalentSetSeen(const TalentSetData& set);
    void UpdateBreadcrumbForUpgradeAvailable() const;
    /// Also on when coins alone are short: the cost button offers to buy them.
    bool IsAvailbleBreadcrumbActive(std::string_view talentID, int level) const;

    void OnCreate() override;
    void OnDestroy() override;

private:
    /// Records every shortfall in `missingKeyQuantities`; true when there is none.
    bool CanAffordTalentUpgradeInternal(std::string_view talentID, int level, Inventory* missingKeyQuantities) const;
    void OnInventoryUpdated(const Ref<InventoryTransaction>& transaction);
    void OnGameStateTransitionFinished(const GameStateMessage::StateChange& stateChange);
    void OnTalentUpgradeSuccess(const Ref<ItemDispenserResult>& result);
    void OnTalentUpgradeError(RPC::ErrorType errorType, int errorCode);
    void OnTalentSetCompleteRewardClaimedSuccess(const Ref<ItemDispenserResult>& result);
    void OnTalentSetCompleteRewardClaimedError(RPC::ErrorType errorType, int errorCode);
    void ClearPendingUpgrade();
    void ClearPendingClaim();

    std::string m_TalentUpgradeID;
    Callback m_TalentUpgradeSuccessCallback;
    Callback m_TalentUpgradeErrorCallback;
    std::string m_ClaimTalentSetRewardID;
    ClaimSetRewardDelegate m_ClaimTalentSetRewardSuccessCallback;
    Callback m_ClaimTalentSetRewardErrorCallback;
    MessageSubscriptions m_Subscriptions;
};
