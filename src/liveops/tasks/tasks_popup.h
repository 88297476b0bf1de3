#pragma once

#include <string>
#include <vector>

#include "core/localization/timer_text.h"
#include "engine/scene/behaviour.h"
#include "liveops/challenges/base_challenge_widget.h"
#include "ui/menus/menu_data.h"
#include "ui/menus/menu_kinds.h"

namespace engine {
class ScrollView;
class Text;
} // namespace engine

class AchievementsSubMenu;
class MilestoneRewardsWidget;
class SpriteLoaderBehaviour;
class TaskChallengeInfo;
class TaskController;
class TasksPopup;
class UIBreadcrumbBehaviour;
class UberButton;

/// A tab of the tasks popup. The selected tab has the active look, so only the others can be pressed.
class BaseTaskTabWidget : public engine::Behaviour {
    QUOR_TYPE(BaseTaskTabWidget);

public:
    void SetActive(bool active);
    /// As a press of the tab.
    void Click() { OnButtonClicked(); }

protected:
    void Awake() override;
    virtual void OnButtonClicked() {}

    Ref<engine::Text> m_Text;
    Ref<UberButton> m_Button;
    /// Shown on the selected tab.
    Ref<engine::SceneObject> m_Selected;
    Ref<TasksPopup> m_Popup;
};

/// The tab of one task; its marker follows the task's breadcrumb and those of its challenges.
class TaskTabWidget : public BaseTaskTabWidget {
    QUOR_TYPE(TaskTabWidget);

public:
    void Setup(const Ref<TasksPopup>& popup, const Ref<TaskController>& task);
    const Ref<TaskController>& Task() const { return m_Task; }

private:
    void OnButtonClicked() override;

    Ref<UIBreadcrumbBehaviour> m_Breadcrumb;
    Ref<TaskController> m_Task;
};

/// The achievements' tab, always the last.
class AchievementTabWidget : public BaseTaskTabWidget {
    QUOR_TYPE(AchievementTabWidget);

public:
    void Setup(const Ref<TasksPopup>& popup, const std::string& titleLoc);

private:
    void OnButtonClicked() override;
};

/// The time left of the task shown.
class TaskTimerWidget : public engine::Behaviour {
    QUOR_TYPE(TaskTimerWidget);

public:
    void Setup(const Ref<TaskController>& task) { m_Task = task; }

private:
    void Awake() override;
    void Update() override;

    Ref<engine::Text> m_TimerText;
    Ref<engine::Text> m_TimerDurationText;
    Ref<TaskController> m_Task;
    TimerTextHelper m_TimerDurationTextHelper;
};

/// The row of a task's challenge, which claims through the task.
class TaskChallengeWidget : public BaseChallengeWidget<TaskChallengeInfo> {
    QUOR_TYPE(TaskChallengeWidget);

public:
    void Setup(const Ref<TaskChallengeInfo>& info, const Ref<TaskController>& task);
    Ref<ItemDispenserData> RewardDispenser() const override;

private:
    void OnClaimButtonPressedActive() override;
    void OnClaimed() override;

    Ref<engine::Transform> m_FlyToTarget;
    Ref<engine::Transform> m_FlyToStart;
    Ref<TaskController> m_Controller;
};

/// A list of challenge rows of the tasks popup: claimable rows first, then those in progress, then the claimed ones.
class TasksBaseSubMenu : public engine::Behaviour, public IRizevControllerSource {
    QUOR_TYPE(TasksBaseSubMenu);

public:
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;
    virtual void OnOpen();
    virtual void OnClosed();
    bool IsClosed() const { return !m_Open; }
    virtual void UpdateChallengeWidgets();

protected:
    void Awake() override;
    virtual std::vector<Ref<IChallengeInfo>> GetAllChallenges() const = 0;
    virtual void SetupChallengeWidget(const Ref<IChallengeInfo>& info, ChallengeWidgetBase& widget) = 0;

    Ref<engine::ScrollView> m_ScrollRect;
    int32_t m_ScrollRectMinChallenges = 6;
    Ref<RizevController> m_OpenController = New<RizevController>();
    Ref<ChallengeWidgetBase> m_ChallengeWidget;
    std::vector<Ref<ChallengeWidgetBase>> m_ChallengeWidgets;
    bool m_Open = false;

private:
    void OrderRows();
};

/// The challenges of one task, with its time left.
class TasksSubMenu : public TasksBaseSubMenu {
    QUOR_TYPE(TasksSubMenu);

public:
    void UpdateController(const Ref<TaskController>& task) { m_Task = task; }
    const Ref<TaskController>& Task() const { return m_Task; }
    void OnOpen() override;
    void OnClosed() override;
    void UpdateChallengeWidgets() override;
    void OnRefocused();
    void OnDefocused();

private:
    std::vector<Ref<IChallengeInfo>> GetAllChallenges() const override;
    void SetupChallengeWidget(const Ref<IChallengeInfo>& info, ChallengeWidgetBase& widget) override;

    Ref<MilestoneRewardsWidget> m_MilestoneWidget;
    Ref<TaskTimerWidget> m_TaskTimer;
    Ref<TaskController> m_Task;
};

/// The account's tasks and achievements: a tab for each task and one for the achievements, and the list of the
/// selected one. Tabs follow tasks that begin a new period or go while it is open.
class TasksPopup : public PopupMenuT<NullMenuData> {
    QUOR_TYPE(TasksPopup);

public:
    bool CloseOnBackgroundClicked() const override { return true; }
    void OnTaskTabClicked(const Ref<TaskTabWidget>& tab);
    void OnAchievementTabClicked(const Ref<AchievementTabWidget>& tab);
    void SetActiveChallengeTab(const BaseTaskTabWidget* tab);
    void SetBanner(const std::string& spriteName);
    void SetTitle(const std::string& locKey);

    const std::vector<Ref<TaskTabWidget>>& TabWidgets() const { return m_TabWidgets; }
    const Ref<TasksSubMenu>& TaskMenu() const { return m_TaskMenu; }
    const Ref<AchievementsSubMenu>& AchievementsMenu() const { return m_AchievementsMenu; }

private:
    void Awake() override;
    void OnOpen(const Ref<NullMenuData>& data) override;
    void OnClosing() override;
    void OnClosed() override;
    void OnRefocused() override;
    void OnDefocused() override;
    void SetupTaskTabs();
    void ClickFirstTab();
    void OnTaskActive(const Ref<TaskController>& task);
    void OnTaskDestroyed(const Ref<TaskController>& task);

    Ref<SpriteLoaderBehaviour> m_BannerSpriteLoader;
    Ref<engine::Text> m_TitleText;
    Ref<TasksSubMenu> m_TaskMenu;
    Ref<AchievementsSubMenu> m_AchievementsMenu;
    Ref<TaskTabWidget> m_LeftTab;
    Ref<TaskTabWidget> m_MiddleTab;
    Ref<AchievementTabWidget> m_RightTab;
    std::vector<Ref<TaskTabWidget>> m_TabWidgets;
    std::string m_AchievementsBannerSprite;
    std::string m_CurrentBannerSprite;
};
