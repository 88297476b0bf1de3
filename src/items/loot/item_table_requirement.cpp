/*
 * Decides whether a loot row's conditions hold, with one class for each kind of condition. The
 * type text picks the class through `TypeNameToClassName`, imported variables fill its fields, and
 * `Evaluate` compares those with the pull context, the build or live services. Conditions on
 * chapters, keys and gear pass at once in an editor build, through `IsOutsidePlay`; those on event
 * keys and install days have no such shortcut and fail when their service is absent. The count
 * conditions share `EvaluateOperator`.
 */
#include "items/loot/item_table_requirement.h"

#include <algorithm>

#include "account/account_inventory.h"
#include "account/account_progress.h"
#include "account/quor_account.h"
#include "core/build_config.h"
#include "core/game_util.h"
#include "core/pools/collection_pool.h"
#include "core/services/director.h"
#include "data/authoring/import_attributes.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "items/inventory_transaction.h"
#include "liveops/events/account_events.h"
#include "liveops/events/components/event_component_data.h"
#include "liveops/events/event_definition_data.h"
#include "meta/gear/gear_data.h"
#include "run/account_battle.h"
#include "run/battle_result.h"
#include "run/chapters/campaign_data.h"
#include "run/chapters/chapter_data.h"
#include "run/loot/loot_manager.h"

QUOR_ENUM(ItemTableRequirementData::Operator, Equal, GreaterThanEqual, GreaterThan, LesserThan, LesserThanEqual);

QUOR_REGISTER(ItemTableRequirementData) {
    QUOR_FIELDS(m_GroupID);
}

QUOR_REGISTER(ItemTableRequirementChapterComplete) {
    QUOR_FIELDS(m_ChapterID, m_RoomIndex);
    QUOR_METHOD(ImportReqVar01);
    // Without a second variable, the condition asks for the whole chapter instead of a room.
    QUOR_METHOD(ImportReqVar02).Mark(Data::Import::DefaultArgument(Self::WholeChapter));
}

QUOR_REGISTER(ItemTableRequirementCurrentChapter) {
    QUOR_FIELDS(m_ChapterID);
    QUOR_METHOD(ImportReqVar01);
}

QUOR_REGISTER(ItemTableRequirementDaysSinceInstall) {
    QUOR_FIELDS(m_Min, m_Max);
    QUOR_METHOD(ImportReqVar01);
    QUOR_METHOD(ImportReqVar02);
}

QUOR_REGISTER(ItemTableRequirementHasLootKeyCount) {
    QUOR_FIELDS(m_Key, m_Operator, m_Quantity);
    QUOR_METHOD(ImportReqVar01);
    QUOR_METHOD(ImportReqVar02);
    QUOR_METHOD(ImportReqVar03);
}

QUOR_REGISTER(ItemTableRequirementEventKeyRequired) {
    QUOR_FIELDS(m_ItemID);
    QUOR_METHOD(ImportReqVar01);
}

QUOR_REGISTER(ItemTableRequirementHasKey) {
    QUOR_FIELDS(m_Key, m_Value);
    QUOR_METHOD(ImportReqVar01);
    QUOR_METHOD(ImportReqVar02);
}

QUOR_REGISTER(ItemTableRequirementHasKeyCount) {
    QUOR_FIELDS(m_Key, m_Operator, m_Quantity);
    QUOR_METHOD(ImportReqVar01);
    QUOR_METHOD(ImportReqVar02);
    QUOR_METHOD(ImportReqVar03);
}

QUOR_REGISTER(ItemTableRequirementHasGearSlot) {
    QUOR_FIELDS(m_Slot);
    QUOR_METHOD(ImportReqVar01);
}

QUOR_REGISTER(ItemTableRequirementHasGearSlotCount) {
    QUOR_FIELDS(m_Slot, m_Operator, m_Quantity);
    QUOR_METHOD(ImportReqVar01);
    QUOR_METHOD(ImportReqVar02);
    QUOR_METHOD(ImportReqVar03);
}

QUOR_REGISTER(ItemTableRequirementIsTavorin) {
    QUOR_FIELDS(m_Value);
    QUOR_METHOD(ImportReqVar01);
}

QUOR_REGISTER(ItemTableRequirementPlayerInGuild) {}

QUOR_REGISTER(ItemTableRequirementPlayerLevelRange) {
    QUOR_FIELDS(m_MinLevel, m_MaxLevel);
    QUOR_METHOD(ImportReqVar01);
    QUOR_METHOD(ImportReqVar02);
}

QUOR_REGISTER(ItemTableRequirementDB) {}

void ItemTableRequirementDB::AddValidationDependencies(TypeList& dependencies) {
    // `ItemTableRequirementEventKeyRequired` looks up its item in this catalog when it is
    // validated.
    EventKeyCatalog::AddValidationDependenciesAndSelf(dependencies);
}

bool ItemTableRequirementData::EvaluateOperator(float left, Operator op, float right) {
    switch (op) {
        case Operator::Equal: return left == right;
        case Operator::GreaterThanEqual: return left >= right;
        case Operator::GreaterThan: return left > right;
        case Operator::LesserThan: return left < right;
        case Operator::LesserThanEqual: return left <= right;
    }
    return false;
}

bool ItemTableRequirementData::Evaluate(const ItemTablePullContext&) const {
    throw engine::NotSupportedException(
        Concat(GetType().Name(), ".Evaluate() ", m_ID, " Derived classes must implement this"));
}

const engine::Type* ItemTableRequirementData::TypeNameToClassName(const std::string& type, const std::string&) const {
    // Only a kind of requirement: the name comes from the tables.
    const engine::Type* kind =
        engine::TypeTable::Find("ItemTableRequirement" + type, TypeOf<ItemTableRequirementData>());
    // Gives null for an unknown name, and also for an abstract class, of which no row could be
    // created.
    return kind && !kind->IsAbstract() ? kind : nullptr;
}

bool ItemTableRequirementData::IsOutsidePlay() {
    // Rests on the editor flag alone. Callers ask it before they touch the account, so an editor
    // build evaluates them without one.
    return Core::BuildConfig::Current().IsEditor;
}

bool ItemTableRequirementChapterComplete::Evaluate(const ItemTablePullContext&) const {
    if (IsOutsidePlay()) return true;
    const auto progress = QuorAccount::Progress();
    // The marker value has to be caught before the comparison below, which would take it for a
    // room index.
    if (m_RoomIndex == WholeChapter) return progress->IsChapterComplete(m_ChapterID);
    // Reaching the room is enough: a row set to 3 passes at room index 3 or higher and fails at 2.
    return progress->GetRoomIndex(m_ChapterID) >= m_RoomIndex;
}

bool ItemTableRequirementCurrentChapter::Evaluate(const ItemTablePullContext&) const {
    if (IsOutsidePlay()) return true;
    const int index = QuorAccount::Progress()->GetCurrentCampaignIndex();
    // The index is tested first, as a negative one names no campaign entry and must not reach
    // `GetAtIndex`.
    return index >= 0 && CampaignDB::GetAtIndex(index)->Chapter()->ID() == m_ChapterID;
}

bool ItemTableRequirementEventKeyRequired::Evaluate(const ItemTablePullContext&) const {
    const Ref<AccountEvents> events = Director::Get<AccountEvents>();
    if (!events) return false;
    std::vector<std::string> keys;
    // Only events in their main phase count. A controller without component data adds no keys, and
    // a key listed twice makes no difference to the search.
    for (const Ref<EventControllerBase>& controller : events->GetControllers<EventControllerBase>(EventPhase::Main)) {
        if (const Ref<EventComponentData> row = controller->ComponentData()) row->AddKeyDependencies(keys);
    }
    return std::find(keys.begin(), keys.end(), m_ItemID) != keys.end();
}

std::string ItemTableRequirementEventKeyRequired::OnDataValidate() {
    return EventKeyCatalog::CatalogContains(m_ItemID) ? "" : m_ItemID + " does not exist in the EventKeyCatalog";
}

bool ItemTableRequirementDaysSinceInstall::Evaluate(const ItemTablePullContext&) const {
    if (!Director::Exists<QuorAccount>()) return false;
    const int days = QuorAccount::User()->DaysSinceAccountCreation();
    // Both ends count: 0 and 6 accept seven different day counts, and equal bounds accept exactly
    // one.
    return m_Min <= days && days <= m_Max;
}

std::string ItemTableRequirementDaysSinceInstall::OnDataValidate() {
    if (m_Min < 0) return "ReqVar01 must be >= 0";
    if (m_Max < 0) return "ReqVar02 must be >= 0";
    return m_Max < m_Min ? "ReqVar02 must >= ReqVar01" : "";
}

Ref<ItemTableRequirementHasKey> ItemTableRequirementHasKey::CreateNew(std::string id, std::string groupID,
                                                                      std::string key) {
    auto row = Create<ItemTableRequirementHasKey>(std::move(id));
    row->m_GroupID = std::move(groupID);
    row->m_Key = std::move(key);
    return row;
}

bool ItemTableRequirementHasKey::Evaluate(const ItemTablePullContext&) const {
    // With `m_Value` false the condition is reversed: it holds for an account that lacks the key.
    return IsOutsidePlay() || QuorAccount::Inventory()->HasKey(m_Key) == m_Value;
}

bool ItemTableRequirementHasLootKeyCount::Evaluate(const ItemTablePullContext&) const {
    if (IsOutsidePlay()) return true;
    const auto battle = Director::Get<AccountBattle>();
    // Without a valid battle and its result the condition fails whatever its operator, even for
    // "fewer than 1", which a count of 0 would meet.
    if (!battle || !battle->ContextIsValid() || !battle->Result()) return false;
    // Adds what the battle result records to the loot still pending: 4 recorded and pending
    // changes of 2 and 1 count as 7. The sum is kept in 64 bits to leave room for many changes.
    int64_t count = battle->Result()->Transactions().Quantity(m_Key);
    ListPool<Ref<InventoryTransaction>>::Lease pending;
    Director::GetOrCreate<LootManager>()->GetAllPendingTransactions(*pending);
    for (const Ref<InventoryTransaction>& transaction : *pending) count += transaction->Delta.Quantity(m_Key);
    return EvaluateOperator(static_cast<float>(count), m_Operator, static_cast<float>(m_Quantity));
}

bool ItemTableRequirementHasKeyCount::Evaluate(const ItemTablePullContext&) const {
    if (IsOutsidePlay()) return true;
    const int32_t held = QuorAccount::Inventory()->GetKeyQuantity(m_Key);
    return EvaluateOperator(static_cast<float>(held), m_Operator, static_cast<float>(m_Quantity));
}

namespace {
/// Distinct gear rows of the slot that the account holds; none without an account inventory.
int HeldGearRowsOfSlot(GearSlot slot, bool firstOnly) {
    const Ref<AccountInventory> inventory = Director::Get<AccountInventory>();
    if (!inventory) return 0;
    int rows = 0;
    for (const auto& [gear, count] : inventory->GetGear()) {
        // A gear row counts once however many copies are held: counts of 3, 0 and 1 for three rows
        // of the slot give 2.
        if (count < 1 || !gear || gear->Slot() != slot) continue;
        ++rows;
        // One match settles whether there is any, so the rest of the gear is not walked.
        if (firstOnly) break;
    }
    return rows;
}
} // namespace

bool ItemTableRequirementHasGearSlot::Evaluate(const ItemTablePullContext&) const {
    if (IsOutsidePlay()) return true;
    return HeldGearRowsOfSlot(m_Slot, true) > 0;
}

bool ItemTableRequirementHasGearSlotCount::Evaluate(const ItemTablePullContext&) const {
    if (IsOutsidePlay()) return true;
    // The helper gives 0 both for an empty slot and for a missing inventory. Without this check, a
    // condition such as "fewer than 1" would pass with no inventory at all.
    if (!Director::Get<AccountInventory>()) return false;
    return EvaluateOperator(static_cast<float>(HeldGearRowsOfSlot(m_Slot, false)), m_Operator,
                            static_cast<float>(m_Quantity));
}

bool ItemTableRequirementIsTavorin::Evaluate(const ItemTablePullContext&) const {
    // Depends on the build alone, not on the account; `m_Value` set to false selects the other
    // builds.
    return GameUtil::IsTavorinBuild() == m_Value;
}

bool ItemTableRequirementPlayerLevelRange::Evaluate(const ItemTablePullContext& context) const {
    // The level comes from the context, so the caller decides which one is tested. Both bounds
    // count: 5 to 10 accepts 5 and 10 but not 11.
    return m_MinLevel <= context.PlayerLevel && context.PlayerLevel <= m_MaxLevel;
}
