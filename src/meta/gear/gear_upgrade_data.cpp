/*
 * Builds the upgrade items of every gear that has a rarity, and works out what upgrading,
 * dismantling and fusing cost or give back. A gear's slot and rarity select a set row; that row
 * names a cost collection, a dismantle collection and up to five items. Each collection holds one
 * row per level with five quantities, and quantity N counts the set's item N. The server JSON
 * carries these pairings already worked out as item counts by level, including the reduced refunds
 * for fusion. Fusion rows are found by slot and rarity as well, while their cost sets are found by
 * IDs composed from the gear and the two costs.
 */
#include "meta/gear/gear_upgrade_data.h"

#include "core/logging/debug_util.h"
#include "data/authoring/validate_attributes.h"
#include "engine/base/format.h"
#include "engine/base/json.h"
#include "engine/base/numeric.h"
#include "engine/reflect/register.h"
#include "items/keys/key_catalog.h"
#include "items/sets/item_set.h"

using engine::Json;

QUOR_REGISTER(GearUpgradeData) {
    QUOR_FIELDS(m_GearID, m_Level);
}

QUOR_REGISTER(GearUpgradeDB) {}
QUOR_REGISTER(GearUpgradeDataSource) {}

// Shared by the cost and dismantle rows. The quantities hold no item IDs of their own; they mean
// something only together with a set row, which lets several sets use one collection with
// different items.
QUOR_REGISTER(GearLevelItemsData) {
    type.Abstract();
    QUOR_FIELDS(m_GroupID);
    QUOR_FIELD(m_Level).Mark(Data::Validate::Int::MinAttribute(1));
    QUOR_FIELDS(m_ItemQuantity01, m_ItemQuantity02, m_ItemQuantity03, m_ItemQuantity04, m_ItemQuantity05);
}

QUOR_REGISTER(GearUpgradeCostData) {}
QUOR_REGISTER(GearDismantleData) {}
QUOR_REGISTER(GearDismantleCollection) {}
QUOR_REGISTER(GearUpgradeCostDB) {}
QUOR_REGISTER(GearDismantleDB) {}

QUOR_REGISTER(GearUpgradeSetData) {
    QUOR_FIELDS(m_CollectionID, m_GearSlot);
    QUOR_FIELD(m_GearRarity).Mark(Data::Validate::String::ForeignKey<GearRarityDB>());
    QUOR_FIELD(m_GearUpgradeCostID).Mark(Data::Validate::String::ForeignKey<GearUpgradeCostDB>());
    QUOR_FIELD(m_GearDismantleID).Mark(Data::Validate::String::ForeignKey<GearDismantleDB>());
    // Blanks are allowed because a set need not use all five items. The level rows should hold 0
    // in the columns that a set leaves blank, since GetItems passes on the column's ID without
    // looking at it.
    const auto item = Data::Validate::String::ExistsInCatalog<KeyCatalog>(Data::Blanks::Allowed);
    QUOR_FIELD(m_ItemID01).Mark(item);
    QUOR_FIELD(m_ItemID02).Mark(item);
    QUOR_FIELD(m_ItemID03).Mark(item);
    QUOR_FIELD(m_ItemID04).Mark(item);
    QUOR_FIELD(m_ItemID05).Mark(item);
    QUOR_METHOD(ImportGearSlot);
}

QUOR_REGISTER(GearUpgradeSetDB) {}

QUOR_REGISTER(GearExchangeData) {
    QUOR_FIELD(m_FusionBaseRefundPercent).Mark(Data::Validate::Float::RangeAttribute(0, 1));
    QUOR_FIELD(m_FusionUpgradeRefundPercent).Mark(Data::Validate::Float::RangeAttribute(0, 1));
}

QUOR_REGISTER(GearExchangeDB) {}

QUOR_REGISTER(GearFusionData) {
    QUOR_FIELDS(m_GearSlot);
    QUOR_FIELD(m_GearRarity).Mark(Data::Validate::String::ForeignKey<GearRarityDB>());
    QUOR_FIELD(m_FusionCost).Mark(Data::Validate::Int::MinAttribute(2));
    QUOR_FIELD(m_MaxKitsAllowed).Mark(Data::Validate::Int::MinAttribute(0));
}

QUOR_REGISTER(GearFusionDB) {}

// Upgrade items.

Ref<GearUpgradeData> GearUpgradeData::Create(std::string id, const ::GearData& gear, int level) {
    auto row = DataBin::Create<GearUpgradeData>(std::move(id));
    row->m_GearID = gear.ID();
    row->m_Level = level;
    return row;
}

Ref<GearData> GearUpgradeData::GearData() const {
    return GearDB::Get(m_GearID);
}

Ref<KeyData> GearUpgradeData::UpgradableItemData() const {
    return GearData();
}

// Gives none for an unknown gear ID, where GearData() requires the row to exist.
Ref<GearRarityData> GearUpgradeData::Rarity() const {
    const Ref<::GearData> gear = GearDB::GetOrDefault(m_GearID);
    return gear ? gear->Rarity() : nullptr;
}

// Pads the level to two digits: gear Ring at level 2 gives GrUpRing_02. The generator and the
// lookup both build their IDs here, and held pieces store the result, so a change of format would
// cut stored pieces off from their upgrade rows.
std::string GearUpgradeDB::GetUpgradeDataID(const GearData& gear, int level) {
    return Format("GrUp{0}_{1:00}", gear.ID(), level);
}

bool GearUpgradeDB::TryGetUpgradeData(const GearData& gear, int level, Ref<GearUpgradeData>& upgrade) {
    return TryGet(GetUpgradeDataID(gear, level), upgrade);
}

std::string GearUpgradeDB::OnSerializeServerJson() {
    Json rows = Json::Array();
    for (const auto& row : CastRows<GearUpgradeData>(Rows())) {
        rows.Append(Json::Object({{"ID", row->ID()}, {"GearDataID", row->GearDataID()}, {"Level", row->Level()}}));
    }
    return rows.Dump(2);
}

// Generation walks the gear rows and reads each rarity's maximum level, so it needs both tables.
void GearUpgradeDataSource::AddDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<GearDB>());
    dependencies.push_back(&TypeOf<GearRarityDB>());
}

GearUpgradeDataSource::DataStruct GearUpgradeDataSource::OnGenerateData(std::string&) {
    DataStruct upgrades;
    for (const Ref<GearData>& gear : GearDB::GetValues()) {
        const Ref<GearRarityData> rarity = gear ? gear->Rarity() : nullptr;
        if (!rarity) continue;
        // Starts at 2 because level 1 is the gear itself, without an upgrade item. A maximum of 5
        // makes four rows, levels 2 to 5; a maximum of 1 makes none.
        for (int level = 2; level <= rarity->MaxGearLevel(); ++level) {
            auto upgrade = GearUpgradeData::Create(GearUpgradeDB::GetUpgradeDataID(*gear, level), *gear, level);
            upgrades.push_back(upgrade);
        }
    }
    return upgrades;
}

// Levels.

void GearLevelItemsData::GetItems(Inventory& items, const GearUpgradeSetData& set) const {
    const int quantities[] = {m_ItemQuantity01, m_ItemQuantity02, m_ItemQuantity03, m_ItemQuantity04, m_ItemQuantity05};
    for (int number = 1; number <= 5; ++number) {
        const int quantity = quantities[number - 1];
        if (quantity != 0) items.Increase(set.ItemID(number), quantity);
    }
}

Ref<GearDismantleData> GearDismantleCollection::GetBaseData() const {
    for (const Ref<GearDismantleData>& row : List()) {
        if (row->Level() == 1) return row;
    }
    Core::DebugUtil::DevException(
        "GearDismantleDB.Collection GetBaseData() base data could not be found. There should "
        "always be a level one dismantle data.");
    return nullptr;
}

// Rows must climb by one from the first level, in table order. With a first level of 2, the levels
// 2, 3, 5 fail at 4, and 2, 2 fails at 3, so gaps, duplicates and wrong order are all caught. Only
// the first problem is reported, and an empty collection passes.
std::string ValidateLevelColumn(const CollectionDict& collections, int firstLevel) {
    for (const auto& [id, collection] : collections) {
        int expected = firstLevel;
        for (const auto& row : CastRows<GearLevelItemsData>(collection->Rows())) {
            if (!row || row->Level() != expected) {
                return Format("{0} does not have a valid column of levels. Level {1} could not be found.", id,
                              expected);
            }
            ++expected;
        }
    }
    return {};
}

namespace {

template <class TRow, class TTable>
bool FindLevel(std::string_view collectionID, int level, Ref<TRow>& row) {
    // Cleared first, so a caller that reuses its variable never keeps the row of an earlier search
    // after a failure.
    row = nullptr;
    typename TTable::Collection* found = nullptr;
    Ref<typename TTable::Collection> collection;
    if (!TTable::TryGetCollection(collectionID, collection)) return false;
    found = collection.Get();
    for (const Ref<TRow>& candidate : found->List()) {
        if (candidate->Level() == level) {
            row = candidate;
            return true;
        }
    }
    return false;
}

} // namespace

bool GearUpgradeCostDB::TryGetForLevel(std::string_view collectionID, int level, Ref<GearUpgradeCostData>& row) {
    return FindLevel<GearUpgradeCostData, GearUpgradeCostDB>(collectionID, level, row);
}

bool GearUpgradeCostDB::TryGetForLevel(const GearUpgradeSetData& set, int level, Ref<GearUpgradeCostData>& row) {
    return TryGetForLevel(set.CostDataID(), level, row);
}

// A false result can still leave the set filled in: that happens when the gear has a set row but
// its cost collection lacks the level. The row is cleared here because a failed set lookup skips
// the inner search that would otherwise clear it.
bool GearUpgradeCostDB::TryGetForLevel(const GearData& gear, int level, Ref<GearUpgradeCostData>& row,
                                       Ref<GearUpgradeSetData>& set) {
    row = nullptr;
    return GearUpgradeSetDB::TryGetUpgradeData(gear, set) && TryGetForLevel(*set, level, row);
}

bool GearDismantleDB::TryGetForLevel(std::string_view collectionID, int level, Ref<GearDismantleData>& row) {
    return FindLevel<GearDismantleData, GearDismantleDB>(collectionID, level, row);
}

bool GearDismantleDB::TryGetForLevel(const GearUpgradeSetData& set, int level, Ref<GearDismantleData>& row) {
    return TryGetForLevel(set.DismantleDataID(), level, row);
}

// Fills its outputs as the cost lookup does, so the set may be present although the result is
// false.
bool GearDismantleDB::TryGetForLevel(const GearData& gear, int level, Ref<GearDismantleData>& row,
                                     Ref<GearUpgradeSetData>& set) {
    row = nullptr;
    return GearUpgradeSetDB::TryGetUpgradeData(gear, set) && TryGetForLevel(*set, level, row);
}

// Set rows.

void GearUpgradeSetData::ImportGearSlot(GearSlot slot) {
    m_CollectionID = engine::EnumName(slot);
}

std::string GearUpgradeSetData::GearSlotString() const {
    return engine::EnumName(m_GearSlot);
}

Ref<GearRarityData> GearUpgradeSetData::GearRarity() const {
    return GearRarityDB::GetOrDefault(m_GearRarity);
}

// Columns are numbered from 1 to 5, as in the field names, hence the shift by one for the array.
const std::string& GearUpgradeSetData::ItemID(int number) const {
    const std::string* ids[] = {&m_ItemID01, &m_ItemID02, &m_ItemID03, &m_ItemID04, &m_ItemID05};
    const std::span<const std::string* const> list(ids);
    return *At(list, number - 1);
}

// A level without a row is reported and leaves the inventory as it was.
void GearUpgradeSetData::GetUpgradeCostItems(Inventory& items, int level) const {
    Ref<GearUpgradeCostData> cost;
    if (!GearUpgradeCostDB::TryGetForLevel(*this, level, cost)) {
        return Core::DebugUtil::DevException(
            Format("[{0}] GetUpgradeCostItems {1} could not find level {2}.", "GearUpgradeSetData", ID(), level));
    }
    cost->GetItems(items, *this);
}

void GearUpgradeSetData::GetDismantleItems(Inventory& items, int level) const {
    Ref<GearDismantleData> dismantle;
    if (!GearDismantleDB::TryGetForLevel(*this, level, dismantle)) {
        return Core::DebugUtil::DevException(
            Format("[{0}] GetDismantleItems {1} could not find level {2}.", "GearUpgradeSetData", ID(), level));
    }
    dismantle->GetItems(items, *this);
}

// None means that the collection is missing. A level whose quantities are all zero still gets an
// entry, with an empty bag.
std::optional<GearLevelBags> GearUpgradeSetData::ServerUpgradeCosts() const {
    Ref<GearUpgradeCostDB::Collection> collection;
    if (!GearUpgradeCostDB::TryGetCollection(m_GearUpgradeCostID, collection)) {
        Core::DebugUtil::DevException(Concat("Trying to generate ServerUpgradeCosts for GearUpgradeSetData ", ID(),
                                             " but couldn't find GearUpgradeCostData collection for ",
                                             m_GearUpgradeCostID, "."));
        return std::nullopt;
    }
    GearLevelBags bags;
    for (const auto& row : collection->List()) row->GetItems(bags[row->Level()], *this);
    return bags;
}

namespace {

std::string MissingDismantleCollection(const GearUpgradeSetData& set) {
    return Concat("Trying to generate ServerDismantleRewards for GearUpgradeSetData ", set.ID(),
                  " but couldn't find GearDismantleData collection for ", set.DismantleDataID(), ".");
}

} // namespace

std::optional<GearLevelBags> GearUpgradeSetData::ServerDismantleRewards() const {
    Ref<GearDismantleCollection> collection;
    if (!GearDismantleDB::TryGetCollection(m_GearDismantleID, collection)) {
        Core::DebugUtil::DevException(MissingDismantleCollection(*this));
        return std::nullopt;
    }
    GearLevelBags bags;
    for (const auto& row : collection->List()) row->GetItems(bags[row->Level()], *this);
    return bags;
}

// Takes off part of the level-1 value, then scales what is left. Say an item is worth 100 at level
// 1 and 250 at level 3, with both refund fractions at 0.5: the offset is -50, 250 becomes 200, and
// 100 is refunded. Without an exchange row for the item, the full 100 comes off and the remaining
// 150 is kept unscaled.
std::optional<GearLevelBags> GearUpgradeSetData::ServerFusionDismantleRewards() const {
    Ref<GearDismantleCollection> collection;
    if (!GearDismantleDB::TryGetCollection(m_GearDismantleID, collection)) {
        Core::DebugUtil::DevException(MissingDismantleCollection(*this));
        return std::nullopt;
    }
    // If there is no level-1 row, the base and the offset stay empty, and the levels are only
    // scaled.
    Inventory base;
    if (const Ref<GearDismantleData> baseRow = collection->GetBaseData()) baseRow->GetItems(base, *this);
    // What the level-1 value takes away from each level's value.
    Inventory offset;
    for (const auto& [item, count] : base) {
        Ref<GearExchangeData> exchange;
        offset[item] = GearExchangeDB::TryGet(item, exchange)
                           ? -engine::RoundToInt((1 - exchange->FusionBaseRefundPercent()) * count)
                           : -count;
    }
    GearLevelBags bags;
    for (const auto& row : collection->List()) {
        // Taking the bag before the level check gives level 1 an entry too, which stays empty.
        Inventory& refund = bags[row->Level()];
        if (row->Level() == 1) continue;
        row->GetItems(refund, *this);
        // The offset must come off before the scaling: in the example above, scaling first would
        // give 125 - 50 = 75 instead of 100.
        _FusionDismantleModifyReward(refund, offset);
        Inventory scaled;
        for (const auto& [item, count] : refund) {
            Ref<GearExchangeData> exchange;
            const int32_t kept = GearExchangeDB::TryGet(item, exchange)
                                     ? engine::RoundToInt(exchange->FusionLevelUpgradeRefundPercent() * count)
                                     : count;
            // Amounts that round to 0 are dropped, so a bag holds only positive counts. The result
            // goes into a second inventory because the refund is still being walked.
            if (kept >= 1) scaled[item] = kept;
        }
        refund = std::move(scaled);
    }
    return bags;
}

// Skips items that the refund lacks, so the offset never brings in an item that the level doesn't
// give. An item that falls below 1 is removed: 40 with a change of -50 disappears instead of
// staying at -10. Erasing is fine here because the loop walks the offset, not the refund.
void GearUpgradeSetData::_FusionDismantleModifyReward(Inventory& refund, const Inventory& offset) {
    for (const auto& [item, change] : offset) {
        if (!refund.contains(item)) continue;
        refund[item] += change;
        if (refund[item] < 1) refund.erase(item);
    }
}

std::string GearUpgradeSetData::OnDataValidate() {
    return m_GearSlot == GearSlot::None ? "GearSlot is not valid" : std::string();
}

// The slot's name selects the collection, and within it the first row with the gear's rarity ID
// wins. The set is none whenever the result is false.
bool GearUpgradeSetDB::TryGetUpgradeData(const GearData& gear, Ref<GearUpgradeSetData>& set) {
    set = nullptr;
    Ref<Collection> collection;
    if (!TryGetCollection(engine::EnumName(gear.Slot()), collection)) return false;
    for (const Ref<GearUpgradeSetData>& row : collection->List()) {
        if (row->GearRarityID() == gear.RarityID()) {
            set = row;
            return true;
        }
    }
    return false;
}

bool GearUpgradeSetDB::TryGetUpgradeCostData(const GearData& gear, int level, Ref<GearUpgradeCostData>& cost,
                                             Ref<GearUpgradeSetData>& set) {
    return GearUpgradeCostDB::TryGetForLevel(gear, level, cost, set);
}

bool GearUpgradeSetDB::TryGetDismantleData(const GearData& gear, int level, Ref<GearDismantleData>& dismantle,
                                           Ref<GearUpgradeSetData>& set) {
    return GearDismantleDB::TryGetForLevel(gear, level, dismantle, set);
}

// These are the tables that the set's marked fields point into, with the key catalog for its item
// IDs.
void GearUpgradeSetDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<GearRarityDB>());
    dependencies.push_back(&TypeOf<GearUpgradeCostDB>());
    dependencies.push_back(&TypeOf<GearDismantleDB>());
    KeyCatalog::AddValidationDependenciesAndSelf(dependencies);
}

namespace {

// JSON object keys are text, so the levels are written as strings. A missing collection becomes an
// empty object, which keeps the set's row in the output.
Json BagsToJson(const std::optional<GearLevelBags>& bags) {
    Json levels = Json::Object();
    if (!bags) return levels;
    for (const auto& [level, items] : *bags) {
        Json bag = Json::Object();
        for (const auto& [item, count] : items) bag.Set(item, count);
        levels.Set(engine::ToString(level), std::move(bag));
    }
    return levels;
}

} // namespace

std::string GearUpgradeSetDB::OnSerializeServerJson() {
    Json rows = Json::Array();
    for (const auto& row : CastRows<GearUpgradeSetData>(Rows())) {
        rows.Append(Json::Object({{"ID", row->ID()},
                                  {"GearSlotString", row->GearSlotString()},
                                  {"GearRarityID", row->GearRarityID()},
                                  {"_ServerUpgradeCosts", BagsToJson(row->ServerUpgradeCosts())},
                                  {"_ServerDismantleRewards", BagsToJson(row->ServerDismantleRewards())},
                                  {"_ServerFusionDismantleRewards", BagsToJson(row->ServerFusionDismantleRewards())}}));
    }
    return rows.Dump(2);
}

// Refunds and fusions.

std::string GearExchangeData::OnDataValidate() {
    Ref<KeyData> item;
    return KeyCatalog::TryGetFromCatalog(ID(), item) && Cast<ItemData>(item)
               ? std::string()
               : Concat("ID ('", ID(), "') does not reference an existing ItemData");
}

void GearExchangeDB::AddValidationDependencies(TypeList& dependencies) {
    KeyCatalog::AddValidationDependenciesAndSelf(dependencies);
}

Ref<GearRarityData> GearFusionData::GearRarity() const {
    return GearRarityDB::GetOrDefault(m_GearRarity);
}

// Compares rarities by address, so the argument must be the table's own row; a copy with the same
// ID would match nothing. A fusion row whose rarity is unknown never matches.
bool GearFusionDB::TryGetBySlotAndRarity(GearSlot slot, const GearRarityData& rarity, Ref<GearFusionData>& fusion) {
    for (const Ref<GearFusionData>& row : GetValues()) {
        if (row && row->Slot() == slot && row->GearRarity().Get() == &rarity) {
            fusion = row;
            return true;
        }
    }
    fusion = nullptr;
    return false;
}

bool GearFusionDB::TryGetForGearData(const GearData& gear, Ref<GearFusionData>& fusion) {
    const Ref<GearRarityData> rarity = gear.Rarity();
    // Cleared here because a gear without a rarity never reaches the search that would clear it.
    fusion = nullptr;
    return rarity && TryGetBySlotAndRarity(gear.Slot(), *rarity, fusion);
}

// The cost is 0 when no fusion row fits, so the result, not the cost, tells whether a fusion
// exists.
bool GearFusionDB::TryGetFusionCost(const GearData& gear, int& cost) {
    Ref<GearFusionData> fusion;
    cost = TryGetForGearData(gear, fusion) ? fusion->FusionCost() : 0;
    return static_cast<bool>(fusion);
}

bool GearFusionDB::TryGetFusionCost(GearSlot slot, const GearRarityData& rarity, int& cost) {
    Ref<GearFusionData> fusion;
    cost = TryGetBySlotAndRarity(slot, rarity, fusion) ? fusion->FusionCost() : 0;
    return static_cast<bool>(fusion);
}

// Joins the parts without separators: gear Ring with a gear cost of 2 and a kit cost of 1 gives
// GrFsRing21. TryGetCostData looks up the item set by this ID, so the item set's data must use the
// same form.
std::string GearFusionDB::GetCostDataGroupID(const GearData& gear, int gearCost, int kitCost) {
    return Format("GrFs{0}{1}{2}", gear.ID(), gearCost, kitCost);
}

std::string GearFusionDB::GetDispenserDataID(const GearData& gear, int gearCost, int kitCost) {
    return GetCostDataGroupID(gear, gearCost, kitCost);
}

// The group ID with the index added at the end, so index 3 of GrFsRing21 is GrFsRing213.
std::string GearFusionDB::GetCostDataID(const GearData& gear, int gearCost, int kitCost, int index) {
    return Format("GrFs{0}{1}{2}{3}", gear.ID(), gearCost, kitCost, index);
}

bool GearFusionDB::TryGetCostData(const GearData& gear, int gearCost, int kitCost, Ref<IItemSet>& cost) {
    return ItemSetDB::TryGetItemSet(GetCostDataGroupID(gear, gearCost, kitCost), cost);
}

void GearFusionDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<GearRarityDB>());
}
