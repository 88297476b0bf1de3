#pragma once

#include "data/tables/collection_table.h"

class GearSlotData;
class KeyData;

/// One line of a debug loadout: a key with its amount, and for gear the slot that it is worn in. For a gear or an
/// outfit the amount is its level.
class AccountDebugInventoryData : public DataBin, public virtual IDataCollectionItem {
    QUOR_TYPE(AccountDebugInventoryData);

public:
    const std::string& KeyID() const { return m_KeyID; }
    /// None, and reported by the catalog, for a key that it does not hold.
    Ref<::KeyData> KeyData() const;
    const std::string& DebugID() const { return m_DebugID; }
    int Quantity() const { return m_Quantity; }
    /// None for a blank slot or one that names no gear slot row.
    Ref<GearSlotData> EquippedSlot() const;

    const std::string& CollectionID() const override { return m_DebugID; }

private:
    std::string m_KeyID;
    std::string m_DebugID;
    int m_Quantity = 1;
    std::string m_EquippedSlot;
};

/// The rows of one debug loadout, in sheet order.
class AccountDebugInventoryCollection : public DataCollection<AccountDebugInventoryData>,
                                        public virtual IDataPostImport {
    QUOR_TYPE(AccountDebugInventoryCollection);

public:
    const std::string& DebugID() const { return m_DebugID; }

    void OnDataPostImport() override;

private:
    std::string m_DebugID;
};

using AccountDebugInventoryCollections = DataCollections<AccountDebugInventoryCollection>;

/// The debug loadouts that testers put on an account from the QA page or a play test. Nothing applies one by itself.
class AccountDebugInventoryDB : public DataBaseWithCollectionBin<AccountDebugInventoryDB, AccountDebugInventoryData,
                                                                 AccountDebugInventoryCollection> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};
