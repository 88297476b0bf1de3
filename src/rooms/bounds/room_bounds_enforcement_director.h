#pragma once

#include "core/time/updatable.h"
#include "rooms/base_room_director.h"

class RoomBounds;

/// Puts back into the room any live unit that has left its rectangle: from Pre until the teardown of each room, at
/// most fifteen times a second, each such unit goes at once to the nearest free spot towards the room's centre, or to
/// the centre when there is none.
class RoomBoundsEnforcementDirector : public BaseRoomDirector, public ILateUpdatable {
    QUOR_TYPE(RoomBoundsEnforcementDirector);

public:
    void OnCreate() override;
    void OnDestroy() override;
    double DeltaTime() const override;
    void OnLateUpdate(double deltaTime) override;

    void RoomPre() override;
    void RoomTeardown() override;

    bool IsActive() const { return m_Active; }

private:
    bool m_Active = false;
    Ref<RoomBounds> m_Bounds;
};
