/*
 * Turns the experience granted by completed rooms into run levels and holds the room's gate shut
 * while that is shown. A room turning Active takes the gate lock; on Complete a random amount goes
 * into a buffer, and applying the buffer starts a timed presentation that either releases the lock
 * or leads to the level-up menu. Closing that offer through FinishLevelUp applies leftover
 * experience again or opens the gate. Each path that ends the sequence has to release the lock, or
 * the player stays shut in the room.
 */
#include "run/ui/battle_experience_manager.h"

#include <algorithm>

#include "app/states/game_state_manager.h"
#include "combat/stats/applied_stats.h"
#include "combat/stats/core_unit_stat.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "core/options/quor_debug_options.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/reflect/register.h"
#include "game/game_util.h"
#include "meta/level/toon_level_up_data.h"
#include "run/account_battle.h"
#include "run/battle_result.h"
#include "run/chapter_director.h"
#include "run/chapters/chapter_room_list.h"
#include "run/ui/level_up_menu.h"
#include "ui/menus/menu_manager.h"

QUOR_REGISTER(BattleExperienceManager) {
    type.Mark(GameStateDirectorCreate{GameState::BattleOrSandbox});
}

QUOR_REGISTER(ExperienceBar) {}

void BattleExperienceManager::OnCreate() {
    // Picks up level and experience from the battle result; without one the defaults stand. The
    // level is raised to at least 1.
    if (const auto battle = Director::Get<AccountBattle>(); battle && battle->Result()) {
        m_CurrentLevel = std::max(battle->Result()->BattleLevel, 1);
        m_CurrentXP = battle->Result()->BattleXP;
        m_TotalXP = battle->Result()->TotalXP;
    }
    BattleMessage::RegisterAction(BattleMessage::Type::RoomStateChanged,
                                  Bind(this, &BattleExperienceManager::OnRoomStateChanged));
    BattleMessage::RegisterAction(BattleMessage::Type::ReviveTriggered,
                                  Bind(this, &BattleExperienceManager::OnReviveTriggered));
}

void BattleExperienceManager::OnDestroy() {
    BattleMessage::DeregisterAction(BattleMessage::Type::RoomStateChanged,
                                    Bind(this, &BattleExperienceManager::OnRoomStateChanged));
    BattleMessage::DeregisterAction(BattleMessage::Type::ReviveTriggered,
                                    Bind(this, &BattleExperienceManager::OnReviveTriggered));
    // The presentation coroutine runs on this object and sends messages from it, so it must not
    // outlive it.
    if (m_ActiveTask) m_ActiveTask->Stop();
    m_ActiveTask = nullptr;
}

int BattleExperienceManager::GetMaxXP(int level) {
    return ToonLevelUpDataDB::GetMaxXP(level);
}

// A level whose maximum is 0 or less counts as full, which also avoids dividing by zero.
float BattleExperienceManager::PercentExperience() const {
    const int max = GetMaxXP(m_CurrentLevel);
    return max > 0 ? static_cast<float>(m_CurrentXP) / static_cast<float>(max) : 1;
}

bool BattleExperienceManager::RoomHasXP() {
    const auto director = Director::Get<ChapterDirector>();
    Ref<ChapterRoomListData> row;
    return director && director->TryGetChapterRoomListData(row) && row->BattleXPMin() > 0;
}

// The stat is an addition to 1: an ExpScale of 0.5 turns a draw of 10 into 15. Without a player or
// stats the draw stays unscaled.
float BattleExperienceManager::GetExperienceScale() {
    Ref<CombatUnit> player;
    if (!GameUtil::TryGetMainPlayer(player) || !player->Stats()) return 1;
    return 1 + player->Stats()->GetFloat(CoreUnitStat::ExpScale);
}

// With no main player the answer is false, so the experience is applied at once rather than held
// for a revive.
bool BattleExperienceManager::IsPlayerDead() {
    Ref<CombatUnit> player;
    if (!GameUtil::TryGetMainPlayer(player)) return false;
    const auto health = player->GetHealth();
    return health && health->IsDead();
}

void BattleExperienceManager::AddLock() {
    if (const auto director = Director::Get<ChapterDirector>()) director->AddGateLock(this);
}

void BattleExperienceManager::RemoveLock() {
    if (const auto director = Director::Get<ChapterDirector>()) director->RemoveGateLock(this);
}

void BattleExperienceManager::OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data) {
    if (data.State == RoomStates::Active) {
        // Only the row's minimum decides here, before the real amount is drawn at Complete.
        if (RoomHasXP()) AddLock();
        return;
    }
    if (data.State != RoomStates::Complete) return;
    const auto director = Director::Get<ChapterDirector>();
    Ref<ChapterRoomListData> row;
    if (!director || !director->TryGetChapterRoomListData(row)) return;
    const int drawn = std::max(engine::Random::Range(row->BattleXPMin(), row->BattleXPMax()), 0);
    // Nothing will be presented for a draw of 0, so no later step would open the gate.
    if (drawn == 0) return RemoveLock();
    AddExperience(engine::ToInt(static_cast<double>(drawn) * GetExperienceScale()));
    // A hero who fell as the room completed gets the experience after a revive.
    if (!IsPlayerDead()) ApplyExperience();
}

void BattleExperienceManager::OnReviveTriggered(const NullMessageData&) {
    const auto director = Director::Get<ChapterDirector>();
    // A revive in the middle of a fight, or with nothing buffered, must not start a presentation;
    // only experience held back by a death at completion is due here.
    if (director && director->RoomState() == RoomStates::Complete && m_ExperienceBuffer > 0) ApplyExperience();
}

void BattleExperienceManager::ApplyExperience() {
    if (GameStateManager::IsGameState(GameState::Sandbox)) return;
    // At the cap the buffer stays, and nothing would ever release the lock taken at Active: let the room go on now.
    if (m_CurrentLevel >= ToonLevelUpDataDB::LevelCap()) {
        // While an offer is open the lock stays, since FinishLevelUp releases it.
        if (!m_InMenu) RemoveLock();
        return;
    }
    // Emptying the buffer as it is read keeps a repeated call from counting the same experience
    // twice. A follow-up call from FinishLevelUp therefore runs with a delta of 0 and leaves the
    // total alone.
    const int delta = std::exchange(m_ExperienceBuffer, 0);
    m_CurrentXP += delta;
    m_TotalXP += delta;
    // A stopped presentation never reaches its own release of the lock; the one started below
    // takes over that duty.
    if (m_ActiveTask) m_ActiveTask->Stop();
    const int max = GetMaxXP(m_CurrentLevel);
    // One offer is open at a time: experience that arrives meanwhile stays in m_CurrentXP, even
    // beyond the maximum, until FinishLevelUp looks at it.
    if (m_CurrentXP < max || m_InMenu) {
        StartPresentation(
            ExperiencePresentation(static_cast<float>(m_CurrentXP) / static_cast<float>(max), delta, true));
        return;
    }
    m_InMenu = true;
    // One level is taken per pass. With maxima of 100 and 120, 80 held and 150 gained make 230:
    // level 1 becomes 2 with 130 left, and after the offer level 2 becomes 3 with 10 left.
    m_CurrentXP -= max;
    ++m_CurrentLevel;
    StartPresentation(LevelUpPresentation(delta));
}

void BattleExperienceManager::FinishLevelUp() {
    // Cleared before the call below, because ApplyExperience grants no level while the flag is
    // set.
    m_InMenu = false;
    if (m_CurrentLevel < ToonLevelUpDataDB::LevelCap() && m_CurrentXP >= GetMaxXP(m_CurrentLevel)) {
        ApplyExperience();
    } else {
        RemoveLock();
    }
}

void BattleExperienceManager::StartPresentation(Routine routine) {
    m_ActiveTask = Core::TaskManager::Instance()->CreateTask(std::move(routine))->Start();
}

void BattleExperienceManager::RouteExpChanged(float percent, int delta) const {
    BattleMessage::ExpChangedData data;
    data.Level = m_CurrentLevel;
    data.CurrentXP = m_CurrentXP;
    data.PercentToNextlevel = percent;
    data.DeltaXP = delta;
    BattleMessage::Route(BattleMessage::Type::ExpChanged, data);
}

Routine BattleExperienceManager::ExperiencePresentation(float percent, int delta, bool releaseLock) {
    RouteExpChanged(percent, delta);
    co_await WaitSeconds(1);
    if (releaseLock) RemoveLock();
}

Routine BattleExperienceManager::LevelUpPresentation(int delta) {
    // Shows the old level's bar full for a second, though the level and experience sent along are
    // already the new ones. The lock is kept, as the offer is still to come.
    co_await ExperiencePresentation(1, delta, false);
    if (!QuorDebugOptions::SkipLevelUpSequence.IsSet()) {
        if (MenuManager::Exists())
            MenuManager::Instance()->EnqueueMenu<LevelUpMenu>(MenuManager::QueuePriority::Medium,
                                                              New<LevelUpMenuData>(false));
    } else {
        Ref<LevelUpMenu> menu;
        if (MenuManager::Exists() && MenuManager::Instance()->TryGetMenu(menu)) menu->GiveRandomAbility();
        RemoveLock();
    }
    // Queuing the menu does not wait for an answer, so the bar moves to its place in the new level
    // right away.
    RouteExpChanged(PercentExperience(), delta);
}

void ExperienceBar::SetExpPercent(float percent) {
    // After a level-up the share falls, say from 1 to 0.1; a trailing animation would make that
    // look like a loss.
    if (percent < CurrentPercent()) {
        SetPercentsNoLag(percent);
    } else {
        SetPercents(percent);
    }
}
