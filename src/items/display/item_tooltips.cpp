#include "items/display/item_tooltips.h"

#include "engine/base/exception.h"
#include "items/keys/item_vis_data.h"

VisDataToolTip::VisDataToolTip(const Ref<IItemVisData>& visData) : m_VisData(visData) {
    if (!visData) throw engine::ArgumentException("VisDataToolTip() Vis data is null");
}

std::string VisDataToolTip::LocalizedTitle() const {
    return m_VisData->LocalizedName();
}

std::string VisDataToolTip::LocalizedDescription(const TextArguments& arguments) const {
    return SafeFormatWith(m_VisData->LocalizedDescription(), arguments);
}
