/*
 * Declares the battle's pause menu and the enum that tells its filterable groups apart. The menu
 * pairs each switch with an "active" and an "unactive" controller, and holds the battle's time
 * through m_Pause from opening to closing. The group switches keep their state in flags here,
 * whereas the sound switches have none, their state being read from the mixer on opening.
 */
#pragma once

#include "core/time/time_scale_manager.h"
#include "engine/scene/routine.h"
#include "run/battle_base_menu.h"
#include "ui/buttons/animated_switch.h"

namespace engine {
class SceneObject;
class Text;
} // namespace engine

class PlayerAbilitiesWidget;
class UberButton;

/// What the pause menu's list shows, group by group.
enum class PowerupType { Undefined = -1, Ability = 0, Consumable = 1, Perk = 2 };

/// Stops the battle and shows where the run stands, what the hero carries, the sound switches, and the ways on: resume,
/// or home, which ends the run on its results after a confirmation.
class PauseMenu : public BattleBaseMenu<NullMenuData>, public IBattleMenu {
    QUOR_TYPE(PauseMenu);

public:
    bool CloseOnEscapeButton() const override { return true; }
    std::optional<std::string> PlayNodeOnOpen() const override { return std::nullopt; }

    void OnResume();
    void OnHomeButton();
    void OnHomeConfirmation();
    void ToggleMusic();
    void ToggleSFX();
    void ToggleAbilities();
    void ToggleConsumables();
    void TogglePerks();
    void UpdateAudioToggles();
    void ResetPowerupToggles();
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

    int32_t PauseHandle() const { return m_Pause.Handle(); }
    const Ref<PlayerAbilitiesWidget>& Abilities() const { return m_PlayerAbilitiesWidget; }

protected:
    void Awake() override;
    // Goes through the whole opening again, so sound switches and cards are up to date when the
    // menu regains focus, at the price of setting the group filters back to shown.
    void OnRefocused() override { OnOpenInternal(MenuData()); }
    void OnOpenInternal(const Ref<NullMenuData>& menuData) override;
    void OnClosedInternal() override;

private:
    // `flag` must be the member that belongs to `type`, since it is flipped in place and its new
    // value is what the widget receives.
    void TogglePowerUps(const Ref<RizevController>& on, const Ref<RizevController>& off, bool& flag, PowerupType type);
    AnimatedSwitch MusicSwitch() const;
    AnimatedSwitch SFXSwitch() const;
    Routine CloseAfterConfirmation();

    Ref<engine::Text> m_ChapterText;
    Ref<engine::Text> m_RoomText;
    Ref<UberButton> m_ResumeButton;
    Ref<UberButton> m_HomeButton;
    Ref<PlayerAbilitiesWidget> m_PlayerAbilitiesWidget;
    Ref<UberButton> m_ToggleMusicButton;
    Ref<UberButton> m_ToggleSFXButton;
    Ref<engine::SceneObject> m_ToggleMusicSlider;
    Ref<engine::SceneObject> m_ToggleSFXSlider;
    Ref<UberButton> m_AbilitiesToggle;
    Ref<UberButton> m_ConsumablesToggle;
    Ref<UberButton> m_PerksToggle;
    // Created together with the menu. BindToggle and ResetPowerupToggles use the group controllers
    // with no null check, so these fields must not be left null.
    Ref<RizevController> m_ActiveMusicController = New<RizevController>();
    Ref<RizevController> m_UnactiveMusicController = New<RizevController>();
    Ref<RizevController> m_ActiveSFXController = New<RizevController>();
    Ref<RizevController> m_UnactiveSFXController = New<RizevController>();
    Ref<RizevController> m_ActiveAbilitiesToggleController = New<RizevController>();
    Ref<RizevController> m_UnactiveAbilitiesToggleController = New<RizevController>();
    Ref<RizevController> m_ActiveConsumablesToggleController = New<RizevController>();
    Ref<RizevController> m_UnactiveConsumablesToggleController = New<RizevController>();
    Ref<RizevController> m_ActivePerksToggleController = New<RizevController>();
    Ref<RizevController> m_UnactivePerksToggleController = New<RizevController>();

    Core::TimeScaleHold m_Pause;
    // Must agree with the widget's own shown flags: a press flips the copy here and sends the
    // result, without asking the widget for its state.
    bool m_AbiltiesToggled = true;
    bool m_ConsumablesToggled = true;
    bool m_PerksToggled = true;
};
