#pragma once

#include <optional>
#include <string>

#include "data/tables/data_row.h"

class ItemSourceData;

/// The source of a transaction, as analytics and merging see it. Its `ID` is what the transaction stores.
class IResourceAnalyticsContext : public virtual IDataDictItem {
public:
    /// The ID of the item source that groups transactions.
    virtual std::string Context() const = 0;
    virtual std::string Category() const = 0;
    /// "na" for a plain item source.
    virtual std::string DispenserID() const = 0;
    virtual Ref<ItemSourceData> GetData() const = 0;
};

/// Tells analytics which activity a transaction belongs to.
class IResourceAnalyticsSpecialContext : public virtual Object {
public:
    /// When it is not empty, analytics reports it in place of an ID of its own.
    virtual std::string OverrideTransactionID() const = 0;
    virtual std::string UUID() const = 0;
    /// Where inside the activity the change happened.
    virtual std::string SubContext() const = 0;
};

/// Places a transaction in one room of a run.
class TransactionContextBattle : public IResourceAnalyticsSpecialContext {
public:
    TransactionContextBattle(std::string uuid, std::string_view chapterID, int roomIndex, std::string_view roomID);

    std::string OverrideTransactionID() const override { return {}; }
    std::string UUID() const override { return m_UUID; }
    std::string SubContext() const override { return m_SubContext; }
    void SetUUID(std::string uuid) { m_UUID = std::move(uuid); }
    void SetSubContext(std::string subContext) { m_SubContext = std::move(subContext); }

private:
    std::string m_UUID;
    std::string m_SubContext;
};
