/*
 * Shows the health of a whole group of units as one bar. Adding a unit puts its maximum into a
 * total and a current sum, together with the health of the units it is expected to spawn, so the
 * bar does not jump back up when they arrive. Health changes then move the current sum, and the
 * bar shows the ratio of the two. Spawn messages use up the expected counts, and kill messages
 * empty the bar once nobody is alive or awaited. The controller listens from construction until
 * its first cleanup.
 */
#include "run/ui/battle_hud_health_controller.h"

#include <algorithm>

#include "combat/enemies/promotion/unit_promotion_handler.h"
#include "combat/stats/applied_stats.h"
#include "combat/stats/so_stat.h"
#include "combat/stats/stat_data.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "core/logging/debug_util.h"
#include "core/services/director.h"
#include "run/chapter_director.h"
#include "run/ui/battle_hud_ui.h"

using Core::DebugUtil::Error;
using Core::DebugUtil::Log;

namespace {
constexpr std::string_view PREFIX = "[BattleHudHealthController] ";

/// The value through the unit's own modifiers of its maximum health.
float ApplyHealthMod(float value, const CombatUnit& unit) {
    const Ref<AppliedStats> stats = unit.Stats();
    // Each modifier works on the result of the one before, so their order counts.
    for (const auto& mod : unit.GetHealth()->GetHPStat().GetMods()) value = mod.Apply(value, stats);
    return value;
}
} // namespace

BattleHudHealthController::BattleHudHealthController(Ref<SOStat> spawnID, Ref<SOStat> spawnCount)
    : m_SpawnID(std::move(spawnID)), m_SpawnCount(std::move(spawnCount)) {
    BattleMessage::RegisterAction(BattleMessage::Type::OnUnitSpawned,
                                  Bind(this, &BattleHudHealthController::OnUnitSpawned));
    BattleMessage::RegisterAction(BattleMessage::Type::OnUnitKilled,
                                  Bind(this, &BattleHudHealthController::OnUnitKilled));
    m_Listening = true;
}

// Leaves the bar's open or closed state alone; only Cleanup and CleanupInstant change it.
BattleHudHealthController::~BattleHudHealthController() {
    CleanupInternal();
}

// The bar jumps to the present share without an animation. The flag decides whether the two public
// cleanups also close the bar.
void BattleHudHealthController::SetHUDBar(const Ref<BattleHudBar>& bar, bool closeBarWithController) {
    m_HudBar = bar;
    m_CloseBarWithController = closeBarWithController;
    if (m_HudBar) m_HudBar->SetPercentsNoLag(GetHealthPercent01());
}

// Pass true for healthIsAlreadyAdded when the unit was predicted by its spawner, or its maximum
// would be counted twice. A unit must not be added twice, since each call subscribes to its health
// again.
void BattleHudHealthController::AddUnit(const Ref<CombatUnit>& unit, bool healthIsAlreadyAdded) {
    if (!unit) return;
    const Ref<HealthBehaviour>& health = unit->GetHealth();
    if (!health || health->IsDead())
        return Error(PREFIX, "Tried setting up with the dead unit ", unit->GetSceneObject()->Name(),
                     ", this shouldn't happen.");
    m_ActiveUnits.push_back(unit);
    health->OnHealthChanged += Bind(this, &BattleHudHealthController::OnHealthChanged);
    if (!healthIsAlreadyAdded) AddTotalHealth(*unit);
    // Both sums received the maximum, so a wounded unit's missing health comes off the current
    // one: 80 of 100 adds 100 to each, then takes 20 away.
    m_CurrentHealth -= health->GetMaxHealth() - health->GetCurrentHealth();
    if (m_HudBar) m_HudBar->SetPercentsNoLag(GetHealthPercent01());
}

void BattleHudHealthController::AddTotalHealth(CombatUnit& unit) {
    const Ref<ChapterDirector> director = Director::Get<ChapterDirector>();
    if (!director) return;
    float health = unit.GetHealth()->GetHPStat().GetValue(unit.Stats());
    // The room's modifier is an addition to 1, so 0.5 means one and a half times the health. It is
    // passed on for the units to come, whose raw stats do not include it.
    const float hpMod = director->CurrentRoomHPMod() + 1;
    int count = 1;
    if (const Ref<StatData> stats = UnitStatDB::Get(unit.GetUnitName()))
        health += GetToBeSpawnedUnitsHealth(*stats, unit, hpMod, count);
    m_TotalHealth += health;
    m_CurrentHealth += health;
}

// Walks down the chain of spawns, from a unit to what it spawns and on to what those spawn, and
// also records the expected numbers. A unit that spawns 3 of A, each spawning 2 of B, leaves 3
// expected for A and 6 for B. Because of that record, it should run once per added unit.
float BattleHudHealthController::GetToBeSpawnedUnitsHealth(const StatData& stats, CombatUnit& unit, float hpMod,
                                                           int& count) {
    if (count > MAX_EXPECTED_UNITS) {
        Error(PREFIX,
              "Passed a 200 units apart of this health bar, is a spawning mobs setup to spawn itself or "
              "another mob that spawn this mob back (Spawning loop)?");
        return 0;
    }
    if (!m_SpawnID || !m_SpawnCount) return 0;
    const std::string id = stats.GetRawValue(*m_SpawnID).StringValue();
    const int spawns = stats.GetRawValue(*m_SpawnCount).IntValue();
    Ref<StatData> spawned;
    // A unit that spawns nothing, or names an unknown type, ends the chain.
    if (spawns <= 0 || id.empty() || !UnitStatDB::TryGet(id, spawned)) return 0;
    count *= spawns;
    // Added to the entry rather than assigned, as several followed units may spawn the same type.
    m_NotSpawnedUnitIDs[id] += count;
    // The coming unit does not exist yet, so the modifiers of the unit at the head of the chain
    // stand in for its own.
    const float each = ApplyHealthMod(spawned->GetRawValue(CoreUnitStat::HP).FloatValue() * hpMod, unit);
    return each * static_cast<float>(count) + GetToBeSpawnedUnitsHealth(*spawned, unit, hpMod, count);
}

// An empty group reads as full, so a bar attached before its first unit arrives does not start out
// empty.
float BattleHudHealthController::GetHealthPercent01() const {
    return m_TotalHealth > 0 ? m_CurrentHealth / m_TotalHealth : 1;
}

int BattleHudHealthController::ExpectedCount(const std::string& unitID) const {
    const auto found = m_NotSpawnedUnitIDs.find(unitID);
    return found == m_NotSpawnedUnitIDs.end() ? 0 : found->second;
}

bool BattleHudHealthController::Follows(const CombatUnit& unit) const {
    return std::ranges::any_of(m_ActiveUnits, [&](const Ref<CombatUnit>& followed) { return followed.Get() == &unit; });
}

// Expected units count as alive: a dead spawner with 2 still to come does not end the group. An
// empty group with nothing expected counts as all dead, so callers must check membership first.
bool BattleHudHealthController::IsAllDead() const {
    const bool unitsDead = std::ranges::all_of(m_ActiveUnits, [](const Ref<CombatUnit>& unit) {
        return !unit || !unit->GetHealth() || unit->GetHealth()->IsDead();
    });
    return unitsDead && std::ranges::all_of(m_NotSpawnedUnitIDs, [](const auto& entry) { return entry.second < 1; });
}

void BattleHudHealthController::OnHealthChanged(float delta) {
    // The delta is signed and is added as it comes, so damage has to arrive as a negative number.
    m_CurrentHealth += delta;
    if (m_HudBar) m_HudBar->SetPercents(GetHealthPercent01());
}

bool BattleHudHealthController::ShouldSpawnedUnitBeAdded(const BattleMessage::UnitSpawnedData& spawn) {
    if (!spawn.Unit || !spawn.SpawnedBy) return false;
    const std::string& id = spawn.Unit->GetUnitName();
    const auto found = m_NotSpawnedUnitIDs.find(id);
    if (found == m_NotSpawnedUnitIDs.end()) return false;
    // Units stay in the list after death, until cleanup, so what a dead member spawns still
    // belongs to the group.
    if (std::ranges::find(m_ActiveUnits, spawn.SpawnedBy) == m_ActiveUnits.end()) return false;
    // An entry remains at 0 once all its units have come; one more of that type is reported and
    // not treated as predicted.
    if (found->second != 0) return true;
    Error(PREFIX, "OnUnitSpawned() More units of ", id,
          " have spawned than predicted, health bar will not be accurate");
    return false;
}

void BattleHudHealthController::OnUnitSpawned(const BattleMessage::UnitSpawnedData& spawn) {
    if (!ShouldSpawnedUnitBeAdded(spawn)) {
        // A unit that nobody predicted can still join through its properties, and then its health
        // is new to the total. The Follows check keeps a unit already in the group from being
        // counted again.
        if (spawn.Unit && m_ArrivalProperties != UnitProperty::None && spawn.Unit->HasProperties(m_ArrivalProperties) &&
            !Follows(*spawn.Unit))
            AddUnit(spawn.Unit, false);
        return;
    }
    const std::string& id = spawn.Unit->GetUnitName();
    --m_NotSpawnedUnitIDs[id];
    // A live promotion handler receives the unit in place of the direct call. Without one the unit
    // joins with its health marked as already counted.
    if (const Ref<UnitPromotionHandler> promotion = m_Promotion; promotion && !promotion->IsDestroyed())
        promotion->PromoteAndAddUnit(spawn.Unit);
    else
        AddUnit(spawn.Unit, true);
    std::string expected;
    for (const auto& [type, count] : m_NotSpawnedUnitIDs) expected += Concat("\n", type, ": ", count);
    Log(PREFIX, "OnUnitSpawned() ", id, expected);
}

void BattleHudHealthController::OnUnitKilled(const Ref<CombatUnit>& unit) {
    // Only the death of one of the group can end it: a controller that follows nobody yet (the boss bar before its
    // boss arrives) would otherwise take any mob's death for the group's.
    if (!unit || !Follows(*unit) || !IsAllDead()) return;
    // Set to 0 outright, because a running sum of floats may end slightly beside it.
    if (m_HudBar) m_HudBar->SetPercents(0);
    if (const Ref<UnitPromotionHandler> promotion = m_Promotion) promotion->Cleanup();
}

void BattleHudHealthController::Cleanup() {
    if (m_CloseBarWithController && m_HudBar) m_HudBar->SetState(BattleHudUI::State::Closing);
    CleanupInternal();
}

void BattleHudHealthController::CleanupInstant() {
    if (m_CloseBarWithController && m_HudBar) m_HudBar->SetState(BattleHudUI::State::Closed);
    CleanupInternal();
}

// Safe to reach more than once, as when the destructor follows Cleanup: the sums and the list are
// already empty, and the flag stops a second deregistration. Nothing registers the handlers again,
// so a controller that was cleaned up no longer reacts to spawns or kills.
void BattleHudHealthController::CleanupInternal() {
    m_TotalHealth = 0;
    m_CurrentHealth = 0;
    // Unsubscribing comes before the list is cleared, since the list is the only record of whose
    // health is being listened to.
    for (const Ref<CombatUnit>& unit : m_ActiveUnits)
        if (unit && unit->GetHealth())
            unit->GetHealth()->OnHealthChanged -= Bind(this, &BattleHudHealthController::OnHealthChanged);
    m_ActiveUnits.clear();
    if (!std::exchange(m_Listening, false)) return;
    BattleMessage::DeregisterAction(BattleMessage::Type::OnUnitSpawned,
                                    Bind(this, &BattleHudHealthController::OnUnitSpawned));
    BattleMessage::DeregisterAction(BattleMessage::Type::OnUnitKilled,
                                    Bind(this, &BattleHudHealthController::OnUnitKilled));
}
