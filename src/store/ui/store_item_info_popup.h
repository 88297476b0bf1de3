#pragma once

#include <string>
#include <vector>

#include "ui/menus/menu_kinds.h"

namespace engine {
class Image;
class RectTransform;
class ScrollView;
class Text;
} // namespace engine

class GearRarityData;
class ItemDispenserDisplayEntryWidget;
class ItemDispenserProbabilitySummary;
class ItemVisDataWidget;
class StoreItemData;
class UberButton;

class StoreItemInfoPopupData : public IMenuData {
public:
    explicit StoreItemInfoPopupData(Ref<StoreItemData> item) : Item(std::move(item)) {}

    Ref<StoreItemData> Item;
};

/// The chance of one gear rarity, as the designers entered it for the item.
class StoreItemInfoPopupRarityWidget : public engine::Behaviour {
    QUOR_TYPE(StoreItemInfoPopupRarityWidget);

public:
    void Setup(const Ref<ItemDispenserProbabilitySummary>& summary, const Ref<StoreItemData>& item);
    /// The chance that a roll gives any item of this rarity.
    float CalculateProbability() const;
    bool IsItemValid(const std::string& itemID) const;
    float Probability() const { return m_Probability; }

private:
    std::string m_RarityID;
    Ref<engine::Image> m_CardImage;
    Ref<engine::Text> m_NameText;
    Ref<engine::Text> m_ProbabilityText;
    std::string m_ProbabilityLocTerm;

    Ref<GearRarityData> m_Rarity;
    Ref<ItemDispenserProbabilitySummary> m_Summary;
    Ref<StoreItemData> m_Item;
    float m_Probability = 0;
};

/// What a store item can give, gear first by rarity, and for some items the chance of each gear rarity.
class StoreItemInfoPopup : public PopupMenuT<StoreItemInfoPopupData> {
    QUOR_TYPE(StoreItemInfoPopup);

public:
    bool CloseOnBackgroundClicked() const override { return true; }
    /// Negative when `x` is listed before `y`; throws for an ID that the catalogue lacks.
    static int CompareItems(const std::string& x, const std::string& y);
    const std::vector<Ref<ItemDispenserDisplayEntryWidget>>& Entries() const { return m_WidgetInstances; }

private:
    void OnInitialize() override;
    void OnOpen(const Ref<StoreItemInfoPopupData>& data) override;
    void ShowRarities(bool shown);
    void ToggleRarities();
    void ListItems(const StoreItemData& item);

    Ref<ItemVisDataWidget> m_VisDataWidget;
    Ref<ItemDispenserDisplayEntryWidget> m_ExampleWidget;
    Ref<engine::RectTransform> m_ExampleParent;
    Ref<engine::ScrollView> m_ExampleScrollRect;
    Ref<UberButton> m_InfoButton;
    Ref<UberButton> m_CloseInfoButton;
    Ref<engine::SceneObject> m_RarityWidgetContainer;
    std::vector<Ref<StoreItemInfoPopupRarityWidget>> m_RarityWidgets;

    std::vector<Ref<ItemDispenserDisplayEntryWidget>> m_WidgetInstances;
};
