#pragma once

#include <string>

#include "data/tables/collection_table.h"

/// Who may buy a store item. The server tests these rows for each account and says in the item's record whether they
/// hold; the game only loads and checks them. The "Type" column picks the kind, and Var01 to Var03 fill its values.
class StoreItemRequirementData : public DataBin,
                                 public virtual IDataGeneric,
                                 public virtual IDataCollectionItem,
                                 public virtual IDataValidate {
    QUOR_TYPE(StoreItemRequirementData);

public:
    const std::string& CollectionID() const override { return m_GroupID; }
    const std::string& GroupID() const { return m_GroupID; }

    const engine::Type* TypeNameToClassName(const std::string& type, const std::string& sheet) const override;
    std::string OnDataValidate() override { return {}; }

protected:
    std::string m_GroupID;
};

class StoreItemRequirementDataAlwaysFalse : public StoreItemRequirementData {
    QUOR_TYPE(StoreItemRequirementDataAlwaysFalse);
};

class StoreItemRequirementDataAlwaysTrue : public StoreItemRequirementData {
    QUOR_TYPE(StoreItemRequirementDataAlwaysTrue);
};

/// The best chapter completed lies in a range.
class StoreItemRequirementDataChapterComplete : public StoreItemRequirementData {
    QUOR_TYPE(StoreItemRequirementDataChapterComplete);

public:
    std::string OnDataValidate() override;

private:
    void ImportVar01(int value) { m_MinChapter = value; }
    void ImportVar02(int value) { m_MaxChapter = value; }

    int32_t m_MinChapter = 0;
    int32_t m_MaxChapter = 0;
};

/// Holds when a whole requirement group does.
class StoreItemRequirementDataGroupReference : public StoreItemRequirementData {
    QUOR_TYPE(StoreItemRequirementDataGroupReference);

public:
    std::string OnDataValidate() override;

private:
    void ImportVar01(const std::string& value) { m_GroupRefID = value; }

    std::string m_GroupRefID;
};

/// Compares the count of a key with a quantity.
class StoreItemRequirementDataHasKeyCount : public StoreItemRequirementData {
    QUOR_TYPE(StoreItemRequirementDataHasKeyCount);

public:
    enum class Operator { Equal = 0, GreaterThanEqual = 1, GreaterThan = 2, LesserThan = 3, LesserThanEqual = 4 };

    std::string OnDataValidate() override;

private:
    void ImportVar01(const std::string& value) { m_Key = value; }
    void ImportVar02(Operator value) { m_Operator = value; }
    void ImportVar03(int value) { m_Quantity = value; }

    std::string m_Key;
    Operator m_Operator = Operator::Equal;
    int32_t m_Quantity = 0;
};

/// Holds in one flavour of the game, or in the other.
class StoreItemRequirementDataIsTavorin : public StoreItemRequirementData {
    QUOR_TYPE(StoreItemRequirementDataIsTavorin);

private:
    void ImportVar01(bool value) { m_Value = value; }

    bool m_Value = false;
};

/// Holds for players in one country, by its code.
class StoreItemRequirementDataLocation : public StoreItemRequirementData {
    QUOR_TYPE(StoreItemRequirementDataLocation);

public:
    std::string OnDataValidate() override;

private:
    void ImportVar01(const std::string& value) { m_CountryCode = value; }

    std::string m_CountryCode;
};

/// The account level, as an index of its table, lies in a range.
class StoreItemRequirementDataPlayerLevel : public StoreItemRequirementData {
    QUOR_TYPE(StoreItemRequirementDataPlayerLevel);

public:
    std::string OnDataValidate() override;

private:
    void ImportVar01(int value) { m_MinLevel = value; }
    void ImportVar02(int value) { m_MaxLevel = value; }

    int32_t m_MinLevel = 0;
    int32_t m_MaxLevel = 0;
};

/// Holds when another row does.
class StoreItemRequirementDataRowReference : public StoreItemRequirementData {
    QUOR_TYPE(StoreItemRequirementDataRowReference);

public:
    std::string OnDataValidate() override;

private:
    void ImportVar01(const std::string& value) { m_RowRefID = value; }

    std::string m_RowRefID;
};

/// The base of the kinds that wait a while after something the player did.
class StoreItemRequirementDataTimeSince : public StoreItemRequirementData {
    QUOR_TYPE(StoreItemRequirementDataTimeSince);

public:
    std::string OnDataValidate() override;

protected:
    void ImportVar01(int value) { m_MinSeconds = value; }

    int32_t m_MinSeconds = 0;
};

class StoreItemRequirementDataTimeSinceActive : public StoreItemRequirementDataTimeSince {
    QUOR_TYPE(StoreItemRequirementDataTimeSinceActive);
};

class StoreItemRequirementDataTimeSinceBattled : public StoreItemRequirementDataTimeSince {
    QUOR_TYPE(StoreItemRequirementDataTimeSinceBattled);
};

class StoreItemRequirementDataTimeSincePurchase : public StoreItemRequirementDataTimeSince {
    QUOR_TYPE(StoreItemRequirementDataTimeSincePurchase);
};

/// The account's age lies in a range of seconds.
class StoreItemRequirementDataTimeSinceInstall : public StoreItemRequirementData {
    QUOR_TYPE(StoreItemRequirementDataTimeSinceInstall);

public:
    std::string OnDataValidate() override;

private:
    void ImportVar01(int value) { m_MinSeconds = value; }
    void ImportVar02(int value) { m_MaxSeconds = value; }

    int32_t m_MinSeconds = 0;
    int32_t m_MaxSeconds = 0;
};

/// What the player has spent, in US dollars, lies in a range.
class StoreItemRequirementDataUSDSpent : public StoreItemRequirementData {
    QUOR_TYPE(StoreItemRequirementDataUSDSpent);

public:
    std::string OnDataValidate() override;

private:
    void ImportVar01(int value) { m_MinSpend = value; }
    void ImportVar02(int value) { m_MaxSpend = value; }

    int32_t m_MinSpend = 0;
    int32_t m_MaxSpend = 0;
};

class StoreItemRequirementDB
    : public DataBaseWithCollectionAndDictionaryBin<StoreItemRequirementDB, StoreItemRequirementData> {
public:
    /// A row ID, or the ID of a group of rows.
    static bool ContainsRowOrGroup(std::string_view id) { return Contains(id) || ContainsCollection(id); }

    void AddValidationDependencies(TypeList& dependencies) override;
};
