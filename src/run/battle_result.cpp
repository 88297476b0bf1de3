/*
 * Keeps the account of one run, from its entry cost to its final rewards. Gains and costs are
 * entered twice, in a map summed by item ID and in a bucket of transactions: the cost goes into
 * the first bucket, loot into the last. `CompleteRoom` records finished rooms and opens the bucket
 * for the next one, so it has to run before that room's loot is added. Beside this the record
 * holds NPC offers, challenge progress and counters, from which the analytics status is derived.
 * Writing turns the summed map into one transaction for the server, and reading back restores what
 * the methods rely on.
 */
#include "run/battle_result.h"

#include <algorithm>

#include "analytics/model/analytics_npc_interaction.h"
#include "analytics/model/zone_wave_analytics.h"
#include "combat/abilities/ability_data.h"
#include "combat/abilities/ability_manager.h"
#include "core/time/chrono.h"
#include "engine/base/log.h"
#include "engine/base/numeric.h"
#include "engine/reflect/enum.h"
#include "engine/reflect/register.h"
#include "items/consumables/consumable_data.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_source_data.h"
#include "items/keys/key_data.h"
#include "items/sets/item_set.h"
#include "network/rpc/util.h"
#include "rooms/traps/room_complete.h"
#include "run/battle_context.h"
#include "run/battle_message.h"
#include "run/chapter_director.h"
#include "run/chapters/chapter_data.h"
#include "run/npc/npc.h"
#include "run/ui/ability_selection_records.h"

QUOR_ENUM(HealingSource, Leech, Orb, Heal, Boost);

QUOR_REGISTER(BattleResult) {
    // The server's members come first, in the order that it reads them.
    QUOR_FIELDS(m_LevelUpAbilityIDs);
    QUOR_FIELD(Chapter).Key("chapter");
    QUOR_FIELD(RoomIndex).Key("room_index");
    QUOR_FIELD(PromotedRoomsCount).Key("promoted_rooms");
    QUOR_FIELD(m_ServerTransactionsOut).Key("transactions");
    // A copy filled in just before writing. The count that a resumed run continues from is
    // `m_AdReshuffleCount`, registered below.
    QUOR_FIELD(m_AdReshuffleCountOut).Key("AdReshuffleCount");
    QUOR_FIELD(m_ZoneWaveAnalyticsData).Key("ZonesWaveAnalyticsData");

    // The members from here on carry this mark: they are stored with the run for a resume, but
    // left out of what the server receives.
    const JsonClientOnly clientOnly;
    QUOR_FIELD(BattleLevel).Key("BattleLevel").Mark(clientOnly);
    QUOR_FIELD(AccountLevelDelta).Key("AccountLevelDelta").Mark(clientOnly);
    QUOR_FIELD(BattleXP).Key("BattleXP").Mark(clientOnly);
    QUOR_FIELD(TotalXP).Key("TotalXP").Mark(clientOnly);
    QUOR_FIELD(PendingAccountLevel).Key("account_level").Mark(clientOnly);
    QUOR_FIELD(InitialAccountXP).Key("account_xp").Mark(clientOnly);
    QUOR_FIELD(PlayerHpPercent).Key("player_hp_percent").Mark(clientOnly);
    QUOR_FIELD(PlayerArmour).Key("player_armour").Mark(clientOnly);
    QUOR_FIELD(m_ChapterPromotionAnalyticsData).Key("promoted_packs").Mark(clientOnly);
    QUOR_FIELD(m_RoomPromotionAnalyticsData).Key("promoted_curr_packs").Mark(clientOnly);
    QUOR_FIELD(m_RoomsComplete).Key("rooms_complete").Mark(clientOnly);
    QUOR_FIELD(m_FlattenedServerTransactions).Mark(clientOnly);
    QUOR_FIELD(m_RoomInventoryTransactions).Mark(clientOnly);
    QUOR_FIELD(m_CostTransanction).Mark(clientOnly);
    QUOR_FIELD(Abilities).Key("abilities").Mark(clientOnly);
    QUOR_FIELD(AbilityOrder).Key("ability_order").Mark(clientOnly);
    QUOR_FIELD(AbilityStates).Key("ability_values").Mark(clientOnly);
    QUOR_FIELD(EventChallengeComponentData).Mark(clientOnly);
    QUOR_FIELD(TaskChallengeComponentData).Mark(clientOnly);
    QUOR_FIELD(AchievementChallengeData).Mark(clientOnly);
    QUOR_FIELD(BankedEventChallengeData).Mark(clientOnly);
    QUOR_FIELD(BankedTaskChallengeData).Mark(clientOnly);
    QUOR_FIELD(BankedAchievementChallengeData).Mark(clientOnly);
    QUOR_FIELD(HealthBeforeNpcOffer).Key("HealthBeforeNpcOffer").Mark(clientOnly);
    QUOR_FIELD(HealthAfterNpcOffer).Key("HealthAfterNpcOffer").Mark(clientOnly);
    QUOR_FIELD(NpcChoices).Key("NpcChoices").Mark(clientOnly);
    QUOR_FIELD(LuckyWheelOutcome).Key("LuckyWheelOutcome").Mark(clientOnly);
    QUOR_FIELD(AdWheelOutcome).Key("AdWheelOutcome").Mark(clientOnly);
    QUOR_FIELD(AdWheelAction).Key("s__luckywheel_outcome").Mark(clientOnly);
    QUOR_FIELD(PreviousBestRoomIndex).Key("previous_best_room_index").Mark(clientOnly);
    QUOR_FIELD(Quit).Key("Quit").Mark(clientOnly);
    QUOR_FIELD(TotalHealed).Key("TotalHealed").Mark(clientOnly);
    QUOR_FIELD(HealingByType).Key("HealingByType").Mark(clientOnly);
    QUOR_FIELD(ReviveCount).Key("ReviveCount").Mark(clientOnly);
    QUOR_FIELD(HealingOrbCount).Key("HealingOrbCount").Mark(clientOnly);
    QUOR_FIELD(DeathCount).Key("DeathCount").Mark(clientOnly);
    QUOR_FIELD(m_AdReshuffleCount).Mark(clientOnly);
    QUOR_FIELD(m_NPCIDs).Mark(clientOnly);
    QUOR_FIELD(m_PaidPuzzleRooms).Mark(clientOnly);
    QUOR_FIELD(m_FreeAbilityRooms).Mark(clientOnly);
}

namespace {

// Shared by both wheels. Gives null when no interaction can be made from the outcome; the callers
// store that null, which for the Lucky Wheel means that a later outcome is still accepted.
Ref<AnalyticsNpcInteraction> WheelRecord(const NpcReward& outcome, const std::string& npcID) {
    const auto record = AnalyticsNpcInteraction::GetNewInteraction(outcome, {}, npcID, outcome.IsSelected());
    if (!record) return nullptr;
    record->NpcEncGroupID = npcID;
    record->Amount = 1;
    return record;
}

} // namespace

// Finds the offer by item ID, taken from the outcome's ability or else its key. The search covers
// the offers of all NPCs in the room and stops at the first match, so at most one offer is marked.
void BattleResult::SetNpcOutcome(const Ref<NpcReward>& outcome, const std::string&) {
    if (!outcome) return;
    std::string itemID;
    if (std::pair<Ref<AbilityData>, int32_t> ability; outcome->TryGetAbility(ability)) {
        itemID = ability.first->ID();
    } else if (std::pair<Ref<KeyData>, int32_t> key; outcome->TryGetKey(key)) {
        itemID = key.first->ID();
    }
    for (auto& [npc, choices] : NpcChoices) {
        for (const auto& choice : choices) {
            if (!choice || choice->ID != itemID) continue;
            choice->Source = engine::EnumName(outcome->AnalyticsSource);
            // Passes on whether the player took the offer, so an outcome that was turned down is
            // recorded as well.
            choice->NpcSetSelection(outcome->IsSelected());
            return;
        }
    }
}

void BattleResult::SetLuckyWheelOutcome(const Ref<NpcReward>& outcome, const std::string& npcID) {
    // Clearing comes before the check for an earlier outcome, so null is never refused.
    if (!outcome) {
        LuckyWheelOutcome = nullptr;
        return;
    }
    if (LuckyWheelOutcome) {
        engine::Log::Warning("[BattleResult] Attempting to overwrite a Lucky Wheel outcome!");
        return;
    }
    LuckyWheelOutcome = WheelRecord(*outcome, npcID);
}

void BattleResult::SetAdWheelOutcome(const Ref<NpcReward>& outcome, const std::string& npcID) {
    AdWheelOutcome = outcome ? WheelRecord(*outcome, npcID) : nullptr;
}

void BattleResult::CacheNpcChoice(const std::string& npcID, const std::vector<Ref<AnalyticsNpcInteraction>>& choices) {
    if (!NpcChoices.contains(npcID)) NpcChoices[npcID] = choices;
}

// Has to run between rooms. Otherwise `CacheNpcChoice` would keep the old offers of an NPC that is
// met again, and `SetLuckyWheelOutcome` would refuse the new room's outcome.
void BattleResult::ResetNpcRoomResults() {
    NpcChoices.clear();
    LuckyWheelOutcome = nullptr;
    AdWheelOutcome = nullptr;
    AdWheelAction = "na";
}

// A miss sets `state` to null. The return value tells whether the key exists, so it can be true
// with a null state if null was stored.
bool BattleResult::TryGetAbilityState(const std::string& key, Ref<AbilityStateBase>& state) const {
    const Ref<AbilityStateBase>* found = FindValue(AbilityStates, key);
    state = found ? *found : nullptr;
    return found != nullptr;
}

// On a miss `data` keeps what the caller had in it, unlike the state in `TryGetAbilityState`. The
// same holds for the task and achievement getters.
bool BattleResult::TryGetChallengeEventComponentData(const std::string& eventID, ChallengeDeltas& data,
                                                     bool banked) const {
    const ChallengeDeltas* found = FindValue(banked ? BankedEventChallengeData : EventChallengeComponentData, eventID);
    if (found) data = *found;
    return found != nullptr;
}

bool BattleResult::TryGetChallengeTaskComponentData(const std::string& taskID, ChallengeDeltas& data,
                                                    bool banked) const {
    const ChallengeDeltas* found = FindValue(banked ? BankedTaskChallengeData : TaskChallengeComponentData, taskID);
    if (found) data = *found;
    return found != nullptr;
}

bool BattleResult::TryGetChallengeAchievementData(ChallengeDeltas& data, bool banked) const {
    const std::optional<ChallengeDeltas>& kept = banked ? BankedAchievementChallengeData : AchievementChallengeData;
    if (kept) data = *kept;
    return kept.has_value();
}

// Copies the live progress whole, so an entry that is no longer there also leaves the banked maps.
// Progress routed afterwards changes only the live members until the next call.
void BattleResult::BankChallengeProgress() {
    BankedEventChallengeData = EventChallengeComponentData;
    BankedTaskChallengeData = TaskChallengeComponentData;
    BankedAchievementChallengeData = AchievementChallengeData;
}

namespace BattleResultUtility {

// Sums by item ID, and deltas may be negative: 100 and then -30 for one ID leave 70.
void AddToFlattenedTransaction(Inventory& map, const InventoryTransaction& transaction) {
    for (const auto& [id, delta] : transaction.Delta) map.Increase(id, delta);
}

} // namespace BattleResultUtility

namespace {

// The context is dereferenced at once, so the transaction must have one.
std::string ContextName(const InventoryTransaction& transaction) {
    return transaction.GetAnalyticsContext()->Context();
}

} // namespace

// Starts with one bucket that has no room ID yet. `RecordCost` and `AddTransaction` use `front()`
// and `back()` unchecked, so the list must never be empty.
BattleResult::BattleResult()
    : m_RoomInventoryTransactions{New<RoomInventoryTransaction>()}, m_ZoneWaveAnalyticsData(New<ZoneWaveAnalytics>()) {}

BattleResult::BattleResult(std::string chapterID) : BattleResult() {
    Chapter = std::move(chapterID);
}

// Meant to be called once per run: a second call replaces the kept cost transaction, but its
// amounts are added on top of the first ones. A chapter that is not in the table adds nothing to
// the cost.
void BattleResult::AddCosts(const BattleContext& context) {
    InventoryPool::Lease cost;
    Ref<ChapterData> chapter;
    if (ChapterDataDB::TryGet(context.Chapter(), chapter)) {
        if (const auto set = chapter->Cost()) set->GetItems(*cost);
    }
    // A run spends one of the active key of each consumable that it took.
    for (const std::string& id : context.GetLoadout()->Consumables()) {
        Ref<ConsumableData> consumable;
        // An unknown consumable costs nothing. Two consumables that share an active key cost two
        // of that key, since the amounts add up.
        if (ConsumableDB::TryGet(id, consumable)) cost->Increase(consumable->ActiveID(), 1);
    }
    // Any battle type other than the campaign is charged under the event source.
    const char* source = context.GetBattleType() == BattleContext::BattleType::Campaign
                             ? ItemSourceData::CostBattleStartName
                             : ItemSourceData::CostEventStartName;
    // Kept as a member so that `DeclineResume` can enter the same cost again after it has emptied
    // the account.
    m_CostTransanction =
        New<InventoryTransaction>(InventoryTransaction::DeltaType::Remove, ItemSourceDB::Get(source), *cost);
    RecordCost();
}

// Does nothing until `AddCosts` has run. The cost goes to the first bucket, whichever room is
// being played.
void BattleResult::RecordCost() {
    if (!m_CostTransanction) return;
    BattleResultUtility::AddToFlattenedTransaction(m_FlattenedServerTransactions, *m_CostTransanction);
    m_RoomInventoryTransactions.front()->AddTransaction(m_CostTransanction);
}

// The transaction must not be null. The bucket merges transactions of one source, so it gets a
// copy; a later merge then leaves the caller's object as it was.
void BattleResult::AddTransaction(const Ref<InventoryTransaction>& transaction) {
    BattleResultUtility::AddToFlattenedTransaction(m_FlattenedServerTransactions, *transaction);
    m_RoomInventoryTransactions.back()->AddToFlattenedTransactionList(New<InventoryTransaction>(*transaction));
}

bool BattleResult::IsPuzzlePaid(int32_t roomIndex) const {
    return std::ranges::find(m_PaidPuzzleRooms, roomIndex) != m_PaidPuzzleRooms.end();
}

bool BattleResult::IsFreeAbilityTaken(int32_t roomIndex) const {
    return ContainsItem(m_FreeAbilityRooms, roomIndex);
}

void BattleResult::SetFreeAbilityTaken(int32_t roomIndex) {
    if (!IsFreeAbilityTaken(roomIndex)) m_FreeAbilityRooms.push_back(roomIndex);
}

// Each index is listed once at most, so repeated calls do not grow the stored list.
// `SetFreeAbilityTaken` keeps the same rule.
void BattleResult::SetPuzzlePaid(int32_t roomIndex) {
    if (!IsPuzzlePaid(roomIndex)) m_PaidPuzzleRooms.push_back(roomIndex);
}

void BattleResult::CompleteTransaction(const std::vector<Ref<InventoryTransaction>>& transactions) {
    for (const Ref<InventoryTransaction>& transaction : transactions) AddTransaction(transaction);
}

// Fills any gap up to the highest index seen. With one room recorded, a call for index 2 adds two
// entries, both under the given room ID, and opens up to two buckets. A repeated or lower index
// adds nothing.
void BattleResult::CompleteRoom(int32_t roomIndex, const std::string& roomID, int32_t promotedRoomsCount) {
    PromotedRoomsCount = std::max(PromotedRoomsCount, promotedRoomsCount);
    // The maximum keeps a room that is played again from lowering the progress.
    RoomIndex = std::max(RoomIndex, roomIndex);
    // A reference into the vector: it must not be used after the loop below, whose `push_back` can
    // move the elements.
    const Ref<RoomInventoryTransaction>& first = m_RoomInventoryTransactions.front();
    // The first bucket was made before its room was known, so it takes its ID here, and only while
    // it has none.
    if (roomIndex == 0 && first->RoomID().empty()) first->SetRoomID(roomID);

    const auto director = Director::Get<ChapterDirector>();
    for (int32_t count = CountOf(m_RoomsComplete); count <= RoomIndex; ++count) {
        m_RoomsComplete.push_back(New<RoomComplete>(roomID));
        ChapterDirector::PickedRoom next;
        // Without a director or a next room no bucket is opened, and later loot stays in the last
        // one.
        if (director && director->TryGetNextRoom(next))
            m_RoomInventoryTransactions.push_back(
                New<RoomInventoryTransaction>(next.RoomID(), RoomInventoryTransaction::List{}));
    }
}

// The order matters: `RecordCost` adds to both the map and the first bucket, so both have to be
// emptied before it.
void BattleResult::DeclineResume() {
    m_FlattenedServerTransactions.clear();
    // The buckets are emptied but not removed, which keeps them paired with the rooms by index and
    // leaves one for the cost.
    for (const Ref<RoomInventoryTransaction>& bucket : m_RoomInventoryTransactions) bucket->ClearTransactions();
    RecordCost();
    DeclinedResume = true;
}

// Sums from the buckets because the flattened map no longer knows the sources.
void BattleResult::GetFilteredTransactionDeltas(Inventory& items,
                                                const std::vector<std::string>& contextFilters) const {
    // Drops what the caller had in the map, so that only this run is counted.
    items = {};
    for (const Ref<RoomInventoryTransaction>& bucket : m_RoomInventoryTransactions) {
        for (const Ref<InventoryTransaction>& transaction : bucket->Transactions()) {
            // Here a match excludes the transaction, while the filter of `GetTransactionDeltas`
            // selects it.
            if (std::ranges::find(contextFilters, ContextName(*transaction)) != contextFilters.end()) continue;
            BattleResultUtility::AddToFlattenedTransaction(items, *transaction);
        }
    }
}

// Gives one entry per matching delta, without summing: an item found in two transactions appears
// twice, in bucket order.
std::vector<Inventory::Entry> BattleResult::GetTransactionDeltas(std::string_view filterByKeyID,
                                                                 std::string_view filterByContext) const {
    std::vector<Inventory::Entry> deltas;
    for (const Ref<RoomInventoryTransaction>& bucket : m_RoomInventoryTransactions) {
        for (const Ref<InventoryTransaction>& transaction : bucket->Transactions()) {
            if (!filterByContext.empty() && ContextName(*transaction) != filterByContext) continue;
            for (const auto& [id, delta] : transaction->Delta) {
                if (filterByKeyID.empty() || id == filterByKeyID) deltas.emplace_back(id, delta);
            }
        }
    }
    return deltas;
}

// The source filter is compared with the name of the transaction's context.
int32_t BattleResult::GetItemDelta(std::string_view filterByKeyID, std::string_view filterBySourceID) const {
    int64_t sum = 0;
    for (const auto& [id, delta] : GetTransactionDeltas(filterByKeyID, filterBySourceID)) sum += delta;
    // Summed in 64 bits and then held to the range of the result: two deltas of 2000000000 give
    // 2147483647 and do not wrap around.
    return engine::Saturate<int32_t>(sum);
}

std::vector<BattleResult::RoomTransactions> BattleResult::GetRoomTransactions() {
    // Buckets pair with completed rooms by index, with one more for the room in play. With two
    // rooms and four buckets, an empty first bucket is dropped and the other three move down by
    // one; a bucket that holds transactions ends the loop.
    while (CountOf(m_RoomInventoryTransactions) > CountOf(m_RoomsComplete) + 1 &&
           m_RoomInventoryTransactions.front()->TransactionsCount() == 0) {
        m_RoomInventoryTransactions.erase(m_RoomInventoryTransactions.begin());
    }
    std::vector<RoomTransactions> rooms;
    for (int32_t index = 0; index < CountOf(m_RoomInventoryTransactions); ++index) {
        const Ref<RoomInventoryTransaction>& bucket = m_RoomInventoryTransactions[index];
        // A skipped bucket still counts, so `Index` stays the position among all buckets.
        if (bucket->TransactionsCount() == 0) continue;
        // The bucket past the last completed room has no entry yet, so one is made from its room
        // ID for the result alone and is not recorded.
        const Ref<RoomComplete> room =
            index < CountOf(m_RoomsComplete) ? m_RoomsComplete[index] : New<RoomComplete>(bucket->RoomID());
        // Points at the bucket's own list: it shows later changes, and it is valid only as long as
        // the bucket lives.
        rooms.push_back({index, room, &bucket->Transactions()});
    }
    return rooms;
}

// The first bucket with the ID wins, and a miss sets `bucket` to null. The projection returns a
// reference so that no room ID is copied.
bool BattleResult::TryGetRoomTransaction(std::string_view roomID, Ref<RoomInventoryTransaction>& bucket) const {
    const auto found =
        std::ranges::find(m_RoomInventoryTransactions, roomID,
                          [](const Ref<RoomInventoryTransaction>& room) -> auto& { return room->RoomID(); });
    bucket = found != m_RoomInventoryTransactions.end() ? *found : nullptr;
    return static_cast<bool>(bucket);
}

// Handlers work on a copy that replaces the map afterwards, so the buckets do not show their
// changes. A second call would hand them the rewards that they have already changed.
void BattleResult::PostProcessRewards(const Ref<BattleContext>& context) {
    const auto data = New<BattleMessage::PostProcessBattleRewardData>();
    data->Rewards = m_FlattenedServerTransactions;
    data->Context = context;
    BattleMessage::Route(BattleMessage::Type::PostProccessBattleRewards, data);
    // Read back right after routing: a change made once `Route` has returned is lost.
    m_FlattenedServerTransactions = data->Rewards;
}

// Gives exactly one transaction, even when the map is empty. The time is that of the call and not
// of the loot.
std::vector<Ref<InventoryTransaction>> BattleResult::ServerTransactions() const {
    // Built without the tables, since every write of the record makes one.
    const auto transaction = New<InventoryTransaction>();
    transaction->Delta = m_FlattenedServerTransactions;
    transaction->SourceOrDispenserID = ItemSourceData::BattleName;
    transaction->TimeStamp = Chrono::UtcNowTimestamp();
    return {transaction};
}

Ref<RoomComplete> BattleResult::LastRoomComplete() const {
    return m_RoomsComplete.empty() ? nullptr : m_RoomsComplete.back();
}

// False for a chapter that is not in the table. With a last room index of 10, ten recorded rooms
// are enough.
bool BattleResult::ChapterCompletedSuccessfully() const {
    Ref<ChapterData> chapter;
    return ChapterDataDB::TryGet(Chapter, chapter) && CountOf(m_RoomsComplete) >= chapter->LastRoomIndex();
}

// Quitting outranks a declined resume, and both outrank the counts. One death with one revive
// gives "cleared_with_revive", two deaths with one revive "died_with_revive", and one death
// without a revive "died_no_revive".
std::string BattleResult::GetAnalyticsStatusString() const {
    if (Quit) return "quit";
    if (DeclinedResume) return "declined_return";
    const int32_t deaths = DeathCount;
    const int32_t revives = ReviveCount;
    // A revive without a death contradicts itself, hence the error.
    if (deaths == 0) return revives == 0 ? "cleared_no_revive" : "error";
    if (deaths == 1 && revives >= 1) return "cleared_with_revive";
    if (deaths < 0) return "error";
    if (revives == 0) return "died_no_revive";
    if (deaths >= 2 && revives >= 1 && revives <= deaths - 1) return "died_with_revive";
    return "error";
}

// Ignores revives: one death with one revive is "died" here, but "cleared_with_revive" in
// `GetAnalyticsStatusString`.
std::string BattleResult::GetEventAnalyticsStatusString() const {
    if (Quit) return "quit";
    if (DeclinedResume) return "declined_return";
    // Neither quit nor died: the run was played to its end.
    if (DeathCount > 0) return "died";
    return DeathCount == 0 ? "cleared" : "error";
}

float BattleResult::GetHealingBySource(HealingSource source) const {
    // Looks the source up without adding an entry for it, so a source that never healed reads as 0
    // and stays out of the stored map.
    const float* amount = FindValue(HealingByType, source);
    return amount ? *amount : 0;
}

// The run's count is stored and decides the analytics status. The room's count is not stored, and
// `ResetRoomRevive` sets it back.
void BattleResult::SetRevived() {
    ++ReviveCount;
    ++RoomReviveCount;
}

void BattleResult::AddDeath() {
    ++DeathCount;
    ++RoomDeathCount;
}

// The three go together: damage totals mean something only against the health that was counted
// over the same stretch.
void BattleResult::ResetEnemyHealthTotals() {
    TotalEnemyHealth = 0;
    TotalEnemyDamageFromPlayer = 0;
    TotalEnemyDamageFromHazards = 0;
}

// Clears the whole record in place, and `GetMaxZoneTime` reads from the same one.
void BattleResult::ResetTotalZoneTime() {
    m_ZoneWaveAnalyticsData->Clear();
}

// The two lists part when `ResetRoomPromotionPacks` clears the room's; the run's list goes on
// growing.
void BattleResult::AddPromotionPackAnalytics(const UnitPromotion::PromotionPackAnalytics& pack) {
    m_ChapterPromotionAnalyticsData.push_back(pack);
    m_RoomPromotionAnalyticsData.push_back(pack);
}

float BattleResult::GetTotalZoneTime() const {
    return m_ZoneWaveAnalyticsData->GetTotalWaveTime();
}

float BattleResult::GetMaxZoneTime() const {
    return m_ZoneWaveAnalyticsData->MaxTimeInZone();
}

// Refreshes the server's copies on each write. They are not kept up to date in between, so nothing
// else should read them.
void BattleResult::OnBeforeSerialize() {
    m_ServerTransactionsOut = ServerTransactions();
    m_AdReshuffleCountOut = m_AdReshuffleCount;
}

void BattleResult::OnAfterDeserialize() {
    // The summed map is stored on its own, so the server's copy is dropped and not added to it
    // again.
    m_ServerTransactionsOut.clear();
    // A stored run may hold no zone record, and the zone time methods dereference it unchecked.
    if (!m_ZoneWaveAnalyticsData) m_ZoneWaveAnalyticsData = New<ZoneWaveAnalytics>();
    // Restores the rule of the constructor that at least one bucket exists.
    if (m_RoomInventoryTransactions.empty()) m_RoomInventoryTransactions.push_back(New<RoomInventoryTransaction>());
}
