#pragma once

#include "combat/enemies/mobs/mob_requirements.h"

// The requirements that an event's loot bonus asks of a killed mob, evaluated with the mob's `MobData` row as the one
// argument. A row's kind is found only among the registered classes of this family: the sheet's type column names
// nothing else.

class IMobLootBonusRequirementData : public virtual IContextRequirementData {};
class MobLootBonusRequirementData : public ContextRequirementData, public virtual IMobLootBonusRequirementData {};

class MobLootBonusRequirementDB : public DataBaseBin<MobLootBonusRequirementDB, IMobLootBonusRequirementData> {
public:
    std::string SheetName() const override { return "MobLootBonusRequirementData"; }
    void AddValidationDependencies(TypeList& dependencies) override;
};

class MobLootBonusRequirementData_AlwaysFalse : public ContextRequirementData_AlwaysFalse,
                                                public virtual IMobLootBonusRequirementData {};
class MobLootBonusRequirementData_AlwaysTrue : public ContextRequirementData_AlwaysTrue,
                                               public virtual IMobLootBonusRequirementData {};
class MobLootBonusRequirementData_And
    : public ContextRequirementData_And<MobLootBonusRequirementDB, IMobLootBonusRequirementData> {};
class MobLootBonusRequirementData_Or
    : public ContextRequirementData_Or<MobLootBonusRequirementDB, IMobLootBonusRequirementData> {};
class MobLootBonusRequirementData_Not
    : public ContextRequirementData_Not<MobLootBonusRequirementDB, IMobLootBonusRequirementData> {};
class MobLootBonusRequirementData_IsAndroid : public ContextRequirementData_IsAndroid,
                                              public virtual IMobLootBonusRequirementData {};
class MobLootBonusRequirementData_IsIOS : public ContextRequirementData_IsIOS,
                                          public virtual IMobLootBonusRequirementData {};
class MobLootBonusRequirementData_IsTavorin : public ContextRequirementData_IsTavorin,
                                              public virtual IMobLootBonusRequirementData {};
class MobLootBonusRequirementData_KeyCount : public ContextRequirementData_KeyCount,
                                             public virtual IMobLootBonusRequirementData {};

/// Compares the campaign number of the run's chapter with a number; false without a run or outside the campaign.
class MobLootBonusRequirementData_BattleChapter : public ContextRequirementData_BattleChapter,
                                                  public virtual IMobLootBonusRequirementData {
public:
    bool Evaluate(const RequirementArgs& args = {}) const override;
};

/// With room index -1, the account has completed the chapter; otherwise its recorded room of that chapter is at least
/// the index.
class MobLootBonusRequirementData_ChapterRoomCompleted : public MobLootBonusRequirementData {
    QUOR_TYPE(MobLootBonusRequirementData_ChapterRoomCompleted);

public:
    bool Evaluate(const RequirementArgs& args = {}) const override;

private:
    std::string m_Variable01;
    int m_Variable02 = -1;
};

/// The mob's dispenser kind, by its number: `None` 0, `Mob` 1, `MiniBoss` 2, `FinalBoss` 3.
class MobLootBonusRequirementData_MobDataDispenserType : public BaseMobRequirementData,
                                                         public virtual IMobLootBonusRequirementData {
    QUOR_TYPE(MobLootBonusRequirementData_MobDataDispenserType);

public:
    bool Evaluate(const RequirementArgs& args = {}) const override;

private:
    int m_Variable01 = 0;
};

class MobLootBonusRequirementData_MobType : public BaseMobRequirementData_MobType,
                                            public virtual IMobLootBonusRequirementData {};
class MobLootBonusRequirementData_Size : public BaseMobRequirementData_Size,
                                         public virtual IMobLootBonusRequirementData {};
class MobLootBonusRequirementData_UnitProperty : public BaseMobRequirementData_UnitProperty,
                                                 public virtual IMobLootBonusRequirementData {};
