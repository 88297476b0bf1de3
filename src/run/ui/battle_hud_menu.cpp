/*
 * Runs the battle HUD as a menu: each opening picks one of two panels by the kind of battle, hands
 * the opening on to it and readies the stick, while closing or covering the HUD lets go of all
 * held input. Message handlers follow the same cycle: room states are heard from `Awake` to
 * `OnDestroy`, app pauses from an opening to the next closing, and revives from a closing to the
 * next opening. `OnRefocused` goes through `OnOpen` again, so everything there has to bear being
 * repeated.
 */
#include "run/ui/battle_hud_menu.h"

#include "app/states/game_state_manager.h"
#include "combat/abilities/player_ultimate_behaviour.h"
#include "combat/player/movement_stick.h"
#include "combat/player/touch_input.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/shared_behaviour.h"
#include "core/logging/debug_util.h"
#include "core/options/quor_debug_options.h"
#include "core/services/director.h"
#include "debug/battle/joystick_playtesting_menu.h"
#include "engine/gfx/camera.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "game/game_util.h"
#include "rooms/puzzles/puzzle_timer_hud_widget.h"
#include "run/account_battle.h"
#include "run/battle_base_menu.h"
#include "run/chapter_director.h"
#include "run/npc/npc_menu.h"
#include "run/ui/battle_complete_menu.h"
#include "run/ui/battle_zones_sub_menu.h"
#include "run/ui/campaign_sub_menu.h"
#include "run/ui/level_up_menu.h"
#include "run/ui/offscreen_indicator.h"
#include "run/ui/pause_menu.h"
#include "run/ui/readouts/battle_readout_widget.h"
#include "tutorial/canvas/tutorial_canvas_manager.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/menu_manager.h"
#include "ui/popups/generic_confirm_menu.h"

QUOR_REGISTER(BattleHUDMenu) {
    QUOR_FIELDS(m_Movement, m_PauseButton, m_JoystickTestingButton, m_OffScreenIndicatorWidget, m_BattleReadoutWidget,
                m_PuzzleTimerWidget);
}

void BattleHUDMenu::Awake() {
    FullscreenMenuT::Awake();
    // Neither panel is a registered field: both are looked up among the children, and either may
    // be missing, which is why later uses of `m_CurrentMenu` test it first.
    if (const auto campaign = GetSceneObject()->GetComponentInChildren<CampaignSubMenu>(true)) {
        m_BattleSubMenu = campaign;
        // Both panels start hidden, so that the first opening shows just the one that
        // `InitializeMenuType` chooses.
        campaign->GetSceneObject()->SetActive(false);
    }
    if (const auto zones = GetSceneObject()->GetComponentInChildren<BattleZonesSubMenu>(true)) {
        m_ZoneSubMenu = zones;
        zones->GetSceneObject()->SetActive(false);
    }
    if (m_PauseButton) m_PauseButton->RegisterOnActivePressed(Bind(this, &BattleHUDMenu::OnPauseButtonClicked));
    if (m_JoystickTestingButton)
        m_JoystickTestingButton->RegisterOnActivePressed(Bind(this, &BattleHUDMenu::OnJoystickButtonClicked));
    // Registered here rather than in `OnOpen`, so the pause button follows the room even while the
    // HUD is closed.
    BattleMessage::RegisterAction(BattleMessage::Type::RoomStateChanged,
                                  Bind(this, &BattleHUDMenu::OnRoomStateChanged));
}

void BattleHUDMenu::OnDestroy() {
    BattleMessage::DeregisterAction(BattleMessage::Type::RoomStateChanged,
                                    Bind(this, &BattleHUDMenu::OnRoomStateChanged));
    // Which of these two handlers is registered depends on whether the HUD was last opened or
    // closed, so both are dropped.
    BattleMessage::DeregisterAction(BattleMessage::Type::Revived, Bind(this, &BattleHUDMenu::OnRevive));
    GameStateMessage::DeregisterAction(GameStateMessage::Type::OnAppPause, Bind(this, &BattleHUDMenu::OnAppPaused));
    FullscreenMenuT::OnDestroy();
}

void BattleHUDMenu::EnableElementsForTutorial() {
    if (m_PauseButton) m_PauseButton->GetSceneObject()->SetActive(true);
}

void BattleHUDMenu::DisableElementsForTutorial() {
    if (m_PauseButton) m_PauseButton->GetSceneObject()->SetActive(false);
}

void BattleHUDMenu::OnPauseButtonClicked() {
    // The back key and `OnAppPaused` come through here as well as the button; the test keeps them
    // from opening a second pause menu over the first.
    if (!MenuManager::Instance()->IsMenuOpen<PauseMenu>()) MenuManager::Instance()->OpenMenu<PauseMenu>();
}

// `ActiveInHierarchy` also takes the button's parents into account, so a button that is switched
// on under a hidden parent does not count as offered.
bool BattleHUDMenu::CanPause() const {
    return IsOpen() && m_PauseButton && m_PauseButton->GetSceneObject()->ActiveInHierarchy();
}

void BattleHUDMenu::OnJoystickButtonClicked() {
    if (!MenuManager::Instance()->IsMenuOpen<JoystickPlaytestingMenu>())
        m_JoystickPlaytestingMenu = MenuManager::Instance()->OpenMenu<JoystickPlaytestingMenu>();
}

// With the option on, the preset last chosen is the stick's at every opening, whether or not the menu is shown.
void BattleHUDMenu::SetUpJoystickPlaytesting() {
    const bool on = QuorDebugOptions::JoystickPlaytesting.IsSet();
    if (m_JoystickTestingButton) m_JoystickTestingButton->GetSceneObject()->SetActive(on);
    // A test menu that is already open is left alone, since the steps below would close it under
    // the tester's hands.
    if (!on || MenuManager::Instance()->IsMenuOpen<JoystickPlaytestingMenu>()) return;
    m_JoystickPlaytestingMenu = MenuManager::Instance()->OpenMenu<JoystickPlaytestingMenu>();
    if (!m_JoystickPlaytestingMenu) return;
    // The preset is applied by choosing the menu's selected widget again; the menu is opened just
    // for that and closed straight after.
    m_JoystickPlaytestingMenu->UpdateSelectedJoystickPreset(m_JoystickPlaytestingMenu->SelectedWidgetIndex());
    m_JoystickPlaytestingMenu->CloseMenu();
}

void BattleHUDMenu::InitializeMenuType() {
    const auto battle = Director::Get<AccountBattle>();
    // Without a battle or its context the kind is `Undefined`, which leads to the campaign panel
    // below.
    const auto type =
        battle && battle->Context() ? battle->Context()->GetBattleType() : BattleContext::BattleType::Undefined;
    // The first opening chooses a panel whatever the kind, an undefined one too.
    if (type == m_CurrentBattleType && m_CurrentMenu) return;
    m_CurrentBattleType = type;
    // A panel that the HUD's closing has already hidden is not active, so it is not closed a
    // second time when the kind of battle changes between two openings.
    if (m_CurrentMenu && m_CurrentMenu->GetSceneObject()->ActiveSelf()) m_CurrentMenu->OnClosed();
    // Only `Event` takes the zone panel. When the chosen panel does not exist, `m_CurrentMenu`
    // stays empty and the choice is made again at the next opening.
    m_CurrentMenu = type == BattleContext::BattleType::Event ? m_ZoneSubMenu : m_BattleSubMenu;
}

// Sets up the panel, the stick, the handlers and the pointers, in the same way for a first opening
// and for a return of focus.
void BattleHUDMenu::OnOpen(const Ref<NullMenuData>&) {
    InitializeMenuType();
    if (m_CurrentMenu) m_CurrentMenu->OnOpen();
    if (m_Movement) m_Movement->Reinit();
    // Dropped before it is added, because a refocus runs this without an `OnClosed` in between and
    // would otherwise leave two registrations, with the handler called twice for one pause.
    GameStateMessage::DeregisterAction(GameStateMessage::Type::OnAppPause, Bind(this, &BattleHUDMenu::OnAppPaused));
    GameStateMessage::RegisterAction(GameStateMessage::Type::OnAppPause, Bind(this, &BattleHUDMenu::OnAppPaused));
    // The revive handler serves a closed HUD only; `OnClosed` puts it back.
    BattleMessage::DeregisterAction(BattleMessage::Type::Revived, Bind(this, &BattleHUDMenu::OnRevive));
    SetUpJoystickPlaytesting();
    // A HUD opened with no view of the battle (over a menu's scene, in a test) has nothing to point from: its pointers
    // then keep to the corner, as they do before any camera.
    if (const Ref<engine::Camera> camera = engine::Camera::Main(); m_OffScreenIndicatorWidget && camera)
        m_OffScreenIndicatorWidget->Init(camera);
}

// A return of focus counts as a full opening: the panel refreshes itself and the stick is
// initialised again after `LetGoOfInput` released it.
void BattleHUDMenu::OnRefocused() {
    OnOpen(MenuData());
}

// A menu over the HUD takes the input: the hero stops, a hold ends, and a finger still down steers, holds or taps
// again only once it has lifted and landed.
void BattleHUDMenu::LetGoOfInput() {
    // The stick is released before the hero is looked up, so this happens even when there is no
    // unit manager or no hero, as between runs.
    if (m_Movement) m_Movement->LetGo();
    Ref<CombatUnitManager> units;
    Ref<CombatUnit> hero;
    if (!CombatUnitManager::TryGet(units) || !units->TryGetMainPlayer(hero)) return;
    engine::SceneObject& body = *hero->GetSceneObject();
    // Touch input and the ultimate's taps live on the hero's own object, and a hero without either
    // component is simply passed over.
    if (const auto touch = SharedBehaviour::GetComponent<TouchInput>(body)) touch->LetGo();
    if (const auto ultimate = SharedBehaviour::GetComponent<PlayerUltimateBehaviour>(body)) ultimate->ForgetTaps();
}

void BattleHUDMenu::OnBackgrounded() {
    LetGoOfInput();
}

void BattleHUDMenu::OnDefocused() {
    LetGoOfInput();
}

// Releases the input, then clears the readout and closes the panel. `m_CurrentMenu` is kept, so
// reopening in the same kind of battle uses the same panel without choosing again.
void BattleHUDMenu::OnClosed() {
    LetGoOfInput();
    if (m_BattleReadoutWidget) m_BattleReadoutWidget->Cleanup();
    if (m_CurrentMenu) m_CurrentMenu->OnClosed();
    // A closed HUD no longer reacts to the app going to the background, so no pause menu opens on
    // its behalf.
    GameStateMessage::DeregisterAction(GameStateMessage::Type::OnAppPause, Bind(this, &BattleHUDMenu::OnAppPaused));
    // A revive while the HUD is closed opens it again.
    BattleMessage::DeregisterAction(BattleMessage::Type::Revived, Bind(this, &BattleHUDMenu::OnRevive));
    BattleMessage::RegisterAction(BattleMessage::Type::Revived, Bind(this, &BattleHUDMenu::OnRevive));
}

// False as long as no panel has been chosen, which is the case before the first opening.
bool BattleHUDMenu::ShowReadout() const {
    return m_CurrentMenu && m_CurrentMenu->ShowReadout();
}

void BattleHUDMenu::OnRevive(const CombatUnit&) {
    MenuManager::Instance()->OpenMenu<BattleHUDMenu>();
}

void BattleHUDMenu::OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data) {
    m_CurrentState = data.State;
    if (!m_PauseButton) return;
    const int state = static_cast<int>(data.State);
    // True when all the state's bits lie within the mask 56, which is 8 + 16 + 32. A state of 16
    // gives 16 & 56 = 16 and shows the button; a state of 4 gives 0, which differs from 4, and
    // hides it.
    m_PauseButton->GetSceneObject()->SetActive((state & ValidPauseButtonState) == state);
    // Pointers to the old room's targets are dropped with the room, before the next one adds its
    // own.
    if (data.State == RoomStates::Teardown && m_OffScreenIndicatorWidget) m_OffScreenIndicatorWidget->UntrackAll();
    if (data.State == RoomStates::SettingUp && m_Movement) m_Movement->Reinit();
}

// For the confirm, pause and level-up menus a closing animation still counts as blocking; the
// complete and NPC menus are asked for by type and only while open.
bool BattleHUDMenu::IsAnyBlockingMenuOpen() {
    const Ref<MenuManager> menus = MenuManager::Instance();
    return menus->IsMenuOpenOrClosing<GenericConfirmMenu>() || menus->IsMenuOpenOrClosing<PauseMenu>() ||
           menus->IsMenuTypeOpen<BattleCompleteMenu>() || menus->IsMenuOpenOrClosing<LevelUpMenu>() ||
           menus->IsMenuTypeOpen<NpcMenu>();
}

// Opens the pause menu when the app is paused in the middle of a battle. Each test below names a
// situation in which that menu would be unwanted; the message for the app's return is ignored, so
// the run stays paused until the player resumes it.
void BattleHUDMenu::OnAppPaused(const GameStateMessage::Pause& pause) {
    if (!pause.Paused || GameStateManager::GetGameState() != GameState::Battle) return;
    if (!GameStateManager::IsStateChangeComplete()) {
        Core::DebugUtil::Log("[BattleHUDMenu] OnAppPaused(): In state change, early out");
        return;
    }
    if (IsAnyBlockingMenuOpen()) return;
    // A tutorial canvas over the room has paused the run already, and waits for its own tap.
    Ref<RoomProperties> room;
    Ref<Tutorial::TutorialCanvas> top;
    // All three must hold: a director, a current room and a canvas on top. A canvas without a room
    // does not hold the pause back.
    if (const auto director = Director::Get<ChapterDirector>();
        director && director->TryGetRoomProperties(room) &&
        Tutorial::TutorialCanvasManager::Instance()->TryGetTopTutorialCanvas(top))
        return;
    // A dead hero gets no pause menu. A missing hero or missing health does not prevent it, as
    // only a confirmed death returns here.
    if (Ref<CombatUnit> player; GameUtil::TryGetMainPlayer(player)) {
        if (const auto health = player->GetHealth(); health && health->IsDead()) return;
    }
    OnPauseButtonClicked();
}
