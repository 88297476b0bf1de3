#pragma once

#include <string>

#include "engine/scene/behaviour.h"
#include "ui/menus/menu_interfaces.h"

class StorePurchaseContext;
class StoreItemData;
class StoreSubMenu;

/// The analytics face of the store sub-menu on its scene object: one UUID for each opening, which the purchases started
/// there carry as their context.
class StoreSubMenuAnalytics : public engine::Behaviour, public IAnalyticsGameMenu {
    QUOR_TYPE(StoreSubMenuAnalytics);

public:
    /// The out-of-resources ID of the currency on sale.
    std::string ID() const override;
    std::string UUID() const override { return m_UUID; }
    std::string Language() const override;
    std::string ActionDone() const override;
    void SetUUID(std::string uuid) { m_UUID = std::move(uuid); }

    Ref<StorePurchaseContext> MenuOnPurchaseButtonClicked(const Ref<StoreItemData>& storeItem);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnOpened();

    Ref<StoreSubMenu> m_Menu;
    std::string m_UUID;
};
