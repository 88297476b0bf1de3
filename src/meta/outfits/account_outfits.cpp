/*
 * Keeps the account's outfits as instances, each joining an outfit with its upgrade and its rank,
 * and runs the requests that raise them. AccountOutfitsInternal holds the instances and throws
 * when a change breaks its rules. AccountOutfits rebuilds them from the inventory, tests the costs
 * and sends dispenser requests, with one slot for each kind of request that holds the outfit,
 * context and callback until the reply. Inventory transactions bring in outfits and upgrades too,
 * so the reply handlers have to fit in with what those have done. The worn outfit is stored in the
 * account state, and the breadcrumb markers follow what can be bought.
 */
#include "meta/outfits/account_outfits.h"

#include <algorithm>

#include "account/account_inventory.h"
#include "account/account_message.h"
#include "account/quor_account.h"
#include "core/logging/debug_util.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "items/dispensers/item_dispenser_result.h"
#include "items/inventory_transaction.h"
#include "items/item_service.h"
#include "items/keys/item_source_data.h"
#include "items/sets/item_set.h"
#include "liveops/breadcrumbs/account_breadcrumbs.h"
#include "liveops/breadcrumbs/breadcrumb.h"
#include "liveops/breadcrumbs/breadcrumb_utility.h"
#include "meta/level/account_level_service.h"
#include "meta/outfits/outfit_data.h"
#include "meta/outfits/outfit_upgrade_data.h"
#include "network/rpc/util.h"

QUOR_REGISTER(OutfitsAccountStateData) {
    QUOR_FIELD(m_EquippedID).Key("equipped_id").Mark(JsonClientOnly{});
}

QUOR_REGISTER(AccountOutfits) {}

QUOR_REGISTER(OutfitEquippedRequirement) {
    QUOR_FIELDS(m_OutfitID);
    QUOR_METHOD(ImportReqVar01);
}

namespace {

constexpr const char* SoftCurrencyID = "Cur_Soft";

/// The held test of a set's items, with or without soft currency.
bool Holds(const Ref<IItemSet>& cost, bool withSoftCurrency) {
    const Ref<AccountInventory> inventory = Director::Get<AccountInventory>();
    if (!inventory) return false;
    InventoryPool::Lease items;
    if (cost) cost->GetItems(*items);
    // Takes the soft currency out of the question: a cost of 500 soft currency and 3 tokens then
    // asks only whether the 3 tokens are held.
    if (!withSoftCurrency) items->erase(std::string(SoftCurrencyID));
    return inventory->HasInventory(*items);
}

Ref<OutfitInstance> NewInstance(const Ref<BaseOutfitData>& outfit, const Ref<IOutfitUpgradeData>& upgrade,
                                const Ref<IOutfitRankSetData>& rank) {
    return New<OutfitInstance>(outfit, upgrade, rank);
}

Ref<IOutfitRankSetData> FirstRank(const BaseOutfitData& outfit) {
    // Ranks count from 1. An outfit without ranks has no first row, so its instance carries a null
    // rank.
    return outfit.MaxRank() > 0 ? outfit.GetRank(1) : nullptr;
}

std::string DispenserError(RPC::ErrorType type, int code) {
    return Format("Dispenser error: {0}, code: {1}", engine::EnumName(type), code);
}

/// Refuses a second request of one kind while the first is out: the slot belongs to the first until its reply.
template <class TResult>
bool RefusedWhilePending(const Ref<BaseOutfitData>& pending, const char* kind,
                         const Delegate<void(const Ref<TResult>&)>& onComplete) {
    if (!pending) return false;
    const std::string message = Concat("An outfit ", kind, " is already pending for '", pending->ID(), "'");
    engine::Log::Warning(Concat("[AccountOutfits] ", message, "; the new one is refused"));
    // The refusal goes to the new caller's own callback; the one stored for the first request
    // stays untouched.
    if (onComplete) onComplete(New<TResult>(message));
    return true;
}

} // namespace

void OutfitsAccountStateData::EquipOutfit(const BaseOutfitData& outfit) {
    // Only records the choice. The caller has to mark the state dirty afterwards, as
    // AccountOutfits does in both places that equip.
    m_EquippedID = outfit.ID();
}

// The instances.

void AccountOutfitsInternal::Unlock(const std::vector<Ref<BaseOutfitData>>& outfits) {
    for (const Ref<BaseOutfitData>& outfit : outfits) Unlock(outfit);
}

void AccountOutfitsInternal::Unlock(const Ref<BaseOutfitData>& outfit) {
    // A second unlock would replace the instance with one that has no upgrade and is back at the
    // first rank, so it is refused. Callers that may meet a held outfit test for it first.
    if (IsOutfitUnlocked(outfit->ID()))
        throw engine::InvalidOperationException(
            Concat("outfit with id: ", outfit->ID(), " is already unlocked!, check the state using: IsOutfitUnlocked"));
    m_OutfitInstances[outfit->ID()] = NewInstance(outfit, nullptr, FirstRank(*outfit));
}

void AccountOutfitsInternal::Upgrade(const std::vector<Ref<OutfitUpgradeData>>& upgrades) {
    for (const Ref<OutfitUpgradeData>& upgrade : upgrades) Upgrade(upgrade);
}

void AccountOutfitsInternal::Upgrade(const Ref<OutfitUpgradeData>& upgrade) {
    Ref<OutfitInstance> instance;
    if (!TryGetOutfitInstance(upgrade->OutfitID(), instance))
        throw engine::InvalidOperationException(
            Concat("outfit with id: ", upgrade->OutfitID(), " is not unlocked to be upgraded!"));
    // The instance is replaced, not changed, so a reference taken earlier still holds the old
    // upgrade. The rank is carried over.
    m_OutfitInstances[upgrade->OutfitID()] = NewInstance(instance->Data(), upgrade, instance->RankData());
}

void AccountOutfitsInternal::RankUp(const std::vector<std::pair<Ref<OutfitRankKeyData>, int32_t>>& keys) {
    // The count of a rank key is the rank itself: 3 keys for an outfit mean rank 3, not three
    // steps up from the present one.
    for (const auto& [key, count] : keys) RankUp(key->OutfitID(), count);
}

Ref<OutfitInstance> AccountOutfitsInternal::RankUp(const std::string& outfitID) {
    Ref<OutfitInstance> instance;
    if (!TryGetOutfitInstance(outfitID, instance))
        throw engine::InvalidOperationException(Concat("can not rank up a locked outfit: ", outfitID));
    // Asks for the next rank. At a last rank of 5 the clamp in the other overload turns 6 back
    // into 5, and the outfit keeps the rank it had.
    return RankUp(outfitID, instance->Rank() + 1);
}

Ref<OutfitInstance> AccountOutfitsInternal::RankUp(const std::string& outfitID, int rank) {
    Ref<OutfitInstance> instance;
    if (!TryGetOutfitInstance(outfitID, instance))
        throw engine::InvalidOperationException(Concat("can not rank up a locked outfit: ", outfitID));
    const Ref<BaseOutfitData>& outfit = instance->Data();
    // A rank outside the outfit's range is drawn into it and not refused: with a MaxRank of 5, a
    // request for 7 gets the row of rank 5, and one for 0 the row of rank 1.
    const Ref<OutfitRankSetData> row = outfit->GetRank(std::clamp(rank, 1, std::max(outfit->MaxRank(), 1)));
    if (instance->Level() < row->RequiredOutfitLevel()) {
        throw engine::InvalidOperationException(
            Format("outfit level does not meet the required level, actual level: {0}, expected: {1}", instance->Level(),
                   row->RequiredOutfitLevel()));
    }
    auto ranked = NewInstance(outfit, instance->UpgradeData(), row);
    m_OutfitInstances[outfitID] = ranked;
    return ranked;
}

void AccountOutfitsInternal::Lock(const BaseOutfitData& outfit) {
    if (!IsOutfitUnlocked(outfit.ID()))
        throw engine::InvalidOperationException(
            Concat("outfit with id: ", outfit.ID(), " is not unlocked to be locked!"));
    m_OutfitInstances.erase(outfit.ID());
}

void AccountOutfitsInternal::Equip(const BaseOutfitData& outfit) {
    Equip(outfit.ID());
}

void AccountOutfitsInternal::Equip(const std::string& outfitID) {
    if (!IsOutfitUnlocked(outfitID))
        throw engine::InvalidOperationException(Concat("can not equip a locked outfit: ", outfitID));
    m_EquippedOutfitID = outfitID;
}

Ref<OutfitInstance> AccountOutfitsInternal::GetHighestLevelOutfit() const {
    Ref<OutfitInstance> highest;
    for (const auto& [id, instance] : m_OutfitInstances) {
        // The strict comparison keeps the first of several outfits at the same level, in the order
        // of the map.
        if (!highest || instance->Level() > highest->Level()) highest = instance;
    }
    return highest;
}

Ref<OutfitInstance> AccountOutfitsInternal::GetOutfitInstance(const BaseOutfitData& outfit) const {
    Ref<OutfitInstance> instance;
    TryGetOutfitInstance(outfit.ID(), instance);
    return instance;
}

bool AccountOutfitsInternal::TryGetOutfitInstance(std::string_view outfitID, Ref<OutfitInstance>& instance) const {
    const Ref<OutfitInstance>* found = FindValue(m_OutfitInstances, outfitID);
    // The out parameter is written on a miss as well, so a caller does not keep an instance from
    // an earlier lookup.
    instance = found ? *found : nullptr;
    return static_cast<bool>(instance);
}

bool AccountOutfitsInternal::IsOutfitUnlocked(std::string_view outfitID) const {
    return FindValue(m_OutfitInstances, outfitID) != nullptr;
}

int AccountOutfitsInternal::GetMaxOutfitLevel(const BaseOutfitData& outfit) {
    // The first level has no cost of its own: 4 upgrade costs make 5 levels.
    return static_cast<int>(outfit.UpgradeCosts().size()) + 1;
}

std::vector<Ref<OutfitInstance>> AccountOutfitsInternal::GetOutfits() const {
    std::vector<Ref<OutfitInstance>> outfits;
    for (const auto& [id, instance] : m_OutfitInstances) outfits.push_back(instance);
    return outfits;
}

Ref<OutfitInstance> AccountOutfitsInternal::Equipped() const {
    Ref<OutfitInstance> instance;
    // Looked up by ID at each call, so the answer has the present upgrade and rank. It is null
    // when nothing is equipped or when the worn outfit has been locked since.
    TryGetOutfitInstance(m_EquippedOutfitID, instance);
    return instance;
}

// Life.

void AccountOutfits::OnCreate() {
    QuorAccountSubstate::OnCreate();
    m_Subscriptions.Add<AccountMessage>(AccountMessage::Type::InventoryUpdated,
                                        Bind(this, &AccountOutfits::OnInventoryUpdated));
    m_Subscriptions.Add<GameStateMessage>(GameStateMessage::Type::OnStateChangeFinish,
                                          Bind(this, &AccountOutfits::OnStateChangeFinished));
}

void AccountOutfits::OnDestroy() {
    m_Subscriptions.Clear();
}

// What the device stored may disagree with the inventory, say after a reply that was lost: such an entry is logged
// and left out, and nothing here throws, or the account would not start.
void AccountOutfits::Rebuild() {
    // Starting from an empty set keeps a second Rebuild from running into Unlock's refusal of
    // outfits that are already held.
    m_Internal = New<AccountOutfitsInternal>();
    const Ref<AccountInventory> inventory = QuorAccount::Inventory();
    for (const auto& [outfit, count] : inventory->GetOutfits()) m_Internal->Unlock(outfit);
    for (const auto& [upgrade, count] : inventory->GetOutfitUpgrades()) {
        // Tested here because Upgrade throws for a locked outfit.
        if (m_Internal->IsOutfitUnlocked(upgrade->OutfitID())) {
            m_Internal->Upgrade(upgrade);
        } else {
            LogWarning("Rebuild", Concat("the level item ", upgrade->ID(), " is held for a locked outfit; left out"));
        }
    }
    // The ranks come after the upgrades because a rank is tested against the outfit's level. Taken
    // first, the outfits would still lack their upgrades, and a rank that is rightly held could be
    // left out.
    for (const auto& [key, count] : inventory->GetOutfitRanks()) {
        Ref<OutfitInstance> instance;
        if (!m_Internal->TryGetOutfitInstance(key->OutfitID(), instance)) {
            LogWarning("Rebuild", Concat("the rank key ", key->ID(), " is held for a locked outfit; left out"));
            continue;
        }
        const Ref<BaseOutfitData>& outfit = instance->Data();
        const int rank = std::clamp(count, 1, std::max(outfit->MaxRank(), 1));
        // The same test that RankUp makes, with the same clamped rank, so that the call below does
        // not throw. An outfit at level 4 whose rank 3 asks for level 5 stays at the rank it was
        // unlocked with.
        if (instance->Level() < outfit->GetRank(rank)->RequiredOutfitLevel()) {
            LogWarning("Rebuild", Format("the rank {0} of {1} needs a higher level than {2}; it stays at rank {3}",
                                         rank, outfit->ID(), instance->Level(), instance->Rank()));
            continue;
        }
        m_Internal->RankUp(outfit->ID(), rank);
    }
    EquipInitialOutfit();
}

void AccountOutfits::EquipInitialOutfit() {
    const std::string& stored = m_State->EquippedOutfitID();
    if (!stored.empty()) {
        // A stored choice that is unlocked wins over a higher outfit. The state does not change,
        // so it is not marked dirty.
        if (m_Internal->IsOutfitUnlocked(stored)) return m_Internal->Equip(stored);
        LogWarning("EquipInitialOutfit", Concat("the stored outfit ", stored, " is locked; another is worn"));
    }
    const Ref<OutfitInstance> highest = m_Internal->GetHighestLevelOutfit();
    // A warning, not a developer error: the account goes on without an outfit rather than fail to start.
    if (!highest) return engine::Log::Warning("[AccountOutfits] Found no outfits to pick to equip!");
    // The fallback is stored as well as worn, so the next start takes it as the stored choice for
    // as long as it stays unlocked.
    m_Internal->Equip(*highest->Data());
    m_State->EquipOutfit(*highest->Data());
    Dirty();
}

// Reading.

bool AccountOutfits::IsOutfitUnlocked(const BaseOutfitData& outfit) const {
    return m_Internal->IsOutfitUnlocked(outfit.ID());
}

bool AccountOutfits::TryGetOutfitInstance(const BaseOutfitData& outfit, Ref<OutfitInstance>& instance) const {
    return m_Internal->TryGetOutfitInstance(outfit.ID(), instance);
}

Ref<OutfitInstance> AccountOutfits::GetInstanceOrLocked(const Ref<BaseOutfitData>& outfit) const {
    Ref<OutfitInstance> instance;
    if (TryGetOutfitInstance(*outfit, instance)) return instance;
    // A locked outfit gets a temporary instance, without an upgrade and at its first rank. It is
    // not added to the held ones, so the outfit stays locked.
    return NewInstance(outfit, nullptr, FirstRank(*outfit));
}

// Tests.

bool AccountOutfits::IsOutfitUnlockAffordable(const BaseOutfitData* outfit) {
    if (!outfit) throw engine::ArgumentNullException("outfit");
    // Tests the cost alone. An outfit that is already unlocked can still answer true, which is why
    // the callers pair this with IsOutfitUnlocked.
    return Holds(outfit->UnlockCost(), true);
}

bool AccountOutfits::IsOutfitUnlockable(const BaseOutfitData& outfit) const {
    return !IsOutfitUnlocked(outfit) && IsOutfitUnlockAffordable(&outfit);
}

bool AccountOutfits::IsOutfitUpgradeAffordable(const BaseOutfitData* outfit) const {
    if (!outfit) throw engine::ArgumentNullException("outfit");
    Ref<OutfitInstance> instance;
    if (!TryGetOutfitInstance(*outfit, instance)) return false;
    const Ref<IOutfitUpgradeData> next = instance->NextUpgrade();
    // Without a next upgrade the answer is false, so an outfit at its top level does not pass as
    // one with a free upgrade.
    return next && Holds(next->GetNextUpgradeCost(), true);
}

bool AccountOutfits::IsOutfitRankUpAffordable(const BaseOutfitData* outfit) const {
    if (!outfit) throw engine::ArgumentNullException("outfit");
    Ref<OutfitInstance> instance;
    // The rank is compared before GetRank is called, which keeps the row asked for below within
    // MaxRank.
    if (!TryGetOutfitInstance(*outfit, instance) || instance->Rank() >= outfit->MaxRank()) return false;
    return Holds(outfit->GetRank(instance->Rank() + 1)->Cost(), true);
}

bool AccountOutfits::IsOutfitUpgradeAvailable(const BaseOutfitData& outfit) const {
    Ref<OutfitInstance> instance;
    if (!TryGetOutfitInstance(outfit, instance) || !Director::Get<AccountInventory>()) return false;
    const Ref<IOutfitUpgradeData> next = instance->NextUpgrade();
    if (!next || next->Level() > GetMaxOutfitLevel(outfit)) return false;
    // The account's level caps the outfit's. Index 4 is account level 5, so an outfit at level 5
    // is not offered another upgrade until the account reaches index 5.
    if (instance->Level() >= AccountLevelService::GetCurrentLevelIndex() + 1) return false;
    // Soft currency is left out, so an upgrade counts as available even when only that is short.
    // The affordable test, which the request itself makes, includes it.
    return Holds(next->GetNextUpgradeCost(), false);
}

bool AccountOutfits::IsOutfitRankUpAvailable(const BaseOutfitData& outfit) const {
    Ref<OutfitInstance> instance;
    if (!TryGetOutfitInstance(outfit, instance) || !Director::Get<AccountInventory>()) return false;
    if (instance->Rank() >= outfit.MaxRank()) return false;
    const Ref<OutfitRankSetData> next = outfit.GetRank(instance->Rank() + 1);
    // The requirement that RankUp enforces: an outfit at level 4 is not offered a rank that asks
    // for level 5.
    if (instance->Level() < next->RequiredOutfitLevel()) return false;
    return Holds(next->Cost(), false);
}

bool AccountOutfits::IsEquippedOutfitUpgradeBreadcrumbAvailable() const {
    const Ref<OutfitInstance> equipped = Equipped();
    return equipped && IsOutfitUpgradeAvailable(*equipped->Data());
}

// Unlocking.

void AccountOutfits::UnlockOutfit(const Ref<BaseOutfitData>& outfit, UnlockDelegate onComplete) {
    UnlockOutfit(outfit, nullptr, std::move(onComplete));
}

void AccountOutfits::UnlockOutfit(const Ref<BaseOutfitData>& outfit,
                                  const Ref<IResourceAnalyticsSpecialContext>& analyticsContext,
                                  UnlockDelegate onComplete) {
    // Each refusal answers the callback at once, before this call returns, and leaves the slot as
    // it was.
    if (IsOutfitUnlocked(*outfit)) {
        if (onComplete) onComplete(New<OutfitUnlockResult>("Already unlocked"));
        return;
    }
    if (!IsOutfitUnlockAffordable(outfit.Get())) {
        if (onComplete) onComplete(New<OutfitUnlockResult>("Cannot afford cost"));
        return;
    }
    if (RefusedWhilePending(m_ToBeUnlockOutfit, "unlock", onComplete)) return;
    // The slot is filled before the request goes out, because the reply handlers take the outfit
    // and the callback from it. This order holds even for a reply that comes before
    // UseDispenserAsync returns.
    m_ToBeUnlockOutfit = outfit;
    m_ToBeUnlockAnalyticsContext = analyticsContext;
    // Moved only here, since the refusals above still need the callback.
    m_UnlockCallback = std::move(onComplete);
    const std::string id = ItemDispenserDB::GetOutfitUnlockDispenserID(*outfit);
    QuorAccount::Items()->UseDispenserAsync(AsyncDispenserContext(id, analyticsContext),
                                            Bind(this, &AccountOutfits::OnUnlockSuccess),
                                            Bind(this, &AccountOutfits::OnUnlockError));
}

void AccountOutfits::OnUnlockSuccess(const Ref<ItemDispenserResult>& result) {
    // The slot is emptied before the callback runs, so the callback may start another unlock
    // without being refused as pending.
    const Ref<BaseOutfitData> outfit = std::exchange(m_ToBeUnlockOutfit, nullptr);
    const UnlockDelegate onComplete = std::exchange(m_UnlockCallback, nullptr);
    m_ToBeUnlockAnalyticsContext = nullptr;
    // OnInventoryUpdated passes over the transaction of an outfit unlock, so the outfit is added
    // here. The test keeps Unlock from throwing if another update has brought the same outfit in
    // the meantime.
    if (!m_Internal->IsOutfitUnlocked(outfit->ID())) m_Internal->Unlock(outfit);
    const Ref<OutfitInstance> instance = m_Internal->GetOutfitInstance(*outfit);
    // The new flag belongs to the unlock itself. UpdateBreadcrumb, which also runs on inventory
    // updates, leaves it alone, so a refresh does not mark an old outfit as new.
    if (const Ref<Breadcrumb> marker = GetOrCreateBreadcrumb(outfit->ID())) marker->SetIsNew(true);
    UpdateBreadcrumb(*outfit);
    if (onComplete) onComplete(New<OutfitUnlockResult>(result, instance));
    OutfitMessage::Route(OutfitMessage::Type::Unlock, instance);
}

void AccountOutfits::OnUnlockError(RPC::ErrorType type, int code) {
    // As on success, the slot is cleared before the callback is called, so a retry from inside the
    // callback is accepted.
    const UnlockDelegate onComplete = std::exchange(m_UnlockCallback, nullptr);
    m_ToBeUnlockOutfit = nullptr;
    m_ToBeUnlockAnalyticsContext = nullptr;
    if (onComplete) onComplete(New<OutfitUnlockResult>(DispenserError(type, code)));
}

// Upgrading.

void AccountOutfits::UpgradeOutfit(const Ref<BaseOutfitData>& outfit, UpgradeDelegate onComplete) {
    UpgradeOutfit(outfit, nullptr, std::move(onComplete));
}

void AccountOutfits::UpgradeOutfit(const Ref<BaseOutfitData>& outfit,
                                   const Ref<IResourceAnalyticsSpecialContext>& analyticsContext,
                                   UpgradeDelegate onComplete) {
    if (!IsOutfitUpgradeAffordable(outfit.Get())) {
        if (onComplete)
            onComplete(New<OutfitUpgradeResult>(Concat("Outfit '", outfit->ID(), "' upgrade is not affordable")));
        return;
    }
    if (RefusedWhilePending(m_UpgradeData, "upgrade", onComplete)) return;
    // Neither the instance nor its next upgrade is null here: the affordable test above answers
    // false for a locked outfit and for one without a next upgrade.
    const auto next = Cast<OutfitUpgradeData>(m_Internal->GetOutfitInstance(*outfit)->NextUpgrade());
    m_UpgradeData = outfit;
    m_UpgradeAnalyticsContext = analyticsContext;
    m_UpgradeCallback = std::move(onComplete);
    QuorAccount::Items()->UseDispenserAsync(AsyncDispenserContext(next->UpgradeDispenserID(), analyticsContext),
                                            Bind(this, &AccountOutfits::OnUpgradeSuccess),
                                            Bind(this, &AccountOutfits::OnUpgradeError));
}

// The reply's transaction reached the inventory first, and its update has already raised the instance.
void AccountOutfits::OnUpgradeSuccess(const Ref<ItemDispenserResult>& result) {
    const Ref<BaseOutfitData> outfit = std::exchange(m_UpgradeData, nullptr);
    const UpgradeDelegate onComplete = std::exchange(m_UpgradeCallback, nullptr);
    m_UpgradeAnalyticsContext = nullptr;
    // Looked up only now, because an upgrade replaces the instance; one kept from the time of the
    // request would still show the old level.
    const Ref<OutfitInstance> instance = m_Internal->GetOutfitInstance(*outfit);
    if (onComplete) onComplete(New<OutfitUpgradeResult>(result, instance));
    OutfitMessage::Route(OutfitMessage::Type::Upgrade, instance);
}

void AccountOutfits::OnUpgradeError(RPC::ErrorType type, int code) {
    const UpgradeDelegate onComplete = std::exchange(m_UpgradeCallback, nullptr);
    m_UpgradeData = nullptr;
    m_UpgradeAnalyticsContext = nullptr;
    if (onComplete) onComplete(New<OutfitUpgradeResult>(DispenserError(type, code)));
}

// Ranking up.

void AccountOutfits::RankUpOutfit(const Ref<BaseOutfitData>& outfit,
                                  const Ref<IResourceAnalyticsSpecialContext>& analyticsContext,
                                  RankUpDelegate onComplete) {
    if (!IsOutfitRankUpAffordable(outfit.Get())) {
        if (onComplete)
            onComplete(New<OutfitRankUpResult>(Concat("Outfit '", outfit->ID(), "' rank up is not affordable")));
        return;
    }
    if (RefusedWhilePending(m_ToRankUpOutfitData, "rank up", onComplete)) return;
    const int rank = m_Internal->GetOutfitInstance(*outfit)->Rank();
    m_ToRankUpOutfitData = outfit;
    m_RankUpAnalyticsContext = analyticsContext;
    m_RankUpCallback = std::move(onComplete);
    // An outfit at rank 2 asks for the dispenser of rank 3. That rank exists, since the affordable
    // test has already turned away an outfit at its last rank.
    const std::string id = OutfitRankUpDispenserDataSource::GenerateID(*outfit, rank + 1);
    QuorAccount::Items()->UseDispenserAsync(AsyncDispenserContext(id, analyticsContext),
                                            Bind(this, &AccountOutfits::OnRankUpSuccess),
                                            Bind(this, &AccountOutfits::OnRankUpError));
}

void AccountOutfits::OnRankUpSuccess(const Ref<ItemDispenserResult>& result) {
    const Ref<BaseOutfitData> outfit = std::exchange(m_ToRankUpOutfitData, nullptr);
    const RankUpDelegate onComplete = std::exchange(m_RankUpCallback, nullptr);
    m_RankUpAnalyticsContext = nullptr;
    // OnInventoryUpdated does not handle rank keys, so the rank goes up here, by one for each
    // reply. A second call for the same reply would raise it twice.
    const Ref<OutfitInstance> instance = m_Internal->RankUp(outfit->ID());
    // The reply's transaction brought the markers up to date while the outfit still had its old rank, which would
    // leave the rank-up marker on for a rank just bought.
    UpdateBreadcrumb(*outfit);
    if (onComplete) onComplete(New<OutfitRankUpResult>(result, instance));
    OutfitMessage::Route(OutfitMessage::Type::RankUp, instance);
}

void AccountOutfits::OnRankUpError(RPC::ErrorType type, int code) {
    const RankUpDelegate onComplete = std::exchange(m_RankUpCallback, nullptr);
    m_ToRankUpOutfitData = nullptr;
    m_RankUpAnalyticsContext = nullptr;
    if (onComplete) onComplete(New<OutfitRankUpResult>(DispenserError(type, code)));
}

// Equipping.

void AccountOutfits::EquipOutfit(const Ref<BaseOutfitData>& outfit) {
    if (!outfit) throw engine::ArgumentNullException("outfit");
    // Throws for a locked outfit before the state is touched, so a failed call leaves the stored
    // choice as it was.
    m_Internal->Equip(*outfit);
    m_State->EquipOutfit(*outfit);
    Dirty();
    UpdateBreadcrumbs();
    OutfitMessage::Route(OutfitMessage::Type::Equip, m_Internal->GetOutfitInstance(*outfit));
}

// Inventory updates.

void AccountOutfits::OnInventoryUpdated(const Ref<InventoryTransaction>& transaction) {
    const Ref<IResourceAnalyticsContext> context = transaction->GetAnalyticsContext();
    // This transaction is left to OnUnlockSuccess, which adds the outfit, marks it as new and
    // updates its marker before it tells the caller.
    if (context && context->Context() == ItemSourceData::OutfitUnlockName) return;
    const Inventory& delta = transaction->Delta;
    // Outfits come before upgrades, so a transaction that brings an outfit together with its level
    // item leaves it unlocked at that level. In the other order the upgrade would find the outfit
    // locked and be passed over.
    for (const auto& [outfit, count] : delta.Data<OutfitData>()) {
        if (!m_Internal->IsOutfitUnlocked(outfit->ID())) m_Internal->Unlock(outfit);
    }
    for (const auto& [upgrade, count] : delta.Data<OutfitUpgradeData>()) {
        if (m_Internal->IsOutfitUnlocked(upgrade->OutfitID())) m_Internal->Upgrade(upgrade);
    }
    UpdateBreadcrumbs();
}

void AccountOutfits::OnStateChangeFinished(const GameStateMessage::StateChange& change) {
    // The upgrade marker depends on the account's level as well as on the inventory, so the
    // markers are worked out again on each arrival in the main menu.
    if (HasFlag(change.State, GameState::MainMenu)) UpdateBreadcrumbs();
}

// Markers.

void AccountOutfits::UpdateBreadcrumbs() {
    // Goes through the whole outfit table and not just the held instances, because a locked outfit
    // is marked too once its cost is met.
    for (const Ref<OutfitData>& outfit : OutfitDB::GetValues()) UpdateBreadcrumb(*outfit);
}

void AccountOutfits::UpdateBreadcrumb(const BaseOutfitData& outfit) {
    const Ref<Breadcrumb> marker = GetOrCreateBreadcrumb(outfit.ID());
    if (!marker) return;
    // A locked outfit can have only this state, since the other two tests need an instance and
    // answer false without one. Unlike them, this one counts soft currency.
    const bool unlock = !IsOutfitUnlocked(outfit) && IsOutfitUnlockAffordable(&outfit);
    const bool upgrade = IsOutfitUpgradeAvailable(outfit);
    const bool rankUp = IsOutfitRankUpAvailable(outfit);
    // Each state is written even when it is false, so a marker that was on goes off once the
    // purchase is made or the means are spent.
    marker->SetState(AvailableOutfitUnlockStateName, unlock);
    marker->SetState(AvailableOutfitUpgradeStateName, upgrade);
    marker->SetState(AvailableOutfitRankUpStateName, rankUp);
    marker->SetIsAvailable(unlock || upgrade || rankUp);
}

Ref<Breadcrumb> AccountOutfits::GetOrCreateBreadcrumb(const std::string& id) {
    // Without the breadcrumb service there are no markers; callers get null and carry on without
    // one.
    if (!Director::Get<AccountBreadcrumbs>()) return nullptr;
    const std::string tags[] = {BreadcrumbUtility::GearMenuTag, BreadcrumbUtility::GearOutfitMenuTag};
    return Breadcrumb::GetOrCreate(id, tags);
}

bool OutfitEquippedRequirement::Evaluate(const RequirementArgs&) const {
    const Ref<AccountOutfits> outfits = Director::Get<AccountOutfits>();
    const Ref<OutfitInstance> equipped = outfits ? outfits->Equipped() : nullptr;
    // Not met while there is no outfit service or nothing is worn. Otherwise the ID of the worn
    // outfit must match exactly, whatever its level or rank.
    return equipped && equipped->Data()->ID() == m_OutfitID;
}
