/*
 * Shows the account's tasks and achievements as tabs, with one list open at a time. A press of a
 * tab goes to the popup, which marks that tab, closes the other list and opens its own; the list
 * then fills and orders its rows. The task list must be given its task before it opens, and it
 * drops the task on closing. While the popup is open, task messages set up the tabs again and may
 * reopen or replace the list shown. A claim goes from the row through its task's challenge
 * component.
 */
#include "liveops/tasks/tasks_popup.h"

#include "content/sprites/sprite_loader_behaviour.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "data/authoring/validate_attributes.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/graphics/text.h"
#include "liveops/breadcrumbs/breadcrumb.h"
#include "liveops/breadcrumbs/breadcrumb_utility.h"
#include "liveops/breadcrumbs/ui_breadcrumb_behaviour.h"
#include "liveops/challenges/account_achievements.h"
#include "liveops/challenges/achievement_widgets.h"
#include "liveops/milestones/milestone_rewards_widget.h"
#include "liveops/tasks/account_tasks.h"
#include "liveops/tasks/task_component_challenges.h"
#include "liveops/tasks/task_component_milestones.h"
#include "liveops/tasks/task_controller.h"
#include "liveops/tasks/task_data.h"
#include "liveops/tasks/task_message.h"
#include "ui/buttons/uber_button.h"
#include "ui/util/ui_util.h"

QUOR_REGISTER(BaseTaskTabWidget) {
    QUOR_FIELDS(m_Text, m_Button, m_Selected, m_Popup);
}
QUOR_REGISTER(TaskTabWidget) {
    QUOR_FIELDS(m_Breadcrumb);
}
QUOR_REGISTER(AchievementTabWidget) {}
QUOR_REGISTER(TaskTimerWidget) {
    QUOR_FIELDS(m_TimerText, m_TimerDurationText);
}
QUOR_REGISTER(TaskChallengeWidget) {
    QUOR_FIELDS(m_FlyToTarget, m_FlyToStart);
}
QUOR_REGISTER(TasksBaseSubMenu) {
    type.Abstract();
    QUOR_FIELDS(m_ScrollRect, m_ScrollRectMinChallenges, m_OpenController, m_ChallengeWidget);
}
QUOR_REGISTER(TasksSubMenu) {
    QUOR_FIELDS(m_MilestoneWidget, m_TaskTimer);
}
QUOR_REGISTER(TasksPopup) {
    QUOR_FIELDS(m_BannerSpriteLoader, m_TitleText, m_TaskMenu, m_AchievementsMenu, m_LeftTab, m_MiddleTab, m_RightTab);
    QUOR_FIELD(m_AchievementsBannerSprite)
        .Mark(Data::Validate::String::QuorSpriteExistsAttribute(Data::Blanks::Allowed));
}

// Tabs.

void BaseTaskTabWidget::Awake() {
    // The handler is virtual, so this one registration reaches the press handling of the derived
    // tab.
    m_Button->RegisterOnInactivePressed(Bind(this, &BaseTaskTabWidget::OnButtonClicked));
}

void BaseTaskTabWidget::SetActive(bool active) {
    m_Button->SetActive(active);
    if (m_Selected) m_Selected->SetActive(active);
}

void TaskTabWidget::Setup(const Ref<TasksPopup>& popup, const Ref<TaskController>& task) {
    m_Popup = popup;
    m_Task = task;
    if (m_Text && task->Data()) m_Text->SetText(LocUtil::Localize(task->Data()->TabTitleLoc()));
    std::vector<std::string> tags;
    for (const Ref<TaskChallengeInfo>& info : task->ChallengeComponent()->GetAllChallenges())
        tags.push_back(BreadcrumbUtility::GetTaskChallengeTag(task->ID(), info->ID()));
    tags.push_back(task->TaskTag());
    if (m_Breadcrumb) m_Breadcrumb->SetTags(std::move(tags));
}

void TaskTabWidget::OnButtonClicked() {
    // A tab that was never set up has no popup or task, and a press of it does nothing. Only the
    // task's own breadcrumb is marked as seen here; those of its challenges are left alone.
    if (!m_Popup || !m_Task) return;
    m_Popup->OnTaskTabClicked(this);
    if (Ref<Breadcrumb> breadcrumb; Breadcrumb::TryGet(m_Task->TaskTag(), breadcrumb)) breadcrumb->SetIsNew(false);
}

void AchievementTabWidget::Setup(const Ref<TasksPopup>& popup, const std::string& titleLoc) {
    m_Popup = popup;
    if (m_Text) m_Text->SetText(LocUtil::Localize(titleLoc));
}

void AchievementTabWidget::OnButtonClicked() {
    if (!m_Popup) return;
    m_Popup->OnAchievementTabClicked(this);
    if (Ref<Breadcrumb> breadcrumb; Breadcrumb::TryGet(BreadcrumbUtility::AchievementMenuTag, breadcrumb))
        breadcrumb->SetIsNew(false);
}

// The timer.

void TaskTimerWidget::Awake() {
    m_TimerDurationTextHelper = TimerTextHelper(m_TimerDurationText);
}

void TaskTimerWidget::Update() {
    // The time left is clamped at 0, so the countdown stops there once the task has ended. Without
    // a task the text is left as it is.
    if (m_Task) m_TimerDurationTextHelper.Update(static_cast<float>(m_Task->Timing().TimeUntilEnded()));
}

// A task's challenge row.

void TaskChallengeWidget::Setup(const Ref<TaskChallengeInfo>& info, const Ref<TaskController>& task) {
    m_Controller = task;
    if (m_DescriptionText && info->Data())
        m_DescriptionText->SetText(LocUtil::Localize(info->Data()->DescriptionLoc(), info->Data()->TargetValue()));
    SetupBase(info);
}

Ref<ItemDispenserData> TaskChallengeWidget::RewardDispenser() const {
    const Ref<TaskChallengeInfo> info = Info();
    return info && info->Data() ? info->Data()->Dispenser() : nullptr;
}

void TaskChallengeWidget::OnClaimButtonPressedActive() {
    const Ref<TaskChallengeInfo> info = Info();
    if (!info || !info->Data() || !m_Controller) return;
    m_Controller->ChallengeComponent()->ChallengeClaimRequest(info->Data(), m_FlyToStart, m_FlyToTarget);
}

// Moves only this row: the last place is where OrderRows puts claimed rows, so the order holds
// without sorting the others again.
void TaskChallengeWidget::OnClaimed() {
    m_ActiveState.SetState(State::Claimed);
    m_OnClaimedController->Play();
    m_ClaimButton->SetActive(false);
    GetTransform()->SetAsLastSibling();
}

// The lists.

void TasksBaseSubMenu::Awake() {
    if (m_ChallengeWidget) m_ChallengeWidget->GetSceneObject()->SetActive(false);
    m_OpenController->Initialize(GetSceneObject());
    // Runs the derived override as well, so a list starts closed, with IsClosed true and its extra
    // widgets hidden.
    OnClosed();
}

void TasksBaseSubMenu::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.push_back(m_OpenController);
}

void TasksBaseSubMenu::OnOpen() {
    GetSceneObject()->SetActive(true);
    UpdateChallengeWidgets();
    if (m_ScrollRect) {
        m_ScrollRect->SetVerticalNormalizedPosition(1);
        m_ScrollRect->StopMovement();
    }
    m_Open = true;
    m_OpenController->Play();
}

void TasksBaseSubMenu::OnClosed() {
    GetSceneObject()->SetActive(false);
    m_Open = false;
}

void TasksBaseSubMenu::UpdateChallengeWidgets() {
    if (!m_ChallengeWidget) {
        Core::DebugUtil::DevException(
            Concat(GetType().Name(), ".UpdateChallengeWidgets() but m_ChallengeWidget is null"));
        return;
    }
    UIUtil::DisplayWithExpandableWidgetList(
        GetAllChallenges(),
        [this](const Ref<IChallengeInfo>& info, ChallengeWidgetBase& widget) { SetupChallengeWidget(info, widget); },
        m_ChallengeWidgets, m_ChallengeWidget, m_ChallengeWidget->GetTransform()->Parent());
    OrderRows();
    // Short lists don't scroll: with the default minimum of 6, five widgets switch the scroll view
    // off and six switch it on.
    if (m_ScrollRect)
        m_ScrollRect->SetEnabled(static_cast<int32_t>(m_ChallengeWidgets.size()) >= m_ScrollRectMinChallenges);
}

// Places each row by counting those already placed: a claimable row goes behind the earlier
// claimable ones and pushes the rows in progress down, and a row in progress goes behind both
// groups. For rows P1, C1, D1, C2 (P in progress, C claimable, D claimed) P1 takes index 0, C1
// takes 0 and moves P1 to 1, D1 goes last, and C2 takes 1, which gives C1, C2, P1, D1. Claimable
// rows keep their order among themselves, and so do those in progress.
void TasksBaseSubMenu::OrderRows() {
    int claimable = 0;
    int others = 0;
    for (const Ref<ChallengeWidgetBase>& row : m_ChallengeWidgets) {
        if (row->IsClaimed()) {
            row->GetTransform()->SetAsLastSibling();
        } else if (row->IsClaimable()) {
            row->GetTransform()->SetSiblingIndex(claimable++);
        } else {
            row->GetTransform()->SetSiblingIndex(claimable + others++);
        }
    }
}

// UpdateController must have set the task first: without one, the rows are refused with a
// developer error and the milestone track isn't set up.
void TasksSubMenu::OnOpen() {
    TasksBaseSubMenu::OnOpen();
    if (m_TaskTimer) {
        m_TaskTimer->GetSceneObject()->SetActive(true);
        m_TaskTimer->Setup(m_Task);
    }
    if (m_MilestoneWidget && m_Task) {
        m_MilestoneWidget->GetSceneObject()->SetActive(true);
        m_MilestoneWidget->Setup(m_Task->MilestoneComponent());
    }
}

// Lets go of the task, so a caller that needs to know which task was shown must read Task() before
// closing.
void TasksSubMenu::OnClosed() {
    if (m_MilestoneWidget) m_MilestoneWidget->GetSceneObject()->SetActive(false);
    if (m_TaskTimer) m_TaskTimer->GetSceneObject()->SetActive(false);
    m_Task = nullptr;
    TasksBaseSubMenu::OnClosed();
}

void TasksSubMenu::OnRefocused() {
    // While another tab is shown the track is hidden and can animate nothing; its tab sets it up again on opening.
    if (m_MilestoneWidget && m_MilestoneWidget->GetSceneObject()->ActiveInHierarchy()) m_MilestoneWidget->OnRefocused();
}

void TasksSubMenu::OnDefocused() {
    if (m_MilestoneWidget) m_MilestoneWidget->OnDefocused();
}

void TasksSubMenu::UpdateChallengeWidgets() {
    if (!m_Task) {
        Core::DebugUtil::DevException("TasksPopup.UpdateChallengeWidgets() Task Controller is null");
        return;
    }
    TasksBaseSubMenu::UpdateChallengeWidgets();
}

std::vector<Ref<IChallengeInfo>> TasksSubMenu::GetAllChallenges() const {
    std::vector<Ref<IChallengeInfo>> all;
    if (m_Task) {
        for (const Ref<TaskChallengeInfo>& info : m_Task->ChallengeComponent()->GetAllChallenges()) all.push_back(info);
    }
    return all;
}

void TasksSubMenu::SetupChallengeWidget(const Ref<IChallengeInfo>& info, ChallengeWidgetBase& widget) {
    if (auto* row = dynamic_cast<TaskChallengeWidget*>(&widget)) row->Setup(Cast<TaskChallengeInfo>(info), m_Task);
}

// The popup.

void TasksPopup::Awake() {
    PopupMenuT::Awake();
    m_TabWidgets = {m_LeftTab, m_MiddleTab};
}

void TasksPopup::OnOpen(const Ref<NullMenuData>&) {
    TaskMessage::RegisterAction(TaskMessage::Type::OnActive, Bind(this, &TasksPopup::OnTaskActive));
    TaskMessage::RegisterAction(TaskMessage::Type::OnDestroy, Bind(this, &TasksPopup::OnTaskDestroyed));
    SetupTaskTabs();
    ClickFirstTab();
}

// Hands over the same bindings that OnOpen registered; otherwise messages about tasks would still
// reach a closed popup.
void TasksPopup::OnClosing() {
    TaskMessage::DeregisterAction(TaskMessage::Type::OnActive, Bind(this, &TasksPopup::OnTaskActive));
    TaskMessage::DeregisterAction(TaskMessage::Type::OnDestroy, Bind(this, &TasksPopup::OnTaskDestroyed));
}

void TasksPopup::OnClosed() {
    PopupMenuT::OnClosed();
    for (const Ref<TaskTabWidget>& tab : m_TabWidgets) tab->GetSceneObject()->SetActive(false);
}

void TasksPopup::OnRefocused() {
    PopupMenuT::OnRefocused();
    if (m_TaskMenu) m_TaskMenu->OnRefocused();
}

void TasksPopup::OnDefocused() {
    PopupMenuT::OnDefocused();
    if (m_TaskMenu) m_TaskMenu->OnDefocused();
}

void TasksPopup::SetupTaskTabs() {
    const Ref<AccountTasks> tasks = Director::Get<AccountTasks>();
    const std::vector<Ref<TaskController>> shown = tasks ? tasks->GetTasks() : std::vector<Ref<TaskController>>();
    UIUtil::DisplayWithExpandableWidgetList(
        shown, [this](const Ref<TaskController>& task, TaskTabWidget& tab) { tab.Setup(this, task); }, m_TabWidgets,
        m_LeftTab, m_LeftTab->GetTransform()->Parent());
    m_RightTab->GetSceneObject()->SetActive(true);
    m_RightTab->Setup(this, AccountAchievements::TITLELOC);
    m_RightTab->GetTransform()->SetAsLastSibling();
}

void TasksPopup::ClickFirstTab() {
    // The left tab stands for the first task; if it is hidden there is no task, and the
    // achievements open instead.
    if (!m_LeftTab->GetSceneObject()->ActiveSelf()) return m_RightTab->Click();
    m_LeftTab->Click();
}

// Compares addresses, so at most one tab is marked, and null marks none.
void TasksPopup::SetActiveChallengeTab(const BaseTaskTabWidget* tab) {
    for (const Ref<TaskTabWidget>& taskTab : m_TabWidgets) taskTab->SetActive(taskTab.Get() == tab);
    m_RightTab->SetActive(m_RightTab.Get() == tab);
}

void TasksPopup::OnTaskTabClicked(const Ref<TaskTabWidget>& tab) {
    SetActiveChallengeTab(tab.Get());
    if (!m_AchievementsMenu->IsClosed()) m_AchievementsMenu->OnClosed();
    // The list reads its task while it opens, so the task has to be set first. Going from one task
    // to another doesn't close the list; it is filled again in place.
    m_TaskMenu->UpdateController(tab->Task());
    m_TaskMenu->OnOpen();
    if (const Ref<TaskControllerData>& data = tab->Task()->Data()) {
        SetBanner(data->BannerSpriteName());
        SetTitle(data->TitleLoc());
    }
}

void TasksPopup::OnAchievementTabClicked(const Ref<AchievementTabWidget>& tab) {
    SetActiveChallengeTab(tab.Get());
    if (!m_TaskMenu->IsClosed()) m_TaskMenu->OnClosed();
    m_AchievementsMenu->OnOpen();
    SetBanner(m_AchievementsBannerSprite);
    SetTitle(AccountAchievements::TITLELOC);
}

void TasksPopup::SetBanner(const std::string& spriteName) {
    // A repeated name is skipped so that the same sprite isn't loaded again. An empty name leaves
    // the picture but is still remembered, so the earlier name loads afresh next time.
    if (spriteName == m_CurrentBannerSprite) return;
    m_CurrentBannerSprite = spriteName;
    if (m_BannerSpriteLoader && !spriteName.empty()) m_BannerSpriteLoader->SetSprite(spriteName);
}

void TasksPopup::SetTitle(const std::string& locKey) {
    if (m_TitleText) m_TitleText->SetText(LocUtil::Localize(locKey));
}

// Three cases follow the tab setup. With both lists closed the first tab is opened; with the
// achievements open only the tabs change; with a task open its tab is marked again, since the
// setup may have given the tabs other tasks, and the list is rebuilt only if the message is about
// that task.
void TasksPopup::OnTaskActive(const Ref<TaskController>& task) {
    SetupTaskTabs();
    if (m_TaskMenu->IsClosed() && m_AchievementsMenu->IsClosed()) return ClickFirstTab();
    if (m_TaskMenu->IsClosed()) return;
    const Ref<TaskController> shown = m_TaskMenu->Task();
    for (const Ref<TaskTabWidget>& tab : m_TabWidgets) tab->SetActive(tab->Task() == shown);
    m_RightTab->SetActive(false);
    if (task == shown) m_TaskMenu->OnOpen();
}

// The tabs are set up first, so the click that follows picks from the tabs as they now stand. The
// comparison has to come before OnClosed, which clears the list's task. A task that goes while it
// isn't shown changes only the tabs.
void TasksPopup::OnTaskDestroyed(const Ref<TaskController>& task) {
    SetupTaskTabs();
    if (!m_TaskMenu->IsClosed() && m_TaskMenu->Task() == task) {
        m_TaskMenu->OnClosed();
        ClickFirstTab();
    }
}
