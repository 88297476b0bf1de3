#pragma once

#include <cstdint>
#include <string>

#include "core/messaging/messaging.h"

class IAdRequest;

/// What the ad director tells the analytics.
struct AdMessage : Messaging<AdMessage> {
    enum class Type { AdClosed = 0, AdOffered = 1, AdOpened = 2, AdImpressionDataReady = 3 };

    struct AdAnalyticsData : IMessageData {
        AdAnalyticsData() = default;
        explicit AdAnalyticsData(const IAdRequest& request);

        std::string AdOfferedUUID;
        std::string Placement;
    };

    struct AdClosedAnalyticsData : AdAnalyticsData {
        using AdAnalyticsData::AdAnalyticsData;

        /// Milliseconds on screen; -1 when the ad failed before it opened.
        int32_t Duration = -1;
        /// The failure reason's name; empty on a normal close.
        std::string Error;
    };

    struct AdOfferedAnalyticsData : AdAnalyticsData {
        using AdAnalyticsData::AdAnalyticsData;

        std::string ContextUUID;
        std::string SubContextUUID;
    };

    /// Nothing routes it.
    struct AdImpressionAnalyticsData : IMessageData {};
};
