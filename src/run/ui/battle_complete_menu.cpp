/*
 * Runs the end screen over two panels, the revive offer and the results. OnOpen holds the battle,
 * pauses the music, picks the panel and puts the hero's model on a matching stage. From the offer,
 * SetupBattleCompleteSubmenu moves on to the results, while the end of the offer's close animation
 * leads through OnReviveShown to HandleRevive, which closes the menu. m_ModelContext is the shared
 * handle of the model shown: SetupCharacter sets it, UpdateModelAnimation changes its animation
 * and CleanUp pops it. OnClosed ends the hold on the battle.
 */
#include "run/ui/battle_complete_menu.h"

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "combat/player/cameras/main_camera.h"
#include "core/logging/debug_util.h"
#include "core/services/director.h"
#include "core/time/time_scale_manager.h"
#include "data/authoring/validate_attributes.h"
#include "engine/audio/audio_clip.h"
#include "engine/gfx/camera.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/image.h"
#include "fx/models/model_viewer.h"
#include "fx/models/vessa_model_viewer_context.h"
#include "fx/music/music_manager.h"
#include "items/keys/key_catalog.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_message.h"
#include "run/ui/battle_complete_submenu.h"
#include "run/ui/player_abilities_widget.h"
#include "run/ui/revive_submenu.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/menu_manager.h"
#include "ui/toasts/toast_overlay_menu.h"

QUOR_REGISTER(BattleCompleteMenuData) {
    QUOR_FIELDS(ChapterComplete, CanRevive);
}

QUOR_REGISTER(BattleCompleteMenu) {
    const auto templateName = Data::Validate::String::AssetExists<engine::SceneObject>(Data::Blanks::Allowed);
    const auto sound = Data::Validate::String::AssetExists<engine::AudioClip>(Data::Blanks::Allowed);
    QUOR_FIELDS(m_OpenBattleCompleteSubmenu, m_CloseBattleCompleteSubmenu, m_OpenReviveSubmenu, m_CloseReviveSubmenu,
                m_MainMenuButton, m_CharacterContainer, m_CharacterImage);
    QUOR_FIELD(m_CharacterVictoryStageName).Mark(templateName);
    QUOR_FIELD(m_CharacterDefeatStageName).Mark(templateName);
    QUOR_FIELDS(m_ReviveTimeOutAnimName, m_ReviveAnimName, m_VictoryAnimationName, m_DefeatAnimationName);
    QUOR_FIELD(m_DefeatOneShotName).Mark(sound);
    QUOR_FIELD(m_VictoryOneShotName).Mark(sound);
    QUOR_FIELDS(m_ReviveSubmenu, m_BattleCompleteSubmenu, m_PlayerAbilitiesWidget);
    QUOR_FIELD(m_UnlockTokenRevive).Mark(Data::Validate::String::ExistsInCatalog<KeyCatalog>(Data::Blanks::Allowed));
}

QUOR_REGISTER(DungeonBattleCompleteMenu) {}

namespace {
// A missing part counts as inactive, so callers can test an optional panel without a null check of
// their own.
bool IsActive(const Ref<engine::Behaviour>& part) {
    return part && part->GetSceneObject()->ActiveSelf();
}
} // namespace

void BattleCompleteMenu::Awake() {
    FullscreenMenuT::Awake();
    if (m_MainMenuButton)
        m_MainMenuButton->RegisterOnActivePressed(Bind(this, &BattleCompleteMenu::OnMainMenuButtonClicked));
    if (m_BattleCompleteSubmenu) {
        m_OpenBattleCompleteSubmenu->Initialize(m_BattleCompleteSubmenu->GetSceneObject());
        m_CloseBattleCompleteSubmenu->Initialize(m_BattleCompleteSubmenu->GetSceneObject());
    }
    if (m_ReviveSubmenu) {
        m_OpenReviveSubmenu->Initialize(m_ReviveSubmenu->GetSceneObject());
        m_CloseReviveSubmenu->Initialize(m_ReviveSubmenu->GetSceneObject());
        // The hero comes back once the revive has been shown: when the offer's close animation ends.
        m_CloseReviveSubmenu->RegisterActionOnEnd(Bind(this, &BattleCompleteMenu::OnReviveShown));
    }
}

void BattleCompleteMenu::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    FullscreenMenuT::AddControllers(controllers);
    controllers.insert(controllers.end(), {m_OpenBattleCompleteSubmenu, m_CloseBattleCompleteSubmenu,
                                           m_OpenReviveSubmenu, m_CloseReviveSubmenu});
}

// The answer is read from the scene and not from a stored state, so showing or hiding the revive
// panel is what changes it. With neither panel active it is BattleComplete.
SubMenuType BattleCompleteMenu::CurrentSubMenu() const {
    return IsActive(m_ReviveSubmenu) ? SubMenuType::Revive : SubMenuType::BattleComplete;
}

void BattleCompleteMenu::OnOpen(const Ref<BattleCompleteMenuData>& menuData) {
    // Opening without data counts as a defeat with no revive, since both flags default to false.
    const Ref<BattleCompleteMenuData> data = menuData ? menuData : New<BattleCompleteMenuData>();
    m_Pause.Start(0, false);
    if (const auto music = Director::Get<MusicManager>()) music->Pause();
    ToastOverlayMenu::HideToastsIfAny(true);

    const auto inventory = QuorAccount::Inventory();
    // All four conditions must hold: an inventory, the unlock key in it, data that allows a
    // revive, and a chapter not completed. If they hold but the template has no revive panel, the
    // results are shown instead.
    const bool offerRevive =
        inventory && inventory->HasKey(m_UnlockTokenRevive) && data->CanRevive && !data->ChapterComplete;
    if (offerRevive && m_ReviveSubmenu) {
        // OnRefocused can run this again while the results are up, so they are cleaned and hidden
        // before the offer takes their place.
        if (IsActive(m_BattleCompleteSubmenu)) {
            m_CloseBattleCompleteSubmenu->Play();
            m_BattleCompleteSubmenu->CleanUp();
            m_BattleCompleteSubmenu->GetSceneObject()->SetActive(false);
        }
        m_ReviveSubmenu->GetSceneObject()->SetActive(true);
        m_OpenReviveSubmenu->Play();
        m_ReviveSubmenu->OnSetup();
    } else {
        if (IsActive(m_ReviveSubmenu)) m_ReviveSubmenu->GetSceneObject()->SetActive(false);
        ShowResults();
    }

    m_AnimationToUse = data->ChapterComplete ? m_VictoryAnimationName : m_DefeatAnimationName;
    m_CharacterStageToUse = data->ChapterComplete ? m_CharacterVictoryStageName : m_CharacterDefeatStageName;
    if (const auto music = Director::Get<MusicManager>())
        music->PlayOneShot(data->ChapterComplete ? m_VictoryOneShotName : m_DefeatOneShotName);
    // The last opening's model is popped before a new context replaces it; otherwise
    // m_ModelContext would be overwritten and the old one could no longer be popped. The stage
    // name must be set by now, because SetupCharacter reads it.
    CleanUp();
    SetupCharacter(m_AnimationToUse);
    if (m_PlayerAbilitiesWidget) m_PlayerAbilitiesWidget->HandleOpen();
}

void BattleCompleteMenu::ShowResults() {
    if (!m_BattleCompleteSubmenu) return;
    m_BattleCompleteSubmenu->GetSceneObject()->SetActive(true);
    m_OpenBattleCompleteSubmenu->Play();
    m_BattleCompleteSubmenu->OnSetup();
}

void BattleCompleteMenu::SetupCharacter(const std::string& animation) {
    // Hidden until ShowCharacter runs as the viewer's callback. The early return below leaves it
    // hidden and stores no context, which turns later animation changes into no-ops.
    if (m_CharacterContainer) m_CharacterContainer->SetActive(false);
    const Ref<Loadout> loadout = Loadout::CreateForEquippedOutfit(Loadout::Type::Menu);
    loadout->EnsureWeaponEquipped();
    const auto context = New<VessaModelViewerContext>(loadout, m_CharacterStageToUse, m_CharacterImage);
    context->SetForceReload(true);
    context->SetAnimationOrNodeName(animation);
    context->SetUpdateInRealtime(true);
    if (context->ModelAssetName().empty()) {
        Core::DebugUtil::LogOnce("[BattleCompleteMenu] The hero row names no model view, so her picture stays hidden");
        return;
    }
    // Stored before the push, so that CleanUp can pop the context even if the menu closes before
    // ShowCharacter is called.
    m_ModelContext = context;
    Director::GetOrCreate<ModelViewer>()->Push(context, Bind(this, &BattleCompleteMenu::ShowCharacter));
}

void BattleCompleteMenu::ShowCharacter() {
    if (m_CharacterContainer) m_CharacterContainer->SetActive(true);
}

void BattleCompleteMenu::OnFinishedOpening() {
    if (const auto camera = SFCameras::MainCamera::Get(); camera && camera->GetCamera())
        camera->GetCamera()->SetEnabled(false);
}

// Turns back on the camera that OnFinishedOpening switched off. Both look it up anew and do
// nothing when there is none.
void BattleCompleteMenu::OnClosing() {
    if (const auto camera = SFCameras::MainCamera::Get(); camera && camera->GetCamera())
        camera->GetCamera()->SetEnabled(true);
}

void BattleCompleteMenu::OnClosed() {
    m_Pause.End();
    if (m_PlayerAbilitiesWidget) m_PlayerAbilitiesWidget->HandleClose();
    if (m_BattleCompleteSubmenu) m_BattleCompleteSubmenu->CleanUp();
    if (m_ReviveSubmenu) m_ReviveSubmenu->Reset();
    CleanUp();
}

// Regaining focus repeats the whole opening with the same data: the panel is chosen again and the
// model is rebuilt.
void BattleCompleteMenu::OnRefocused() {
    OnOpen(MenuData());
}

void BattleCompleteMenu::SetupBattleCompleteSubmenu(const Ref<BattleCompleteMenuData>&) {
    UpdateModelAnimation(m_ReviveTimeOutAnimName);
    if (IsActive(m_ReviveSubmenu)) m_ReviveSubmenu->GetSceneObject()->SetActive(false);
    if (m_MainMenuButton) m_MainMenuButton->SetActive(false);
    ShowResults();
}

void BattleCompleteMenu::PlayReviveAnimation() {
    UpdateModelAnimation(m_ReviveAnimName);
}

void BattleCompleteMenu::UpdateModelAnimation(const std::string& name) {
    if (!m_ModelContext) return;
    m_ModelContext->SetAnimationOrNodeName(name);
    m_ModelContext->UpdateModelAnimation();
}

// The end of the close animation does not by itself mean a revive: unless IsReviving holds, the
// menu stays open and the battle held.
void BattleCompleteMenu::OnReviveShown() {
    if (m_ReviveSubmenu && m_ReviveSubmenu->IsReviving()) HandleRevive();
}

void BattleCompleteMenu::HandleRevive() {
    BattleMessage::Route(BattleMessage::Type::ReviveTriggered, NullMessageData::Empty);
    ToastOverlayMenu::HideToastsIfAny(false);
    if (const auto music = Director::Get<MusicManager>()) music->UnPause();
    CloseMenu();
}

void BattleCompleteMenu::PauseReviveCountdown(bool pause) {
    if (m_ReviveSubmenu) m_ReviveSubmenu->PauseReviveCountdown(pause);
}

// Can be called repeatedly: the first call drops the context and later ones return at once. The
// context is dropped even when there is no viewer to pop it from.
void BattleCompleteMenu::CleanUp() {
    if (!m_ModelContext) return;
    if (const auto viewer = Director::Get<ModelViewer>()) viewer->Pop(m_ModelContext);
    m_ModelContext = nullptr;
}

void BattleCompleteMenu::OnMainMenuButtonClicked() {
    AccountBattle::FinishBattle();
}
