#pragma once

#include "data/tables/collection_table.h"

class GearSlotData;
class KeyData;

/// Something that a new account starts with.
class AccountInitInventoryData : public DataBin, public virtual IDataCollectionItem {
    QUOR_TYPE(AccountInitInventoryData);

public:
    int VersionNum() const { return m_VersionNum; }
    const std::string& KeyID() const { return m_KeyID; }
    int Quantity() const { return m_Quantity; }
    Ref<KeyData> GetKeyData() const;
    const std::string& EquippedSlotID() const { return m_EquippedSlot; }
    /// The gear slot row that the item is worn in from the start; none for most rows.
    Ref<GearSlotData> EquippedSlot() const;

    const std::string& CollectionID() const override;

private:
    int m_VersionNum = 0;
    std::string m_KeyID;
    int m_Quantity = 1;
    std::string m_EquippedSlot;
    mutable std::string m_CollectionID;
};

/// One version of the initial inventory.
class AccountInitInventoryCollection : public DataCollection<AccountInitInventoryData>, public virtual IDataPostImport {
    QUOR_TYPE(AccountInitInventoryCollection);

public:
    int VersionNum() const { return m_VersionNum; }

    void OnDataPostImport() override;

private:
    int m_VersionNum = 0;
};

using AccountInitInventoryCollections = DataCollections<AccountInitInventoryCollection>;

/// What a new account starts with, by version.
class AccountInitInventoryDB : public DataBaseWithCollectionBin<AccountInitInventoryDB, AccountInitInventoryData,
                                                                AccountInitInventoryCollection> {
public:
    /// The last version in the table. Throws when there is none.
    static Ref<AccountInitInventoryCollection> GetLatestVersion();

    void AddValidationDependencies(TypeList& dependencies) override;
};
