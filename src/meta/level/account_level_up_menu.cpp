/*
 * Presents one step of the account level as a menu. Opening checks that both levels have a row,
 * puts the two numbers back to their starting look and builds a list item for each reward entry;
 * the animations start once opening has finished. OnDequeued counts the step as seen and raises
 * the static event, through which readouts learn of it. A refocus runs OnOpen again on the same
 * menu data, so whatever it builds has to be torn down first.
 */
#include "meta/level/account_level_up_menu.h"

#include "core/logging/debug_util.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphics/text.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/dispensers/item_dispenser_summary.h"
#include "items/display/item_dispenser_display_entry_widget.h"
#include "items/display/item_dispenser_display_summary.h"
#include "meta/level/account_level_data.h"
#include "meta/level/account_level_service.h"
#include "meta/level/level_up_experience_bar.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/display_handlers.h"

QUOR_REGISTER(AccountLevelUpMenu) {
    QUOR_FIELDS(m_NewLevelTextRizevController, m_OldLevelTextRizevController, m_OldLevelText, m_NewLevelText,
                m_ItemExample, m_ItemParent, m_ConfirmButton, m_ExperienceBar);
}

AccountLevelUpMenu::OnShownDelegate& AccountLevelUpMenu::OnLevelUpSequenceShown() {
    // Allocated once and never deleted, so a listener that unsubscribes while the program shuts
    // down still finds a live event.
    static auto* shown = new OnShownDelegate();
    return *shown;
}

void AccountLevelUpMenu::Awake() {
    FullscreenMenuT::Awake();
    m_ConfirmButton->RegisterOnActivePressed(Bind(this, &AccountLevelUpMenu::OnConfirmButtonClicked));
    // Each controller animates its own number.
    m_NewLevelTextRizevController->Initialize(m_NewLevelText->GetSceneObject());
    m_OldLevelTextRizevController->Initialize(m_OldLevelText->GetSceneObject());
    // The authored scales are kept before an animation has changed them, because OnOpen puts them
    // back for each showing.
    m_StartScaleNewText = m_NewLevelText->GetTransform()->LocalScale();
    m_StartScaleOldText = m_OldLevelText->GetTransform()->LocalScale();
    m_ItemExample->GetSceneObject()->SetActive(false);
}

void AccountLevelUpMenu::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    FullscreenMenuT::AddControllers(controllers);
    controllers.push_back(m_NewLevelTextRizevController);
    controllers.push_back(m_OldLevelTextRizevController);
}

Ref<IGameMenuDisplayHandler> AccountLevelUpMenu::GetDisplayHandler() {
    return New<CanvasDisplayHandler>(*this);
}

void AccountLevelUpMenu::OnOpen(const Ref<AccountLevelUpMenuData>& data) {
    const int previous = data->PreviousLevelIndex;
    m_AccountLevelData = AccountLevelDB::FindLevel(previous + 1);
    // Both rows must exist: a step from index 3 needs the rows 3 and 4. An index whose successor
    // has no row closes the menu before a text or the list is touched.
    if (!AccountLevelDB::FindLevel(previous) || !m_AccountLevelData) {
        CloseMenu();
        Core::DebugUtil::DevException("Received invalid level index. MenuData.PreviousLevelIndex: {0}", previous);
        return;
    }
    CleanUp();
    // The new number starts transparent and the old one opaque; both controllers play from this
    // state in OnFinishedOpening.
    ResetLevelText(m_NewLevelText, m_StartScaleNewText, 0);
    ResetLevelText(m_OldLevelText, m_StartScaleOldText, 1);
    m_OldLevelText->SetText(AccountLevelService::GetLevelString(previous));
    m_NewLevelText->SetText(AccountLevelService::GetLevelString(previous + 1));
    const Ref<ItemDispenserData> dispenser = m_AccountLevelData->Dispenser();
    // A level without a dispenser, or a dispenser without a summary, still shows its numbers, with
    // an empty reward list.
    const auto summary = dispenser ? dispenser->GetSummary(false) : nullptr;
    const auto display = summary ? summary->CreateDisplaySummary() : nullptr;
    if (!display) return;
    for (const auto& entry : display->GetEntries()) CreateListItem(entry);
}

void AccountLevelUpMenu::OnRefocused() {
    FullscreenMenuT::OnRefocused();
    OnOpen(MenuData());
}

void AccountLevelUpMenu::OnFinishedOpening() {
    m_NewLevelTextRizevController->Play();
    m_OldLevelTextRizevController->Play();
    if (m_ExperienceBar) m_ExperienceBar->FillToPercent(1);
}

void AccountLevelUpMenu::OnDequeued() {
    // Counted before the event is raised, so listeners refresh after the step has been recorded.
    AccountLevelService::IncrementLastSeenLevelUpSequence();
    OnLevelUpSequenceShown()(MenuData() ? MenuData()->PreviousLevelIndex : 0);
}

void AccountLevelUpMenu::CleanUp() {
    // Destroys the scene objects and not just the references; otherwise a refocus would list each
    // reward twice.
    for (const auto& item : m_ListItems) engine::Destroy(item->GetSceneObject());
    m_ListItems.clear();
}

void AccountLevelUpMenu::ResetLevelText(const Ref<engine::Text>& levelText, Vector3 scale, float alpha) {
    levelText->GetTransform()->SetLocalScale(scale);
    if (const auto group = levelText->GetComponent<engine::CanvasGroup>()) group->SetAlpha(alpha);
}

void AccountLevelUpMenu::CreateListItem(const Ref<ItemDispenserDisplaySummaryEntry>& entry) {
    const auto item = engine::Instantiate(m_ItemExample, m_ItemParent);
    item->GetSceneObject()->SetActive(true);
    item->SetupWithCustomOnClick(entry, Bind(this, &AccountLevelUpMenu::OnListItemClicked),
                                 UberButton::PressCallbackType::OnAnimStart);
    m_ListItems.push_back(item);
}

void AccountLevelUpMenu::OnListItemClicked(const Ref<ItemDispenserDisplayEntryWidget>& item) {
    engine::Log::Info(Concat("List Item Clicked: ", item->GetSceneObject()->Name()));
}

void AccountLevelUpMenu::OnConfirmButtonClicked() {
    CloseMenu();
}
