#pragma once

#include <string>
#include <utility>
#include <vector>

#include "run/battle_context.h"

class AppliedStats;
class BaseAbilityData;
class GearData;
class GearInstance;
class GearSlotData;
class UltimateData;

// Views over a loadout's worn gear (`Loadout::EquippedGear`: slot row ID to the gear item of a level-1 piece or the
// upgrade item of a higher one). A value that names neither is skipped by every view.

/// No piece empties the slot.
void SetGear(Loadout::EquippedGear& gear, const GearSlotData& slot, const GearInstance* instance);
/// The gear row of each entry, by slot row ID.
std::vector<std::pair<std::string, Ref<GearData>>> GetGearData(const Loadout::EquippedGear& gear);
/// A temporary piece for each entry at its level.
std::vector<std::pair<std::string, Ref<GearInstance>>> CreateGearInstances(const Loadout::EquippedGear& gear);
/// The stats of each such piece at its level.
std::vector<Ref<AppliedStats>> CreateGarbageGearInstancesAndApplyStats(const Loadout::EquippedGear& gear);
/// The abilities that each such piece grants at its level, in gear order; an ability ID that the catalog lacks gives
/// none.
std::vector<Ref<BaseAbilityData>> CreateGarbageGearInstancesAndGetAbilities(const Loadout::EquippedGear& gear);
/// The ultimate of the gear in "Relic01"; the second relic slot gives none.
bool TryGetEquippedUltimateData(const Loadout::EquippedGear& gear, Ref<UltimateData>& ultimate);
