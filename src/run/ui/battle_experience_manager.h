#pragma once

#include "core/services/director.h"
#include "core/services/director_marks.h"
#include "core/tasks/task_manager.h"
#include "engine/scene/routine.h"
#include "run/battle_message.h"
#include "run/room_locks.h"
#include "run/ui/battle_hud_ui.h"

/// The hero's level inside a run. A completed room grants experience, which fills the bar and may level the hero up;
/// a level-up opens the level-up menu. The manager holds the completed room's exit shut until the experience has
/// been shown and any offer answered, so the next room never starts in the middle of a level-up. At the level cap the
/// experience is kept and the room goes on at once. Lives for one Battle or Sandbox state.
class BattleExperienceManager : public IDirector, public IGateLock {
    QUOR_TYPE(BattleExperienceManager);

public:
    static Ref<BattleExperienceManager> Instance() { return Director::GetOrCreate<BattleExperienceManager>(); }

    int CurrentXP() const { return m_CurrentXP; }
    int TotalXP() const { return m_TotalXP; }
    int CurrentLevel() const { return m_CurrentLevel; }
    int ExperienceBuffer() const { return m_ExperienceBuffer; }
    bool InMenu() const { return m_InMenu; }
    float PercentExperience() const;
    static int GetMaxXP(int level);

    /// Adds to the buffer only.
    void AddExperience(int amount) { m_ExperienceBuffer += amount; }
    void ApplyExperience();
    /// The level-up offer was answered.
    void FinishLevelUp();
    void AddLock();
    void RemoveLock();

    /// The room list of the current room grants experience.
    static bool RoomHasXP();
    static float GetExperienceScale();
    static bool IsPlayerDead();

    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data);
    void OnReviveTriggered(const NullMessageData&);
    void StartPresentation(Routine routine);
    Routine ExperiencePresentation(float percent, int delta, bool releaseLock);
    Routine LevelUpPresentation(int delta);
    void RouteExpChanged(float percent, int delta) const;

    int m_CurrentXP = 0;
    int m_TotalXP = 0;
    int m_CurrentLevel = 1;
    int m_ExperienceBuffer = 0;
    bool m_InMenu = false;
    Ref<Core::TaskManager::Task> m_ActiveTask;
};

/// The HUD's bar of the run level: a loss shows at once, a gain fills with the trailing animation.
class ExperienceBar : public BattleHudBar {
    QUOR_TYPE(ExperienceBar);

public:
    void SetExpPercent(float percent);
};
