#pragma once

#include "core/states/game_state_message.h"
#include "hub/top_overlay_menu.h"
#include "run/battle_context.h"
#include "run/battle_message.h"
#include "ui/menus/menu_kinds.h"

class BattleReadoutWidget;
class BattleSubMenuBase;
class CombatUnit;
class JoystickPlaytestingMenu;
class MovementStick;
class OffScreenIndicatorWidget;
class PuzzleTimerHUDWidget;
class UberButton;

/// The menu that stays open under every other menu of a run: the movement stick, the pause button, the off-screen
/// indicators and the panel of the kind of run. The pause button shows only while a room is under way.
class BattleHUDMenu : public FullscreenMenuT<NullMenuData>, public IReadoutMenu {
    QUOR_TYPE(BattleHUDMenu);

public:
    /// The room states in which the pause button shows: `Active`, `Complete` and `Post`.
    static constexpr int ValidPauseButtonState = 56;

    const Ref<MovementStick>& VStick() const { return m_Movement; }
    const Ref<OffScreenIndicatorWidget>& OffScreenIndicatorWidget() const { return m_OffScreenIndicatorWidget; }
    /// The countdown of a room's puzzle chest; may be empty.
    const Ref<PuzzleTimerHUDWidget>& PuzzleTimerWidget() const { return m_PuzzleTimerWidget; }

    /// Used by the tutorial, which hides the pause button while it talks.
    void EnableElementsForTutorial();
    void DisableElementsForTutorial();
    void OnPauseButtonClicked();
    /// Whether the pause button is offered: the back key may then pause too, from a menu over the HUD that lets it.
    bool CanPause() const;
    /// Opens the joystick test menu of development play-tests, unless it is open.
    void OnJoystickButtonClicked();

    bool CloseOnEscapeButton() const override { return true; }
    /// As the panel of the kind of run says.
    bool ShowReadout() const override;
    const Ref<BattleReadoutWidget>& ReadoutWidget() const { return m_BattleReadoutWidget; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnOpen(const Ref<NullMenuData>& menuData) override;
    void OnRefocused() override;
    void OnBackgrounded() override;
    void OnDefocused() override;
    void OnClosed() override;
    void OnCloseOnEscapeButton() override { OnPauseButtonClicked(); }

private:
    void LetGoOfInput();
    void InitializeMenuType();
    void OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data);
    void OnRevive(const CombatUnit& player);
    void OnAppPaused(const GameStateMessage::Pause& pause);
    static bool IsAnyBlockingMenuOpen();
    void SetUpJoystickPlaytesting();

    Ref<MovementStick> m_Movement;
    Ref<UberButton> m_PauseButton;
    Ref<UberButton> m_JoystickTestingButton;
    Ref<::OffScreenIndicatorWidget> m_OffScreenIndicatorWidget;
    Ref<BattleReadoutWidget> m_BattleReadoutWidget;
    Ref<PuzzleTimerHUDWidget> m_PuzzleTimerWidget;
    RoomStates m_CurrentState = RoomStates::Inactive;
    Ref<BattleSubMenuBase> m_CurrentMenu;
    BattleContext::BattleType m_CurrentBattleType = BattleContext::BattleType::Undefined;
    Ref<BattleSubMenuBase> m_BattleSubMenu;
    Ref<BattleSubMenuBase> m_ZoneSubMenu;
    Ref<JoystickPlaytestingMenu> m_JoystickPlaytestingMenu;
};
