/*
 * Generates the item sets, dispensers, level items and rank keys behind outfit unlocks, upgrades
 * and rank-ups. The sources walk OutfitDB and refer to each other's rows by ID alone: a dispenser
 * names a cost group and an item that another source creates, so both sides must build those IDs
 * with the same helper. Upgrade and rank-up rows start at 2, because the unlock itself gives the
 * outfit and one rank key. At lookup time the level items follow the stored IDs to the next level
 * and to their dispenser.
 */
#include "meta/outfits/outfit_upgrade_data.h"

#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "items/keys/item_source_data.h"
#include "meta/outfits/outfit_data.h"

QUOR_REGISTER(OutfitUpgradeData) {
    QUOR_FIELDS(m_OutfitID, m_Level, m_NextUpgradeID, m_UpgradeDispenserID);
}

QUOR_REGISTER(OutfitUpgradeDB) {}

QUOR_REGISTER(OutfitRankKeyData) {
    QUOR_FIELDS(m_OutfitID);
}

QUOR_REGISTER(OutfitRankKeyDB) {}
QUOR_REGISTER(OutfitUnlockRewardDataSource) {}
QUOR_REGISTER(OutfitUnlockDispenserDataSource) {}
QUOR_REGISTER(OutfitUpgradeCostDataSource) {}
QUOR_REGISTER(OutfitUpgradeDispenserDataSource) {}
QUOR_REGISTER(OutfitUpgradeDataSource) {}
QUOR_REGISTER(OutfitRankKeyDataSource) {}
QUOR_REGISTER(OutfitRankUpDispenserDataSource) {}

namespace {

/// The number of levels above 1: one per upgrade cost row.
int UpgradeCount(const OutfitData& outfit) {
    return static_cast<int>(outfit.UpgradeCosts().size());
}

} // namespace

// Level items.

Ref<OutfitUpgradeData> OutfitUpgradeData::Create(std::string id, const BaseOutfitData& outfit,
                                                 const Ref<OutfitUpgradeData>& nextUpgrade, int level) {
    auto upgrade = KeyData::Create<OutfitUpgradeData>(std::move(id));
    upgrade->m_OutfitID = outfit.ID();
    upgrade->m_Level = level;
    // A blank ID marks the last level, and NextUpgrade() then returns none without a lookup.
    upgrade->m_NextUpgradeID = nextUpgrade ? nextUpgrade->ID() : std::string();
    // The ID is only computed here, not looked up, so the dispenser row need not exist yet when
    // the level item is generated.
    upgrade->m_UpgradeDispenserID = OutfitUpgradeDispenserDataSource::GenerateID(outfit, level);
    return upgrade;
}

Ref<OutfitData> OutfitUpgradeData::OutfitData() const {
    return OutfitDB::Get(m_OutfitID);
}

Ref<IOutfitUpgradeData> OutfitUpgradeData::NextUpgrade() const {
    Ref<OutfitUpgradeData> next;
    if (!m_NextUpgradeID.empty()) OutfitUpgradeDB::TryGet(m_NextUpgradeID, next);
    return next;
}

Ref<ItemDispenserData> OutfitUpgradeData::UpgradeDispenser() const {
    return ItemDispenserDB::Get(m_UpgradeDispenserID);
}

// The dispenser is the one stored for this item's own level. On a level 3 item the result is
// therefore the cost group generated for level 3, the price of reaching it from level 2; the price
// of level 4 sits on the item that NextUpgrade() returns.
Ref<IItemSet> OutfitUpgradeData::GetNextUpgradeCost() const {
    const Ref<ItemDispenserData> dispenser = UpgradeDispenser();
    Ref<IItemSet> cost;
    if (dispenser) dispenser->TryGetCostItemSet(cost);
    return cost;
}

Ref<KeyData> OutfitUpgradeData::UpgradableItemData() const {
    return OutfitData();
}

std::string OutfitUpgradeDB::GetUpgradeDataID(const IDataDictItem& outfit, int level) {
    // Level items, their dispensers and the hand-back cost rows all get the ID from here, so a
    // change of format reaches them together.
    return Format(KeyFormat, outfit.ID(), level);
}

// Rank keys.

std::string OutfitRankKeyData::GenerateID(std::string_view outfitID) {
    // The ID holds no rank number: an outfit has one key ID, and the unlock reward and every
    // rank-up dispenser name that same key.
    return Concat(outfitID, Suffix);
}

Ref<OutfitRankKeyData> OutfitRankKeyData::Create(std::string id, const BaseOutfitData& outfit) {
    auto key = KeyData::Create<OutfitRankKeyData>(std::move(id));
    key->m_OutfitID = outfit.ID();
    return key;
}

Ref<OutfitData> OutfitRankKeyData::OutfitData() const {
    return OutfitDB::Get(m_OutfitID);
}

// Generators.

void OutfitUnlockRewardDataSource::AddDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<OutfitDB>());
}

OutfitUnlockRewardDataSource::DataStruct OutfitUnlockRewardDataSource::OnGenerateData(std::string&) {
    DataStruct sets;
    for (const Ref<OutfitData>& outfit : OutfitDB::GetValues()) {
        const std::string group = ItemSetDB::GetOutfitUnlockRewardGroupID(*outfit);
        // The unlock reward has two rows, the outfit at index 0 and one rank key at index 1. With
        // one more key from each rank-up, an outfit taken to rank 3 has been given 1 + 2 = 3 keys.
        sets.push_back(New<ItemSetCollection>(
            group, std::vector<Ref<ItemSetData>>{
                       ItemSetData::Create(ItemSetDB::GetOutfitUnlockRewardDataID(*outfit, 0), outfit->ID(), 1, group),
                       ItemSetData::Create(ItemSetDB::GetOutfitUnlockRewardDataID(*outfit, 1),
                                           OutfitRankKeyData::GenerateID(outfit->ID()), 1, group)}));
    }
    return sets;
}

void OutfitUnlockDispenserDataSource::AddDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<OutfitDB>());
    dependencies.push_back(&TypeOf<ItemSourceDB>());
}

OutfitUnlockDispenserDataSource::DataStruct OutfitUnlockDispenserDataSource::OnGenerateData(std::string& error) {
    DataStruct dispensers;
    Ref<ItemSourceData> source;
    // An empty outfit table ends the work before the source is looked up, so a missing source is
    // no error then. Otherwise a failed lookup yields no dispensers, and `error` is passed along
    // for the reason.
    if (OutfitDB::GetValues().empty() ||
        !ItemSourceDB::TryGetForGeneration(ItemSourceData::OutfitUnlockName, source, error))
        return dispensers;
    for (const Ref<OutfitData>& outfit : OutfitDB::GetValues()) {
        // The reward group ID must match the one that OutfitUnlockRewardDataSource builds. The
        // flag before the source is true only when the outfit names an unlock cost set.
        dispensers.push_back(ItemDispenserDataSet::Create(
            ItemDispenserDB::GetOutfitUnlockDispenserID(*outfit), ItemSetDB::GetOutfitUnlockRewardGroupID(*outfit),
            outfit->UnlockCostSetID(), {}, 1, !outfit->UnlockCostSetID().empty(), source));
    }
    return dispensers;
}

std::string OutfitUpgradeCostDataSource::GenerateGroupID(const IDataDictItem& outfit, int level) {
    return Format(GroupIDFormat, outfit.ID(), level);
}

std::string OutfitUpgradeCostDataSource::GenerateID(const IDataDictItem& outfit, int level, int index) {
    return Format(IDFormat, outfit.ID(), level, index);
}

void OutfitUpgradeCostDataSource::AddDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<OutfitDB>());
    dependencies.push_back(&TypeOf<ItemSetDB>());
    dependencies.push_back(&TypeOf<OutfitUpgradeCostSetDB>());
}

OutfitUpgradeCostDataSource::DataStruct OutfitUpgradeCostDataSource::OnGenerateData(std::string&) {
    DataStruct sets;
    for (const Ref<OutfitData>& outfit : OutfitDB::GetValues()) {
        // The first cost row pays for level 2, so three rows give the groups of levels 2, 3 and 4.
        int level = 2;
        for (const Ref<OutfitUpgradeCostSetData>& cost : outfit->UpgradeCosts()) {
            const std::string group = GenerateGroupID(*outfit, level);
            std::vector<Ref<ItemSetData>> rows;
            // Each upgrade from level 3 on hands back the level item before it.
            if (level >= 3) {
                rows.push_back(ItemSetData::Create(GenerateID(*outfit, level, 0),
                                                   OutfitUpgradeDB::GetUpgradeDataID(*outfit, level - 1), 1, group));
            }
            for (const Ref<ItemSetData>& item : cost->Costs()) {
                // Numbering goes on from the rows already there: at level 2 the costs start at
                // index 0, at level 3 and above they start at 1, after the level item. This keeps
                // the row IDs within a group distinct.
                const int index = static_cast<int>(rows.size());
                rows.push_back(
                    ItemSetData::Create(GenerateID(*outfit, level, index), item->ItemID(), item->Quantity(), group));
            }
            sets.push_back(New<ItemSetCollection>(group, std::move(rows)));
            ++level;
        }
    }
    return sets;
}

std::string OutfitUpgradeDispenserDataSource::GenerateID(const IDataDictItem& outfit, int level) {
    return Format(IDFormat, outfit.ID(), level);
}

void OutfitUpgradeDispenserDataSource::AddDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<OutfitDB>());
    dependencies.push_back(&TypeOf<ItemSourceDB>());
    // UpgradeCount() goes by the outfit's cost rows, so their table is a dependency as well.
    dependencies.push_back(&TypeOf<OutfitUpgradeCostSetDB>());
}

OutfitUpgradeDispenserDataSource::DataStruct OutfitUpgradeDispenserDataSource::OnGenerateData(std::string& error) {
    DataStruct dispensers;
    Ref<ItemSourceData> source;
    if (OutfitDB::GetValues().empty() ||
        !ItemSourceDB::TryGetForGeneration(ItemSourceData::OutfitUpgradeName, source, error))
        return dispensers;
    for (const Ref<OutfitData>& outfit : OutfitDB::GetValues()) {
        // These bounds must agree with the cost generator, which makes one group per cost row from
        // level 2 on. Three rows give levels 2 to 4; an outfit without rows gets no dispenser.
        for (int level = 2; level <= UpgradeCount(*outfit) + 1; ++level) {
            // Takes the cost group of a level and gives one item of that same level. The cost flag
            // is fixed at true here, unlike for unlocks and rank-ups, where it depends on a cost
            // ID being set.
            dispensers.push_back(ItemDispenserDataItem::Create(
                GenerateID(*outfit, level), OutfitUpgradeCostDataSource::GenerateGroupID(*outfit, level), {},
                OutfitUpgradeDB::GetUpgradeDataID(*outfit, level), 1, true, source));
        }
    }
    return dispensers;
}

void OutfitUpgradeDataSource::AddDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<OutfitDB>());
    dependencies.push_back(&TypeOf<OutfitUpgradeCostSetDB>());
}

OutfitUpgradeDataSource::DataStruct OutfitUpgradeDataSource::OnGenerateData(std::string&) {
    DataStruct upgrades;
    for (const Ref<OutfitData>& outfit : OutfitDB::GetValues()) {
        // Built from the last level down, so that each row can name the next.
        DataStruct levels;
        // Declared inside the outfit loop, so that the last level of each outfit starts with no
        // next item instead of pointing into the outfit before it.
        Ref<OutfitUpgradeData> next;
        for (int level = UpgradeCount(*outfit) + 1; level >= 2; --level) {
            next = OutfitUpgradeData::Create(OutfitUpgradeDB::GetUpgradeDataID(*outfit, level), *outfit, next, level);
            // Inserting at the front turns the downward walk back into rising order: with three
            // cost rows, levels 4, 3 and 2 are created and stored as 2, 3, 4.
            levels.insert(levels.begin(), next);
        }
        upgrades.insert(upgrades.end(), levels.begin(), levels.end());
    }
    return upgrades;
}

void OutfitRankKeyDataSource::AddDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<OutfitDB>());
}

OutfitRankKeyDataSource::DataStruct OutfitRankKeyDataSource::OnGenerateData(std::string&) {
    DataStruct keys;
    // One key row per outfit, whatever its number of ranks, since ranks differ in how many keys
    // were given and not in which key.
    for (const Ref<OutfitData>& outfit : OutfitDB::GetValues())
        keys.push_back(OutfitRankKeyData::Create(OutfitRankKeyData::GenerateID(outfit->ID()), *outfit));
    return keys;
}

std::string OutfitRankUpDispenserDataSource::GenerateID(const IDataDictItem& outfit, int rank) {
    return Format(IDFormat, outfit.ID(), rank);
}

void OutfitRankUpDispenserDataSource::AddDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<OutfitDB>());
    dependencies.push_back(&TypeOf<ItemSourceDB>());
    dependencies.push_back(&TypeOf<OutfitRankSetDB>());
}

OutfitRankUpDispenserDataSource::DataStruct OutfitRankUpDispenserDataSource::OnGenerateData(std::string& error) {
    DataStruct dispensers;
    Ref<ItemSourceData> source;
    if (OutfitDB::GetValues().empty() ||
        !ItemSourceDB::TryGetForGeneration(ItemSourceData::OutfitRankUpName, source, error))
        return dispensers;
    for (const Ref<OutfitData>& outfit : OutfitDB::GetValues()) {
        // Rank 1 needs no dispenser because its key comes with the unlock. A MaxRank() of 3 gives
        // dispensers for ranks 2 and 3, and one of 1 or less gives none.
        for (int rank = 2; rank <= outfit->MaxRank(); ++rank) {
            const std::string& cost = outfit->GetRank(rank)->CostItemSetGroupID();
            // The rank appears in the dispenser's ID and its cost, while the item given is the
            // same single key each time. A blank cost group turns the cost flag off.
            dispensers.push_back(ItemDispenserDataItem::Create(GenerateID(*outfit, rank), cost, {},
                                                               OutfitRankKeyData::GenerateID(outfit->ID()), 1,
                                                               !cost.empty(), source));
        }
    }
    return dispensers;
}
