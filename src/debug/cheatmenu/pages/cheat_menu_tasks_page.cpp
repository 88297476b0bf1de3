/*
 * Draws one box for the achievements and one for each task, with at most one component unfolded
 * among them all. The pair m_ActiveControllerID and m_ActiveTaskComponent says which, and since
 * the buttons change it before the contents are drawn, a click shows in the same pass. Challenge
 * rows go through DrawChallenge, which is given delegates to the Set and Claim methods here, and
 * these forward to the controllers. The task versions receive just a challenge ID and find the
 * task through m_ActiveControllerID, so rows with these delegates may be drawn for the active task
 * alone.
 */
#include "debug/cheatmenu/pages/cheat_menu_tasks_page.h"

#include "account/quor_account.h"
#include "app/states/game_state_manager.h"
#include "core/util/gui_util.h"
#include "engine/base/format.h"
#include "engine/gui/gui.h"
#include "engine/reflect/register.h"
#include "liveops/challenges/account_achievements.h"
#include "liveops/challenges/achievement_challenge_controller.h"
#include "liveops/challenges/achievement_data.h"
#include "liveops/features/feature_manager.h"
#include "liveops/features/feature_token_data.h"
#include "liveops/tasks/account_tasks.h"
#include "liveops/tasks/task_component_challenges.h"
#include "liveops/tasks/task_component_milestones.h"
#include "liveops/tasks/task_controller.h"
#include "liveops/tasks/task_data.h"
#include "liveops/tasks/task_timing.h"

QUOR_REGISTER(CheatMenuTasks) {}

using Core::GUIUtil::UsableHorizontal;
using Core::GUIUtil::UsableVertical;
using engine::Gui;

namespace {

using SetProgress = Delegate<void(const std::string&, int32_t)>;
using Claim = Delegate<void(const std::string&)>;

// Adds the delta held for this ID, if there is one: progress 7 with a delta of 3 shows 10, and
// without an entry it stays 7.
int32_t WithPending(int32_t progress, const ChallengeDeltas& deltas, const std::string& id) {
    const int32_t* delta = FindValue(deltas, id);
    return delta ? progress + *delta : progress;
}

} // namespace

bool CheatMenuTasks::IsAvailable() const {
    // The existence test must come before Instance() is used in the next statement.
    if (GameStateManager::GetGameState() != GameState::MainMenu || !Director::Exists<FeatureManager>()) return false;
    return FeatureManager::Instance()->IsUnlocked(FeatureTokenData::TasksAndAchievements());
}

// Each visit starts with everything folded and fetches the achievement controller anew. It is null
// when there are no achievements, which DrawChallenges checks.
void CheatMenuTasks::OnBecameActive() {
    m_ActiveControllerID.clear();
    m_ActiveTaskComponent = TaskComponents::None;
    const Ref<AccountAchievements> achievements = Director::Get<AccountAchievements>();
    m_AchievementController = achievements ? achievements->ChallengeController() : nullptr;
    m_ExpandedAchievementChallenge.reset();
}

void CheatMenuTasks::DrawGUI() {
    {
        const auto box = UsableVertical::Use(&Gui::Skin().Box);
        Gui::Label(ACHIEVEMENTS);
        DrawComponentButtons(ACHIEVEMENTS, true);
        if (m_ActiveControllerID == ACHIEVEMENTS && m_ActiveTaskComponent == TaskComponents::Challenges) {
            DrawChallenges();
        } else {
            // Folding the achievements, or unfolding something in a task, also forgets the open
            // challenge, so its tiers are folded on return.
            m_ExpandedAchievementChallenge.reset();
        }
    }
    const Ref<AccountTasks> tasks = Director::Get<AccountTasks>();
    if (!tasks) return;
    for (const Ref<TaskController>& task : tasks->GetTasks()) {
        const auto box = UsableVertical::Use(&Gui::Skin().Box);
        Gui::Label(task->ToString());
        DrawComponentButtons(task->ID(), false);
        if (m_ActiveControllerID != task->ID()) continue;
        if (m_ActiveTaskComponent == TaskComponents::Milestones) DrawMilestones(*task);
        if (m_ActiveTaskComponent == TaskComponents::Challenges) DrawChallenges(*task);
    }
}

// One pair serves all blocks, so unfolding here folds whatever was open elsewhere. ACHIEVEMENTS is
// used as an ID beside the task IDs, so no task may have that same ID. Folding leaves the ID in
// place, as None is enough to hide the contents.
void CheatMenuTasks::Toggle(const std::string& id, TaskComponents component) {
    if (m_ActiveControllerID == id && m_ActiveTaskComponent == component) {
        m_ActiveTaskComponent = TaskComponents::None;
        return;
    }
    m_ActiveControllerID = id;
    m_ActiveTaskComponent = component;
}

void CheatMenuTasks::DrawComponentButtons(const std::string& id, bool isAchievements) {
    const auto row = UsableHorizontal::Use();
    if (Gui::Button("Challenges")) Toggle(id, TaskComponents::Challenges);
    Ref<TaskController> task;
    if (!isAchievements) {
        if (Gui::Button("Milestones")) Toggle(id, TaskComponents::Milestones);
        // Relies on DrawGUI having found AccountTasks before it draws any task. An unknown ID
        // leaves the task null, which disables Reset below.
        Director::Get<AccountTasks>()->TryGetTask(id, task);
    }
    // A task can be reset only in its active phase, the achievements at any time. The click is
    // stored so that the enabled state is restored before the early return.
    Gui::SetEnabled(isAchievements || (task && task->Timing().CurrentPhase() == TaskPhase::Active));
    const bool reset = Gui::Button("Reset");
    Gui::SetEnabled(true);
    if (!reset) return;
    if (isAchievements) {
        QuorAccount::Achievements()->_CheatResetAchievementsRequest();
    } else {
        QuorAccount::Tasks()->_CheatResetTaskRequest(id);
    }
    m_ActiveControllerID = id;
    m_ActiveTaskComponent = TaskComponents::None;
    Close();
}

void CheatMenuTasks::DrawChallenges() {
    Gui::Label("Achievement Challenges");
    if (!m_AchievementController) return;
    // These deltas are looked up by set ID, unlike those of the tasks, which go by the challenge's
    // own ID. Swapping the two would miss the pending progress.
    const ChallengeDeltas& deltas = m_AchievementController->DirtyChallengeDeltas();
    for (const Ref<AchievementChallengeInfo>& info : m_AchievementController->GetAllChallenges()) {
        // An empty optional equals no ID, so nothing is unfolded then. The value is taken before
        // the arrow is drawn, so a click on it shows at the next draw.
        const bool unfolded = m_ExpandedAchievementChallenge == info->ID();
        const Ref<AchievementChallengeData>& current = info->CurrData();
        {
            const auto row = UsableHorizontal::Use();
            DrawChallenge(info->ID(), info->SetID(), WithPending(info->Progress(), deltas, info->SetID()),
                          info->Target(), info->IsClaimable(), current->PlayerProperty(), current->Condition01(),
                          current->Condition02(),
                          SetProgress(Bind(this, &CheatMenuTasks::SetAchievementChallengeProgress)),
                          Claim(Bind(this, &CheatMenuTasks::ClaimAchievementChallenge)),
                          Format("Claim Count: {0}/{1} | Max: {2}", info->ClaimCount(), info->MaxClaimCount(),
                                 info->LastData()->TargetValue()));
            if (Gui::Button(unfolded ? "↓" : "↑")) {
                if (unfolded) {
                    m_ExpandedAchievementChallenge.reset();
                } else {
                    m_ExpandedAchievementChallenge = info->ID();
                }
            }
        }
        if (!unfolded) continue;
        const auto tiers = UsableVertical::Use();
        // Tiers are numbered from 0 in the order of the collection, as in "0: " followed by the
        // row's ID. They get no delegates and are passed as not claimable; changes go through the
        // row above.
        int tier = 0;
        for (const Ref<AchievementChallengeData>& row : *info->DataCollection()) {
            DrawChallenge(Format("{0}: {1}", tier++, row->ID()), row->ID(), info->Progress(), row->TargetValue(), false,
                          row->PlayerProperty(), row->Condition01(), row->Condition02());
        }
    }
}

// Call this for the active task only: the bound handlers get no task and look it up by
// m_ActiveControllerID. A task without a challenge component shows just the heading.
void CheatMenuTasks::DrawChallenges(const TaskController& task) {
    Gui::Label("Challenge Component");
    const Ref<TaskComponentChallenges>& challenges = task.ChallengeComponent();
    if (!challenges) return;
    const ChallengeDeltas& deltas = challenges->DirtyChallengeDeltas();
    for (const Ref<TaskChallengeInfo>& info : challenges->GetAllChallenges()) {
        const Ref<TaskChallengeData>& row = info->Data();
        DrawChallenge(info->ID(), WithPending(info->Progress(), deltas, info->ID()), info->Target(),
                      info->IsClaimable(), row->PlayerProperty(), row->Condition01(), row->Condition02(),
                      SetProgress(Bind(this, &CheatMenuTasks::SetTaskChallengeProgress)),
                      Claim(Bind(this, &CheatMenuTasks::ClaimTaskChallenge)));
    }
}

void CheatMenuTasks::DrawMilestones(const TaskController& task) const {
    Gui::Label("Milestone Component");
    const Ref<TaskComponentMilestones>& milestones = task.MilestoneComponent();
    if (!milestones) return;
    const int32_t points = milestones->GetPointsAmount();
    // The field returns the current points when nothing was typed, so a plain redraw writes
    // nothing. Changing 120 to 150 sets the total to 150; it does not add 150.
    if (const int32_t entered = IntField(points); entered != points) milestones->DebugSetMilestonePoints(entered);
}

// Nothing is checked for null here. The handler depends on being called for a row of the active
// task, whose challenge component DrawChallenges has already found.
void CheatMenuTasks::SetTaskChallengeProgress(const std::string& id, int32_t value) const {
    QuorAccount::Tasks()->GetTask(m_ActiveControllerID)->ChallengeComponent()->TrySetChallengeProgress(id, value);
}

void CheatMenuTasks::ClaimTaskChallenge(const std::string& id) const {
    QuorAccount::Tasks()->GetTask(m_ActiveControllerID)->ChallengeComponent()->ChallengeClaimRequest(id);
}

// Needs the controller that OnBecameActive stored; DrawChallenges binds this handler only after
// testing it for null.
void CheatMenuTasks::SetAchievementChallengeProgress(const std::string& id, int32_t value) const {
    m_AchievementController->TrySetChallengeProgress(id, value);
}

void CheatMenuTasks::ClaimAchievementChallenge(const std::string& id) const {
    m_AchievementController->ChallengeClaimRequest(id);
}
