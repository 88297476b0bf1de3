#pragma once

#include <string>
#include <vector>

#include "combat/abilities/weighted_item.h"
#include "combat/projectiles/projectile_hooks.h"
#include "combat/stats/stat_data.h"
#include "combat/units/hits/hit_hooks.h"
#include "combat/units/unit_hooks.h"
#include "combat/units/unit_property.h"
#include "content/loaders/asset_loader.h"
#include "data/requirements/requirement_base.h"
#include "engine/scene/behaviour.h"

class CombatUnit;
class SOAffixPassive;

/// The stat modifiers of an affix.
class AffixStatData : public StatData {
    QUOR_TYPE(AffixStatData);
};

class AffixStatDataDB : public DataBaseBin<AffixStatDataDB, AffixStatData> {};

/// A trait that promotion gives an elite mob: a passive process, a row of stats, or both, chosen only where its
/// requirements allow it next to the affixes already chosen.
class AffixData : public DataBin, public virtual IRequired, public virtual IDataValidate {
    QUOR_TYPE(AffixData);

public:
    std::string LocName() const;
    std::string RequirementCollectionID() const override { return m_RequirementID; }
    bool TryGetStats(Ref<AffixStatData>& stats) const;
    /// What units that join the promoted group later get; the affix itself without a child.
    Ref<AffixData> ChildAffix() const;
    const std::string& AffixAssetName() const { return m_AffixAssetName; }
    const std::string& StatsID() const { return m_StatsID; }

    std::string OnDataValidate() override;

private:
    std::string m_AffixAssetName;
    std::string m_RequirementID;
    std::string m_StatsID;
    std::string m_ChildAffixID;
    std::string m_LocName;
};

class AffixDataDB : public DataBaseBin<AffixDataDB, AffixData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};

/// One affix of a weighted set.
class AffixSetData : public DataBin,
                     public virtual IDataCollectionItem,
                     public virtual IDataValidate,
                     public virtual IWeightedItem {
    QUOR_TYPE(AffixSetData);

public:
    const std::string& CollectionID() const override { return m_SetID; }
    int Weight() const override { return m_Weight; }
    /// None when the table lacks it.
    Ref<AffixData> Affix() const;

    std::string OnDataValidate() override;

private:
    std::string m_SetID;
    int m_Weight = 0;
    std::string m_AffixID;
};

using AffixSetDataCollection = DataCollection<AffixSetData>;
using AffixSetDataCollections = DataCollections<AffixSetDataCollection>;

class AffixSetDataDB : public DataBaseWithCollectionBin<AffixSetDataDB, AffixSetData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};

/// What an affix's requirements are asked about: the affixes chosen so far for a unit, and the unit.
class AffixSelectionContext : public virtual Object {
public:
    /// Neither may be missing.
    AffixSelectionContext(const std::vector<Ref<AffixData>>* affixes, const Ref<CombatUnit>& unit);

    const std::vector<Ref<AffixData>>& Affixes() const { return *m_Affixes; }
    const Ref<CombatUnit>& Unit() const { return m_Unit; }

private:
    const std::vector<Ref<AffixData>>* m_Affixes;
    Ref<CombatUnit> m_Unit;
};

/// One test of an affix's requirements. A row is never met by anything but a selection context.
class AffixRequirementData : public RequirementBaseData {
    QUOR_TYPE(AffixRequirementData);

public:
    bool Evaluate(const RequirementArgs& args) const final;
    virtual bool Evaluate(const AffixSelectionContext& context) const { return false; }
};

class AffixRequirementDB : public RequirementBaseDB<AffixRequirementDB, AffixRequirementData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};

/// Met when an affix of that ID is chosen already.
class HasAffixRequirement : public AffixRequirementData {
    QUOR_TYPE(HasAffixRequirement);

public:
    using AffixRequirementData::Evaluate;
    bool Evaluate(const AffixSelectionContext& context) const override;
    std::string OnDataValidate() override;

protected:
    bool IsChosen(const AffixSelectionContext& context) const;

private:
    void ImportReqVar01(const std::string& id) { m_AffixID = id; }

    std::string m_AffixID;
};

class HasNotAffixRequirement : public HasAffixRequirement {
    QUOR_TYPE(HasNotAffixRequirement);

public:
    bool Evaluate(const AffixSelectionContext& context) const override { return !IsChosen(context); }
};

/// Met when the unit has any of the properties, those it was given in play too.
class HasPropertyRequirement : public AffixRequirementData {
    QUOR_TYPE(HasPropertyRequirement);

public:
    using AffixRequirementData::Evaluate;
    bool Evaluate(const AffixSelectionContext& context) const override;

protected:
    bool HasAny(const AffixSelectionContext& context) const;

private:
    void ImportReqVar01(UnitProperty property) { m_Property = property; }

    UnitProperty m_Property = UnitProperty::None;
};

class HasNotPropertyRequirement : public HasPropertyRequirement {
    QUOR_TYPE(HasNotPropertyRequirement);

public:
    bool Evaluate(const AffixSelectionContext& context) const override { return !HasAny(context); }
};

/// Met when the unit is a mob of that type; a unit that is no mob has no type.
class MobTypeMatchRequirement : public AffixRequirementData {
    QUOR_TYPE(MobTypeMatchRequirement);

public:
    using AffixRequirementData::Evaluate;
    bool Evaluate(const AffixSelectionContext& context) const override;
    std::string OnDataValidate() override;

protected:
    bool Matches(const AffixSelectionContext& context) const;

private:
    void ImportReqVar01(const std::string& id) { m_MobTypeID = id; }

    std::string m_MobTypeID;
};

class MobTypeNotMatchRequirement : public MobTypeMatchRequirement {
    QUOR_TYPE(MobTypeNotMatchRequirement);

public:
    bool Evaluate(const AffixSelectionContext& context) const override { return !Matches(context); }
};

/// Hands a unit's given hits, projectiles and revives to the processes that run on it, affix passives among them.
class AffixCollectionBehaviour : public engine::Behaviour,
                                 public IInitializeUnit,
                                 public IHitModifier,
                                 public IProjectileTriggerSource,
                                 public IProjectileSpawned,
                                 public IOnRevive {
    QUOR_TYPE(AffixCollectionBehaviour);

public:
    void OnInitializeUnit(CombatUnit& unit) override;
    void OnModifyHit(HitInstance& hit) override;
    void OnProjectileSpawned(Projectile2& projectile, const Ref<SOProjectileSpawnSource>& spawnSource) override;
    void OnRevive() override;
    int TriggerPriority() const override { return 0; }
    void AddTriggers(Projectile2& projectile, std::vector<Entry>& list) override;
    std::vector<ProjectileTrigger::TriggerForList> GetTriggers() const override;
    int GetInstanceID() const override { return InstanceId(); }

private:
    Ref<CombatUnit> m_Unit;
};

namespace Services {

/// Holds the passive assets of every affix while a battle lasts; the battle waits for them to load.
class AffixLoader : public AssetLoaderDirector<SOAffixPassive> {
    QUOR_TYPE(AffixLoader);

public:
    /// The loaded passives of those affixes that name one, in order. A missing loader or asset is a developer error,
    /// and what it leaves out is skipped.
    static std::vector<Ref<SOAffixPassive>> LoadAffixes(const std::vector<Ref<AffixData>>& affixes);

protected:
    std::vector<std::string> GetAssetNames() override;
};

} // namespace Services
