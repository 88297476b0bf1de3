#pragma once

#include "items/inventory.h"
#include "network/rpc/error.h"
#include "store/ads/ad_request.h"

/// A rewarded ad that pays for a dispenser. Once the video has been watched the server uses the dispenser, spending
/// the ad key with the rest of its cost, and the rewards reach `m_OnSuccess`.
class AdTransactionRequest : public QuorAdRequest {
public:
    static constexpr const char* RewardFailedLoc = "Ad_Manager_Fail_RewardMessage";
    static constexpr const char* RetryLoc = "Ad_Manager_Retry";
    static constexpr const char* LaterLoc = "Ad_Manager_Later";

    using SuccessDelegate = Delegate<void(const Inventory&)>;

    /// A missing `onSuccess` throws `NullReferenceException`.
    static Ref<AdTransactionRequest> CreateAdTransactionRequest(const Ref<ItemDispenserData>& dispenser,
                                                                const Ref<IResourceAnalyticsSpecialContext>& context,
                                                                const SuccessDelegate& onSuccess,
                                                                const Action& onFailure, const Action& onClick);

    AdTransactionRequest(std::string uuid, std::string placementID, const Ref<ItemDispenserData>& dispenser,
                         const Ref<IResourceAnalyticsSpecialContext>& context, SuccessDelegate onSuccess,
                         Action onFailure, Action onClick);

    /// Whether the dispenser's use is on its way to the server.
    bool IsUsing() const { return m_IsUsing; }

    /// Uses the dispenser through the server, once at a time, so that however often it is tapped one use is sent. A
    /// failure after a watched video asks the player to try again: the ad key is still held, so the video is not lost.
    void OnSuccess() override;

private:
    void UseDispenser();
    void OnDispenserError(RPC::ErrorType error, int code);

    SuccessDelegate m_OnSuccess;
    bool m_IsUsing = false;
};
