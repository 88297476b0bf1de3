/*
 * Runs a room's waves as a state machine stepped by the update. OnRoomSetup resets the counters
 * and takes the room lock, OnRoomActive lets updates through, and OnUpdate then counts down the
 * delay, starts the pending wave and decides from the living enemies, the wave timer and the
 * encounter cost when the next one is due. Spawners report back through callbacks, and until they
 * have all done so no further wave is released.
 */
#include "rooms/encounters/wave_controller.h"

#include <limits>

#include "combat/enemies/mob_data.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/health/health_behaviour.h"
#include "core/logging/debug_util.h"
#include "core/options/quor_debug_options.h"
#include "core/services/director_marks.h"
#include "core/time/chrono.h"
#include "data/values/global_tunables.h"
#include "engine/reflect/register.h"
#include "liveops/events/components/event_component_zone_control.h"
#include "rooms/encounters/wave_ability_selection.h"
#include "rooms/spawners/room_item_spawner_mob_base.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_message.h"
#include "run/chapter_director.h"
#include "run/chapters/chapter_room_list.h"
#include "run/ui/ability_selection_popup.h"
#include "ui/menus/menu_manager.h"

QUOR_REGISTER(Rooms::WaveController) {
    type.Mark(GameStateDirectorCreate{GameState::BattleOrSandbox});
}

namespace Rooms {
namespace {

// The smallest positive float, so comparing a timer with it amounts to asking whether the timer
// has reached zero or gone below.
constexpr float EPSILON = std::numeric_limits<float>::denorm_min();

/// The first living enemy in the registry, or none: the query stops at the first match.
Ref<CombatUnit> FindLivingEnemy() {
    const Ref<CombatUnitManager> units = CombatUnitManager::Get();
    if (!units) return nullptr;
    for (const Ref<CombatUnit>& unit : units->GetUnitList()) {
        if (!unit || unit->GetTeam() != Team::TeamB) continue;
        // A unit without health is not skipped here and so counts as living.
        if (const auto& health = unit->GetHealth(); health && health->IsDead()) continue;
        return unit;
    }
    return nullptr;
}

} // namespace

void WaveController::OnCreate() {
    // Must come before the zone lookup, which returns early on success and would leave the
    // controller without updates.
    Chrono::Register(this, 0);
    const auto battle = Director::Get<AccountBattle>();
    const Ref<BattleContext> context = battle ? battle->Context() : nullptr;
    if (context && context->TryGetEventComponentController(m_ZoneControl)) return;
    // An ordinary battle has none, so this is a verbose line rather than an error.
    Core::DebugUtil::Log(QuorDebugOptions::LogsWaves, "ERROR! COULDN'T FIND A ZONE EVENT CONTROLLER!");
}

void WaveController::OnDestroy() {
    Chrono::Deregister(this);
}

bool WaveController::IsPreTimerFinished() const {
    return m_WaveDelayTimer <= EPSILON;
}

void WaveController::OnRoomSetup(float waveTime, int waveCount, float preStartTime) {
    m_TotalWaves = waveCount;
    m_RoomStarted = false;
    m_CurrentWave = 0;
    m_WaveTime = waveTime;
    m_WaveDelayTimer = m_WaveDelayTime = preStartTime;
    m_IsWavePending = true;
    m_LockTimer = LOCK_TIME;
    m_WaveSpawningLock = false;
    // The chapter director forgets the last room's locks when it sets up the next.
    m_LockHeld = false;
    // A room without waves starts none, not even an empty one.
    if (waveCount == 0) {
        m_IsWavePending = false;
        return;
    }
    SetLock();
    // Without a pre-start time the first wave starts during setup, so m_CurrentWave is already 1
    // when the room becomes active.
    if (m_WaveDelayTimer <= EPSILON) {
        m_IsWavePending = false;
        StartWave();
    }
}

void WaveController::OnRoomActive() {
    m_RoomStarted = true;
    const Ref<CombatUnit> enemy = FindLivingEnemy();
    // In a room with waves both branches offer wave 1: while the pre-start delay is pending
    // m_CurrentWave is 0 and 0 + 1 is passed, otherwise the wave has started and 1 is passed.
    OfferAbilitySelection(m_WaveDelayTimer > EPSILON ? m_CurrentWave + 1 : m_CurrentWave);
    if (!enemy && m_CurrentWave >= m_TotalWaves) RemoveLock();
}

void WaveController::OnUpdate(double deltaTime) {
    if (!m_RoomStarted) return;
    const auto delta = static_cast<float>(deltaTime);
    // The update that takes the timer to zero returns too, so the wave starts on the following
    // one. The wave timer and the lock timer stand still during the delay.
    if (m_WaveDelayTimer > EPSILON) {
        m_WaveDelayTimer -= delta;
        return;
    }
    if (m_IsWavePending) {
        m_IsWavePending = false;
        StartWave();
        // Wave 1 had its offer in OnRoomActive.
        if (m_CurrentWave > 1) OfferAbilitySelection(m_CurrentWave);
    }
    if (m_TotalWaves < 1) return;

    const Ref<CombatUnit> enemy = FindLivingEnemy();
    // A negative wave time skips this block, so no later wave is released.
    if (m_WaveTime >= 0 && !m_WaveSpawningLock) {
        const auto mob = enemy ? Cast<MobData>(enemy->Data()) : nullptr;
        const float livingCost = mob ? mob->EncounterCost() : 0;
        const float nextCost = NextWaveCost();
        m_WaveTimer = std::max(0.0f, m_WaveTimer - delta);
        // The timer holds the next wave back only while an enemy lives; once the room is clear,
        // the rest of the time is skipped.
        if (enemy && m_WaveTimer > 0) {
            m_LockTimer = LOCK_TIME;
            return;
        }
        // With a cap of 100, say, an enemy costing 30 and a next wave costing 80 make 110, so the
        // wave waits and the sum is tried again on later updates; with no enemy left, 80 fits.
        if (m_CurrentWave < m_TotalWaves) {
            const bool withinCap =
                livingCost + nextCost <= static_cast<float>(GlobalTunableDB::MaxTotalWaveEncounterCost());
            // A cap that no wave fits, such as a missing tunable, would hold the room for ever: a cleared room whose
            // wave time is up always gets its next wave.
            const bool stuck = !withinCap && !enemy;
            if (stuck)
                Core::DebugUtil::LogOnce(
                    "[WaveController] The next wave costs more than MaxEncounterCost_WaveTotal "
                    "allows; it is released because the room is clear");
            if (withinCap || stuck) {
                m_IsWavePending = true;
                m_WaveDelayTimer = m_WaveDelayTime;
            }
        }
    }
    if (enemy) {
        m_LockTimer = LOCK_TIME;
    } else if (!m_WaveSpawningLock && m_CurrentWave >= m_TotalWaves) {
        m_LockTimer -= delta;
        if (m_LockTimer < 0) RemoveLock();
    }
}

// m_CurrentWave counts the waves started, which makes it the zero-based index of the next: after 2
// of 3, index 2 is the third wave.
float WaveController::NextWaveCost() const {
    if (m_CurrentWave >= m_TotalWaves) return 0;
    float cost = 0;
    for (const auto& spawner : m_EnemySpawners) {
        if (spawner) cost += spawner->GetSpawnCostForWave(m_CurrentWave);
    }
    return cost;
}

void WaveController::StartWave() {
    m_WaveSpawningLock = true;
    m_WaveTimer = m_WaveTime;
    m_SpawnerCompletionCount = 0;
    m_SpawnedUnitsInWave.clear();
    const int serial = ++m_WaveStartSerial;
    const int waveIndex = m_CurrentWave;
    const Ref<WaveController> self(this);
    // A wave without spawners would never end its spawning, and the room would never complete.
    if (m_EnemySpawners.empty()) EndWaveSpawning();
    // Walks a copy, so that a change to m_EnemySpawners during a spawner's start cannot invalidate
    // the loop.
    for (const auto& spawner : std::vector(m_EnemySpawners)) {
        const auto onComplete = [self, serial](const Ref<CombatUnit>& unit) {
            if (serial == self->m_WaveStartSerial) self->OnSpawnerComplete(unit);
        };
        if (spawner) {
            spawner->StartWaveSpawn(onComplete, Team::TeamB, waveIndex, m_TotalWaves);
        } else {
            // An empty slot reports at once, because the spawning ends only after as many reports
            // as the list has entries.
            onComplete(nullptr);
        }
    }
    ++m_CurrentWave;
    // Sent as the wave starts, not when its enemies are dead.
    BattleMessage::Route(BattleMessage::Type::WaveComplete,
                         BattleMessage::WaveCompleteData{.WaveCount = m_CurrentWave, .TotalWaves = m_TotalWaves});
}

// Only the number of reports is compared with the list's size, so each spawner must report exactly
// once per wave and the list must keep its length meanwhile. With 3 spawners the third report ends
// the spawning. A null unit counts as a report but is not listed.
void WaveController::OnSpawnerComplete(const Ref<CombatUnit>& unit) {
    ++m_SpawnerCompletionCount;
    if (unit) m_SpawnedUnitsInWave.push_back(unit);
    if (m_SpawnerCompletionCount == static_cast<int>(m_EnemySpawners.size())) EndWaveSpawning();
}

void WaveController::EndWaveSpawning() {
    m_WaveSpawningLock = false;
    BattleMessage::Route(
        BattleMessage::Type::WaveSpawnEnded,
        BattleMessage::WaveSpawnEndData{.SpawnedUnits = m_SpawnedUnitsInWave,
                                        .CompleteData = {.WaveCount = m_CurrentWave, .TotalWaves = m_TotalWaves}});
}

void WaveController::OfferAbilitySelection(int wave) {
    const auto chapter = Director::Get<ChapterDirector>();
    if (!chapter) return;
    const auto row = chapter->GetChapterRoomListData();
    Ref<WaveAbilitySelectionGroupData> offer;
    if (row && !row->WaveAbilitySelectionGroupID().empty() &&
        WaveAbilitySelectionGroupDB::TryGetByWave(row->WaveAbilitySelectionGroupID(), wave, offer)) {
        m_PreviousWaveSelectionGroupData = offer;
        if (MenuManager::Exists())
            MenuManager::Instance()->EnqueueMenu<AbilitySelectionPopup>(MenuManager::QueuePriority::Medium,
                                                                        New<AbilitySelectionMenuData>(offer));
    }
    // The last offer made keeps setting the delay: if wave 1's row says 5 seconds and waves 2 and
    // 3 have no row, both still wait 5. This changes only later delays, not a countdown already
    // running.
    m_WaveDelayTime = m_PreviousWaveSelectionGroupData ? m_PreviousWaveSelectionGroupData->StartNextWaveDelay() : 0;
}

void WaveController::SetLock() {
    m_LockHeld = true;
    if (const auto director = Director::Get<ChapterDirector>()) director->AddCompletionLock(Ref<IRoomLock>(this));
}

void WaveController::RemoveLock() {
    m_LockHeld = false;
    if (const auto director = Director::Get<ChapterDirector>()) director->RemoveCompletionLock(Ref<IRoomLock>(this));
}

} // namespace Rooms
