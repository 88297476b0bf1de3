#pragma once

#include <string>

#include "data/tables/data_table.h"

/// A product of the platform's store: what it is called there, what kind it is, and its price in US dollars, which
/// the game reports and compares whatever the player paid in.
class IAPProductData : public DataBin, public virtual IDataValidate {
    QUOR_TYPE(IAPProductData);

public:
    const std::string& IAPID() const { return m_IAPID; }
    float ReferenceUSD() const { return m_ReferenceUSD; }
    const std::string& ProductType() const { return m_ProductType; }

    std::string OnDataValidate() override;

private:
    std::string m_IAPID;
    float m_ReferenceUSD = 0;
    std::string m_ProductType;
};

class IAPProductDB : public DataBaseBin<IAPProductDB, IAPProductData> {
public:
    static bool TryGetUSDCostbyIAPID(std::string_view productID, float& referenceUSD);

protected:
    void OnInitialize() override;

private:
    OrderedMap<std::string, float> m_IAPIDtoUSD;
};

/// When a store item is on offer: the server matches `Expression` (minute, hour, day of the month, month and day of
/// the week, in UTC), and each match opens a period of `Duration` seconds.
class CronData : public DataBin {
    QUOR_TYPE(CronData);

public:
    const std::string& Expression() const { return m_Expression; }
    int32_t Duration() const { return m_Duration; }

private:
    std::string m_Expression;
    int32_t m_Duration = 0;
};

class CronDB : public DataBaseBin<CronDB, CronData> {};
