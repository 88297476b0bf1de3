#pragma once

#include <array>
#include <string>

class TunableValue;
struct TunableValueRT;

/// The stats that the program itself knows. Their key text is the member's name.
enum class CoreUnitStat {
    None = 0,
    HP = 1,
    Damage = 2,
    MoveSpeed = 3,
    HealthOrbWeightMin = 5,
    HealthOrbWeightMax = 6,
    AnimationSpeedScale = 7,
    AttackSpeed = 8,
    SpawnEnemy = 9,
    ResistAll = 10,
    TypeImmunity = 11,
    Dodge = 12,
    CritChance = 13,
    CritDamage = 14,
    ExpScale = 15,
    DmgScaleAbilities = 16,
    KnockbackPower = 17,
    KnockbackDistance = 18,
    ResistRanged = 19,
    ResistMelee = 20,
    MobRank = 23,
};

/// Key texts and defaults of the core stats.
class CoreUnitStatExtentions {
public:
    /// By value; the values that are no member hold the empty text.
    static const std::array<std::string, 24> ENUM_STRINGS;

    /// The empty text for a value outside the table.
    static const std::string& GetName(CoreUnitStat stat);
    /// 1 for `HP`, `AnimationSpeedScale` and `DmgScaleAbilities`, 0 for every other value.
    static const TunableValueRT& GetDefaultValue(CoreUnitStat stat);
    static const TunableValue& GetDefaultValueRaw(CoreUnitStat stat);

private:
    static bool DefaultsToOne(CoreUnitStat stat);
};
