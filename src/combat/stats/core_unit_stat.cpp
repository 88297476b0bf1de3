/*
 * Gives each core stat its key text and its default by the number of its member. Texts come from a
 * table and defaults from a bit mask; a number outside them gets the empty text and zero.
 */
#include "combat/stats/core_unit_stat.h"

#include "data/values/tunable_value.h"
#include "engine/reflect/register.h"

QUOR_ENUM(CoreUnitStat, None, HP, Damage, MoveSpeed, HealthOrbWeightMin, HealthOrbWeightMax, AnimationSpeedScale,
          AttackSpeed, SpawnEnemy, ResistAll, TypeImmunity, Dodge, CritChance, CritDamage, ExpScale, DmgScaleAbilities,
          KnockbackPower, KnockbackDistance, ResistRanged, ResistMelee, MobRank);

// The position is the member's number, so the gaps at 4, 21 and 22 need their empty entries to
// keep `MobRank` at 23.
const std::array<std::string, 24> CoreUnitStatExtentions::ENUM_STRINGS{
    "None",
    "HP",
    "Damage",
    "MoveSpeed",
    "",
    "HealthOrbWeightMin",
    "HealthOrbWeightMax",
    "AnimationSpeedScale",
    "AttackSpeed",
    "SpawnEnemy",
    "ResistAll",
    "TypeImmunity",
    "Dodge",
    "CritChance",
    "CritDamage",
    "ExpScale",
    "DmgScaleAbilities",
    "KnockbackPower",
    "KnockbackDistance",
    "ResistRanged",
    "ResistMelee",
    "",
    "",
    "MobRank",
};

namespace {
const std::string NoName;
}

const std::string& CoreUnitStatExtentions::GetName(CoreUnitStat stat) {
    // A negative value becomes a huge index here, so one comparison covers both ends.
    const auto index = static_cast<size_t>(stat);
    return index < ENUM_STRINGS.size() ? ENUM_STRINGS[index] : NoName;
}

bool CoreUnitStatExtentions::DefaultsToOne(CoreUnitStat stat) {
    // Bits 1, 7 and 16: HP, AnimationSpeedScale and DmgScaleAbilities.
    constexpr unsigned OneMask = 0x10082;
    const auto value = static_cast<unsigned>(stat);
    // The range test guards the shift, which is undefined from the width of the type on. For 7 the
    // shifted mask is 0x201, whose low bit gives one; for 8 it is 0x100, which gives zero.
    return value <= 16 && ((OneMask >> value) & 1) != 0;
}

const TunableValueRT& CoreUnitStatExtentions::GetDefaultValue(CoreUnitStat stat) {
    return DefaultsToOne(stat) ? TunableValueRT::ONE : TunableValueRT::ZERO;
}

const TunableValue& CoreUnitStatExtentions::GetDefaultValueRaw(CoreUnitStat stat) {
    return DefaultsToOne(stat) ? TunableValue::ONE : TunableValue::ZERO;
}
