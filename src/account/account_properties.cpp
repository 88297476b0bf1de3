/*
 * Turns messages from battles, gear, talents, outfits, the store and other systems into property
 * counts. Each handler passes its event to IncrementProperty, which adds to the total in
 * AccountBattleStats and then routes PropertyUpdated with the event as context. At the end of a
 * battle the totals go to the server. The fetched values travel separately: GetProperties fills
 * two maps that the getters read, and counting never changes those maps.
 */
#include "account/account_properties.h"

#include <utility>

#include "account/prefs/account_battle_stats.h"
#include "account/prefs/account_prefs.h"
#include "combat/abilities/ability_data.h"
#include "combat/units/combat_unit.h"
#include "combat/units/hits/hit_instance.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "items/consumables/consumable_data.h"
#include "items/inventory_transaction.h"
#include "items/rewards/reward_sequence_util.h"
#include "liveops/dash/dash_message.h"
#include "liveops/login/daily_login_message.h"
#include "meta/gear/gear_instance.h"
#include "meta/gear/gear_message.h"
#include "meta/outfits/outfit_instance.h"
#include "meta/talents/talent_message.h"
#include "meta/workshop/workshop_menu.h"
#include "meta/workshop/workshop_message.h"
#include "network/rpc/service.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_result.h"
#include "store/purchases/store_message.h"

QUOR_REGISTER(AccountPropertiesDirectorData) {}
QUOR_REGISTER(AccountProperties) {}

namespace {

using ValueMap = AccountProperties::ValueMap;

/// After the handlers that act on an event, and before the challenges' own.
constexpr int32_t CountOrder = BattleMessage::CompletePriority::Properties;
// Also the order for the talent and outfit messages, not only for gear.
constexpr int32_t GearOrder = 10;

std::string Tagged(std::string_view text) {
    return Concat("[AccountProperties] ", text);
}

// Writes value even on a miss, setting it to 0, so only the return value tells a missing property
// from one fetched as 0.
bool TryGetFrom(const ValueMap& values, const AccountPropertyData& property, float& value) {
    const float* found = FindValue(values, property.ID());
    value = found ? *found : 0;
    return found != nullptr;
}

float GetFrom(const ValueMap& values, const AccountPropertyData& property) {
    if (const float* found = FindValue(values, property.ID())) return *found;
    throw engine::KeyNotFoundException(Tagged("No value was fetched for " + property.ID()));
}

// Walks the property table rather than the fetched map, so the result follows the table's order
// and a fetched ID with no entry there is left out.
AccountPropertyValues GetAllFrom(const ValueMap& values) {
    AccountPropertyValues all;
    for (const Ref<AccountPropertyData>& property : AccountPropertyDB::GetValues()) {
        float value = 0;
        if (property->Enabled() && TryGetFrom(values, *property, value)) all.emplace_back(property, value);
    }
    return all;
}

// The failure is only logged; nothing here sends the request again.
void OnUpdatePropertiesError(RPC::ErrorType error, int code) {
    engine::Log::Error(Tagged(Format("Error updating properties: {0}, {1}", error, code)));
}

} // namespace

// Every subscription goes through m_Subscriptions, so that OnDestroy can drop them together. One
// added outside it would need its own removal.
void AccountProperties::OnCreate() {
    QuorAccountSubstate::OnCreate();
    m_Subscriptions.Add<AccountMessage>(AccountMessage::Type::InventoryUpdated,
                                        Bind(this, &AccountProperties::OnInventoryUpdated), CountOrder);
    m_Subscriptions.Add<BattleMessage>(BattleMessage::Type::NpcItemAcquired,
                                       Bind(this, &AccountProperties::OnNpcItemAcquired), CountOrder);
    // Each of these counts 1 at CountOrder, with the message's record as the context, unless it says otherwise.
    m_Subscriptions.Add<BattleMessage>(BattleMessage::Type::BattleStart, Bind(this, &AccountProperties::OnBattleStart),
                                       CountOrder);
    m_Subscriptions.Add<BattleMessage>(BattleMessage::Type::RoomStateChanged,
                                       Bind(this, &AccountProperties::OnRoomStateChanged), CountOrder);
    m_Subscriptions.Add<BattleMessage>(BattleMessage::Type::BattleComplete,
                                       Bind(this, &AccountProperties::OnBattleComplete), CountOrder);
    // Passes no order, unlike the neighbouring subscriptions, so the default of Add applies; the
    // daily login below does the same.
    m_Subscriptions.Add<BattleMessage>(BattleMessage::Type::UnitHit, Bind(this, &AccountProperties::OnUnitHit));
    m_Subscriptions.Add<BattleMessage>(BattleMessage::Type::AbilityAquired,
                                       Bind(this, &AccountProperties::OnAbilityAcquired), CountOrder);
    m_Subscriptions.Add<RewardSequenceMessage>(RewardSequenceMessage::Type::RewardSequenceOpened,
                                               Bind(this, &AccountProperties::OnRewardSequenceOpened), CountOrder);
    m_Subscriptions.Add<ConsumablesMessage>(ConsumablesMessage::Type::Used,
                                            Bind(this, &AccountProperties::OnConsumableUsed), CountOrder);
    m_Subscriptions.Add<WorkshopMessage>(WorkshopMessage::Type::Collected,
                                         Bind(this, &AccountProperties::OnWorkshopCollected), CountOrder);
    m_Subscriptions.Add<GearMessage>(GearMessage::Type::Upgrade, Bind(this, &AccountProperties::OnGearUpgraded),
                                     GearOrder);
    m_Subscriptions.Add<GearMessage>(GearMessage::Type::Fuse, Bind(this, &AccountProperties::OnGearFused), GearOrder);
    m_Subscriptions.Add<GearMessage>(GearMessage::Type::Equip, Bind(this, &AccountProperties::OnGearEquipped),
                                     GearOrder);
    m_Subscriptions.Add<GearMessage>(GearMessage::Type::Dismantle, Bind(this, &AccountProperties::OnGearDismantled),
                                     GearOrder);
    m_Subscriptions.Add<GearMessage>(GearMessage::Type::Collect, Bind(this, &AccountProperties::OnGearCollected),
                                     GearOrder);
    m_Subscriptions.Add<TalentMessage>(TalentMessage::Type::Collect, Bind(this, &AccountProperties::OnTalentCollected),
                                       GearOrder);
    m_Subscriptions.Add<TalentMessage>(TalentMessage::Type::Upgrade, Bind(this, &AccountProperties::OnTalentUpgraded),
                                       GearOrder);
    m_Subscriptions.Add<OutfitMessage>(OutfitMessage::Type::Unlock, Bind(this, &AccountProperties::OnOutfitUnlocked),
                                       GearOrder);
    m_Subscriptions.Add<OutfitMessage>(OutfitMessage::Type::Upgrade, Bind(this, &AccountProperties::OnOutfitUpgraded),
                                       GearOrder);
    m_Subscriptions.Add<StoreMessage>(StoreMessage::Type::ItemPurchase, Bind(this, &AccountProperties::OnStorePurchase),
                                      CountOrder);
    m_Subscriptions.Add<DashMessage>(DashMessage::Type::DailyDashComplete,
                                     Bind(this, &AccountProperties::OnDailyDashComplete), CountOrder);
    m_Subscriptions.Add<DailyLoginMessage>(DailyLoginMessage::Type::DailyLogin,
                                           Bind(this, &AccountProperties::OnDailyLogin));
}

void AccountProperties::OnDestroy() {
    // The handlers are bound to this object, so they must be gone before it is.
    m_Subscriptions.Clear();
}

// Reads the map as last fetched: it throws for every property until the first reply has arrived,
// and does not include what has been counted since.
float AccountProperties::GetValue(const AccountPropertyData& property) const {
    return GetFrom(m_Properties, property);
}

float AccountProperties::GetRawValue(const AccountPropertyData& property) const {
    return GetFrom(m_RawProperties, property);
}

bool AccountProperties::TryGetValue(const AccountPropertyData& property, float& value) const {
    return TryGetFrom(m_Properties, property, value);
}

bool AccountProperties::TryGetRawValue(const AccountPropertyData& property, float& value) const {
    return TryGetFrom(m_RawProperties, property, value);
}

// Gives an empty list until a fetch has succeeded, where GetValue would throw.
AccountPropertyValues AccountProperties::GetAllValues() const {
    return GetAllFrom(m_Properties);
}

AccountPropertyValues AccountProperties::GetAllRawValues() const {
    return GetAllFrom(m_RawProperties);
}

void AccountProperties::IncrementProperty(const Ref<AccountPropertyData>& property,
                                          const Ref<IAccountPropertyContext>& context, float delta) {
    const std::string& id = property->ID();
    // A disabled property is neither added to the stored total nor announced.
    if (!property->Enabled())
        return engine::Log::Warning(Tagged("Tried updating a property that is not Enabled: " + id));
    // Written as a negated test so that NaN is refused too; delta <= 0 would be false for NaN and
    // let it into the stored total.
    if (!(delta > 0))
        return engine::Log::Warning(
            Tagged(Format("Tried updating a property with a non-positive delta: {0} / {1}", id, delta)));

    // Stored before the message is routed, so a handler that reads the total already sees this
    // count: a stored 4 with delta 1 reads as 5.
    AccountBattleStats::SetFloat(id, AccountBattleStats::GetFloat(id) + delta);
    // A handler may cause another count; later handlers of this one must still see this one.
    // The fields are swapped one by one: a record copied whole would be a new object, and hits count every frame.
    AccountMessage::PropertyUpdate& update = *m_UpdateData;
    // If a handler of Hits causes another count, the record describes that one during the inner
    // Route and is back to Hits before the next outer handler runs.
    Ref<AccountPropertyData> outerProperty = std::exchange(update.Property, property);
    const float outerDelta = std::exchange(update.Delta, delta);
    Ref<IAccountPropertyContext> outerContext = std::exchange(update.Context, context);
    // Every count sends this same record object, so a handler that keeps the reference will later
    // find other contents in it and must copy the fields it needs.
    AccountMessage::Route(AccountMessage::Type::PropertyUpdated, m_UpdateData);
    // For the outermost count this puts back the values from before it, so the record does not
    // keep the last property or context alive between events.
    update.Property = std::move(outerProperty);
    update.Delta = outerDelta;
    update.Context = std::move(outerContext);
}

// A transaction is not passed as a context directly, so it is wrapped in one. Handlers further
// down that hand over their argument unwrapped can do so because its type converts to
// IAccountPropertyContext.
void AccountProperties::OnInventoryUpdated(const Ref<InventoryTransaction>& transaction) {
    IncrementProperty(AccountPropertyData::Transaction(),
                      New<AccountPropertyContext<Ref<InventoryTransaction>>>(transaction));
}

void AccountProperties::OnUnitHit(const Ref<HitInstance>& hit) {
    // Goes by the team the taker started on, not its current one; hits on units of other teams are
    // ignored.
    if (hit->Taker()->GetInitialTeam() != Team::TeamB) return;
    // One context serves every hit; a hit counted from inside a handler gives the outer one its value back.
    Ref<HitInstance> outer = std::exchange(m_HitContext->Value, hit);
    IncrementProperty(AccountPropertyData::Hits(), m_HitContext);
    // A killing blow counts under both properties, first as a hit and then as a kill, with the
    // same context.
    if (hit->HasResult(HitResult::DeathBlow)) IncrementProperty(AccountPropertyData::Kills(), m_HitContext);
    // Must follow both counts, since their handlers read the hit through the shared context. For
    // the outermost hit it restores the initial null, so no hit is held between events.
    m_HitContext->Value = std::move(outer);
}

void AccountProperties::OnBattleStart(const Ref<BattleContext>& context) {
    // A resumed run sends the start message too and would otherwise be counted as a further start.
    if (AccountPrefs::Resumed()) return;
    IncrementProperty(AccountPropertyData::RunStart(), New<AccountPropertyContext<Ref<BattleContext>>>(context));
}

void AccountProperties::OnRoomStateChanged(const BattleMessage::RoomStateChangedData& room) {
    const auto battle = Director::Get<AccountBattle>();
    // Without a battle the count is 0, which cannot exceed the stored start count, so a teardown
    // then counts nothing.
    const int32_t kills = battle ? battle->GetKillCount() : 0;
    if (room.State == RoomStates::Active) {
        // The kill count runs on across rooms, so each room needs its own baseline. With 12 kills
        // at Active, a teardown at 15 counts as a clear and one at 12 does not. Other room states
        // leave the baseline alone.
        m_RoomStartKillCount = kills;
    } else if (room.State == RoomStates::Teardown && kills > m_RoomStartKillCount) {
        IncrementProperty(AccountPropertyData::RoomClear(),
                          New<AccountPropertyContext<BattleMessage::RoomStateChangedData>>(room));
    }
}

void AccountProperties::OnBattleComplete(const Ref<AccountBattleState>& battle) {
    // Comes before the report so that the totals sent include this run. A failed run, or one
    // without a result, adds nothing here but is still reported.
    if (battle->m_Result && battle->m_Result->ChapterCompletedSuccessfully())
        IncrementProperty(AccountPropertyData::RunComplete(),
                          New<AccountPropertyContext<Ref<AccountBattleState>>>(battle));
    // Without the transport (a run played with no backend at all) there is no one to report the counts to.
    if (RPC::Service::Instance()) ReportCounts();
}

void AccountProperties::OnAbilityAcquired(const Ref<AbilityData>& ability) {
    IncrementProperty(AccountPropertyData::AbilityAcquired(), New<AccountPropertyContext<Ref<AbilityData>>>(ability));
}

void AccountProperties::OnStorePurchase(const StoreMessage::ItemPurchase& purchase) {
    IncrementProperty(AccountPropertyData::StorePurchase(),
                      New<AccountPropertyContext<StoreMessage::ItemPurchase>>(purchase));
}

void AccountProperties::OnConsumableUsed(const Ref<ConsumableData>& consumable) {
    IncrementProperty(AccountPropertyData::ConsumbleUse(), consumable);
}

void AccountProperties::OnDailyDashComplete(const Ref<DashMessage::DailyData>& data) {
    IncrementProperty(AccountPropertyData::DailyDashComplete(), data);
}

void AccountProperties::OnDailyLogin(const NullMessageData&) {
    // There is no record to pass on, so handlers of PropertyUpdated must accept a null context.
    IncrementProperty(AccountPropertyData::DailyLogin(), nullptr);
}

void AccountProperties::OnWorkshopCollected(const Ref<WorkshopMenu>& menu) {
    IncrementProperty(AccountPropertyData::WorkshopCollect(), menu);
}

void AccountProperties::OnRewardSequenceOpened(const Ref<SequenceMenuData>& sequence) {
    IncrementProperty(AccountPropertyData::RewardSequence(), sequence);
}

void AccountProperties::OnTalentCollected(const Ref<TalentMessage::TalentCollectData>& collected) {
    IncrementProperty(AccountPropertyData::TalentCollect(), collected);
}

void AccountProperties::OnTalentUpgraded(const Ref<TalentMessage::TalentUpgradeData>& upgraded) {
    IncrementProperty(AccountPropertyData::TalentUpgrade(), upgraded);
}

void AccountProperties::OnGearUpgraded(const Ref<GearInstance>& piece) {
    IncrementProperty(AccountPropertyData::UpgradeGear(), piece);
}

void AccountProperties::OnGearFused(const Ref<GearInstance>& piece) {
    IncrementProperty(AccountPropertyData::FuseGear(), piece);
    // A fused piece counts as collected as well. If a fuse also sent the Collect message for that
    // piece, CollectGear would go up twice.
    IncrementProperty(AccountPropertyData::CollectGear(), piece);
}

void AccountProperties::OnGearEquipped(const Ref<GearInstance>& piece) {
    IncrementProperty(AccountPropertyData::EquipGear(), piece);
}

// Dismantling has its own property and takes nothing off CollectGear; IncrementProperty refuses
// negative deltas, so counts here only grow.
void AccountProperties::OnGearDismantled(const Ref<GearInstance>& piece) {
    IncrementProperty(AccountPropertyData::DismantleGear(), piece);
}

void AccountProperties::OnOutfitUnlocked(const Ref<OutfitInstance>& outfit) {
    IncrementProperty(AccountPropertyData::OutfitUnlock(), outfit);
}

void AccountProperties::OnOutfitUpgraded(const Ref<OutfitInstance>& outfit) {
    IncrementProperty(AccountPropertyData::OutfitUpgrade(), outfit);
}

void AccountProperties::OnGearCollected(const Ref<GearInstance>& piece) {
    IncrementProperty(AccountPropertyData::CollectGear(), piece);
}

// The message data is a plain struct passed by reference, so the wrapper gives handlers a context
// object to hold it.
void AccountProperties::OnNpcItemAcquired(const BattleMessage::NpcItemAquiredData& item) {
    IncrementProperty(AccountPropertyData::NpcItemAcquired(),
                      New<AccountPropertyContext<BattleMessage::NpcItemAquiredData>>(item));
}

// Sends the totals held in AccountBattleStats, not the change since the last report, and clears
// nothing. If a property stands at 7 and then gains 2, the next report carries 9.
void AccountProperties::ReportCounts() {
    ValueMap counts;
    for (const auto& [property, count] : AccountBattleStats::GetCurrentsStats()) {
        // Totals are keyed by property there but by ID in the request. A property that is not
        // enabled is left out, even if it has a stored total.
        if (property->Enabled()) counts[property->ID()] = count;
    }
    UpdateProperties(counts);
}

void AccountProperties::UpdateProperties(const ValueMap& properties) {
    // Only an error handler is given, so a successful update leaves m_Properties as it was; new
    // values arrive through GetProperties.
    New<QuorRPC::Command::UpdatePropertiesRequest>(properties)->Request(&OnUpdatePropertiesError);
}

void AccountProperties::GetProperties() {
    // The stored request doubles as the in-flight flag: a second call while one is pending is
    // dropped, not queued.
    if (m_GetPropertiesRequest) return engine::Log::Info(Tagged("Already getting properties. Aborting."));
    const auto command = New<QuorRPC::Command::GetPropertiesRequest>();
    // Set before sending, because both callbacks clear it. If it were set afterwards, a callback
    // that ran at once would leave it set and block every later fetch.
    m_GetPropertiesRequest = command;
    command->RequestResponse<GetPropertiesResponse>(Bind(this, &AccountProperties::OnPropertiesReceived),
                                                    Bind(this, &AccountProperties::OnGetPropertiesError));
}

bool AccountProperties::OnPropertiesReceived(const Ref<GetPropertiesResponse>& response) {
    // Cleared before the checks, so that a reply rejected below still allows another fetch.
    m_GetPropertiesRequest = nullptr;
    if (!response->properties) {
        engine::Log::Error(Tagged("get_properties returned null properties"));
        return false;
    }
    if (!response->raw_properties) {
        engine::Log::Error(Tagged("get_properties returned null raw_properties"));
        return false;
    }
    // Reached only when both maps are present, so the two are replaced together and a rejected
    // reply leaves the earlier values in place. A map that is present but empty is accepted and
    // empties the stored one.
    m_Properties = *response->properties;
    m_RawProperties = *response->raw_properties;
    return true;
}

void AccountProperties::OnGetPropertiesError(RPC::ErrorType error, int code) {
    // Lets a later GetProperties call try again; nothing here retries by itself, and the values
    // already fetched stay readable.
    m_GetPropertiesRequest = nullptr;
    engine::Log::Error(Tagged(Format("Error getting properties: {0}, {1}", error, code)));
}
