#pragma once

#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "support/tables.h"

class CombatUnit;

namespace test {

/// A chapter "Test" of `rooms` promotable wave rooms on the starter layout of two waves, with the starter mobs, that
/// promotes by the named row of the starter promotion tables. The promotion director loads every room's layout at
/// battle start, so the run's rooms come from the starter content.
SheetTexts EliteChapterSheets(int rooms, const std::string& promotion = "Promotion_EveryWave");

/// A mob of the room's encounter, spawned as an enemy by the run's own loader.
Ref<CombatUnit> SpawnRunMob(const std::string& id, Vector3 position);

/// The enemies alive now.
std::vector<Ref<CombatUnit>> LivingEnemies();

/// Kills the units and lets them go, as their death would.
void KillUnits(const std::vector<Ref<CombatUnit>>& units);

} // namespace test
