/*
 * Registers the rows that describe how the store looks and turns the names they hold into things
 * to show. Texts, filters and carousels are kept as plain strings: localization keys, filter names
 * and row IDs. The getters look them up at each call and store no result. Marks given at
 * registration tie some of those strings to the assets or localization keys they must match.
 */
#include "store/tables/store_item_visuals.h"

#include "core/localization/loc_util.h"
#include "data/authoring/validate_attributes.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "fx/filters/graphic_filter.h"

QUOR_REGISTER(StoreCarouselData) {
    // A blank name is allowed, so a row may do without a prefab.
    QUOR_FIELD(m_PrefabName).Mark(Data::Validate::String::AssetExists<engine::SceneObject>(Data::Blanks::Allowed));
}
QUOR_REGISTER(StoreCarouselDB) {}

QUOR_REGISTER(StoreItemVisData) {
    QUOR_FIELD(m_NameLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_DescriptionLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_PrimaryImage).Mark(Data::Validate::String::QuorSpriteExistsAttribute(Data::Blanks::Allowed));
    QUOR_FIELDS(m_SecondaryImage, m_PrimaryGraphicFilter, m_SecondaryGraphicFilter, m_StoreCarouselDataID);
}
QUOR_REGISTER(StoreItemVisDB) {}

QUOR_REGISTER(StoreItemRarityVisData) {
    QUOR_FIELDS(m_Common, m_Uncommon, m_Rare, m_Epic, m_Legendary);
}
QUOR_REGISTER(StoreItemRarityVisDB) {}

QUOR_REGISTER(StoreRowLayoutData) {
    QUOR_FIELD(m_Prefab).Mark(Data::Validate::String::AssetExists<engine::SceneObject>(Data::Blanks::Allowed));
    QUOR_FIELDS(m_MaxItemCount);
}
QUOR_REGISTER(StoreRowLayoutDB) {}

QUOR_REGISTER(StoreItemBadgeData) {
    QUOR_FIELD(m_Prefab).Mark(Data::Validate::String::AssetExists<engine::SceneObject>(Data::Blanks::Allowed));
    QUOR_FIELDS(m_GraphicFilter);
    QUOR_FIELD(m_TextLoc).Mark(LocUtil::LocKeyAttribute{});
}
// The first two kinds add no fields, so only their type sets them apart from the base.
QUOR_REGISTER(StoreItemBadgeDataDefault) {}
QUOR_REGISTER(StoreItemBadgeDataItem) {}
QUOR_REGISTER(StoreItemBadgeDataCustom) {
    QUOR_FIELDS(m_ExtraValue);
    QUOR_METHOD(ImportVar01);
}
QUOR_REGISTER(StoreItemBadgeDB) {}

namespace {

// An empty name is answered before the GraphicFilter instance is asked, so callers must be ready
// for null.
Ref<SOGraphicFilter> FilterNamed(const std::string& name) {
    return name.empty() ? nullptr : GraphicFilter::Instance()->GetFilter(name);
}

} // namespace

std::string StoreItemVisData::LocalizedName() const {
    return LocUtil::Localize(m_NameLoc);
}

std::string StoreItemVisData::LocalizedDescription() const {
    return LocUtil::Localize(m_DescriptionLoc);
}

Ref<SOGraphicFilter> StoreItemVisData::GetPrimaryGraphicFilter() const {
    return FilterNamed(m_PrimaryGraphicFilter);
}

Ref<SOGraphicFilter> StoreItemVisData::GetSecondaryGraphicFilter() const {
    return FilterNamed(m_SecondaryGraphicFilter);
}

Ref<StoreCarouselData> StoreItemVisData::Carousel() const {
    Ref<StoreCarouselData> carousel;
    // The returned bool can be ignored because the reference starts as null, which is also the
    // answer for a miss.
    StoreCarouselDB::TryGet(m_StoreCarouselDataID, carousel);
    return carousel;
}

// The match is exact, case included, so "rare" gives 0. Values are fractions: the info popup
// multiplies them by 100, showing 0.25 as 25.
float StoreItemRarityVisData::GetProbability(std::string_view rarityID) const {
    if (rarityID == "Common") return m_Common;
    if (rarityID == "Uncommon") return m_Uncommon;
    if (rarityID == "Rare") return m_Rare;
    if (rarityID == "Epic") return m_Epic;
    if (rarityID == "Legendary") return m_Legendary;
    return 0;
}

// Unlike the item getters above, this passes the name on without testing for an empty one; the
// badge widget tests GraphicFilterName first.
Ref<SOGraphicFilter> StoreItemBadgeData::GetGraphicFilter() const {
    return GraphicFilter::Instance()->GetFilter(m_GraphicFilter);
}

std::string StoreItemBadgeData::LocalizedText() const {
    return LocUtil::Localize(m_TextLoc);
}

// "Custom" finds StoreItemBadgeDataCustom, so these class names are tied to the data as well.
const engine::Type* StoreItemBadgeData::TypeNameToClassName(const std::string& type, const std::string&) const {
    return engine::TypeTable::Find("StoreItemBadgeData" + type);
}

// Being virtual, this hands the number to the text even when the caller holds a plain
// StoreItemBadgeData.
std::string StoreItemBadgeDataCustom::LocalizedText() const {
    return LocUtil::Localize(m_TextLoc, m_ExtraValue);
}
