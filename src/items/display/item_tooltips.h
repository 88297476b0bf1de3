#pragma once

#include "ui/tooltips/tooltip_data.h"

class IItemVisData;

/// The name and description of an item's visual data.
class VisDataToolTip : public virtual ITooltipData {
public:
    /// Throws `ArgumentException` without data.
    explicit VisDataToolTip(const Ref<IItemVisData>& visData);

    std::string LocalizedTitle() const override;
    std::string LocalizedDescription(const TextArguments& arguments) const override;

private:
    Ref<IItemVisData> m_VisData;
};
