/*
 * Keeps the finished look of a tile in private fields that outside code can only read: there are
 * no setters, and just the friend `ItemDispenserDisplayData` may fill them in. One object answers
 * both for the item's visuals and for its store effect, so code holding it as `IItemVisData` can
 * cast it to `IStoreFXProvider`.
 */
#pragma once

#include "core/util/min_max.h"
#include "items/display/store_fx_provider.h"
#include "items/keys/item_vis_data.h"

/// The look of one tile: that of an item, with the overrides of a display row.
class ItemDispenserDisplayVisData : public virtual IItemVisData, public virtual IStoreFXProvider {
public:
    std::string LocalizedName() const override { return m_LocalizedName; }
    std::string LocalizedDescription() const override { return m_LocalizedDescription; }
    std::string PrimaryImageRaw() const override { return m_PrimaryImageRaw; }
    std::string SecondaryImage() const override { return m_SecondaryImage; }
    Ref<SOGraphicFilter> GetPrimaryGraphicFilter() const override { return m_PrimaryGraphicFilter; }
    Ref<SOGraphicFilter> GetSecondaryGraphicFilter() const override { return m_SecondaryGraphicFilter; }
    MinMax Quantity() const { return m_Quantity; }
    // Returned by reference, so the result must not be used after this object is gone.
    const std::string& AdditionalFXPrefabName() const override { return m_AdditionalFXPrefabName; }

private:
    friend class ItemDispenserDisplayData;

    std::string m_LocalizedName;
    std::string m_LocalizedDescription;
    std::string m_PrimaryImageRaw;
    std::string m_SecondaryImage;
    Ref<SOGraphicFilter> m_PrimaryGraphicFilter;
    Ref<SOGraphicFilter> m_SecondaryGraphicFilter;
    MinMax m_Quantity;
    std::string m_AdditionalFXPrefabName;
};
