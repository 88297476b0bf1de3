/*
 * Connects items to the tooltip system: a lookup registered under "Items" finds one by its catalog
 * ID, while `VisDataToolTip` reads title and description from the visual data each time it is
 * asked.
 */
#include "items/display/item_tooltips.h"

#include "engine/base/exception.h"
#include "engine/base/registered.h"
#include "items/keys/item_vis_data.h"
#include "items/keys/key_catalog.h"
#include "ui/tooltips/tooltip_button.h"

namespace {

/// A tooltip button may name an item rather than a row of the tooltip table.
Ref<ITooltipData> FindItemTooltip(const std::string& id) {
    Ref<KeyData> item;
    // Null both for an unknown ID and for an item that is no `ITooltipData`.
    return KeyCatalog::TryGetFromCatalog(id, item) ? Cast<ITooltipData>(item) : nullptr;
}

const engine::Registered<TooltipSource> s_ItemTooltips{{"Items", &FindItemTooltip}};

} // namespace

VisDataToolTip::VisDataToolTip(const Ref<IItemVisData>& visData) : m_VisData(visData) {
    // The other methods dereference `m_VisData` unchecked and rely on this test.
    if (!visData) throw engine::ArgumentException("VisDataToolTip() Vis data is null");
}

std::string VisDataToolTip::LocalizedTitle() const {
    return m_VisData->LocalizedName();
}

std::string VisDataToolTip::LocalizedDescription(const TextArguments& arguments) const {
    return SafeFormatWith(m_VisData->LocalizedDescription(), arguments);
}
