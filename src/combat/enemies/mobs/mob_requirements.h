#pragma once

#include "combat/enemies/mob_data.h"
#include "combat/units/unit_property.h"
#include "data/requirements/context_requirement.h"
#include "items/keys/key_count_requirement.h"

// Two families of requirement rows that mob replacement asks: trigger requirements look only at the run, the build
// and the account, and are evaluated with no arguments; mob requirements look at the mob about to be placed, and are
// evaluated with its `MobData` row as the one argument.

class IMobRequirementData : public virtual IContextRequirementData {};
class MobRequirementData : public ContextRequirementData, public virtual IMobRequirementData {};

class MobRequirementDB : public DataBaseBin<MobRequirementDB, IMobRequirementData> {
public:
    std::string SheetName() const override { return "MobRequirementData"; }
    void AddValidationDependencies(TypeList& dependencies) override;
};

class ITriggerRequirementData : public virtual IContextRequirementData {};
class TriggerRequirementData : public ContextRequirementData, public virtual ITriggerRequirementData {};

class TriggerRequirementDB : public DataBaseBin<TriggerRequirementDB, ITriggerRequirementData> {
public:
    std::string SheetName() const override { return "TriggerRequirementData"; }
};

/// Compares the campaign number of the run's chapter with a number: 0 for a chapter of no campaign, and false when
/// there is no run.
class ContextRequirementData_BattleChapter : public ContextRequirementData {
    QUOR_TYPE(ContextRequirementData_BattleChapter);

public:
    bool Evaluate(const RequirementArgs& args = {}) const override;
    /// The run's chapter's place in the campaign, from 1; 0 outside the campaign, -1 without a run.
    static int CurrentCampaignNumber();

protected:
    Operator m_Variable01 = Operator::Equal;
    int m_Variable02 = 0;
};

/// The tests that look at the mob of the first argument; a missing argument or one that is no mob row fails them.
class BaseMobRequirementData : public ContextRequirementData {};

/// The mob has at least one flag of the mask, which each filled property column adds to.
class BaseMobRequirementData_UnitProperty : public BaseMobRequirementData {
    QUOR_TYPE(BaseMobRequirementData_UnitProperty);

public:
    bool Evaluate(const RequirementArgs& args = {}) const override;

protected:
    void ImportProperty(UnitProperty property) { m_Mask |= property; }
    void ImportVariable01(UnitProperty property) { ImportProperty(property); }
    void ImportVariable02(UnitProperty property) { ImportProperty(property); }
    void ImportVariable03(UnitProperty property) { ImportProperty(property); }
    void ImportVariable04(UnitProperty property) { ImportProperty(property); }
    void ImportVariable05(UnitProperty property) { ImportProperty(property); }

    UnitProperty m_Mask = UnitProperty::None;
};

class BaseMobRequirementData_MobType : public BaseMobRequirementData {
    QUOR_TYPE(BaseMobRequirementData_MobType);

public:
    bool Evaluate(const RequirementArgs& args = {}) const override;

protected:
    std::string m_Variable01;
};

class BaseMobRequirementData_Size : public BaseMobRequirementData {
    QUOR_TYPE(BaseMobRequirementData_Size);

public:
    bool Evaluate(const RequirementArgs& args = {}) const override;

protected:
    UnitSize m_Variable01 = UnitSize::Small;
};

using BaseMobRequirementData_BattleChapter = ContextRequirementData_BattleChapter;

// The mob table's kinds.
class MobRequirementData_AlwaysTrue : public ContextRequirementData_AlwaysTrue, public virtual IMobRequirementData {};
class MobRequirementData_AlwaysFalse : public ContextRequirementData_AlwaysFalse, public virtual IMobRequirementData {};
class MobRequirementData_And : public ContextRequirementData_And<MobRequirementDB, IMobRequirementData> {};
class MobRequirementData_Or : public ContextRequirementData_Or<MobRequirementDB, IMobRequirementData> {};
class MobRequirementData_Not : public ContextRequirementData_Not<MobRequirementDB, IMobRequirementData> {};
class MobRequirementData_KeyCount : public ContextRequirementData_KeyCount, public virtual IMobRequirementData {};
class MobRequirementData_IsTavorin : public ContextRequirementData_IsTavorin, public virtual IMobRequirementData {};
class MobRequirementData_IsAndroid : public ContextRequirementData_IsAndroid, public virtual IMobRequirementData {};
class MobRequirementData_IsIOS : public ContextRequirementData_IsIOS, public virtual IMobRequirementData {};
class MobRequirementData_BattleChapter : public ContextRequirementData_BattleChapter,
                                         public virtual IMobRequirementData {};
class MobRequirementData_UnitProperty : public BaseMobRequirementData_UnitProperty,
                                        public virtual IMobRequirementData {};
class MobRequirementData_MobType : public BaseMobRequirementData_MobType, public virtual IMobRequirementData {};
class MobRequirementData_Size : public BaseMobRequirementData_Size, public virtual IMobRequirementData {};

// The trigger table's kinds.
class TriggerRequirementData_AlwaysTrue : public ContextRequirementData_AlwaysTrue,
                                          public virtual ITriggerRequirementData {};
class TriggerRequirementData_AlwaysFalse : public ContextRequirementData_AlwaysFalse,
                                           public virtual ITriggerRequirementData {};
class TriggerRequirementData_And : public ContextRequirementData_And<TriggerRequirementDB, ITriggerRequirementData> {};
class TriggerRequirementData_Or : public ContextRequirementData_Or<TriggerRequirementDB, ITriggerRequirementData> {};
class TriggerRequirementData_Not : public ContextRequirementData_Not<TriggerRequirementDB, ITriggerRequirementData> {};
class TriggerRequirementData_KeyCount : public ContextRequirementData_KeyCount,
                                        public virtual ITriggerRequirementData {};
class TriggerRequirementData_IsTavorin : public ContextRequirementData_IsTavorin,
                                         public virtual ITriggerRequirementData {};
class TriggerRequirementData_IsAndroid : public ContextRequirementData_IsAndroid,
                                         public virtual ITriggerRequirementData {};
class TriggerRequirementData_IsIOS : public ContextRequirementData_IsIOS, public virtual ITriggerRequirementData {};
class TriggerRequirementData_BattleChapter : public ContextRequirementData_BattleChapter,
                                             public virtual ITriggerRequirementData {};
