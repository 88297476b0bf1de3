#pragma once

#include <string>

#include "ui/menus/menu_interfaces.h"
#include "ui/menus/menu_kinds.h"

namespace engine {
class Image;
class Text;
} // namespace engine

class UberButton;

/// The item that the player lacks, and how many a purchase needed.
class InsufficientFundsData : public AnalyticsMenuData {
public:
    InsufficientFundsData(std::string itemID, int32_t neededQuantity)
        : ItemID(std::move(itemID)), NeededQuantity(neededQuantity) {}

    std::string ItemID;
    int32_t NeededQuantity = 0;
};

/// Tells the player how much of an item they hold, need and miss, and, when a store group sells it, leads there as
/// the popup closes.
class InsufficientFundsPopup : public PopupMenuT<InsufficientFundsData>, public IAnalyticsGameMenu {
    QUOR_TYPE(InsufficientFundsPopup);

public:
    bool CloseOnBackgroundClicked() const override { return true; }
    std::string ID() const override { return m_AnalyticsID; }
    std::string UUID() const override { return m_UUID; }
    std::string Language() const override;
    std::string ActionDone() const override { return m_ActionDone; }
    /// The store group that the popup leads to, or nothing.
    const std::string& TargetTab() const { return m_TargetTab; }

private:
    void Awake() override;
    void OnOpen(const Ref<InsufficientFundsData>& data) override;
    void OnClosed() override;
    void OnButtonPressed();

    Ref<engine::Text> m_TitleText;
    Ref<engine::Text> m_MessageText;
    Ref<engine::Image> m_ItemImage;
    Ref<engine::Text> m_OwnedQuantityText;
    Ref<engine::Text> m_NeededQuantityText;
    Ref<engine::Text> m_MissingQuantityText;
    Ref<engine::SceneObject> m_ButtonContainer;
    Ref<UberButton> m_Button;
    std::string m_TitleTerm = "Menu_InsufficientFunds_Title";
    std::string m_CanBuyMessageTerm = "Menu_InsufficientFunds_CanBuy";
    std::string m_CannotBuyMessageTerm = "Menu_InsufficientFunds_CannotBuy";
    std::string m_QuantityFormat = "Menu_InsufficientFunds_Quantity";

    std::string m_TargetTab;
    std::string m_AnalyticsID;
    std::string m_UUID;
    std::string m_ActionDone;
};
