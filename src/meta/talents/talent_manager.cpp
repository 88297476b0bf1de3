/*
 * Answers what relic pieces and relics the player owns by reading the account inventory against
 * the talent tables, and sends upgrades and reward claims through the item service. A piece's key
 * quantity is its level and a claim is a key as well, so neither is stored here; the members hold
 * the request under way and its callbacks. A request passes its checks, stores its callbacks, goes
 * out, and ends in a success or error handler that clears them before calling back. Inventory
 * updates and arrival in the main menu refresh the markers for available upgrades.
 */
#include "meta/talents/talent_manager.h"

#include "account/account_inventory.h"
#include "account/account_message.h"
#include "account/prefs/account_prefs.h"
#include "combat/stats/applied_stats.h"
#include "core/pools/collection_pool.h"
#include "core/services/director_marks.h"
#include "core/states/game_state_message.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "items/dispensers/async_dispenser_context.h"
#include "items/dispensers/item_dispenser_result.h"
#include "items/inventory_transaction.h"
#include "items/item_service.h"
#include "items/sets/item_set.h"
#include "liveops/breadcrumbs/account_breadcrumbs.h"
#include "liveops/breadcrumbs/breadcrumb.h"
#include "liveops/breadcrumbs/breadcrumb_utility.h"
#include "meta/progression/progression_stat_data.h"
#include "meta/talents/talent_data.h"
#include "meta/talents/talent_message.h"
#include "run/chapters/location_data.h"

QUOR_REGISTER(TalentManager) {
    type.Mark(GameStateDirectorCreate{GameState::Login})
        .Mark(GameStateDirectorPersist{GameState::MainMenu | GameState::BattleOrSandbox});
}

namespace {

constexpr const char* NoInventoryWarning =
    "[TalentManager] Tried getting AppliedStats but the AccountInventory doesn't exist";

// May return null, so callers test it first: queries then answer 0, false or an empty list.
Ref<AccountInventory> HeldItems() {
    return Director::Get<AccountInventory>();
}

// Null for an unknown relic and for one without pieces, which callers treat as a count of 0. The
// plain pointer doesn't keep the collection alive, so use it at once and don't store it.
const std::vector<Ref<TalentData>>* PiecesOf(std::string_view setID) {
    if (!TalentSetDB::Contains(setID)) return nullptr;
    Ref<TalentDB::Collection> pieces;
    return TalentDB::TryGetCollection(setID, pieces) ? &pieces->List() : nullptr;
}

// Builds a fresh instance per call, so setting the level for one caller can't change stats handed
// to another. A null row gives false and null stats.
bool TryGetAppliedStats(const Ref<ProgressionStatData>& row, AppliedStatMod::ModSource source, int level,
                        Ref<AppliedStats>& stats) {
    stats = nullptr;
    if (!row) return false;
    const auto instance = New<ProgressionStatsInstance>(row, source);
    instance->SetLevel(level);
    stats = instance->Stats();
    return true;
}

} // namespace

// Queries.

int TalentManager::GetTalentLevel(std::string_view talentID) const {
    const Ref<AccountInventory> inventory = HeldItems();
    // The table check keeps the count of some other inventory item from passing as a talent level.
    // An unknown ID, a missing inventory and a piece not yet found all read as 0.
    if (!inventory || !TalentDB::Contains(talentID)) return 0;
    return inventory->GetKeyQuantity(talentID);
}

int TalentManager::GetTotalSetCount(std::string_view setID) const {
    const auto* pieces = PiecesOf(setID);
    return pieces ? CountOf(*pieces) : 0;
}

// Counts pieces, not levels: a relic with pieces at levels 7, 1 and 0 gives 2.
int TalentManager::GetOwnedSetCount(std::string_view setID) const {
    const auto* pieces = PiecesOf(setID);
    const Ref<AccountInventory> inventory = HeldItems();
    if (!pieces || !inventory) return 0;
    return static_cast<int>(std::ranges::count_if(
        *pieces, [&](const Ref<TalentData>& piece) { return inventory->GetKeyQuantity(piece->ID()) > 0; }));
}

// The test for at least one piece matters because an unknown or empty relic has 0 owned of 0,
// which the second comparison alone would accept as complete.
bool TalentManager::OwnsSet(std::string_view setID) const {
    const int total = GetTotalSetCount(setID);
    return total >= 1 && GetOwnedSetCount(setID) >= total;
}

// The list is emptied before the lookup, so an unknown relic leaves no entries from an earlier
// use. The caller gets a copy of the list and may remove entries without touching the table's own.
void TalentManager::GetAllTalentsForSet(std::string_view setID, std::vector<Ref<TalentData>>* talents) const {
    if (!talents) throw engine::ArgumentNullException("talents");
    talents->clear();
    if (const auto* pieces = PiecesOf(setID)) *talents = *pieces;
}

std::vector<Ref<TalentData>> TalentManager::GetAllTalentsForSet(std::string_view setID) const {
    std::vector<Ref<TalentData>> talents;
    GetAllTalentsForSet(setID, &talents);
    return talents;
}

// Starts from all pieces and erases those not owned, so the table's order is kept. A null list
// throws in the call to GetAllTalentsForSet, before it is dereferenced here.
void TalentManager::GetOwnedTalentsForSet(std::string_view setID, std::vector<Ref<TalentData>>* talents) const {
    GetAllTalentsForSet(setID, talents);
    std::erase_if(*talents, [this](const Ref<TalentData>& piece) { return !OwnsTalent(piece->ID()); });
}

std::vector<Ref<TalentSetData>> TalentManager::GetAllTalentSets() const {
    return TalentSetDB::GetValues();
}

std::vector<Ref<TalentSetData>> TalentManager::GetTalentSetsAtLocation(const Ref<LocationData>& location) const {
    std::vector<Ref<TalentSetData>> sets;
    for (const Ref<TalentSetData>& set : TalentSetDB::GetValues()) {
        // Without the null test, a null location would match relics whose own location can't be
        // found.
        if (location && LocationDB::GetOrDefault(set->LocationID()) == location) sets.push_back(set);
    }
    return sets;
}

// `level` is the level to reach, not the current one. Shortages are added to
// `missingKeyQuantities` without clearing it, so pass it in empty. False with nothing missing
// means that there is no inventory, piece or upgrade to that level, rather than a lack of items.
bool TalentManager::CanAffordTalentUpgradeInternal(std::string_view talentID, int level,
                                                   Inventory* missingKeyQuantities) const {
    if (!missingKeyQuantities) throw engine::ArgumentNullException("missingKeyQuantities");
    const Ref<AccountInventory> inventory = HeldItems();
    const Ref<TalentData> piece = TalentDB::GetOrDefault(talentID);
    const Ref<ItemDispenserData> dispenser = piece ? piece->GetUpgradeDispenser(level) : nullptr;
    if (!inventory || !dispenser) return false;
    if (!dispenser->HasCost()) return true;
    Inventory cost;
    ItemSetDB::TryGetItems(dispenser->CostItemSetID(), cost);
    bool affordable = true;
    for (const auto& [item, needed] : cost) {
        const int32_t held = inventory->GetKeyQuantity(item);
        // The loop goes on after a shortage so that each missing item is recorded;
        // IsAvailbleBreadcrumbActive depends on the full list. With 100 needed and 40 held, 60 is
        // added.
        if (held >= needed) continue;
        missingKeyQuantities->Increase(item, needed - held);
        affordable = false;
    }
    return affordable;
}

bool TalentManager::CanAffordTalentUpgrade(std::string_view talentID, int level) const {
    // The shortages are needed only by the inner check, so they go into a pooled inventory and are
    // dropped.
    const CollectionPool<Inventory>::Lease missing;
    return CanAffordTalentUpgradeInternal(talentID, level, &*missing);
}

// Takes the level from the caller and doesn't check ownership, so it can also give the stats of a
// level the player hasn't reached.
bool TalentManager::TryGetAppliedTalentStats(std::string_view talentID, int level, Ref<AppliedStats>& stats) const {
    const Ref<TalentData> piece = TalentDB::GetOrDefault(talentID);
    stats = nullptr;
    return piece && TryGetAppliedStats(piece->Stats(), AppliedStatMod::ModSource::Talent, level, stats);
}

bool TalentManager::TryGetAppliedTalentSetStats(std::string_view setID, int level, Ref<AppliedStats>& stats) const {
    const Ref<TalentSetData> set = TalentSetDB::GetOrDefault(setID);
    stats = nullptr;
    return set && TryGetAppliedStats(set->Stats(), AppliedStatMod::ModSource::TalentSet, level, stats);
}

// Only owned pieces are tried, each for its next level: a piece at level 4 is checked against the
// cost of level 5. One affordable piece is enough.
bool TalentManager::TalentSetHasUpgradableTalents(std::string_view setID) const {
    std::vector<Ref<TalentData>> owned;
    GetOwnedTalentsForSet(setID, &owned);
    return std::ranges::any_of(owned, [this](const Ref<TalentData>& piece) {
        return CanAffordTalentUpgrade(piece->ID(), GetTalentLevel(piece->ID()) + 1);
    });
}

// The claim is read from the inventory, not from a flag set by the success handler. Without an
// inventory this is false, which doesn't mean that a claim is open;
// CanTalentSetCompleteRewardBeClaimed also asks OwnsSet, which is false then too.
bool TalentManager::HasTalentSetCompleteRewardBeenClaimed(std::string_view setID) const {
    const Ref<AccountInventory> inventory = HeldItems();
    return inventory && inventory->GetKeyQuantity(TalentSetDB::GetTalentSetCompleteDispenserUsedID(setID)) >= 1;
}

bool TalentManager::CanTalentSetCompleteRewardBeClaimed(std::string_view setID) const {
    return OwnsSet(setID) && !HasTalentSetCompleteRewardBeenClaimed(setID);
}

// Piece stats come first, then relic stats. A missing inventory logs a warning and gives an empty
// list, the same result as owning nothing.
std::vector<TalentManager::AppliedStatsAndSource> TalentManager::GetAllAppliedStats() const {
    std::vector<AppliedStatsAndSource> all;
    const Ref<AccountInventory> inventory = HeldItems();
    if (!inventory) {
        engine::Log::Warning(NoInventoryWarning);
        return all;
    }
    for (const Ref<TalentData>& piece : TalentDB::GetValues()) {
        const int level = inventory->GetKeyQuantity(piece->ID());
        Ref<AppliedStats> stats;
        if (level >= 1 && TryGetAppliedTalentStats(piece->ID(), level, stats))
            all.emplace_back(stats, AppliedStatMod::ModSource::Talent);
    }
    for (const Ref<TalentSetData>& set : TalentSetDB::GetValues()) {
        Ref<AppliedStats> stats;
        // Completing a relic isn't enough: until its reward is claimed, just the stats of its
        // pieces count. Relics have no levels of their own here, so theirs are taken at level 1.
        if (OwnsSet(set->ID()) && HasTalentSetCompleteRewardBeenClaimed(set->ID()) &&
            TryGetAppliedTalentSetStats(set->ID(), 1, stats))
            all.emplace_back(stats, AppliedStatMod::ModSource::TalentSet);
    }
    return all;
}

// Uses the same conditions as GetAllAppliedStats, so stats and abilities of a piece or relic start
// to count together; change both if the rule changes.
std::vector<Ref<BaseAbilityData>> TalentManager::GetAllAbilities() const {
    std::vector<Ref<BaseAbilityData>> all;
    const Ref<AccountInventory> inventory = HeldItems();
    if (!inventory) {
        engine::Log::Warning(NoInventoryWarning);
        return all;
    }
    for (const Ref<TalentData>& piece : TalentDB::GetValues()) {
        const int level = inventory->GetKeyQuantity(piece->ID());
        if (level < 1) continue;
        for (const Ref<BaseAbilityData>& ability : piece->GetAbilities(level)) all.push_back(ability);
    }
    for (const Ref<TalentSetData>& set : TalentSetDB::GetValues()) {
        if (!OwnsSet(set->ID()) || !HasTalentSetCompleteRewardBeenClaimed(set->ID())) continue;
        for (const Ref<BaseAbilityData>& ability : set->GetAbilities(1)) all.push_back(ability);
    }
    return all;
}

// Actions.

void TalentManager::UpgradeTalent(std::string_view talentID,
                                  const Ref<IResourceAnalyticsSpecialContext>& specialContext, Callback onSuccess,
                                  Callback onError) {
    // Holds `onError` by reference, so each refusal has to come before that callback is moved into
    // its member below. It runs the callback at once, before UpgradeTalent returns.
    const auto refuse = [&](const std::string& text, bool error) {
        error ? engine::Log::Error(text) : engine::Log::Info(text);
        if (onError) onError();
    };
    const Ref<TalentData> piece = TalentDB::GetOrDefault(talentID);
    if (!piece) return refuse(Concat("Can't find Talent with ID: ", talentID), true);
    const int level = GetTalentLevel(talentID);
    // With 30 levels, a piece at 29 may still ask for level 30, while one at 30 stops here.
    if (level >= piece->UpgradeLevelCount()) return refuse("Talent already at max level", false);
    // Also refuses a piece not yet found: level 0 asks for level 1, which has no dispenser.
    // Passing this check means that the dispenser for the next level exists, which the request
    // below relies on when it takes its ID.
    if (!CanAffordTalentUpgrade(talentID, level + 1)) return refuse("Can't afford talent upgrade", false);
    // A second reply would complete the first request's callbacks, and the first reply the second's.
    if (IsUpgradePending()) {
        return refuse(Concat("A talent upgrade is already under way for ", m_TalentUpgradeID), true);
    }

    // The ID and callbacks are stored before the request is sent, so the reply handlers find them
    // however soon they run.
    m_TalentUpgradeID = piece->ID();
    m_TalentUpgradeSuccessCallback = std::move(onSuccess);
    m_TalentUpgradeErrorCallback = std::move(onError);
    Director::GetOrCreate<ItemService>()->UseDispenserAsync(
        AsyncDispenserContext(piece->GetUpgradeDispenser(level + 1)->ID(), specialContext),
        Bind(this, &TalentManager::OnTalentUpgradeSuccess), Bind(this, &TalentManager::OnTalentUpgradeError));
}

void TalentManager::OnTalentUpgradeSuccess(const Ref<ItemDispenserResult>& result) {
    // The callback is copied out because clearing empties the member. Clearing comes before the
    // call so that the callback can start the next upgrade without being refused as pending. The
    // Upgrade message follows, after the requester has been told.
    const Callback onSuccess = m_TalentUpgradeSuccessCallback;
    ClearPendingUpgrade();
    if (onSuccess) onSuccess();
    TalentMessage::Route(TalentMessage::Type::Upgrade, New<TalentMessage::TalentUpgradeData>(result));
}

// Ends the request in the same order as the success handler, but routes no message: just the log
// and the requester's callback learn of the failure.
void TalentManager::OnTalentUpgradeError(RPC::ErrorType errorType, int errorCode) {
    engine::Log::Error(Format("Talent upgrade failed with error: {0} {1}", errorType, errorCode));
    const Callback onError = m_TalentUpgradeErrorCallback;
    ClearPendingUpgrade();
    if (onError) onError();
}

// Claims are checked here first, but success is reported only when the item service replies.
// Refusals run `onError` at once, before the callbacks are stored.
void TalentManager::ClaimTalentSetCompleteReward(std::string_view setID, ClaimSetRewardDelegate onSuccess,
                                                 Callback onError) {
    const auto refuse = [&](const std::string& text) {
        engine::Log::Error(text);
        if (onError) onError();
    };
    // An unknown relic is refused here as well, with 0/0 in the text; a relic with 3 of its 5
    // pieces shows 3/5.
    if (!OwnsSet(setID)) {
        return refuse(Format("Player does not own entire talent set: {0} ({1}/{2})", setID, GetOwnedSetCount(setID),
                             GetTotalSetCount(setID)));
    }
    if (HasTalentSetCompleteRewardBeenClaimed(setID))
        return refuse(Concat("Already claimed completed talent set reward: ", setID));
    const Ref<TalentSetData> set = TalentSetDB::GetOrDefault(setID);
    if (!set) return refuse(Concat("Can't find data for talent set: ", setID));
    if (IsClaimPending()) return refuse(Concat("A talent set reward claim is already under way for ", setID));

    const Ref<ItemDispenserData> dispenser = set->ActualCompleteDispenser();
    // The relic's ID is needed again in the success handler, which derives the claim key from it.
    m_ClaimTalentSetRewardID = set->ID();
    m_ClaimTalentSetRewardSuccessCallback = std::move(onSuccess);
    m_ClaimTalentSetRewardErrorCallback = std::move(onError);
    Director::GetOrCreate<ItemService>()->UseDispenserAsync(
        AsyncDispenserContext(dispenser->ID()), Bind(this, &TalentManager::OnTalentSetCompleteRewardClaimedSuccess),
        Bind(this, &TalentManager::OnTalentSetCompleteRewardClaimedError));
}

void TalentManager::OnTalentSetCompleteRewardClaimedSuccess(const Ref<ItemDispenserResult>& result) {
    // The server adds the claim key to the use's own changes; it is a record, not a reward to show.
    Inventory rewards = result->GetRewards();
    // Has to run before ClearPendingClaim, which empties the ID that the key is built from.
    // `rewards` is a copy, so the dispenser result itself keeps the key.
    rewards.erase(TalentSetDB::GetTalentSetCompleteDispenserUsedID(m_ClaimTalentSetRewardID));
    const ClaimSetRewardDelegate onSuccess = m_ClaimTalentSetRewardSuccessCallback;
    ClearPendingClaim();
    if (onSuccess) onSuccess(rewards);
}

void TalentManager::OnTalentSetCompleteRewardClaimedError(RPC::ErrorType errorType, int errorCode) {
    engine::Log::Error(Format("Talent set complete reward claim failed with error: {0} {1}", errorType, errorCode));
    const Callback onError = m_ClaimTalentSetRewardErrorCallback;
    ClearPendingClaim();
    if (onError) onError();
}

// Touches the upgrade's members only, so a claim under way keeps its ID and callbacks.
void TalentManager::ClearPendingUpgrade() {
    m_TalentUpgradeID.clear();
    m_TalentUpgradeSuccessCallback = nullptr;
    m_TalentUpgradeErrorCallback = nullptr;
}

void TalentManager::ClearPendingClaim() {
    m_ClaimTalentSetRewardID.clear();
    m_ClaimTalentSetRewardSuccessCallback = nullptr;
    m_ClaimTalentSetRewardErrorCallback = nullptr;
}

// Markers and flags.

Ref<Breadcrumb> TalentManager::GetBreadcrumb(const TalentData& talent) const {
    // Creates the marker if there is none. OnInventoryUpdated takes an existing marker as proof of
    // an earlier find, so calling this for a piece not yet collected would keep its later find
    // from being announced.
    const std::vector<std::string> tags{BreadcrumbUtility::TalentMenuTag, talent.TalentSetID()};
    return Breadcrumb::GetOrCreate(talent.ID(), tags);
}

// A piece counts as new until MarkTalentSeen stores true under its plain ID.
bool TalentManager::IsTalentNew(const TalentData& talent) {
    return !AccountPrefs::GetBool(talent.ID());
}

void TalentManager::MarkTalentSeen(const TalentData& talent) {
    AccountPrefs::SetBool(talent.ID(), true);
}

// The prefix gives the animation a flag of its own, so seeing the piece and seeing its animation
// are recorded separately.
bool TalentManager::IsNewPieceAnimationSeen(const TalentData& talent) {
    return AccountPrefs::GetBool(Concat(NewPiecePrefix, talent.ID()));
}

void TalentManager::MarkNewPieceAnimationSeen(const TalentData& talent) {
    AccountPrefs::SetBool(Concat(NewPiecePrefix, talent.ID()), true);
}

// Limited to owned pieces, so one found later still has its animation flag unset.
void TalentManager::MarkAllNewPiecesSeen(const TalentSetData& set) const {
    std::vector<Ref<TalentData>> owned;
    GetOwnedTalentsForSet(set.ID(), &owned);
    for (const Ref<TalentData>& piece : owned) MarkNewPieceAnimationSeen(*piece);
}

// Looks the marker up under the relic's ID and doesn't create one, so a relic without a marker is
// left alone.
void TalentManager::MarkTalentSetSeen(const TalentSetData& set) {
    const Ref<AccountBreadcrumbs> markers = Director::Get<AccountBreadcrumbs>();
    Ref<Breadcrumb> marker;
    if (markers && markers->TryGetBreadcrumb(set.ID(), marker)) marker->SetIsNew(false);
}

// `level` is the level to reach, so a piece at 30 asks for 31 and gets no marker.
bool TalentManager::IsAvailbleBreadcrumbActive(std::string_view talentID, int level) const {
    if (level > TalentData::MaxUpgradeLevel) return false;
    const CollectionPool<Inventory>::Lease missing;
    if (CanAffordTalentUpgradeInternal(talentID, level, &*missing)) return true;
    // The marker also shows when soft currency is the one thing lacking. Missing 60 Cur_Soft alone
    // gives true; missing a second item as well gives false. The size test comes first because an
    // empty list, as when no such upgrade exists, has no first entry to read.
    return missing->size() == 1 && missing->begin()->first == "Cur_Soft";
}

// Sets the flag both ways, so a marker goes out once the items have been spent. Pieces without a
// marker are skipped, not given one, which keeps the first-find test in OnInventoryUpdated
// working.
void TalentManager::UpdateBreadcrumbForUpgradeAvailable() const {
    const Ref<AccountBreadcrumbs> markers = Director::Get<AccountBreadcrumbs>();
    if (!markers) return;
    for (const Ref<TalentData>& piece : TalentDB::GetValues()) {
        Ref<Breadcrumb> marker;
        if (!markers->TryGetBreadcrumb(piece->ID(), marker)) continue;
        marker->SetIsAvailable(IsAvailbleBreadcrumbActive(piece->ID(), GetTalentLevel(piece->ID()) + 1));
    }
}

// Lifecycle.

void TalentManager::OnCreate() {
    m_Subscriptions.Add<GameStateMessage>(GameStateMessage::Type::OnStateChangeFinish,
                                          Bind(this, &TalentManager::OnGameStateTransitionFinished));
    m_Subscriptions.Add<AccountMessage>(AccountMessage::Type::InventoryUpdated,
                                        Bind(this, &TalentManager::OnInventoryUpdated));
    // The subscriptions report later changes only, so the markers are brought up to date once
    // here.
    UpdateBreadcrumbForUpgradeAvailable();
}

// The handlers are bound to this object, so they must not stay subscribed after it is gone.
void TalentManager::OnDestroy() {
    m_Subscriptions.Clear();
}

void TalentManager::OnInventoryUpdated(const Ref<InventoryTransaction>& transaction) {
    const Ref<AccountBreadcrumbs> markers = Director::Get<AccountBreadcrumbs>();
    for (const auto& [id, count] : transaction->Delta) {
        Ref<TalentData> piece;
        // Skips amounts spent and items that aren't relic pieces.
        if (count < 1 || !TalentDB::TryGet(id, piece)) continue;
        // A piece with a marker was collected before; an upgrade, which adds one of its key too, ends here.
        Ref<Breadcrumb> marker;
        if (!markers || markers->TryGetBreadcrumb(id, marker)) continue;
        // The marker is created before the Collect message goes out, so listeners already find it,
        // and the next change to this piece counts as an upgrade.
        GetBreadcrumb(*piece)->SetIsNew(true);
        TalentMessage::Route(TalentMessage::Type::Collect, New<TalentMessage::TalentCollectData>(piece, count));
    }
    // Runs for any change, since gaining or spending materials alters what is affordable. It
    // follows the loop so that markers just created get their availability too.
    UpdateBreadcrumbForUpgradeAvailable();
}

void TalentManager::OnGameStateTransitionFinished(const GameStateMessage::StateChange& stateChange) {
    // Other states are ignored; the refresh and the unshelving happen once the change to the main
    // menu has finished.
    if (stateChange.State != GameState::MainMenu) return;
    UpdateBreadcrumbForUpgradeAvailable();
    RelicShelf::Shelf::Unshelve(RelicShelf::Type::SelectedID);
}
