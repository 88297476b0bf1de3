/*
 * Runs the tutorial steps that talk to the player or move the interface. A canvas step packs its
 * settings and a close callback into a data object and opens a canvas with it; the callback marks
 * the step done, and the step's end closes the canvas. The popup step ends through its own close
 * callback, while the shop step finishes within its start. Checks that can give up the stage early
 * sit in OnPreStart.
 */
#include "tutorial/game/game_steps.h"

#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "data/authoring/validate_attributes.h"
#include "engine/gfx/sprite.h"
#include "engine/reflect/enum.h"
#include "engine/reflect/register.h"
#include "store/tables/store_item_data.h"
#include "store/ui/store_menu.h"
#include "tutorial/canvas/tutorial_canvas_manager.h"
#include "tutorial/canvas/tutorial_dialogue.h"
#include "tutorial/engine/stage_base.h"
#include "ui/menus/menu_manager.h"
#include "ui/popups/more_to_come_popup.h"

QUOR_REGISTER(DialogueStep) {
    // Blanks pass this validation, so a valid row may still lead to no dialogue; OnPreStart counts
    // the lines for that reason.
    QUOR_FIELD(m_DialogueDataCollectionID)
        .Mark(Data::Validate::String::ForeignKey<DialogueDataDB>(Data::Blanks::Allowed));
    QUOR_FIELDS(m_TapDelay);
}
QUOR_REGISTER(MessageStep) {
    QUOR_FIELD(m_Title).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_SubtTitle).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELDS(m_TextSpacing, m_Animation, m_Location, m_EndCondition, m_Duration, m_PuzzleImage, m_IsTransparent);
}
QUOR_REGISTER(HintStep) {
    QUOR_FIELDS(m_Transparency, m_ShowIcon, m_TapDelay, m_Icon);
    QUOR_FIELD(m_Body).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELDS(m_Position, m_Offset);
}
QUOR_REGISTER(ButtonStep) {
    QUOR_FIELDS(m_ID, m_Transparency);
}
QUOR_ENUM(OpenPopupStep::PopupName, MoreToCome);
QUOR_REGISTER(OpenPopupStep) {
    QUOR_FIELDS(m_PopupMenu);
}
QUOR_REGISTER(ShopScrollStep) {
    QUOR_FIELDS(m_StoreItemDataID);
}

using Tutorial::TutorialCanvasManager;

void TutorialCanvasStep::OpenCanvas(const engine::Type& canvas, const Ref<Tutorial::ITutorialData>& data) {
    // The canvas is remembered only when the manager did open it, so a refused opening leaves
    // nothing to close later.
    if (TutorialCanvasManager::Instance()->OpenTutorialCanvas(canvas, data)) m_Canvas = &canvas;
}

void TutorialCanvasStep::CloseCanvas() {
    // The field is cleared before the manager is called, so a second close, even one made during
    // this call, does nothing.
    if (const engine::Type* canvas = std::exchange(m_Canvas, nullptr))
        TutorialCanvasManager::Instance()->CloseCanvas(*canvas);
}

void TutorialCanvasStep::OnDestroy() {
    TutorialStep::OnDestroy();
    // A step dropped halfway has had no end to close its canvas. The manager may already be gone
    // by then, hence the Exists test.
    if (!IsDone() && TutorialCanvasManager::Exists()) CloseCanvas();
}

void DialogueStep::OnPreStart() {
    if (DialogueDataDB::GetCollectionCount(m_DialogueDataCollectionID) > 0) return;
    Stage()->GiveUp(Concat("its dialogue ", m_DialogueDataCollectionID, " has no lines"));
}

void DialogueStep::OnStart() {
    Ref<DialogueDataCollection> collection;
    // The result is not tested here: this relies on OnPreStart having found at least one line
    // under the same ID.
    DialogueDataDB::TryGetCollection(m_DialogueDataCollectionID, collection);
    OpenCanvas<Tutorial::TutorialDialogueCanvas>(
        New<Tutorial::TutorialDialogueData>(collection, m_TapDelay, CloseCallback(), nullptr, nullptr, nullptr));
}

void MessageStep::OnStart() {
    OpenCanvas<Tutorial::TutorialMessageCanvas>(
        New<Tutorial::TutorialMessageData>(CloseCallback(), m_Title, m_SubtTitle, m_TextSpacing, m_Animation,
                                           m_Location, m_EndCondition, m_Duration, m_PuzzleImage, m_IsTransparent));
}

void HintStep::OnStart() {
    OpenCanvas<Tutorial::TutorialHintCanvas>(New<Tutorial::TutorialHintData>(
        CloseCallback(), m_Body, m_ShowIcon, m_Icon, m_TapDelay, m_Transparency, m_Position, m_Offset));
}

void ButtonStep::OnStart() {
    // The canvas opens only once the widget is there; the wait is kept so that OnEnd can cancel
    // it.
    m_Wait = TutorialWidgetWait::Start(Stage(), m_ID, Bind(this, &ButtonStep::Open));
}

// The widget passed in only signals that it has come; the canvas data carries the ID set instead.
void ButtonStep::Open(const Ref<TutorialWidget>&) {
    OpenCanvas<Tutorial::TutorialButtonCanvas>(
        New<Tutorial::TutorialButtonData>(CloseCallback(), m_ID, m_Transparency));
}

void ButtonStep::OnEnd() {
    // Cancelled before the canvas is closed, so that a widget arriving late does not open a canvas
    // for a finished step.
    if (const auto wait = std::exchange(m_Wait, nullptr)) wait->Cancel();
    TutorialCanvasStep::OnEnd();
}

void OpenPopupStep::OnPreStart() {
    if (m_PopupMenu == PopupName::MoreToCome) return;
    // The stage is given up before the exception is reported, so it is already told to stop
    // however the report ends.
    Stage()->GiveUp("its popup is unknown");
    Core::DebugUtil::DevException("Unknown popup menu: " + std::string(engine::EnumName(m_PopupMenu)));
}

void OpenPopupStep::OnStart() {
    m_Menu = MenuManager::Instance()->OpenMenu<MoreToComePopup>(
        New<MoreToComePopupData>(Bind(this, &OpenPopupStep::OnPopupClosed)));
}

void OpenPopupStep::OnPopupClosed() {
    // Drops the reference to the closed menu before the step reports itself done.
    m_Menu = nullptr;
    SetDone();
}

void ShopScrollStep::OnStart() {
    const Ref<MenuManager> menus = MenuManager::Instance();
    Ref<StoreMenu> store;
    // A store that is already open is reused, so the player does not get a second one.
    if (!menus->TryGetOpenMenu(store)) store = menus->OpenMenu<StoreMenu>(New<StoreMenuData>());
    Ref<StoreItemData> item;
    if (store && StoreItemDB::TryGet(m_StoreItemDataID, item)) store->ScrollToItem(item);
    // Done even when the store did not open or the item is unknown, so a bad ID skips the scroll
    // and does not block the stage.
    SetDone();
}
