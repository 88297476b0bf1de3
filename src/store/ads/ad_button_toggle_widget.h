#pragma once

#include "engine/base/delegate.h"
#include "engine/scene/behaviour.h"
#include "items/inventory.h"

class CostButton;
class IResourceAnalyticsSpecialContext;
class ItemDispenserData;
class UberButton;

/// A rewarded ad bound to a dispenser whose cost is the ad key: the server uses the dispenser once the ad has been
/// watched, and the grant reaches `OnSuccess`.
class AdTransactionRequest : public virtual Object {
public:
    using SuccessDelegate = Delegate<void(const Inventory&)>;
    using Action = Delegate<void()>;

    /// A missing `onSuccess` is an error, and gives no request.
    static Ref<AdTransactionRequest> CreateAdTransactionRequest(const Ref<ItemDispenserData>& dispenser,
                                                                const Ref<IResourceAnalyticsSpecialContext>& context,
                                                                const SuccessDelegate& onSuccess,
                                                                const Action& onFailure, const Action& onClick);

    Ref<ItemDispenserData> Dispenser;
    Ref<IResourceAnalyticsSpecialContext> AnalyticsContext;
    SuccessDelegate OnSuccess;
    Action OnFailure;
    Action OnClick;
};

/// The button of a rewarded ad. Where ads are switched off it is a cost button for the same dispenser, which pays the
/// dispenser's cost item set through the server and then reports success. A press while a request is under way is
/// dropped, so one request is sent however often it is tapped.
class AdButtonToggleWidget : public engine::Behaviour {
    QUOR_TYPE(AdButtonToggleWidget);

public:
    void Initialize(const Ref<AdTransactionRequest>& request);
    /// False deactivates the button in use.
    void SetActive(bool active);
    /// Shows or hides the button in use.
    void SetActiveGOCurrent(bool shown);
    bool IsRequestPending() const { return m_Pending; }

private:
    void Awake() override;
    Ref<UberButton> CurrentButton() const;
    void OnPressed();
    void UseDispenser();
    void OnSpent(const Inventory& deltas);
    void OnFailed();

    Ref<UberButton> m_AdButton;
    Ref<CostButton> m_CostButton;
    Ref<AdTransactionRequest> m_Request;
    bool m_Pending = false;
};
