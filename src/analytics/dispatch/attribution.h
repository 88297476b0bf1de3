#pragma once

#include <string>

#include "core/services/director.h"

/// The way to a service that knows which campaign an install came from.
class IAttributionController : public virtual Object {
public:
    virtual void Initialize(bool userConsent) = 0;
    virtual std::string GetCampaign() const = 0;
};

/// The controller of a game that is connected to no attribution service.
class AttributionDummyController : public IAttributionController {
public:
    void Initialize(bool userConsent) override {}
    std::string GetCampaign() const override { return "na"; }
};

/// Owns the attribution controller.
class AttributionDirector : public IDirector {
public:
    static Ref<AttributionDirector> Instance() { return Director::GetOrCreate<AttributionDirector>(); }

    void Initialize(bool userConsent) { m_AttributionController->Initialize(userConsent); }
    std::string GetCampaign() const { return m_AttributionController->GetCampaign(); }

    void OnCreate() override { m_AttributionController = New<AttributionDummyController>(); }

private:
    Ref<IAttributionController> m_AttributionController;
};

/// A conversion event that an attribution controller may send.
class QuorAttributionEvents {
public:
    static const QuorAttributionEvents AD_REWARD_GRANTED_KEY;
    static const QuorAttributionEvents REVENUE_KEY;
    static const QuorAttributionEvents UNIQUE_PAYMENT_KEY;
    static const QuorAttributionEvents TUTORIAL_COMPLETED;
    static const QuorAttributionEvents UNIQUE_AD_WATCHER_KEY;

    const char* Name() const { return m_Name; }
    /// The running platform's token, from the setting `attributionTokens: {NAME: {android, ios}}`; empty without one.
    std::string Token() const;

private:
    constexpr explicit QuorAttributionEvents(const char* name) : m_Name(name) {}

    const char* m_Name;
};
