#pragma once

#include <string>
#include <string_view>

#include "engine/base/containers.h"
#include "engine/scene/behaviour.h"
#include "items/resource_analytics_context.h"

/// A special context of three given texts. Most others only differ in how they make theirs.
class ResourceAnalyticsSpecialContext : public IResourceAnalyticsSpecialContext {
public:
    ResourceAnalyticsSpecialContext(std::string uuid, std::string subContext, std::string overrideID = {})
        : m_UUID(std::move(uuid)), m_SubContext(std::move(subContext)), m_OverrideID(std::move(overrideID)) {}

    std::string OverrideTransactionID() const override { return m_OverrideID; }
    std::string UUID() const override { return m_UUID; }
    std::string SubContext() const override { return m_SubContext; }

    void SetOverrideTransactionID(std::string id) { m_OverrideID = std::move(id); }
    void SetUUID(std::string uuid) { m_UUID = std::move(uuid); }
    void SetSubContext(std::string subContext) { m_SubContext = std::move(subContext); }

private:
    std::string m_UUID;
    std::string m_SubContext;
    std::string m_OverrideID;
};

struct ChapterContext : ResourceAnalyticsSpecialContext {
    explicit ChapterContext(const IDataDictItem& chapter);
};

struct WorkshopContext : ResourceAnalyticsSpecialContext {
    explicit WorkshopContext(std::string menuUUID);
};

/// The context of a rewarded ad. With no arguments, one outside a run and the login calendar.
struct AdAnalyticsSpecialContext : ResourceAnalyticsSpecialContext {
    explicit AdAnalyticsSpecialContext(std::string contextUUID = "na", std::string subContext = "na")
        : ResourceAnalyticsSpecialContext(std::move(contextUUID), std::move(subContext)) {}
};

struct AdBattleAnalyticsSpecialContext : AdAnalyticsSpecialContext {
    AdBattleAnalyticsSpecialContext(std::string chapterUUID, std::string_view chapterID, int32_t roomIndex,
                                    std::string_view roomID);
};

/// Names the login reward that was claimed last.
struct AdCalendarAnalyticsSpecialContext : AdAnalyticsSpecialContext {
    AdCalendarAnalyticsSpecialContext(std::string dispenserID, std::string_view calendarID,
                                      std::string_view monthYearID, int32_t rewardDay);
};

struct AchievementChallengeAnalyticsContext : ResourceAnalyticsSpecialContext {
    AchievementChallengeAnalyticsContext(std::string_view setID, std::string_view challengeID, std::string uuid);
};

struct TaskChallengeAnalyticsContext : ResourceAnalyticsSpecialContext {
    TaskChallengeAnalyticsContext(std::string_view taskID, std::string_view challengeID, std::string uuid);
};

struct EventChallengeAnalyticsContext : ResourceAnalyticsSpecialContext {
    EventChallengeAnalyticsContext(std::string_view eventID, int32_t scheduleIndex, std::string_view challengeID,
                                   std::string uuid);
};

/// The context of a live event's own grants, such as its leftover currency's conversion.
struct EventContext : ResourceAnalyticsSpecialContext {
    explicit EventContext(std::string uuid) : ResourceAnalyticsSpecialContext(std::move(uuid), "na") {}
};

struct EventExchangeAnalyticsContext : ResourceAnalyticsSpecialContext {
    explicit EventExchangeAnalyticsContext(std::string uuid);
};

/// Gives a transaction ID to another context, which may be absent.
class OverrideTransactionIdContext : public IResourceAnalyticsSpecialContext {
public:
    OverrideTransactionIdContext(std::string overrideTransactionID, Ref<IResourceAnalyticsSpecialContext> wrapped)
        : m_OverrideID(std::move(overrideTransactionID)), m_Wrapped(std::move(wrapped)) {}

    std::string OverrideTransactionID() const override { return m_OverrideID; }
    std::string UUID() const override { return m_Wrapped ? m_Wrapped->UUID() : std::string(); }
    std::string SubContext() const override { return m_Wrapped ? m_Wrapped->SubContext() : std::string(); }

    void SetOverrideTransactionID(std::string id) { m_OverrideID = std::move(id); }

private:
    std::string m_OverrideID;
    Ref<IResourceAnalyticsSpecialContext> m_Wrapped;
};

/// Reports gems that were bought to complete an exchange under that exchange's source.
class GemsOneClickExchangePurchaseAnalyticsContext : public IResourceAnalyticsContext {
public:
    GemsOneClickExchangePurchaseAnalyticsContext(Ref<IResourceAnalyticsContext> wrapped, std::string dispenserID)
        : m_OverrideTransactionAnalyticsContext(std::move(wrapped)), m_DispenserID(std::move(dispenserID)) {}

    const std::string& ID() const override { return m_OverrideTransactionAnalyticsContext->ID(); }
    std::string Context() const override { return m_OverrideTransactionAnalyticsContext->Context(); }
    std::string Category() const override { return m_OverrideTransactionAnalyticsContext->Category(); }
    std::string DispenserID() const override { return m_DispenserID; }
    Ref<ItemSourceData> GetData() const override { return m_OverrideTransactionAnalyticsContext->GetData(); }

    void SetDispenserID(std::string id) { m_DispenserID = std::move(id); }

private:
    Ref<IResourceAnalyticsContext> m_OverrideTransactionAnalyticsContext;
    std::string m_DispenserID;
};

/// Tells an exchange under which source to report its transactions.
class IExchangeAnalyticsContextProvider : public virtual Object {
public:
    virtual Ref<IResourceAnalyticsContext> Context() const = 0;
    virtual std::string OverrideSubContext() const = 0;
};

/// Has the exchanges of its menu reported as outfit exchanges.
class OutfitExchangeAnalyticsContextProvider : public engine::Behaviour, public IExchangeAnalyticsContextProvider {
public:
    Ref<IResourceAnalyticsContext> Context() const override;
    std::string OverrideSubContext() const override { return "na"; }
};

/// The UUIDs of the menus and of the live event through which a run was started.
class AnalyticsContextUUID {
public:
    enum class UUIDType { GameplayEvent = 0, EventIntroMenu = 1, ConsumablesMenu = 2 };

    AnalyticsContextUUID() = default;
    AnalyticsContextUUID(std::string_view consumablesMenuUUID, std::string_view eventIntroMenuUUID);

    /// An empty UUID is kept as "na", which is also what a missing one reads as.
    void Set(UUIDType type, std::string_view uuid);
    std::string Get(UUIDType type) const;

    OrderedMap<UUIDType, std::string> UUIDs;
};
