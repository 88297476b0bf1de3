#pragma once

#include "core/time/time_scale_manager.h"
#include "items/inventory.h"
#include "run/battle_base_menu.h"
#include "run/ui/ability_selection_records.h"

namespace engine {
class Animator;
class Button;
class SceneObject;
class Text;
} // namespace engine

class AbilityData;
class AdButtonToggleWidget;
class UpgradeWidget;

/// Whether the level-up menu serves a level-up or the free ability at the start of a room.
class LevelUpMenuData : public IMenuData {
    QUOR_TYPE(LevelUpMenuData);

public:
    LevelUpMenuData() = default;
    explicit LevelUpMenuData(bool free) : Free(free) {}

    bool Free = false;
};

/// The choice of an ability at a level-up, with the battle held still. It deals the run's stored offer, offers one new
/// deal for a rewarded ad where the chapter allows it, and hands the answer back to the experience manager.
class LevelUpMenu : public BattleBaseMenu<LevelUpMenuData>, public IBattleMenu {
    QUOR_TYPE(LevelUpMenu);

public:
    bool CloseOnEscapeButton() const override { return false; }

    void OnContinueButtonClicked();
    /// The pick: the callback of every card.
    void OnAbilityClicked(const Ref<AbilityData>& ability, const Ref<UpgradeWidget>& card);
    const std::vector<Ref<AbilityData>>& RolledAbilities() const { return m_RolledAbilities; }
    /// Decided once for each opening.
    bool IsAdRerollAvailable() const { return m_IsAdRerollAvailable; }
    /// What the debug option that skips the level-up sequence calls; it grants nothing.
    void GiveRandomAbility() {}
    void ToggleBlockerPanel(bool shown);
    int32_t PauseHandle() const { return m_Pause.Handle(); }

    /// Whether a reroll may be offered: the feature is unlocked, the ad can be paid, the chapter allows another in
    /// this run, and a draw in [0, 100] is not above the chapter's probability, which is a percentage.
    static bool DecideAdReroll(float draw);

protected:
    void Awake() override;
    void OnOpenInternal(const Ref<LevelUpMenuData>& menuData) override;
    void OnClosedInternal() override;
    void OnRefocused() override { OnOpenInternal(MenuData()); }

private:
    void DealCards(const std::vector<std::string>* abilityIDs);
    void OnReroll(const Inventory& reward);
    void Update() override;
    std::vector<std::string> RolledIDs() const;

    Ref<engine::SceneObject> m_LevelUpTextContainer;
    Ref<engine::SceneObject> m_FreeTextContainer;
    /// The open deal is a room's free ability.
    bool m_Free = false;
    Ref<engine::Text> m_NextLevelText;
    Ref<engine::Button> m_ContinueButton;
    float m_ToastDuration = 3;
    float m_BlockSelectionInterval = 2;
    Ref<engine::SceneObject> m_BlockerPanel;
    Ref<AdButtonToggleWidget> m_AdButtonToggleWidget;
    std::vector<Ref<UpgradeWidget>> m_Upgrades;
    /// Told "Show" at each deal.
    Ref<engine::Animator> m_CardAnimator;

    std::vector<Ref<AbilityData>> m_RolledAbilities;
    ResultAbilitySelectionDictionary::RollType m_CurrentResultAbilitySelectionRollType =
        ResultAbilitySelectionDictionary::RollType::LevelUp;
    float m_BlockSelectionTimer = 0;
    bool m_Blocked = false;

    Core::TimeScaleHold m_Pause;
    bool m_AllowSelect = false;
    bool m_IsAdRerollAvailable = false;
};
