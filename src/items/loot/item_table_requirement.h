#pragma once

#include "data/tables/collection_table.h"
#include "items/loot/item_table_pull.h"

/// A test that a loot table's row must pass to take part in a pull. Its "Type" column picks the kind.
class ItemTableRequirementData : public DataBin, public virtual IDataGeneric, public virtual IDataCollectionItem {
    QUOR_TYPE(ItemTableRequirementData);

public:
    enum class Operator { Equal = 0, GreaterThanEqual = 1, GreaterThan = 2, LesserThan = 3, LesserThanEqual = 4 };

    /// False for an unknown operator.
    static bool EvaluateOperator(float left, Operator op, float right);

    const std::string& CollectionID() const override { return m_GroupID; }
    const std::string& GroupID() const { return m_GroupID; }

    virtual bool Evaluate(const ItemTablePullContext& context) const;

    const engine::Type* TypeNameToClassName(const std::string& type, const std::string& sheet) const override;

protected:
    /// In the authoring tool there is no account, and the kinds that ask about its progress or holdings pass.
    static bool IsOutsidePlay();

    std::string m_GroupID;
};

/// Passes once a chapter is complete, or once a certain room of it is.
class ItemTableRequirementChapterComplete : public ItemTableRequirementData {
    QUOR_TYPE(ItemTableRequirementChapterComplete);

public:
    static constexpr int WholeChapter = -1;

    bool Evaluate(const ItemTablePullContext& context) const override;

private:
    void ImportReqVar01(const std::string& chapterID) { m_ChapterID = chapterID; }
    void ImportReqVar02(int roomIndex) { m_RoomIndex = roomIndex; }

    std::string m_ChapterID;
    int m_RoomIndex = WholeChapter;
};

/// Passes while the player is at one chapter of the main campaign.
class ItemTableRequirementCurrentChapter : public ItemTableRequirementData {
    QUOR_TYPE(ItemTableRequirementCurrentChapter);

public:
    bool Evaluate(const ItemTablePullContext& context) const override;

private:
    void ImportReqVar01(const std::string& chapterID) { m_ChapterID = chapterID; }

    std::string m_ChapterID;
};

/// Passes from one age of the account to another, in whole days.
class ItemTableRequirementDaysSinceInstall : public ItemTableRequirementData, public virtual IDataValidate {
    QUOR_TYPE(ItemTableRequirementDaysSinceInstall);

public:
    bool Evaluate(const ItemTablePullContext& context) const override;
    std::string OnDataValidate() override;

private:
    void ImportReqVar01(int min) { m_Min = min; }
    void ImportReqVar02(int max) { m_Max = max; }

    int m_Min = 0;
    int m_Max = 0;
};

/// Passes while a component of one of the account's events in Main depends on an event key.
class ItemTableRequirementEventKeyRequired : public ItemTableRequirementData, public virtual IDataValidate {
    QUOR_TYPE(ItemTableRequirementEventKeyRequired);

public:
    bool Evaluate(const ItemTablePullContext& context) const override;
    std::string OnDataValidate() override;

private:
    void ImportReqVar01(const std::string& itemID) { m_ItemID = itemID; }

    std::string m_ItemID;
};

/// Passes while the account holds a key, or while it does not.
class ItemTableRequirementHasKey : public ItemTableRequirementData, public virtual IDataValidate {
    QUOR_TYPE(ItemTableRequirementHasKey);

public:
    /// One that passes until the account holds the key.
    static Ref<ItemTableRequirementHasKey> CreateNew(std::string id, std::string groupID, std::string key);

    bool Evaluate(const ItemTablePullContext& context) const override;
    std::string OnDataValidate() override { return m_Key.empty() ? "ReqVar01 cannot be empty" : ""; }

private:
    void ImportReqVar01(const std::string& key) { m_Key = key; }
    void ImportReqVar02(bool value) { m_Value = value; }

    std::string m_Key;
    bool m_Value = false;
};

/// Compares the account's count of a key with a quantity.
class ItemTableRequirementHasKeyCount : public ItemTableRequirementData {
    QUOR_TYPE(ItemTableRequirementHasKeyCount);

public:
    bool Evaluate(const ItemTablePullContext& context) const override;

private:
    void ImportReqVar01(const std::string& key) { m_Key = key; }
    void ImportReqVar02(Operator op) { m_Operator = op; }
    void ImportReqVar03(int quantity) { m_Quantity = quantity; }

    std::string m_Key;
    Operator m_Operator = Operator::Equal;
    int m_Quantity = 0;
};

/// Compares how many of a key the run in progress has earned, banked or still pending, with a number. Outside a run
/// it does not hold, as on the server, which keeps no run.
class ItemTableRequirementHasLootKeyCount : public ItemTableRequirementData {
    QUOR_TYPE(ItemTableRequirementHasLootKeyCount);

public:
    bool Evaluate(const ItemTablePullContext& context) const override;

private:
    void ImportReqVar01(const std::string& key) { m_Key = key; }
    void ImportReqVar02(Operator op) { m_Operator = op; }
    void ImportReqVar03(int quantity) { m_Quantity = quantity; }

    std::string m_Key;
    Operator m_Operator = Operator::Equal;
    int m_Quantity = 0;
};

enum class GearSlot;

/// Passes while the account holds some gear of a slot.
class ItemTableRequirementHasGearSlot : public ItemTableRequirementData {
    QUOR_TYPE(ItemTableRequirementHasGearSlot);

public:
    bool Evaluate(const ItemTablePullContext& context) const override;

private:
    void ImportReqVar01(GearSlot slot) { m_Slot = slot; }

    GearSlot m_Slot{};
};

/// Compares how many different gear rows of a slot the account holds, whatever the count of each, with a number.
class ItemTableRequirementHasGearSlotCount : public ItemTableRequirementData {
    QUOR_TYPE(ItemTableRequirementHasGearSlotCount);

public:
    bool Evaluate(const ItemTablePullContext& context) const override;

private:
    void ImportReqVar01(GearSlot slot) { m_Slot = slot; }
    void ImportReqVar02(Operator op) { m_Operator = op; }
    void ImportReqVar03(int quantity) { m_Quantity = quantity; }

    GearSlot m_Slot{};
    Operator m_Operator = Operator::Equal;
    int m_Quantity = 0;
};

/// Passes in one flavour of the game.
class ItemTableRequirementIsTavorin : public ItemTableRequirementData {
    QUOR_TYPE(ItemTableRequirementIsTavorin);

public:
    bool Evaluate(const ItemTablePullContext& context) const override;

private:
    void ImportReqVar01(bool value) { m_Value = value; }

    bool m_Value = false;
};

/// Passes for a member of a guild.
class ItemTableRequirementPlayerInGuild : public ItemTableRequirementData {
public:
    bool Evaluate(const ItemTablePullContext& context) const override { return context.PlayerInGuild; }
};

/// Passes from one level index to another.
class ItemTableRequirementPlayerLevelRange : public ItemTableRequirementData {
    QUOR_TYPE(ItemTableRequirementPlayerLevelRange);

public:
    bool Evaluate(const ItemTablePullContext& context) const override;

private:
    void ImportReqVar01(int minLevel) { m_MinLevel = minLevel; }
    void ImportReqVar02(int maxLevel) { m_MaxLevel = maxLevel; }

    int m_MinLevel = 0;
    int m_MaxLevel = 0;
};

/// The requirements, by ID and by group.
class ItemTableRequirementDB
    : public DataBaseWithCollectionAndDictionaryBin<ItemTableRequirementDB, ItemTableRequirementData> {
public:
    /// After the event keys, which the event key rows name.
    void AddValidationDependencies(TypeList& dependencies) override;
};

using ItemTableRequirementCollection = ItemTableRequirementDB::Collection;
using ItemTableRequirementCollections = ItemTableRequirementDB::Collections;
