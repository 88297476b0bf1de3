#pragma once

#include "data/tables/key_table.h"

/// A row whose ID the account holds a count of.
class IKeyData : public virtual IDataDictItem {};

/// The row behind an item or key ID. All key tables share one ID space.
class KeyData : public DataBin, public virtual IDataValidate, public virtual IKeyData {
    QUOR_TYPE(KeyData);

public:
    static constexpr int MAX_ID_LENGTH = 20;
    static constexpr const char* AccountLevelID = "Account_Level";
    static constexpr const char* HLogsForceOnID = "Key_HLogsForceOn";
    static constexpr const char* AccountBannedID = "Key_AccountBanned";
    static constexpr std::array<std::string_view, 3> VALIDATE_IDS_EXIST{AccountLevelID, HLogsForceOnID,
                                                                        AccountBannedID};

    /// A row that is in no table.
    template <class T = KeyData>
    static Ref<T> Create(std::string keyID) {
        return DataBin::Create<T>(std::move(keyID));
    }

    static Ref<KeyData> AccountLevel();
    static Ref<KeyData> HLogsForceOn();
    static Ref<KeyData> AccountBanned();

    virtual bool ReportAnalytics() const { return m_ReportAnalytics; }
    /// The ID when the row has no name.
    virtual std::string LocalizedName() const;
    /// The localisation key of the name; may be empty.
    const std::string& NameLoc() const { return m_NameLoc; }
    std::string OnDataValidate() override;

protected:
    std::string m_NameLoc;
    bool m_ReportAnalytics = false;
};

/// A row that upgrade items raise a level at a time: a gear or an outfit.
class IUpgradableItemData : public virtual Object {};

/// An item that raises an upgradable row to a level; analytics reports every one.
class IUpgradeItemData : public virtual Object {
public:
    virtual bool ReportAnalytics() const = 0;
    virtual int Level() const = 0;
    virtual Ref<KeyData> UpgradableItemData() const = 0;
};

/// The keys that are of no special kind.
class KeyDB : public KeyDBBase<KeyDB, KeyData>, public virtual IDataValidate {
public:
    std::string OnDataValidate() override { return ValidateIDsExist(KeyData::VALIDATE_IDS_EXIST); }
};
