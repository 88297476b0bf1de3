/*
 * Registers the rows of the promotion tables, validates them, resolves the IDs between them and
 * hands out the promotion assets they name. A chapter row points by ID to an affix set, a pack
 * selection set and a configuration, and each is looked up when asked for, not stored in the row.
 * Validation reports the first problem as text, with an empty string for a sound row. The loader
 * collects the asset names from the configuration table, and its two static functions later find
 * the loaded assets by those names.
 */
#include "combat/enemies/promotion/promotion_data.h"

#include "combat/enemies/promotion/so_unit_promotion.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "core/services/director.h"
#include "data/authoring/validate_attributes.h"
#include "engine/base/containers.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/scene/asset.h"

QUOR_REGISTER(ChapterUnitPromotionData) {
    QUOR_FIELDS(m_AffixSetID, m_PackSelectionSetID, m_PromotionConfigDataID, m_MaxAffixPerPack, m_MinAffixPerPack,
                m_MaxRooms, m_MaxWaves, m_MinRoomsBetweenPromotions, m_MinPackPerWave, m_MaxPackPerWave,
                m_MaxPackPopulation, m_MinPackPopulation);
}
QUOR_REGISTER(ChapterUnitPromotionDataDB) {}
QUOR_REGISTER(PromotionConfigData) {
    // This mark lets a blank name pass; `OnDataValidate` reports the empty name instead.
    QUOR_FIELD(m_PromotionAssetName).Mark(Data::Validate::String::AssetExists<engine::Asset>(Data::Blanks::Allowed));
    QUOR_FIELDS(m_StatsID);
    QUOR_FIELD(m_LocName).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_LocPluralName).Mark(LocUtil::LocKeyAttribute{});
}
QUOR_REGISTER(PromotionConfigDB) {}
QUOR_REGISTER(UnitPackSelectionData) {
    QUOR_FIELDS(m_MinPopulation, m_MaxPopulation, m_UnitType);
}
QUOR_REGISTER(UnitPackSelectionDataDB) {}
QUOR_REGISTER(UnitPackSelectionSetData) {
    QUOR_FIELDS(m_SetID, m_UnitTypeSelectionID);
}
QUOR_REGISTER(UnitPackSelectionSetDataDB) {}
QUOR_REGISTER(Services::PromotionConfigLoader) {
    type.Mark(GameStateDirectorCreate{GameState::BattleOrSandbox});
}

// The chapter's promotion.

Ref<AffixSetDataCollection> ChapterUnitPromotionData::Affixes() const {
    return AffixSetDataDB::GetCollection(m_AffixSetID);
}

// Follows the chapter's set ID to the set's rows, and each row to its pack size. The vector is
// built anew on every call.
std::vector<Ref<UnitPackSelectionData>> ChapterUnitPromotionData::UnitPacks() const {
    std::vector<Ref<UnitPackSelectionData>> packs;
    for (const Ref<UnitPackSelectionSetData>& row :
         UnitPackSelectionSetDataDB::GetCollection(m_PackSelectionSetID)->List())
        packs.push_back(row->Data());
    return packs;
}

Ref<PromotionConfigData> ChapterUnitPromotionData::PromotionConfigData() const {
    return PromotionConfigDB::Get(m_PromotionConfigDataID);
}

namespace {

// Equal bounds pass. "PackPerWave" with 3 and 2 gives "MinPackPerWave 3 can not be larger than
// MaxPackPerWave 2", so `name` is the field name without its Min or Max.
std::string CheckRange(std::string_view name, int min, int max) {
    return min > max ? Format("Min{0} {1} can not be larger than Max{0} {2}", name, min, max) : std::string();
}

/// Empty when every row of the set names a pack size and no unit type has two.
std::string CheckPackSet(const std::string& setID) {
    Ref<UnitPackSelectionSetDataDB::Collection> set;
    // The Try lookups turn a broken ID into a message that names the set or the row.
    if (!UnitPackSelectionSetDataDB::TryGetCollection(setID, set))
        return Concat("PackSelectionSetID ", setID, " is not contained in UnitPackSelectionSetDataDB");
    OrderedSet<std::string> types;
    for (const Ref<UnitPackSelectionSetData>& row : set->List()) {
        Ref<UnitPackSelectionData> pack;
        if (!UnitPackSelectionDataDB::TryGet(row->UnitTypeSelectionID(), pack))
            return Concat("PackSelectionSetID ", setID, " row ", row->ID(), " names no UnitPackSelectionData");
        // The insertion fails when the type is already in the set, so it is the second row of a
        // type that gets reported. Two rows that point to the same pack size are caught here as
        // well.
        if (!types.insert(pack->UnitType()).second)
            return Concat("PackSelectionSetID ", setID, " has two pack rows of unit type ", pack->UnitType());
    }
    return {};
}

} // namespace

// Stops at the first failure, so a row with several mistakes shows them one at a time as they are
// corrected. The lookups in other tables come after the checks on the row's own numbers.
std::string ChapterUnitPromotionData::OnDataValidate() {
    // `MultipleWaveSelector` throws on a maximum below 1.
    if (m_MaxWaves < 1) return Format("MaxWaves {0} must be at least 1", m_MaxWaves);
    // These pairs feed the `Range` getters, which throw when a minimum is above its maximum. All
    // three texts are built before the loop starts, and their order decides which one is returned.
    for (const std::string& error : {CheckRange("PackPerWave", m_MinPackPerWave, m_MaxPackPerWave),
                                     CheckRange("AffixPerPack", m_MinAffixPerPack, m_MaxAffixPerPack),
                                     CheckRange("PackPopulation", m_MinPackPopulation, m_MaxPackPopulation)})
        if (!error.empty()) return error;
    Ref<AffixSetDataCollection> affixes;
    // A set without rows is refused like a missing one, because `WeightedRandomList` throws on an
    // empty list. The count is read only after the lookup has succeeded.
    if (!AffixSetDataDB::TryGetCollection(m_AffixSetID, affixes) || affixes->Count() == 0)
        return Concat("AffixSetID ", m_AffixSetID, " names no affixes");
    for (const Ref<AffixSetData>& row : affixes->List())
        if (!row->Affix()) return Concat("AffixSetID ", m_AffixSetID, " row ", row->ID(), " names no affix");
    if (!PromotionConfigDB::Contains(m_PromotionConfigDataID))
        return Concat("PromotionConfigDataID ", m_PromotionConfigDataID, " is not contained in PromotionConfigDB");
    return CheckPackSet(m_PackSelectionSetID);
}

// Names the tables that the chapter row's check reads directly. The pack sizes that `CheckPackSet`
// also reads are a dependency of `UnitPackSelectionSetDataDB`, declared further down.
void ChapterUnitPromotionDataDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<AffixSetDataDB>());
    dependencies.push_back(&TypeOf<UnitPackSelectionSetDataDB>());
    dependencies.push_back(&TypeOf<PromotionConfigDB>());
}

// The configuration.

bool PromotionConfigData::TryGetStats(Ref<AffixStatData>& stats) const {
    return AffixStatDataDB::TryGet(m_StatsID, stats);
}

std::string PromotionConfigData::LocName() const {
    return LocUtil::Localize(m_LocName);
}

std::string PromotionConfigData::LocPluralName() const {
    return LocUtil::Localize(m_LocPluralName);
}

std::string PromotionConfigData::OnDataValidate() {
    return m_PromotionAssetName.empty() ? "asset name can not be null" : "";
}

void PromotionConfigDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<AffixStatDataDB>());
}

// Pack sizes.

std::string UnitPackSelectionData::OnDataValidate() {
    if (m_UnitType.empty()) return "Unit type can not be null or empty!";
    if (m_MinPopulation < 0) return "min population can not be less than zero!";
    // The minimum is known to be 0 or more here, so a maximum that passes is not negative either.
    // Equal bounds are allowed: 4 and 4 give a range that holds just 4.
    if (m_MaxPopulation < m_MinPopulation) return "max population can be less than min population!";
    return {};
}

Ref<UnitPackSelectionData> UnitPackSelectionSetData::Data() const {
    return UnitPackSelectionDataDB::Get(m_UnitTypeSelectionID);
}

void UnitPackSelectionSetDataDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<UnitPackSelectionDataDB>());
}

// The loader.

std::vector<std::string> Services::PromotionConfigLoader::GetAssetNames() {
    std::vector<std::string> names;
    // Without the table there are no rows to read, and the loader gets an empty list.
    if (!PromotionConfigDB::Exists()) return names;
    // Names are added row by row without removing duplicates, so two rows that share an asset list
    // it twice.
    for (const Ref<PromotionConfigData>& row : PromotionConfigDB::GetValues())
        names.push_back(row->PromotionAssetName());
    return names;
}

// Looks the asset up in the current loader and does not start a load. A missing loader and a
// missing asset both end in none, with different messages, so the caller has to check the result.
Ref<SOUnitPromotion> Services::PromotionConfigLoader::LoadPromotionConfig(const PromotionConfigData& row) {
    const Ref<PromotionConfigLoader> loader = Director::Get<PromotionConfigLoader>();
    if (!loader) {
        Core::DebugUtil::DevException("can not find the related asset loader");
        return nullptr;
    }
    Ref<SOUnitPromotion> asset;
    if (loader->TryGet(row.PromotionAssetName(), asset)) return asset;
    Core::DebugUtil::DevException("can not find the related asset: " + row.PromotionAssetName());
    return nullptr;
}

// The loader is fetched once for all rows, and without it the result is empty. Skipped rows leave
// no gap, so positions in the result need not match `rows`: if the second of three assets is
// missing, index 1 holds the third row's asset.
std::vector<Ref<SOUnitPromotion>> Services::PromotionConfigLoader::LoadPromotionConfigs(
    const std::vector<Ref<PromotionConfigData>>& rows) {
    std::vector<Ref<SOUnitPromotion>> assets;
    const Ref<PromotionConfigLoader> loader = Director::Get<PromotionConfigLoader>();
    if (!loader) {
        Core::DebugUtil::DevException("can not find the related asset loader");
        return assets;
    }
    for (const Ref<PromotionConfigData>& row : rows) {
        Ref<SOUnitPromotion> asset;
        if (loader->TryGet(row->PromotionAssetName(), asset))
            assets.push_back(asset);
        else
            Core::DebugUtil::DevException("can not find the related asset: " + row->PromotionAssetName());
    }
    return assets;
}
