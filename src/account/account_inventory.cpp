/*
 * Holds the player's item counts and turns game messages into changes to them. OnCreate subscribes
 * the handlers; most of them hand a transaction to Apply, which changes the counts, announces the
 * update and then marks the substate dirty. The two initializers write the counts directly, from
 * the starting rows or from a login, and route no InventoryUpdated themselves. The handler for
 * battle rewards changes only the message's rewards, which keeps best scores from being added up.
 * The cost checks read the counts without changing them.
 */
#include "account/account_inventory.h"

#include "account/account_init_inventory.h"
#include "account/server/login_response.h"
#include "core/util/util.h"
#include "data/values/global_tunables.h"
#include "debug/commands/cheat_message.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/numeric.h"
#include "engine/reflect/register.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_source_data.h"
#include "items/keys/key_catalog.h"
#include "items/keys/points_data.h"
#include "items/sets/item_set.h"
#include "liveops/events/event_message.h"
#include "liveops/tasks/task_message.h"
#include "run/account_battle.h"
#include "run/battle_result.h"

QUOR_REGISTER(AccountInventoryState) {
    QUOR_FIELDS(Inventory);
}

QUOR_REGISTER(AccountInventory) {}

namespace {

constexpr std::string_view ApplyPrefix = "AccountInventory.ApplyTransaction() ";

// The result is above 0, since std::clamp in ApplyDelta is undefined when its upper bound lies
// below its lower one. A tunable of 0 or less therefore means no limit.
int32_t ItemLimit() {
    const int32_t limit = GlobalTunableDB::ItemMaxLimit();
    if (limit > 0) return limit;
    engine::Log::Error(Concat(ApplyPrefix, "The tunable ItemMaxLimit is missing, no limit is applied"));
    return std::numeric_limits<int32_t>::max();
}

// Wraps bare counts, so that battle results and tokens take the same path through Apply as
// ready-made transactions.
Ref<InventoryTransaction> Signed(const Ref<ItemSourceData>& source, const Inventory& delta) {
    return New<InventoryTransaction>(InventoryTransaction::DeltaType::Signed, source, delta);
}

bool IsBestScore(std::string_view id) {
    Ref<IPointsData> points;
    return KeyCatalog::TryGetFromCatalog(id, points) && points->GetCalculation() == IPointsData::Calculation::Max;
}

} // namespace

// Compares entries and not just quantities: an ID held at 0 on one side and absent on the other
// counts as a difference.
std::optional<std::string> AccountInventoryState::Validate(const AccountInventoryState& other) const {
    for (const auto& [id, count] : Inventory) {
        const int32_t* theirs = FindValue(other.Inventory, id);
        if (!theirs) return Format("we have {0} of {1} but they have 0", count, id);
        if (*theirs != count) return Format("we have {0} of {1} but they have {2}", count, id, *theirs);
    }
    // The first pass has compared each ID that we hold, so only the IDs that we lack are left to
    // find.
    for (const auto& [id, count] : other.Inventory) {
        if (!Inventory.contains(id)) return Format("we have 0 of {0} but they have {1}", id, count);
    }
    return std::nullopt;
}

bool AccountInventory::TryGetKeyQuantity(std::string_view id, int32_t& count) const {
    const int32_t* held = FindValue(Counts(), id);
    count = held ? *held : 0;
    return held != nullptr;
}

bool AccountInventory::HasInventory(const Inventory& inventory) const {
    return std::ranges::all_of(inventory, [&](const auto& entry) { return HasKeyQuantity(entry.first, entry.second); });
}

// `costs` and `missing` must be different objects, since the clear comes first. Only a shortfall
// gets an entry: a cost of 50 with 30 held gives 20, and with 50 held gives none.
void AccountInventory::GetMissingFunds(const Inventory& costs, Inventory& missing) const {
    missing.clear();
    for (const auto& [id, cost] : costs) {
        const int64_t held = GetKeyQuantity(id);
        if (held < cost) missing[id] = engine::Saturate<int32_t>(cost - held);
    }
}

// Expands the set into a leased inventory of its own, because the other overload clears `missing`
// before it reads the costs.
void AccountInventory::GetMissingFunds(const IItemSet& itemSet, Inventory& missing) const {
    const InventoryPool::Lease costs;
    itemSet.GetItems(*costs);
    GetMissingFunds(*costs, missing);
}

bool AccountInventory::IsAffordable(const IItemSet& itemSet) const {
    const InventoryPool::Lease missing;
    GetMissingFunds(itemSet, *missing);
    return missing->empty();
}

bool AccountInventory::IsAffordable(std::string_view costItemSetID) const {
    Ref<IItemSet> itemSet;
    if (!ItemSetDB::TryGetItemSet(costItemSetID, itemSet))
        throw engine::ArgumentNullException(Concat("itemSet: there is none with the ID ", costItemSetID));
    return IsAffordable(*itemSet);
}

// Routes once, after the whole loop, so that a handler sees every delta applied and not a
// half-done exchange.
void AccountInventory::ApplyTransaction(const Ref<InventoryTransaction>& transaction) {
    for (const auto& [id, delta] : transaction->Delta) ApplyDelta(id, delta);
    AccountMessage::Route(AccountMessage::Type::InventoryUpdated, transaction);
}

// Leaves the counts alone for a delta of 0 and for a spend without an entry, so neither of them
// creates one.
void AccountInventory::ApplyDelta(const std::string& id, int32_t delta) {
    if (delta == 0) return engine::Log::Warning(Concat(ApplyPrefix, id, " delta is zero, that's weird?"));
    int32_t held = 0;
    if (!TryGetKeyQuantity(id, held) && delta < 0)
        return engine::Log::Error(Concat(ApplyPrefix, "Trying to spend ", delta, " of ", id, " but we have none"));

    // Added in 64 bits, as the sum of two int32 values can overflow. With 5 held, a delta of -8
    // gives -3, which is logged and stored as 0. With a limit of 100, 90 held plus 20 is stored as
    // 100 without a log.
    const int64_t sum = int64_t{held} + delta;
    if (sum < 0)
        engine::Log::Error(Concat(ApplyPrefix, "Trying to spend ", delta, " of ", id, " but we only have ", held));
    m_State->Inventory[id] = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, ItemLimit()));
}

void AccountInventory::Apply(const Ref<InventoryTransaction>& transaction, std::string_view reason) {
    ApplyTransaction(transaction);
    Dirty(reason);
}

void AccountInventory::OnCreate() {
    QuorAccountSubstate::OnCreate();
    using Self = AccountInventory;
    using Account = AccountMessage::Type;
    m_Subscriptions.Add<BattleMessage>(BattleMessage::Type::BattleComplete, Bind(this, &Self::OnBattleComplete),
                                       BattleMessage::CompletePriority::Inventory);
    m_Subscriptions.Add<BattleMessage>(BattleMessage::Type::PostProccessBattleRewards,
                                       Bind(this, &Self::OnPostProcessBattleRewards),
                                       BattleMessage::CompletePriority::Inventory);
    m_Subscriptions.Add<AccountMessage>(Account::GenerateItemsOffline, Bind(this, &Self::OnGenerateItemsOffline));
    m_Subscriptions.Add<AccountMessage>(Account::GenerateItemsOnline, Bind(this, &Self::OnGenerateItems));
    m_Subscriptions.Add<AccountMessage>(Account::ItemDispenserUsed, Bind(this, &Self::OnItemDispenserUsed));
    m_Subscriptions.Add<AccountMessage>(Account::AccountTokenClaimed, Bind(this, &Self::OnTokenClaim));
    m_Subscriptions.Add<TutSuite::Message>(TutSuite::Message::Type::GiveToken, Bind(this, &Self::OnGiveTutorialToken));
    // The cheat menu's grants exist only in development builds.
    if (!Core::Util::IsRelease())
        m_Subscriptions.Add<CheatMessage>(CheatMessage::Type::Transaction, Bind(this, &Self::OnCheatItem));
    m_Subscriptions.Add<EventMessage>(EventMessage::Type::ItemGenerated, Bind(this, &Self::OnEventItemGenerated));
    m_Subscriptions.Add<EventMessage>(EventMessage::Type::ExchangeItems, Bind(this, &Self::OnEventItemExchange));
    m_Subscriptions.Add<TaskMessage>(TaskMessage::Type::TaskReset, Bind(this, &Self::OnTaskReset));
}

void AccountInventory::OnDestroy() {
    m_Subscriptions.Clear();
}

void AccountInventory::OnInitializeFromDisk(bool) {
    // An entry spent down to 0 still makes the counts non-empty, so a player who has used up
    // everything is not given the starting items again.
    if (!Counts().empty()) return;
    const Ref<AccountInitInventoryCollection> initial = AccountInitInventoryDB::GetLatestVersion();
    Log("OnInitializeFromDisk", Concat("Inventory is empty, initializing with data version ", initial->VersionNum()));
    // Bypasses ApplyDelta, so ItemMaxLimit is not applied here. A row's gear slot is not used
    // either, only its key and quantity.
    for (const Ref<AccountInitInventoryData>& row : *initial)
        m_State->Inventory.Increase(row->KeyID(), row->Quantity());
    Dirty();
}

// Replaces the whole inventory instead of merging: a local entry that the login lacks is gone
// afterwards.
void AccountInventory::OnInitializeFromServer(const LoginResponse& login) {
    m_State->Inventory = login.user.items;
}

// A best score is held as a count, so adding a new score to it would inflate it. The reward
// becomes the improvement instead: 1500 scored with 1200 held turns into 300, which adds up to
// 1500, while 900 turns into 0 and the 1200 stays. This has to happen before the rewards are
// applied.
void AccountInventory::OnPostProcessBattleRewards(BattleMessage::PostProcessBattleRewardData& data) const {
    for (auto reward = data.Rewards.begin(); reward != data.Rewards.end(); ++reward) {
        if (!IsBestScore(reward.key())) continue;
        const int64_t gain = int64_t{reward.value()} - GetKeyQuantity(reward.key());
        reward.value() = std::max(engine::Saturate<int32_t>(gain), 0);
    }
}

void AccountInventory::OnBattleComplete(const AccountBattleState& battle) {
    if (!battle.m_Result) return;
    Apply(Signed(ItemSourceDB::Get(ItemSourceData::BattleName), battle.m_Result->Transactions()), "OnBattleComplete");
}

void AccountInventory::OnGenerateItemsOffline(const AccountMessage::GenerateItems& generation) {
    // The transaction can be absent here, and ApplyTransaction dereferences it without a check.
    if (generation.Transaction) OnGenerateItems(generation.Transaction);
}

void AccountInventory::OnGenerateItems(const Ref<InventoryTransaction>& transaction) {
    Apply(transaction, "OnGenerateItems");
}

void AccountInventory::OnItemDispenserUsed(const Ref<InventoryTransaction>& transaction) {
    Apply(transaction, "OnItemDispenserUsed");
}

void AccountInventory::OnTaskReset(const Ref<InventoryTransaction>& transaction) {
    Apply(transaction, "OnTaskReset");
}

void AccountInventory::OnEventItemGenerated(const Ref<InventoryTransaction>& transaction) {
    Apply(transaction, "OnEventItemGenerated");
}

void AccountInventory::OnEventItemExchange(const Ref<InventoryTransaction>& transaction) {
    Apply(transaction, "OnEventItemExchange");
}

void AccountInventory::OnTokenClaim(const AccountMessage::ClaimData& claim) {
    Apply(Signed(ItemSourceData::AccountToken(), claim.TokensInventory()), "OnTokenClaim");
}

void AccountInventory::OnGiveTutorialToken(const TutSuite::GiveTokenData& given) {
    Apply(Signed(ItemSourceData::Tutorial(), given.ToInventory()), "OnGiveTutorialToken");
}

void AccountInventory::OnCheatItem(const Ref<InventoryTransaction>& transaction) {
    Apply(transaction, "OnCheatItem");
}

Inventory AccountInventoryQuery::GetMissingFunds(const Inventory& costs) {
    Inventory missing;
    Substate().GetMissingFunds(costs, missing);
    return missing;
}

// Looks the substate up once and keeps it; until a lookup has succeeded, each call tries again and
// throws on failure.
const AccountInventory& AccountInventoryQuery::Substate() {
    if (!m_Inventory && !Director::TryGet(m_Inventory)) throw DirectorNotAvailableException<AccountInventory>();
    return *m_Inventory;
}
