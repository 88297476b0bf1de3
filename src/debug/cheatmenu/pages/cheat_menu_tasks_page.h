#pragma once

#include <optional>
#include <string>

#include "debug/cheatmenu/cheat_menu_page.h"

class AchievementChallengeController;
class TaskController;

/// Drives the achievements and the timed tasks from the hub: challenge progress and claims through the same
/// controllers as play, a task's milestone points, and the server's resets.
class CheatMenuTasks : public CheatMenuPage {
    QUOR_TYPE(CheatMenuTasks);

public:
    enum class TaskComponents { None = 0, Challenges = 1, Milestones = 2 };

    static constexpr const char* ACHIEVEMENTS = "Achievements";

    std::string Name() const override { return "Challenges"; }
    int Priority() const override { return CheatMenuPriority::Challenges; }
    bool IsAvailable() const override;
    void OnBecameActive() override;
    void DrawGUI() override;

private:
    void DrawComponentButtons(const std::string& id, bool isAchievements);
    /// Folds the component when it is the unfolded one of this block, else unfolds it.
    void Toggle(const std::string& id, TaskComponents component);
    void DrawChallenges();
    void DrawChallenges(const TaskController& task);
    void DrawMilestones(const TaskController& task) const;

    void SetTaskChallengeProgress(const std::string& id, int32_t value) const;
    void ClaimTaskChallenge(const std::string& id) const;
    void SetAchievementChallengeProgress(const std::string& id, int32_t value) const;
    void ClaimAchievementChallenge(const std::string& id) const;

    Ref<AchievementChallengeController> m_AchievementController;
    std::string m_ActiveControllerID;
    TaskComponents m_ActiveTaskComponent = TaskComponents::None;
    std::optional<std::string> m_ExpandedAchievementChallenge;
};
