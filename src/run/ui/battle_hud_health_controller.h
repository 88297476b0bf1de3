#pragma once

#include <map>
#include <string>
#include <vector>

#include "combat/units/unit_property.h"
#include "engine/base/object.h"
#include "engine/base/ref.h"
#include "run/battle_message.h"

class AppliedStats;
class BattleHudBar;
class CombatUnit;
class SOStat;
class StatData;
class UnitPromotionHandler;

/// Sums the health of a group of enemies into one HUD bar. The health of every unit that the group will spawn later
/// is counted from the start, so the bar begins full at the group's whole health and empties only once the last
/// unit, spawned or still expected, is dead.
class BattleHudHealthController : public virtual Object {
public:
    /// A chain of spawns that expects more units than this is taken for a loop.
    static constexpr int MAX_EXPECTED_UNITS = 200;

    /// `spawnID` names the unit type that a unit spawns, `spawnCount` how many of it.
    BattleHudHealthController(Ref<SOStat> spawnID, Ref<SOStat> spawnCount);
    ~BattleHudHealthController() override;

    /// The promoted pack that the controller counts: units that its members spawn are promoted into it, and it is
    /// cleaned up when they are all dead.
    void SetPromotion(const Ref<UnitPromotionHandler>& handler) { m_Promotion = handler; }
    /// The bar may be none. With `closeBarWithController`, cleaning up also closes the bar.
    void SetHUDBar(const Ref<BattleHudBar>& bar, bool closeBarWithController);
    /// A dead unit is refused. With `healthIsAlreadyAdded` the unit was counted in advance as an expected spawn.
    void AddUnit(const Ref<CombatUnit>& unit, bool healthIsAlreadyAdded);
    /// Units with any of these properties that spawn later are followed too, their health added when they arrive.
    /// The boss bar opens with its room, before the wave that brings the boss; without this it would follow nobody.
    void FollowArrivalsWith(UnitProperty properties) { m_ArrivalProperties = properties; }
    /// Closes the bar (animated) when the controller owns it, and stops following the units.
    void Cleanup();
    /// The same, closing the bar at once.
    void CleanupInstant();

    /// 1 while nothing is counted.
    float GetHealthPercent01() const;
    float TotalHealth() const { return m_TotalHealth; }
    float CurrentHealth() const { return m_CurrentHealth; }
    const Ref<BattleHudBar>& HudBar() const { return m_HudBar; }
    /// Units of the type still expected to spawn.
    int ExpectedCount(const std::string& unitID) const;
    bool IsAllDead() const;
    bool Follows(const CombatUnit& unit) const;

protected:
    virtual bool ShouldSpawnedUnitBeAdded(const BattleMessage::UnitSpawnedData& spawn);

private:
    void AddTotalHealth(CombatUnit& unit);
    float GetToBeSpawnedUnitsHealth(const StatData& stats, CombatUnit& unit, float hpMod, int& count);
    void OnHealthChanged(float delta);
    void OnUnitSpawned(const BattleMessage::UnitSpawnedData& spawn);
    void OnUnitKilled(const Ref<CombatUnit>& unit);
    void CleanupInternal();

    Ref<SOStat> m_SpawnID;
    Ref<SOStat> m_SpawnCount;
    std::vector<Ref<CombatUnit>> m_ActiveUnits;
    std::map<std::string, int> m_NotSpawnedUnitIDs;
    float m_TotalHealth = 0;
    float m_CurrentHealth = 0;
    Ref<BattleHudBar> m_HudBar;
    Weak<UnitPromotionHandler> m_Promotion;
    UnitProperty m_ArrivalProperties = UnitProperty::None;
    bool m_CloseBarWithController = true;
    bool m_Listening = false;
};
