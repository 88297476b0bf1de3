/*
 * Draws the workshop popup from the state that WorkshopManager holds and passes the player's
 * presses back to it. OnOpen draws the held info at once and then listens for WorkshopInfoUpdated,
 * so OnInfoReceived serves both the first draw and later replies: it destroys the old copies and
 * builds items, bar, timer and cards afresh. A refocus and the completion sequence ask the manager
 * for new state, which comes back by that same route. The model context is pushed on open and
 * popped on close; its stage supplies the animator on which the status speed is shown.
 */
#include "meta/workshop/workshop_menu.h"

#include "account/account_message.h"
#include "content/sprites/sprite_util.h"
#include "core/logging/debug_util.h"
#include "engine/anim/animator.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "fx/models/model_viewer.h"
#include "items/keys/item_data.h"
#include "items/keys/key_catalog.h"
#include "meta/gear/gear_data.h"
#include "meta/workshop/workshop_commands.h"
#include "meta/workshop/workshop_data.h"
#include "meta/workshop/workshop_manager.h"
#include "meta/workshop/workshop_model_viewer_context.h"
#include "meta/workshop/workshop_widgets.h"
#include "tutorial/story/how_to_popup.h"
#include "ui/animation/rizev_context.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/display_handlers.h"
#include "ui/tooltips/tooltip_data.h"

QUOR_REGISTER(WorkshopMenu) {
    QUOR_FIELDS(m_HowToButton, m_HowToGroup, m_ModelViewerImage, m_DefaultStatusStageName, m_StatusParent,
                m_StatusExample, m_CycleTimerText, m_NextReward, m_GearSelectionInfoButton,
                m_GearSelectionCloseInfoButton, m_GearSelectionInfoPopup, m_RewardItemParent, m_NoRewardsText,
                m_RewardItemExample, m_CollectButton, m_ProgressBarInProgressController, m_BuffedController,
                m_DebuffedController, m_CompleteAnimDuration, m_CompleteController);
}

namespace {

// Returns a reference to the manager's own member, so what it names changes when the manager takes
// new info; the static `none` gives the missing-manager case an object that outlives the call.
const Ref<WorkshopInfo>& HeldInfo() {
    static const Ref<WorkshopInfo> none;
    const auto manager = Director::Get<WorkshopManager>();
    return manager ? manager->WorkshopInfo() : none;
}

// The lookup's success flag is dropped, so callers test the pointer for null instead.
Ref<ItemData> FindItem(const std::string& id) {
    Ref<ItemData> item;
    KeyCatalog::TryGetFromCatalog(id, item);
    return item;
}

Ref<ITooltipData> TooltipOf(const ItemData& item) {
    return TooltipData::CreateSimple(item.NameLoc(), item.DescriptionLoc(), item.PrimaryImageRaw());
}

} // namespace

void WorkshopMenu::OnInitialize() {
    // Active and inactive presses share one handler, because an inactive button must still answer:
    // OnClaimButton looks at the held info and either collects or explains why it can't.
    m_CollectButton->RegisterOnActivePressed(Bind(this, &WorkshopMenu::OnClaimButton));
    m_CollectButton->RegisterOnInactivePressed(Bind(this, &WorkshopMenu::OnClaimButton));
    if (m_HowToButton) m_HowToButton->RegisterOnActivePressed(Bind(this, &WorkshopMenu::OnHowToButton));
    m_GearSelectionInfoButton->RegisterOnActivePressed(Bind(this, &WorkshopMenu::OnGearSelectionInfoButton));
    m_GearSelectionCloseInfoButton->RegisterOnActivePressed(Bind(this, &WorkshopMenu::OnGearSelectionInfoCloseButton));
    // Ties the controllers to the scene object before the first Play. AddControllers lists the
    // same four, so a new controller belongs in both places.
    for (const auto& controller :
         {m_ProgressBarInProgressController, m_BuffedController, m_DebuffedController, m_CompleteController}) {
        controller->Initialize(GetSceneObject());
    }
    m_CycleTimerTextHelper = TimerTextHelper(m_CycleTimerText);
    // The two examples are templates: they stay hidden and are switched on just while copies are
    // made from them.
    m_StatusExample->GetSceneObject()->SetActive(false);
    m_RewardItemExample->GetSceneObject()->SetActive(false);
}

void WorkshopMenu::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    PopupMenuT::AddControllers(controllers);
    controllers.insert(controllers.end(), {m_ProgressBarInProgressController, m_BuffedController, m_DebuffedController,
                                           m_CompleteController});
}

Ref<IGameMenuDisplayHandler> WorkshopMenu::GetDisplayHandler() {
    return New<CanvasDisplayHandler>(*this);
}

// Without held info nothing is drawn here, and the first draw comes with the message registered at
// the end.
void WorkshopMenu::OnOpen(const Ref<NullMenuData>&) {
    if (const Ref<WorkshopInfo>& info = HeldInfo()) {
        OnInfoReceived(info);
        UpdateProgressBarAnimation();
        PushModelContext();
        WorkshopManager::Instance()->UpdateBreadcrumbs();
        m_CollectButton->SetActive(!info->current_item_ids.empty());
    }
    if (m_GearSelectionInfoPopup) m_GearSelectionInfoPopup->Close();
    AccountMessage::RegisterAction(AccountMessage::Type::WorkshopInfoUpdated,
                                   Bind(this, &WorkshopMenu::OnInfoReceived));
}

void WorkshopMenu::OnClosed() {
    // Names the same message, object and method as the registration in OnOpen; the two must change
    // together, or the closed menu would go on redrawing.
    AccountMessage::DeregisterAction(AccountMessage::Type::WorkshopInfoUpdated,
                                     Bind(this, &WorkshopMenu::OnInfoReceived));
    PopModelContext();
}

void WorkshopMenu::OnRefocused() {
    PopupMenuT::OnRefocused();
    // The reply arrives later and redraws through OnInfoReceived; the lines below deal with the
    // button alone.
    WorkshopManager::Instance()->GetServerInfo();
    if (!m_CollectButton) return;
    // Takes the button's object through being disabled and enabled, then resets whatever scale was
    // left on it to full size.
    m_CollectButton->GetSceneObject()->SetActive(false);
    m_CollectButton->GetSceneObject()->SetActive(true);
    m_CollectButton->GetTransform()->SetLocalScale(Vector3(1.0f));
}

// CleanUp must come first, since the Create methods append to the lists. UpdateStatusState and the
// timer read the manager rather than `data`, so the manager has to store new info before it sends
// the message.
void WorkshopMenu::OnInfoReceived(const Ref<WorkshopInfo>& data) {
    CleanUp();
    UpdateNextRewardItem(data->next_item_id);
    CreateRewardItems(data->current_item_ids);
    UpdateProgressBarAnimation();
    UpdateStatusState();
    // The manager counts below zero once a cycle has ended; -5 is clamped to 0 here before the
    // cast.
    UpdateCycleProgressBarTimerText(
        static_cast<int>(std::max<int64_t>(WorkshopManager::Instance()->GetSecondsUntilCycleEnd(), 0)));
    // The keys are dropped and the values kept, so two keys with the same status give two cards.
    std::vector<std::string> statuses;
    for (const auto& [key, status] : data->status_list) statuses.push_back(status);
    CreateStatusCards(statuses);
    WorkshopManager::Instance()->UpdateBreadcrumbs();
}

void WorkshopMenu::CleanUp() {
    for (const auto& item : m_WorkshopRewardItemList) engine::Destroy(item->GetSceneObject());
    for (const auto& card : m_WorkshopStatusCardList) engine::Destroy(card->GetSceneObject());
    m_WorkshopRewardItemList.clear();
    m_WorkshopStatusCardList.clear();
    // The open tooltip may belong to a card destroyed above. Left set, it would turn the next
    // press on a new card into a close instead of an open.
    m_ActiveTooltip = nullptr;
}

void WorkshopMenu::UpdateNextRewardItem(const std::string& nextRewardID) {
    const Ref<ItemData> item = FindItem(nextRewardID);
    // An unknown id leaves the tile as it was.
    if (!item) return engine::Log::Info("NextRewardItem not found");
    m_NextReward->Setup(item->PrimaryImageRaw(), 1, TooltipOf(*item));
}

void WorkshopMenu::CreateRewardItems(const Inventory& currentItems) {
    // The example is active while it is copied, so that the copies start out active too.
    m_RewardItemExample->GetSceneObject()->SetActive(true);
    for (const auto& [id, count] : currentItems) {
        const auto copy = engine::Instantiate(m_RewardItemExample, m_RewardItemParent);
        // An id missing from the catalog still gets a copy, with the example's look, and so still
        // counts as something to collect.
        if (const Ref<ItemData> item = FindItem(id)) copy->Setup(item->PrimaryImageRaw(), count, TooltipOf(*item));
        m_WorkshopRewardItemList.push_back(copy);
    }
    const bool none = m_WorkshopRewardItemList.empty();
    m_NoRewardsText->GetSceneObject()->SetActive(none);
    m_CollectButton->SetActive(!none);
    if (!none) {
        m_CollectButton->GetSceneObject()->SetActive(false);
        m_CollectButton->GetSceneObject()->SetActive(true);
    }
    m_RewardItemExample->GetSceneObject()->SetActive(false);
}

// Plays the bar from the present share of the cycle up to 1 over the time left. At 0.75 with 900
// seconds to go, the context gets 0.75, 1 and 900; after the cycle's end the time is 0.
void WorkshopMenu::UpdateProgressBarAnimation() {
    const auto manager = Director::Get<WorkshopManager>();
    if (!manager) return;
    const float left = static_cast<float>(std::max<int64_t>(manager->GetSecondsUntilCycleEnd(), 0));
    m_ProgressBarInProgressController->Play(
        New<RizevFromToPercentContext>(manager->GetCurrentCycleProgressPercent(), 1.0f, left));
}

void WorkshopMenu::UpdateStatusState() {
    const Ref<WorkshopInfo>& info = HeldInfo();
    // An empty list has to stop here: `allOnline` starts as true and would otherwise show the
    // buffed look with no status behind it.
    if (!info || info->status_list.empty()) return;
    bool allOnline = true;
    // One status other than OnlineID is enough for the debuffed look: two online and one not give
    // Slow.
    for (const auto& [key, status] : info->status_list) allOnline = allOnline && status == WorkshopStatusData::OnlineID;
    (allOnline ? m_BuffedController : m_DebuffedController)->Play();
    // The animator is unknown until the stage has been instantiated; OnModelLoaded calls this
    // method again to make up for it.
    if (!m_ModelViewerAnimator) return;
    m_ModelViewerAnimator->SetBool("Fast", allOnline);
    m_ModelViewerAnimator->SetBool("Slow", !allOnline);
}

void WorkshopMenu::UpdateCycleProgressBarTimerText(int secondsLeft) {
    m_CycleTimerTextHelper.Update(secondsLeft, &WorkshopMenu::SecondsToTimerTextData);
}

// The timer helper's converter: 0, 45 and 60 give one minute, while 61 goes on to the shared
// conversion.
TimerTextData WorkshopMenu::SecondsToTimerTextData(int seconds) {
    // The last minute reads as one minute, and never counts seconds.
    if (seconds <= 60) return TimerTextData{.Minutes = 1};
    return TimerTextData::SecondsToTimerTextData(seconds);
}

void WorkshopMenu::CreateStatusCards(const std::vector<std::string>& statusList) {
    m_StatusExample->GetSceneObject()->SetActive(true);
    for (const std::string& status : statusList) {
        // The parent is given at instantiation because Setup searches upwards from the card for
        // its WorkshopMenu.
        const auto card = engine::Instantiate(m_StatusExample, m_StatusParent);
        card->Setup(status);
        m_WorkshopStatusCardList.push_back(card);
    }
    m_StatusExample->GetSceneObject()->SetActive(false);
}

void WorkshopMenu::StartCompleteSequence() {
    StartRoutine(CompleteSequence());
}

// Waits out the completion animation before asking for the new state, because the reply rebuilds
// the popup's contents.
Routine WorkshopMenu::CompleteSequence() {
    m_CompleteController->Play();
    co_await engine::WaitSeconds(m_CompleteAnimDuration);
    WorkshopManager::Instance()->GetServerInfo();
}

void WorkshopMenu::PushModelContext() {
    const Ref<WorkshopInfo>& info = HeldInfo();
    Ref<GearData> gear;
    // A group without a common gear row, or one whose row names no workshop model, has no model to show.
    if (!info || !GearDB::TryGet(info->reward_id + "_C", gear) || gear->ModelViewerWorkshopAssetName().empty()) return;
    // Drops an earlier context first, so this menu has at most one on the viewer. The new context
    // and the menu hold a Ref to each other until PopModelContext clears the menu's side.
    PopModelContext();
    m_ModelViewerContext = New<WorkshopModelViewerContext>(gear, m_ModelViewerImage, m_DefaultStatusStageName, this);
    Director::GetOrCreate<ModelViewer>()->Push(m_ModelViewerContext, Bind(this, &WorkshopMenu::OnModelLoaded));
}

// The member is emptied before Pop runs, so a second call, or a close with nothing pushed, returns
// at the check.
void WorkshopMenu::PopModelContext() {
    if (!m_ModelViewerContext) return;
    Director::GetOrCreate<ModelViewer>()->Pop(std::exchange(m_ModelViewerContext, nullptr));
}

// Applies the status again, because a call made before the animator was known could reach just the
// controllers.
void WorkshopMenu::OnModelLoaded() {
    if (m_ModelViewerImage) m_ModelViewerImage->GetSceneObject()->SetActive(true);
    UpdateStatusState();
}

void WorkshopMenu::OnClaimButton() {
    const Ref<WorkshopInfo>& info = HeldInfo();
    if (info && !info->current_item_ids.empty()) return WorkshopManager::Instance()->ClaimRewards();
    TooltipData::TryOpenMenu(SimpleTooltip::CreateSimple(WORKSHOP_REWARDS_TOOLTIP_ID, {}),
                             m_CollectButton->GetTransform(), true);
}

void WorkshopMenu::OnHowToButton() {
    HowToPopup::Open(m_HowToGroup);
}

// Works as a toggle on the panel's active state. Opening also lets the manager look at the age of
// the odds, after the panel is already up.
void WorkshopMenu::OnGearSelectionInfoButton() {
    if (m_GearSelectionInfoPopup->GetSceneObject()->ActiveSelf()) return m_GearSelectionInfoPopup->Close();
    m_GearSelectionInfoPopup->Open();
    WorkshopManager::Instance()->CheckForStaleProbabilityInfo();
}

void WorkshopMenu::OnGearSelectionInfoCloseButton() {
    m_GearSelectionInfoPopup->Close();
}

int WorkshopMenu::Set() const {
    return WorkshopManager::SetOf(HeldInfo().Get());
}

int WorkshopMenu::Cycle() const {
    return WorkshopManager::CycleOf(HeldInfo().Get());
}

float WorkshopMenu::CycleRate() const {
    const auto manager = Director::Get<WorkshopManager>();
    return manager && manager->WorkshopInfo() ? manager->GetCycleTime() : 0;
}

std::string WorkshopMenu::GearType() const {
    const auto manager = Director::Get<WorkshopManager>();
    const auto type = manager ? manager->GetRewardType() : std::nullopt;
    return type ? *type : "na";
}

std::string WorkshopMenu::GearID() const {
    return HeldInfo() ? HeldInfo()->reward_id : "na";
}

Inventory WorkshopMenu::Rewards() const {
    return HeldInfo() ? HeldInfo()->current_item_ids : Inventory{};
}

// GetUUID is static and would answer without a manager, so the check is what yields "na" in that
// case.
std::string WorkshopMenu::UUID() {
    return Director::Get<WorkshopManager>() ? WorkshopManager::GetUUID() : "na";
}
