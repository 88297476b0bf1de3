#pragma once

#include <string>
#include <vector>

#include "engine/scene/behaviour.h"

namespace engine {
class Text;
}

class ISaleCostProvider;
class StoreItemData;
class UIGraphicFilterController;

/// The corner badge of a store item: the badge row's text in its filter. The kinds below change the text.
class StoreMenuItemBadgeWidget : public engine::Behaviour {
    QUOR_TYPE(StoreMenuItemBadgeWidget);

public:
    void Setup(const Ref<StoreItemData>& item, const Ref<ISaleCostProvider>& iapSaleCostProvider);
    void SetText(std::string value);
    const Ref<StoreItemData>& StoreItem() const { return m_StoreItem; }
    const Ref<ISaleCostProvider>& IapSaleCostProvider() const { return m_IapSaleCostProvider; }

protected:
    virtual void OnSetup() {}
    /// The badge's text with the discount that the sale gives.
    void ShowDiscount();

    Ref<engine::Text> m_Text;
    std::vector<Ref<UIGraphicFilterController>> m_GraphicFilterControllers;
    Ref<StoreItemData> m_StoreItem;
    Ref<ISaleCostProvider> m_IapSaleCostProvider;
};

/// The discount of the sale.
class StoreMenuItemBadgeWidgetItem : public StoreMenuItemBadgeWidget {
    QUOR_TYPE(StoreMenuItemBadgeWidgetItem);

protected:
    void OnSetup() override { ShowDiscount(); }
};

/// The discount of a sale, or else a badge's own number.
class StoreMenuItemBadgeWidgetCustom : public StoreMenuItemBadgeWidget {
    QUOR_TYPE(StoreMenuItemBadgeWidgetCustom);

protected:
    void OnSetup() override;
};

/// How much less a product costs than the sale's reference price.
class StoreMenuItemBadgeWidgetEventStoreOffer : public StoreMenuItemBadgeWidget {
    QUOR_TYPE(StoreMenuItemBadgeWidgetEventStoreOffer);

protected:
    void OnSetup() override;
};
