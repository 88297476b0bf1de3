/*
 * Registers the outfit tables for import, resolves the IDs in their rows to rows of other tables,
 * and checks that those references hold together. An outfit row leads to its stats, look, ability,
 * costs and ranks, and a rank row leads on to perks, a cost and stat overrides. The accessors look
 * these up at each call, except that an outfit sorts its ranks once and keeps them. Post-import
 * steps derive the fields that readers rely on, so they must run before the rows are used.
 */
#include "meta/outfits/outfit_data.h"

#include <algorithm>

#include "combat/abilities/ability_data.h"
#include "combat/stats/toon_stat_data.h"
#include "combat/units/unit_data.h"
#include "content/sprites/sprite_util.h"
#include "core/localization/loc_util.h"
#include "data/authoring/validate_attributes.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "fx/filters/so_graphic_filter.h"
#include "items/exchange/exchange_item_data.h"
#include "items/sets/item_set.h"
#include "meta/outfits/outfit_perk_data.h"
#include "meta/outfits/outfit_upgrade_data.h"

namespace Validate = Data::Validate::String;

/// The designers' workbook of every outfit sheet.
constexpr const char* OutfitWorkbook = "KeyData_Outfit.xlsx";
using Data::Blanks;

// The class adds no fields to its base, so there are none to register here.
QUOR_REGISTER(OutfitStatData) {}
QUOR_REGISTER(OutfitStatDB) {
    type.Mark(DatabaseSourceAttribute{OutfitWorkbook});
}

QUOR_REGISTER(OutfitVisData) {
    QUOR_FIELD(m_DescriptionLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_PreviewImage).Mark(Validate::QuorSpriteExistsAttribute(Blanks::Allowed));
    // The one image a row must name; the preview and secondary images and both filters may be
    // blank.
    QUOR_FIELD(m_PrimaryImage).Mark(Validate::QuorSpriteExistsAttribute(Blanks::Refused));
    QUOR_FIELD(m_SecondaryImage).Mark(Validate::QuorSpriteExistsAttribute(Blanks::Allowed));
    QUOR_FIELD(m_PrimaryGraphicFilter)
        .Mark(Validate::AssetExistsAttribute(TypeOf<SOGraphicFilter>(), {"GraphicFilters"}, Blanks::Allowed));
    QUOR_FIELD(m_SecondaryGraphicFilter)
        .Mark(Validate::AssetExistsAttribute(TypeOf<SOGraphicFilter>(), {"GraphicFilters"}, Blanks::Allowed));
    QUOR_FIELD(m_WhereToFindLoc).Mark(LocUtil::LocKeyAttribute{});
}

QUOR_REGISTER(OutfitVisDB) {
    type.Mark(DatabaseSourceAttribute{OutfitWorkbook});
}

QUOR_REGISTER(OutfitRankStatData) {
    // m_StatsCount is derived by OnDataPostImport from the values, while the numbered methods
    // below fill the two vectors a slot at a time.
    QUOR_FIELDS(m_StatValues, m_Modifiers, m_StatsCount);
// The pairs must match the slots declared in the header and stay within MaxStatsCount: an eleventh
// would write index 10 of a ten-element vector.
#define QUOR_RANK_STAT_METHODS(N)    \
    QUOR_METHOD(ImportStatValue##N); \
    QUOR_METHOD(ImportModifier##N);
    QUOR_RANK_STAT_METHODS(1)
    QUOR_RANK_STAT_METHODS(2)
    QUOR_RANK_STAT_METHODS(3)
    QUOR_RANK_STAT_METHODS(4)
    QUOR_RANK_STAT_METHODS(5)
    QUOR_RANK_STAT_METHODS(6)
    QUOR_RANK_STAT_METHODS(7)
    QUOR_RANK_STAT_METHODS(8)
    QUOR_RANK_STAT_METHODS(9)
    QUOR_RANK_STAT_METHODS(10)
#undef QUOR_RANK_STAT_METHODS
}

QUOR_REGISTER(OutfitRankStatDB) {
    type.Mark(DatabaseSourceAttribute{OutfitWorkbook});
}

QUOR_REGISTER(OutfitRankSetData) {
    QUOR_FIELDS(m_GroupID, m_Level, m_RequiredOutfitLevel);
    // A rank may leave out perks, a cost or overrides, so these three keys accept blanks, and
    // callers must cope with an empty list or a null result.
    QUOR_FIELD(m_OutfitPerkSetGroupID).Mark(Validate::ForeignKey<OutfitPerkSetDB>(Blanks::Allowed));
    QUOR_FIELD(m_CostItemSetGroupID).Mark(Validate::ForeignKey<ItemSetDB>(Blanks::Allowed));
    QUOR_FIELD(m_OutfitRankStatDataID).Mark(Validate::ForeignKey<OutfitRankStatDB>(Blanks::Allowed));
}

QUOR_REGISTER(OutfitRankSetDB) {
    type.Mark(DatabaseSourceAttribute{OutfitWorkbook});
}

QUOR_REGISTER(OutfitUpgradeCostSetData) {
    // The cost ID carries no foreign-key mark; the table's OnDataValidate checks it instead.
    QUOR_FIELDS(m_GroupID, m_CostItemSetGroupID);
}

QUOR_REGISTER(OutfitUpgradeCostSetDB) {
    type.Mark(DatabaseSourceAttribute{OutfitWorkbook});
}

QUOR_REGISTER(BaseOutfitData) {
    type.Abstract();
}

QUOR_REGISTER(OutfitData) {
    QUOR_FIELD(m_ToonID).Mark(Validate::ForeignKey<ToonDB>());
    QUOR_FIELD(m_OutfitStatDataID).Mark(Validate::ForeignKey<OutfitStatDB>());
    // This set, the upgrade cost group and the exchange item carry no foreign-key marks;
    // OnDataValidate of the row checks all three. m_FirstUpgradeID is derived after import.
    QUOR_FIELDS(m_UnlockCostSet);
    QUOR_FIELD(m_OutfitRankDataGroupID).Mark(Validate::ForeignKey<OutfitRankSetDB>());
    QUOR_FIELDS(m_FirstUpgradeID, m_UpgradeCostGroupID);
    QUOR_FIELD(m_OutfitVisDataID).Mark(Validate::ForeignKey<OutfitVisDB>());
    QUOR_FIELD(m_AbilityDataID).Mark(Validate::ForeignKey<AbilityDB>(Blanks::Allowed));
    QUOR_FIELDS(m_ExchangeItemId);
}

QUOR_REGISTER(OutfitDB) {
    // The outfit menu lists every outfit.
    type.Mark(EveryRowReachedAttribute{});
    type.Mark(DatabaseSourceAttribute{OutfitWorkbook});
}

// Visuals.

std::string OutfitVisData::LocalizedDescription() const {
    return LocUtil::Localize(m_DescriptionLoc);
}

std::string OutfitVisData::LocalizedWhereToFind() const {
    return LocUtil::Localize(m_WhereToFindLoc);
}

Ref<engine::Sprite> OutfitVisData::PrimaryImage() const {
    // A blank name gives null without a sprite lookup.
    return m_PrimaryImage.empty() ? nullptr : SpriteUtil::GetSprite(m_PrimaryImage);
}

Ref<engine::Sprite> OutfitVisData::PreviewImage() const {
    return m_PreviewImage.empty() ? nullptr : SpriteUtil::GetSprite(m_PreviewImage);
}

// Rank stats.

void OutfitRankStatData::ImportStatValue(const std::string& text, int index) {
    // The first value to arrive makes room for all ten slots, so they can be imported in any
    // order. ImportStatValue3, for example, writes index 2 and leaves the others as they were.
    if (m_StatValues.size() < MaxStatsCount) m_StatValues.resize(MaxStatsCount);
    m_StatValues[index] = text;
}

void OutfitRankStatData::ImportModifier(AppliedStatMod::ModType modifier, int index) {
    // Slots that receive no modifier stay at None. This vector grows apart from the values, so it
    // can still be empty when they are filled.
    if (m_Modifiers.size() < MaxStatsCount) m_Modifiers.resize(MaxStatsCount, AppliedStatMod::ModType::None);
    m_Modifiers[index] = modifier;
}

// The count runs to the last filled slot and includes gaps before it, because a slot's position
// decides which stat it changes. With only slots 0 and 2 filled it is 3, not 2; with none filled
// it is 0.
void OutfitRankStatData::OnDataPostImport() {
    m_StatsCount = 0;
    for (int slot = 0; slot < static_cast<int>(m_StatValues.size()); ++slot) {
        if (!m_StatValues[slot].empty()) m_StatsCount = slot + 1;
    }
}

std::vector<OutfitRankStatData::Value> OutfitRankStatData::Values() const {
    std::vector<Value> values;
    for (int slot = 0; slot < m_StatsCount; ++slot) {
        // The conditional produces a temporary string in both cases, and binding it to the const
        // reference keeps it alive to the end of the loop body.
        const std::string& text = slot < static_cast<int>(m_StatValues.size()) ? m_StatValues[slot] : std::string();
        const auto modifier =
            slot < static_cast<int>(m_Modifiers.size()) ? m_Modifiers[slot] : AppliedStatMod::ModType::None;
        // A gap becomes a zero entry and is not skipped, so later values keep their index: "5",
        // "", "7" gives three pairs with ZERO in the middle.
        values.emplace_back(text.empty() ? TunableValue::ZERO : TunableValue::CreateFromRawString(text), modifier);
    }
    return values;
}

// Ranks.

std::vector<Ref<OutfitPerkSetData>> OutfitRankSetData::Perks() const {
    Ref<OutfitPerkSetDB::Collection> perks;
    // A group ID that finds no collection gives an empty list, so a rank without perks needs no
    // special handling by the caller.
    if (!OutfitPerkSetDB::TryGetCollection(m_OutfitPerkSetGroupID, perks)) return {};
    return perks->List();
}

Ref<OutfitRankStatData> OutfitRankSetData::StatDataOverride() const {
    Ref<OutfitRankStatData> stats;
    // A blank ID means the rank has no overrides, and the result stays null.
    if (!m_OutfitRankStatDataID.empty()) OutfitRankStatDB::TryGet(m_OutfitRankStatDataID, stats);
    return stats;
}

Ref<ItemSetCollection> OutfitRankSetData::Cost() const {
    Ref<ItemSetCollection> cost;
    // The lookup's result is not checked here, so callers must test the returned reference for
    // null.
    ItemSetDB::TryGetCollection(m_CostItemSetGroupID, cost);
    return cost;
}

// These are the tables that a rank row's three foreign keys point into.
void OutfitRankSetDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<ItemSetDB>());
    dependencies.push_back(&TypeOf<OutfitPerkSetDB>());
    dependencies.push_back(&TypeOf<OutfitRankStatDB>());
}

std::string OutfitRankSetDB::OnDataValidate() {
    for (const Ref<Collection>& group : GetCollections()) {
        const std::vector<Ref<OutfitRankSetData>>& ranks = group->List();
        // Looking for as many levels as there are rows rules out gaps and duplicates together:
        // levels 1, 2, 2 fail because 3 is absent. Row order does not matter. OutfitData::GetRank
        // depends on this, since it uses rank - 1 as an index into the sorted rows.
        for (int level = 1; level <= static_cast<int>(ranks.size()); ++level) {
            const auto has = [level](const Ref<OutfitRankSetData>& rank) { return rank->Level() == level; };
            if (std::ranges::none_of(ranks, has)) return Concat("invalid levels for group: ", group->CollectionID());
        }
    }
    return {};
}

// Upgrade costs.

std::vector<Ref<ItemSetData>> OutfitUpgradeCostSetData::Costs() const {
    Ref<ItemSetCollection> cost;
    if (!ItemSetDB::TryGetCollection(m_CostItemSetGroupID, cost)) return {};
    return cost->List();
}

void OutfitUpgradeCostSetDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<ItemSetDB>());
}

std::string OutfitUpgradeCostSetDB::OnDataValidate() {
    for (const Ref<OutfitUpgradeCostSetData>& row : GetValues()) {
        // The first row whose cost collection is absent ends the check, so one run reports a
        // single row.
        if (!ItemSetDB::ContainsCollection(row->CostItemSetGroupID()))
            return Concat(row->ID(), " is referencing to not found collection: ", row->CostItemSetGroupID());
    }
    return {};
}

// Outfits.

Ref<OutfitData> OutfitData::Default() {
    // OutfitDB::OnDataValidate requires a row with this ID, which is what this lookup relies on.
    return OutfitDB::Get(DefaultID);
}

Ref<OutfitStatData> OutfitData::ProgressionStatData() const {
    Ref<OutfitStatData> stats;
    OutfitStatDB::TryGet(m_OutfitStatDataID, stats);
    return stats;
}

Ref<ToonData> OutfitData::Toon() const {
    return ToonDB::Get(m_ToonID);
}

Ref<IItemSet> OutfitData::UnlockCost() const {
    Ref<IItemSet> cost;
    ItemSetDB::TryGetItemSet(m_UnlockCostSet, cost);
    return cost;
}

Ref<OutfitUpgradeData> OutfitData::FirstUpgrade() const {
    Ref<OutfitUpgradeData> upgrade;
    // The ID is filled by OnDataPostImport; before that, or for an outfit without upgrades, it is
    // blank and the result is null.
    if (!m_FirstUpgradeID.empty()) OutfitUpgradeDB::TryGet(m_FirstUpgradeID, upgrade);
    return upgrade;
}

std::vector<Ref<OutfitUpgradeCostSetData>> OutfitData::UpgradeCosts() const {
    Ref<OutfitUpgradeCostSetDB::Collection> costs;
    if (!OutfitUpgradeCostSetDB::TryGetCollection(m_UpgradeCostGroupID, costs)) return {};
    return costs->List();
}

bool OutfitData::TryGetLocalizedAbilityDescription(std::string& text) const {
    // Clearing first keeps a caller's earlier text from surviving when the method returns false.
    text.clear();
    // The leading :: is needed because inside this class the plain name AbilityData means the
    // method, not the type. ExchangeItemData below has the same clash.
    const Ref<::AbilityData> ability = AbilityData();
    if (!ability) return false;
    // The outfit's own stat row is passed along, so the description is made for this outfit and
    // not for the ability alone.
    text = ability->LocalizedDescription(ProgressionStatData());
    return true;
}

Ref<OutfitVisData> OutfitData::VisData() const {
    return OutfitVisDB::Get(m_OutfitVisDataID);
}

Ref<AbilityData> OutfitData::AbilityData() const {
    Ref<::AbilityData> ability;
    if (!m_AbilityDataID.empty()) AbilityDB::TryGet(m_AbilityDataID, ability);
    return ability;
}

Ref<OutfitRankSetData> OutfitData::GetRank(int rank) const {
    // Ranks count from 1 and the vector from 0: rank 1 reads index 0 and rank MaxRank reads the
    // last. Rank 0 would ask for index -1, which is out of range.
    return engine::At(Ranks(), rank - 1);
}

Ref<ExchangeItemData> OutfitData::ExchangeItemData() const {
    Ref<::ExchangeItemData> exchange;
    ExchangeItemDB::TryGet(m_ExchangeItemId, exchange);
    return exchange;
}

// The first call fills and sorts the mutable cache, even though the method is const; later calls
// return the same vector. The rank table must therefore be loaded before the first call, as rows
// added afterwards would not appear. The reference points into this row and must not outlive it.
const std::vector<Ref<OutfitRankSetData>>& OutfitData::Ranks() const {
    if (!m_RanksOrdered) {
        Ref<OutfitRankSetDB::Collection> ranks;
        if (OutfitRankSetDB::TryGetCollection(m_OutfitRankDataGroupID, ranks)) m_OrderedRanks = ranks->List();
        std::ranges::stable_sort(m_OrderedRanks, {}, &OutfitRankSetData::Level);
        // Set even when no collection was found, so the outfit keeps an empty list, MaxRank gives
        // 0 and the lookup is not repeated.
        m_RanksOrdered = true;
    }
    return m_OrderedRanks;
}

void OutfitData::OnDataPostImport() {
    // 2 is the level that the first upgrade reaches, just as the first row of the cost collection
    // prices level 2.
    m_FirstUpgradeID = OutfitUpgradeDB::GetUpgradeDataID(*this, 2);
}

// Covers the three IDs registered without foreign-key marks, then hands over to the base class.
// The first failure returns, so later problems in the same row show up only once it is resolved.
std::string OutfitData::OnDataValidate() {
    // A blank unlock cost is refused outright, whatever the item-set table would answer for it.
    if (m_UnlockCostSet.empty() || !ItemSetDB::ContainsItemSet(m_UnlockCostSet))
        return Concat("UnlockCost ItemSet not found: '", m_UnlockCostSet, "'");
    if (!OutfitUpgradeCostSetDB::ContainsCollection(m_UpgradeCostGroupID))
        return Concat("OutfitUpgradeCostSet not fount ", m_UpgradeCostGroupID);
    if (!ExchangeItemDB::Contains(m_ExchangeItemId))
        return Concat("ExchangeItemId not found: '", m_ExchangeItemId, "'");
    return BaseOutfitData::OnDataValidate();
}

void OutfitDB::AddValidationDependencies(TypeList& dependencies) {
    // Besides the tables an outfit names directly, the list holds OutfitRankStatDB, which
    // OnDataValidate reaches through each rank's overrides.
    for (const engine::Type* table :
         {&TypeOf<ToonDB>(), &TypeOf<ItemSetDB>(), &TypeOf<OutfitUpgradeCostSetDB>(), &TypeOf<OutfitStatDB>(),
          &TypeOf<OutfitVisDB>(), &TypeOf<AbilityDB>(), &TypeOf<OutfitRankSetDB>(), &TypeOf<OutfitRankStatDB>(),
          &TypeOf<ExchangeItemDB>()})
        dependencies.push_back(table);
}

std::string OutfitDB::OnDataValidate() {
    for (const std::string_view id : OutfitData::ValidateIDs) {
        if (!Contains(id)) return Concat("Must contain default ID: ", id);
    }
    for (const Ref<OutfitData>& outfit : GetValues()) {
        const Ref<OutfitStatData> stats = outfit->ProgressionStatData();
        // An outfit whose stat row is not found counts as having 0 stats, so a rank that overrides
        // even one value fails the check.
        const int baseStats = stats ? static_cast<int>(stats->Stats().size()) : 0;
        for (const Ref<OutfitRankSetData>& rank : outfit->Ranks()) {
            const Ref<OutfitRankStatData> overrides = rank->StatDataOverride();
            const int values = overrides ? static_cast<int>(overrides->Values().size()) : 0;
            // Override slot i changes stat i, so each slot up to the last filled one needs a base
            // stat. With 4 base stats, a single value in the fifth slot makes 5 values, since gaps
            // count, and is refused as [4 < 5]. Fewer overrides than stats are accepted.
            if (baseStats < values)
                return Format("outfit: {0} has less base stats than defined to override, [{1} < {2}]", outfit->ID(),
                              baseStats, values);
        }
    }
    return {};
}
