/*
 * Reads and writes the map from slot to item ID that a loadout carries. SetGear chooses which kind
 * of ID to store, and TryResolve turns that ID back into rows for the views. The stats and ability
 * views go through CreateGearInstances, so they work on temporary pieces rebuilt on each call and
 * not on the account's own. The ultimate look-up resolves its value separately, because it needs
 * only an ID.
 */
#include "meta/gear/equipped_gear.h"

#include "combat/abilities/player_ultimate_behaviour.h"
#include "combat/stats/applied_stats.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "meta/gear/gear_data.h"
#include "meta/gear/gear_instance.h"
#include "meta/gear/gear_upgrade_data.h"

namespace {

constexpr const char* RelicSlotID = "Relic01";

/// The gear row and, above level 1, the upgrade row that a value names.
bool TryResolve(const std::string& value, Ref<GearData>& gear, Ref<GearUpgradeData>& upgrade) {
    // Upgrade IDs are tried first, and the gear table is asked only when that fails. An upgrade
    // row whose gear row is missing makes the whole value fail.
    if (GearUpgradeDB::TryGet(value, upgrade)) {
        gear = GearDB::GetOrDefault(upgrade->GearDataID());
        return static_cast<bool>(gear);
    }
    // Callers read a null upgrade as level 1, so it must be null whenever the value is a plain
    // gear ID.
    upgrade = nullptr;
    return GearDB::TryGet(value, gear);
}

} // namespace

void SetGear(Loadout::EquippedGear& gear, const GearSlotData& slot, const GearInstance* instance) {
    if (!instance) {
        gear.erase(slot.ID());
        return;
    }
    // A level 1 piece is stored by its gear ID and a level 2 piece by its upgrade ID, so the value
    // alone tells the level apart later.
    gear[slot.ID()] = instance->Level() == 1 ? instance->DataID() : instance->RawUpgradeDataID();
}

std::vector<std::pair<std::string, Ref<GearData>>> GetGearData(const Loadout::EquippedGear& gear) {
    std::vector<std::pair<std::string, Ref<GearData>>> rows;
    for (const auto& [slot, value] : gear) {
        Ref<GearData> row;
        Ref<GearUpgradeData> upgrade;
        if (TryResolve(value, row, upgrade)) rows.emplace_back(slot, row);
    }
    return rows;
}

std::vector<std::pair<std::string, Ref<GearInstance>>> CreateGearInstances(const Loadout::EquippedGear& gear) {
    std::vector<std::pair<std::string, Ref<GearInstance>>> pieces;
    for (const auto& [slot, value] : gear) {
        Ref<GearData> row;
        Ref<GearUpgradeData> upgrade;
        if (!TryResolve(value, row, upgrade)) continue;
        pieces.emplace_back(slot, upgrade ? GearInstance::CreateTemp(*row, *upgrade) : GearInstance::CreateTemp(*row));
    }
    return pieces;
}

std::vector<Ref<AppliedStats>> CreateGarbageGearInstancesAndApplyStats(const Loadout::EquippedGear& gear) {
    std::vector<Ref<AppliedStats>> stats;
    for (const auto& [slot, piece] : CreateGearInstances(gear)) {
        if (Ref<AppliedStats> pieceStats = piece->GetStats()) stats.push_back(pieceStats);
    }
    return stats;
}

std::vector<Ref<BaseAbilityData>> CreateGarbageGearInstancesAndGetAbilities(const Loadout::EquippedGear& gear) {
    std::vector<Ref<BaseAbilityData>> abilities;
    for (const auto& [slot, piece] : CreateGearInstances(gear)) {
        // A piece may list null abilities; dropping them here spares callers the test.
        for (Ref<BaseAbilityData>& ability : piece->GetAbilities())
            if (ability) abilities.push_back(std::move(ability));
    }
    return abilities;
}

bool TryGetEquippedUltimateData(const Loadout::EquippedGear& gear, Ref<UltimateData>& ultimate) {
    ultimate = nullptr;
    const std::string* value = FindValue(gear, RelicSlotID);
    if (!value) return false;
    // Ultimates share their ID with the relic's gear row, so a level 1 value matches directly. A
    // higher level holds an upgrade ID, which misses here and is traced back to its gear ID below.
    if (UltimateDB::TryGet(*value, ultimate)) return true;
    Ref<GearUpgradeData> upgrade;
    if (!GearUpgradeDB::TryGet(*value, upgrade)) return false;
    if (UltimateDB::TryGet(upgrade->GearDataID(), ultimate)) return true;
    engine::Log::Error(
        Concat(RelicSlotID, " Gear is equipped but can't find matching UltimateData with ID: ", upgrade->GearDataID()));
    return false;
}
