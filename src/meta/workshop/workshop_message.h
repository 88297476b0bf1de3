#pragma once

#include "core/messaging/messaging.h"

/// What the workshop tells the rest of the game.
struct WorkshopMessage : Messaging<WorkshopMessage> {
    enum class Type {
        /// The workshop menu, after each collection.
        Collected = 0,
    };
};
