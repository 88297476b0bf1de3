/*
 * Rolls what an NPC offers, charges its cost and hands the chosen reward to the run.
 * PopulateRewardData must run first, because reward lookup, the random pick and the display
 * summary all read the roll it stores. A redemption pays the cost before it gives the reward:
 * abilities go straight to the ability manager, while keys and items travel in inventory
 * transactions sent as messages. The lucky wheel keeps a second, separate roll for its ad wheel
 * and matches the server's grant against it.
 */
#include "run/npc/npc.h"

#include "account/account_inventory.h"
#include "account/account_message.h"
#include "account/quor_account.h"
#include "combat/abilities/ability_data.h"
#include "combat/abilities/ability_manager.h"
#include "core/logging/debug_util.h"
#include "core/services/director.h"
#include "core/util/weighted_pick.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/dispensers/item_dispenser_result.h"
#include "items/dispensers/item_dispenser_summary.h"
#include "items/display/item_dispenser_display_summary.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_data.h"
#include "items/keys/item_source_data.h"
#include "items/keys/key_catalog.h"
#include "items/loot/item_table_data.h"
#include "items/sets/item_set.h"
#include "run/battle_message.h"
#include "run/npc/npc_data.h"
#include "run/npc/npc_menu.h"
#include "run/seed_director.h"
#include "store/ads/ad_key_data.h"

QUOR_ENUM(NpcReward::AnalyticsSourceNpc, Undefined, Angel, Demon, Master, LuckyWheel, AdWheel);

QUOR_REGISTER(NpcReward) {}
QUOR_REGISTER(Npc) {}
QUOR_REGISTER(LuckyWheelNpc) {}

namespace {

bool IsAbility(const std::string& id) {
    return AbilityDB::Contains(id);
}

bool IsKey(const std::string& id) {
    return KeyCatalog::CatalogContains(id);
}

/// What a cost may hold: abilities, which the NPC gives as a curse, and keys, which it takes.
enum class CostItem { Ability, Key };

/// Anything else in a cost is a fault of the dispenser's data.
CostItem ClassifyCost(const std::string& id, std::string_view dispenserID) {
    // The ability table is asked first, so an ID known to both tables counts as an ability.
    if (IsAbility(id)) return CostItem::Ability;
    if (IsKey(id)) return CostItem::Key;
    throw engine::InvalidOperationException(Concat("Unhandle ItemID '", id, "' in Dispenser Cost '", dispenserID, "'"));
}

void GiveAbility(const std::string& id) {
    Director::GetOrCreate<AbilityManager>()->AddAbility(AbilityDB::Get(id));
}

Ref<ItemDispenserSummary> Summarize(const Ref<ItemDispenserDataResultInstance>& result) {
    // A null roll gives a null summary, which DisplaySummaryOf passes on, so GetDisplaySummary
    // returns null before the first roll instead of failing.
    return result ? New<ItemDispenserDataResultInstanceSummary>(result) : nullptr;
}

Ref<ItemDispenserDisplaySummary> DisplaySummaryOf(const Ref<ItemDispenserSummary>& summary) {
    return summary ? New<ItemDispenserDisplayTableSummary>(*summary) : nullptr;
}

} // namespace

bool NpcReward::ContainsKey() const {
    return std::ranges::any_of(m_Inventory, [](const auto& entry) { return IsKey(entry.first); });
}

bool NpcReward::ContainsItem() const {
    return std::ranges::any_of(m_Inventory,
                               [](const auto& entry) { return KeyCatalog::CatalogContains<ItemData>(entry.first); });
}

bool NpcReward::ContainsAbility() const {
    return std::ranges::any_of(m_Inventory, [](const auto& entry) { return IsAbility(entry.first); });
}

bool NpcReward::TryGetKey(std::pair<Ref<KeyData>, int32_t>& key) const {
    for (const auto& [id, count] : m_Inventory) {
        // The lookup is typed by the row it fills, so entries of other kinds, such as abilities,
        // are passed over until one matches.
        if (Ref<KeyData> row; KeyCatalog::TryGetFromCatalog(id, row)) {
            key = {row, count};
            return true;
        }
    }
    key = {};
    return false;
}

bool NpcReward::TryGetItem(std::pair<Ref<ItemData>, int32_t>& item) const {
    for (const auto& [id, count] : m_Inventory) {
        if (Ref<ItemData> row; KeyCatalog::TryGetFromCatalog(id, row)) {
            item = {row, count};
            return true;
        }
    }
    item = {};
    return false;
}

bool NpcReward::TryGetAbility(std::pair<Ref<AbilityData>, int32_t>& ability) const {
    for (const auto& [id, count] : m_Inventory) {
        if (Ref<AbilityData> row; AbilityDB::TryGet(id, row)) {
            ability = {row, count};
            return true;
        }
    }
    ability = {};
    return false;
}

std::string NpcReward::ToString() const {
    std::string text =
        Concat("NpcReward ", engine::EnumName(AnalyticsSource), isSelected ? " selected:" : " declined:");
    for (const auto& [id, count] : m_Inventory) text += Concat(" ", id, " x", count);
    return text;
}

Ref<Npc> Npc::Create(const Ref<NpcData>& data, const Ref<NpcEncounterData>& encounterData) {
    // The class is created by its reflected type with the default constructor, so the data and
    // encounter rows have to be filled in afterwards. No data, no class or a class outside the Npc
    // family all end in null, which the caller has to check.
    const engine::Type* type = data ? data->ClassType() : nullptr;
    const auto npc = type ? Cast<Npc>(type->Create()) : nullptr;
    if (!npc) return nullptr;
    npc->m_Data = data;
    npc->m_EncounterData = encounterData;
    return npc;
}

Npc::Npc(Ref<NpcData> data, Ref<NpcEncounterData> encounterData)
    : m_Data(std::move(data)), m_EncounterData(std::move(encounterData)) {}

const std::string& Npc::DataID() const {
    return m_Data->ID();
}

const std::string& Npc::EncounterDataID() const {
    return m_EncounterData->ID();
}

int Npc::SourceCount() const {
    return m_RewardResultInstance ? m_RewardResultInstance->SourceCount() : 0;
}

const std::string& Npc::RewardDispenserID() const {
    return m_EncounterData->RewardDispenserID();
}

const engine::Type* Npc::GetMenuType() {
    // A separate flag records the lookup because null is a valid result: testing m_MenuType alone
    // would search again on every call for an NPC without a menu.
    if (!m_MenuTypeResolved) {
        m_MenuType = NpcMenu::FindMenuType(m_Data->MenuType());
        m_MenuTypeResolved = true;
    }
    return m_MenuType;
}

const engine::Type& Npc::GetEncounterDataType() const {
    return m_EncounterData->GetType();
}

void Npc::PopulateRewardData() {
    // The instance and its summary are replaced together. Menus take an entry from the summary and
    // look its source up in the instance, so updating just one of them would break that link.
    m_RewardResultInstance = m_EncounterData->RewardDispenser()->CreateResultInstance();
    m_RewardResultSummary = Summarize(m_RewardResultInstance);
}

Ref<ItemDispenserDisplaySummary> Npc::GetDisplaySummary() const {
    return DisplaySummaryOf(m_RewardResultSummary);
}

bool Npc::TryGetRewardFromSource(const Ref<IItemDispenserSource>& source, Ref<NpcReward>& reward) const {
    reward = nullptr;
    if (!m_RewardResultInstance) return false;
    for (const auto& [rolled, inventory] : m_RewardResultInstance->GetSources()) {
        // The source is matched against the current roll alone, so one that is not in it finds
        // nothing and leaves the reward null.
        if (rolled != source) continue;
        reward = New<NpcReward>(rolled, inventory);
        return true;
    }
    return false;
}

Ref<NpcReward> Npc::SelectRandomReward() const {
    std::vector<const ItemDispenserDataResultInstance::Sources::value_type*> entries;
    std::vector<float> weights;
    float sum = 0;
    if (m_RewardResultInstance) {
        for (const auto& entry : m_RewardResultInstance->GetSources()) {
            const auto pulled = Cast<ItemTablePull::Source>(entry.first);
            // Sources that are not table pulls, or have no root row, get weight 0 and are left
            // out, as are rows with no positive weight. Weights 2, 0 and 3 leave two entries, a
            // sum of 5 and a draw between 0 and 5.
            const float weight = pulled && pulled->RootRow ? pulled->RootRow->Weight() : 0;
            if (weight <= 0) continue;
            // Both lists grow together, so the index picked from the weights also finds the
            // matching entry.
            entries.push_back(&entry);
            weights.push_back(weight);
            sum += weight;
        }
    }
    // The draw comes from the seeded stream kept for this choice. It is taken even when there are
    // no entries, so the stream is used once per call whatever the roll holds.
    const float draw =
        Director::GetOrCreate<SeedDirector>()->Range(0.0f, sum, SeedDirector::SeedSources::NPCRandomReward);
    float total = 0;
    const int index = WeightedPick::ByRunningTotal(weights, draw, total);
    // A negative index means that the picker chose nothing, and the exception carries the draw,
    // the sum and the running total to show why.
    if (index < 0) {
        throw engine::InvalidOperationException(
            Format("Somehow didn't select an NPC reward? random: {0}, total: {1}, current: {2}, count: {3}", draw, sum,
                   total, CountOf(entries)));
    }
    return New<NpcReward>(entries[index]->first, entries[index]->second);
}

bool Npc::TryGetCost(Inventory& cost) const {
    // Cleared before any early return, so false always comes with an empty cost. False means that
    // the encounter has no cost, not that it failed.
    cost.clear();
    Ref<IItemSet> set;
    const auto dispenser = m_EncounterData->RewardDispenser();
    if (!dispenser || !dispenser->TryGetCostItemSet(set)) return false;
    set->GetItems(cost);
    return true;
}

bool Npc::CanAffordCost() const {
    Inventory cost;
    // No cost counts as affordable.
    if (!TryGetCost(cost)) return true;
    for (const auto& [id, quantity] : cost) {
        // Only keys can fall short. An ability in the cost is something the player receives, so it
        // needs no stock.
        if (ClassifyCost(id, RewardDispenserID()) == CostItem::Key &&
            !QuorAccount::Inventory()->HasKeyQuantity(id, quantity))
            return false;
    }
    return true;
}

bool Npc::TryDeductCost() const {
    // This check runs before anything changes. When it passes it has also classified every entry,
    // so an unknown ID throws there and not halfway through the loop below, after an ability was
    // already given.
    if (!CanAffordCost()) return false;
    Inventory cost;
    if (!TryGetCost(cost)) return true;
    Inventory removal;
    for (const auto& [id, quantity] : cost) {
        if (ClassifyCost(id, RewardDispenserID()) == CostItem::Ability) {
            GiveAbility(id);
        } else {
            // Quantities stay as the cost states them, because the Remove type of the transaction
            // carries the direction. A cost of one ability and 2 of a key gives the ability at
            // once and sends a removal holding just the key with 2.
            removal[id] = quantity;
        }
    }
    RouteAcquired(
        New<InventoryTransaction>(InventoryTransaction::DeltaType::Remove, ItemSourceData::NpcLuckyWheel(), removal));
    return true;
}

Ref<InventoryTransaction> Npc::Redeem(const NpcReward& reward) const {
    Inventory delta;
    for (const auto& [id, amount] : reward.GetInventory()) {
        if (IsAbility(id)) {
            // This takes effect immediately, before the caller sends the returned transaction, so
            // calling Redeem twice for one reward adds the ability twice. The amount beside the ID
            // is not passed on.
            GiveAbility(id);
        } else if (KeyCatalog::CatalogContains<ItemData>(id) || AdKeyDB::Contains(id)) {
            // IDs that are neither abilities, items nor ad keys add nothing to the transaction.
            delta[id] = amount;
        }
    }
    // The reward's source decides the kind of transaction, not just its analytics, so an ad-wheel
    // reward must be marked as AdWheel before it is redeemed. Its counts then go out as a signed
    // delta under the ad wheel's own item source.
    if (reward.AnalyticsSource == NpcReward::AnalyticsSourceNpc::AdWheel) {
        return New<InventoryTransaction>(InventoryTransaction::DeltaType::Signed, ItemSourceData::NpcLuckyWheelAd(),
                                         delta);
    }
    return New<InventoryTransaction>(InventoryTransaction::DeltaType::Add, ItemSourceData::NpcLuckyWheel(), delta);
}

bool Npc::TryRedeemReward(const NpcReward& reward) const {
    // Payment comes first: when the cost cannot be met, nothing is given and no message is sent.
    if (!TryDeductCost()) return false;
    RouteAcquired(Redeem(reward));
    return true;
}

void Npc::RouteAcquired(const Ref<InventoryTransaction>& transaction) const {
    BattleMessage::Route(BattleMessage::Type::NpcItemAcquired,
                         BattleMessage::NpcItemAquiredData{.Transaction = transaction, .NpcID = DataID()});
}

bool LuckyWheelNpc::TryPopuplateAdRewardData() {
    Ref<NpcEncounterDataWheel> wheel;
    // Without a wheel row or a display dispenser, the earlier ad roll is left as it was.
    if (!TryGetEncounterData(wheel)) return false;
    const auto display = wheel->AdWheelDisplayDispenser();
    if (!display) return false;
    m_AdRewardResultInstance = display->CreateResultInstance();
    m_AdRewardResultSummary = Summarize(m_AdRewardResultInstance);
    return true;
}

Ref<ItemDispenserDisplaySummary> LuckyWheelNpc::GetAdRewardDisplaySummary() const {
    return DisplaySummaryOf(m_AdRewardResultSummary);
}

bool LuckyWheelNpc::TryGetAdRewardFromInventory(const Inventory& inventory, Ref<NpcReward>& reward) const {
    reward = nullptr;
    if (!m_AdRewardResultInstance) return false;
    for (const auto& [source, counts] : m_AdRewardResultInstance->GetSources()) {
        // Counts must be equal, not just covered. A slice of 10 coins matches a grant of 10 coins
        // and 1 gem, but not one of 20 coins. A slice with no counts matches any grant.
        const bool matches = std::ranges::all_of(counts, [&](const auto& entry) {
            const int32_t* granted = FindValue(inventory, entry.first);
            return granted && *granted == entry.second;
        });
        if (!matches) continue;
        reward = New<NpcReward>(source, inventory);
        return true;
    }
    return false;
}

bool LuckyWheelNpc::TryRedeemAdReward(const NpcReward& reward) const {
    if (!TryDeductCost()) return false;
    // Goes out as an account message, unlike ordinary rewards, which are sent as a battle message
    // with the NPC's ID.
    AccountMessage::Route(AccountMessage::Type::ItemDispenserUsed, Redeem(reward));
    return true;
}
