/*
 * Runs the account's item generators in two collections, one counted by the client and one that
 * asks the server. Loading from disk or from a login rebuilds both from the table and the stored
 * times, so the times have to be merged before the rebuild. Each tick then updates the
 * collections, and their batches leave as account messages carrying transactions. The inventory is
 * not changed here directly.
 */
#include "items/generators/account_item_generator.h"

#include "account/account_inventory.h"
#include "account/account_message.h"
#include "account/server/login_response.h"
#include "app/states/game_state_manager.h"
#include "core/time/chrono.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_source_data.h"

using DeltaType = InventoryTransaction::DeltaType;

QUOR_REGISTER(AccountItemGeneratorData) {
    QUOR_FIELDS(LastTimeCollected);
}

QUOR_REGISTER(AccountItemGenerator) {}

namespace {

/// A stored time may be anything; one outside the calendar could be neither added to nor logged.
int64_t ClampToCalendar(int64_t timestamp) {
    constexpr int64_t lastSecondOfYear9999 = 253'402'300'799;
    // A stored -5 becomes 0, and a value past the limit becomes the limit.
    return std::clamp<int64_t>(timestamp, 0, lastSecondOfYear9999);
}

std::string TimeText(int64_t timestamp) {
    return Chrono::TimestampToString(static_cast<double>(ClampToCalendar(timestamp)));
}

Ref<InventoryTransaction> ToTransaction(DeltaType type, const ItemGenerationEventArg& batch) {
    return New<InventoryTransaction>(type, ItemSourceData::Generator(), batch.GenerationData->ItemID(), batch.Quantity);
}

} // namespace

bool AccountItemGenerator::TryGetRemainingTime(std::string_view generatorID, int64_t& seconds) const {
    seconds = 0;
    // The two collections are created and dropped together, so testing one covers both. A row sits
    // in just one of them, which is why a miss in the first leads to the second.
    return m_OfflineGenerator && (m_OfflineGenerator->TryGetRemainingTime(generatorID, seconds) ||
                                  m_OnlineGenerator->TryGetRemainingTime(generatorID, seconds));
}

bool AccountItemGenerator::TryGetRemainingTimeToFull(std::string_view generatorID, int64_t& seconds) const {
    seconds = 0;
    return m_OfflineGenerator && (m_OfflineGenerator->TryGetRemainingTimeToFull(generatorID, seconds) ||
                                  m_OnlineGenerator->TryGetRemainingTimeToFull(generatorID, seconds));
}

void AccountItemGenerator::OnCreate() {
    QuorAccountSubstate::OnCreate();
    Chrono::Register(this);
}

void AccountItemGenerator::OnDestroy() {
    Chrono::Deregister(this);
    // Clearing unbinds the generators' handlers before the references go. Without the check,
    // ResetCollections would build new collections during the teardown.
    if (m_OfflineGenerator) ResetCollections();
    m_OfflineGenerator = nullptr;
    m_OnlineGenerator = nullptr;
    QuorAccountSubstate::OnDestroy();
}

void AccountItemGenerator::OnUpdate(double) {
    if (!m_OfflineGenerator || !DBManager::IsDataAvailable()) return;
    // Nothing is lost by skipping ticks for the offline generators: they divide the whole elapsed
    // time by the period, so the periods missed come as one batch.
    if (HasFlag(GameStateManager::GetGameState(), GameState::Battle)) return;
    m_OfflineGenerator->Update();
    // Listeners have run during the offline update, so the online collection is checked afresh.
    if (m_OnlineGenerator) m_OnlineGenerator->Update();
}

void AccountItemGenerator::OnInitializeFromDisk(bool) {
    // Saves only when a row was new, so that the time of its first sight is kept.
    if (InitializeInternal()) Dirty();
}

void AccountItemGenerator::OnInitializeFromServer(const LoginResponse& login) {
    for (const auto& [id, timestamp] : login.user.timestamps) {
        // The server's time replaces the local one, but a 0 is passed over: the local time stands,
        // or the generator still counts as new.
        if (timestamp != 0) m_State->LastTimeCollected[id] = timestamp;
    }
    InitializeInternal();
}

bool AccountItemGenerator::InitializeInternal() {
    ResetCollections();
    const int64_t now = Chrono::UtcNowTimestamp();
    bool anyNew = false;
    // The |= evaluates its right side each time. A short-circuiting || would leave the rows after
    // the first new one without a generator.
    for (const auto& row : ItemGeneratorDB::GetValues()) anyNew |= StartGenerator(row, now);
    return anyNew;
}

void AccountItemGenerator::ResetCollections() {
    // Existing collections are emptied and reused, which keeps the handlers bound to them below
    // and avoids binding them twice.
    if (m_OfflineGenerator) {
        m_OfflineGenerator->Clear();
        m_OnlineGenerator->Clear();
        return;
    }
    const auto query = New<AccountInventoryQuery>();
    m_OfflineGenerator = New<ItemCollectionGenerator>(query);
    m_OfflineGenerator->Generated += Bind(this, &AccountItemGenerator::OnGeneratedItemOffline);
    m_OnlineGenerator = New<OnlineCollection>(query, &AccountItemGenerator::OnRequest);
    m_OnlineGenerator->Generated += Bind(this, &AccountItemGenerator::OnGeneratedItemOnline);
}

bool AccountItemGenerator::StartGenerator(const Ref<ItemGeneratorData>& row, int64_t now) {
    // Stores the current time for an unknown ID and leaves a known one alone; isNew tells which
    // happened.
    const auto [stored, isNew] = m_State->LastTimeCollected.try_emplace(row->ID(), now);
    // A new offline generator counts from the epoch, so its first batch fills the item up.
    const int64_t last = isNew ? 0 : ClampToCalendar(stored->second);
    const int64_t period = row->Duration();
    // With a last time of 1000 and a period of 600, a clock at 1450 leaves 150 seconds, and one at
    // 1700 gives 0, so the batch is due at once.
    const int64_t untilNext = isNew ? period : std::max<int64_t>(last + period - now, 0);

    if (row->GenerationType() == ItemGeneratorDataType::Offline) {
        // A stored time ahead of the clock counts as no time passed: 1000 stored and 900 now gives
        // 0, not -100.
        m_OfflineGenerator->Add(row, std::max<int64_t>(now - last, 0));
    } else {
        m_OnlineGenerator->Add(row, untilNext);
    }
    Log("InitializeInternal",
        Format("{0} time generate to {1}s/{2}s\nlast gen ts {3}\nnext gen ts {4}\nnow {5}", row->ID(), untilNext,
               period, TimeText(last), TimeText(last + period), TimeText(now)));
    return isNew;
}

void AccountItemGenerator::OnGeneratedItemOffline(const ItemGenerationEventArg& batch) {
    const int64_t now = Chrono::UtcNowTimestamp();
    m_State->LastTimeCollected[batch.GenerationData->ID()] = now;
    // Before the listeners run, so that the flush of the offline queue stores this time along with the items.
    Dirty();
    // The message goes out even for an empty batch, with a null transaction, so that the new time
    // still reaches the listeners.
    AccountMessage::Route(AccountMessage::Type::GenerateItemsOffline,
                          AccountMessage::GenerateItems{
                              .GenerationTimestamp = now,
                              .GeneratorData = batch.GenerationData,
                              .Transaction = batch.Quantity >= 1 ? ToTransaction(DeltaType::Add, batch) : nullptr});
}

// Stores no time, unlike the offline handler: for online rows LastTimeCollected changes only at
// first sight and at login.
void AccountItemGenerator::OnGeneratedItemOnline(const ItemGenerationEventArg& batch) {
    AccountMessage::Route(AccountMessage::Type::GenerateItemsOnline, ToTransaction(DeltaType::Signed, batch));
}
