#pragma once

#include <string>
#include <vector>

#include "items/resource_analytics_context.h"

/// A request to use one dispenser through the server.
struct AsyncDispenserContext {
    explicit AsyncDispenserContext(std::string dispenserID, Ref<IResourceAnalyticsSpecialContext> analyticsContext = {})
        : DispenserID(std::move(dispenserID)), AnalyticsContext(std::move(analyticsContext)) {}

    std::string OverrideTransactionID() const {
        return AnalyticsContext ? AnalyticsContext->OverrideTransactionID() : std::string();
    }

    std::string DispenserID;
    Ref<IResourceAnalyticsSpecialContext> AnalyticsContext;
};

/// A request to use several dispensers in one command.
struct AsyncMultipleDispensersContext {
    std::vector<std::string> DispenserIDs;
    /// The source of the resulting transaction; required.
    Ref<IResourceAnalyticsContext> AnalyticsContext;
};
