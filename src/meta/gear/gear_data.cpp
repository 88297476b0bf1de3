/*
 * Registers the gear, slot, rarity, stat and kit tables, checks their rows and answers questions
 * that cross from one table to another. Rows refer to each other by ID and resolve those IDs on
 * each call, so callers must expect null. GearDB keeps indexes by slot kind and by family, which
 * OnInitialize rebuilds from the row list. The order of the rarity rows is their rank, and
 * comparison, neighbours and the next fusion step all follow from it. Partner slots are not
 * authored but worked out in GearSlotDB::OnPostProcess.
 */
#include "meta/gear/gear_data.h"

#include "combat/abilities/player_ultimate_behaviour.h"
#include "content/sprites/sprite_util.h"
#include "core/localization/loc_util.h"
#include "data/authoring/validate_attributes.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "engine/scene/asset.h"
#include "engine/scene/scene_object.h"
#include "fx/filters/graphic_filter.h"
#include "meta/gear/gear_upgrade_data.h"
#include "run/battle_context.h"

namespace {

Ref<SOGraphicFilter> FilterNamed(const std::string& name) {
    Ref<SOGraphicFilter> filter;
    // An empty name is a normal case and gives null without a look-up.
    if (!name.empty()) GraphicFilter::Instance()->TryGetFilter(name, filter);
    return filter;
}

} // namespace

QUOR_ENUM(GearSlot, None, Weapon, Backpack, Ring, Relic, Bracelet, Amulet);

void GearData::AddReferencedIDs(std::vector<std::string>& ids) const {
    Ref<GearFusionData> fusion;
    // Gear without a fusion row refers to nothing through fusion, so its next rarity is not added
    // either.
    if (!GearFusionDB::TryGetForGearData(*this, fusion)) return;
    ids.push_back(fusion->ID());
    if (const Ref<GearData> next = GetNextFusionData()) ids.push_back(next->ID());
}

QUOR_REGISTER(GearData) {
    QUOR_FIELDS(m_GearCollectionHeaderImage, m_GroupID, m_Slot);
    QUOR_FIELD(m_Rarity).Mark(Data::Validate::String::ForeignKey<GearRarityDB>());
    QUOR_FIELD(m_ContentAsset).Mark(Data::Validate::String::AssetExists<engine::Asset>(Data::Blanks::Allowed));
    QUOR_FIELD(m_ModelViewerAsset)
        .Mark(Data::Validate::String::AssetExists<engine::SceneObject>(Data::Blanks::Allowed));
    QUOR_FIELDS(m_ModelViewerWorkshopAsset, m_UseKits, m_FilterID01, m_FilterID02, m_FilterID03);
}

QUOR_REGISTER(GearDB) {}

QUOR_REGISTER(GearSlotData) {
    QUOR_FIELDS(m_Slot);
    QUOR_FIELD(m_EmptySlotIcon).Mark(Data::Validate::String::QuorSpriteExistsAttribute(Data::Blanks::Allowed));
    QUOR_FIELD(m_NameLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_ModelViewerStageName)
        .Mark(Data::Validate::String::AssetExists<engine::SceneObject>(Data::Blanks::Allowed));
    QUOR_FIELDS(m_PartnerSlots);
}

QUOR_REGISTER(GearSlotDB) {}

QUOR_REGISTER(GearRarityData) {
    const auto asset = Data::Validate::String::AssetExists<engine::Asset>(Data::Blanks::Allowed);
    QUOR_FIELD(m_MaxGearLevel).Mark(Data::Validate::Int::MinAttribute(1));
    QUOR_FIELD(m_GraphicFilterID).Mark(asset);
    QUOR_FIELD(m_NameLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_GraphicFilterIDForBanner).Mark(asset);
    QUOR_FIELDS(m_CardImage);
}

QUOR_REGISTER(GearRarityDB) {
    // The rarities are ranked and filtered in order.
    type.Mark(EveryRowReachedAttribute{});
}
QUOR_REGISTER(GearStatData) {}
QUOR_REGISTER(GearStatDB) {}

QUOR_REGISTER(GearKitData) {
    QUOR_FIELD(m_Rarity).Mark(Data::Validate::String::ForeignKey<GearRarityDB>());
}

QUOR_REGISTER(GearKitDB) {
    // The fusion menu lists every kit.
    type.Mark(EveryRowReachedAttribute{});
}

// Gear rows.

Ref<engine::Sprite> GearData::GearCollectionHeaderImage() const {
    return m_GearCollectionHeaderImage.empty() ? nullptr : SpriteUtil::GetSprite(m_GearCollectionHeaderImage);
}

Ref<GearRarityData> GearData::Rarity() const {
    return GearRarityDB::GetOrDefault(m_Rarity);
}

Ref<GearData> GearData::GetNextFusionData() const {
    const Ref<GearRarityData> rarity = Rarity();
    // The top rarity has nothing to fuse into. An empty group must stop here because OnInitialize
    // files all gear without a group under the empty key, and those pieces are not a family.
    if (!rarity || rarity->IsLast() || m_GroupID.empty()) return nullptr;
    const Ref<GearRarityData> next = rarity->GetNext();
    const std::vector<Ref<GearData>>* family = GearDB::GetGearByGroupID(m_GroupID);
    if (!family) return nullptr;
    for (const Ref<GearData>& member : *family) {
        // Rows are compared by identity, and the first family member of the next rarity wins. A
        // family that skips that rarity gives null; no higher one is tried.
        if (member->Rarity() == next) return member;
    }
    return nullptr;
}

bool GearData::ContainsFilterID(std::string_view filterID) const {
    for (const std::string* id : {&m_FilterID01, &m_FilterID02, &m_FilterID03}) {
        // The empty test keeps an empty `filterID` from matching gear that leaves a filter blank.
        if (!id->empty() && *id == filterID) return true;
    }
    return false;
}

Ref<SOGraphicFilter> GearData::GetPrimaryGraphicFilter() const {
    const Ref<GearRarityData> rarity = Rarity();
    return rarity ? FilterNamed(rarity->GraphicFilterID()) : nullptr;
}

Ref<SOGraphicFilter> GearData::GetSecondaryGraphicFilter() const {
    const Ref<GearRarityData> rarity = Rarity();
    return rarity ? FilterNamed(rarity->GraphicFilterIDForBanner()) : nullptr;
}

std::string GearData::ToString() const {
    return Format("[GearData] {0}/{1}/{2}", ID(), engine::EnumName(m_Slot), m_Rarity);
}

std::string GearData::OnDataValidate() {
    // The shared ID is what TryGetEquippedUltimateData relies on to get from a worn relic to its
    // ultimate.
    if (m_Slot == GearSlot::Relic && !UltimateDB::Contains(ID()))
        return "All relics must have an entry in UltimateData with the same ID";
    if (m_Slot == GearSlot::None) return Format("{0} is not a valid value for Slot", "None");
    // Without a set row the piece could be neither priced nor dismantled.
    Ref<GearUpgradeSetData> set;
    // When the rarity gives no row this test is skipped; the foreign key mark on the field covers
    // that mistake.
    if (Rarity() && !GearUpgradeSetDB::TryGetUpgradeData(*this, set)) {
        return Format("Slot {0} and rarity {1} have no row in GearUpgradeSetData", engine::EnumName(m_Slot), m_Rarity);
    }
    return AbilityItemData::OnDataValidate();
}

// The gear table.

const std::vector<Ref<GearData>>* GearDB::GetGearBySlot(GearSlot slot) {
    const GearDB* table = Live();
    const std::vector<Ref<GearData>>* gear = table ? FindValue(table->m_GearBySlot, slot) : nullptr;
    // A missing slot is logged as an error and gives null, so callers must test the pointer before
    // walking the list.
    if (!gear) engine::Log::Error(Format("[GearDB] no gear found for slot {0}", engine::EnumName(slot)));
    return gear;
}

const std::vector<Ref<GearData>>* GearDB::GetGearByGroupID(std::string_view groupID) {
    const GearDB* table = Live();
    const std::vector<Ref<GearData>>* gear = table ? FindValue(table->m_GearByGroup, groupID) : nullptr;
    if (!gear) engine::Log::Error(Concat("[GearDB] no gear found for GroupID ", groupID));
    return gear;
}

const OrderedMap<std::string, std::vector<Ref<GearData>>>& GearDB::GearGroups() {
    // Stands in while there is no live table, so the returned reference is valid in either case.
    static const OrderedMap<std::string, std::vector<Ref<GearData>>> none;
    const GearDB* table = Live();
    return table ? table->m_GearByGroup : none;
}

void GearDB::OnInitialize() {
    // Clearing first keeps a second initialisation from listing each row twice.
    m_GearBySlot.clear();
    m_GearByGroup.clear();
    for (const Ref<GearData>& gear : m_List) {
        if (!gear) continue;
        m_GearBySlot[gear->Slot()].push_back(gear);
        // Gear without a group is collected under the empty string, so that key can appear in
        // GearGroups().
        m_GearByGroup[gear->GroupID()].push_back(gear);
    }
}

void GearDB::AddValidationDependencies(TypeList& dependencies) {
    // These are tables that the row checks read: rarities and upgrade sets for the set test,
    // ultimates for the relic test.
    dependencies.push_back(&TypeOf<GearRarityDB>());
    dependencies.push_back(&TypeOf<UltimateDB>());
    dependencies.push_back(&TypeOf<GearUpgradeSetDB>());
    StatCatalog::AddValidationDependenciesAndSelf(dependencies);
    AbilityCatalog::AddValidationDependenciesAndSelf(dependencies);
    // The catalogs may have added this table as well. Erasing removes each occurrence, so the
    // table is not listed as its own dependency.
    std::erase(dependencies, &TypeOf<GearDB>());
}

std::string GearDB::OnDataValidate() {
    return Contains(Loadout::DEFAULT_WPN_ID) ? std::string()
                                             : Concat("Must contain default weapon ", Loadout::DEFAULT_WPN_ID);
}

// Slots.

Ref<GearSlotData> GearSlotData::Named(std::string_view id) {
    return GearSlotDB::GetOrDefault(id);
}

std::string GearSlotData::LocalizedName() const {
    return m_NameLoc.empty() ? std::string() : LocUtil::Localize(m_NameLoc);
}

std::vector<Ref<GearSlotData>> GearSlotData::GetPartnerSlots() const {
    std::vector<Ref<GearSlotData>> partners;
    for (const std::string& id : m_PartnerSlots) {
        // A partner ID that no longer resolves is left out, so the result can be shorter than the
        // stored list.
        if (const Ref<GearSlotData> slot = GearSlotDB::GetOrDefault(id)) partners.push_back(slot);
    }
    return partners;
}

std::string GearSlotData::OnDataValidate() {
    return m_Slot == GearSlot::None ? Format("{0} is not a valid value for Slot", "None") : std::string();
}

std::vector<Ref<GearSlotData>> GearSlotDB::BySlot(GearSlot slot) {
    std::vector<Ref<GearSlotData>> slots;
    for (const Ref<GearSlotData>& row : GetValues()) {
        if (row && row->Slot() == slot) slots.push_back(row);
    }
    return slots;
}

std::string GearSlotDB::GetEmptyIconSpriteName(GearSlot slot) {
    const std::vector<Ref<GearSlotData>> slots = BySlot(slot);
    // Several rows can share a kind, and the first one in table order supplies the icon. The
    // default is used only when no row has the kind.
    return slots.empty() ? DefaultEmptyIcon : slots.front()->EmptySlotIcon();
}

std::string GearSlotDB::OnDataValidate() {
    // Other code names these rows directly; the worn ultimate, for one, is read from "Relic01".
    for (const char* id : {"Weapon", "Relic01"}) {
        if (!ContainsKey(id)) return Concat("At item with ID ", id, " is required and was not found");
    }
    return {};
}

void GearSlotDB::OnPostProcess(const RawTableData& rawData) {
    const std::vector<Ref<GearSlotData>> rows = CastRows<GearSlotData>(rawData.Rows());
    for (const Ref<GearSlotData>& row : rows) {
        if (!row) continue;
        // The list is rebuilt from nothing, so running this step again does not add partners
        // twice.
        row->m_PartnerSlots.clear();
        for (const Ref<GearSlotData>& other : rows) {
            // Partners are the other rows of the same kind. If Ring01 and Ring02 are both of kind
            // `Ring`, each lists the other, while a row alone in its kind gets an empty list.
            if (other && other != row && other->Slot() == row->Slot()) row->m_PartnerSlots.push_back(other->ID());
        }
    }
}

// Rarities.

Ref<GearRarityData> GearRarityData::Named(std::string_view id) {
    return GearRarityDB::GetOrDefault(id);
}

Ref<GearRarityData> GearRarityData::First() {
    return GearRarityDB::GetCount() > 0 ? GearRarityDB::GetAtIndex(0) : nullptr;
}

Ref<GearRarityData> GearRarityData::Last() {
    const int count = GearRarityDB::GetCount();
    return count > 0 ? GearRarityDB::GetAtIndex(count - 1) : nullptr;
}

int GearRarityData::Position() const {
    const auto& rows = GearRarityDB::GetValues();
    for (int index = 0; index < CountOf(rows); ++index) {
        // The search goes by address, so a row object that is not in the table gives -1 even if
        // its ID is known.
        if (At(rows, index).Get() == this) return index;
    }
    return -1;
}

bool GearRarityData::IsFirst() const {
    // On an empty table First() is null, which never equals `this`; the same holds for IsLast.
    return First().Get() == this;
}

bool GearRarityData::IsLast() const {
    return Last().Get() == this;
}

Ref<GearRarityData> GearRarityData::GetNext() const {
    const int position = Position();
    // The test for a negative position is needed because -1 + 1 is 0, which would return the first
    // rarity for a row outside the table.
    return position < 0 || IsLast() ? nullptr : GearRarityDB::GetAtIndex(position + 1);
}

Ref<GearRarityData> GearRarityData::GetPrevious() const {
    const int position = Position();
    // One test covers both the first row, at 0, and a row outside the table, at -1. Position 2
    // gives the row at 1.
    return position <= 0 ? nullptr : GearRarityDB::GetAtIndex(position - 1);
}

int GearRarityData::CompareTo(const GearRarityData& other) const {
    const int mine = Position();
    const int theirs = other.Position();
    // A lower position is a lower rarity: positions 1 and 3 compare as -1. A row outside the table
    // ranks below all rows in it.
    return mine < theirs ? -1 : (mine > theirs ? 1 : 0);
}

bool GearRarityData::TryGetGraphicFilter(Ref<SOGraphicFilter>& filter) const {
    // The output is always overwritten, with null when the name is empty or the look-up finds no
    // filter.
    filter = FilterNamed(m_GraphicFilterID);
    return static_cast<bool>(filter);
}

std::string GearRarityData::LocalizedName() const {
    return m_NameLoc.empty() ? std::string() : LocUtil::Localize(m_NameLoc);
}

// Kits.

Ref<GearRarityData> GearKitData::Rarity() const {
    return GearRarityDB::GetOrDefault(m_Rarity);
}

Ref<SOGraphicFilter> GearKitData::GetPrimaryGraphicFilter() const {
    const Ref<GearRarityData> rarity = Rarity();
    return rarity ? FilterNamed(rarity->GraphicFilterID()) : nullptr;
}

Ref<SOGraphicFilter> GearKitData::GetSecondaryGraphicFilter() const {
    const Ref<GearRarityData> rarity = Rarity();
    return rarity ? FilterNamed(rarity->GraphicFilterIDForBanner()) : nullptr;
}

bool GearKitDB::TryGetByRarity(const GearRarityData& rarity, Ref<GearKitData>& kit) {
    for (const Ref<GearKitData>& row : GetValues()) {
        // Matching is by row identity, so `rarity` has to be the table's own row. If two kits
        // share a rarity, the first is returned.
        if (row && row->Rarity().Get() == &rarity) {
            kit = row;
            return true;
        }
    }
    // Clearing the output keeps a caller from going on with the kit of an earlier look-up.
    kit = nullptr;
    return false;
}

void GearKitDB::AddValidationDependencies(TypeList& dependencies) {
    // Each kit row names a rarity by ID, and that reference can be checked only against the rarity
    // table.
    dependencies.push_back(&TypeOf<GearRarityDB>());
}
