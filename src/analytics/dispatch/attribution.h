#pragma once

#include <string>

#include "core/services/director.h"

/// The way to a service that knows which campaign an install came from.
class IAdjustController : public virtual Object {
public:
    virtual void Initialize(bool userConsent) = 0;
    virtual std::string GetCampaign() const = 0;
};

/// The controller of a game that is connected to no attribution service.
class AdjustDummyController : public IAdjustController {
public:
    void Initialize(bool userConsent) override {}
    std::string GetCampaign() const override { return "na"; }
};

/// Owns the attribution controller.
class AdjustDirector : public IDirector {
public:
    static Ref<AdjustDirector> Instance() { return Director::GetOrCreate<AdjustDirector>(); }

    void Initialize(bool userConsent) { m_AdjustController->Initialize(userConsent); }
    std::string GetCampaign() const { return m_AdjustController->GetCampaign(); }

    void OnCreate() override { m_AdjustController = New<AdjustDummyController>(); }

private:
    Ref<IAdjustController> m_AdjustController;
};

/// A conversion event that an attribution controller may send.
class QuorAdjustEvents {
public:
    static const QuorAdjustEvents AD_REWARD_GRANTED_KEY;
    static const QuorAdjustEvents REVENUE_KEY;
    static const QuorAdjustEvents UNIQUE_PAYMENT_KEY;
    static const QuorAdjustEvents TUTORIAL_COMPLETED;
    static const QuorAdjustEvents UNIQUE_AD_WATCHER_KEY;

    const char* Name() const { return m_Name; }
    /// The running platform's token, from the setting `attributionTokens: {NAME: {android, ios}}`; empty without one.
    std::string Token() const;

private:
    constexpr explicit QuorAdjustEvents(const char* name) : m_Name(name) {}

    const char* m_Name;
};
