#pragma once

#include <string>

#include "engine/base/delegate.h"
#include "engine/base/object.h"

class IResourceAnalyticsSpecialContext;
class ItemDispenserData;

/// One ad that the director is asked to show.
class IAdRequest : public virtual Object {
public:
    virtual const std::string& PlacementID() const = 0;
    virtual const std::string& AdOfferedUUID() const = 0;
    virtual void OnFailure() = 0;
    virtual void OnSuccess() = 0;
};

class AdRequest : public IAdRequest {
public:
    using Action = Delegate<void()>;

    AdRequest(std::string uuid, std::string placementID, Action onSuccess, Action onFailure)
        : m_PlacementID(std::move(placementID)),
          m_AdOfferedUUID(std::move(uuid)),
          m_OnFailure(std::move(onFailure)),
          m_OnSuccess(std::move(onSuccess)) {}

    const std::string& PlacementID() const override { return m_PlacementID; }
    const std::string& AdOfferedUUID() const override { return m_AdOfferedUUID; }
    void OnFailure() override {
        if (m_OnFailure) m_OnFailure();
    }
    void OnSuccess() override {
        if (m_OnSuccess) m_OnSuccess();
    }

private:
    std::string m_PlacementID;
    std::string m_AdOfferedUUID;
    Action m_OnFailure;
    Action m_OnSuccess;
};

/// The development tools' ad, which grants nothing.
class AdCheatRequest : public AdRequest {
public:
    explicit AdCheatRequest(std::string placementID) : AdRequest({}, std::move(placementID), nullptr, nullptr) {}
};

/// An ad that pays for a dispenser, whose cost holds the ad key.
class QuorAdRequest : public AdRequest {
public:
    /// A new offered UUID, and the placement of the dispenser's ad key, empty without one.
    static Ref<QuorAdRequest> CreateAdRequest(const Ref<ItemDispenserData>& dispenser,
                                              const Ref<IResourceAnalyticsSpecialContext>& context,
                                              const Action& onSuccess, const Action& onFailure, const Action& onClick);
    static std::string PlacementOf(const ItemDispenserData* dispenser);

    QuorAdRequest(std::string uuid, std::string placementID, Action onSuccess, Action onFailure,
                  Ref<ItemDispenserData> dispenser, Ref<IResourceAnalyticsSpecialContext> context, Action onClick)
        : AdRequest(std::move(uuid), std::move(placementID), std::move(onSuccess), std::move(onFailure)),
          m_itemDispenser(std::move(dispenser)),
          m_AdSpecialContext(std::move(context)),
          m_OnClick(std::move(onClick)) {}

    const Ref<ItemDispenserData>& ItemDispenser() const { return m_itemDispenser; }
    const Ref<IResourceAnalyticsSpecialContext>& AdSpecialContext() const { return m_AdSpecialContext; }
    const Action& OnClick() const { return m_OnClick; }
    /// The account can pay the dispenser's cost, the ad key included.
    bool IsAdWatchAffordable() const;

private:
    Ref<ItemDispenserData> m_itemDispenser;
    Ref<IResourceAnalyticsSpecialContext> m_AdSpecialContext;
    Action m_OnClick;
};
