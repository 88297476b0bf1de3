#pragma once

#include <vector>

#include "core/services/director.h"
#include "engine/scene/routine.h"

class IRoomControllable;

namespace Rooms {

class RoomItem;
class RoomItemController;

/// Takes each room state to everything that takes part in rooms, in registration order. The item controller is always
/// the first participant, so every state reaches the room's items before anybody else. It lives for one game state,
/// that is across all rooms of a run.
///
/// Participants may come and go during a walk (a prop enabled in its piece's setup, a unit replaced by a revive):
/// each walk goes over the list as it was when the walk began, skips those that are gone meanwhile and drops them.
class RoomController : public IDirector {
    QUOR_TYPE(RoomController);

public:
    void OnCreate() override;
    void OnDestroy() override;

    /// A second registration changes nothing.
    void RegisterControllable(const Ref<IRoomControllable>& controllable);
    void DeregisterControllable(const Ref<IRoomControllable>& controllable);
    void RegisterRoomItem(const Ref<RoomItem>& item);
    const Ref<RoomItemController>& RoomItems() const { return m_RoomItems; }
    /// In registration order.
    const std::vector<Ref<IRoomControllable>>& Controllables() const { return m_Controllables; }

    /// Gives every participant `RoomSetup`, then ends in the first frame in which all report their setup complete.
    /// Those that register meanwhile are asked too, although they never got `RoomSetup` from it.
    Routine RoomStateSetup();
    void RoomStatePre();
    void RoomStateActive();
    /// These two call nobody in the sandbox.
    void RoomStateComplete();
    void RoomStatePost();
    void RoomStateTeardown();

private:
    using Hook = void (IRoomControllable::*)();

    void Walk(Hook hook);
    bool AllSetupComplete();
    void DropDestroyed();
    /// The participants as they are now, without those that are gone.
    std::vector<Ref<IRoomControllable>> Snapshot();

    Ref<RoomItemController> m_RoomItems;
    std::vector<Ref<IRoomControllable>> m_Controllables;
};

} // namespace Rooms
