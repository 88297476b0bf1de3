#pragma once

#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "ui/animation/rizev_controller.h"

namespace engine {
class SceneObject;
}

class AbilityData;
class ConsumableActiveData;
class OutfitPerkSetData;
class PauseConsumableWidget;
class PausePerkWidget;
class UberButton;
class UpgradeWidget;

/// The panel of the pause and battle-complete menus that lists what the hero carries in this run: a card for each
/// copy of each ability taken, each active consumable and each unlocked perk. The pause menu's switches show or hide
/// each group.
class PlayerAbilitiesWidget : public engine::Behaviour, public IRizevControllerSource {
    QUOR_TYPE(PlayerAbilitiesWidget);

public:
    /// When the owning menu opens, and when it closes.
    void HandleOpen();
    void HandleClose();
    void UpdateAbilityMenu();
    void ToggleAbilities(bool on);
    void ToggleConsumables(bool on);
    void TogglePerks(bool on);
    /// The panel's button.
    void ToggleAcquiredAbilities();
    /// Whether any card is in the list, and whether the group switches leave any of them shown.
    bool HoldsAny() const;
    bool ShowsAny() const;
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

    bool IsPanelShown() const;
    bool AbilitiesShown() const { return m_AbilitiesShown; }
    bool ConsumablesShown() const { return m_ConsumablesShown; }
    bool PerksShown() const { return m_PerksShown; }

protected:
    void Awake() override;

private:
    void CleanUp();
    void ShowWhatIsHidden();
    void ShowRestingState();
    Ref<UpgradeWidget> GetPooledCard();
    void OnAbilityClicked(const Ref<AbilityData>& ability, const Ref<UpgradeWidget>& card);
    /// The ability cards, one for each copy held, in the abilities' sort order.
    void UpdateAbilities();
    void UpdateConsumables();
    void UpdatePerks();
    void OnConsumableClicked(const Ref<ConsumableActiveData>& consumable, const Ref<PauseConsumableWidget>& card);
    void OnPerkClicked(const Ref<OutfitPerkSetData>& perk, const Ref<PausePerkWidget>& card);

    Ref<RizevController> m_OpenController = New<RizevController>();
    Ref<RizevController> m_CloseController = New<RizevController>();
    Ref<engine::SceneObject> m_PlayerAbilitiesPanel;
    Ref<UberButton> m_PlayerAbilitiesButton;
    Ref<engine::SceneObject> m_AbilityGrid;
    Ref<engine::SceneObject> m_NoAbilitiesText;
    /// Says that the filters hide all that is held, while they do.
    Ref<engine::SceneObject> m_AllHiddenText;
    bool m_OpenOnStart = false;
    std::vector<std::string> m_AbilityDataIdsToHide;
    Ref<UpgradeWidget> m_AbilityWidgetTemplate;
    Ref<PauseConsumableWidget> m_PauseConsumableWidgetTemplate;
    Ref<PausePerkWidget> m_PausePerkWidgetTemplate;
    std::vector<Ref<UpgradeWidget>> m_AbilityWidgetPool;
    std::vector<Ref<AbilityData>> m_AquiredAbilityDataList;
    std::vector<Ref<PauseConsumableWidget>> m_PauseConsumableWidgetsList;
    std::vector<Ref<PausePerkWidget>> m_PausePerkWidgetsList;

    bool m_AbilitiesShown = true;
    bool m_ConsumablesShown = true;
    bool m_PerksShown = true;
};
