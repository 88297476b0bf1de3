#pragma once

#include <vector>

#include "data/tables/collection_table.h"
#include "run/loot/mob_loot_modifier.h"

/// Rescales the quantity of one item in the mobs' loot of the rooms whose room-list row names its group.
class ChapterRoomLootModifierData : public DataBin, public virtual IDataCollectionItem, public virtual IDataValidate {
    QUOR_TYPE(ChapterRoomLootModifierData);

public:
    enum class ModifierType { None = 0, Add = 1, MultiplyDelta = 2, MultiplyDeltaWithChance = 3 };

    const std::string& CollectionID() const override { return m_GroupID; }
    const std::string& ItemID() const { return m_ItemID; }
    ModifierType ModType() const { return m_ModType; }
    float Value() const { return m_Value; }
    /// True without a requirement group.
    bool MeetsRequirement() const;

    std::string OnDataValidate() override;

private:
    std::string m_GroupID;
    std::string m_ItemID;
    ModifierType m_ModType = ModifierType::None;
    float m_Value = 1;
    std::string m_RequirementGroupID;
};

class ChapterRoomLootModifierDB
    : public DataBaseWithCollectionBin<ChapterRoomLootModifierDB, ChapterRoomLootModifierData>,
      public virtual IDataValidate {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
    /// No two rows of one group may name the same item.
    std::string OnDataValidate() override;
};

/// Applies the current room's loot-modifier rows to every mob's rolled loot. The rows are chosen at each room's `Pre`;
/// a row whose requirement stops holding stops applying from the next kill.
class ChapterRoomLootModifier : public IMobLootModifier {
public:
    void OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data) override;
    void OnUnitKilled(Inventory& loot, const MobData& unitKilled) override;

    /// The new quantity, never below 0. Truncated toward zero.
    static int ApplyModifier(int current, const ChapterRoomLootModifierData& modifier);

    const std::vector<Ref<ChapterRoomLootModifierData>>& ActiveRows() const { return m_ChapterLootModifiers; }

private:
    std::vector<Ref<ChapterRoomLootModifierData>> m_ChapterLootModifiers;
};
