/*
 * Turns the localisation keys, sprite names and filter names stored on an item row into text,
 * sprites and filters. Names are resolved on each call, and both filter getters share one helper
 * that takes an empty name as no filter.
 */
#include "items/keys/item_data.h"

#include "content/sprites/sprite_util.h"
#include "core/localization/loc_util.h"
#include "data/authoring/validate_attributes.h"
#include "engine/reflect/register.h"
#include "fx/filters/graphic_filter.h"
#include "items/keys/key_catalog.h"

QUOR_REGISTER(ItemData) {
    type.Abstract();
    QUOR_FIELD(m_DescriptionLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_PrimaryImage).Mark(Data::Validate::String::QuorSpriteExistsAttribute(Data::Blanks::Allowed));
    QUOR_FIELDS(m_SecondaryImage, m_BackgroundImage, m_PrimaryGraphicFilter, m_SecondaryGraphicFilter);
}

namespace {

Ref<SOGraphicFilter> FilterNamed(const std::string& name) {
    // GetFilter throws for an unknown name, so the empty name is kept away from it.
    return name.empty() ? nullptr : GraphicFilter::Instance()->GetFilter(name);
}

} // namespace

Ref<SOGraphicFilter> ItemData::GetPrimaryOrDefaultGraphicFilter(std::string_view itemID) {
    Ref<ItemData> item;
    // The default covers a missing item and an empty filter name; an unknown filter name still
    // throws.
    const auto filter = KeyCatalog::TryGetFromCatalog(itemID, item) ? item->GetPrimaryGraphicFilter() : nullptr;
    return filter ? filter : GraphicFilter::Instance()->DefaultRarityFilter();
}

std::string ItemData::LocalizedName() const {
    // Unlike KeyData::LocalizedName, a missing name gives an empty string and not the ID.
    return m_NameLoc.empty() ? "" : LocUtil::Localize(m_NameLoc);
}

std::string ItemData::LocalizedDescription() const {
    return LocUtil::Localize(DescriptionLoc());
}

std::string ItemData::LocalizedTitle() const {
    // The qualified call skips virtual dispatch, so a subclass that overrides LocalizedName leaves
    // the title unchanged.
    return ItemData::LocalizedName();
}

std::string ItemData::LocalizedDescription(const TextArguments& arguments) const {
    return LocalizeWith(m_DescriptionLoc, arguments);
}

Ref<engine::Sprite> ItemData::BackgroundImage() const {
    return SpriteUtil::GetSprite(m_BackgroundImage);
}

Ref<SOGraphicFilter> ItemData::GetPrimaryGraphicFilter() const {
    return FilterNamed(m_PrimaryGraphicFilter);
}

Ref<SOGraphicFilter> ItemData::GetSecondaryGraphicFilter() const {
    return FilterNamed(m_SecondaryGraphicFilter);
}
