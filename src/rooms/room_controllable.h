#pragma once

#include "engine/base/ref.h"

/// Something that takes part in every room: the room controller calls it at each room state, in the order in which
/// participants registered. The state hooks do nothing unless overridden.
class IRoomControllable : public virtual Object {
public:
    /// Once a room, in SettingUp, after the room is built. Work that takes frames may start here.
    virtual void RoomSetup() = 0;
    /// Polled until true once `RoomSetup` has run.
    virtual bool IsSetupComplete() const = 0;
    /// The room is set up and the main player stands in it.
    virtual void RoomPre() {}
    virtual void RoomActive() {}
    virtual void RoomComplete() {}
    virtual void RoomPost() {}
    /// The room is about to be taken down.
    virtual void RoomTeardown() {}
};
