#pragma once

#include <exception>
#include <string>

#include "items/resource_analytics_context.h"
#include "liveops/dash/dash_info.h"

class InventoryTransaction;
class ItemDispenserResult;
class ItemSourceData;

/// How a weekly claim or a purchase of the previous week ended. `WeeklyInfo` is the week as it was before the reply.
class WeeklyRewardResult : public virtual Object {
public:
    WeeklyRewardResult(Ref<ItemDispenserResult> dispenserResult, Ref<DashInfo::WeeklyInfo> weeklyInfo)
        : Success(true), DispenserResult(std::move(dispenserResult)), WeeklyInfo(std::move(weeklyInfo)) {}
    explicit WeeklyRewardResult(std::exception_ptr exception) : Exception(std::move(exception)) {}

    const bool Success = false;
    const Ref<ItemDispenserResult> DispenserResult;
    const Ref<DashInfo::WeeklyInfo> WeeklyInfo;
    const std::exception_ptr Exception;
};

/// How giving the previous week up ended.
class ClearWeekResult : public virtual Object {
public:
    ClearWeekResult() : Success(true) {}
    explicit ClearWeekResult(std::exception_ptr exception) : Exception(std::move(exception)) {}

    const bool Success = false;
    const std::exception_ptr Exception;
};

/// The activity of a dash reward: the day's instance of a challenge, or a week.
class DashAnalyticsContext : public IResourceAnalyticsSpecialContext {
public:
    explicit DashAnalyticsContext(const DashInfo::DailyInfo::ProgressInfo& daily)
        : m_UUID(daily.UUID), m_SubContext("na") {}
    explicit DashAnalyticsContext(const DashInfo::WeeklyInfo& weekly) : m_UUID(weekly.UUID), m_SubContext("na") {}
    DashAnalyticsContext(const DashInfo::WeeklyInfo& weekly, const ItemSourceData& source,
                         Ref<IResourceAnalyticsSpecialContext> inner);

    std::string OverrideTransactionID() const override;
    std::string UUID() const override { return m_UUID; }
    std::string SubContext() const override { return m_SubContext; }

private:
    std::string m_UUID;
    std::string m_SubContext;
    Ref<IResourceAnalyticsSpecialContext> m_Inner;
};

/// The source of a purchase of the previous week that followed a one-click exchange of hard currency.
class PurchasePreviousWeeklyDashRewardContext : public IResourceAnalyticsContext {
public:
    PurchasePreviousWeeklyDashRewardContext(const Ref<InventoryTransaction>& transaction, std::string category);

    const std::string& ID() const override { return m_Base->ID(); }
    std::string Context() const override { return m_Base->Context(); }
    std::string Category() const override { return m_Category; }
    std::string DispenserID() const override { return m_Base->DispenserID(); }
    Ref<ItemSourceData> GetData() const override { return m_Base->GetData(); }
    /// The exchange's own special context.
    Ref<IResourceAnalyticsSpecialContext> SpecialContext() const;

private:
    Ref<InventoryTransaction> m_Transaction;
    Ref<IResourceAnalyticsContext> m_Base;
    std::string m_Category;
};

/// The source of the one-click exchange that the previous week's offer opens.
class PurchasePreviousDashAnalyticsContext : public IResourceAnalyticsContext {
public:
    PurchasePreviousDashAnalyticsContext(const Ref<ItemSourceData>& source, std::string category,
                                         std::string dispenserID);

    const std::string& ID() const override;
    std::string Context() const override;
    std::string Category() const override { return m_Category; }
    std::string DispenserID() const override { return m_DispenserID; }
    Ref<ItemSourceData> GetData() const override { return m_Source; }

private:
    Ref<ItemSourceData> m_Source;
    std::string m_Category;
    std::string m_DispenserID;
};
