#pragma once

#include <vector>

#include "core/time/time_scale_manager.h"
#include "run/battle_base_menu.h"
#include "ui/menus/menu_interfaces.h"

namespace engine {
class HorizontalLayoutGroup;
class Image;
class Text;
} // namespace engine

class AbilityData;
class AbilitySelectionWidget;
class ITooltipData;
class UberButton;
class WaveAbilitySelectionGroupData;
struct SelectionChangingArg;

/// The offer of a wave: the group row that says how many to deal, how many to take, and how it looks.
class AbilitySelectionMenuData : public IMenuData {
    QUOR_TYPE(AbilitySelectionMenuData);

public:
    AbilitySelectionMenuData() = default;
    explicit AbilitySelectionMenuData(Ref<WaveAbilitySelectionGroupData> data) : Data(std::move(data)) {}

    Ref<WaveAbilitySelectionGroupData> Data;
};

/// The pick between waves: the battle holds still while the player takes a fixed number of the dealt abilities, in two
/// rows of cards. Regaining focus keeps the deal and what was taken.
class AbilitySelectionPopup : public BattleBaseMenu<AbilitySelectionMenuData>, public IBattleMenu {
    QUOR_TYPE(AbilitySelectionPopup);

public:
    static constexpr int k_MAX_ABILITIES_TO_DISPLAY = 8;

    bool CloseOnEscapeButton() const override { return false; }

    bool CanSelectAbilities() const { return m_SelectedCount < m_SelectedMax; }
    void OnContinueClicked();
    void OnContinueClickedInactive();
    void OnInfoClicked();
    /// Forgets the deal: the cards go, and the next opening deals anew.
    void Reset();

    const std::vector<Ref<AbilitySelectionWidget>>& AbilityItems() const { return m_AbilityItems; }
    const std::vector<Ref<engine::HorizontalLayoutGroup>>& LayoutRows() const { return m_LayoutRows; }
    int NumPerRow() const { return m_NumPerRow; }
    int SelectedCount() const { return m_SelectedCount; }
    int32_t PauseHandle() const { return m_PauseHandle.Handle(); }

protected:
    void Awake() override;
    void OnOpenInternal(const Ref<AbilitySelectionMenuData>& menuData) override;
    void OnClosedInternal() override;
    void OnRefocused() override { OnOpenInternal(MenuData()); }

private:
    void ApplyLook(const WaveAbilitySelectionGroupData& data);
    void CreateAbilityItem(const Ref<AbilityData>& ability);
    void OnSelectionChanging(SelectionChangingArg& arg);
    void OnSelectionChanged(bool selected);
    void UpdateCounter();

    Ref<engine::Image> m_BannerImage;
    Ref<engine::Image> m_HeaderImage;
    Ref<engine::Text> m_SelectedCounterText;
    Ref<UberButton> m_InfoButton;
    Ref<UberButton> m_ContinueButton;
    Ref<UberButton> m_RerollButton;
    std::vector<Ref<engine::HorizontalLayoutGroup>> m_LayoutRows;
    Ref<AbilitySelectionWidget> m_AbilitySelectionWidget;

    std::vector<Ref<AbilityData>> m_RolledAbilities;
    std::vector<Ref<AbilitySelectionWidget>> m_AbilityItems;
    Ref<ITooltipData> m_TooltipData;
    int m_NumPerRow = 1;
    int m_SelectedCount = 0;
    int m_SelectedMax = 0;
    Core::TimeScaleHold m_PauseHandle;
    bool m_Initialized = false;
};
