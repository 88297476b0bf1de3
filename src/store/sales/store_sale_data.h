#pragma once

#include <string>

#include "data/tables/data_table.h"

class IItemSet;
class StoreItemData;

/// The price that a sale is measured against: a product's price, or a count of an item.
class ISaleCostProvider : public virtual Object {
public:
    /// A price in the platform's currency for a product, or a count of the cost item.
    virtual double GetCostValue() const = 0;
    /// The cost item; empty for a product.
    virtual std::string GetCostKey() const = 0;
    /// The price as the player reads it; empty where there is none to show.
    virtual std::string GetLocalizedCost() const = 0;
};

/// A reference price kept in the tables. The "Type" column picks the kind.
class StoreSaleData : public DataBin,
                      public virtual IDataGeneric,
                      public virtual IDataValidate,
                      public virtual ISaleCostProvider {
    QUOR_TYPE(StoreSaleData);

public:
    double GetCostValue() const override;
    std::string GetCostKey() const override;
    std::string GetLocalizedCost() const override;
    std::string OnDataValidate() override { return {}; }

    const engine::Type* TypeNameToClassName(const std::string& type, const std::string& sheet) const override;

protected:
    std::string m_Type;
};

/// The price of a product of the product table.
class StoreSaleDataIAP : public StoreSaleData {
    QUOR_TYPE(StoreSaleDataIAP);

public:
    double GetCostValue() const override;
    std::string GetCostKey() const override { return {}; }
    std::string GetLocalizedCost() const override;

private:
    void ImportVar01(const std::string& value) { m_ReferenceIAPProductID = value; }

    std::string m_ReferenceIAPProductID;
};

/// The content of an item set. Of a set of several items, the last counts.
class StoreSaleDataItem : public StoreSaleData {
    QUOR_TYPE(StoreSaleDataItem);

public:
    Ref<IItemSet> CostSet() const;
    double GetCostValue() const override;
    std::string GetCostKey() const override;
    std::string GetLocalizedCost() const override;
    std::string OnDataValidate() override;

private:
    void ImportVar01(const std::string& value) { m_ReferenceCostSetID = value; }
    /// False for an empty or missing set.
    bool TryGetLastEntry(std::string& itemID, int32_t& count) const;

    std::string m_ReferenceCostSetID;
};

class StoreSaleDB : public DataBaseBin<StoreSaleDB, StoreSaleData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};

/// A reference price made while the game runs, from the price of another store item.
class SaleCostProvider : public virtual ISaleCostProvider {
public:
    /// That item's product, or else the first entry of its cost; none for a free item.
    static Ref<ISaleCostProvider> Create(const StoreItemData& rootItem);
};

class IAPSaleCostProvider : public SaleCostProvider {
public:
    explicit IAPSaleCostProvider(std::string productID) : m_IAPID(std::move(productID)) {}

    double GetCostValue() const override;
    std::string GetCostKey() const override { return {}; }
    std::string GetLocalizedCost() const override;

private:
    std::string m_IAPID;
};

class ItemQuantitySaleCostProvider : public SaleCostProvider {
public:
    ItemQuantitySaleCostProvider(std::string costKey, int32_t costValue)
        : m_CostKey(std::move(costKey)), m_CostValue(costValue) {}

    double GetCostValue() const override { return m_CostValue; }
    std::string GetCostKey() const override { return m_CostKey; }
    std::string GetLocalizedCost() const override { return {}; }

private:
    std::string m_CostKey;
    int32_t m_CostValue = 0;
};
