#pragma once

#include "data/tables/data_table.h"

class KeyData;

/// Who decides that a batch is due: the server, or the client.
enum class ItemGeneratorDataType { Online = 0, Offline = 1 };

/// What a generator needs of its row.
class IItemGenerationData : public virtual IDataDictItem {
public:
    /// Generation fills the held count up to this.
    virtual int32_t Max() const = 0;
    /// The period, in seconds.
    virtual int64_t Duration() const = 0;
    /// Items per period.
    virtual int32_t Quantity() const = 0;
    virtual const std::string& ItemID() const = 0;
};

/// An item that refills over time.
class ItemGeneratorData : public DataBin, public virtual IItemGenerationData {
    QUOR_TYPE(ItemGeneratorData);

public:
    int32_t PeriodSecs() const { return m_PeriodSecs; }
    int64_t Duration() const override { return m_PeriodSecs; }
    const std::string& ItemID() const override { return m_ItemID; }
    Ref<KeyData> Item() const;
    int32_t Quantity() const override { return m_Quantity; }
    int32_t Max() const override { return m_Max; }
    ItemGeneratorDataType GenerationType() const { return m_Type; }

private:
    int32_t m_PeriodSecs = 1;
    std::string m_ItemID;
    int32_t m_Quantity = 1;
    int32_t m_Max = 1;
    ItemGeneratorDataType m_Type = ItemGeneratorDataType::Online;
};

class ItemGeneratorDB : public DataBaseBin<ItemGeneratorDB, ItemGeneratorData> {
public:
    /// The first generator of that item.
    static bool TryGetForItem(std::string_view itemID, Ref<ItemGeneratorData>& row);

    void AddValidationDependencies(TypeList& dependencies) override;
};
