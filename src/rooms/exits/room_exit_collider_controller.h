#pragma once

#include "engine/scene/behaviour.h"
#include "rooms/room_controllable.h"

class ActParams;

namespace engine {
class BoxCollider;
class Collider;
} // namespace engine

namespace Rooms {

/// The exit trigger at the north end of every room. It is closed while the room is played, opens in Post, and starts
/// the hero's walk out when the hero touches it; in the last room Post ends the run at once.
class RoomExitColliderController : public engine::Behaviour, public IRoomControllable {
    QUOR_TYPE(RoomExitColliderController);

public:
    void RoomSetup() override;
    bool IsSetupComplete() const override { return true; }
    void RoomPost() override;
    void RoomTeardown() override;

    bool ExitAvailable() const { return m_ExitAvailable; }
    bool ExitTaken() const { return m_ExitTaken; }
    const Ref<engine::SceneObject>& ExitTrigger() const { return m_ExitTriggerObject; }
    const Ref<engine::BoxCollider>& Trigger() const { return m_ExitTrigger; }

private:
    void OnExitTriggerEntered(const Ref<engine::Collider>& other);
    void Update() override;

    Ref<engine::SceneObject> m_ExitTriggerObject;
    Ref<engine::BoxCollider> m_ExitTrigger;
    Ref<ActParams> m_ExitParams;
    bool m_ExitAvailable = false;
    bool m_ExitTaken = false;
};

} // namespace Rooms
