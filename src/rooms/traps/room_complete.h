#pragma once

#include <string>

#include "engine/base/object.h"

/// A room that a run has completed, and when.
class RoomComplete : public virtual Object {
    QUOR_TYPE(RoomComplete);

public:
    /// For reading one back.
    RoomComplete() = default;
    /// Stamped with the corrected clock.
    explicit RoomComplete(std::string roomID);

    /// Seconds of the corrected clock.
    int64_t Time = 0;
    /// Kept on the device only.
    std::string RoomID;
};
