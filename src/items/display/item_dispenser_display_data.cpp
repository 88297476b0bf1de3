/*
 * Turns one source of a table dispenser into a display tile, or turns it down, as rows of authored
 * data direct. A concrete row type scans the source's items or asks other rows, and hands its
 * first match to CreateEntry, which lays the row's overrides over the look of the match and loads
 * the row's widget. Group and row references send an already dressed tile through that same step
 * again, so overrides stack from the inside out. References to other rows are held as ID strings
 * and looked up when a tile is requested; the validators follow the same IDs over the loaded
 * tables.
 */
#include "items/display/item_dispenser_display_data.h"

#include "combat/abilities/ability_data.h"
#include "content/bundles/content_abm.h"
#include "core/localization/loc_util.h"
#include "data/authoring/validate_attributes.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/scene/asset.h"
#include "fx/filters/graphic_filter.h"
#include "items/dispensers/item_dispenser_summary.h"
#include "items/display/item_dispenser_display_entry_widget.h"
#include "items/display/item_dispenser_display_summary.h"
#include "items/display/item_dispenser_display_vis_data.h"
#include "items/keys/item_data.h"
#include "items/keys/key_catalog.h"
#include "items/nesting.h"
#include "meta/gear/gear_data.h"

QUOR_REGISTER(ItemDispenserDisplayData) {
    QUOR_FIELDS(m_GroupID, m_RequiresUI, m_OverrideDisplayWidget, m_OverrideNameLoc, m_OverrideDescriptionLoc,
                m_OverridePrimaryImage, m_OverrideSecondaryImage);
    // A blank has to pass the asset check, because a blank filter means that the tile keeps the
    // filter of what it shows.
    QUOR_FIELD(m_OverridePrimaryGraphicFilter)
        .Mark(Data::Validate::String::AssetExists<engine::Asset>(Data::Blanks::Allowed));
    QUOR_FIELDS(m_OverrideSecondaryGraphicFilter, m_OverrideQuantityMin, m_OverrideQuantityMax, m_AdditionalFXPrefab);
}

QUOR_REGISTER(ItemDispenserDisplayDataItem) {
    QUOR_FIELDS(m_ItemID, m_ItemType, m_SerializedType);
    QUOR_METHOD(ImportVariable01);
    QUOR_METHOD(ImportVariable02);
}

QUOR_REGISTER(ItemDispenserDisplayDataAbility) {}

QUOR_REGISTER(GearDisplayExtraData) {
    QUOR_FIELDS(Slot, Rarity);
}

QUOR_REGISTER(ItemDispenserDisplayDataGear) {
    QUOR_FIELDS(m_Rarity, m_Slot);
    QUOR_METHOD(ImportVariable01);
    QUOR_METHOD(ImportVariable02);
}

QUOR_REGISTER(ItemDispenserDisplayDataGearKit) {
    QUOR_FIELDS(m_Rarity);
    QUOR_METHOD(ImportVariable01);
}

QUOR_REGISTER(ItemDispenserDisplayDataGroup) {
    QUOR_FIELDS(m_GroupReferenceID, m_ReverseSearch);
    QUOR_METHOD(ImportVariable01);
    QUOR_METHOD(ImportVariable02);
}

QUOR_REGISTER(ItemDispenserDisplayDataRow) {
    QUOR_FIELDS(m_RowReferenceID);
    QUOR_METHOD(ImportVariable01);
}

QUOR_REGISTER(ItemDispenserDisplayDB) {}

namespace {

using DisplayEntry = ItemDispenserDisplaySummaryEntry;

Ref<SOGraphicFilter> FilterNamed(const std::string& name) {
    return GraphicFilter::Instance()->GetFilter(name);
}

// Any negative replacement means no override, so zero is a real value. With a minimum of -1 and a
// maximum of 10, a range of 2 to 4 becomes 2 to 10, as each end is decided by itself.
float OverriddenQuantity(int32_t replacement, float quantity) {
    return replacement >= 0 ? static_cast<float>(replacement) : quantity;
}

// Gives ValidateNesting the rows that a row leads to directly: a whole group, a single row, or
// nothing for the kinds that refer to no other row. A reference that can't be found also gives an
// empty list, so the walk ends there.
RowList ReferencedRows(const IDataDictItem& row) {
    if (const auto* group = dynamic_cast<const ItemDispenserDisplayDataGroup*>(&row)) {
        Ref<ItemDispenserDisplayDB::Collection> rows;
        if (ItemDispenserDisplayDB::TryGetCollection(group->GroupReferenceID(), rows)) return rows->Rows();
    } else if (const auto* single = dynamic_cast<const ItemDispenserDisplayDataRow*>(&row)) {
        if (const auto inner = ItemDispenserDisplayDB::GetOrDefault(single->RowReferenceID())) return {inner};
    }
    return {};
}

} // namespace

// The type column holds only the end of the class name: "Gear" finds ItemDispenserDisplayDataGear.
// A new row type must therefore keep the prefix to be found.
const engine::Type* ItemDispenserDisplayData::TypeNameToClassName(const std::string& type, const std::string&) const {
    return engine::TypeTable::Find("ItemDispenserDisplayData" + type);
}

// This is not pure virtual, so a derived class without its own version still compiles and throws
// here on first use, with its own type name in the message.
Ref<DisplayEntry> ItemDispenserDisplayData::TryGetDisplayEntry(const ItemDispenserSummaryEntry&) const {
    throw engine::NotSupportedException(Format("Derived class '{0}' must implement this", GetType().Name()));
}

Ref<DisplayEntry> ItemDispenserDisplayData::CreateEntry(const Ref<IItemDispenserSource>& source,
                                                        const IItemVisData& visData, MinMax quantity,
                                                        const Ref<Object>& extraData) const {
    const Ref<ItemDispenserDisplayVisData> tile = CreateDefaultDisplayFromVis(visData, quantity);
    // The quantity is read back from the tile and not from the parameter, so that the entry
    // carries the overridden range.
    return New<DisplayEntry>(source, tile, tile->Quantity(), LoadOverrideWidget(), extraData);
}

// Fills a new tile, so the definition behind visData stays as it was and can be dressed
// differently by another row. Each blank override falls back to visData. The name and description
// overrides are localization keys, while the image overrides are used as they stand.
Ref<ItemDispenserDisplayVisData> ItemDispenserDisplayData::CreateDefaultDisplayFromVis(const IItemVisData& visData,
                                                                                       MinMax quantity) const {
    auto tile = New<ItemDispenserDisplayVisData>();
    tile->m_LocalizedName = m_OverrideNameLoc.empty() ? visData.LocalizedName() : LocUtil::Localize(m_OverrideNameLoc);
    tile->m_LocalizedDescription =
        m_OverrideDescriptionLoc.empty() ? visData.LocalizedDescription() : LocUtil::Localize(m_OverrideDescriptionLoc);
    tile->m_PrimaryImageRaw = m_OverridePrimaryImage.empty() ? visData.PrimaryImageRaw() : m_OverridePrimaryImage;
    tile->m_SecondaryImage = m_OverrideSecondaryImage.empty() ? visData.SecondaryImage() : m_OverrideSecondaryImage;
    tile->m_PrimaryGraphicFilter = m_OverridePrimaryGraphicFilter.empty() ? visData.GetPrimaryGraphicFilter()
                                                                          : FilterNamed(m_OverridePrimaryGraphicFilter);
    tile->m_SecondaryGraphicFilter = m_OverrideSecondaryGraphicFilter.empty()
                                         ? visData.GetSecondaryGraphicFilter()
                                         : FilterNamed(m_OverrideSecondaryGraphicFilter);
    tile->m_Quantity = {OverriddenQuantity(m_OverrideQuantityMin, quantity.Min()),
                        OverriddenQuantity(m_OverrideQuantityMax, quantity.Max())};
    // There is no fallback here, unlike the fields above: a row that dresses another row's tile
    // does not take over that row's effect prefab.
    tile->m_AdditionalFXPrefabName = m_AdditionalFXPrefab;
    return tile;
}

// Gives null for a blank name, a name that the catalog lacks, an asset that doesn't load, or an
// object without the widget component. The entry then simply has no override widget.
Ref<ItemDispenserDisplayEntryWidget> ItemDispenserDisplayData::LoadOverrideWidget() const {
    if (m_OverrideDisplayWidget.empty() || !ContentABM::Instance()->CatalogHasAsset(m_OverrideDisplayWidget))
        return nullptr;
    const auto widget = ContentABM::Instance()->LoadAsset<engine::SceneObject>(m_OverrideDisplayWidget);
    return widget ? widget->GetComponent<ItemDispenserDisplayEntryWidget>() : nullptr;
}

Ref<DisplayEntry> ItemDispenserDisplayDataItem::TryGetDisplayEntry(const ItemDispenserSummaryEntry& entry) const {
    for (const auto& [itemID, range] : entry.GetItems()) {
        Ref<ItemData> item;
        // IDs that the catalog can't give as an ItemData are passed over, so a source may mix
        // items with other keys.
        if (KeyCatalog::TryGetFromCatalog(itemID, item) && Matches(*item)) {
            return CreateEntry(entry.Source(), *item, range, item);
        }
    }
    return nullptr;
}

// Being found in AbilityDB is the whole test; this row type has no ID or filter of its own.
Ref<DisplayEntry> ItemDispenserDisplayDataAbility::TryGetDisplayEntry(const ItemDispenserSummaryEntry& entry) const {
    for (const auto& [itemID, range] : entry.GetItems()) {
        Ref<AbilityData> ability;
        if (AbilityDB::TryGet(itemID, ability)) return CreateEntry(entry.Source(), *ability, range, ability);
    }
    return nullptr;
}

GearDisplayExtraData::GearDisplayExtraData(GearSlot slot, Ref<GearRarityData> rarity)
    : Slot(slot), Rarity(std::move(rarity)) {}

Ref<DisplayEntry> ItemDispenserDisplayDataGear::TryGetDisplayEntry(const ItemDispenserSummaryEntry& entry) const {
    // Looked up once before the loop, as it is the same for each item. Null switches the rarity
    // test off.
    const Ref<GearRarityData> rarity = m_Rarity.empty() ? nullptr : GearRarityDB::GetOrDefault(m_Rarity);
    for (const auto& [itemID, range] : entry.GetItems()) {
        Ref<GearData> gear;
        if (!GearDB::TryGet(itemID, gear)) continue;
        if (m_Slot != GearSlot::None && gear->Slot() != m_Slot) continue;
        if (rarity && gear->Rarity() != rarity) continue;
        // The extra data holds the row's slot and rarity, not those of the gear found. A row for
        // any slot thus passes on None, which GenericGearDisplayEntryWidget shows as its sign for
        // any slot, even though one particular piece supplied the look.
        return CreateEntry(entry.Source(), *gear, range, New<GearDisplayExtraData>(m_Slot, rarity));
    }
    return nullptr;
}

Ref<DisplayEntry> ItemDispenserDisplayDataGearKit::TryGetDisplayEntry(const ItemDispenserSummaryEntry& entry) const {
    const Ref<GearRarityData> rarity = RarityData();
    for (const auto& [itemID, range] : entry.GetItems()) {
        Ref<GearKitData> kit;
        if (!GearKitDB::TryGet(itemID, kit) || (rarity && kit->Rarity() != rarity)) continue;
        // Rarity is null here when the row names none, so a reader of the extra data must expect
        // that.
        return CreateEntry(entry.Source(), *kit, range, rarity);
    }
    return nullptr;
}

Ref<GearRarityData> ItemDispenserDisplayDataGearKit::RarityData() const {
    return m_Rarity.empty() ? nullptr : GearRarityDB::GetOrDefault(m_Rarity);
}

std::string ItemDispenserDisplayDataGearKit::OnDataValidate() {
    // A blank name passes because it stands for any rarity. Only a name without a matching rarity
    // row is reported.
    if (m_Rarity.empty() || RarityData()) return {};
    return Concat("RarityData ", m_Rarity, " does not exist");
}

// An ID decides alone, and the type is then not looked at. The type test is for equality, so an
// item of a subclass does not match a row that names its base class. With neither set, each item
// matches.
bool ItemDispenserDisplayDataItem::Matches(const ItemData& item) const {
    if (!m_ItemID.empty()) return item.ID() == m_ItemID;
    const engine::Type* type = m_SerializedType.Value();
    return !type || item.GetType() == *type;
}

// Turns the type name into a type once, so that matching compares types and not strings. This has
// to run before OnDataValidate, which takes an empty m_SerializedType beside a filled m_ItemType
// as an unknown name.
void ItemDispenserDisplayDataItem::OnDataPostImport() {
    m_SerializedType = m_ItemType.empty() ? nullptr : engine::TypeTable::Find(m_ItemType);
}

std::string ItemDispenserDisplayDataItem::OnDataValidate() {
    if (!m_ItemID.empty() && !m_ItemType.empty()) return "Can't have both an Item ID and and Item Type";
    Ref<ItemData> item;
    if (!m_ItemID.empty() && !KeyCatalog::TryGetFromCatalog(m_ItemID, item)) return "Can't find ItemID: " + m_ItemID;
    if (m_ItemType.empty()) return {};

    const engine::Type* type = m_SerializedType.Value();
    if (!type) return "Can't find Type named " + m_ItemType;
    return type->IsA<ItemData>() ? "" : Concat("ItemType ", m_ItemType, " does not derive from ItemData");
}

Ref<DisplayEntry> ItemDispenserDisplayDataGroup::TryGetDisplayEntry(const ItemDispenserSummaryEntry& entry) const {
    // Held until the return, so it spans the calls into the inner rows, which may themselves be
    // references and lead back to this row.
    const NestingGuard guard(*this);
    const Ref<ItemDispenserDisplayDB::Collection> group = ItemDispenserDisplayDB::GetCollection(m_GroupReferenceID);
    const int count = group->Count();
    for (int i = 0; i < count; ++i) {
        // A reverse search only mirrors the index: with three rows, i of 0, 1, 2 reads rows 2, 1,
        // 0.
        const Ref<ItemDispenserDisplayData>& row = (*group)[m_ReverseSearch ? count - 1 - i : i];
        if (const auto inner = row->TryGetDisplayEntry(entry)) {
            // The inner tile serves as the vis data, so a blank override here keeps what the inner
            // row chose. The inner widget is dropped, since CreateEntry loads the one named by
            // this row.
            return CreateEntry(inner->Source, *inner->VisData, inner->Quantity, row);
        }
    }
    return nullptr;
}

// The nesting is walked only once the group is known to exist. An empty string means that the row
// is valid.
std::string ItemDispenserDisplayDataGroup::OnDataValidate() {
    if (m_GroupReferenceID.empty()) return "This field cannot be left blank";
    if (ItemDispenserDisplayDB::ContainsCollection(m_GroupReferenceID)) return ValidateNesting(*this, ReferencedRows);
    return "Can't find ItemDispenserData->GroupID " + m_GroupReferenceID;
}

Ref<DisplayEntry> ItemDispenserDisplayDataRow::TryGetDisplayEntry(const ItemDispenserSummaryEntry& entry) const {
    const NestingGuard guard(*this);
    const auto inner = ItemDispenserDisplayDB::Get(m_RowReferenceID)->TryGetDisplayEntry(entry);
    // Keeping the inner extra data lets a gear widget work through a row reference. A group
    // reference passes the chosen row instead, which such a widget rejects.
    return inner ? CreateEntry(inner->Source, *inner->VisData, inner->Quantity, inner->ExtraData) : nullptr;
}

std::string ItemDispenserDisplayDataRow::OnDataValidate() {
    if (ItemDispenserDisplayDB::Contains(m_RowReferenceID)) return ValidateNesting(*this, ReferencedRows);
    return Concat("Can't find ItemDispenserDisplayData.ID: '", m_RowReferenceID, "'");
}

// The validators above look up rarities and catalog items, so those tables are named here as what
// this one's validation depends on.
void ItemDispenserDisplayDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<GearRarityDB>());
    KeyCatalog::AddValidationDependenciesAndSelf(dependencies);
}
