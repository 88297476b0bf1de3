#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/tasks/pending.h"
#include "engine/base/event.h"
#include "items/inventory.h"
#include "items/resource_analytics_context.h"
#include "network/rpc/error.h"

namespace Harnvik::Mail {

class IMailProvider;
struct MailMessageServer;

/// One message of the inbox. All matching of messages is by `MessageId`.
class MailMessage : public virtual Object {
    QUOR_TYPE(MailMessage);

public:
    /// Who reads, deletes and claims it.
    virtual Ref<IMailProvider> GetProvider() const = 0;

    /// Whole seconds to the end of validity on the corrected clock; 0 once it has passed.
    int64_t GetSecondsToExpire() const;
    /// From its expiration second on.
    bool IsExpired() const { return GetSecondsToExpire() < 1; }

    std::string MessageId;
    bool HasRead = false;
    /// Set only by the server's copy.
    bool HasClaimed = false;
    bool Deleted = false;
    /// Seconds since 1970, UTC.
    int64_t ExpirationTimeStamp = 0;
    /// An item dispenser; empty when none.
    std::string RewardId;
    std::string Title;
    /// "&nbsp" marks a line break.
    std::string Content;
    int64_t ActiveTimeStamp = 0;
    std::optional<Inventory> Rewards;
    /// "offerwall", in any case, marks a reward of the offer wall.
    std::string Type;
};

/// A message of the game server's inbox.
class ServerMailMessage : public MailMessage {
    QUOR_TYPE(ServerMailMessage);

public:
    ServerMailMessage() = default;
    /// A date that is not a decimal number of seconds reads as 0.
    explicit ServerMailMessage(const MailMessageServer& record);

    Ref<IMailProvider> GetProvider() const override;
};

/// A message made on the device, which cannot be claimed.
class ClientMailMessage : public MailMessage {
    QUOR_TYPE(ClientMailMessage);

public:
    ClientMailMessage() = default;
    ClientMailMessage(std::string title, std::string content, std::string id, int64_t active, int64_t expiration);

    Ref<IMailProvider> GetProvider() const override;
};

/// The analytics of a claimed message: its ID as UUID, and "na".
class MailAnalyticsSpecialContext : public IResourceAnalyticsSpecialContext {
public:
    MailAnalyticsSpecialContext(std::string uuid, std::string subContext)
        : m_UUID(std::move(uuid)), m_SubContext(std::move(subContext)) {}

    std::string OverrideTransactionID() const override { return {}; }
    std::string UUID() const override { return m_UUID; }
    std::string SubContext() const override { return m_SubContext; }

private:
    std::string m_UUID;
    std::string m_SubContext;
};

/// Another context under the source of a base one, as the offer wall's rewards are recorded.
class MailAnalyticsContext : public IResourceAnalyticsContext {
public:
    MailAnalyticsContext(Ref<IResourceAnalyticsContext> base, std::string context, std::string category)
        : m_Base(std::move(base)), m_Context(std::move(context)), m_Category(std::move(category)) {}

    const std::string& ID() const override { return m_Base->ID(); }
    std::string Context() const override { return m_Context; }
    std::string Category() const override { return m_Category; }
    std::string DispenserID() const override { return m_Base->DispenserID(); }
    Ref<ItemSourceData> GetData() const override { return m_Base->GetData(); }

private:
    Ref<IResourceAnalyticsContext> m_Base;
    std::string m_Context;
    std::string m_Category;
};

/// What a claim gave.
struct MailClaimResponse : virtual Object {
    /// None on failure.
    std::optional<Inventory> Rewards;
    RPC::ErrorType ErrorType = RPC::ErrorType::None;
    int32_t ErrorCode = 0;
    Ref<MailAnalyticsSpecialContext> AnalyticsSpecialContext;
    bool IsOfferWall = false;
};

using MailMessages = std::vector<Ref<MailMessage>>;

/// A source of messages. Its answers come later, on the main thread.
class IMailProvider : public virtual Object {
public:
    /// True when the source took the read mark.
    virtual Ref<Pending<bool>> NotifyRead(const Ref<MailMessage>& message) = 0;
    virtual Ref<Pending<bool>> NotifyDelete(const Ref<MailMessage>& message) = 0;
    virtual Ref<Pending<Ref<MailClaimResponse>>> ClaimReward(const Ref<MailMessage>& message) = 0;
    /// Raised with the source's whole current set of messages.
    virtual Event<const MailMessages&>& Provided() = 0;
};

} // namespace Harnvik::Mail
