#pragma once

#include "core/messaging/messaging.h"

/// What happened to a piece of gear; the record is the `GearInstance` (for `Fuse`, the new piece).
struct GearMessage : Messaging<GearMessage> {
    enum class Type { Upgrade = 0, Fuse = 1, Equip = 2, Dismantle = 3, Collect = 4, Unequip = 5 };
};
