#pragma once

#include <array>
#include <limits>
#include <unordered_map>
#include <vector>

#include "combat/stats/stat_value.h"
#include "combat/units/hits/so_hit.h"
#include "combat/units/unit_property.h"

class SOActVar;

/// Rewrites the health change that a hit is about to cause, before armour and clamping. Each modifier contributes
/// operations when its conditions hold; all contributions of one application are combined per operation and applied
/// in a fixed order: heal, damage, scale, inverse scale, set.
class SOHPChangeModBase : public engine::DataAsset {
    QUOR_TYPE(SOHPChangeModBase);

public:
    enum class Operator { ScaleAmount, HealAmount, DamageAmount, InverseScaleAmount, Set };

    static constexpr Operator ORDER_OF_OPERATIONS[] = {Operator::HealAmount, Operator::DamageAmount,
                                                       Operator::ScaleAmount, Operator::InverseScaleAmount,
                                                       Operator::Set};

    /// What the contributions of one application come to: per operation, the sum of the amounts in the order they
    /// came (the largest, for `Set`), and whether any came. It is combined as it is filled, so that a hit keeps no
    /// list of them.
    class Contributions {
    public:
        void Add(Operator op, float value);
        /// Each operation that had a contribution, in `ORDER_OF_OPERATIONS`.
        float ApplyTo(float deltaHealth) const;

    private:
        static constexpr size_t COUNT = std::size(ORDER_OF_OPERATIONS);
        std::array<float, COUNT> m_Combined{0, 0, 0, 0, std::numeric_limits<float>::lowest()};
        std::array<bool, COUNT> m_Any{};
    };

    float Apply(float deltaHealth, HitInstance& hit);
    virtual void AddMods(float deltaHealth, HitInstance& hit, Contributions& mods) = 0;
};

/// One operation with an amount from the taker's or the giver's stats, for heals, for damage or for both.
class SOHPChangeMod : public SOHPChangeModBase {
    QUOR_TYPE(SOHPChangeMod);

public:
    enum class HitIntent { Damage, Heal, Both };
    enum class Source { Giver, Taker };

    void AddMods(float deltaHealth, HitInstance& hit, Contributions& mods) override;
    virtual bool CanModify(float deltaHP, HitInstance& hit) { return true; }

protected:
    HitIntent m_HitIntent = HitIntent::Damage;
    Operator m_ModOperator = Operator::DamageAmount;
    StatValue::Unit::Float m_ModValue{0};
    Source m_ModValueSource = Source::Taker;
};

/// How a set of flags or properties must meet the modifier's.
enum class HPChangeCondition { All, Any, None };
/// Whose properties or health a modifier looks at.
enum class HPChangeUnit { Giver, Taker };

class SOHPChangeModGeneric : public SOHPChangeMod {
    QUOR_TYPE(SOHPChangeModGeneric);
};

class SOHPChangeModHitProperty : public SOHPChangeMod {
    QUOR_TYPE(SOHPChangeModHitProperty);

public:
    bool CanModify(float deltaHP, HitInstance& hit) override;

private:
    HPChangeCondition m_Condition = HPChangeCondition::All;
    SOHitProperties m_HitProperties;
};

class SOHPChangeModUnitProperty : public SOHPChangeMod {
    QUOR_TYPE(SOHPChangeModUnitProperty);

public:
    bool CanModify(float deltaHP, HitInstance& hit) override;

private:
    HPChangeCondition m_Condition = HPChangeCondition::All;
    HPChangeUnit m_Unit = HPChangeUnit::Giver;
    UnitProperty m_UnitProperties = UnitProperty::None;
};

class SOHPChangeModUnitAndHitProperty : public SOHPChangeMod {
    QUOR_TYPE(SOHPChangeModUnitAndHitProperty);

public:
    bool CanModify(float deltaHP, HitInstance& hit) override;

private:
    HPChangeCondition m_UnitCondition = HPChangeCondition::All;
    HPChangeUnit m_Unit = HPChangeUnit::Giver;
    UnitProperty m_UnitProperties = UnitProperty::None;
    HPChangeCondition m_HitCondition = HPChangeCondition::All;
    SOHitProperties m_HitProperties;
};

class SOHPChangeModVsHealthPercent : public SOHPChangeMod {
    QUOR_TYPE(SOHPChangeModVsHealthPercent);

public:
    enum class Compare { GreaterThen, LessThen };

    bool CanModify(float deltaHP, HitInstance& hit) override;

private:
    HPChangeUnit m_Unit = HPChangeUnit::Taker;
    Compare m_Compare = Compare::GreaterThen;
    StatValue::Unit::Float m_Percent01{0.5f};
};

/// Its members, each on its own terms.
class SOHPChangeModSet : public SOHPChangeModBase {
    QUOR_TYPE(SOHPChangeModSet);

public:
    void AddMods(float deltaHealth, HitInstance& hit, Contributions& mods) override;

private:
    std::vector<Ref<SOHPChangeModBase>> m_List;
};

/// Per entry, when the taker has any of the entry's properties.
class SOHpChangeModUnitProperties : public SOHPChangeModBase {
    QUOR_TYPE(SOHpChangeModUnitProperties);

public:
    struct Mod {
        UnitProperty TakerUnitProperty = UnitProperty::None;
        Operator Op = Operator::ScaleAmount;
        StatValue::Unit::Float Value;
    };

    void AddMods(float deltaHealth, HitInstance& hit, Contributions& mods) override;

private:
    std::vector<Mod> m_Mods;
};

/// Saves the taker from a killing blow a limited number of times, leaving it a fraction of its maximum health.
class SOHPChangeModCheatDeath : public SOHPChangeModBase {
    QUOR_TYPE(SOHPChangeModCheatDeath);

public:
    void AddMods(float deltaHealth, HitInstance& hit, Contributions& mods) override;

private:
    StatValue::Unit::Float m_TriggerIfDmgToHPRatioLess{2};
    StatValue::Unit::Float m_MaxHPPctAfterDeath{0.05f};
    StatValue::Unit::Int m_Charges{1};
    Ref<SOActVar> m_CountVar;
};

class PassiveProcess;

/// Per entry, while the taker runs a passive process made from the entry's asset.
class SOHpChangeModUnitProcess : public SOHPChangeModBase {
    QUOR_TYPE(SOHpChangeModUnitProcess);

public:
    struct Mod {
        Ref<PassiveProcess> TakerUnitProcess;
        Operator Op = Operator::ScaleAmount;
        StatValue::Unit::Float Value;
    };

    void AddMods(float deltaHealth, HitInstance& hit, Contributions& mods) override;
    /// A second entry for one process is cleared, with a warning.
    void OnLoaded() override;

private:
    std::vector<Mod> m_Mods;
    /// By the instance id of the entry's process asset; built on first use.
    std::unordered_map<int32_t, const Mod*> m_Dictionary;
    bool m_DictionaryBuilt = false;
};
