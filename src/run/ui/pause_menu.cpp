/*
 * Runs the in-battle pause screen: it holds the battle's time, fills in chapter and room, and
 * turns presses into sound, filter, resume or quit actions. Awake binds the buttons;
 * OnOpenInternal then takes the time hold, brings the switches in line and lets the abilities
 * widget rebuild its cards, and OnClosedInternal undoes this. Sound state is read from and written
 * to AudioMixerManager, while the state of the group filters is kept here and passed to the widget
 * through TogglePowerUps. Going home first asks through GenericConfirmMenu, whose two answers come
 * back as OnHomeConfirmation and OnResume.
 */
#include "run/ui/pause_menu.h"

#include "core/localization/loc_util.h"
#include "core/services/director.h"
#include "core/time/time_scale_manager.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/text.h"
#include "fx/audio/audio_mixer_manager.h"
#include "game/game_util.h"
#include "run/battle_message.h"
#include "run/chapter_director.h"
#include "run/chapters/chapter_data.h"
#include "run/ui/player_abilities_widget.h"
#include "tutorial/canvas/tutorial_canvas_manager.h"
#include "tutorial/canvas/tutorial_canvases.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/menu_manager.h"
#include "ui/popups/generic_confirm_menu.h"
#include "ui/toasts/toast_overlay_menu.h"

QUOR_REGISTER(PauseMenu) {
    // The group flags and m_Pause are not listed: they are run-time state that opening the menu
    // sets.
    QUOR_FIELDS(m_ChapterText, m_RoomText, m_ResumeButton, m_HomeButton, m_PlayerAbilitiesWidget, m_ToggleMusicButton,
                m_ToggleSFXButton, m_ToggleMusicSlider, m_ToggleSFXSlider, m_AbilitiesToggle, m_ConsumablesToggle,
                m_PerksToggle, m_ActiveMusicController, m_UnactiveMusicController, m_ActiveSFXController,
                m_UnactiveSFXController, m_ActiveAbilitiesToggleController, m_UnactiveAbilitiesToggleController,
                m_ActiveConsumablesToggleController, m_UnactiveConsumablesToggleController,
                m_ActivePerksToggleController, m_UnactivePerksToggleController);
}
QUOR_ENUM(PowerupType, Undefined, Ability, Consumable, Perk);

namespace {
// Hooks up one group switch. Both controllers are tied to the button's own scene object, so
// without a button there is nothing to animate and the pair is left uninitialized.
void BindToggle(const Ref<UberButton>& button, const Ref<RizevController>& on, const Ref<RizevController>& off,
                const Delegate<void()>& pressed) {
    if (!button) return;
    button->RegisterOnActivePressed(pressed);
    on->Initialize(button->GetSceneObject());
    off->Initialize(button->GetSceneObject());
}

/// A group switch is a filter: its "On" look shows while its group is shown. Set at once, so that an animation cut
/// short by the menu's own never leaves a switch that is on looking off.
void ShowGroupSwitch(const Ref<UberButton>& button, bool on) {
    if (!button) return;
    // A button without a child named "On" keeps its look; the filter itself still works, since it
    // does not depend on this object.
    if (const auto look = button->GetTransform()->Find("On")) look->GetSceneObject()->SetActive(on);
}
} // namespace

void PauseMenu::Awake() {
    BattleBaseMenu::Awake();
    if (m_ResumeButton) m_ResumeButton->RegisterOnActivePressed(Bind(this, &PauseMenu::OnResume));
    if (m_HomeButton) m_HomeButton->RegisterOnActivePressed(Bind(this, &PauseMenu::OnHomeButton));
    if (m_ToggleMusicButton) MusicSwitch().Initialize(m_ToggleMusicSlider, Bind(this, &PauseMenu::ToggleMusic));
    if (m_ToggleSFXButton) SFXSwitch().Initialize(m_ToggleSFXSlider, Bind(this, &PauseMenu::ToggleSFX));
    BindToggle(m_AbilitiesToggle, m_ActiveAbilitiesToggleController, m_UnactiveAbilitiesToggleController,
               Bind(this, &PauseMenu::ToggleAbilities));
    BindToggle(m_ConsumablesToggle, m_ActiveConsumablesToggleController, m_UnactiveConsumablesToggleController,
               Bind(this, &PauseMenu::ToggleConsumables));
    BindToggle(m_PerksToggle, m_ActivePerksToggleController, m_UnactivePerksToggleController,
               Bind(this, &PauseMenu::TogglePerks));
}

void PauseMenu::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    BattleBaseMenu::AddControllers(controllers);
    // Adds the on/off pairs of the five switches to whatever the base class has put in the list,
    // so the base entries keep their places at the front.
    controllers.insert(
        controllers.end(),
        {m_ActiveMusicController, m_UnactiveMusicController, m_ActiveSFXController, m_UnactiveSFXController,
         m_ActiveAbilitiesToggleController, m_UnactiveAbilitiesToggleController, m_ActiveConsumablesToggleController,
         m_UnactiveConsumablesToggleController, m_ActivePerksToggleController, m_UnactivePerksToggleController});
}

// A new AnimatedSwitch is built for each call, so what must last between calls has to live in the
// button and the two controllers handed to it, not in the switch object.
AnimatedSwitch PauseMenu::MusicSwitch() const {
    return {m_ToggleMusicButton, m_ActiveMusicController, m_UnactiveMusicController};
}

AnimatedSwitch PauseMenu::SFXSwitch() const {
    return {m_ToggleSFXButton, m_ActiveSFXController, m_UnactiveSFXController};
}

// Runs on opening and again from OnRefocused, so every step here has to bear repeating. One effect
// is that a group the player had hidden is shown again after a refocus.
void PauseMenu::OnOpenInternal(const Ref<NullMenuData>&) {
    // The time scale is held at 0 until m_Pause.End(), which is called on closing and on the
    // confirmed way home.
    m_Pause.Start(0, false);
    // Without a chapter director both texts keep what they last held.
    if (const auto director = Director::Get<ChapterDirector>()) {
        if (const auto chapter = director->GetChapterData(); chapter && m_ChapterText)
            m_ChapterText->SetText(chapter->NameText());
        // The battle bar's count, in which the gate room that opens a chapter is room 0: one more here had the two
        // disagree about the room the player stands in.
        if (m_RoomText) m_RoomText->SetText(Concat("Room ", director->CurrentRoomIndex()));
    }
    UpdateAudioToggles();
    // The menu and the widget each keep their own flags for the groups: this call resets the
    // menu's, and HandleOpen resets the widget's. Were one side left out, say the menu at true and
    // the widget at hidden, the next press would send false and change nothing on screen.
    ResetPowerupToggles();
    if (m_PlayerAbilitiesWidget) m_PlayerAbilitiesWidget->HandleOpen();
    ToastOverlayMenu::HideToastsIfAny(true);
    Ref<Tutorial::TutorialMessageCanvas> message;
    if (Tutorial::TutorialCanvasManager::Instance()->TryGetTutorialCanvas(message))
        message->GetSceneObject()->SetActive(false);
}

void PauseMenu::OnClosedInternal() {
    ToastOverlayMenu::HideToastsIfAny(false);
    // Opening keeps no reference to the canvas it hid, so closing looks up whichever tutorial
    // canvas is on top at this moment and shows that one.
    if (Ref<Tutorial::TutorialCanvas> top; Tutorial::TutorialCanvasManager::Instance()->TryGetTopTutorialCanvas(top))
        top->GetSceneObject()->SetActive(true);
    m_Pause.End();
    if (m_PlayerAbilitiesWidget) m_PlayerAbilitiesWidget->HandleClose();
}

void PauseMenu::UpdateAudioToggles() {
    const auto mixer = AudioMixerManager::Instance();
    if (!mixer) return;
    // The mixer speaks of muted and the switch of on, hence the negation: IsMusicMuted() false
    // shows the switch as on. Without a mixer both switches stay as they are.
    if (m_ToggleMusicButton) MusicSwitch().Show(!mixer->IsMusicMuted());
    if (m_ToggleSFXButton) SFXSwitch().Show(!mixer->IsSFXMuted());
}

void PauseMenu::ToggleMusic() {
    bool on = false;
    // TryFlip may refuse the press, in which case the mixer is left alone. When it accepts, `on`
    // holds the new state: a flip to off gives on = false and so MuteMusic(true).
    if (!MusicSwitch().TryFlip(on)) return;
    if (const auto mixer = AudioMixerManager::Instance()) mixer->MuteMusic(!on);
}

void PauseMenu::ToggleSFX() {
    bool on = false;
    if (!SFXSwitch().TryFlip(on)) return;
    if (const auto mixer = AudioMixerManager::Instance()) mixer->MuteSFX(!on);
}

// Changes the menu's side alone; the widget is not told, so a caller must reset it as well, as
// OnOpenInternal does through HandleOpen.
void PauseMenu::ResetPowerupToggles() {
    m_AbiltiesToggled = m_ConsumablesToggled = m_PerksToggled = true;
    m_ActiveAbilitiesToggleController->Play();
    m_ActiveConsumablesToggleController->Play();
    m_ActivePerksToggleController->Play();
    for (const auto& button : {m_AbilitiesToggle, m_ConsumablesToggle, m_PerksToggle}) ShowGroupSwitch(button, true);
}

void PauseMenu::ToggleAbilities() {
    TogglePowerUps(m_ActiveAbilitiesToggleController, m_UnactiveAbilitiesToggleController, m_AbiltiesToggled,
                   PowerupType::Ability);
}

void PauseMenu::ToggleConsumables() {
    TogglePowerUps(m_ActiveConsumablesToggleController, m_UnactiveConsumablesToggleController, m_ConsumablesToggled,
                   PowerupType::Consumable);
}

void PauseMenu::TogglePerks() {
    TogglePowerUps(m_ActivePerksToggleController, m_UnactivePerksToggleController, m_PerksToggled, PowerupType::Perk);
}

// `flag` refers to one of the menu's own members and is flipped in place. With m_PerksToggled at
// true, a press makes it false, switches the perk button's "On" look off, calls TogglePerks(false)
// on the widget and plays the `off` controller.
void PauseMenu::TogglePowerUps(const Ref<RizevController>& on, const Ref<RizevController>& off, bool& flag,
                               PowerupType type) {
    flag = !flag;
    const std::initializer_list<std::pair<PowerupType, Ref<UberButton>>> switches{
        {PowerupType::Ability, m_AbilitiesToggle},
        {PowerupType::Consumable, m_ConsumablesToggle},
        {PowerupType::Perk, m_PerksToggle}};
    for (const auto& [kind, button] : switches) {
        if (kind == type) ShowGroupSwitch(button, flag);
    }
    if (m_PlayerAbilitiesWidget) {
        switch (type) {
            case PowerupType::Ability: m_PlayerAbilitiesWidget->ToggleAbilities(flag); break;
            case PowerupType::Consumable: m_PlayerAbilitiesWidget->ToggleConsumables(flag); break;
            case PowerupType::Perk: m_PlayerAbilitiesWidget->TogglePerks(flag); break;
            // No group stands behind Undefined, so no button look and no cards change for it.
            case PowerupType::Undefined: break;
        }
    }
    (flag ? on : off)->Play();
}

void PauseMenu::OnHomeButton() {
    const auto confirm = New<ConfirmationData>();
    confirm->LocalizedTitle = LocUtil::Localize("Menu_Confirm_HomeTitle");
    confirm->LocalizedMessage = LocUtil::Localize("Menu_Confirm_HomeBody");
    confirm->LocalizedAcceptText = LocUtil::Localize("Menu_Okay");
    confirm->LocalizedRejectText = LocUtil::Localize("Common_Resume");
    confirm->ShowAcceptButton = true;
    confirm->ShowRejectButton = true;
    confirm->AcceptIsDestructive = true;
    confirm->OnAcceptClicked = Bind(this, &PauseMenu::OnHomeConfirmation);
    // Declining does not lead back to the pause menu: it resumes the battle, as the reject
    // button's text says.
    confirm->OnRejectClicked = Bind(this, &PauseMenu::OnResume);
    MenuManager::Instance()->OpenMenu<GenericConfirmMenu>(confirm);
}

// The hold on time is released before the quit message and the results menu, so that neither
// starts while this menu still keeps the time scale at 0.
void PauseMenu::OnHomeConfirmation() {
    MenuManager::Instance()->CloseMenu<GenericConfirmMenu>();
    m_Pause.End();
    BattleMessage::Route(BattleMessage::Type::Quit, NullMessageData::Empty);
    GameUtil::OpenBattleCompleteMenu(false, false);
}

// Shared by the resume button and the confirmation's reject button. The closing is left to a
// routine because in the second case the confirmation may still be in the menu stack.
void PauseMenu::OnResume() {
    StartRoutine(CloseAfterConfirmation());
}

Routine PauseMenu::CloseAfterConfirmation() {
    // Looks again until the confirmation has left the stack, so that CloseMenu does not run
    // underneath it. With no confirmation open there is nothing to wait for.
    co_await WaitWhile([] { return MenuManager::Instance()->IsMenuInStack<GenericConfirmMenu>(); });
    CloseMenu();
}
