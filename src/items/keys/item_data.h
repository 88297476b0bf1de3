#pragma once

#include "items/dispensers/item_dispenser_source.h"
#include "items/keys/item_vis_data.h"
#include "items/keys/key_data.h"
#include "ui/tooltips/tooltip_data.h"

/// The base of every definition that the player is shown as an item.
class ItemData : public KeyData,
                 public virtual IItemVisData,
                 public virtual IItemDispenserSource,
                 public virtual ITooltipData {
    QUOR_TYPE(ItemData);

public:
    /// The item's primary filter, or the default rarity filter when it has none or the ID names no item.
    static Ref<SOGraphicFilter> GetPrimaryOrDefaultGraphicFilter(std::string_view itemID);

    bool ReportAnalytics() const override { return true; }
    bool IsGuaranteed() const override { return true; }

    /// Empty when the row has no name.
    std::string LocalizedName() const override;
    virtual std::string DescriptionLoc() const { return m_DescriptionLoc; }
    std::string LocalizedDescription() const override;
    std::string LocalizedTitle() const override;
    std::string LocalizedDescription(const TextArguments& arguments) const override;

    std::string PrimaryImageRaw() const override { return m_PrimaryImage; }
    std::string SecondaryImage() const override { return m_SecondaryImage; }
    const std::string& BackgroundImageRaw() const { return m_BackgroundImage; }
    /// Empty for an empty or unknown name.
    Ref<engine::Sprite> BackgroundImage() const;

    const std::string& PrimaryGraphicFilter() const { return m_PrimaryGraphicFilter; }
    const std::string& SecondaryGraphicFilter() const { return m_SecondaryGraphicFilter; }
    /// These are empty for an empty name, and throw for an unknown one.
    Ref<SOGraphicFilter> GetPrimaryGraphicFilter() const override;
    Ref<SOGraphicFilter> GetSecondaryGraphicFilter() const override;

protected:
    std::string m_DescriptionLoc;
    std::string m_PrimaryImage;
    std::string m_SecondaryImage;
    std::string m_BackgroundImage;
    std::string m_PrimaryGraphicFilter;
    std::string m_SecondaryGraphicFilter;
};
