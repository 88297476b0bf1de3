/*
 * Holds the commands with which a tutorial step changes menus, input, maps, time and toasts. A
 * step runs Execute when it reaches the list that holds the command; for the pre-start and start
 * lists it calls CleanUp later, and a command that has to undo something keeps what it needs in
 * its members. The highlight and the overlay first wait for a widget, so CleanUp may come before
 * their effect and then cancels the wait. The queue, scroll, refresh and renderer commands act
 * once and keep nothing to undo.
 */
#include "tutorial/game/game_commands.h"

#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "core/services/mono_director.h"
#include "core/time/time_scale_manager.h"
#include "engine/base/format.h"
#include "engine/gfx/renderer.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/rect_transform.h"
#include "meta/talents/talent_data.h"
#include "meta/talents/ui/relic_toast.h"
#include "rooms/puzzles/puzzle_timer_hud_widget.h"
#include "run/chapters/chapter_map_manager.h"
#include "run/chapters/dungeon_map_manager.h"
#include "run/ui/battle_hud_menu.h"
#include "store/purchases/store_message.h"
#include "store/ui/store_menu.h"
#include "tutorial/canvas/tutorial_canvas_manager.h"
#include "tutorial/canvas/tutorial_canvases.h"
#include "tutorial/engine/stage_base.h"
#include "ui/menus/menu_manager.h"
#include "ui/toasts/toast_data.h"
#include "ui/toasts/toast_overlay_menu.h"
#include "ui/util/input_behaviours.h"

QUOR_REGISTER(TutorialHighlightCommand) {
    QUOR_FIELDS(m_ID, m_HighlightFX);
}
QUOR_REGISTER(StopMenuQueueCommand) {}
QUOR_REGISTER(PlayMenuQueueCommand) {}
QUOR_REGISTER(DisableGameInputCommand) {}
QUOR_REGISTER(DisableUIInputCommand) {
    QUOR_FIELDS(m_Transparent);
}
QUOR_REGISTER(DisableShopScrollCommand) {}
QUOR_REGISTER(TutorialRefreshShopCommand) {
    QUOR_FIELDS(m_ShowNetworkOverlayMenu);
}
QUOR_REGISTER(TutorialScrollToChapterCommand) {
    QUOR_FIELDS(m_InstantScroll, m_WantedChapter);
}
QUOR_REGISTER(TutorialScrollToDungeonFloorCommand) {
    QUOR_FIELDS(m_InstantScroll, m_WantedFloorIndex);
}
QUOR_REGISTER(TutorialSetGOCommand) {
    QUOR_FIELDS(m_GameObjectName, m_SetState);
}
QUOR_REGISTER(TutorialToastCommand) {
    QUOR_FIELDS(m_ToastDuration, m_Title, m_Description, m_TalentID);
}
QUOR_REGISTER(SetTimeScaleCommand) {
    QUOR_FIELDS(m_TimeScale);
}
QUOR_REGISTER(TutorialOverlayCommand) {
    QUOR_FIELDS(m_ID);
}

using Core::DebugUtil::Log;
using Tutorial::TutorialCanvasManager;

namespace {

// Nulls are skipped, so CleanUp may call this after a highlight that never happened, with no image
// and an empty list.
void SetRaycastTargets(const Ref<engine::Image>& image, const std::vector<Ref<engine::Image>>& children, bool on) {
    if (image) image->SetRaycastTarget(on);
    for (const Ref<engine::Image>& child : children) {
        if (child) child->SetRaycastTarget(on);
    }
}

} // namespace

void TutorialHighlightCommand::Execute() {
    // CleanUp leaves this true, and FollowWidget would end at once in a second run.
    m_IsDone = false;
    m_Wait = TutorialWidgetWait::Start(Stage(), m_ID, Bind(this, &TutorialHighlightCommand::Highlight));
}

void TutorialHighlightCommand::Highlight(const Ref<TutorialWidget>& widget) {
    m_HighlightedGO = widget->GetSceneObject();
    m_HighlightedGO->SetActive(true);
    m_AddedCanvas = Tutorial::LiftAboveTutorial(widget->GetRectTransform());
    m_Image = widget->GetComponent<engine::Image>();
    m_ImageChildren = widget->GetComponentsInChildren<engine::Image>(true);
    SetRaycastTargets(m_Image, m_ImageChildren, false);
    // Without an effect there is nothing to follow, and no task is started.
    if (!m_HighlightFX) return;
    m_HighlightFXGO = engine::Instantiate(m_HighlightFX, widget->GetTransform());
    m_HighlightFXGO->GetTransform()->SetLocalScale(Vector3(1));
    m_Task = Core::TaskManager::Instance()->CreateTask(FollowWidget(widget->GetRectTransform()->Size()));
    m_Task->Start();
}

// The size comes by value because the routine outlives the call that made it; it stays as it was
// at the highlight, while the position is read anew on each pass.
Routine TutorialHighlightCommand::FollowWidget(Vector2 size) {
    // Tested again after every wait, because CleanUp or the loss of either object may have come in
    // between.
    while (!m_IsDone && m_HighlightFXGO && m_HighlightedGO) {
        m_HighlightFXGO->GetTransform()->SetPosition(m_HighlightedGO->GetTransform()->Position());
        if (const auto rect = Cast<engine::RectTransform>(m_HighlightFXGO->GetTransform())) {
            rect->SetSize(engine::UiAxis::Vertical, size.y);
            rect->SetSize(engine::UiAxis::Horizontal, size.x);
        }
        co_await WaitRealSeconds(m_UpdateDelay);
    }
}

void TutorialHighlightCommand::CleanUp() {
    m_IsDone = true;
    // Without this, a widget that turns up later would be highlighted with nothing left to undo
    // it.
    if (const auto wait = std::exchange(m_Wait, nullptr)) wait->Cancel();
    if (const auto object = std::exchange(m_HighlightedGO, nullptr))
        Tutorial::DropLift(Cast<engine::RectTransform>(object->GetTransform()), m_AddedCanvas);
    if (const auto effect = std::exchange(m_HighlightFXGO, nullptr)) engine::Destroy(effect);
    SetRaycastTargets(m_Image, m_ImageChildren, true);
    m_Image = nullptr;
    m_ImageChildren.clear();
}

void StopMenuQueueCommand::Execute() {
    // The key is the stage's name, the same for all its steps, so a stop in one step and a
    // PlayMenuQueueCommand in a later one match. The stop lasts past its own step.
    const std::string& key = Stage()->Name();
    Log("[StopMenuQueueCommand] - [", key, "]");
    if (!MenuManager::Instance()->IsQueueStoppedBy(key)) MenuManager::Instance()->StopQueuedMenus(key);
}

void PlayMenuQueueCommand::Execute() {
    const std::string& key = Stage()->Name();
    // Lifts only the stop of its own stage; other keys stay.
    if (MenuManager::Instance()->IsQueueStoppedBy(key)) MenuManager::Instance()->PlayQueuedMenus(key);
}

void DisableGameInputCommand::Execute() {
    Core::UI::InterceptInputBehaviour::Tutorial(true);
}

void DisableGameInputCommand::CleanUp() {
    Core::UI::InterceptInputBehaviour::Tutorial(false);
}

void DisableUIInputCommand::Execute() {
    TutorialCanvasManager::Instance()->OpenTutorialCanvas<Tutorial::TutorialDisableUIInputCanvas>(
        New<Tutorial::TutorialDisableUIInputData>(m_Transparent));
}

void DisableUIInputCommand::CleanUp() {
    TutorialCanvasManager::Instance()->CloseCanvas<Tutorial::TutorialDisableUIInputCanvas>();
}

void DisableShopScrollCommand::Execute() {
    // The menu found here is kept, so CleanUp gives scrolling back to that same menu instead of
    // looking it up again.
    if (!MenuManager::Instance()->TryGetMenu(m_Menu)) {
        Core::DebugUtil::Warning("StoreMenu can't be found");
        return;
    }
    m_Menu->ToggleScrollRect(false);
}

void DisableShopScrollCommand::CleanUp() {
    if (const auto menu = std::exchange(m_Menu, nullptr)) menu->ToggleScrollRect(true);
}

void TutorialRefreshShopCommand::Execute() {
    StoreMessage::ForceRefreshShopData data;
    data.ShowNetworkOverlayMenu = m_ShowNetworkOverlayMenu;
    StoreMessage::Route(StoreMessage::Type::ForceRefresh, data);
}

void TutorialScrollToChapterCommand::Execute() {
    // Chapters are counted from 1 and the map from 0: chapter 3 becomes index 2, and 0 becomes -1,
    // which is refused.
    const int index = m_WantedChapter - 1;
    if (index < 0) {
        Core::DebugUtil::Error(Format("You are asking to scroll the camera to no valid chapter index: [{0}]", index));
        return;
    }
    Ref<ChapterMapManager> map;
    // Without a map there is no scroll and no error.
    if (MonoDirector::TryGet(map)) map->ScrollToChapterByIndex(index, m_InstantScroll);
}

void TutorialScrollToDungeonFloorCommand::Execute() {
    // This value is an index already, so 0 is the first valid one.
    if (m_WantedFloorIndex < 0) {
        Core::DebugUtil::Error(
            Format("You are asking to scroll the camera to no valid dungeon floor index: [{0}]", m_WantedFloorIndex));
        return;
    }
    Ref<DungeonMapManager> map;
    if (MonoDirector::TryGet(map)) map->ScrollToNodeByIndex(m_WantedFloorIndex, m_InstantScroll);
}

void TutorialSetGOCommand::Execute() {
    if (m_GameObjectName.empty()) return;
    const Ref<engine::SceneObject> object = engine::SceneObject::Find(m_GameObjectName);
    if (!object) {
        Core::DebugUtil::DevException("[TutorialSetGOCommand] No GameObject with the name " + m_GameObjectName +
                                      " was found");
        return;
    }
    // Only renderers are switched, so the object itself stays active. Children count only when the
    // object has no renderer of its own.
    std::vector<Ref<engine::Renderer>> renderers = object->GetComponents<engine::Renderer>();
    if (renderers.empty()) renderers = object->GetComponentsInChildren<engine::Renderer>(true);
    for (const Ref<engine::Renderer>& renderer : renderers) renderer->SetEnabled(m_SetState);
}

void TutorialToastCommand::Execute() {
    // Either text makes a plain toast; the talent's relic toast comes only when both are empty. An
    // unknown talent returns before the HUD part, so the puzzle timer stays as it is.
    if (m_Title.empty() && m_Description.empty()) {
        Ref<TalentData> talent;
        if (!TalentDB::TryGet(m_TalentID, talent)) return;
        ToastOverlayMenu::EnqueueToast(New<RelicToast>(talent, m_ToastDuration));
    } else {
        ToastOverlayMenu::EnqueueToast(
            New<RuntimeToast>(LocUtil::Localize(m_Title), LocUtil::Localize(m_Description), m_ToastDuration));
    }
    Ref<BattleHUDMenu> hud;
    if (!MenuManager::Instance()->TryGetMenu(hud) || !hud->IsOpenOrBackgrounded() || !hud->PuzzleTimerWidget()) return;
    // Hidden until CleanUp, which shows a timer again only if one was remembered here.
    m_PuzzleTimer = hud->PuzzleTimerWidget()->GetSceneObject();
    m_PuzzleTimer->SetActive(false);
}

void TutorialToastCommand::CleanUp() {
    ToastOverlayMenu::HideToastsIfAny(true);
    if (const auto timer = std::exchange(m_PuzzleTimer, nullptr)) timer->SetActive(true);
}

void SetTimeScaleCommand::Execute() {
    m_Handle = Core::TimeScaleManager::StartTimeEvent(m_TimeScale, false);
}

void SetTimeScaleCommand::CleanUp() {
    // The invalid handle is put back first, so a second CleanUp ends nothing.
    const int32_t handle = std::exchange(m_Handle, Core::TimeScaleManager::InvalidHandle());
    if (handle != Core::TimeScaleManager::InvalidHandle()) Core::TimeScaleManager::EndTimeEvent(handle);
}

void TutorialOverlayCommand::Execute() {
    m_Wait = TutorialWidgetWait::Start(Stage(), m_ID, Bind(this, &TutorialOverlayCommand::Open));
}

// The widget is only a sign that the overlay can open: the canvas gets the ID, not the widget.
void TutorialOverlayCommand::Open(const Ref<TutorialWidget>&) {
    m_Opened = static_cast<bool>(TutorialCanvasManager::Instance()->OpenTutorialCanvas<Tutorial::TutorialOverlayCanvas>(
        New<Tutorial::TutorialOverlayData>(m_ID)));
}

void TutorialOverlayCommand::CleanUp() {
    if (const auto wait = std::exchange(m_Wait, nullptr)) wait->Cancel();
    // Closing goes by canvas type, so a command that opened nothing must not close what another
    // one opened.
    if (std::exchange(m_Opened, false))
        TutorialCanvasManager::Instance()->CloseCanvas<Tutorial::TutorialOverlayCanvas>();
}
